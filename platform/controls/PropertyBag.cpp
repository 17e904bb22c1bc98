/*
 * Stores named property values and turns them into an indented, line-based text and back. Writing
 * goes from designText through toText to valueText, with a font written as a nested block; reading
 * goes through DesignTextReader, whose bagUntil collects key lines up to the end mark and calls
 * itself for font blocks. Values carry no type name, so parseValue tells them apart by their
 * spelling alone, and a change to the spelling on one side needs its match on the other. The file
 * functions add UTF-8 encoding and the file errors around this.
 */
#include "PropertyBag.h"

#include "platform/runtime/Error.h"

#include <QBuffer>

#include <QFile>
#include <QImageReader>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QSaveFile>

#include <cmath>

namespace platform::controls {

using runtime::raiseError;

namespace {

bool isKeyName(const QString &name)
{
    // Keys are written without quotes, so a space or an equals sign in one would upset the reading
    // of its line.
    static const QRegularExpression pattern(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    return pattern.match(name).hasMatch();
}

QString quoted(const QString &text)
{
    // A QJsonDocument holds an array or an object, not a bare string, so the text is wrapped in a
    // one-element array and the brackets are cut off again: a"b gives ["a\"b"] and then "a\"b".
    // Line breaks become escapes, which keeps the value on one line, as the reader needs.
    const QByteArray json = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
    return QString::fromUtf8(json.mid(1, json.size() - 2));
}

bool unquoted(const QString &literal, QString &out)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(QStringLiteral("[%1]").arg(literal).toUtf8(), &error);
    // Two strings with a comma between them also parse as an array, hence the size test; out keeps
    // its value on failure.
    if (error.error != QJsonParseError::NoError || document.array().size() != 1 || !document.array()[0].isString())
        return false;
    out = document.array()[0].toString();
    return true;
}

QString numberText(double number)
{
    // Seventeen significant digits are enough to bring back the same double.
    QString text = QString::number(number, 'g', 17);
    // The added .0 keeps a whole double from being read back as an integer: 3 is written as 3.0.
    if (!text.contains(QLatin1Char('.')) && !text.contains(QLatin1Char('e')))
        text += QStringLiteral(".0");
    return text;
}

// The font's own fields, kept in the text form as a small bag of their own.
PropertyBag fontFields(const forms::Font &font)
{
    PropertyBag fields;
    fields.WriteProperty(QStringLiteral("Name"), font.name());
    fields.WriteProperty(QStringLiteral("Size"), font.size());
    fields.WriteProperty(QStringLiteral("Charset"), int32_t(font.charset()));
    fields.WriteProperty(QStringLiteral("Weight"), int32_t(font.weight()));
    fields.WriteProperty(QStringLiteral("Underline"), font.underline());
    fields.WriteProperty(QStringLiteral("Italic"), font.italic());
    fields.WriteProperty(QStringLiteral("Strikethrough"), font.strikethrough());
    return fields;
}

forms::Font fontOf(const PropertyBag &fields)
{
    // A field absent from the block takes a default, so a block holding only Size still gives a
    // complete font.
    const forms::Font defaults;
    forms::Font font;
    font.setName(fields.ReadProperty(QStringLiteral("Name"), defaults.name()).toString());
    font.setSize(fields.ReadProperty(QStringLiteral("Size"), defaults.size()).toDouble());
    font.setCharset(fields.ReadProperty(QStringLiteral("Charset"), int32_t(0)).toInteger());
    font.setWeight(fields.ReadProperty(QStringLiteral("Weight"), int32_t(defaults.weight())).toLong());
    font.setUnderline(fields.ReadProperty(QStringLiteral("Underline"), false).toBool());
    font.setItalic(fields.ReadProperty(QStringLiteral("Italic"), false).toBool());
    font.setStrikethrough(fields.ReadProperty(QStringLiteral("Strikethrough"), false).toBool());
    return font;
}

// A picture as base64 of its PNG file (of its ICO file for an icon), so that it
// comes back with its type; the empty text is Nothing.
QString pictureText(const forms::Picture &picture)
{
    if (picture.isNothing())
        return {};
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.image().save(&buffer, picture.type() == forms::vbPicTypeIcon ? "ICO" : "PNG");
    return QString::fromLatin1(bytes.toBase64());
}

// Raises InvalidPicture (481) for a text that holds no picture.
forms::Picture pictureOf(const QString &text)
{
    if (text.isEmpty())
        return {};
    auto decoded = QByteArray::fromBase64Encoding(text.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    QBuffer buffer(&decoded.decoded);
    QImageReader reader(&buffer);
    // The format is asked before the pixels are read, and comes from the content, since the text
    // does not say whether it holds an icon.
    const bool icon = reader.format() == "ico";
    QImage image;
    if (!decoded || !reader.read(&image))
        raiseError(forms::InvalidPicture, QStringLiteral("Image non valide"));
    return forms::Picture(std::move(image), icon ? forms::vbPicTypeIcon : forms::vbPicTypeBitmap);
}

QString valueText(const Value &value)
{
    switch (value.type()) {
    case Value::Type::Boolean: return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case Value::Type::Integer:
    // Integer and Long look alike in the text, and parseValue gives an int32_t for both.
    case Value::Type::Long: return QString::number(value.toLong());
    case Value::Type::Double: return numberText(value.toDouble());
    case Value::Type::String: return quoted(value.toString());
    case Value::Type::Color:
        return QStringLiteral("&H%1&").arg(uint32_t(value.toColor()), 8, 16, QLatin1Char('0')).toUpper();
    case Value::Type::Picture: return QStringLiteral("Picture ") + quoted(pictureText(value.toPicture()));
    // WriteProperty stores no Empty or Missing, and toText writes fonts as blocks.
    case Value::Type::Empty:
    case Value::Type::Missing:
    case Value::Type::Font: break;
    }
    return {};
}

} // namespace

// Reads the text form line by line; every failure names its line.
class DesignTextReader {
public:
    // Only line feeds split the text; the carriage returns of a Windows file go with the trimming
    // in peek.
    explicit DesignTextReader(const QString &text) : lines_(text.split(QLatin1Char('\n'))) {}

    // Moves past blank lines as it looks, so peek and take land on the next line with content.
    bool atEnd()
    {
        while (index_ < lines_.size() && lines_[index_].trimmed().isEmpty())
            ++index_;
        return index_ >= lines_.size();
    }
    QString peek() { return atEnd() ? QString() : lines_[index_].trimmed(); }
    QString take()
    {
        const QString line = peek();
        ++index_;
        return line;
    }

    // The line last taken, counted from 1.
    qsizetype line() const { return index_; }
    [[noreturn]] void fail(const QString &what) const { fail(what, index_); }
    [[noreturn]] static void fail(const QString &what, qsizetype line)
    {
        raiseError(runtime::InvalidPropertyValue,
                   QStringLiteral("Valeur de propriété non valide, ligne %1 : %2").arg(line).arg(what));
    }

    // Key lines up to (not including) a line that ends the bag; a missing end is
    // reported at the line that opened the bag.
    PropertyBag bagUntil(const QString &terminator)
    {
        // Remembered now, because index_ has moved past all lines by the time a missing end is
        // noticed.
        const qsizetype opened = line();
        PropertyBag bag;
        while (!atEnd()) {
            const QString line = peek();
            // The end mark is left for the caller to take. An empty terminator matches no line, as
            // atEnd has skipped the blank ones, so the bag then runs to the end of the text.
            if (line.compare(terminator, Qt::CaseInsensitive) == 0)
                return bag;
            take();
            if (line.startsWith(QLatin1String("BeginProperty "), Qt::CaseInsensitive)) {
                const QString key = line.mid(14).trimmed();
                PropertyBag fields = bagUntil(QStringLiteral("EndProperty"));
                // bagUntil returns here only with EndProperty as the next line; otherwise it has
                // raised.
                take();
                store(bag, key, fontOf(fields));
                continue;
            }
            // The first equals sign splits the line, so one inside a value survives: Caption =
            // "a=b" gives the key Caption and the text a=b.
            const qsizetype equals = line.indexOf(QLatin1Char('='));
            if (equals < 0)
                fail(line);
            store(bag, line.left(equals).trimmed(), parseValue(line.mid(equals + 1).trimmed()));
        }
        if (!terminator.isEmpty())
            fail(terminator + QStringLiteral(" manquant"), opened);
        return bag;
    }

private:
    void store(PropertyBag &bag, const QString &key, const Value &value)
    {
        if (!isKeyName(key))
            fail(key);
        bag.entries_.append({key, value});
    }

    Value parseValue(const QString &text)
    {
        QString string;
        // Text whose quoting is broken falls through, matches no later form and ends in fail.
        if (text.startsWith(QLatin1Char('"')) && unquoted(text, string))
            return string;
        if (text.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
            return true;
        if (text.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
            return false;
        static const QRegularExpression color(QStringLiteral("^&H([0-9A-Fa-f]{1,8})&$"));
        if (const auto match = color.match(text); match.hasMatch())
            return Value::color(match.captured(1).toUInt(nullptr, 16));
        if (text.startsWith(QLatin1String("Picture "), Qt::CaseInsensitive) && unquoted(text.mid(8).trimmed(), string)) {
            try {
                return pictureOf(string);
            } catch (const runtime::Error &) {
                // The error from pictureOf names no line, so one that does takes its place.
                fail(QStringLiteral("image illisible"));
            }
        }
        static const QRegularExpression integer(QStringLiteral("^-?[0-9]+$"));
        bool ok = false;
        if (integer.match(text).hasMatch()) {
            const qlonglong number = text.toLongLong(&ok);
            // Whole numbers beyond 32 bits go on to be read as a double: 2147483647 stays an
            // integer, 2147483648 becomes a double.
            if (ok && number >= INT32_MIN && number <= INT32_MAX)
                return int32_t(number);
        }
        const double number = text.toDouble(&ok);
        if (ok && std::isfinite(number))
            return number;
        fail(text);
    }

    QStringList lines_;
    qsizetype index_ = 0;
};

qsizetype PropertyBag::indexOf(const QString &name) const
{
    for (qsizetype i = 0; i < entries_.size(); ++i)
        if (entries_[i].first.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

Value PropertyBag::ReadProperty(const QString &name, const Value &defaultValue) const
{
    const qsizetype index = indexOf(name);
    // The default should be the one given to WriteProperty, which leaves out values equal to it.
    return index < 0 ? defaultValue : entries_[index].second;
}

void PropertyBag::WriteProperty(const QString &name, const Value &value, const Value &defaultValue)
{
    if (!isKeyName(name))
        raiseError(runtime::InvalidProcedureCall);
    const qsizetype index = indexOf(name);
    // An Empty default means there is none to compare with, so the value is stored. A value equal
    // to its default is not kept, and an older entry goes: writing True with the default True
    // removes an earlier False.
    const bool stored = !value.isEmpty() && !value.isMissing() && (defaultValue.isEmpty() || !(value == defaultValue));
    if (!stored) {
        if (index >= 0)
            entries_.removeAt(index);
    } else if (index >= 0) {
        // The entry keeps its place and the spelling of its key, so the order of the text stays
        // stable.
        entries_[index].second = value;
    } else {
        entries_.append({name, value});
    }
}

bool PropertyBag::contains(const QString &name) const { return indexOf(name) >= 0; }

QStringList PropertyBag::keys() const
{
    QStringList names;
    for (const auto &entry : entries_)
        names.append(entry.first);
    return names;
}

QString PropertyBag::toText(int indent) const
{
    const QString margin(indent, QLatin1Char(' '));
    QString text;
    for (const auto &[key, value] : entries_) {
        if (value.type() == Value::Type::Font) {
            text += margin + QStringLiteral("BeginProperty ") + key + QLatin1Char('\n');
            text += fontFields(value.toFont()).toText(indent + 3);
            text += margin + QStringLiteral("EndProperty\n");
        } else {
            text += margin + key + QStringLiteral(" = ") + valueText(value) + QLatin1Char('\n');
        }
    }
    return text;
}

PropertyBag PropertyBag::fromText(const QString &text)
{
    DesignTextReader reader(text);
    return reader.bagUntil({});
}

QString designText(const QList<DesignEntry> &entries)
{
    // Dotted names without spaces, since parseDesignText separates the two words after Begin at
    // whitespace.
    static const QRegularExpression progId(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*(\\.[A-Za-z_][A-Za-z0-9_]*)*$"));
    QString text;
    for (const DesignEntry &entry : entries) {
        if (!progId.match(entry.progId).hasMatch() || !isKeyName(entry.name))
            raiseError(runtime::InvalidProcedureCall, {}, entry.progId + QLatin1Char(' ') + entry.name);
        text += QStringLiteral("Begin %1 %2\n").arg(entry.progId, entry.name);
        text += entry.bag.toText(3);
        text += QStringLiteral("End\n");
    }
    return text;
}

QList<DesignEntry> parseDesignText(const QString &text)
{
    static const QRegularExpression begin(QStringLiteral("^Begin\\s+(\\S+)\\s+(\\S+)$"));
    DesignTextReader reader(text);
    QList<DesignEntry> entries;
    while (!reader.atEnd()) {
        const auto match = begin.match(reader.peek());
        if (!match.hasMatch())
            reader.fail(reader.peek());
        // Taken before bagUntil starts, so that a missing End is reported at this line.
        reader.take();
        DesignEntry entry{match.captured(1), match.captured(2), reader.bagUntil(QStringLiteral("End"))};
        reader.take();
        entries.append(std::move(entry));
    }
    return entries;
}

void saveDesignFile(const QString &path, const QList<DesignEntry> &entries)
{
    // QSaveFile replaces the target only on commit, so the old file remains when designText raises
    // or a write fails.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(designText(entries).toUtf8()) < 0 || !file.commit())
        raiseError(runtime::PathFileAccessError, {}, path);
}

QList<DesignEntry> loadDesignFile(const QString &path)
{
    QFile file(path);
    // Tested first so that a missing file is told apart from one that cannot be opened.
    if (!file.exists())
        raiseError(runtime::FileNotFound, {}, path);
    if (!file.open(QIODevice::ReadOnly))
        raiseError(runtime::PathFileAccessError, {}, path);
    return parseDesignText(QString::fromUtf8(file.readAll()));
}

} // namespace platform::controls
