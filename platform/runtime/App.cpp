#include "App.h"

#include "Clock.h"
#include "Dialogs.h"

#include <QCoreApplication>
#include <QFileInfo>

#ifndef DISCWRITER_VERSION_MAJOR
#define DISCWRITER_VERSION_MAJOR 1
#define DISCWRITER_VERSION_MINOR 0
#define DISCWRITER_VERSION_PATCH 0
#endif

namespace platform::runtime {

namespace {

QString &titleOverride()
{
    static QString title;
    return title;
}

QFileInfo executable()
{
    return QFileInfo(QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath());
}

double twipsPerPixel(bool horizontal)
{
    const WindowLayer *layer = windowLayer();
    const double dpi = layer ? layer->dotsPerInch(horizontal) : 0;
    return dpi > 0 ? 1440.0 / dpi : 15.0;
}

int currentPointer = Screen::Default;
std::function<void()> beepHook;

} // namespace

QString App::path() { return executable().absolutePath(); }
QString App::exeName() { return executable().completeBaseName(); }

QString App::title()
{
    return titleOverride().isEmpty() ? exeName() : titleOverride();
}

void App::setTitle(const QString &title) { titleOverride() = title; }
int App::major() { return DISCWRITER_VERSION_MAJOR; }
int App::minor() { return DISCWRITER_VERSION_MINOR; }
int App::revision() { return DISCWRITER_VERSION_PATCH; }

double Screen::twipsPerPixelX() { return twipsPerPixel(true); }
double Screen::twipsPerPixelY() { return twipsPerPixel(false); }
int Screen::mousePointer() { return currentPointer; }

void Screen::setMousePointer(int pointer)
{
    if (pointer == currentPointer)
        return;
    currentPointer = pointer;
    if (WindowLayer *layer = windowLayer())
        layer->showMousePointer(pointer);
}

int DoEvents()
{
    if (QCoreApplication::instance()) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
    clock().idle();
    return 0;
}

void Beep()
{
    if (beepHook)
        beepHook();
    else if (WindowLayer *layer = windowLayer())
        layer->beep();
}

void setBeepHook(std::function<void()> hook) { beepHook = std::move(hook); }

} // namespace platform::runtime
