#include "ComponentRegistry.h"

#include "UserControl.h"

#include "platform/runtime/App.h"
#include "platform/runtime/Error.h"

#include <QFileInfo>
#include <QLibrary>

namespace platform::controls {

using runtime::raiseError;

ComponentRegistry &ComponentRegistry::instance()
{
    static ComponentRegistry registry;
    return registry;
}

void ComponentRegistry::registerClass(const ControlClass &controlClass)
{
    for (const ControlClass *&known : classes_) {
        if (known->clsid == controlClass.clsid) {
            known = &controlClass;
            return;
        }
    }
    classes_.push_back(&controlClass);
}

const ControlClass *ComponentRegistry::findClass(const QUuid &clsid) const
{
    for (const ControlClass *known : classes_)
        if (known->clsid == clsid)
            return known;
    return nullptr;
}

const ControlClass *ComponentRegistry::findClass(const QString &progIdOrClsid) const
{
    if (progIdOrClsid.startsWith(QLatin1Char('{')))
        return findClass(QUuid::fromString(progIdOrClsid));
    for (const ControlClass *known : classes_)
        if (known->progId.compare(progIdOrClsid, Qt::CaseInsensitive) == 0)
            return known;
    return nullptr;
}

std::vector<const ControlClass *> ComponentRegistry::classes() const { return classes_; }

namespace {

std::unique_ptr<UserControl> createFrom(const ControlClass *controlClass)
{
    if (!controlClass || !controlClass->create)
        raiseError(CannotCreateObject, QStringLiteral("Un composant ActiveX ne peut pas créer un objet"));
    return controlClass->create();
}

} // namespace

std::unique_ptr<UserControl> ComponentRegistry::create(const QUuid &clsid) const
{
    return createFrom(findClass(clsid));
}

std::unique_ptr<UserControl> ComponentRegistry::create(const QString &progIdOrClsid) const
{
    return createFrom(findClass(progIdOrClsid));
}

void ComponentRegistry::loadLibrary(const QString &nameOrPath)
{
    const QString path = nameOrPath.contains(QLatin1Char('/'))
                             ? nameOrPath
                             : runtime::App::path() + QStringLiteral("/lib") + nameOrPath + QStringLiteral(".so");
    QLibrary library(path);
    if (!QFileInfo(path).isFile() || !library.load())
        raiseError(ErrorLoadingLibrary, QStringLiteral("Erreur de chargement de la DLL"), path);
    // The library stays loaded for the life of the process, as its classes do.
}

ClassRegistration::ClassRegistration(const ControlClass &controlClass)
{
    ComponentRegistry::instance().registerClass(controlClass);
}

} // namespace platform::controls
