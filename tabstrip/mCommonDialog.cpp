#include "mCommonDialog.h"

#include "platform/shell/ClassicFileDialog.h"

namespace tabstrip::mCommonDialog {

QString ShowOpenDialog(const QString &title, const QString &filter)
{
    namespace shell = platform::shell;
    const QChar nul(0);
    shell::OPENFILENAME record;
    record.nMaxFile = 32768;
    QString buffer(qsizetype(record.nMaxFile), nul);
    record.lpstrFile = &buffer;
    record.lpstrTitle = title;
    record.lpstrFilter = QString(filter).replace(QLatin1Char('|'), nul) + nul;
    record.nFilterIndex = 1;
    record.Flags = shell::OFN_EXPLORER | shell::OFN_FILEMUSTEXIST | shell::OFN_PATHMUSTEXIST;
    return shell::GetOpenFileName(record) ? buffer.section(nul, 0, 0) : QString();
}

} // namespace tabstrip::mCommonDialog
