// The property bag a host hands to a control to keep its design values, and its
// text form.
//
// A control writes each property with the value its new instance would have as
// the default; a value equal to its default is not stored, so a bag holds only
// what differs from a new control. Keys compare without regard to case and keep
// the order of their first writing.
//
// The text form is one line a key, "Key = value", readable and typed by its
// syntax: 120 (Long), 1.5 (Double, with a point), True / False, "text" (JSON-style
// escapes), &H00E0F0F0& (colour), Picture "<base64 PNG, or ICO for an icon>", and a
// font as a block between "BeginProperty Key" and "EndProperty". A window's design
// values are the bags of its controls, each between "Begin <ProgID> <name>" and
// "End"; that file is written beside its target and renamed over it, so a failed
// save leaves the previous file whole.
#pragma once

#include "Value.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <utility>

namespace platform::controls {

class PropertyBag {
public:
    // The stored value, or defaultValue when the key is not stored.
    Value ReadProperty(const QString &name, const Value &defaultValue = {}) const;
    // Stores value unless it equals defaultValue (an Empty default stores always).
    // A key must be a name of letters, digits and "_" (InvalidProcedureCall 5).
    void WriteProperty(const QString &name, const Value &value, const Value &defaultValue = {});

    bool contains(const QString &name) const;
    QStringList keys() const;
    bool isEmpty() const { return entries_.isEmpty(); }
    bool operator==(const PropertyBag &other) const = default;

    QString toText(int indent = 0) const;
    // Raises InvalidPropertyValue (380) naming the line that cannot be read.
    static PropertyBag fromText(const QString &text);

private:
    friend class DesignTextReader;
    qsizetype indexOf(const QString &name) const;
    QList<std::pair<QString, Value>> entries_;
};

// The design values of one window: its controls in order, each with its bag.
struct DesignEntry {
    QString progId;
    QString name;
    PropertyBag bag;
    bool operator==(const DesignEntry &other) const = default;
};

// A program identifier or a control name that the text form cannot hold raises
// InvalidProcedureCall (5), before anything is written.
QString designText(const QList<DesignEntry> &entries);
QList<DesignEntry> parseDesignText(const QString &text);
// UTF-8 files; failures raise the runtime's file errors (53, 75) or 380.
void saveDesignFile(const QString &path, const QList<DesignEntry> &entries);
QList<DesignEntry> loadDesignFile(const QString &path);

} // namespace platform::controls
