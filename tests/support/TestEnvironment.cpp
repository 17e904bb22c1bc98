/*
 * Sets up the surroundings of a test and takes them down again. The constructor gives the program
 * the fixture's clock and dialog responder and points three XDG variables at hidden folders inside
 * the temporary directory; the destructor checks that the scripted dialogue came out even, then
 * undoes all this.
 */
#include "TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace testsupport {

namespace {

// A null array means the variable was not set, while one set to nothing is empty but not null.
// Testing isNull() keeps the two apart.
void restoreVariable(const char *name, const QByteArray &saved)
{
    if (saved.isNull())
        qunsetenv(name);
    else
        qputenv(name, saved);
}

} // namespace

TestEnvironment::TestEnvironment()
    : savedConfigHome_(qgetenv("XDG_CONFIG_HOME")), savedRuntimeDir_(qgetenv("XDG_RUNTIME_DIR")),
      savedDataHome_(qgetenv("XDG_DATA_HOME"))
{
    // The runtime gets pointers to members, so the destructor must withdraw them before those
    // members die.
    platform::runtime::setClock(&clock);
    platform::runtime::setDialogResponder(&responder);
    QDir().mkpath(scratch(QStringLiteral(".config")));
    QDir().mkpath(scratch(QStringLiteral(".run")));
    QDir().mkpath(scratch(QStringLiteral(".data")));
    // The XDG rules want the runtime folder open to its owner only.
    QFile::setPermissions(scratch(QStringLiteral(".run")), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(scratch(QStringLiteral(".config"))));
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(scratch(QStringLiteral(".run"))));
    qputenv("XDG_DATA_HOME", QFile::encodeName(scratch(QStringLiteral(".data"))));
}

TestEnvironment::~TestEnvironment()
{
    EXPECT_TRUE(responder.unexpected().isEmpty())
        << "questions nobody expected: " << responder.unexpected().join(QStringLiteral("; ")).toStdString();
    EXPECT_EQ(responder.pendingAnswers(), 0u) << "scripted answers that no question took";
    platform::runtime::setDialogResponder(nullptr);
    platform::runtime::setClock(nullptr);
    restoreVariable("XDG_CONFIG_HOME", savedConfigHome_);
    restoreVariable("XDG_RUNTIME_DIR", savedRuntimeDir_);
    restoreVariable("XDG_DATA_HOME", savedDataHome_);
}

QString TestEnvironment::scratch(const QString &relative) const
{
    return relative.isEmpty() ? dir_.path() : dir_.filePath(relative);
}

QString TestEnvironment::writeFile(const QString &relative, const QByteArray &content) const
{
    const QString path = scratch(relative);
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    // A short write counts as a failure too. The path is returned all the same.
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
        ADD_FAILURE() << "cannot write " << path.toStdString();
    return path;
}

QString TestEnvironment::sourceDir() { return QString::fromLocal8Bit(qgetenv("TEST_SOURCE_DIR")); }

} // namespace testsupport
