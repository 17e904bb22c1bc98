// A list page without its window: the list view, its image list and the file
// dialog control on a bare form, the list's logic around them, and a burn page
// that records what the image building shows.
#pragma once

#include "mainwindow/FileList.h"
#include "mainwindow/FolderIntake.h"
#include "mainwindow/ImageBuilding.h"

#include "common/Dec.h"
#include "tests/support/TestEnvironment.h"

#include "platform/forms/CommonDialog.h"
#include "platform/forms/Form.h"
#include "platform/forms/Program.h"
#include "platform/runtime/App.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <memory>

namespace itemstest {

// Icons by extension, so that files of one type share one.
inline mainwindow::FileIcons testIcons()
{
    return {[](const QString &path) { return int32_t(QFileInfo(path).suffix().toLower() == QLatin1String("jpg") ? 5 : 3); },
            [](const QString &) { QPixmap p(16, 16); p.fill(Qt::blue); return platform::forms::Picture(p, platform::forms::vbPicTypeIcon); }};
}

class RecordedBurnPage : public mainwindow::BurnPageView {
public:
    explicit RecordedBurnPage(const platform::forms::ListView &list) : list_(list) {}
    void ShowLog(const QString &line) override { log << line; }
    void setStatus(const QString &text) override { status = text; }
    void setProgressValue(int32_t value) override { progress << value; }
    void setProgressVisible(bool visible) override { progressVisible = visible; }
    void setFileBarValue(int32_t value) override { fileBar = value; }
    void setFileBarVisible(bool visible) override { fileBarVisible = visible; }
    QString dataModeText() const override { return dataMode; }
    QString fileSystemText() const override { return fileSystem; }
    QString stagingFolder() const override { return staging; }
    QString discName() const override { return name; }
    void setDiscName(const QString &text) override { name = text; }
    const platform::forms::ListView &items() const override { return list_; }

    QStringList log;
    QString status;
    QList<int32_t> progress;
    bool progressVisible = false;
    int32_t fileBar = 0;
    bool fileBarVisible = false;
    QString dataMode = QStringLiteral("Mode 1");
    QString fileSystem = QStringLiteral("Joliet");
    QString staging;
    QString name = QStringLiteral("Disque");

private:
    const platform::forms::ListView &list_;
};

class NoMedium final : public platform::imaging::RecorderMedia {
public:
    int32_t currentPhysicalMediaType() const override { return 0; }
};

class ItemsTest : public testsupport::TestEnvironment {
protected:
    ItemsTest()
    {
        platform::runtime::App::setTitle(QStringLiteral("Dunmarel"));
        ListFile.setIcons(&ImageList1);
        ListFile.setSmallIcons(&ImageList1);
        ImageList1.listImages().add(QStringLiteral("FD"), platform::forms::Picture());
        mainwindow::addFileListColumns(ListFile);
        ListFile.setView(platform::forms::lvwReport);
        list = std::make_unique<mainwindow::FileList>(ListFile, ImageList1, testIcons(),
                                                      [this](const platform::runtime::Variant &bytes) {
                                                          common::Dec::SpaceUsedOnMedia += bytes.toDouble();
                                                          ++spaceCalls;
                                                      });
        common::Dec::SpaceUsedOnMedia = 0;
        common::Dec::CancelRequested = false;
        common::Dec::MediaType = 0;
        common::Dec::NewFolderName.clear();
        page.staging = scratch(QStringLiteral("staging"));
        QDir().mkpath(page.staging);
    }
    ~ItemsTest() override { platform::forms::Program::setModalDriver({}); }

    // Row i as "text|icon|size text|type|origin|iso|bytes".
    QString row(int i) const
    {
        const platform::forms::ListItem &r = ListFile.listItems().item(i);
        QStringList cells{r.key() == r.text() ? r.text() : QStringLiteral("key≠text"), r.icon() == r.smallIcon() ? r.icon() : QStringLiteral("icons≠")};
        for (int s = 1; s <= 5; ++s)
            cells << r.subItem(s);
        return cells.join(QLatin1Char('|'));
    }
    int rows() const { return ListFile.listItems().count(); }

    platform::forms::Form window;
    platform::forms::ListView &ListFile = window.add<platform::forms::ListView>(QStringLiteral("ListFile"));
    platform::forms::ImageList &ImageList1 = window.add<platform::forms::ImageList>(QStringLiteral("ImageList1"));
    platform::forms::CommonDialog &CommonDialog1 = window.add<platform::forms::CommonDialog>(QStringLiteral("CommonDialog1"));
    std::unique_ptr<mainwindow::FileList> list;
    int spaceCalls = 0;
    RecordedBurnPage page{ListFile};
};

} // namespace itemstest
