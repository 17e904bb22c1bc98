// Late-bound access to a control, as the host's automation calls it: members by
// dispatch identifier (DISPID) or by name, invoked as a method, a property read
// (Get), a value assignment (Let) or an object assignment (Set).
//
// Arguments come in the order the procedure declares them. An argument passed by
// reference is the caller's own variable: what the procedure assigns to it is
// seen by the caller afterwards. An optional parameter the caller leaves out (or
// passes as Missing) takes its declared default. For Let and Set the assigned
// value follows the index arguments.
//
// Failures are the runtime's numbered errors: an unknown member or an access the
// member does not offer 438, a wrong count of arguments 450; the procedures raise
// their own (9 subscript out of range, 6 overflow, 380 invalid property value,
// 13 type mismatch on conversion).
#pragma once

#include "Value.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace platform::controls {

using DispId = int32_t;

constexpr int32_t ObjectDoesNotSupport = 438;
constexpr int32_t WrongNumberOfArguments = 450;

enum class InvokeKind { Method, PropertyGet, PropertyLet, PropertySet };

class Argument {
public:
    Argument() : own_(Value::missing()) {}
    Argument(Value value) : own_(std::move(value)) {}
    static Argument byRef(Value &variable);

    bool isMissing() const { return value().isMissing(); }
    bool isByRef() const { return target_ != nullptr; }
    const Value &value() const { return target_ ? *target_ : own_; }
    // Assigns to the argument; a by-reference argument writes to the caller's variable.
    void assign(Value value);

private:
    Value own_;
    Value *target_ = nullptr;
};

using Arguments = std::vector<Argument>;

struct Parameter {
    QString name;
    std::optional<Value> defaultValue = {}; // set: the parameter is optional
};

struct Member {
    DispId id = 0;
    QString name;
    std::vector<Parameter> parameters; // of a method, or the indexes of a property
    QString helpString;
    std::function<Value(Arguments &)> call; // a method
    std::function<Value(Arguments &)> get;
    std::function<void(Arguments &, const Value &)> let;
    std::function<void(Arguments &, const Value &)> set;
};

class DispatchTable {
public:
    void add(Member member);
    const Member *find(DispId id) const;
    // Case-insensitive, as names are resolved by the runtime; raises 438 when unknown.
    DispId idOfName(const QString &name) const;
    const std::vector<Member> &members() const { return members_; }

    Value invoke(DispId id, InvokeKind kind, Arguments &args) const;

private:
    std::vector<Member> members_;
};

// An event as the control declares it; every argument is passed by reference.
struct EventInfo {
    DispId id = 0;
    QString name;
    std::vector<QString> parameters;
};

// What a host connects to receive a control's events.
using EventHandler = std::function<void(DispId id, const QString &name, Arguments &args)>;

} // namespace platform::controls
