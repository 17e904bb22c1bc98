/*
 * Builds the cancel window, shapes and places it on activation, and turns the text of the box
 * Commande into actions. The box carries traffic both ways: a click on the button writes "Undo"
 * into it, and a command poked from outside arrives in the same box and runs Commande_Change. The
 * constructor connects the handlers last, so its own settings reach none of them.
 */
#include "frmUndo.h"

#include "modDrawForm.h"
#include "modWindowsOnTop.h"
#include "platform/forms/Program.h"
#include "platform/runtime/App.h"
#include "platform/runtime/Conversions.h"

#include <QPainterPath>

#include <optional>

namespace cancelbutton {

namespace forms = platform::forms;
using platform::runtime::Screen::twipsPerPixelX;
using platform::runtime::Screen::twipsPerPixelY;

namespace {

// Full width and height of the corner ellipse in pixels. The drawn outline and the window region
// both use it and must agree, or the region would cut the outline at the corners.
constexpr int CornerEllipse = 125;

// The region of a rounded rectangle from (0, 0) to (width, height).
QRegion roundRectRegion(int width, int height, int ellipseWidth, int ellipseHeight)
{
    QPainterPath rounded;
    // Qt takes radii where the parameters are full ellipse sizes, hence the halves: 125 gives
    // 62.5.
    rounded.addRoundedRect(QRectF(0, 0, width, height), ellipseWidth / 2.0, ellipseHeight / 2.0);
    return QRegion(rounded.toFillPolygon().toPolygon());
}

// The leading number of a part of a "POS" command; none when it does not fit a
// place on any screen.
std::optional<double> twipsOf(const QString &part)
{
    const double twips = platform::runtime::Val(part);
    // Written as a negation so that NaN, which fails both comparisons, is refused as well.
    if (!(twips > -1e9 && twips < 1e9))
        return std::nullopt;
    return twips;
}

} // namespace

frmUndo::frmUndo()
    : Commande(add<forms::TextBox>(QStringLiteral("Commande"))),
      BurnButton(add<platform::outside::QorvKnob>(QStringLiteral("BurnButton"), 2)),
      Label1(add<forms::Label>(QStringLiteral("Label1")))
{
    setBackColor(0x00202020);
    setScaleMode(forms::vbPixels);
    setBorderStyle(forms::vbBSNone);
    setControlBox(false);
    setMinButton(false);
    setMaxButton(false);
    setShowInTaskbar(false);
    move(0, 0, 4440, 4605);
    setStartUpPosition(forms::vbStartUpScreen);
    setCaption(platform::runtime::App::exeName());

    Commande.move(1980, 135, 870, 285);
    Commande.setVisible(false);
    Commande.setLinkItem(QStringLiteral("Commande"));

    BurnButton.move(150, 150, 4080, 4080);
    BurnButton.setBackColor(8454143);
    BurnButton.setBackOver(65535);
    BurnButton.setForeColor(12607552);
    BurnButton.setFont({QStringLiteral("Arial"), 9, true, true});
    BurnButton.setMousePointer(forms::vbArrow);

    Label1.setCaption(QStringLiteral("Interrompre la gravure..."));
    Label1.setForeColor(0x00FFC0C0);
    Label1.move(60, 4275, 4275, 270);
    Label1.setAlignment(forms::vbCenter);
    Label1.setBackStyle(forms::vbTransparent);
    Label1.setFont({QStringLiteral("Segoe UI"), 11.25, true});

    setLinkTopic(QStringLiteral("Undo"));
    setLinkMode(forms::vbLinkSource);

    onLoad = [this] { Form_Load(); };
    onActivate = [this] { Form_Activate(); };
    BurnButton.onClick = [this](int Index) { BurnButton_Click(Index); };
    Commande.onChange = [this] { Commande_Change(); };
}

void frmUndo::Form_Load() { Commande.setText(QString()); }

void frmUndo::Form_Activate() { ShapeWindow(); }

// Runs on each activation, so a window moved by "POS" goes back to the corner when it is activated
// again.
void frmUndo::ShapeWindow()
{
    const WorkArea area = ReadWorkArea();
    // The scale mode is pixels, so the sum is done in pixels and only the result becomes twips.
    // With a right edge of 1920, a width of 296 and 15 twips per pixel: 1920 - 296 - 4 = 1620
    // pixels, or 24300 twips.
    setLeft((area.right - scaleWidth() - 4) * twipsPerPixelX());
    setTop((area.bottom - scaleHeight() - 4) * twipsPerPixelY());
    // Width and height come in twips: at 15 per pixel, 4440 by 4605 gives 296 by 307 pixels.
    const int w = int(platform::runtime::vbRound(width() / twipsPerPixelX()));
    const int h = int(platform::runtime::vbRound(height() / twipsPerPixelY()));
    canvas().roundRect(QPoint(0, 0), QPoint(w - 1, h - 1), CornerEllipse, CornerEllipse, platform::runtime::vbBlack);
    setWindowRegion(roundRectRegion(w, h, CornerEllipse, CornerEllipse));
    SetTopMost(*this);
}

void frmUndo::BurnButton_Click(int) { Commande.setText(QStringLiteral("Undo")); }

void frmUndo::Commande_Change()
{
    const QString text = Commande.text();
    // "QUIT" does not begin with "POS", so even if End returned, the method would stop at the next
    // test.
    if (text.toUpper() == QLatin1String("QUIT")) {
        unload();
        forms::End(0);
    }
    // Unlike "QUIT", this prefix must be in capitals. The "Undo" written by the button also leaves
    // here.
    if (!text.startsWith(QLatin1String("POS")))
        return;
    const QString place = text.mid(3);
    const qsizetype bar = place.indexOf(QLatin1Char('|'));
    // "POS300|1500" leaves "300|1500" with the bar at 3, so the top becomes 300 and the left 1500.
    // Each side is checked by itself: a refused top does not stop the left from being set.
    if (const std::optional<double> top = twipsOf(place.left(bar < 0 ? place.size() : bar)))
        setTop(*top);
    if (bar < 0)
        return;
    if (const std::optional<double> left = twipsOf(place.mid(bar + 1)))
        setLeft(*left);
}

} // namespace cancelbutton
