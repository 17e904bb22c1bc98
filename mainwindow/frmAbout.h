// frmAbout, the about box the logo of the main window opens: the program's title,
// version and description. In the folder variant its bottom label is a link to
// the help on the command line; in the express build it stays empty and does
// nothing.
//
// Each showing is a new object. Texts for this system: the platform line names
// Linux, and the help names the program as it is called here ("Dunmarel", no
// ".exe"). The maker's line is left empty.
#pragma once

#include "Build.h"

#include "platform/forms/Buttons.h"
#include "platform/forms/Form.h"
#include "platform/forms/Graphics.h"
#include "platform/forms/Label.h"

namespace mainwindow {

class frmAbout : public platform::forms::Form {
public:
    explicit frmAbout(const Build &build);

    platform::forms::Label *lblTitle = nullptr;
    platform::forms::Label *lblVersion = nullptr;
    platform::forms::Label *lblDescription = nullptr;
    platform::forms::ControlArray<platform::forms::Line> Line1;
    platform::forms::Label *lblDisclaimer = nullptr;
    platform::forms::CommandButton *cmdOK = nullptr;
    platform::forms::Label *lblWVVersion = nullptr;

    // The help on the command line, as its message box shows it.
    static QString commandLineHelp(const QString &program);

private:
    void Form_Load();
    void cmdOK_Click();
    void lblWVVersion_Click();

    const Build &build_;
};

} // namespace mainwindow
