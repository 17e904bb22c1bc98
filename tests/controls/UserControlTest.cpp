#include "ProbeControl.h"

#include "platform/controls/ComponentRegistry.h"
#include "tests/support/TestEnvironment.h"

#include <QTest>

using namespace platform::controls;
using platform::runtime::RGB;
using platform::runtime::Error;
using probe::ProbeControl;

namespace {
const ClassRegistration registration(ProbeControl::classInfo());
}

class UserControlTest : public testsupport::TestEnvironment {};

namespace {
class AccessProbe : public ProbeControl {
public:
    std::vector<int> pressed;

protected:
    void AccessKeyPress(int keyAscii) override { pressed.push_back(keyAscii); }
};
} // namespace

TEST_F(UserControlTest, AControlThatSetsItsOwnHeightInResizeKeepsIt)
{
    ProbeControl control;
    control.setExtent(3000, 500);
    EXPECT_DOUBLE_EQ(control.Width(), 3000);
    EXPECT_DOUBLE_EQ(control.Height(), 230);
    EXPECT_EQ(control.size(), QSize(200, 15));
    EXPECT_EQ(control.resizes, 2); // the host's size, then its own height
    control.setExtent(1500, 230);
    EXPECT_EQ(control.resizes, 3);
}

TEST_F(UserControlTest, PartsArePaintedInPixelsOverTheBackColour)
{
    ProbeControl control;
    control.setBackColor(RGB(0, 0, 255));
    control.setExtent(3000, 230);
    const QImage image = control.renderImage();
    EXPECT_EQ(image.pixelColor(5, 5), QColor(Qt::blue));   // left of the piece at 150 twips = 10 px
    EXPECT_EQ(image.pixelColor(10, 5), QColor(Qt::red));   // stretched piece from 10 px
    EXPECT_EQ(image.pixelColor(189, 5), QColor(Qt::red));  // to 10 + 180 px
    EXPECT_EQ(image.pixelColor(190, 5), QColor(Qt::blue));
    EXPECT_EQ(image.pixelColor(15, 11), QColor(Qt::blue)); // below its 150 twips
    control.piece.setVisible(false);
    EXPECT_EQ(control.renderImage().pixelColor(15, 5), QColor(Qt::blue));
}

TEST_F(UserControlTest, LifeCycleMarksChangesAndSavesOnlyWhatDiffers)
{
    ProbeControl control;
    QStringList reported;
    control.setPropertyChangedHandler([&](const QString &name) { reported.append(name); });
    PropertyBag bag;
    bag.WriteProperty(QStringLiteral("Selected"), int32_t(5));
    control.load(bag);
    EXPECT_EQ(control.selected, 5);
    control.letProperty(probe::idSelected, int32_t(1));
    control.letProperty(probe::idSelected, int32_t(1));
    EXPECT_EQ(reported, (QStringList{QStringLiteral("Selected"), QStringLiteral("Selected")}));
    EXPECT_EQ(control.changedProperties(), QStringList{QStringLiteral("Selected")});
    EXPECT_TRUE(control.save().isEmpty()); // 1 is the default
    EXPECT_TRUE(control.changedProperties().isEmpty());
    control.unload();
    control.unload();
    EXPECT_EQ(control.terminations, 1);
}

TEST_F(UserControlTest, ScaleConversions)
{
    ProbeControl control;
    control.setExtent(3000, 1500);
    control.setScaleMode(ScaleMode::Pixels);
    EXPECT_DOUBLE_EQ(control.ScaleWidth(), 200);
    EXPECT_DOUBLE_EQ(control.ScaleHeight(), 15.0 + 1.0 / 3.0); // the control fixed its height at 230
    EXPECT_NEAR(control.ScaleX(2540, ScaleMode::Himetric, ScaleMode::Pixels), 96, 1e-9);
    EXPECT_DOUBLE_EQ(control.ScaleY(1, ScaleMode::Inches, ScaleMode::Twips), 1440);
}

TEST_F(UserControlTest, RegistryCreatesByProgIdOrClassIdentifier)
{
    ComponentRegistry &registry = ComponentRegistry::instance();
    const ControlClass *info = registry.findClass(QStringLiteral("probelib.probecontrol"));
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->typeLibrary->helpString, QStringLiteral("Probe library"));
    auto byProgId = registry.create(QStringLiteral("ProbeLib.ProbeControl"));
    auto byClsid = registry.create(QStringLiteral("{AAAAAAAA-2222-3333-4444-555555555555}"));
    EXPECT_NE(dynamic_cast<ProbeControl *>(byProgId.get()), nullptr);
    EXPECT_NE(dynamic_cast<ProbeControl *>(byClsid.get()), nullptr);
    EXPECT_EQ(byClsid->controlClass(), info);
    try {
        registry.create(QStringLiteral("ProbeLib.Missing"));
        FAIL();
    } catch (const Error &error) {
        EXPECT_EQ(error.number(), 429);
    }
    try {
        ComponentRegistry::loadLibrary(QStringLiteral("NoSuchLibrary"));
        FAIL();
    } catch (const Error &error) {
        EXPECT_EQ(error.number(), 48);
    }
}

TEST_F(UserControlTest, AccessKeysWithAltReachTheControlFromAnywhereInItsWindow)
{
    QWidget window;
    auto *other = new QWidget(&window);
    auto *control = new AccessProbe;
    control->setParent(&window);
    other->setFocusPolicy(Qt::StrongFocus);
    control->setAccessKeys(QStringLiteral("dt"));
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    other->setFocus();
    QTest::keyClick(&window, Qt::Key_T, Qt::AltModifier);
    QTest::keyClick(&window, Qt::Key_X, Qt::AltModifier);
    QTest::keyClick(&window, Qt::Key_D, Qt::AltModifier);
    QTest::keyClick(&window, Qt::Key_D); // without Alt: an ordinary key
    EXPECT_EQ(control->pressed, (std::vector<int>{'t', 'd'}));
    control->setAccessKeys({});
    QTest::keyClick(&window, Qt::Key_T, Qt::AltModifier);
    EXPECT_EQ(control->pressed.size(), 2u);
}

TEST_F(UserControlTest, AColourThatNamesNoColourIsRefusedWhenSet)
{
    ProbeControl control;
    control.setBackColor(RGB(0, 0, 255));
    for (const platform::runtime::OleColor colour : {int32_t(0x01000000), int32_t(0x80000019), int32_t(0xFF000000)}) {
        try {
            control.setBackColor(colour);
            ADD_FAILURE() << std::hex << colour;
        } catch (const Error &error) {
            EXPECT_EQ(error.number(), 380) << std::hex << colour;
        }
        EXPECT_THROW(control.setForeColor(colour), Error);
    }
    EXPECT_EQ(control.BackColor(), RGB(0, 0, 255));
    control.setExtent(300, 150);
    EXPECT_EQ(control.renderImage().pixelColor(1, 1), QColor(Qt::blue));
}
