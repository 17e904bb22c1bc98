#include <QApplication>
#include <QLocale>

#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    // Texts are compared as a French user sees them.
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    // No test looks at the machine's own optical drives; libburn's tests name pseudo-drives.
    if (!qEnvironmentVariableIsSet("DISCMASTER_LIBBURN_PSEUDO"))
        qputenv("DISCMASTER_LIBBURN_PSEUDO", "");
    QApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
