#include "frmUndo.h"

#include "modDrawForm.h"
#include "modWindowsOnTop.h"
#include "platform/runtime/App.h"
#include "platform/runtime/Conversions.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>

#include <optional>

namespace cancelbutton {

namespace {

using platform::runtime::Screen::twipsPerPixelX;
using platform::runtime::Screen::twipsPerPixelY;

int pixelsX(double twips) { return int(platform::runtime::vbRound(twips / twipsPerPixelX())); }
int pixelsY(double twips) { return int(platform::runtime::vbRound(twips / twipsPerPixelY())); }

QRect twipsRect(int left, int top, int width, int height)
{
    return QRect(pixelsX(left), pixelsY(top), pixelsX(width), pixelsY(height));
}

constexpr int CornerEllipse = 125;

// The leading number of a part of a "POS" command; none when it does not fit a
// place on any screen (the command then leaves that side where it is).
std::optional<int> twipsOf(const QString &part)
{
    const double twips = platform::runtime::Val(part);
    if (!(twips > -1e9 && twips < 1e9))
        return std::nullopt;
    return int(twips);
}

// The button's persisted look: back colour 8454143, hover 65535, face 12607552.
const char *const ButtonStyle = "QPushButton { background: #ffff80; border: 3px solid #4060c0; border-radius: 20px; }"
                                "QPushButton:hover { background: #ffff00; }"
                                "QPushButton:pressed { background: #4060c0; }";

} // namespace

frmUndo::frmUndo()
    : BurnButton(new QPushButton(this)), Label1(new QLabel(QStringLiteral("Interrompre la gravure..."), this))
{
    setObjectName(QStringLiteral("frmUndo"));
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    setWindowTitle(platform::runtime::App::exeName());
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, QColor(0x20, 0x20, 0x20));
    setPalette(colours);
    setFixedSize(pixelsX(4440), pixelsY(4605));

    BurnButton->setObjectName(QStringLiteral("BurnButton"));
    BurnButton->setGeometry(twipsRect(150, 150, 4080, 4080));
    BurnButton->setStyleSheet(QLatin1String(ButtonStyle));
    BurnButton->setCursor(Qt::ArrowCursor);
    BurnButton->setFocusPolicy(Qt::NoFocus);
    connect(BurnButton, &QPushButton::clicked, this, &frmUndo::BurnButton_Click);

    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(twipsRect(60, 4275, 4275, 270));
    Label1->setAlignment(Qt::AlignCenter);
    Label1->setAttribute(Qt::WA_TranslucentBackground);
    QFont font(QStringLiteral("Segoe UI"));
    font.setPointSizeF(11.25);
    font.setBold(true);
    Label1->setFont(font);
    Label1->setStyleSheet(QStringLiteral("color: #c0c0ff; background: transparent;"));

    // Start position: the centre of the screen, until the first activation.
    const WorkArea screen = ReadWorkArea();
    left_ = int(((screen.left + screen.right - width()) / 2) * twipsPerPixelX());
    top_ = int(((screen.top + screen.bottom - height()) / 2) * twipsPerPixelY());
    place();
}

void frmUndo::setCommandeText(const QString &text)
{
    if (text == commandeText_)
        return;
    commandeText_ = text;
    if (onCommandeChanged)
        onCommandeChanged();
    Commande_Change();
}

void frmUndo::setLeftTwips(int left)
{
    left_ = left;
    place();
}

void frmUndo::setTopTwips(int top)
{
    top_ = top;
    place();
}

void frmUndo::place()
{
    move(pixelsX(left_), pixelsY(top_));
    if (onMoved)
        onMoved();
}

void frmUndo::Form_Load() { setCommandeText(QString()); }

void frmUndo::Form_Activate() { ShapeWindow(); }

void frmUndo::ShapeWindow()
{
    const WorkArea area = ReadWorkArea();
    left_ = int((area.right - scaleWidth() - 4) * twipsPerPixelX());
    top_ = int((area.bottom - scaleHeight() - 4) * twipsPerPixelY());
    place();

    outlined_ = true; // the black rounded outline, drawn with every paint
    update();
    QPainterPath rounded;
    rounded.addRoundedRect(QRectF(0, 0, width(), height()), CornerEllipse / 2.0, CornerEllipse / 2.0);
    setMask(QRegion(rounded.toFillPolygon().toPolygon()));
    SetTopMost(*this);
}

void frmUndo::BurnButton_Click() { setCommandeText(QStringLiteral("Undo")); }

void frmUndo::Commande_Change()
{
    const QString text = commandeText_;
    if (text.toUpper() == QLatin1String("QUIT")) {
        hide();
        QApplication::exit(0);
        return;
    }
    if (!text.startsWith(QLatin1String("POS")))
        return;
    const QString place = text.mid(3);
    const qsizetype bar = place.indexOf(QLatin1Char('|'));
    if (const std::optional<int> top = twipsOf(place.left(bar < 0 ? place.size() : bar)))
        setTopTwips(*top);
    if (const std::optional<int> left = twipsOf(bar < 0 ? QString() : place.mid(bar + 1)); left && bar >= 0)
        setLeftTwips(*left);
}

bool frmUndo::event(QEvent *event)
{
    if (event->type() == QEvent::WindowActivate)
        Form_Activate();
    return QWidget::event(event);
}

void frmUndo::paintEvent(QPaintEvent *event)
{
    QWidget::paintEvent(event);
    if (!outlined_)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::black, 1));
    painter.drawRoundedRect(QRectF(0.5, 0.5, width() - 1, height() - 1), CornerEllipse / 2.0, CornerEllipse / 2.0);
}

} // namespace cancelbutton
