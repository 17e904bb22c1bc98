// Tabs, the property page of the tab strip: the designer browses the tabs by number,
// edits each tab's caption, width and picture, adds tabs and removes the last one,
// through the control's public interface only.
//
// Choices of our own:
// - A new selection starts the scroll bar at the first tab again.
// - "Ajouter" moves the page to the tab it adds and shows that tab's values.
// - A width that is not a whole number leaves the tab's width as it was.
// - The two picture buttons stand to the right of the picture, one above the other.
// - Without a tab strip selected, the buttons and the scroll bar do nothing.
#pragma once

#include "PageSite.h"

#include "platform/forms/Picture.h"

#include <QLabel>
#include <QUuid>

#include <array>
#include <memory>

class QGroupBox;
class QLineEdit;
class QPushButton;
class QScrollBar;

namespace tabstrip {

class QorvTab;

// The page's picture box: shows a picture and reports every change of it.
class TabPictureBox final : public QLabel {
    Q_OBJECT
public:
    explicit TabPictureBox(QWidget *parent);
    const platform::forms::Picture &Picture() const { return picture_; }
    void setPicture(const platform::forms::Picture &picture);

signals:
    void Change();

private:
    platform::forms::Picture picture_;
};

class Tabs final : public PropertyPage {
    Q_OBJECT
public:
    static inline const QUuid clsid{QStringLiteral("{0FDB8227-3640-4A32-9B4A-FC446E6EC454}")};
    static inline const QUuid interfaceId{QStringLiteral("{819581AE-C549-40D6-8CD3-2FF9C77E1F43}")};

    Tabs();
    void ApplyChanges() override;

    QorvTab *EditedControl() const { return editedControl_; }
    int16_t CurrentIndex() const { return currentIndex_; }

    std::array<QLabel *, 4> lbl{}; // 0 caption, 1 width, 3 index; there is no label 2
    QLineEdit *txtIndex;
    QScrollBar *hsb;
    QPushButton *cmdAddTab;
    QPushButton *cmdDelete;
    std::array<QLineEdit *, 2> txt;
    QGroupBox *Frame1;
    TabPictureBox *picTab;
    QPushButton *cmdOpenDlg;
    QPushButton *cmdDel;

protected:
    void SelectionChanged() override;

private:
    void hsb_Change();
    void cmdAddTab_Click();
    void cmdDelete_Click();
    void cmdDel_Click();
    void cmdOpenDlg_Click();
    void showTab(int32_t i);

    QorvTab *editedControl_ = nullptr;
    int16_t currentIndex_ = 0;
};

// The site with the tab strip's three pages: Tabs, then the standard font and
// colour pages.
std::unique_ptr<PageSite> ShowPropertyPages(QorvTab &control);

} // namespace tabstrip
