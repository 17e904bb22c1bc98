// QorvTab, the tab strip of the control library QorvTabsControl: a row of tabs over
// a framed page, drawn by the control itself, selected by mouse, arrow keys and
// access keys, with a hover highlight; each tab's caption, width and picture are
// kept in the host's property bag. The control is also a container: the widgets a
// host places inside it (the pages of a window) lie over its page.
//
// Choices of our own:
// - After TabPressed, PreviousTab takes the value SelectedTab holds then, so that
//   a handler that undoes the change keeps undoing it on every later press.
// - A SelectedTab beyond the tab count draws every tab unselected, and a hot tab
//   beyond it no hover edge, instead of failing half-way through the drawing.
// - The pointer is over the control when it is over the control's own surface, not
//   over a widget the control contains; the capture is Qt's mouse grab, as the
//   form layer's capture is.
// - MouseDown is raised once per press, with the arguments received, before the
//   tab under the pointer is selected.
// - A restored tab count outside 0..32767 is a read that fails and is skipped.
#pragma once

#include "cImageManipulation.h"
#include "cTabs.h"

#include "platform/controls/DeviceContext.h"
#include "platform/controls/UserControl.h"

#include <QSizeF>

#include <cstdint>
#include <vector>

namespace tabstrip {

using platform::controls::DispId;
using platform::runtime::OleColor;
using platform::forms::Picture;
using platform::controls::Rect;

enum eTabAlignment : int32_t { tTop = 0, tLeft = 1, tRight = 2, tBottom = 3 };

// Dispatch identifiers of the members of _QorvTab.
constexpr DispId dispidSelectedTab = 0x68030000;
constexpr DispId dispidForeColorHot = 0x68030001;
constexpr DispId dispidAlignment = 0x68030002;
constexpr DispId dispidNumberOfTabs = 0x68030003;
constexpr DispId dispidMaskColor = 0x68030004;
constexpr DispId dispidFont = 0x68030005;
constexpr DispId dispidTabPicture = 0x68030006;
constexpr DispId dispidTabCaption = 0x68030007;
constexpr DispId dispidTabWidth = 0x68030008;
constexpr DispId dispidFrameColor = 0x68030009;
constexpr DispId dispidIs3D = 0x6803000A;
constexpr DispId dispidTabOffset = 0x6803000B;
constexpr DispId dispidForeColorActive = 0x6803000C;
constexpr DispId dispidForeColor = 0x6803000D;
constexpr DispId dispidBackColor = 0x6803000E;
constexpr DispId dispidTabHeight = 0x6803000F;
constexpr DispId dispidDrawTab = 0x6003001C;
constexpr DispId dispidDrawTabTop = 0x6003001D;
constexpr DispId dispidAddTab = 0x6003001E;
constexpr DispId dispidDeleteTab = 0x6003001F;
constexpr DispId dispidGetPictureSize = 0x60030020;
constexpr DispId dispidSetTabAccessKeys = 0x60030021;
constexpr DispId dispidGetTabAccessKey = 0x60030022;

// Dispatch identifiers of the events of __QorvTab.
constexpr DispId eventTabPressed = 1;
constexpr DispId eventMouseIn = 2;
constexpr DispId eventMouseOut = 3;
constexpr DispId eventMouseDown = 4;
constexpr DispId eventMouseUp = 5;

class QorvTab : public platform::controls::UserControl {
    Q_OBJECT
public:
    QorvTab();
    ~QorvTab() override;

    static const platform::controls::ControlClass &Class();

    int32_t TabHeight() const { return tabHeight_; }
    void setTabHeight(int32_t NewTabHeight);
    void setBackColor(OleColor NewBackColor);
    void setForeColor(OleColor NewForeColor);
    OleColor ForeColorActive() const { return foreColorActive_; }
    void setForeColorActive(OleColor NewForeColorActive);
    int32_t TabOffset() const { return tabOffset_; }
    void setTabOffset(int32_t NewTabOffset);
    bool Is3D() const { return is3D_; }
    void setIs3D(bool NewIs3D);
    OleColor FrameColor() const { return frameColor_; }
    void setFrameColor(OleColor NewFrameColor);
    int32_t TabWidth(int32_t Index);
    void setTabWidth(int32_t Index, int32_t NewTabWidth);
    QString TabCaption(int32_t Index);
    void setTabCaption(int32_t Index, const QString &NewTabCaption);
    Picture TabPicture(int32_t Index);
    void setTabPicture(int32_t Index, const Picture &NewTabPicture);
    const platform::forms::Font &Font() const { return controlFont(); }
    using QWidget::setFont;
    void setFont(const platform::forms::Font &newFont);
    OleColor MaskColor() const { return maskColor_; }
    void setMaskColor(OleColor NewMaskColor);
    int32_t NumberOfTabs() const { return numberOfTabs_; }
    eTabAlignment Alignment() const { return alignment_; }
    void setAlignment(eTabAlignment NewAlignment);
    OleColor ForeColorHot() const { return foreColorHot_; }
    void setForeColorHot(OleColor NewForeColorHot);
    int32_t SelectedTab() const { return selectedTab_; }
    void setSelectedTab(int32_t NewSelectedTab);

    void DrawTab();
    void DrawTabTop();
    int32_t AddTab(int32_t iTabWidth = 60, const QString &sTabText = {}, const Picture &pTabPicture = {});
    void DeleteTab();
    QSizeF GetPictureSize(const Picture &pPicture) const;
    void SetTabAccessKeys();
    int32_t GetTabAccessKey(int iKey) const;

    // State the drawing and the input leave behind.
    int32_t HotTab() const { return hotTab_; }
    bool HasFocus() const { return hasFocus_; }
    int16_t PreviousTab() const { return previousTab_; }
    const QString &AccessKeyString() const { return accessKeyString_; }
    Rect TabRect(int32_t Index) const;
    const Rect &PageRect() const { return pageRect_; }
    const QImage &surface() const { return dc_.image(); }

protected:
    void InitProperties() override;
    void ReadProperties(const platform::controls::PropertyBag &bag) override;
    void WriteProperties(platform::controls::PropertyBag &bag) override;
    void Resize() override;
    void Terminate() override;
    void Paint(QPainter &painter) override;
    void AccessKeyPress(int keyAscii) override;

    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    void addMembers();
    // The pointer is off the control: the hover ends.
    void mouseOff(const QMouseEvent &event);
    cTabs &tabRecord(int32_t Index);
    void changed(const QString &name);
    // Stores a property's value, marks it changed and redraws.
    template <class T>
    void store(T &field, T value, const QString &name);
    void raiseMouseEvent(DispId id, const QMouseEvent &event);
    bool hasTab(int32_t tab) const { return tab >= 1 && tab <= numberOfTabs_; }

    // The steps of DrawTabTop, in their order.
    void layOutTabs();
    void drawUnselectedTabs();
    void drawSelectedTab();
    void drawHotTab();
    void drawTabEdge(const Rect &rect);
    void drawPage(const Rect &page);
    void drawCaptions(const cImageManipulation &ImageTool);

    eTabAlignment alignment_ = tTop;
    bool is3D_ = false;
    int32_t tabOffset_ = 0;
    int32_t selectedTab_ = 0;
    int32_t hotTab_ = 0;
    bool pageEntered_ = false;
    bool hasFocus_ = false;
    QString accessKeyString_;
    int16_t previousTab_ = 0;
    int32_t tabHeight_ = 0;
    OleColor foreColorActive_ = 0;
    OleColor foreColorHot_ = 0;
    OleColor frameColor_ = 0;
    OleColor maskColor_ = 0;
    int32_t numberOfTabs_ = 0;
    std::vector<cTabs> tabList_ = std::vector<cTabs>(1); // slot 0 is never a tab
    std::vector<Rect> tabRects_ = std::vector<Rect>(1);
    Rect pageRect_;
    platform::controls::DeviceContext dc_;
};

} // namespace tabstrip
