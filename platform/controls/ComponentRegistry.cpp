#include "ComponentRegistry.h"

#include "PropertyPage.h"
#include "UserControl.h"

#include "platform/runtime/App.h"
#include "platform/runtime/Error.h"

#include <QFileInfo>
#include <QLibrary>

namespace platform::controls {

using runtime::raiseError;

namespace {

// One entry a class identifier: a description registered again replaces the first.
template <class Class>
void registerOnce(std::vector<const Class *> &known, const Class &described)
{
    for (const Class *&entry : known) {
        if (entry->clsid == described.clsid) {
            entry = &described;
            return;
        }
    }
    known.push_back(&described);
}

template <class Class>
const Class *findById(const std::vector<const Class *> &known, const QUuid &clsid)
{
    for (const Class *entry : known)
        if (entry->clsid == clsid)
            return entry;
    return nullptr;
}

template <class Class>
auto createFrom(const Class *described)
{
    if (!described || !described->create)
        raiseError(CannotCreateObject, QStringLiteral("Un composant ActiveX ne peut pas créer un objet"));
    return described->create();
}

} // namespace

ComponentRegistry &ComponentRegistry::instance()
{
    static ComponentRegistry registry;
    return registry;
}

void ComponentRegistry::registerClass(const ControlClass &controlClass) { registerOnce(classes_, controlClass); }

const ControlClass *ComponentRegistry::findClass(const QUuid &clsid) const { return findById(classes_, clsid); }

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

std::unique_ptr<UserControl> ComponentRegistry::create(const QUuid &clsid) const
{
    return createFrom(findClass(clsid));
}

std::unique_ptr<UserControl> ComponentRegistry::create(const QString &progIdOrClsid) const
{
    return createFrom(findClass(progIdOrClsid));
}

void ComponentRegistry::registerPage(const PropertyPageClass &pageClass) { registerOnce(pages_, pageClass); }

const PropertyPageClass *ComponentRegistry::findPage(const QUuid &clsid) const { return findById(pages_, clsid); }

std::unique_ptr<PropertyPage> ComponentRegistry::createPage(const QUuid &clsid) const
{
    return createFrom(findPage(clsid));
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

ClassRegistration::ClassRegistration(const PropertyPageClass &pageClass)
{
    ComponentRegistry::instance().registerPage(pageClass);
}

} // namespace platform::controls
