#include "platform/runtime/Error.h"
#include "platform/shell/FileManager.h"
#include "platform/shell/KnownFolders.h"
#include "tests/support/TestEnvironment.h"

#include <QDir>
#include <QFile>

using namespace platform::shell;
namespace rt = platform::runtime;

namespace {

struct Start {
    QString program;
    QStringList arguments;
};

// Sets an environment variable for the life of the object.
class ScopedVariable {
public:
    ScopedVariable(const char *name, const QByteArray &value) : name_(name), saved_(qgetenv(name)) { qputenv(name, value); }
    ~ScopedVariable()
    {
        if (saved_.isNull())
            qunsetenv(name_);
        else
            qputenv(name_, saved_);
    }

private:
    const char *name_;
    QByteArray saved_;
};

} // namespace

class FileManagerTest : public testsupport::TestEnvironment {
protected:
    FileManagerTest()
    {
        // A program of that name on the search path; the launcher below never starts it.
        QDir().mkpath(scratch(QStringLiteral("bin")));
        xdgOpen = writeFile(QStringLiteral("bin/xdg-open"), "#!/bin/sh\nexit 1\n");
        QFile::setPermissions(xdgOpen, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        setLauncher([this](const QString &program, const QStringList &arguments) {
            starts.push_back({program, arguments});
            return launcherSucceeds;
        });
    }
    ~FileManagerTest() override { setLauncher({}); }

    int32_t errorOf(const QString &folder)
    {
        try {
            openFileManager(folder);
        } catch (const rt::Error &e) {
            EXPECT_FALSE(e.description().isEmpty());
            return e.number();
        }
        return 0;
    }

    QString xdgOpen;
    std::vector<Start> starts;
    bool launcherSucceeds = true;
    ScopedVariable path{"PATH", QFile::encodeName(scratch(QStringLiteral("bin")))};
};

TEST_F(FileManagerTest, StartsXdgOpenWithTheFolderAsItsOneArgument)
{
    const QString folder = scratch(QStringLiteral("Mes photos"));
    QDir().mkpath(folder);
    openFileManager(folder);
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_EQ(starts[0].program, xdgOpen);
    EXPECT_EQ(starts[0].arguments, QStringList{folder});
}

TEST_F(FileManagerTest, AFolderNameNeverBecomesAnOptionOrACommand)
{
    const char *names[] = {"-n", "--help", "$(touch pris)", "a;b", "  blancs  ", "retour\nligne"};
    const QString current = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(scratch()));
    for (const char *name : names) {
        QDir().mkpath(scratch(QString::fromUtf8(name)));
        starts.clear();
        openFileManager(QString::fromUtf8(name));
        ASSERT_EQ(starts.size(), 1u) << name;
        EXPECT_EQ(starts[0].arguments, QStringList{scratch(QString::fromUtf8(name))}) << name;
        EXPECT_TRUE(starts[0].arguments[0].startsWith(QLatin1Char('/'))) << name;
    }
    QDir::setCurrent(current);
}

TEST_F(FileManagerTest, OnlyAnExistingFolder)
{
    const QString file = writeFile(QStringLiteral("a.txt"), "x");
    EXPECT_EQ(errorOf(scratch(QStringLiteral("absent"))), rt::PathNotFound);
    EXPECT_EQ(errorOf(file), rt::PathNotFound);
    EXPECT_EQ(errorOf(QString()), rt::PathNotFound);
    EXPECT_TRUE(starts.empty());
}

TEST_F(FileManagerTest, WithoutXdgOpenAClearError)
{
    ASSERT_TRUE(QFile::remove(xdgOpen));
    try {
        openFileManager(scratch());
        FAIL() << "no error";
    } catch (const rt::Error &e) {
        EXPECT_EQ(e.number(), rt::FileNotFound);
        EXPECT_TRUE(e.description().contains(QStringLiteral("xdg-open"))) << e.what();
    }
    EXPECT_TRUE(starts.empty());
}

TEST_F(FileManagerTest, AProgramThatCannotStart)
{
    launcherSucceeds = false;
    EXPECT_EQ(errorOf(scratch()), rt::PathFileAccessError);
    EXPECT_EQ(starts.size(), 1u);
}

class KnownFoldersTest : public testsupport::TestEnvironment {
protected:
    ScopedVariable home{"HOME", QFile::encodeName(scratch(QStringLiteral("maison")))};
};

TEST_F(KnownFoldersTest, HomeAndDocuments)
{
    EXPECT_EQ(homeFolder(), scratch(QStringLiteral("maison")));
    EXPECT_EQ(documentsFolder(), scratch(QStringLiteral("maison/Documents")));
}

TEST_F(KnownFoldersTest, DocumentsAsTheUserNamedThem)
{
    writeFile(QStringLiteral(".config/user-dirs.dirs"), "XDG_DOCUMENTS_DIR=\"$HOME/Mes documents\"\n");
    EXPECT_EQ(documentsFolder(), scratch(QStringLiteral("maison/Mes documents")));
}
