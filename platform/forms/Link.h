// DDE settings of text boxes and forms are plain values here; the DDE layer
// installs a LinkHandler to act on them. Without a handler nothing links, and a
// poke fails with the runtime's DDE error.
#pragma once

namespace platform::forms {

class Form;
class TextBox;

enum LinkModeConstant { vbLinkNone = 0, vbLinkAutomatic = 1, vbLinkManual = 2, vbLinkNotify = 3 };
enum FormLinkModeConstant { vbLinkSource = 1 };

class LinkHandler {
public:
    virtual ~LinkHandler() = default;
    // Before a text box's LinkMode changes (the box still holds the old mode);
    // raising an Error refuses the change.
    virtual void linkModeChanging(TextBox &box, int mode) = 0;
    // LinkPoke of a text box: its text goes to the linked item.
    virtual void linkPoke(TextBox &box) = 0;
    // Before a form's LinkMode changes (0 none, 1 source).
    virtual void linkModeChanging(Form &form, int mode) = 0;
};

void setLinkHandler(LinkHandler *handler);
LinkHandler *linkHandler();

} // namespace platform::forms
