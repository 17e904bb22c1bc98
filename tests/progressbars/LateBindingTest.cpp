// A host that binds late: it loads the library file and drives the controls by
// program identifier and dispatch identifier alone.
#include "platform/controls/UserControl.h"
#include "tests/support/TestEnvironment.h"

using namespace platform::controls;

class LateBindingTest : public testsupport::TestEnvironment {};

TEST_F(LateBindingTest, TheLibraryRegistersItsControlsWhenLoaded)
{
    // The lookup must find nothing at first, so nothing in this process may have registered the
    // controls before the test runs.
    EXPECT_EQ(ComponentRegistry::instance().findClass(QStringLiteral("Qorv7Bar.Qorv7ProgressBar")), nullptr);
    ComponentRegistry::loadLibrary(QStringLiteral("Qorv7Bar"));
    for (const char *progId : {"Qorv7Bar.Qorv7ProgressBar", "Qorv7Bar.Qorv7ProgressLarge", "Qorv7Bar.Qorv7BarWait",
                               "Qorv7Bar.Qorv7CalcProgressBar"})
        EXPECT_NE(ComponentRegistry::instance().findClass(QString::fromLatin1(progId)), nullptr) << progId;

    // create takes a class identifier in braces as well as a program identifier; this one is the
    // class of Qorv7ProgressBar.
    auto bar = ComponentRegistry::instance().create(QStringLiteral("{4D1983D5-6472-49A3-B660-D43DFB3B20FA}"));
    bar->initNew();
    bar->setExtent(3000, 900);
    // The number is written out because the header with the named dispatch identifiers is not
    // included here.
    bar->letProperty(0x68030000, int32_t(50));
    EXPECT_EQ(bar->getProperty(0x68030000).toLong(), 50);
    // The 900 asked for is not taken over: the control keeps its height of 230.
    EXPECT_DOUBLE_EQ(bar->Height(), 230);
    EXPECT_EQ(bar->controlClass()->typeLibrary->name, QStringLiteral("Qorv7Bar"));
}
