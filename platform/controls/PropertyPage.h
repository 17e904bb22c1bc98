// Property pages: the pages a design host shows to edit the selected controls.
// A page is a widget with the runtime's changed flag (the host enables its Apply
// button while it is set) and two events: SelectionChanged when the host selects
// controls, ApplyChanges when it applies. A page reaches its controls only
// through what they offer a host (properties and methods), as a real designer
// would. Applying clears the changed flag.
#pragma once

#include "Dispatch.h"

#include <QString>
#include <QUuid>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

namespace platform::controls {

class UserControl;
class PropertyPage;

struct PropertyPageClass {
    QString name;
    QUuid clsid;
    QString defaultInterface;
    QUuid defaultInterfaceId;
    QString caption;
    std::function<std::unique_ptr<PropertyPage>()> create;
};

// The platform's standard pages that controls list after their own.
const QUuid &standardFontPage();
const QUuid &standardColorPage();

class PropertyPage : public QWidget {
    Q_OBJECT
public:
    explicit PropertyPage(const PropertyPageClass *pageClass = nullptr);

    const PropertyPageClass *pageClass() const { return pageClass_; }

    // --- host side -----------------------------------------------------
    void select(std::vector<UserControl *> controls);
    void apply();

    // --- page side -----------------------------------------------------
    const std::vector<UserControl *> &SelectedControls() const { return selected_; }
    bool Changed() const { return changed_; }
    void setChanged(bool changed);

signals:
    void changedChanged(bool changed);

protected:
    virtual void SelectionChanged() {}
    virtual void ApplyChanges() {}

private:
    const PropertyPageClass *pageClass_;
    std::vector<UserControl *> selected_;
    bool changed_ = false;
};

} // namespace platform::controls
