#include "ProbeControl.h"

#include "platform/runtime/Conversions.h"

namespace probe {

const ControlClass &ProbeControl::classInfo()
{
    static const TypeLibrary library{QStringLiteral("ProbeLib"), QUuid::fromString(u"{11111111-2222-3333-4444-555555555555}"),
                                     2, 1, 0x409, QStringLiteral("Probe library"), QStringLiteral("Sonde"),
                                     QStringLiteral("1.00.0001")};
    static const ControlClass info{
        QStringLiteral("ProbeControl"),
        QUuid::fromString(u"{AAAAAAAA-2222-3333-4444-555555555555}"),
        QStringLiteral("ProbeLib.ProbeControl"),
        QStringLiteral("_ProbeControl"),
        QUuid::fromString(u"{BBBBBBBB-2222-3333-4444-555555555555}"),
        QStringLiteral("__ProbeControl"),
        QUuid::fromString(u"{CCCCCCCC-2222-3333-4444-555555555555}"),
        &library,
        30000,
        {},
        {{idPressed, QStringLiteral("Pressed"), {QStringLiteral("Previous")}}},
        [] { return std::make_unique<ProbeControl>(); },
    };
    return info;
}

void ProbeControl::addMembers()
{
    ProbeControl *self = this;
    DispatchTable &table = dispatch();
    table.add({.id = idCount, .name = QStringLiteral("Count"),
               .get = [self](Arguments &) { return Value(int32_t(self->items.size())); }});
    table.add({.id = idItem, .name = QStringLiteral("Item"), .parameters = {{QStringLiteral("Index")}},
               .get = [self](Arguments &args) { return Value(self->item(args[0].value())); },
               .let = [self](Arguments &args, const Value &v) { self->item(args[0].value()) = v.toString(); }});
    table.add({.id = idAddItem, .name = QStringLiteral("AddItem"),
               .parameters = {{QStringLiteral("sText"), Value(QString())}, {QStringLiteral("iWidth"), Value(int32_t(60))}},
               .call = [self](Arguments &args) {
                   QString text = args[0].value().toString();
                   if (text.isEmpty()) {
                       text = QStringLiteral("Item%1").arg(self->items.size() + 1);
                       args[0].assign(text);
                   }
                   self->items.append(text + QLatin1Char('/') + QString::number(args[1].value().toLong()));
                   return Value(int32_t(self->items.size()));
               }});
    table.add({.id = idSelected, .name = QStringLiteral("Selected"),
               .get = [self](Arguments &) { return Value(self->selected); },
               .let = [self](Arguments &, const Value &v) { self->select(v.toLong()); }});
    table.add({.id = idPicture, .name = QStringLiteral("Picture"),
               .get = [self](Arguments &) { return Value(self->picture); },
               .set = [self](Arguments &, const Value &v) { self->picture = v.toPicture(); }});
}

} // namespace probe
