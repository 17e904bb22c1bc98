// A control on a form: a window with a name, an index when it belongs to a
// control array, and the container it sits in (the form or a container control).
// Geometry is relative to the container's client area, in twips.
#pragma once

#include "Window.h"

#include <QString>

namespace platform::forms {

class Form;

class Control : public Window {
public:
    const QString &name() const { return name_; }
    // Index in its control array; -1 for a control that is not in an array.
    int index() const { return index_; }
    Form &form() const { return *form_; }
    Window &container() const { return *container_; }

    QString tag() const { return tag_; }
    void setTag(const QString &tag) { tag_ = tag; }

    void setFocus();
    // 0 brings the control to the front of its container, 1 sends it to the back.
    void zOrder(int position = 0);

protected:
    Control(OleColor backColor, OleColor foreColor);

    // The form's load state changed (timers run only while their form is loaded).
    virtual void formLoadChanged(bool loaded);
    // The control joined its form (its widget is in place).
    virtual void attached() {}

private:
    friend class Form;
    void attach(Form &form, const QString &name, int index, Window &container);

    Form *form_ = nullptr;
    Window *container_ = nullptr;
    QString name_;
    int index_ = -1;
    QString tag_;
};

} // namespace platform::forms
