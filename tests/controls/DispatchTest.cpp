#include "ProbeControl.h"

#include "tests/support/TestEnvironment.h"

using namespace platform::controls;
using platform::forms::Picture;
using platform::runtime::Error;
using probe::ProbeControl;

class DispatchTest : public testsupport::TestEnvironment {
protected:
    ProbeControl control;

    int32_t errorOf(const std::function<void()> &call)
    {
        try {
            call();
        } catch (const Error &error) {
            return error.number();
        }
        return 0;
    }
};

TEST_F(DispatchTest, OptionalArgumentsTakeTheirDefaultsAndByReferenceOnesComeBackChanged)
{
    control.initNew();
    Value text; // an empty text passed by reference becomes the name the control chose
    Arguments args{Argument::byRef(text)};
    EXPECT_EQ(control.callMethod(probe::idAddItem, args).toLong(), 2);
    EXPECT_EQ(text.toString(), QStringLiteral("Item2"));
    EXPECT_EQ(control.items.back(), QStringLiteral("Item2/60"));

    Value byValue(QString{});
    control.callMethod(probe::idAddItem, {Argument(byValue), Argument(int32_t(80))});
    EXPECT_TRUE(byValue.toString().isEmpty()); // by value: the caller's copy stays
    control.callMethod(probe::idAddItem, {Argument(), Argument(int32_t(90))}); // left out in the middle
    EXPECT_EQ(control.items.back(), QStringLiteral("Item4/90"));
}

TEST_F(DispatchTest, IndexedPropertiesLetAndGetAndRaiseSubscriptOutOfRange)
{
    control.initNew();
    control.letProperty(probe::idItem, QStringLiteral("changed"), {Argument(int32_t(1))});
    EXPECT_EQ(control.getProperty(probe::idItem, {Argument(int16_t(1))}).toString(), QStringLiteral("changed"));
    EXPECT_EQ(errorOf([&] { control.getProperty(probe::idItem, {Argument(int32_t(2))}); }), 9);
    EXPECT_EQ(errorOf([&] { control.letProperty(probe::idItem, QStringLiteral("x"), {Argument(int32_t(0))}); }), 9);
    EXPECT_EQ(control.items, QVector<QString>{QStringLiteral("changed")});
}

TEST_F(DispatchTest, MisuseRaisesTheRuntimeErrorNumbers)
{
    const struct {
        const char *what;
        std::function<void()> call;
        int32_t number;
    } cases[] = {
        {"unknown member", [&] { control.getProperty(0x7777); }, 438},
        {"let on a read-only property", [&] { control.letProperty(probe::idCount, int32_t(3)); }, 438},
        {"set on a value property", [&] { control.setProperty(probe::idSelected, Picture()); }, 438},
        {"missing index", [&] { control.getProperty(probe::idItem); }, 450},
        {"too many arguments", [&] { control.getProperty(probe::idCount, {Argument(int32_t(1))}); }, 450},
        {"text that is no number", [&] { control.letProperty(probe::idSelected, QStringLiteral("abc")); }, 13},
        {"number beyond a Long", [&] { control.letProperty(probe::idSelected, 3e10); }, 6},
        {"Integer overflow of the field", [&] { control.letProperty(probe::idSelected, int32_t(40000)); }, 6},
        {"number for a picture", [&] { control.setProperty(probe::idPicture, int32_t(1)); }, 13},
    };
    for (const auto &c : cases)
        EXPECT_EQ(errorOf(c.call), c.number) << c.what;
}

TEST_F(DispatchTest, NamesResolveWithoutRegardToCase)
{
    EXPECT_EQ(control.idOfName(QStringLiteral("additem")), probe::idAddItem);
    EXPECT_EQ(errorOf([&] { control.idOfName(QStringLiteral("Nope")); }), 438);
}

TEST_F(DispatchTest, EventArgumentsAreByReferenceAndTheControlDecidesWhatItKeeps)
{
    std::vector<int> seen;
    const int connection = control.connectEvents([&](DispId id, const QString &name, Arguments &args) {
        EXPECT_EQ(id, probe::idPressed);
        EXPECT_EQ(name, QStringLiteral("Pressed"));
        seen.push_back(args[0].value().toInteger());
        args[0].assign(int16_t(99)); // lost: the control takes the new value afterwards
    });
    control.letProperty(probe::idSelected, int32_t(3));
    control.letProperty(probe::idSelected, int32_t(3));
    EXPECT_EQ(seen, (std::vector<int>{0, 3}));
    EXPECT_EQ(control.previous, 3);
    control.disconnectEvents(connection);
    control.letProperty(probe::idSelected, int32_t(4));
    EXPECT_EQ(seen.size(), 2u);
}

TEST_F(DispatchTest, PicturesAreAssignedAsObjects)
{
    QImage image(3, 5, QImage::Format_ARGB32);
    image.fill(Qt::blue);
    control.setProperty(probe::idPicture, Picture(image));
    const Picture back = control.getProperty(probe::idPicture).toPicture();
    EXPECT_EQ(back.pixelWidth(), 3);
    EXPECT_EQ(back.Width(), 79); // HIMETRIC at 96 dpi
    control.setProperty(probe::idPicture, Value()); // Empty sets Nothing
    EXPECT_TRUE(control.picture.isNothing());
}
