#include "Variant.h"

#include "Conversions.h"
#include "Error.h"

#include <QLocale>

namespace platform::runtime {

namespace {

constexpr int32_t InvalidUseOfNull = 94;

bool parseNumber(const QString &text, double &out)
{
    bool ok = false;
    out = QLocale().toDouble(text.trimmed(), &ok);
    if (!ok)
        out = QLocale::c().toDouble(text.trimmed(), &ok);
    return ok;
}

} // namespace

Variant Variant::null()
{
    Variant v;
    v.value_ = NullValue{};
    return v;
}

bool Variant::isNumeric() const
{
    switch (type()) {
    case Type::Null:
        return false;
    case Type::String: {
        double unused;
        return parseNumber(std::get<QString>(value_), unused);
    }
    default:
        return true;
    }
}

double Variant::toDouble() const
{
    switch (type()) {
    case Type::Empty: return 0;
    case Type::Null: raiseError(InvalidUseOfNull, QStringLiteral("Utilisation incorrecte de Null"));
    case Type::Boolean: return std::get<bool>(value_) ? -1 : 0;
    case Type::Integer: return std::get<int16_t>(value_);
    case Type::Long: return std::get<int32_t>(value_);
    case Type::Double: return std::get<double>(value_);
    case Type::String: {
        double number;
        if (!parseNumber(std::get<QString>(value_), number))
            raiseError(TypeMismatch);
        return number;
    }
    }
    return 0;
}

int16_t Variant::toInteger() const { return CInt(toDouble()); }
int32_t Variant::toLong() const { return CLng(toDouble()); }

bool Variant::toBool() const
{
    if (type() == Type::String) {
        const QString text = std::get<QString>(value_).trimmed();
        if (text.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0
            || text.compare(QLatin1String("Vrai"), Qt::CaseInsensitive) == 0)
            return true;
        if (text.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0
            || text.compare(QLatin1String("Faux"), Qt::CaseInsensitive) == 0)
            return false;
    }
    return toDouble() != 0;
}

QString Variant::toString() const
{
    switch (type()) {
    case Type::Empty: return {};
    case Type::Null: raiseError(InvalidUseOfNull, QStringLiteral("Utilisation incorrecte de Null"));
    case Type::Boolean: return std::get<bool>(value_) ? QStringLiteral("True") : QStringLiteral("False");
    case Type::Integer: return QString::number(std::get<int16_t>(value_));
    case Type::Long: return QString::number(std::get<int32_t>(value_));
    case Type::Double: {
        QLocale locale;
        locale.setNumberOptions(QLocale::OmitGroupSeparator);
        return locale.toString(std::get<double>(value_), 'g', 15);
    }
    case Type::String: return std::get<QString>(value_);
    }
    return {};
}

} // namespace platform::runtime
