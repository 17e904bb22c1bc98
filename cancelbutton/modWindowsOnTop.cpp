#include "modWindowsOnTop.h"

#include <QWidget>

namespace cancelbutton {

void SetTopMost(QWidget &window)
{
    window.setAttribute(Qt::WA_ShowWithoutActivating);
    if (!window.testAttribute(Qt::WA_WState_Visible))
        window.show();
    window.raise();
}

} // namespace cancelbutton
