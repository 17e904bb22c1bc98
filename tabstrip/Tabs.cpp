/*
 * Builds the property page that edits the tabs of the selected QorvTab and puts it in a site with
 * the font and colour pages. SelectionChanged picks the control and resets the scroll bar, and
 * hsb_Change then loads one tab into the fields. Edits of the fields only mark the page as
 * changed; the control receives them when ApplyChanges writes them to the tab numbered
 * currentIndex_. The scroll bar may already stand on another tab at that moment, so currentIndex_
 * has to name the tab whose values the fields hold until they are applied.
 */
#include "Tabs.h"

#include "QorvTab.h"
#include "mCommonDialog.h"

#include "platform/runtime/Conversions.h"
#include "platform/runtime/Dialogs.h"
#include "platform/runtime/Error.h"
#include "platform/runtime/Variant.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollBar>

namespace tabstrip {

using platform::forms::Picture;
using platform::controls::twipsToPixelsX;
using platform::controls::twipsToPixelsY;

namespace {

// Places a widget at a position given in twips, as the page was laid out.
template <class W>
W *placed(W *widget, double left, double top, double width, double height)
{
    // The position is relative to the widget's parent, so children of Frame1 count from the
    // frame's corner. At 96 dpi a pixel is 15 twips: a left of 1470 becomes 98.
    widget->setGeometry(twipsToPixelsX(left), twipsToPixelsY(top), twipsToPixelsX(width), twipsToPixelsY(height));
    return widget;
}

QIcon openFolderIcon()
{
    QPixmap pixmap(16, 16);
    // A new pixmap has undefined contents, so it is cleared before anything is drawn.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QColor(128, 96, 0));
    painter.setBrush(QColor(232, 184, 48));
    painter.drawRect(1, 4, 11, 9); // the back of the folder
    QPainterPath flap;
    flap.moveTo(3, 7);
    flap.lineTo(15, 7);
    flap.lineTo(12, 13);
    flap.lineTo(1, 13);
    flap.closeSubpath();
    painter.setBrush(QColor(255, 224, 96)); // its open front
    painter.drawPath(flap);
    return QIcon(pixmap);
}

QIcon crossIcon()
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // The round caps reach 1.5 pixels past the ends of the lines, so strokes from 3 to 12 stay
    // inside the 16 pixel square.
    painter.setPen(QPen(QColor(128, 0, 0), 3, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(3, 3, 12, 12);
    painter.drawLine(12, 3, 3, 12);
    return QIcon(pixmap);
}

} // namespace

TabPictureBox::TabPictureBox(QWidget *parent) : QLabel(parent)
{
    setFrameShape(QFrame::Panel);
    setFrameShadow(QFrame::Sunken);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

void TabPictureBox::setPicture(const platform::forms::Picture &picture)
{
    // The picture is stored before Change goes out, so a slot that calls Picture() gets the new
    // one. The signal follows each call, without a comparison with the old picture.
    picture_ = picture;
    setPixmap(QPixmap::fromImage(picture.image()));
    emit Change();
}

Tabs::Tabs() : PropertyPage(QStringLiteral("Onglets..."))
{
    lbl[3] = placed(new QLabel(QStringLiteral("Index :"), this), 255, 270, 975, 255);
    txtIndex = placed(new QLineEdit(this), 1470, 240, 735, 285);
    hsb = placed(new QScrollBar(Qt::Horizontal, this), 2220, 240, 435, 285);
    // Set before the signal is connected below, so the starting range and value do not run
    // hsb_Change.
    hsb->setRange(1, 1);
    hsb->setValue(1);
    cmdAddTab = placed(new QPushButton(QStringLiteral("Ajouter"), this), 2700, 240, 1035, 285);
    cmdDelete = placed(new QPushButton(QStringLiteral("Supprimer"), this), 3780, 240, 945, 285);
    lbl[0] = placed(new QLabel(QStringLiteral("Tab Text :"), this), 270, 600, 975, 255);
    txt[0] = placed(new QLineEdit(this), 1470, 600, 3255, 285);
    lbl[1] = placed(new QLabel(QStringLiteral("Tab Width :"), this), 270, 960, 975, 255);
    txt[1] = placed(new QLineEdit(this), 1470, 960, 1095, 285);
    Frame1 = placed(new QGroupBox(QStringLiteral("Tab Picture"), this), 120, 1350, 2460, 1335);
    picTab = placed(new TabPictureBox(Frame1), 135, 270, 930, 870);
    cmdOpenDlg = placed(new QPushButton(openFolderIcon(), {}, Frame1), 1185, 270, 390, 390);
    cmdDel = placed(new QPushButton(crossIcon(), {}, Frame1), 1185, 750, 390, 390);
    // Leaves 135 twips around the contents: the widest row ends at 3780 + 945 = 4725 and the frame
    // at 1350 + 1335 = 2685.
    setMinimumSize(twipsToPixelsX(4860), twipsToPixelsY(2820));

    connect(hsb, &QScrollBar::valueChanged, this, &Tabs::hsb_Change);
    // Only the caption and width boxes count as edits; txtIndex is left out because the page
    // itself rewrites it while browsing.
    for (QLineEdit *box : txt)
        connect(box, &QLineEdit::textChanged, this, [this] { setChanged(true); });
    connect(picTab, &TabPictureBox::Change, this, [this] { setChanged(true); });
    connect(cmdAddTab, &QPushButton::clicked, this, &Tabs::cmdAddTab_Click);
    connect(cmdDelete, &QPushButton::clicked, this, &Tabs::cmdDelete_Click);
    connect(cmdOpenDlg, &QPushButton::clicked, this, &Tabs::cmdOpenDlg_Click);
    connect(cmdDel, &QPushButton::clicked, this, &Tabs::cmdDel_Click);
}

void Tabs::SelectionChanged()
{
    // The first selected object alone is edited; the cast gives null when it is not a QorvTab, and
    // the other handlers test for that.
    editedControl_ = SelectedControls().empty() ? nullptr : dynamic_cast<QorvTab *>(SelectedControls().front());
    if (!editedControl_ || editedControl_->NumberOfTabs() == 0)
        return;
    {
        // editedControl_ is already the new control while the fields and currentIndex_ still
        // belong to the old one. Without the blocker, moving the bar could run hsb_Change and
        // write the old values into the new control.
        const QSignalBlocker blocker(hsb);
        hsb->setMaximum(editedControl_->NumberOfTabs());
        hsb->setValue(1);
    }
    txtIndex->setText(QStringLiteral("1"));
    // Matches the scroll bar's value, so the call below loads tab 1 without applying the fields
    // first.
    currentIndex_ = 1;
    hsb_Change();
}

// Shows the tab the scroll bar points at, after applying the edits of the tab shown.
void Tabs::hsb_Change()
{
    if (!editedControl_)
        return;
    const int32_t i = hsb->value();
    txtIndex->setText(QString::number(i));
    // Must come before the fields are reloaded: going from tab 2 to tab 3, currentIndex_ is still
    // 2 here, so the edits reach tab 2.
    if (Changed() && i != currentIndex_)
        ApplyChanges();
    currentIndex_ = platform::runtime::CInt(i);
    txt[0]->setText(editedControl_->TabCaption(i));
    txt[1]->setText(QString::number(editedControl_->TabWidth(i)));
    picTab->setPicture(editedControl_->TabPicture(i));
    // The value can reach 0 once the tab count has dropped to 0, because the slider then lowers
    // its minimum along with its maximum.
    cmdDelete->setEnabled(i != 0);
}

void Tabs::ApplyChanges()
{
    if (!editedControl_)
        return;
    // An empty width stands for 60, the width cmdAddTab_Click also gives a new tab.
    if (txt[1]->text().isEmpty())
        txt[1]->setText(QStringLiteral("60"));
    editedControl_->setTabCaption(currentIndex_, txt[0]->text());
    int32_t width = 0;
    // The conversion raises an error on text that is no number; the width is set only when it
    // succeeded, so the 0 above never reaches the control.
    if (platform::runtime::ignoreFailure([&] { width = platform::runtime::Variant(txt[1]->text()).toLong(); }))
        editedControl_->setTabWidth(currentIndex_, width);
    editedControl_->setTabPicture(currentIndex_, picTab->Picture());
}

void Tabs::cmdAddTab_Click()
{
    if (!editedControl_)
        return;
    // Edits of the tab shown are saved first, since loading the new tab overwrites the fields.
    if (Changed())
        ApplyChanges();
    const int32_t n = editedControl_->AddTab(60, {}, {});
    {
        const QSignalBlocker blocker(hsb);
        hsb->setMaximum(n);
        hsb->setValue(n);
    }
    setChanged(true);
    // With currentIndex_ equal to the scroll bar's value, hsb_Change only loads the new tab and
    // does not apply the old fields a second time.
    currentIndex_ = platform::runtime::CInt(n);
    hsb_Change();
}

void Tabs::cmdDelete_Click()
{
    if (!editedControl_)
        return;
    editedControl_->DeleteTab();
    hsb->setMaximum(editedControl_->NumberOfTabs());
    setChanged(true);
}

void Tabs::cmdDel_Click()
{
    // Clears the page's picture box only; the tab keeps its picture until ApplyChanges writes the
    // empty one.
    picTab->setPicture({});
    setChanged(true);
}

void Tabs::cmdOpenDlg_Click()
{
    const QString path = mCommonDialog::ShowOpenDialog(QStringLiteral("Load Picture"),
                                                       QStringLiteral("All Picture Files|*.bmp;*.ico;*.gif"));
    if (path.isEmpty())
        return;
    // Loaded into a local first, so a file that cannot be read leaves the picture shown as it was.
    Picture picture;
    try {
        picture = Picture::load(path);
    } catch (const platform::runtime::Error &) {
        platform::runtime::MsgBox(QStringLiteral("Format d'image incorrect !"),
                                  platform::runtime::vbCritical | platform::runtime::vbOKOnly,
                                  QStringLiteral("QorvTabs"));
        setChanged(false);
        return;
    }
    picTab->setPicture(picture);
    setChanged(true);
}

std::unique_ptr<PageSite> ShowPropertyPages(QorvTab &control)
{
    std::vector<std::unique_ptr<PropertyPage>> pages;
    // Added one by one because an initializer list would have to copy the unique_ptrs. The site
    // takes over the pages but gets only a plain pointer to the control.
    pages.push_back(std::make_unique<Tabs>());
    pages.push_back(std::make_unique<StandardFontPage>());
    pages.push_back(std::make_unique<StandardColorPage>());
    return std::make_unique<PageSite>(std::vector<platform::controls::UserControl *>{&control}, std::move(pages));
}

} // namespace tabstrip
