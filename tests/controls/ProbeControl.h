// A small control that exercises the hosting layer the way the libraries do.
#pragma once

#include "platform/controls/Parts.h"
#include "platform/controls/UserControl.h"
#include "platform/runtime/Conversions.h"
#include "platform/runtime/Error.h"

#include <QVector>

namespace probe {

using namespace platform::controls;
using platform::forms::Picture;

constexpr DispId idCount = 1, idItem = 2, idAddItem = 3, idSelected = 4, idPicture = 5;
constexpr DispId idPressed = 1;

class ProbeControl : public UserControl {
public:
    static const ControlClass &classInfo();

    ProbeControl() : UserControl(&classInfo()), piece(*this)
    {
        QImage red(2, 2, QImage::Format_ARGB32);
        red.fill(Qt::red);
        piece.setStretch(true);
        piece.setPicture(Picture(red));
        addMembers();
    }

    QVector<QString> items;
    int32_t selected = 0;
    int16_t previous = 0;
    Picture picture;
    int resizes = 0;
    int terminations = 0;
    ImagePart piece;

protected:
    void InitProperties() override { items = {QStringLiteral("first")}; }
    void ReadProperties(const PropertyBag &bag) override
    {
        selected = bag.ReadProperty(QStringLiteral("Selected"), int32_t(1)).toLong();
    }
    void WriteProperties(PropertyBag &bag) override
    {
        bag.WriteProperty(QStringLiteral("Selected"), selected, int32_t(1));
    }
    void Terminate() override { ++terminations; }
    void Resize() override
    {
        ++resizes;
        piece.Move(150, 0, Width() - 300, 150);
        setHeight(230);
    }

private:
    void addMembers();
    QString &item(const Value &index)
    {
        const int32_t i = index.toLong();
        if (i < 1 || i > items.size())
            platform::runtime::raiseError(platform::runtime::SubscriptOutOfRange);
        return items[i - 1];
    }
    void select(int32_t value)
    {
        selected = value;
        Value argument(previous);
        Arguments args{Argument::byRef(argument)};
        RaiseEvent(idPressed, args);
        previous = platform::runtime::CInt(value);
        PropertyChanged(QStringLiteral("Selected"));
    }
};

} // namespace probe
