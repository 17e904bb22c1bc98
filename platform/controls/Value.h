// The values that cross a control's boundary: property values, arguments of
// dispatch calls and events, and the entries of a property bag. Besides the
// runtime's scalar values a value can hold a colour (an OLE_COLOR, which reads as
// a Long), a font or a picture object, or stand for an optional argument that the
// caller left out (Missing).
#pragma once

#include "platform/forms/Font.h"
#include "platform/runtime/OleColor.h"
#include "platform/forms/Picture.h"

#include "platform/runtime/Variant.h"

#include <QString>

#include <cstdint>
#include <variant>

namespace platform::controls {

class Value {
public:
    enum class Type { Empty, Missing, Boolean, Integer, Long, Double, String, Color, Font, Picture };

    Value() = default;
    Value(bool value) : value_(value) {}
    Value(int16_t value) : value_(value) {}
    Value(int32_t value) : value_(value) {}
    Value(double value) : value_(value) {}
    Value(QString value) : value_(std::move(value)) {}
    Value(const char *value) : value_(QString::fromUtf8(value)) {}
    Value(forms::Font value) : value_(std::move(value)) {}
    Value(forms::Picture value) : value_(std::move(value)) {}
    Value(const runtime::Variant &value); // Null raises "invalid use of Null" (94)

    static Value color(runtime::OleColor color);
    static Value missing();

    Type type() const { return Type(value_.index()); }
    bool isEmpty() const { return type() == Type::Empty; }
    bool isMissing() const { return type() == Type::Missing; }
    bool isObject() const { return type() == Type::Font || type() == Type::Picture; }

    // Conversions as assignments make them: numbers and texts convert as the
    // runtime converts them (TypeMismatch 13, Overflow 6); an object converts to
    // nothing but its own type.
    runtime::Variant toVariant() const;
    bool toBool() const { return toVariant().toBool(); }
    int16_t toInteger() const { return toVariant().toInteger(); }
    int32_t toLong() const { return toVariant().toLong(); }
    double toDouble() const { return toVariant().toDouble(); }
    QString toString() const { return toVariant().toString(); }
    runtime::OleColor toColor() const;
    forms::Font toFont() const;
    forms::Picture toPicture() const; // Empty is Nothing

    // Same type and value; numbers of different types compare by value.
    bool operator==(const Value &other) const;

private:
    struct MissingTag {
        bool operator==(const MissingTag &) const = default;
    };
    struct ColorValue {
        runtime::OleColor color;
        bool operator==(const ColorValue &) const = default;
    };
    std::variant<std::monostate, MissingTag, bool, int16_t, int32_t, double, QString, ColorValue, forms::Font,
                 forms::Picture>
        value_;
};

} // namespace platform::controls
