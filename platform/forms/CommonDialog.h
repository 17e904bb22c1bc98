// The common file dialog control: its properties are set, then ShowOpen or
// ShowSave shows the shell's classic file dialog (platform/shell), which a
// scripted responder answers in tests.
//
// FileName after an open with several files allowed (flag 0x200) and more than
// one chosen is the folder, a NUL, and the names separated by NULs; with one file
// it is that file's full path. A cancelled dialog leaves FileName as it was, and
// raises 32755 when CancelError is set. A result longer than MaxFileSize raises
// 20476 and leaves FileName as it was.
#pragma once

#include "Control.h"

namespace platform::forms {

enum CommonDialogFlag : int32_t {
    cdlOFNOverwritePrompt = 0x2,
    cdlOFNHideReadOnly = 0x4,
    cdlOFNAllowMultiselect = 0x200,
    cdlOFNFileMustExist = 0x1000,
    cdlOFNExplorer = 0x80000,
};
enum CommonDialogError : int32_t { cdlCancel = 32755, cdlBufferTooSmall = 20476 };

class CommonDialog : public Control {
public:
    CommonDialog();

    QString dialogTitle() const { return dialogTitle_; }
    void setDialogTitle(const QString &title) { dialogTitle_ = title; }
    QString filter() const { return filter_; }
    void setFilter(const QString &filter) { filter_ = filter; }
    int filterIndex() const { return filterIndex_; }
    void setFilterIndex(int index) { filterIndex_ = index; }
    int32_t flags() const { return flags_; }
    void setFlags(int32_t flags) { flags_ = flags; }
    QString initDir() const { return initDir_; }
    void setInitDir(const QString &folder) { initDir_ = folder; }
    QString fileName() const { return fileName_; }
    void setFileName(const QString &name) { fileName_ = name; }
    // The chosen file's name without its folder.
    QString fileTitle() const;
    int maxFileSize() const { return maxFileSize_; }
    void setMaxFileSize(int characters) { maxFileSize_ = characters; }
    bool cancelError() const { return cancelError_; }
    void setCancelError(bool on) { cancelError_ = on; }

    void showOpen();
    void showSave();

private:
    void show(bool save);

    QString dialogTitle_;
    QString filter_;
    int filterIndex_ = 1;
    int32_t flags_ = 0;
    QString initDir_;
    QString fileName_;
    int maxFileSize_ = 260;
    bool cancelError_ = false;
};

} // namespace platform::forms
