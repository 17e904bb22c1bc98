// The base of every user control: a widget whose extent the host sets in twips,
// with the control runtime's life cycle, surface, ambient properties, dispatch
// and events.
//
// Life cycle: the subclass's constructor fills its dispatch table, builds its
// parts and is its Initialize. The host then calls
// initNew (a control placed anew: InitProperties) or load (a control restored:
// ReadProperties), save to collect WriteProperties, and unload before it lets the
// control go (Terminate). setExtent is the host sizing the control and runs
// Resize; a control that sets its own Width or Height from Resize gets Resize
// again at once, as on the original runtime.
//
// The surface is painted in this order: the back colour, Paint (what the control
// draws itself), then its image parts in the order they were made, the first at
// the bottom. Width and Height are twips; ScaleWidth and ScaleHeight are in the
// surface's scale mode (twips unless the control chooses pixels).
#pragma once

#include "ComponentRegistry.h"
#include "Dispatch.h"
#include "platform/forms/Font.h"
#include "platform/runtime/OleColor.h"
#include "PropertyBag.h"

#include <QImage>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <map>
#include <vector>

class QShortcut;

namespace platform::controls {

class ImagePart;

enum class ScaleMode { User = 0, Twips = 1, Points = 2, Pixels = 3, Characters = 4, Inches = 5, Millimeters = 6,
                       Centimeters = 7, Himetric = 8 };

// What the container tells its controls about itself.
struct AmbientProperties {
    runtime::OleColor BackColor = runtime::vbButtonFace;
    runtime::OleColor ForeColor = runtime::vbButtonText;
    forms::Font Font;
    bool UserMode = true;
    QString DisplayName;
};

// Converts between the scale modes (User counts as twips).
double convertScale(double value, ScaleMode from, ScaleMode to, bool vertical = false);

class UserControl : public QWidget {
    Q_OBJECT
public:
    explicit UserControl(const ControlClass *controlClass = nullptr);
    ~UserControl() override;

    const ControlClass *controlClass() const { return controlClass_; }

    // --- host side -----------------------------------------------------
    void initNew();
    void load(const PropertyBag &bag);
    PropertyBag save();
    void unload();
    void setExtent(double widthTwips, double heightTwips);
    void setAmbient(const AmbientProperties &ambient) { ambient_ = ambient; }
    // Properties marked changed since the last save, in order, without repeats.
    const QStringList &changedProperties() const { return changed_; }
    void setPropertyChangedHandler(std::function<void(const QString &)> handler);

    Value invoke(DispId id, InvokeKind kind, Arguments &args);
    Value getProperty(DispId id, Arguments args = {});
    void letProperty(DispId id, const Value &value, Arguments index = {});
    void setProperty(DispId id, const Value &object, Arguments index = {});
    Value callMethod(DispId id, Arguments args = {});
    DispId idOfName(const QString &name) const { return dispatch_.idOfName(name); }
    const DispatchTable &dispatchTable() const { return dispatch_; }

    int connectEvents(EventHandler handler);
    void disconnectEvents(int connection);

    // The surface as it is shown, for the host's printing and for tests.
    QImage renderImage();

    // --- control side --------------------------------------------------
    double Width() const { return extent_.width; }
    double Height() const { return extent_.height; }
    void setWidth(double twips);
    void setHeight(double twips);
    double ScaleWidth() const;
    double ScaleHeight() const;
    ScaleMode scaleMode() const { return scaleMode_; }
    void setScaleMode(ScaleMode mode) { scaleMode_ = mode; }
    double ScaleX(double value, ScaleMode from, ScaleMode to) const { return convertScale(value, from, to, false); }
    double ScaleY(double value, ScaleMode from, ScaleMode to) const { return convertScale(value, from, to, true); }

    runtime::OleColor BackColor() const { return backColor_; }
    void setBackColor(runtime::OleColor color);
    runtime::OleColor ForeColor() const { return foreColor_; }
    void setForeColor(runtime::OleColor color);
    const forms::Font &controlFont() const { return font_; }
    void setControlFont(const forms::Font &font);
    const AmbientProperties &Ambient() const { return ambient_; }

    // Keys that, pressed with Alt anywhere in the window, reach AccessKeyPress.
    const QString &AccessKeys() const { return accessKeys_; }
    void setAccessKeys(const QString &keys);

    void PropertyChanged(const QString &name);
    void RaiseEvent(DispId id, Arguments &args);

protected:
    // The members the control offers; it fills the table in its constructor.
    DispatchTable &dispatch() { return dispatch_; }
    virtual void InitProperties() {}
    virtual void ReadProperties(const PropertyBag &) {}
    virtual void WriteProperties(PropertyBag &) {}
    virtual void Resize() {}
    virtual void Terminate() {}
    virtual void Paint(QPainter &) {}
    virtual void AccessKeyPress(int /*keyAscii*/) {}

    void paintEvent(QPaintEvent *event) override;

private:
    friend class ImagePart;
    void addPart(ImagePart *part) { parts_.push_back(part); }
    void removePart(ImagePart *part);
    void applyExtent(double widthTwips, double heightTwips);

    struct Extent {
        double width = 4800;
        double height = 3600;
    };

    const ControlClass *controlClass_;
    DispatchTable dispatch_;
    Extent extent_;
    int resizeDepth_ = 0;
    bool terminated_ = false;
    ScaleMode scaleMode_ = ScaleMode::Twips;
    runtime::OleColor backColor_ = runtime::vbButtonFace;
    runtime::OleColor foreColor_ = runtime::vbButtonText;
    forms::Font font_;
    AmbientProperties ambient_;
    QString accessKeys_;
    std::vector<QShortcut *> shortcuts_;
    QStringList changed_;
    std::function<void(const QString &)> changedHandler_;
    std::vector<ImagePart *> parts_;
    std::map<int, EventHandler> eventHandlers_;
    int nextConnection_ = 1;
};

// Twips to whole pixels of the screen, as the runtime places controls.
int twipsToPixelsX(double twips);
int twipsToPixelsY(double twips);

} // namespace platform::controls
