// QorvTab, the tab strip of the control library QorvTabsControl: a row of tabs over
// a framed page, drawn by the control itself, selected by mouse, arrow keys and
// access keys, with a hover highlight; each tab's caption, width and picture are
// kept in the host's property bag. The control is also a container: the widgets a
// host places inside it (the pages of a window) lie over its page.
//
// Choices of our own:
// - After TabPressed, PreviousTab takes the value SelectedTab holds then, so that
//   a handler that undoes the change keeps undoing it on every later press.
// - A SelectedTab or hot tab beyond the tab count draws every tab unselected, and
//   a gradient of no length draws one band, instead of failing.
// - The pointer is over the control when it is over the control's own surface, not
//   over a widget the control contains; the capture is Qt's mouse grab.
// - MouseDown is raised once per press, with the arguments received.
// - Pictures are bitmaps here, so every tab picture is painted.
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
using platform::controls::OleColor;
using platform::controls::Picture;
using platform::controls::Rect;

enum eTabAlignment : int32_t { tTop = 0, tLeft = 1, tRight = 2, tBottom = 3 };

enum QorvTabDispId : DispId {
    DISPID_SelectedTab = 0x68030000,
    DISPID_ForeColorHot = 0x68030001,
    DISPID_Alignment = 0x68030002,
    DISPID_NumberOfTabs = 0x68030003,
    DISPID_MaskColor = 0x68030004,
    DISPID_Font = 0x68030005,
    DISPID_TabPicture = 0x68030006,
    DISPID_TabCaption = 0x68030007,
    DISPID_TabWidth = 0x68030008,
    DISPID_FrameColor = 0x68030009,
    DISPID_Is3D = 0x6803000A,
    DISPID_TabOffset = 0x6803000B,
    DISPID_ForeColorActive = 0x6803000C,
    DISPID_ForeColor = 0x6803000D,
    DISPID_BackColor = 0x6803000E,
    DISPID_TabHeight = 0x6803000F,
    DISPID_DrawTab = 0x6003001C,
    DISPID_DrawTabTop = 0x6003001D,
    DISPID_AddTab = 0x6003001E,
    DISPID_DeleteTab = 0x6003001F,
    DISPID_GetPictureSize = 0x60030020,
    DISPID_SetTabAccessKeys = 0x60030021,
    DISPID_GetTabAccessKey = 0x60030022,
};

enum QorvTabEventId : DispId {
    EVENT_TabPressed = 1,
    EVENT_MouseIn = 2,
    EVENT_MouseOut = 3,
    EVENT_MouseDown = 4,
    EVENT_MouseUp = 5,
};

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
    const platform::controls::Font &Font() const { return controlFont(); }
    using QWidget::setFont;
    void setFont(const platform::controls::Font &newFont);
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
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    void addMembers();
    cTabs &tabRecord(int32_t Index);
    void changed(const QString &name);
    // Stores a property's value, marks it changed and redraws.
    template <class T>
    void store(T &field, T value, const QString &name);
    void raiseMouseEvent(QorvTabEventId id, const QMouseEvent &event);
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
