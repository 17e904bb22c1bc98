// The runtime's Variant, for the values that are used as one: a value that can be
// Empty (never assigned) or Null besides a number or a text.
#pragma once

#include <QString>

#include <cstdint>
#include <variant>

namespace platform::runtime {

class Variant {
public:
    enum class Type { Empty, Null, Boolean, Integer, Long, Double, String };

    Variant() = default;
    Variant(bool value) : value_(value) {}
    Variant(int16_t value) : value_(value) {}
    Variant(int32_t value) : value_(value) {}
    Variant(double value) : value_(value) {}
    Variant(QString value) : value_(std::move(value)) {}
    Variant(const char *value) : value_(QString::fromUtf8(value)) {}

    static Variant null();

    Type type() const { return Type(value_.index()); }
    bool isEmpty() const { return type() == Type::Empty; }
    bool isNull() const { return type() == Type::Null; }
    bool isNumeric() const; // a number, Empty, or a text that reads whole as a number

    // Conversions as the runtime makes them: Empty is 0 or "", Null raises
    // "invalid use of Null" (94), a text that is no number raises TypeMismatch.
    double toDouble() const;
    int16_t toInteger() const;
    int32_t toLong() const;
    bool toBool() const;
    QString toString() const;

    bool operator==(const Variant &other) const = default;

private:
    struct NullValue {
        bool operator==(const NullValue &) const = default;
    };
    std::variant<std::monostate, NullValue, bool, int16_t, int32_t, double, QString> value_;
};

} // namespace platform::runtime
