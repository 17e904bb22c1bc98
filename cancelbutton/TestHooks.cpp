/*
 * Reads two environment variables once at start-up and, depending on them, adds hidden text boxes
 * to the cancel window or schedules a screenshot. The boxes work through the window's own
 * controls: text in one clicks the real button, and an event filter writes the window's place into
 * the other. With neither variable set, the window stays as it was built.
 */
#include "TestHooks.h"

#include "frmUndo.h"
#include "platform/forms/Program.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <QTimer>

namespace cancelbutton {

namespace {

namespace forms = platform::forms;

// Keeps the text box "Position" on the window's place.
class PositionWatch : public QObject {
public:
    PositionWatch(frmUndo &form, forms::TextBox &position) : QObject(form.widget()), form_(form), position_(position)
    {
        form.widget()->installEventFilter(this);
        update();
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Move) // read once the window's own twips followed
            QTimer::singleShot(0, this, [this] { update(); });
        // False lets the event go on to the window, which still has to handle its own move.
        return false;
    }

private:
    void update() { position_.setText(QStringLiteral("%1|%2").arg(form_.top()).arg(form_.left())); }

    frmUndo &form_;
    forms::TextBox &position_;
};

void addTestItems(frmUndo &form)
{
    auto &trial = form.add<forms::TextBox>(QStringLiteral("Essai"));
    trial.setVisible(false);
    trial.onChange = [&form, &trial] {
        if (trial.text() == QLatin1String("[Click]")) {
            form.BurnButton.click();
            // Should this raise onChange again, the empty text fails the comparison above, so
            // there is no second click.
            trial.setText(QString()); // ready for the next one
        }
    };
    auto &position = form.add<forms::TextBox>(QStringLiteral("Position"));
    position.setVisible(false);
    // The watch becomes a child of the form's widget, which deletes it; nothing else keeps a
    // pointer to it.
    new PositionWatch(form, position);
}

} // namespace

void installTestHooks(frmUndo &form)
{
    if (qgetenv("CANCELBUTTON_TEST_HOOKS") == "1")
        addTestItems(form);
    const QString screenshot = qEnvironmentVariable("CANCELBUTTON_SCREENSHOT");
    if (!screenshot.isEmpty()) {
        // With the widget as context, the timer does nothing once the window is gone.
        QTimer::singleShot(1000, form.widget(), [screenshot] {
            const bool saved = QGuiApplication::primaryScreen()->grabWindow(0).save(screenshot, "PNG");
            forms::Program::end(saved ? 0 : 1);
        });
    }
}

} // namespace cancelbutton
