// The one failure type of the system: an error number (signed 32 bits, as the
// disc services' result codes are), the component that raised it and a text for
// the user. Every layer raises it; handlers read number and description back.
#pragma once

#include <QString>

#include <cstdint>
#include <exception>
#include <string>

namespace platform::runtime {

// Error numbers of the language runtime that the programs rely on.
enum StandardError : int32_t {
    InvalidProcedureCall = 5,
    Overflow = 6,
    SubscriptOutOfRange = 9,
    TypeMismatch = 13,
    FileNotFound = 53,
    PermissionDenied = 70,
    PathFileAccessError = 75,
    PathNotFound = 76,
    InvalidPropertyValue = 380,
    DdeMethodFailed = 285, // the other application did not answer a link request
};

class Error : public std::exception {
public:
    Error(int32_t number, QString description = {}, QString source = {});

    int32_t number() const noexcept { return number_; }
    const QString &description() const noexcept { return description_; }
    const QString &source() const noexcept { return source_; }
    const char *what() const noexcept override { return what_.c_str(); }

private:
    int32_t number_;
    QString description_;
    QString source_;
    std::string what_;
};

// The runtime's own text for one of its error numbers ("" when it has none).
QString standardErrorText(int32_t number);

// Raises an Error; an empty description takes the runtime's text for the number.
[[noreturn]] void raiseError(int32_t number, const QString &description = {},
                             const QString &source = {});

// Runs one step whose failure the caller chose to ignore; returns whether it succeeded.
template <class Step>
bool ignoreFailure(Step &&step)
{
    try {
        step();
        return true;
    } catch (const Error &) {
        return false;
    }
}

} // namespace platform::runtime
