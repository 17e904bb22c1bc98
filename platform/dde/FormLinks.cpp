#include "FormLinks.h"

#include "DdeClientLink.h"
#include "DdeSource.h"
#include "platform/forms/Form.h"
#include "platform/forms/Program.h"
#include "platform/forms/TextBox.h"
#include "platform/runtime/App.h"
#include "platform/runtime/Error.h"

namespace platform::dde {

namespace {

// The text box a client asks for: by name first, then by LinkItem.
forms::TextBox *offeredBox(const forms::Form &form, const QString &item)
{
    if (auto *box = form.find<forms::TextBox>(item))
        return box;
    for (forms::Control *control : form.controls()) {
        auto *box = dynamic_cast<forms::TextBox *>(control);
        if (box && !box->linkItem().isEmpty() && box->linkItem().compare(item, Qt::CaseInsensitive) == 0)
            return box;
    }
    return nullptr;
}

// What arrives over a conversation comes from the event loop: a handler that ends
// the program or fails is dealt with as the event loop deals with it.
void fromEventLoop(const std::function<void()> &step) { forms::Program::runHandler(step); }

} // namespace

struct FormLinks::Client {
    DdeClientLink link;
    int destroying = 0;
};

// A form's source and the boxes whose changes it passes on.
struct FormLinks::Source {
    struct Watch {
        int changed = 0, destroying = 0;
    };

    std::unique_ptr<DdeSource> source;
    std::map<forms::TextBox *, Watch> watched;
    int unloaded = 0, destroying = 0;

    void watch(forms::TextBox &box)
    {
        if (watched.count(&box))
            return;
        forms::TextBox *watchedBox = &box;
        watched[watchedBox] = {box.textChanged.connect([this, watchedBox] { changed(*watchedBox); }),
                               box.destroying.connect([this, watchedBox] { watched.erase(watchedBox); })};
    }

    void changed(forms::TextBox &box)
    {
        source->itemChanged(box.name());
        if (!box.linkItem().isEmpty() && box.linkItem().compare(box.name(), Qt::CaseInsensitive) != 0)
            source->itemChanged(box.linkItem());
    }

    ~Source()
    {
        for (auto &[box, watch] : watched) {
            box->textChanged.disconnect(watch.changed);
            box->destroying.disconnect(watch.destroying);
        }
    }
};

FormLinks::FormLinks() { forms::setLinkHandler(this); }

FormLinks::~FormLinks()
{
    if (forms::linkHandler() == this)
        forms::setLinkHandler(nullptr);
    for (auto &[box, client] : clients_)
        box->destroying.disconnect(client->destroying);
    while (!sources_.empty())
        endSource(*sources_.begin()->first, true);
    retired_.clear();
}

void FormLinks::linkModeChanging(forms::TextBox &box, int mode)
{
    if (mode != forms::vbLinkNone && mode != forms::vbLinkAutomatic)
        runtime::raiseError(runtime::InvalidPropertyValue);
    auto found = clients_.find(&box);
    if (found == clients_.end()) {
        auto client = std::make_unique<Client>();
        client->destroying = box.destroying.connect([this, &box] { clients_.erase(&box); });
        client->link.setOnData([&box](const QString &text) { fromEventLoop([&] { box.setText(text); }); });
        found = clients_.emplace(&box, std::move(client)).first;
    }
    DdeClientLink &link = found->second->link;
    link.setLinkTopic(box.linkTopic());
    link.setLinkItem(box.linkItem());
    link.setLinkProcess(box.linkProcess());
    link.setLinkTimeout(box.linkTimeout());
    link.setLinkMode(mode);
}

void FormLinks::linkPoke(forms::TextBox &box)
{
    const auto found = clients_.find(&box);
    if (found == clients_.end() || found->second->link.linkMode() == DdeClientLink::vbLinkNone)
        runtime::raiseError(runtime::DdeMethodFailed,
                            QStringLiteral("LinkPoke : %1 n'a pas de lien DDE ouvert").arg(box.name()));
    found->second->link.linkPoke(box.text());
}

void FormLinks::linkModeChanging(forms::Form &form, int mode)
{
    endSource(form, true);
    if (mode != forms::vbLinkSource)
        return;
    auto binding = std::make_unique<Source>();
    binding->source = std::make_unique<DdeSource>(runtime::App::exeName(), form.linkTopic());
    Source *source = binding.get();
    source->source->setItemFinder([&form, source](const QString &item) -> std::optional<DdeSource::Item> {
        forms::TextBox *box = offeredBox(form, item);
        if (!box)
            return std::nullopt;
        source->watch(*box);
        return DdeSource::Item{[box] { return box->text(); },
                               [box](const QString &text) { fromEventLoop([&] { box->setText(text); }); }};
    });
    source->unloaded = form.unloaded.connect([this, &form] { endSource(form, true); });
    // By then the form's own members are gone: only the binding is dropped.
    source->destroying = form.destroying.connect([this, &form] { endSource(form, false); });
    sources_.emplace(&form, std::move(binding));
}

void FormLinks::endSource(forms::Form &form, bool formAlive)
{
    const auto found = sources_.find(&form);
    if (found == sources_.end())
        return;
    if (formAlive) {
        form.unloaded.disconnect(found->second->unloaded);
        form.destroying.disconnect(found->second->destroying);
    }
    // A poke may end the source from inside its own handler: let it finish first.
    retired_.push_back(std::move(found->second->source));
    sources_.erase(found);
    QMetaObject::invokeMethod(&context_, [this] { retired_.clear(); }, Qt::QueuedConnection);
}

} // namespace platform::dde
