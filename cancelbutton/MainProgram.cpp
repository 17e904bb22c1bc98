#include "MainProgram.h"

#include "platform/runtime/Error.h"

#include <QMetaObject>
#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace cancelbutton {

namespace {

const QString MainProgramOption = QStringLiteral("--main-program");

void later(QObject *context, std::function<void()> step)
{
    QMetaObject::invokeMethod(context, std::move(step), Qt::QueuedConnection);
}

} // namespace

std::optional<qint64> mainProgramOf(const QStringList &arguments)
{
    if (arguments.size() <= 1)
        return std::nullopt;
    bool number = false;
    const qint64 process = arguments.size() == 3 && arguments.at(1) == MainProgramOption
                               ? arguments.at(2).toLongLong(&number)
                               : 0;
    if (!number || process <= 0)
        platform::runtime::raiseError(5, QStringLiteral("Arguments non reconnus : %1 (attendu : %2 <processus>)")
                                             .arg(arguments.mid(1).join(QLatin1Char(' ')), MainProgramOption));
    return process;
}

void watchMainProgram(qint64 process, QObject *context, std::function<void()> gone)
{
    // Only a parent's id cannot be taken over by another process while we look.
    if (::getppid() != pid_t(process)) {
        later(context, std::move(gone));
        return;
    }
    const int handle = int(::syscall(SYS_pidfd_open, pid_t(process), 0));
    if (handle < 0) {
        // A kernel without process handles: the kernel ends us with the parent instead.
        ::prctl(PR_SET_PDEATHSIG, SIGTERM);
        std::fprintf(stderr, "pidfd_open: %s; la fin du programme principal arrêtera la fenêtre par un signal\n",
                     std::strerror(errno));
    } else {
        auto *ended = new QSocketNotifier(handle, QSocketNotifier::Read, context);
        QObject::connect(ended, &QSocketNotifier::activated, context, [ended, handle, gone] {
            ended->setEnabled(false);
            ::close(handle);
            gone();
        });
    }
    if (::getppid() != pid_t(process)) // it ended while the watch was set up
        later(context, std::move(gone));
}

} // namespace cancelbutton
