// What the write scenarios of both programs start from: the program-wide state
// reset, the program's title, the cancel window's test hooks on, and the window
// and the disc objects released again afterwards.
#pragma once

#include "EmulationFixture.h"

#include "mainwindow/Build.h"
#include "mainwindow/FrmMain.h"

#include "common/Dec.h"
#include "common/IMAPI_2.h"

#include "platform/forms/Program.h"
#include "platform/runtime/App.h"

#include <memory>

class WriteScenarioFixture : public discmaster_testing::EmulationFixture {
protected:
    explicit WriteScenarioFixture(const mainwindow::Build &build) : build_(build)
    {
        namespace Dec = common::Dec;
        qputenv("CANCELBUTTON_TEST_HOOKS", "1");
        platform::runtime::App::setTitle(build.appName);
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
        qunsetenv("CANCELBUTTON_TEST_HOOKS");
    }

    // Starts the program on `arguments` as its main does.
    mainwindow::FrmMain &startWith(const QStringList &arguments)
    {
        window = std::make_unique<mainwindow::FrmMain>(build_, arguments);
        platform::forms::Program::runHandler([&] { window->show(); });
        return *window;
    }

    std::unique_ptr<mainwindow::FrmMain> window;

private:
    const mainwindow::Build &build_;
};
