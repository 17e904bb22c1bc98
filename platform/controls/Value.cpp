/*
 * Converts a Value to and from the runtime's Variant, reads it as a colour, font or picture, and
 * compares two of them. Colours, missing arguments, fonts and pictures have no Variant type of
 * their own: a colour crosses as a Long, the others raise TypeMismatch.
 */
#include "Value.h"

#include "platform/runtime/Conversions.h"
#include "platform/runtime/Error.h"

namespace platform::controls {

using runtime::raiseError;
using runtime::Variant;

Value::Value(const Variant &value)
{
    switch (value.type()) {
    case Variant::Type::Empty: break;
    case Variant::Type::Null: value.toDouble(); break; // raises
    case Variant::Type::Boolean: value_ = value.toBool(); break;
    case Variant::Type::Integer: value_ = value.toInteger(); break;
    case Variant::Type::Long: value_ = value.toLong(); break;
    case Variant::Type::Double: value_ = value.toDouble(); break;
    case Variant::Type::String: value_ = value.toString(); break;
    }
}

Value Value::color(runtime::OleColor color)
{
    Value v;
    v.value_ = ColorValue{color};
    return v;
}

Value Value::missing()
{
    Value v;
    v.value_ = MissingTag{};
    return v;
}

Variant Value::toVariant() const
{
    switch (type()) {
    case Type::Empty: return {};
    case Type::Boolean: return std::get<bool>(value_);
    case Type::Integer: return std::get<int16_t>(value_);
    case Type::Long: return std::get<int32_t>(value_);
    case Type::Double: return std::get<double>(value_);
    case Type::String: return std::get<QString>(value_);
    // The same 32 bits as a signed Long: 0x80000008 becomes -2147483640.
    case Type::Color: return int32_t(std::get<ColorValue>(value_).color);
    case Type::Missing:
    case Type::Font:
    case Type::Picture: break;
    }
    raiseError(runtime::TypeMismatch);
}

runtime::OleColor Value::toColor() const
{
    if (type() == Type::Color)
        return std::get<ColorValue>(value_).color;
    // Colours above 0x7FFFFFFF arrive as negative Longs or as large numbers.
    const double number = toDouble();
    // Accepts the signed and the unsigned 32-bit range together, since either form may name a
    // colour.
    if (number < -2147483648.0 || number > 4294967295.0)
        raiseError(runtime::Overflow);
    // CLng ends at 2147483647, so positive numbers need CLngLng. Both -2147483640 and 2147483656
    // give 0x80000008.
    return number < 0 ? runtime::OleColor(runtime::CLng(number)) : runtime::OleColor(runtime::CLngLng(number));
}

forms::Font Value::toFont() const
{
    if (type() != Type::Font)
        raiseError(runtime::TypeMismatch);
    return std::get<forms::Font>(value_);
}

forms::Picture Value::toPicture() const
{
    // Empty reads as no picture, whereas toFont raises TypeMismatch for it.
    if (type() == Type::Empty)
        return {};
    if (type() != Type::Picture)
        raiseError(runtime::TypeMismatch);
    return std::get<forms::Picture>(value_);
}

bool Value::operator==(const Value &other) const
{
    const auto numeric = [](Type t) {
        return t == Type::Boolean || t == Type::Integer || t == Type::Long || t == Type::Double || t == Type::Color;
    };
    // Numbers of different types compare by value, so Integer 5 equals Double 5.0, but the string
    // "5" equals neither. A colour takes part as its signed Long: 0x80000008 equals -2147483640,
    // not 2147483656.
    if (type() != other.type() && numeric(type()) && numeric(other.type()))
        return toVariant().toDouble() == other.toVariant().toDouble();
    return value_ == other.value_;
}

} // namespace platform::controls
