/*
 * Describes the four controls to the component registry and registers them while the library
 * loads. describe() builds a ControlClass from a name, three identifiers and a toolbox index, and
 * each class function keeps its result in a local static. Registry and controls therefore refer to
 * the same object, and a description is built on first use, whatever the order in which source
 * files are initialised.
 */
#include "Qorv7Bar.h"

#include "Pieces.h"
#include "Qorv7BarWait.h"
#include "Qorv7CalcProgressBar.h"
#include "Qorv7ProgressBar.h"
#include "Qorv7ProgressLarge.h"

namespace qorv7bar {

namespace {

// QUuid::fromString gives a null identifier for malformed text, so a typing error in a literal
// shows up neither at compile time nor here.
QUuid uuid(const char16_t *text) { return QUuid::fromString(QStringView(text)); }

template <class Control>
ControlClass describe(const char *name, const char16_t *clsid, const char16_t *iid, const char16_t *eventIid,
                      int toolboxIndex)
{
    const QString className = QString::fromLatin1(name);
    // The other names derive from this one: "Qorv7BarWait" gives "Qorv7Bar.Qorv7BarWait", the
    // interface "_Qorv7BarWait" and the event interface "__Qorv7BarWait". Its index 1 gives bitmap
    // 30001.
    return ControlClass{
        .name = className,
        .clsid = uuid(clsid),
        .progId = QStringLiteral("Qorv7Bar.") + className,
        .defaultInterface = QStringLiteral("_") + className,
        .defaultInterfaceId = uuid(iid),
        .eventInterface = QStringLiteral("__") + className,
        .eventInterfaceId = uuid(eventIid),
        .typeLibrary = &typeLibrary(),
        .toolboxBitmapId = 30000 + toolboxIndex,
        .toolboxPicture = [toolboxIndex] { return pieces::toolboxPicture(toolboxIndex).image(); },
        .events = {},
        .create = [] { return std::make_unique<Control>(); },
    };
}

} // namespace

const TypeLibrary &typeLibrary()
{
    // Each ControlClass stores the address of this object, so it has to be static and outlive them
    // in use.
    static const TypeLibrary library{
        .name = QStringLiteral("Qorv7Bar"),
        .libid = uuid(u"{1E4A1D99-9ED8-475D-B70E-492E4BF98877}"),
        .majorVersion = 1,
        .minorVersion = 1,
        .locale = 0x409,
        .helpString = QStringLiteral("Kalvenor ProgressBar Style Seven"),
        .fileDescription = QStringLiteral("Contrôle ProgressBar style Seven"),
        .fileVersion = QStringLiteral("1.00.0002"),
    };
    return library;
}

const ControlClass &progressBarClass()
{
    // The last argument selects the toolbox drawing as well as the bitmap number, so each control
    // needs its own, from 0 to 3.
    static const ControlClass info = describe<Qorv7ProgressBar>(
        "Qorv7ProgressBar", u"{4D1983D5-6472-49A3-B660-D43DFB3B20FA}", u"{79091394-573C-4917-82A5-36ADF5AE9CE2}",
        u"{42297D68-BC6E-44B9-8467-8BFE1253A4CB}", 0);
    return info;
}

const ControlClass &barWaitClass()
{
    static const ControlClass info = describe<Qorv7BarWait>(
        "Qorv7BarWait", u"{9782D681-6922-476F-9969-4209810620E1}", u"{65DDCF3E-B4F3-43AC-AD95-DC2DA2CE406D}",
        u"{B4869B03-903C-40AF-8ED1-4C59E66E25BC}", 1);
    return info;
}

const ControlClass &progressLargeClass()
{
    static const ControlClass info = describe<Qorv7ProgressLarge>(
        "Qorv7ProgressLarge", u"{EE7061A1-5341-47EB-9586-AC209DBFD5E9}", u"{08E4DA42-65FC-4042-81A4-4463DF14321A}",
        u"{F195E199-7FEB-4888-B370-9D492F004F30}", 2);
    return info;
}

const ControlClass &calcProgressBarClass()
{
    static const ControlClass info = describe<Qorv7CalcProgressBar>(
        "Qorv7CalcProgressBar", u"{2DFB52C8-7627-4F73-8968-8DB1E1D779A1}", u"{08C570E0-958D-4BDE-B840-DBB6465D0108}",
        u"{0ED4B5B0-FDAC-4926-AEA7-C2366424B07E}", 3);
    return info;
}

void registerControls()
{
    auto &registry = platform::controls::ComponentRegistry::instance();
    // Asking for the references here builds any description not yet made. A repeated call passes
    // the same four objects again.
    for (const ControlClass *info : {&progressBarClass(), &barWaitClass(), &progressLargeClass(), &calcProgressBarClass()})
        registry.registerClass(*info);
}

namespace {
// The library registers its classes as it loads.
const bool registered = (registerControls(), true);
} // namespace

} // namespace qorv7bar
