// A widget that its control paints itself (images, lines, shapes, our own buttons).
#pragma once

#include <QPainter>
#include <QWidget>

#include <functional>

namespace platform::forms {

class PaintedWidget : public QWidget {
public:
    std::function<void(QPainter &)> paint;

protected:
    void paintEvent(QPaintEvent *) override
    {
        if (!paint)
            return;
        QPainter painter(this);
        paint(painter);
    }
};

} // namespace platform::forms
