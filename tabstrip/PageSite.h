// Property pages and the small site that shows them for the controls a designer
// has selected: the pages in tabs, and "OK", "Annuler" and "Appliquer" buttons.
// The site hands the selection to every page, enables "Appliquer" while a page is
// marked changed, and on applying runs each changed page's ApplyChanges and clears
// its flag.
//
// The standard font and colour pages work on any control through its dispatch
// table: the font page on its "Font" property, the colour page on every property
// without index that reads as a colour. Colours are chosen from the standard palette
// or the system colours, so that no further modal dialog is needed.
#pragma once

#include "platform/forms/Font.h"
#include "platform/runtime/OleColor.h"
#include "platform/controls/UserControl.h"

#include <QWidget>

#include <map>
#include <memory>
#include <vector>

class QCheckBox;
class QComboBox;
class QListWidget;
class QPushButton;
class QDoubleSpinBox;
class QTabWidget;

namespace tabstrip {

class PropertyPage : public QWidget {
    Q_OBJECT
public:
    explicit PropertyPage(QString caption);

    const QString &caption() const { return caption_; }
    // Set: the site enables its apply button.
    bool Changed() const { return changed_; }
    void setChanged(bool changed);

    const std::vector<platform::controls::UserControl *> &SelectedControls() const { return selected_; }
    void setSelectedControls(std::vector<platform::controls::UserControl *> controls);

    virtual void ApplyChanges() = 0;

signals:
    void changedFlag(bool changed);

protected:
    virtual void SelectionChanged() = 0;

private:
    QString caption_;
    bool changed_ = false;
    std::vector<platform::controls::UserControl *> selected_;
};

class StandardFontPage final : public PropertyPage {
    Q_OBJECT
public:
    StandardFontPage();
    void ApplyChanges() override;

    QComboBox *fontName;
    QDoubleSpinBox *fontSize;
    QCheckBox *bold;
    QCheckBox *italic;
    QCheckBox *underline;
    QCheckBox *strikethrough;

protected:
    void SelectionChanged() override;

private:
    void showFont(const platform::forms::Font &font);
    platform::forms::Font font_;
};

class StandardColorPage final : public PropertyPage {
    Q_OBJECT
public:
    StandardColorPage();
    void ApplyChanges() override;

    QComboBox *property;
    QListWidget *colours; // the standard palette, then the system colours

protected:
    void SelectionChanged() override;

private:
    void showProperty();
    void chooseColour();
    std::vector<platform::controls::DispId> ids_;
    std::map<platform::controls::DispId, platform::runtime::OleColor> chosen_;
};

class PageSite final : public QWidget {
    Q_OBJECT
public:
    PageSite(std::vector<platform::controls::UserControl *> controls,
             std::vector<std::unique_ptr<PropertyPage>> pages);
    ~PageSite() override;

    PropertyPage &page(int index) const;
    int pageCount() const { return int(pages_.size()); }
    void apply();

    QTabWidget *tabs;
    QPushButton *okButton;
    QPushButton *cancelButton;
    QPushButton *applyButton;

private:
    void updateApply();
    std::vector<PropertyPage *> pages_;
};

} // namespace tabstrip
