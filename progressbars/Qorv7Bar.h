// The progress-bar library Qorv7Bar: its identity, the identities of its four
// controls and the dispatch identifiers a host drives them by.
//
// Linking the library, or loading it with ComponentRegistry::loadLibrary,
// registers the four classes; hosts then create them by program identifier
// ("Qorv7Bar.Qorv7ProgressBar") or class identifier.
#pragma once

#include "platform/controls/ComponentRegistry.h"

namespace qorv7bar {

using platform::controls::ControlClass;
using platform::controls::DispId;
using platform::controls::TypeLibrary;

const TypeLibrary &typeLibrary();

const ControlClass &progressBarClass();
const ControlClass &barWaitClass();
const ControlClass &progressLargeClass();
const ControlClass &calcProgressBarClass();

// Registers the four classes again (they are registered when the library loads);
// a host linked against the library may call it to make the dependency plain.
void registerControls();

// Qorv7ProgressBar and Qorv7ProgressLarge
constexpr DispId dispidValue = 0x68030000;
constexpr DispId dispidMax = 0x68030001;
// Qorv7BarWait
constexpr DispId dispidEnable = 0x68030000;
constexpr DispId dispidPause = 0x68030001;
// Qorv7CalcProgressBar
constexpr DispId dispidCalcMin = 0x68030000;
constexpr DispId dispidCalcMax = 0x68030001;
constexpr DispId dispidCalcLimit = 0x68030002;
constexpr DispId dispidCalcValue = 0x68030003;

} // namespace qorv7bar
