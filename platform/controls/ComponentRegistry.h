// Component identities and the registry that creates controls from them.
//
// A control library describes itself once (its type library) and each control
// class (class identifier, program identifier, default and event interfaces, a
// factory). The library registers its classes when it is loaded, as a component
// server registers itself; a host then creates a control by class identifier or
// by program identifier without knowing the library's headers. A host that binds
// late loads the library file first (loadLibrary); one linked against the library
// has it registered before main runs.
#pragma once

#include "Dispatch.h"

#include <QImage>
#include <QString>
#include <QUuid>

#include <functional>
#include <memory>
#include <vector>

namespace platform::controls {

class UserControl;
class PropertyPage;
struct PropertyPageClass;

constexpr int32_t CannotCreateObject = 429;
constexpr int32_t ErrorLoadingLibrary = 48;

struct TypeLibrary {
    QString name;
    QUuid libid;
    int majorVersion = 1;
    int minorVersion = 0;
    uint32_t locale = 0x409;
    QString helpString;
    // The file's version resource.
    QString fileDescription;
    QString fileVersion;
    QString comments = {};
};

struct ControlClass {
    QString name;
    QUuid clsid;
    QString progId;
    QString defaultInterface;
    QUuid defaultInterfaceId;
    QString eventInterface;
    QUuid eventInterfaceId;
    const TypeLibrary *typeLibrary = nullptr;
    int toolboxBitmapId = 0;
    std::function<QImage()> toolboxPicture;
    std::vector<EventInfo> events;
    std::function<std::unique_ptr<UserControl>()> create;
    // The pages a design host offers for the control, in order.
    std::vector<QUuid> propertyPages = {};
};

class ComponentRegistry {
public:
    static ComponentRegistry &instance();

    // A class registered again under the same class identifier replaces the first.
    // The description lives as long as the library that registers it.
    void registerClass(const ControlClass &controlClass);
    const ControlClass *findClass(const QUuid &clsid) const;
    // By program identifier (case-insensitive) or by a class identifier in braces.
    const ControlClass *findClass(const QString &progIdOrClsid) const;
    std::vector<const ControlClass *> classes() const;

    // A new control (its Initialize has run; the host then calls initNew or load).
    // Raises CannotCreateObject (429) for an unknown identifier.
    std::unique_ptr<UserControl> create(const QUuid &clsid) const;
    std::unique_ptr<UserControl> create(const QString &progIdOrClsid) const;

    void registerPage(const PropertyPageClass &pageClass);
    const PropertyPageClass *findPage(const QUuid &clsid) const;
    // Raises CannotCreateObject (429) for an unknown page.
    std::unique_ptr<PropertyPage> createPage(const QUuid &clsid) const;

    // Loads a control library, which registers its classes; a bare name
    // ("Qorv7Bar") is looked up as lib<name>.so in the program's folder.
    // Raises ErrorLoadingLibrary (48) when the library cannot be loaded.
    static void loadLibrary(const QString &nameOrPath);

private:
    std::vector<const ControlClass *> classes_;
    std::vector<const PropertyPageClass *> pages_;
};

// Registers a library's classes and pages while the library loads.
struct ClassRegistration {
    explicit ClassRegistration(const ControlClass &controlClass);
    explicit ClassRegistration(const PropertyPageClass &pageClass);
};

} // namespace platform::controls
