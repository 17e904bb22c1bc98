// Both programs start on a damaged settings file: the defaults hold, the recorder
// choice works and holds for the session, and the file stays as it was.
#include "WriteScenarioFixture.h"

#include "common/SizeAndPaths.h"

#include "platform/settings/Settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>
#include <tuple>
#include <unistd.h>

using namespace mainwindow;
namespace rt = platform::runtime;

namespace {

enum class Damage { RandomBytes, Folder, NamedPipe, Unreadable };

class DamagedSettings : public WriteScenarioFixture,
                        public testing::WithParamInterface<std::tuple<bool, Damage>> {
protected:
    DamagedSettings() : WriteScenarioFixture(program())
    {
        writeFile(QStringLiteral("folder/notes.txt"), QByteArray(1500, 'x'));
        make(QStringLiteral("a vendor=ONE product=First paths=/media/a profiles=CD-R"));
        make(QStringLiteral("b vendor=TWO product=Second paths=/media/b profiles=CD-R,DVD+R"));
    }

    static Program program() { return std::get<0>(GetParam()) ? ambrisel() : dunmarel(); }
    static bool folderVariant() { return !std::get<0>(GetParam()); }
    QString settings() const { return platform::settings::settingsFile(program().build.appName); }

    // Damages the program's settings file; false when the damage cannot be made here.
    bool damage(Damage kind)
    {
        QDir().mkpath(QFileInfo(settings()).absolutePath());
        const QByteArray file = QFile::encodeName(settings());
        switch (kind) {
        case Damage::RandomBytes: {
            QByteArray noise = "[Option]\nTempDir=/nulle/part\n[Drive]\nDefault=TWO:Second (/media/b)\n";
            for (int i = 0; i < 4096; ++i)
                noise += char((i * 7919 + 13) % 251);
            QFile out(settings());
            return out.open(QIODevice::WriteOnly) && out.write(noise) == noise.size();
        }
        case Damage::Folder: return QDir().mkpath(settings() + QStringLiteral("/Drive"));
        case Damage::NamedPipe: return ::mkfifo(file.constData(), 0600) == 0;
        case Damage::Unreadable: {
            // Root reads everything: there the case is the store's own test's.
            QFile out(settings());
            return ::geteuid() != 0 && out.open(QIODevice::WriteOnly) && out.write("[Drive]\nDefault=x\n") > 0 &&
                   ::chmod(file.constData(), 0200) == 0;
        }
        }
        return false;
    }

    // What stands at the file's place, to compare before and after.
    QByteArray snapshot() const
    {
        const QFileInfo info(settings());
        QByteArray state = QByteArray::number(int(info.isFile())) + QByteArray::number(int(info.isDir())) +
                           QByteArray::number(qlonglong(info.size()));
        QFile file(settings());
        if (info.isFile() && file.open(QIODevice::ReadOnly))
            state += file.readAll();
        return state;
    }
};

TEST_P(DamagedSettings, TheProgramStartsWithTheDefaultsAndAWorkingRecorderChoice)
{
    if (!damage(std::get<1>(GetParam())))
        GTEST_SKIP() << "this damage cannot be made here";
    const QByteArray before = snapshot();

    FrmMain &w = folderVariant()
                     ? startWith({scratch(QStringLiteral("folder"))})
                     : startWith({});
    ASSERT_TRUE(w.loaded());
    EXPECT_TRUE(w.shown());
    EXPECT_EQ(w.Combo1->listIndex(), 0) << "the damaged file's choice is not read";
    EXPECT_EQ(common::Dec::RecorderIndex, 0);
    EXPECT_EQ(w.RepTempTxt->text(), common::GetTempDir().toString());

    w.Combo1->setListIndex(1);
    EXPECT_EQ(common::Dec::RecorderIndex, 1);
    if (folderVariant()) {
        EXPECT_EQ(folderWindow().lblGraveur->caption(), QStringLiteral("Graveur : TWO:Second (/media/b)"));
    }
    EXPECT_EQ(platform::settings::GetSetting(program().build.appName, QStringLiteral("Drive"), QStringLiteral("Default")),
              QStringLiteral("TWO:Second (/media/b)"))
        << "the choice holds for the session";
    EXPECT_TRUE(responder.messages().empty());
    EXPECT_EQ(snapshot(), before) << "the damaged file stays as it was";
    w.unload();
}

std::string caseName(const testing::TestParamInfo<std::tuple<bool, Damage>> &info)
{
    static const char *const names[] = {"RandomBytes", "Folder", "NamedPipe", "Unreadable"};
    return std::string(std::get<0>(info.param) ? "Ambrisel" : "Dunmarel") + names[int(std::get<1>(info.param))];
}

INSTANTIATE_TEST_SUITE_P(MainWindow, DamagedSettings,
                         testing::Combine(testing::Bool(), testing::Values(Damage::RandomBytes, Damage::Folder,
                                                                           Damage::NamedPipe, Damage::Unreadable)),
                         caseName);

} // namespace
