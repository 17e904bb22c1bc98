// What the write scenarios of both programs start from: the program-wide state
// reset, the program's title, and the window and the disc objects released again
// afterwards; the cancel windows that the writes started, as they are seen.
#pragma once

#include "EmulationFixture.h"

#include "express/FrmMain.h"
#include "mainwindow/Build.h"
#include "mainwindow/FrmMain.h"
#include "mainwindow/FrmMainFolder.h"

#include "common/Dec.h"
#include "common/IMAPI_2.h"

#include "platform/forms/Program.h"
#include "platform/runtime/App.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <memory>
#include <set>

// One of the two programs: its names, and its main window made on an argument
// vector as its main makes it.
struct Program {
    const mainwindow::Build &build;
    std::unique_ptr<mainwindow::FrmMain> (*window)(const QStringList &arguments);
};

inline Program dunmarel()
{
    return {mainwindow::dunmarelBuild(), [](const QStringList &arguments) -> std::unique_ptr<mainwindow::FrmMain> {
                return std::make_unique<mainwindow::FrmMainFolder>(arguments);
            }};
}

inline Program ambrisel()
{
    return {express::ambriselBuild(),
            [](const QStringList &) -> std::unique_ptr<mainwindow::FrmMain> { return std::make_unique<express::FrmMain>(); }};
}

class WriteScenarioFixture : public discmaster_testing::EmulationFixture {
protected:
    explicit WriteScenarioFixture(const Program &program) : program_(program)
    {
        namespace Dec = common::Dec;
        platform::runtime::App::setTitle(program.build.appName);
        Dec::BurnDataMode = Dec::BurnDataStep = 0;
        Dec::MediaType = Dec::DiscType = Dec::RecorderIndex = 0;
        Dec::MediaCapacity = Dec::SpaceUsedOnMedia = 0;
        Dec::FreeSpaceOnMedia = platform::runtime::Variant();
        Dec::BurnSucceeded = Dec::CancelRequested = false;
    }
    ~WriteScenarioFixture() override
    {
        window.reset();
        common::IMAPI_2::Recorders.clear();
        common::IMAPI_2::DiscFormatData.reset();
        common::IMAPI_2::DiscMaster.reset();
        platform::runtime::App::setTitle({});
    }

    // Starts the program on `arguments` as its main does.
    mainwindow::FrmMain &startWith(const QStringList &arguments)
    {
        window = program_.window(arguments);
        // Every log line of a write is written while its cancel window runs.
        window->LogTxtBox->textChanged.connect([this] {
            if (const qint64 process = window->cancelWindowProcess())
                cancelWindows.insert(process);
        });
        platform::forms::Program::runHandler([&] { window->show(); });
        return *window;
    }

    // The window of the folder variant, with its own controls.
    mainwindow::FrmMainFolder &folderWindow() const { return dynamic_cast<mainwindow::FrmMainFolder &>(*window); }

    static bool processEnded(qint64 process) { return ::kill(pid_t(process), 0) != 0 && errno == ESRCH; }

    // Whether the writes had their cancel windows and none of them is left.
    bool cancelWindowGone() const
    {
        return !cancelWindows.empty() && std::all_of(cancelWindows.begin(), cancelWindows.end(), processEnded);
    }

    std::unique_ptr<mainwindow::FrmMain> window;
    std::set<qint64> cancelWindows; // the process ids of the cancel windows seen

private:
    const Program program_;
};
