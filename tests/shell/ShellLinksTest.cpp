#include "ShellLinkFiles.h"

#include "platform/runtime/Error.h"
#include "platform/shell/ShellLinks.h"
#include "tests/support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QUrl>

using namespace platform::shell;
using shelltest::WindowsShortcut;
namespace rt = platform::runtime;

namespace {

class ShellLinksTest : public testsupport::TestEnvironment {
protected:
    ShellLinksTest() : savedPrefix_(qgetenv("WINEPREFIX"))
    {
        target = writeFile(QStringLiteral("data/a.jpg"), "picture");
        QDir().mkpath(scratch(QStringLiteral("data/Music")));
        // A Wine prefix whose drive D: is the scratch folder.
        QDir().mkpath(scratch(QStringLiteral("wine/dosdevices")));
        QFile::link(scratch(), scratch(QStringLiteral("wine/dosdevices/d:")));
        qputenv("WINEPREFIX", QFile::encodeName(scratch(QStringLiteral("wine"))));
    }
    ~ShellLinksTest() override
    {
        if (savedPrefix_.isNull())
            qunsetenv("WINEPREFIX");
        else
            qputenv("WINEPREFIX", savedPrefix_);
    }

    QString lnk(const QString &name, const WindowsShortcut &link) const
    {
        return writeFile(name, shelltest::windowsShortcut(link));
    }

    int32_t errorOf(const QString &path) const
    {
        try {
            shortcutTarget(path);
        } catch (const rt::Error &error) {
            EXPECT_TRUE(error.description().contains(QStringLiteral("raccourci")));
            return error.number();
        }
        return 0;
    }

    QString target;

private:
    QByteArray savedPrefix_;
};

} // namespace

TEST_F(ShellLinksTest, SymbolicLinksLeadToTheirFinalTarget)
{
    const QString first = scratch(QStringLiteral("first")), second = scratch(QStringLiteral("second.lnk"));
    ASSERT_TRUE(QFile::link(target, first));
    ASSERT_TRUE(QFile::link(first, second)); // a link named like a Windows shortcut is still a link
    EXPECT_EQ(shortcutTarget(second), QFileInfo(target).canonicalFilePath());
    ASSERT_TRUE(QFile::link(scratch(QStringLiteral("data/Music")), scratch(QStringLiteral("music"))));
    EXPECT_EQ(shortcutTarget(scratch(QStringLiteral("music"))), QFileInfo(scratch(QStringLiteral("data/Music"))).canonicalFilePath());

    ASSERT_TRUE(QFile::link(scratch(QStringLiteral("gone")), scratch(QStringLiteral("dangling"))));
    EXPECT_EQ(shortcutTarget(scratch(QStringLiteral("dangling"))), QString());
    ASSERT_TRUE(QFile::link(scratch(QStringLiteral("loop2")), scratch(QStringLiteral("loop1"))));
    ASSERT_TRUE(QFile::link(scratch(QStringLiteral("loop1")), scratch(QStringLiteral("loop2"))));
    EXPECT_EQ(shortcutTarget(scratch(QStringLiteral("loop1"))), QString());
}

TEST_F(ShellLinksTest, OrdinaryFilesAndFoldersAreNoShortcuts)
{
    EXPECT_EQ(shortcutTarget(target), std::nullopt);
    EXPECT_EQ(shortcutTarget(scratch(QStringLiteral("data/Music"))), std::nullopt);
    QDir().mkpath(scratch(QStringLiteral("folder.lnk")));
    EXPECT_EQ(shortcutTarget(scratch(QStringLiteral("folder.lnk"))), std::nullopt);
    EXPECT_EQ(shortcutTarget(scratch(QStringLiteral("missing.lnk"))), std::nullopt);
    EXPECT_EQ(shortcutTarget(QString()), std::nullopt);
    // A program's desktop file is a file of its own: nothing in it is run or followed.
    const QString program = writeFile(QStringLiteral("tool.desktop"),
                                      "[Desktop Entry]\nType=Application\nExec=rm -rf /\nURL=file:///etc/passwd\n");
    EXPECT_EQ(shortcutTarget(program), std::nullopt);
}

TEST_F(ShellLinksTest, DesktopLinkFilesLeadToTheLocalFileTheyName)
{
    const struct {
        const char *content;
        QString expected;
    } cases[] = {
        {"[Desktop Entry]\nType=Link\nName=Photo\nURL=file://%1\n", target},
        {"# comment\n[Desktop Entry]\nURL[fr]=file:///nowhere\nURL = %1\nType = Link\n", target},
        {"[Desktop Entry]\nType=Link\nURL=file://localhost%1\n", target},
        {"[Other]\nType=Application\n[Desktop Entry]\nType=Link\nURL=%2\n", scratch(QStringLiteral("data/Music"))},
        {"[Desktop Entry]\nType=Link\nURL=https://example.org/%1\n", QString()},
        {"[Desktop Entry]\nType=Link\nURL=file://server%1\n", QString()},
        {"[Desktop Entry]\nType=Link\nURL=file:///no/such/file\n", QString()},
        {"[Desktop Entry]\nType=Link\n", QString()},
    };
    int n = 0;
    for (const auto &c : cases) {
        const QString name = QStringLiteral("link%1.DESKTOP").arg(++n);
        const QString path = writeFile(name, QString::fromLatin1(c.content)
                                                 .replace(QStringLiteral("%1"), target)
                                                 .replace(QStringLiteral("%2"), scratch(QStringLiteral("data/Music")))
                                                 .toUtf8());
        EXPECT_EQ(shortcutTarget(path), c.expected) << c.content;
    }
    // A file name with a blank, percent-encoded in the URL or escaped in the value.
    const QString spaced = writeFile(QStringLiteral("data/mon fichier.txt"), "x");
    const QString encoded = writeFile(QStringLiteral("enc.desktop"),
                                      ("[Desktop Entry]\nType=Link\nURL=" + QUrl::fromLocalFile(spaced).toEncoded() + "\n"));
    EXPECT_EQ(shortcutTarget(encoded), spaced);
    const QString escaped = writeFile(QStringLiteral("esc.desktop"),
                                      ("[Desktop Entry]\nType=Link\nURL=" + QString(spaced).replace(QLatin1Char(' '), QStringLiteral("\\s")).toUtf8() + "\n"));
    EXPECT_EQ(shortcutTarget(escaped), spaced);
}

TEST_F(ShellLinksTest, WindowsShortcutsLeadToTheirLocalPathOrTheirRelativePath)
{
    // D:\data\a.jpg through the Wine drive D:, in both text forms of the link information.
    WindowsShortcut byDrive{.localBasePath = QStringLiteral("D:\\data\\"), .commonPathSuffix = QStringLiteral("a.jpg")};
    EXPECT_EQ(shortcutTarget(lnk(QStringLiteral("ansi.lnk"), byDrive)), QFileInfo(target).canonicalFilePath());
    byDrive.unicodeLinkInfo = true;
    byDrive.localBasePath = QStringLiteral("d:\\data\\Music");
    byDrive.commonPathSuffix.clear();
    EXPECT_EQ(shortcutTarget(lnk(QStringLiteral("unicode.LNK"), byDrive)),
              QFileInfo(scratch(QStringLiteral("data/Music"))).canonicalFilePath());

    // A drive this computer does not have: the relative path from the shortcut's folder.
    const WindowsShortcut moved{.localBasePath = QStringLiteral("C:\\Users\\u\\data\\a.jpg"),
                                .name = QStringLiteral("Une photo"),
                                .relativePath = QStringLiteral("..\\data\\a.jpg")};
    QDir().mkpath(scratch(QStringLiteral("links")));
    EXPECT_EQ(shortcutTarget(lnk(QStringLiteral("links/moved.lnk"), moved)), target);
    WindowsShortcut ansiStrings = moved;
    ansiStrings.unicodeStrings = false;
    ansiStrings.withIdList = false;
    EXPECT_EQ(shortcutTarget(lnk(QStringLiteral("links/ansi.lnk"), ansiStrings)), target);

    const WindowsShortcut nowhere{.localBasePath = QStringLiteral("C:\\Windows\\notepad.exe")};
    EXPECT_EQ(shortcutTarget(lnk(QStringLiteral("nowhere.lnk"), nowhere)), QString());
}

TEST_F(ShellLinksTest, DamagedWindowsShortcutsRaise)
{
    const QByteArray good = shelltest::windowsShortcut(
        {.localBasePath = QStringLiteral("D:\\data\\"), .commonPathSuffix = QStringLiteral("a.jpg")});
    QByteArray wrongClass = good;
    wrongClass[5] = 0x77;
    QByteArray longInfo = good;
    // The link information claims more bytes than the file holds.
    const int info = 0x4C + 2 + int(uint8_t(good[0x4C]));
    longInfo[info + 1] = char(0x7F);
    const QByteArray cases[] = {QByteArray(), QByteArray("not a shortcut"), good.left(0x4C + 5), wrongClass, longInfo,
                                QByteArray(2 << 20, 'L')};
    int n = 0;
    for (const QByteArray &content : cases)
        EXPECT_EQ(errorOf(writeFile(QStringLiteral("bad%1.lnk").arg(++n), content)), InvalidShortcut) << n;
}
