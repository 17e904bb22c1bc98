// Stand-ins for the outside control libraries the windows place: the button
// QorvKnob, SorlFrame, SorlOptionButton, SorlCommand and the container Frame3D.
// Each is a control of the forms layer with the properties the windows use, plus
// access by dispatch identifier (DISPID) for the properties the windows reach that
// way. Unknown identifiers raise 438, writing a read-only one raises 383.
//
// The extender method 0x80011000, which a window may call on any of them, brings
// the control to the front of its container.
#pragma once

#include "platform/runtime/Variant.h"

#include <cstdint>

namespace platform::forms {
class Control;
}

namespace platform::outside {

using runtime::Variant;

enum DispatchId : int32_t {
    dispidBackColor = -501,
    dispidForeColor = -513,
    dispidEnabled = -514,
    dispidHwnd = -515,
    dispidCaption = -518,
    dispidKnobBackOver = 0x68030017,
    dispidOptionValue = 0x68030041,
    dispidOptionEnabled = 0x68030042,
    dispidExtenderToFront = int32_t(0x80011000),
};

class Dispatchable {
public:
    virtual ~Dispatchable() = default;
    virtual Variant dispatchGet(int32_t dispid) const = 0;
    virtual void dispatchSet(int32_t dispid, const Variant &value) = 0;
    // A method without arguments.
    virtual void dispatchCall(int32_t dispid) = 0;
};

[[noreturn]] void raiseUnknownMember();
[[noreturn]] void raiseReadOnly();
// The members every outside control answers: colours, enabled, window handle.
bool commonGet(const forms::Control &control, int32_t dispid, Variant &value);
bool commonSet(forms::Control &control, int32_t dispid, const Variant &value);
void commonCall(forms::Control &control, int32_t dispid);

// The same and the caption, for controls that have one.
template <class Captioned>
Variant captionedGet(const Captioned &control, int32_t dispid)
{
    Variant value;
    if (commonGet(control, dispid, value))
        return value;
    if (dispid != dispidCaption)
        raiseUnknownMember();
    return Variant(control.caption());
}

template <class Captioned>
void captionedSet(Captioned &control, int32_t dispid, const Variant &value)
{
    if (commonSet(control, dispid, value))
        return;
    if (dispid != dispidCaption)
        raiseUnknownMember();
    control.setCaption(value.toString());
}

} // namespace platform::outside
