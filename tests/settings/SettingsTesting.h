// What the settings tests share: a private machine configuration folder, and a
// look at how a store file is replaced.
#pragma once

#include "platform/runtime/Error.h"
#include "tests/support/TestEnvironment.h"

#include <QFile>

#include <functional>
#include <sys/stat.h>

namespace settingstesting {

class SettingsEnvironment : public testsupport::TestEnvironment {
protected:
    SettingsEnvironment() : savedConfigDirs_(qgetenv("XDG_CONFIG_DIRS"))
    {
        qputenv("XDG_CONFIG_DIRS", QFile::encodeName(scratch(QStringLiteral("machine"))));
    }
    ~SettingsEnvironment() override
    {
        if (savedConfigDirs_.isNull())
            qunsetenv("XDG_CONFIG_DIRS");
        else
            qputenv("XDG_CONFIG_DIRS", savedConfigDirs_);
    }

    // Makes the machine hive unwritable for every user, root included: a plain
    // file stands where its folder would be.
    void blockMachineHive() { writeFile(QStringLiteral("machine/discwriter"), "not a folder"); }

private:
    QByteArray savedConfigDirs_;
};

inline ino_t inodeOf(const QString &path)
{
    struct stat status {};
    return ::stat(QFile::encodeName(path).constData(), &status) == 0 ? status.st_ino : 0;
}

inline QByteArray contentOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

struct Raised {
    int32_t number = 0;
    QString description;
};

inline Raised raisedBy(const std::function<void()> &step)
{
    try {
        step();
    } catch (const platform::runtime::Error &error) {
        return {error.number(), error.description()};
    }
    return {};
}

} // namespace settingstesting
