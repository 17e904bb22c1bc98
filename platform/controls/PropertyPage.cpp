/*
 * Hands the host's selection to a page and keeps its changed flag, telling listeners only when the
 * flag really flips.
 */
#include "PropertyPage.h"

namespace platform::controls {

const QUuid &standardFontPage()
{
    static const QUuid page = QUuid::fromString(u"{0BE35200-8F91-11CE-9DE3-00AA004BB851}");
    return page;
}

const QUuid &standardColorPage()
{
    static const QUuid page = QUuid::fromString(u"{0BE35201-8F91-11CE-9DE3-00AA004BB851}");
    return page;
}

PropertyPage::PropertyPage(const PropertyPageClass *pageClass) : pageClass_(pageClass) {}

void PropertyPage::select(std::vector<UserControl *> controls)
{
    selected_ = std::move(controls);
    SelectionChanged();
}

void PropertyPage::apply()
{
    // The flag is cleared only after ApplyChanges returns, so an error raised there leaves the
    // page marked changed.
    ApplyChanges();
    setChanged(false);
}

void PropertyPage::setChanged(bool changed)
{
    if (changed_ == changed)
        return;
    changed_ = changed;
    emit changedChanged(changed);
}

} // namespace platform::controls
