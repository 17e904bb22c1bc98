// The main window's side of the list of items: the list page's buttons and the
// burn page as the image building and the save show their work on it. The work
// itself is FileList and ImageBuilder.
#include "FrmMain.h"

#include "progressbars/Qorv7Bar.h"

#include "common/Dec.h"
#include "common/cSysImageList.h"

#include "platform/runtime/Conversions.h"

namespace mainwindow {

using platform::runtime::Variant;
namespace forms = platform::forms;

namespace {

// Bridges the image building and the window: each call goes straight to the live control and
// nothing is copied here, so a getter gives the text as it stands at that moment. The control
// pointers must therefore be set by the layout before the first call.
class WindowBurnPage final : public BurnPageView {
public:
    explicit WindowBurnPage(FrmMain &window) : w(window) {}
    void ShowLog(const QString &strLog) override { w.ShowLog(strLog); }
    void setStatus(const QString &text) override { w.Label14->setCaption(text); }
    void setProgressValue(int32_t value) override { w.Qorv7ProgressBar1->letProperty(qorv7bar::dispidValue, value); }
    void setProgressVisible(bool visible) override { w.Qorv7ProgressBar1->setVisible(visible); }
    void setFileBarValue(int32_t value) override { w.FileBar->letProperty(qorv7bar::dispidValue, value); }
    void setFileBarVisible(bool visible) override { w.FileBar->setVisible(visible); }
    // The visible entry itself is handed on, such as "Mode 1" or "Joliet", so rewording an entry
    // in layOutBurnSettingsPage changes what the image building reads here.
    QString dataModeText() const override { return w.Combo2(0).text(); }
    QString fileSystemText() const override { return w.Combo2(1).text(); }
    QString stagingFolder() const override { return w.RepTempTxt->text(); }
    QString discName() const override { return w.DiscName->text(); }
    void setDiscName(const QString &name) override { w.DiscName->setText(name); }
    const forms::ListView &items() const override { return *w.ListFile; }

private:
    FrmMain &w;
};

// File icons from the system image list: the index read from the file itself.
FileIcons windowFileIcons()
{
    using common::Dec::SysImageList;
    // Neither function captures anything: SysImageList is read when a row asks for its icon, not
    // when this pair is built.
    return {[](const QString &path) { return SysImageList->ItemIndex(Variant(path), true); },
            [](const QString &path) {
                const common::StdPicture picture = SysImageList->ItemPicture(Variant(path));
                return forms::Picture(picture.pixmap, picture.type);
            }};
}

} // namespace

// Runs as the last step of connectHandlers, because ListFile and ImageList1 are dereferenced here
// and must already be placed.
void FrmMain::connectItemHandlers()
{
    CommonDialog1 = &add<forms::CommonDialog>(QStringLiteral("CommonDialog1"));
    // The callback brings each size reported by the list back to CalcSpaceOnMedia, so FileList
    // needs no knowledge of the gauge.
    fileList_ = std::make_unique<FileList>(*ListFile, *ImageList1, windowFileIcons(),
                                           [this](const Variant &bytes) { CalcSpaceOnMedia(bytes); });
    // The page comes before the builder, which takes a reference to it. The members are declared
    // in the same order, so the builder is also destroyed first.
    burnPage_ = std::make_unique<WindowBurnPage>(*this);
    imageBuilder_ = std::make_unique<ImageBuilder>(*burnPage_);
    QorvKnob3->onClick = [this](int) { QorvKnob3_Click(); };
    QorvKnob4->onClick = [this](int) { QorvKnob4_Click(); };
    QorvKnob5->onClick = [this](int) { QorvKnob5_Click(); };
    QorvKnob7->onClick = [this](int) { QorvKnob7_Click(); };
    QorvKnob8->onClick = [this](int) { QorvKnob8_Click(); };
}

void FrmMain::QorvKnob3_Click() { fileList_->addFolder(); }
void FrmMain::QorvKnob4_Click() { fileList_->addFiles(*CommonDialog1); }
void FrmMain::QorvKnob5_Click() { fileList_->removeSelected(); }
void FrmMain::QorvKnob7_Click() { fileList_->createFolder(*this); }
void FrmMain::QorvKnob8_Click() { FileList::openFileManager(); }

} // namespace mainwindow
