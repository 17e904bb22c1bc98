// A virtual X screen with a small window manager (Xvfb and openbox) for the tests
// that must see what only an X server shows: where a window really sits, its
// shape, whether it stays above, and clicks from outside (xdotool).
#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

#include <optional>

namespace xsession {

class XSession {
public:
    static constexpr int Width = 1024, Height = 768;

    XSession() = default;
    ~XSession();
    XSession(const XSession &) = delete;
    XSession &operator=(const XSession &) = delete;

    // Starts the server and the window manager; a message when it cannot.
    std::optional<QString> start();
    // The environment of a program shown on this screen.
    QProcessEnvironment environment() const;
    // Runs an X tool on this screen (at most a few seconds); its output, nullopt when it failed.
    std::optional<QString> run(const QString &program, const QStringList &arguments) const;

private:
    QProcess server_, manager_;
    QString display_;
};

// Where a window is and how large, as the X server has it.
struct Geometry {
    int x = 0, y = 0, width = 0, height = 0;
    bool operator==(const Geometry &) const = default;
};

} // namespace xsession
