/*
 * Runs a late-bound call: invoke looks the member up by identifier, picks the procedure that the
 * kind of access asks for, lets bindArguments bring the argument list to the declared length, and
 * then calls the procedure. The lookup comes before the argument check, so an access that is not
 * offered gives 438 even when the count is wrong too. The argument list belongs to the caller and
 * is changed in place.
 */
#include "Dispatch.h"

#include "platform/runtime/Error.h"

namespace platform::controls {

using runtime::raiseError;

namespace {

[[noreturn]] void notSupported()
{
    raiseError(ObjectDoesNotSupport, QStringLiteral("Propriété ou méthode non gérée par cet objet"));
}

// Fills the optional parameters the caller left out; the count must fit.
void bindArguments(const Member &member, Arguments &args, size_t extra)
{
    const size_t declared = member.parameters.size();
    // With two declared indexes, a Let takes one to three arguments: from the value alone up to
    // both indexes and the value.
    if (args.size() < extra || args.size() - extra > declared)
        raiseError(WrongNumberOfArguments, QStringLiteral("Nombre d'arguments incorrect"));
    // The assigned value of a Let or Set stays last.
    std::optional<Argument> assigned;
    if (extra) {
        assigned = args.back();
        args.pop_back();
    }
    // The count was checked above, so this can only grow the list; the new arguments are Missing
    // and get their defaults below.
    args.resize(declared);
    for (size_t i = 0; i < declared; ++i) {
        if (!args[i].isMissing())
            continue;
        if (!member.parameters[i].defaultValue)
            raiseError(WrongNumberOfArguments, QStringLiteral("Argument non facultatif"));
        args[i].assign(*member.parameters[i].defaultValue);
    }
    if (assigned)
        args.push_back(*assigned);
}

} // namespace

Argument Argument::byRef(Value &variable)
{
    // The variable must outlive the argument, which keeps only its address.
    Argument argument;
    argument.target_ = &variable;
    return argument;
}

void Argument::assign(Value value)
{
    if (target_)
        *target_ = std::move(value);
    else
        own_ = std::move(value);
}

void DispatchTable::add(Member member) { members_.push_back(std::move(member)); }

// The pointer returned leads into members_, so a later add may invalidate it.
const Member *DispatchTable::find(DispId id) const
{
    for (const Member &member : members_)
        if (member.id == id)
            return &member;
    return nullptr;
}

DispId DispatchTable::idOfName(const QString &name) const
{
    for (const Member &member : members_)
        if (member.name.compare(name, Qt::CaseInsensitive) == 0)
            return member.id;
    notSupported();
}

Value DispatchTable::invoke(DispId id, InvokeKind kind, Arguments &args) const
{
    const Member *member = find(id);
    if (!member)
        notSupported();
    switch (kind) {
    case InvokeKind::Method:
    case InvokeKind::PropertyGet: {
        // A method may be called as a read, and a property read as a call, as the runtime allows.
        const auto &procedure = member->call ? member->call : member->get;
        if (!procedure)
            notSupported();
        bindArguments(*member, args, 0);
        return procedure(args);
    }
    case InvokeKind::PropertyLet:
    case InvokeKind::PropertySet: {
        const auto &procedure = kind == InvokeKind::PropertyLet ? member->let : member->set;
        if (!procedure)
            notSupported();
        bindArguments(*member, args, 1);
        // Copied out, since pop_back destroys the argument that value() refers to.
        const Value assigned = args.back().value();
        args.pop_back();
        procedure(args, assigned);
        return {};
    }
    }
    notSupported();
}

} // namespace platform::controls
