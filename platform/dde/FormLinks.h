// DDE for the forms: the link handler that turns the forms' stored link settings
// into conversations.
//
// A form whose LinkMode becomes 1 is the source of (the program's file name without
// extension, its LinkTopic) and offers each of its text boxes by name, and by
// LinkItem where a box has one of its own; every new text of an offered box goes to
// the automatic links on it, and a poke sets the box's text (raising its Change
// event). The source ends with LinkMode 0 or when the form unloads; a new
// LinkTopic takes effect at the next LinkMode 1.
//
// A text box whose LinkMode becomes 1 holds an automatic link to its LinkTopic
// ("application|topic") and LinkItem of the instance LinkProcess, waiting up to its
// LinkTimeout for the source; each text the item sends becomes the box's text. LinkPoke sends the box's text.
// LinkMode 2 and 3 (manual and notify links) are refused with error 380.
#pragma once

#include "platform/forms/Link.h"

#include <QObject>

#include <map>
#include <memory>
#include <vector>

namespace platform::dde {

class DdeSource;

class FormLinks final : public forms::LinkHandler {
public:
    // Installs itself as the forms' link handler for its lifetime.
    FormLinks();
    ~FormLinks() override;
    FormLinks(const FormLinks &) = delete;
    FormLinks &operator=(const FormLinks &) = delete;

    void linkModeChanging(forms::TextBox &box, int mode) override;
    void linkPoke(forms::TextBox &box) override;
    void linkModeChanging(forms::Form &form, int mode) override;

private:
    struct Client;
    struct Source;

    void endSource(forms::Form &form, bool formAlive);

    std::map<forms::TextBox *, std::unique_ptr<Client>> clients_;
    std::map<forms::Form *, std::unique_ptr<Source>> sources_;
    std::vector<std::unique_ptr<DdeSource>> retired_; // ended, deleted once their handlers returned
    QObject context_;                                 // for that deferred step
};

} // namespace platform::dde
