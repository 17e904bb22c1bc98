// What the DDE tests share: letting messages run until something happened.
#pragma once

#include "platform/dde/DdeClientLink.h"
#include "platform/runtime/App.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QTimer>

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ddetesting {

// Polls the link (each round waits at most a few real milliseconds) until done()
// holds or the rounds run out; returns done().
template <class Condition>
bool pumpUntil(platform::dde::DdeClientLink &link, Condition done, int rounds = 500)
{
    for (int round = 0; round < rounds && !done(); ++round)
        link.pollLink(platform::dde::DdeClientLink::PollMilliseconds);
    return done();
}

// The same for ends that hold no link of their own (text boxes): each round lets
// the messages run, then waits a few real milliseconds for any socket to speak.
template <class Condition>
bool pumpUntil(Condition done, int rounds = 500)
{
    for (int round = 0; round < rounds && !done(); ++round) {
        platform::runtime::DoEvents();
        QEventLoop wait;
        QTimer::singleShot(platform::dde::DdeClientLink::PollMilliseconds, &wait, &QEventLoop::quit);
        wait.processEvents(QEventLoop::WaitForMoreEvents);
    }
    return done();
}

// For its lifetime, no runtime directory, a temporary folder below `scratch`
// shared as /tmp is, and in it the predictable name of this user's conversation
// folder taken: by another user's folder where the test can make one (as root),
// else by a folder open to all. The user's cache folder lies below `scratch` too.
class SharedFolderTaken {
public:
    explicit SharedFolderTaken(const QString &scratch)
        : savedRuntimeDir_(qgetenv("XDG_RUNTIME_DIR")), shared_(QFile::encodeName(scratch + QStringLiteral("/tmp"))),
          taken(shared_ + "/discwriter-dde-" + QByteArray::number(::getuid()))
    {
        QDir().mkpath(QFile::decodeName(taken));
        EXPECT_EQ(::chmod(shared_.constData(), 01777), 0);
        if (::geteuid() == 0)
            EXPECT_EQ(::chown(taken.constData(), OtherUser, OtherUser), 0);
        else
            EXPECT_EQ(::chmod(taken.constData(), 0777), 0);
        qunsetenv("XDG_RUNTIME_DIR");
        qputenv("TMPDIR", shared_);
        qputenv("XDG_CACHE_HOME", QFile::encodeName(scratch + QStringLiteral("/cache")));
    }
    ~SharedFolderTaken()
    {
        if (savedRuntimeDir_.isNull())
            qunsetenv("XDG_RUNTIME_DIR");
        else
            qputenv("XDG_RUNTIME_DIR", savedRuntimeDir_);
        qunsetenv("TMPDIR");
        qunsetenv("XDG_CACHE_HOME");
    }
    SharedFolderTaken(const SharedFolderTaken &) = delete;
    SharedFolderTaken &operator=(const SharedFolderTaken &) = delete;

    // Whether the taken folder is still as the other user left it.
    bool untouched() const
    {
        struct stat status {};
        return ::lstat(taken.constData(), &status) == 0 &&
               (::geteuid() == 0 ? status.st_uid == OtherUser : (status.st_mode & 0777) == 0777);
    }

    static constexpr uid_t OtherUser = 65534;

private:
    QByteArray savedRuntimeDir_, shared_;

public:
    const QByteArray taken;
};

} // namespace ddetesting
