// A tab strip on the offscreen screen, with its events recorded.
#pragma once

#include "tabstrip/QorvTab.h"

#include "tests/support/TestEnvironment.h"

#include <QCoreApplication>
#include <QMouseEvent>

#include <functional>
#include <vector>

namespace tabtest {

using namespace platform::controls;
using platform::runtime::RGB;
using namespace tabstrip;

// Opens the protected handlers to the tests.
class TestTab : public QorvTab {
public:
    using QorvTab::AccessKeyPress;
};

// Holds copies of the argument values, so a record outlives the call that raised the event.
struct RaisedEvent {
    DispId id;
    std::vector<Value> args;
};

class TabStripFixture : public testsupport::TestEnvironment {
protected:
    TabStripFixture()
    {
        tab.connectEvents([this](DispId id, const QString &, Arguments &args) {
            RaisedEvent event{id, {}};
            // Copied before onEvent runs, so what a handler assigns to an argument does not show
            // in the record.
            for (const Argument &argument : args)
                event.args.push_back(argument.value());
            events.push_back(event);
            if (onEvent)
                onEvent(id, args);
        });
    }
    // Unloads while events and onEvent still exist. Both are declared after tab and destroyed
    // before it, and the connected lambda uses them.
    ~TabStripFixture() override { tab.unload(); }

    // A new instance of W x H pixels with the given tab widths (captions "Tab1"...).
    void place(int width, int height, std::vector<int32_t> widths)
    {
        tab.initNew();
        // Extents count 15 units to the pixel, so a width of 300 becomes 4500.
        tab.setExtent(width * 15.0, height * 15.0);
        for (size_t i = 0; i < widths.size(); ++i) {
            // initNew has already made tab 1, so the first width goes to it and the others add
            // tabs: {60, 60, 60} needs two AddTab calls.
            if (i == 0)
                tab.setTabWidth(1, widths[0]);
            else
                tab.AddTab(widths[i]);
        }
        // Drops whatever the setup raised, so a test counts from 0.
        events.clear();
    }

    int count(DispId id) const
    {
        int n = 0;
        for (const RaisedEvent &event : events)
            n += event.id == id;
        return n;
    }

    void mouse(QEvent::Type type, QPoint point, Qt::MouseButton button = Qt::NoButton)
    {
        // A release reports the buttons still held afterwards, which here is none.
        const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
        QMouseEvent event(type, QPointF(point), tab.mapToGlobal(QPointF(point)), button, buttons, Qt::NoModifier);
        // Delivered at once and straight to the strip, so the point may also lie outside it.
        QCoreApplication::sendEvent(&tab, &event);
    }
    void moveTo(QPoint point) { mouse(QEvent::MouseMove, point); }
    void press(QPoint point) { mouse(QEvent::MouseButtonPress, point, Qt::LeftButton); }

    void key(int qtKey)
    {
        QKeyEvent event(QEvent::KeyPress, qtKey, Qt::NoModifier);
        QCoreApplication::sendEvent(&tab, &event);
    }

    void focus(bool in)
    {
        QFocusEvent event(in ? QEvent::FocusIn : QEvent::FocusOut);
        QCoreApplication::sendEvent(&tab, &event);
    }

    TestTab tab;
    std::vector<RaisedEvent> events;
    std::function<void(DispId, Arguments &)> onEvent;
};

} // namespace tabtest
