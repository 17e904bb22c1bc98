#include "QorvTab.h"

#include "mXPWells.h"

#include "platform/forms/Capture.h"
#include "platform/runtime/Conversions.h"
#include "platform/runtime/Error.h"

#include <QCursor>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace tabstrip {

using namespace mXPWells;
using platform::controls::Argument;
using platform::controls::Arguments;
using platform::controls::ControlClass;
using platform::controls::DispatchTable;
using platform::controls::Member;
using platform::controls::PropertyBag;
using platform::controls::Value;
using platform::runtime::CInt;
using platform::runtime::CLng;
using platform::runtime::ignoreFailure;

namespace {

constexpr OleColor ButtonText = platform::runtime::vbButtonText;
constexpr OleColor EdgeOuter = platform::runtime::RGB(232, 144, 40);
constexpr OleColor EdgeMiddle = platform::runtime::RGB(255, 208, 56);
constexpr OleColor EdgeInner = platform::runtime::RGB(255, 200, 56);
constexpr unsigned CaptionFormat = platform::controls::DT_CENTER | platform::controls::DT_VCENTER
                                   | platform::controls::DT_WORDBREAK;

// A tab count a property bag may hold; beyond it the value is not ours.
constexpr int32_t MaximumTabs = 32767;

const platform::controls::TypeLibrary &typeLibrary()
{
    static const platform::controls::TypeLibrary library{
        .name = QStringLiteral("QorvTabsControl"),
        .libid = QUuid(QStringLiteral("{E4F2DA45-EDAE-4C69-B627-BD8179D2B7A2}")),
        .majorVersion = 15,
        .minorVersion = 0,
        .locale = 0x409,
        .helpString = QStringLiteral("Kalvenor Tabs Control"),
        .fileDescription = QStringLiteral("Composant Onglets style XP"),
        .fileVersion = QStringLiteral("1.00.0002"),
        .comments = QStringLiteral("Objet Onglets"),
    };
    return library;
}

// The toolbox picture: three small tabs over a framed page.
QImage toolboxPicture()
{
    QImage picture(16, 15, QImage::Format_RGB32);
    picture.fill(qRgb(192, 192, 192));
    QPainter painter(&picture);
    painter.setPen(QColor(96, 96, 96));
    painter.drawRect(0, 4, 15, 10);
    painter.fillRect(1, 5, 14, 9, QColor(240, 240, 224));
    for (int tab = 0; tab < 3; ++tab)
        painter.drawRect(1 + 5 * tab, 1, 4, 3);
    painter.fillRect(2, 2, 3, 3, QColor(255, 200, 56));
    return picture;
}

int16_t buttonOf(Qt::MouseButtons buttons)
{
    return int16_t((buttons & Qt::LeftButton ? 1 : 0) | (buttons & Qt::RightButton ? 2 : 0)
                   | (buttons & Qt::MiddleButton ? 4 : 0));
}

int16_t shiftOf(Qt::KeyboardModifiers modifiers)
{
    return int16_t((modifiers & Qt::ShiftModifier ? 1 : 0) | (modifiers & Qt::ControlModifier ? 2 : 0)
                   | (modifiers & Qt::AltModifier ? 4 : 0));
}

platform::controls::ClassRegistration registration(QorvTab::Class());

} // namespace

const ControlClass &QorvTab::Class()
{
    static const ControlClass controlClass{
        .name = QStringLiteral("QorvTab"),
        .clsid = QUuid(QStringLiteral("{BC4ACFBF-7D3F-49D4-8788-EC7B9596785E}")),
        .progId = QStringLiteral("QorvTabsControl.QorvTab"),
        .defaultInterface = QStringLiteral("_QorvTab"),
        .defaultInterfaceId = QUuid(QStringLiteral("{738D8466-26D7-480A-8EF5-8A08FD7E9927}")),
        .eventInterface = QStringLiteral("__QorvTab"),
        .eventInterfaceId = QUuid(QStringLiteral("{9E49BF8B-32DC-4C43-A6EE-AFFC85630169}")),
        .typeLibrary = &typeLibrary(),
        .toolboxBitmapId = 30000,
        .toolboxPicture = toolboxPicture,
        .events = {{eventTabPressed, QStringLiteral("TabPressed"), {QStringLiteral("PreviousTab")}},
                   {eventMouseIn, QStringLiteral("MouseIn"), {"Button", "Shift", "X", "Y"}},
                   {eventMouseOut, QStringLiteral("MouseOut"), {"Button", "Shift", "X", "Y"}},
                   {eventMouseDown, QStringLiteral("MouseDown"), {"Button", "Shift", "X", "Y"}},
                   {eventMouseUp, QStringLiteral("MouseUp"), {"Button", "Shift", "X", "Y"}}},
        .create = [] { return std::make_unique<QorvTab>(); },
    };
    return controlClass;
}

QorvTab::QorvTab()
    : UserControl(&Class())
{
    addMembers();
    setScaleMode(platform::controls::ScaleMode::Pixels);
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
}

QorvTab::~QorvTab() = default;

// --- properties --------------------------------------------------------------

void QorvTab::changed(const QString &name)
{
    PropertyChanged(name);
}

template <class T>
void QorvTab::store(T &field, T value, const QString &name)
{
    field = value;
    changed(name);
    DrawTab();
}

cTabs &QorvTab::tabRecord(int32_t Index)
{
    if (Index < 0 || size_t(Index) >= tabList_.size())
        platform::runtime::raiseError(platform::runtime::SubscriptOutOfRange);
    return tabList_[size_t(Index)];
}

void QorvTab::setTabHeight(int32_t NewTabHeight)
{
    store(tabHeight_, NewTabHeight, QStringLiteral("TabHeight"));
}

void QorvTab::setBackColor(OleColor NewBackColor)
{
    UserControl::setBackColor(NewBackColor);
    changed(QStringLiteral("BackColor"));
    DrawTab();
}

void QorvTab::setForeColor(OleColor NewForeColor)
{
    UserControl::setForeColor(NewForeColor);
    changed(QStringLiteral("ForeColor"));
    DrawTab();
}

void QorvTab::setForeColorActive(OleColor NewForeColorActive)
{
    store(foreColorActive_, NewForeColorActive, QStringLiteral("ForeColorActive"));
}

void QorvTab::setTabOffset(int32_t NewTabOffset)
{
    store(tabOffset_, NewTabOffset, QStringLiteral("TabOffset"));
}

void QorvTab::setIs3D(bool NewIs3D)
{
    store(is3D_, NewIs3D, QStringLiteral("Is3D"));
}

void QorvTab::setFrameColor(OleColor NewFrameColor)
{
    store(frameColor_, NewFrameColor, QStringLiteral("FrameColor"));
}

int32_t QorvTab::TabWidth(int32_t Index)
{
    return tabRecord(Index).TabWidth;
}

void QorvTab::setTabWidth(int32_t Index, int32_t NewTabWidth)
{
    tabRecord(Index).TabWidth = NewTabWidth;
    DrawTab();
    changed(QStringLiteral("TabWidth"));
}

QString QorvTab::TabCaption(int32_t Index)
{
    return tabRecord(Index).TabCaption;
}

void QorvTab::setTabCaption(int32_t Index, const QString &NewTabCaption)
{
    tabRecord(Index).TabCaption = NewTabCaption;
    SetTabAccessKeys();
    DrawTab();
    changed(QStringLiteral("TabCaption"));
}

Picture QorvTab::TabPicture(int32_t Index)
{
    return tabRecord(Index).TabPicture;
}

void QorvTab::setTabPicture(int32_t Index, const Picture &NewTabPicture)
{
    tabRecord(Index).TabPicture = NewTabPicture;
    DrawTab();
    changed(QStringLiteral("TabPicture"));
}

void QorvTab::setFont(const platform::forms::Font &newFont)
{
    setControlFont(newFont);
    changed(QStringLiteral("Font"));
    DrawTab();
}

void QorvTab::setMaskColor(OleColor NewMaskColor)
{
    store(maskColor_, NewMaskColor, QStringLiteral("MaskColor"));
}

void QorvTab::setAlignment(eTabAlignment NewAlignment)
{
    store(alignment_, NewAlignment, QStringLiteral("Alignment"));
}

void QorvTab::setForeColorHot(OleColor NewForeColorHot)
{
    foreColorHot_ = NewForeColorHot;
    changed(QStringLiteral("ForeColorHot"));
}

// Every assignment raises TabPressed, also when the value does not change: hosts
// refresh their page on it. The value is not checked against the tab count.
void QorvTab::setSelectedTab(int32_t NewSelectedTab)
{
    selectedTab_ = NewSelectedTab;
    Value previous(previousTab_);
    Arguments args{Argument::byRef(previous)};
    RaiseEvent(eventTabPressed, args);
    // What the handler left selected, so that an undone change stays undone.
    previousTab_ = CInt(selectedTab_);
    changed(QStringLiteral("SelectedTab"));
    DrawTab();
}

// --- methods -----------------------------------------------------------------

int32_t QorvTab::AddTab(int32_t iTabWidth, const QString &sTabText, const Picture &pTabPicture)
{
    const int32_t n = ++numberOfTabs_;
    tabList_.resize(size_t(n) + 1); // a record left by DeleteTab is taken again
    cTabs &tab = tabList_[size_t(n)];
    tab.TabWidth = iTabWidth;
    if (!sTabText.isEmpty()) {
        tab.TabCaption = sTabText;
        SetTabAccessKeys();
    } else {
        tab.TabCaption = QStringLiteral("Tab") + QString::number(n);
    }
    tab.TabPicture = pTabPicture;
    changed(QStringLiteral("NumberOfTabs"));
    DrawTab();
    return n;
}

// The last tab goes, but never the only one; its record stays for the next AddTab.
void QorvTab::DeleteTab()
{
    if (numberOfTabs_ > 1)
        --numberOfTabs_;
    changed(QStringLiteral("NumberOfTabs"));
    DrawTab();
}

QSizeF QorvTab::GetPictureSize(const Picture &pPicture) const
{
    if (pPicture.isNothing())
        return {0, 0};
    return {ScaleX(pPicture.Width(), platform::controls::ScaleMode::Himetric, platform::controls::ScaleMode::Pixels),
            ScaleY(pPicture.Height(), platform::controls::ScaleMode::Himetric,
                   platform::controls::ScaleMode::Pixels)};
}

void QorvTab::SetTabAccessKeys()
{
    accessKeyString_.clear();
    for (int32_t i = 1; i <= numberOfTabs_; ++i)
        accessKeyString_ += AccessKeyOf(tabRecord(i).TabCaption);
    setAccessKeys(accessKeyString_);
}

int32_t QorvTab::GetTabAccessKey(int iKey) const
{
    for (int32_t i = 1; i <= numberOfTabs_; ++i) {
        const QString key = AccessKeyOf(tabList_[size_t(i)].TabCaption);
        if (!key.isEmpty() && key[0].unicode() == iKey)
            return i;
    }
    return 0;
}

Rect QorvTab::TabRect(int32_t Index) const
{
    if (Index < 1 || size_t(Index) >= tabRects_.size())
        platform::runtime::raiseError(platform::runtime::SubscriptOutOfRange);
    return tabRects_[size_t(Index)];
}

// --- drawing -----------------------------------------------------------------

// Only the tabs along the top (and, drawn the same, along the left) have a drawing.
void QorvTab::DrawTab()
{
    if (alignment_ == tTop || alignment_ == tLeft)
        DrawTabTop();
}

void QorvTab::DrawTabTop()
{
    const cImageManipulation ImageTool;
    const Rect client = GetControlRect(*this);
    if (dc_.size() != QSize(client.right, client.bottom))
        dc_.resize(QSize(client.right, client.bottom));
    dc_.setFont(Font().toQFont());
    const Rect page{0, tabHeight_, client.right, client.bottom};
    DrawRect(dc_, client, BackColor(), true);
    DrawRect(dc_, page, frameColor_, false);
    layOutTabs();
    drawUnselectedTabs();
    drawSelectedTab();
    drawHotTab();
    drawPage(page);
    drawCaptions(ImageTool);
    update();
}

// The tabs stand 2 pixels apart, the first at TabOffset + 2.
void QorvTab::layOutTabs()
{
    tabRects_.assign(size_t(std::max(numberOfTabs_, 0)) + 1, Rect{});
    float x = float(tabOffset_ + 2);
    for (int32_t i = 1; i <= numberOfTabs_; ++i) {
        cTabs &tab = tabRecord(i);
        const int32_t l = CLng(x), t = 2, r = l + tab.TabWidth, b = tabHeight_;
        tab.TabLeft = l;
        tab.TabTop = t;
        tab.TabHeight = tabHeight_;
        tabRects_[size_t(i)] = {l, t, r, b};
        DrawLine(dc_, l, t + 2, l, b, frameColor_);
        DrawLine(dc_, l + 1, t - 1, r - 1, t - 1, frameColor_);
        DrawLine(dc_, r, t + 2, r, b, frameColor_);
        DrawPixel(dc_, l + 1, t, frameColor_);
        DrawPixel(dc_, r - 1, t, frameColor_);
        x = x + 2 + float(tab.TabWidth);
    }
}

// Shaded from darker at the bottom to lighter at the top.
void QorvTab::drawUnselectedTabs()
{
    const OffsetResult lighter = OffsetColor(BackColor(), is3D_ ? 15 : 5);
    const OffsetResult darker = OffsetColor(BackColor(), is3D_ ? -35 : -15);
    for (int32_t j = 1; j <= numberOfTabs_; ++j) {
        if (j == selectedTab_)
            continue;
        const Rect tab = tabRects_[size_t(j)];
        Rect shade{tab.left + 1, tab.top + 4, tab.right, tab.bottom};
        DrawGradient(dc_, lighter.colour, darker.colour, shade, tabHeight_, false);
        DrawLine(dc_, tab.left + 2, tab.top, tab.right - 1, tab.top, frameColor_);
        DrawPixel(dc_, tab.left + 1, tab.top + 1, frameColor_);
        DrawPixel(dc_, tab.right - 1, tab.top + 1, frameColor_);
    }
}

// Taller, flat and open towards the page.
void QorvTab::drawSelectedTab()
{
    if (numberOfTabs_ >= 1 && selectedTab_ == 0)
        selectedTab_ = 1;
    if (!hasTab(selectedTab_))
        return;
    Rect &grown = tabRects_[size_t(selectedTab_)];
    InflateRectangle(grown, 2, 2);
    const auto [L, T, R, B] = grown;
    DrawRect(dc_, grown, BackColor(), true);
    DrawLine(dc_, L, T + 2, L, B - 1, frameColor_);
    DrawLine(dc_, R, T + 2, R, B - 1, frameColor_);
    DrawLine(dc_, L + 2, T, R - 1, T, frameColor_);
    DrawPixel(dc_, 0, tabHeight_ + 1, frameColor_);
    DrawPixel(dc_, L + 1, T + 1, frameColor_);
    DrawPixel(dc_, R - 1, T + 1, frameColor_);
    if (hasFocus_)
        drawTabEdge(grown);
}

void QorvTab::drawHotTab()
{
    if (hotTab_ != selectedTab_ && hasTab(hotTab_))
        drawTabEdge(tabRects_[size_t(hotTab_)]);
}

void QorvTab::drawTabEdge(const Rect &rect)
{
    DrawLine(dc_, rect.left + 2, rect.top, rect.right - 1, rect.top, EdgeOuter);
    DrawLine(dc_, rect.left + 2, rect.top + 1, rect.right - 1, rect.top + 1, EdgeMiddle);
    DrawLine(dc_, rect.left + 1, rect.top + 2, rect.right, rect.top + 2, EdgeInner);
}

void QorvTab::drawPage(const Rect &page)
{
    pageRect_ = page;
    if (!is3D_)
        return;
    Rect shade{1, tabHeight_ - 2, page.right - 1, page.bottom - 1};
    DrawGradient(dc_, OffsetColor(BackColor(), 15).colour, OffsetColor(BackColor(), -35).colour, shade,
                 page.bottom - tabHeight_ - 3, false);
}

// The picture 4 pixels into the tab, the caption 8 pixels after the picture, both
// centred on the tab row's height.
void QorvTab::drawCaptions(const cImageManipulation &ImageTool)
{
    for (int32_t i = 1; i <= numberOfTabs_; ++i) {
        const cTabs &tab = tabRecord(i);
        const Rect rect = tabRects_[size_t(i)];
        Rect caption = rect;
        MeasureCaption(dc_, tab.TabCaption, caption);
        const QSizeF picture = GetPictureSize(tab.TabPicture);
        const int32_t dy = CLng((tabHeight_ + caption.top - caption.bottom) / 2.0);
        MoveRectangle(caption, CLng(picture.width() + 8), dy);
        ImageTool.PaintTransparentPicture(dc_, tab.TabPicture, rect.left + 4, dy, CLng(picture.width()),
                                          CLng(picture.height()), 0, 0, maskColor_);
        SetCaptionColor(dc_, i == selectedTab_ ? foreColorActive_ : i == hotTab_ ? foreColorHot_ : ForeColor());
        DrawCaption(dc_, tab.TabCaption, caption, CaptionFormat);
    }
}

void QorvTab::Paint(QPainter &painter)
{
    painter.drawImage(0, 0, dc_.image());
}

// --- life cycle and persistence ---------------------------------------------

// A new instance: one tab "Tab1", and the container's back colour and font.
void QorvTab::InitProperties()
{
    AddTab(60, {}, {});
    tabHeight_ = 22;
    UserControl::setBackColor(Ambient().BackColor);
    UserControl::setForeColor(ButtonText);
    foreColorActive_ = platform::runtime::RGB(56, 80, 152);
    foreColorHot_ = platform::runtime::RGB(0, 0, 255);
    frameColor_ = platform::runtime::RGB(152, 160, 160);
    maskColor_ = platform::runtime::RGB(255, 0, 255);
    setControlFont(Ambient().Font);
}

// Each value goes through its own assignment; a value that cannot be read is
// skipped. SelectedTab raises TabPressed before any tab exists.
void QorvTab::ReadProperties(const PropertyBag &bag)
{
    const auto colour = [&](const char *key, OleColor fallback) {
        return bag.ReadProperty(QString::fromLatin1(key), Value::color(fallback)).toColor();
    };
    ignoreFailure([&] {
        setAlignment(eTabAlignment(bag.ReadProperty(QStringLiteral("Alignment"), Value(int32_t(alignment_))).toLong()));
    });
    ignoreFailure([&] { setTabHeight(bag.ReadProperty(QStringLiteral("TabHeight"), Value(int32_t(25))).toLong()); });
    ignoreFailure([&] { setBackColor(colour("BackColor", 0xE0F0F0)); });
    ignoreFailure([&] { setForeColor(colour("ForeColor", ButtonText)); });
    ignoreFailure([&] { setTabOffset(bag.ReadProperty(QStringLiteral("TabOffset"), Value(int32_t(0))).toLong()); });
    ignoreFailure([&] { setIs3D(bag.ReadProperty(QStringLiteral("Is3D"), Value(false)).toBool()); });
    ignoreFailure([&] { setForeColorActive(colour("ForeColorActive", platform::runtime::RGB(56, 80, 152))); });
    ignoreFailure([&] { setForeColorHot(colour("ForeColorHot", platform::runtime::RGB(0, 0, 255))); });
    ignoreFailure([&] { setFrameColor(colour("FrameColor", platform::runtime::RGB(152, 160, 160))); });
    ignoreFailure([&] { setMaskColor(colour("MaskColor", platform::runtime::RGB(255, 0, 255))); });
    ignoreFailure([&] { setSelectedTab(bag.ReadProperty(QStringLiteral("SelectedTab"), Value(int32_t(1))).toLong()); });
    ignoreFailure([&] { setControlFont(bag.ReadProperty(QStringLiteral("Font"), Value(controlFont())).toFont()); });
    ignoreFailure([&] {
        const int32_t count = bag.ReadProperty(QStringLiteral("NumberOfTabs"), Value(int32_t(0))).toLong();
        if (count < 0 || count > MaximumTabs)
            platform::runtime::raiseError(platform::runtime::InvalidPropertyValue);
        numberOfTabs_ = count;
    });
    tabList_.assign(size_t(numberOfTabs_) + 1, cTabs{});
    for (int32_t i = 1; i <= numberOfTabs_; ++i) {
        cTabs &tab = tabList_[size_t(i)];
        const QString number = QString::number(i);
        ignoreFailure([&] { tab.TabWidth = bag.ReadProperty(QStringLiteral("TabWidth") + number).toLong(); });
        ignoreFailure([&] { tab.TabCaption = bag.ReadProperty(QStringLiteral("TabText") + number).toString(); });
        ignoreFailure([&] { tab.TabPicture = bag.ReadProperty(QStringLiteral("TabPicture") + number).toPicture(); });
    }
    ignoreFailure([&] { SetTabAccessKeys(); });
}

// Every key is written each time; a tab without a picture stores no picture key.
void QorvTab::WriteProperties(PropertyBag &bag)
{
    bag.WriteProperty(QStringLiteral("Alignment"), Value(int32_t(alignment_)));
    bag.WriteProperty(QStringLiteral("TabHeight"), Value(tabHeight_));
    bag.WriteProperty(QStringLiteral("BackColor"), Value::color(BackColor()));
    bag.WriteProperty(QStringLiteral("ForeColor"), Value::color(ForeColor()));
    bag.WriteProperty(QStringLiteral("TabOffset"), Value(tabOffset_));
    bag.WriteProperty(QStringLiteral("Is3D"), Value(is3D_));
    bag.WriteProperty(QStringLiteral("ForeColorActive"), Value::color(foreColorActive_));
    bag.WriteProperty(QStringLiteral("ForeColorHot"), Value::color(foreColorHot_));
    bag.WriteProperty(QStringLiteral("FrameColor"), Value::color(frameColor_));
    bag.WriteProperty(QStringLiteral("MaskColor"), Value::color(maskColor_));
    bag.WriteProperty(QStringLiteral("SelectedTab"), Value(selectedTab_));
    bag.WriteProperty(QStringLiteral("Font"), Value(controlFont()));
    bag.WriteProperty(QStringLiteral("NumberOfTabs"), Value(numberOfTabs_));
    for (int32_t i = 1; i <= numberOfTabs_; ++i) {
        const cTabs &tab = tabRecord(i);
        const QString number = QString::number(i);
        bag.WriteProperty(QStringLiteral("TabWidth") + number, Value(tab.TabWidth));
        bag.WriteProperty(QStringLiteral("TabText") + number, Value(tab.TabCaption));
        bag.WriteProperty(QStringLiteral("TabPicture") + number, Value(tab.TabPicture), Value(Picture()));
    }
}

void QorvTab::Resize()
{
    DrawTab();
}

void QorvTab::Terminate()
{
    tabList_.assign(1, cTabs{});
    tabRects_.assign(1, Rect{});
    numberOfTabs_ = 0;
}

// --- input -------------------------------------------------------------------

void QorvTab::AccessKeyPress(int keyAscii)
{
    setSelectedTab(GetTabAccessKey(keyAscii));
}

// The arrows move the selection; at either end they select the same tab again.
void QorvTab::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Up:
        setSelectedTab(selectedTab_ == 1 ? 1 : selectedTab_ - 1);
        break;
    case Qt::Key_Right:
    case Qt::Key_Down:
        setSelectedTab(selectedTab_ == numberOfTabs_ ? selectedTab_ : selectedTab_ + 1);
        break;
    default:
        UserControl::keyPressEvent(event);
    }
}

void QorvTab::raiseMouseEvent(DispId id, const QMouseEvent &event)
{
    Value button(buttonOf(id == eventMouseIn || id == eventMouseOut ? event.buttons() : event.button()));
    Value shift(shiftOf(event.modifiers()));
    Value x(event.position().x()), y(event.position().y());
    Arguments args{Argument::byRef(button), Argument::byRef(shift), Argument::byRef(x), Argument::byRef(y)};
    RaiseEvent(id, args);
}

void QorvTab::mousePressEvent(QMouseEvent *event)
{
    raiseMouseEvent(eventMouseDown, *event);
    const QPoint point = event->position().toPoint();
    for (int32_t i = 1; i <= numberOfTabs_; ++i)
        if (size_t(i) < tabRects_.size() && tabRects_[size_t(i)].contains(point.x(), point.y()))
            setSelectedTab(i);
}

void QorvTab::mouseReleaseEvent(QMouseEvent *event)
{
    raiseMouseEvent(eventMouseUp, *event);
}

// Hover: the capture is held while the pointer is over the control, so the move
// that finds it gone arrives here too and clears the highlight once.
void QorvTab::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint point = event->position().toPoint();
    if (!IsMouseOver(*this, point)) {
        mouseOff(*event);
        return;
    }
    TrackMouse(*this, true);
    raiseMouseEvent(eventMouseIn, *event);
    const int32_t before = hotTab_;
    if (pageRect_.contains(point.x(), point.y())) {
        hotTab_ = 0;
        if (!pageEntered_) {
            DrawTab();
            pageEntered_ = true;
            return;
        }
    }
    for (int32_t i = 1; i <= numberOfTabs_; ++i)
        if (size_t(i) < tabRects_.size() && tabRects_[size_t(i)].contains(point.x(), point.y()) && i != hotTab_) {
            pageEntered_ = false;
            hotTab_ = i;
        }
    if (hotTab_ != before)
        DrawTab();
}

// The capture is the program's own: a pointer that leaves for another program's
// window sends no move here, only this leave, which ends the hover as such a move would.
void QorvTab::leaveEvent(QEvent *event)
{
    UserControl::leaveEvent(event);
    if (!platform::forms::Capture::heldBy(*this))
        return;
    const QPointF global = QCursor::pos();
    const QMouseEvent moved(QEvent::MouseMove, mapFromGlobal(global), global, Qt::NoButton,
                            QGuiApplication::mouseButtons(), QGuiApplication::keyboardModifiers());
    mouseOff(moved);
}

void QorvTab::mouseOff(const QMouseEvent &event)
{
    TrackMouse(*this, false);
    raiseMouseEvent(eventMouseOut, event);
    hotTab_ = 0;
    DrawTab();
}

void QorvTab::focusInEvent(QFocusEvent *event)
{
    hasFocus_ = true;
    DrawTab();
    UserControl::focusInEvent(event);
}

void QorvTab::focusOutEvent(QFocusEvent *event)
{
    hasFocus_ = false;
    DrawTab();
    UserControl::focusOutEvent(event);
}

// --- dispatch ----------------------------------------------------------------

void QorvTab::addMembers()
{
    DispatchTable &table = dispatch();
    const auto index = [](const Arguments &args) { return args.at(0).value().toLong(); };
    const auto property = [&](DispId id, const char *name, std::function<Value(Arguments &)> get,
                              std::function<void(Arguments &, const Value &)> let, QString help = {}) {
        table.add(Member{.id = id, .name = QString::fromLatin1(name), .helpString = std::move(help),
                         .get = std::move(get), .let = std::move(let)});
    };
    const auto colourProperty = [&](DispId id, const char *name, OleColor (QorvTab::*get)() const,
                                    void (QorvTab::*let)(OleColor)) {
        property(id, name, [this, get](Arguments &) { return Value::color((this->*get)()); },
                 [this, let](Arguments &, const Value &value) { (this->*let)(value.toColor()); });
    };
    property(dispidTabHeight, "TabHeight", [this](Arguments &) { return Value(tabHeight_); },
             [this](Arguments &, const Value &value) { setTabHeight(value.toLong()); });
    colourProperty(dispidBackColor, "BackColor", &QorvTab::BackColor, &QorvTab::setBackColor);
    colourProperty(dispidForeColor, "ForeColor", &QorvTab::ForeColor, &QorvTab::setForeColor);
    colourProperty(dispidForeColorActive, "ForeColorActive", &QorvTab::ForeColorActive,
                   &QorvTab::setForeColorActive);
    property(dispidTabOffset, "TabOffset", [this](Arguments &) { return Value(tabOffset_); },
             [this](Arguments &, const Value &value) { setTabOffset(value.toLong()); },
             QStringLiteral("Valeur du décalage droit avant le premier onglet, en pixel"));
    property(dispidIs3D, "Is3D", [this](Arguments &) { return Value(is3D_); },
             [this](Arguments &, const Value &value) { setIs3D(value.toBool()); });
    colourProperty(dispidFrameColor, "FrameColor", &QorvTab::FrameColor, &QorvTab::setFrameColor);
    table.add(Member{.id = dispidTabWidth, .name = QStringLiteral("TabWidth"), .parameters = {{"Index"}},
                     .get = [this, index](Arguments &args) { return Value(TabWidth(index(args))); },
                     .let = [this, index](Arguments &args, const Value &value) {
                         setTabWidth(index(args), value.toLong());
                     }});
    table.add(Member{.id = dispidTabCaption, .name = QStringLiteral("TabCaption"), .parameters = {{"Index"}},
                     .get = [this, index](Arguments &args) { return Value(TabCaption(index(args))); },
                     .let = [this, index](Arguments &args, const Value &value) {
                         setTabCaption(index(args), value.toString());
                     }});
    table.add(Member{.id = dispidTabPicture, .name = QStringLiteral("TabPicture"), .parameters = {{"Index"}},
                     .get = [this, index](Arguments &args) { return Value(TabPicture(index(args))); },
                     .set = [this, index](Arguments &args, const Value &value) {
                         setTabPicture(index(args), value.toPicture());
                     }});
    table.add(Member{.id = dispidFont, .name = QStringLiteral("Font"),
                     .get = [this](Arguments &) { return Value(Font()); },
                     .set = [this](Arguments &, const Value &value) { setFont(value.toFont()); }});
    colourProperty(dispidMaskColor, "MaskColor", &QorvTab::MaskColor, &QorvTab::setMaskColor);
    property(dispidNumberOfTabs, "NumberOfTabs", [this](Arguments &) { return Value(numberOfTabs_); }, {});
    property(dispidAlignment, "Alignment", [this](Arguments &) { return Value(int32_t(alignment_)); },
             [this](Arguments &, const Value &value) { setAlignment(eTabAlignment(value.toLong())); });
    colourProperty(dispidForeColorHot, "ForeColorHot", &QorvTab::ForeColorHot, &QorvTab::setForeColorHot);
    property(dispidSelectedTab, "SelectedTab", [this](Arguments &) { return Value(selectedTab_); },
             [this](Arguments &, const Value &value) { setSelectedTab(value.toLong()); });

    const auto method = [&](DispId id, const char *name, std::vector<platform::controls::Parameter> parameters,
                            std::function<Value(Arguments &)> call, QString help = {}) {
        table.add(Member{.id = id, .name = QString::fromLatin1(name), .parameters = std::move(parameters),
                         .helpString = std::move(help), .call = std::move(call)});
    };
    method(dispidDrawTab, "DrawTab", {}, [this](Arguments &) { DrawTab(); return Value(); });
    method(dispidDrawTabTop, "DrawTabTop", {}, [this](Arguments &) { DrawTabTop(); return Value(); });
    method(dispidAddTab, "AddTab",
           {{"iTabWidth", Value(int32_t(60))}, {"sTabText", Value(QString())}, {"pTabPicture", Value(Picture())}},
           [this](Arguments &args) {
               const QString text = args.at(1).value().toString();
               const int32_t n = AddTab(args.at(0).value().toLong(), text, args.at(2).value().toPicture());
               if (text.isEmpty())
                   args.at(1).assign(Value(TabCaption(n))); // the caller's variable gets "Tab" & n
               return Value(n);
           },
           QStringLiteral("Ajoute un onglet"));
    method(dispidDeleteTab, "DeleteTab", {}, [this](Arguments &) { DeleteTab(); return Value(); },
           QStringLiteral("Efface un onglet"));
    method(dispidGetPictureSize, "GetPictureSize", {{"pPicture"}, {"picX"}, {"picY"}}, [this](Arguments &args) {
        const QSizeF size = GetPictureSize(args.at(0).value().toPicture());
        args.at(1).assign(Value(size.width()));
        args.at(2).assign(Value(size.height()));
        return Value();
    });
    method(dispidSetTabAccessKeys, "SetTabAccessKeys", {}, [this](Arguments &) {
        SetTabAccessKeys();
        return Value();
    });
    method(dispidGetTabAccessKey, "GetTabAccessKey", {{"iKey"}}, [this](Arguments &args) {
        return Value(GetTabAccessKey(args.at(0).value().toInteger()));
    });
}

} // namespace tabstrip
