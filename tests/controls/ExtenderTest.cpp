#include "ProbeControl.h"

#include "platform/controls/Extender.h"
#include "platform/forms/Form.h"
#include "platform/forms/Label.h"
#include "tests/support/TestEnvironment.h"

using namespace platform::controls;
using probe::ProbeControl;

namespace {

class ExtenderTest : public testsupport::TestEnvironment {
protected:
    Extender &placeProbe(double width = 3000)
    {
        Extender &host = form.add<Extender>(QStringLiteral("Probe1"));
        host.move(300, 450, width, 1500);
        host.create(QStringLiteral("ProbeLib.ProbeControl"));
        return host;
    }
    ProbeControl &probeOf(Extender &host) { return dynamic_cast<ProbeControl &>(*host.object()); }

    platform::forms::Form form;
};

TEST_F(ExtenderTest, TheHostedControlTakesTheExtendersSize)
{
    Extender &host = placeProbe();
    ProbeControl &probe = probeOf(host);
    EXPECT_EQ(probe.items, QVector<QString>{QStringLiteral("first")}); // placed anew
    EXPECT_DOUBLE_EQ(probe.Width(), 3000);
    host.setWidth(4500);
    EXPECT_DOUBLE_EQ(probe.Width(), 4500);
    EXPECT_EQ(probe.width(), platform::forms::toPixelsX(4500));
    EXPECT_EQ(host.widget()->x(), platform::forms::toPixelsX(300));
}

TEST_F(ExtenderTest, TheFormGivesItsColoursAndFont)
{
    form.setBackColor(0x00C06040);
    form.setFont(platform::forms::Font(QStringLiteral("Arial"), 12, true));
    const AmbientProperties &ambient = probeOf(placeProbe()).Ambient();
    EXPECT_EQ(ambient.BackColor, 0x00C06040);
    EXPECT_EQ(ambient.Font.name(), QStringLiteral("Arial"));
    EXPECT_DOUBLE_EQ(ambient.Font.size(), 12);
    EXPECT_TRUE(ambient.Font.bold());
    EXPECT_EQ(ambient.DisplayName, QStringLiteral("Probe1"));
}

TEST_F(ExtenderTest, PropertiesAndEventsPassThrough)
{
    Extender &host = placeProbe();
    QString raised;
    int16_t previous = -1;
    host.onEvent = [&](const QString &name, Arguments &args) {
        raised = name;
        previous = args.at(0).value().toInteger();
    };
    host.letProperty(probe::idSelected, int32_t(3));
    EXPECT_EQ(host.getProperty(probe::idSelected).toLong(), 3);
    EXPECT_EQ(raised, QStringLiteral("Pressed"));
    EXPECT_EQ(previous, 0);
    EXPECT_EQ(host.getProperty(probe::idCount).toLong(), 1);
}

TEST_F(ExtenderTest, ControlsInsideLieOnTheHostedControl)
{
    Extender &host = placeProbe();
    auto &label = form.add<platform::forms::Label>(QStringLiteral("Label1"), -1, &host);
    EXPECT_EQ(label.widget()->parentWidget(), host.object());
}

TEST_F(ExtenderTest, AnUnknownIdentifierCannotBeCreated)
{
    Extender &host = form.add<Extender>(QStringLiteral("Nothing1"));
    try {
        host.create(QStringLiteral("NoLib.NoControl"));
        FAIL() << "created";
    } catch (const platform::runtime::Error &error) {
        EXPECT_EQ(error.number(), CannotCreateObject);
    }
    EXPECT_EQ(host.object(), nullptr);
}

} // namespace
