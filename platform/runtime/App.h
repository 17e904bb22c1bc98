// The running program as the runtime describes it: its folder, file name, title,
// version, and the screen it draws on.
#pragma once

#include <QString>

#include <functional>

namespace platform::runtime {

namespace App {
QString path();    // folder of the running executable, without a trailing "/"
QString exeName(); // file name of the executable without its extension
QString title();   // the program's title; the executable's name unless set
void setTitle(const QString &title);
int major();
int minor();
int revision();
} // namespace App

namespace Screen {
// Twips per pixel of the primary screen: 1440 / logical dpi, 15 at 96 dpi.
double twipsPerPixelX();
double twipsPerPixelY();

enum MousePointer { Default = 0, Arrow = 1, Hourglass = 11 };
int mousePointer();
void setMousePointer(int pointer);
} // namespace Screen

// Lets pending window messages run once, then lets the clock move (a virtual
// clock advances one idle step). Returns 0, as the runtime's function does.
int DoEvents();

// The system's alert sound; tests install a hook to count beeps.
void Beep();
void setBeepHook(std::function<void()> hook);

} // namespace platform::runtime
