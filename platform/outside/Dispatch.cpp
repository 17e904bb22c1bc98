#include "Dispatch.h"

#include "platform/forms/Control.h"
#include "platform/runtime/Error.h"

namespace platform::outside {

namespace {

constexpr int32_t propertyReadOnly = 383;
constexpr int32_t memberNotSupported = 438;

} // namespace

void raiseUnknownMember()
{
    runtime::raiseError(memberNotSupported, QStringLiteral("Object doesn't support this property or method"));
}

void raiseReadOnly() { runtime::raiseError(propertyReadOnly, QStringLiteral("Property is read-only")); }

bool commonGet(const forms::Control &control, int32_t dispid, Variant &value)
{
    switch (dispid) {
    case dispidBackColor: value = Variant(int32_t(control.backColor())); return true;
    case dispidForeColor: value = Variant(int32_t(control.foreColor())); return true;
    case dispidEnabled: value = Variant(control.enabled()); return true;
    case dispidHwnd: value = Variant(control.hWnd()); return true;
    default: return false;
    }
}

bool commonSet(forms::Control &control, int32_t dispid, const Variant &value)
{
    switch (dispid) {
    case dispidBackColor: control.setBackColor(value.toLong()); return true;
    case dispidForeColor: control.setForeColor(value.toLong()); return true;
    case dispidEnabled: control.setEnabled(value.toBool()); return true;
    case dispidHwnd: raiseReadOnly();
    default: return false;
    }
}

void commonCall(forms::Control &control, int32_t dispid)
{
    if (dispid != dispidExtenderToFront)
        raiseUnknownMember();
    control.zOrder(0);
}

} // namespace platform::outside
