#include "platform/forms/Form.h"
#include "platform/forms/TextBox.h"

#include "platform/runtime/Error.h"

#include "tests/support/TestEnvironment.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QtTest/QTest>

#include <gtest/gtest.h>

using namespace platform::forms;

namespace {

class TextBoxTest : public testsupport::TestEnvironment {
protected:
    TextBoxTest()
    {
        box.onChange = [this] { changes.push_back(box.text()); };
    }

    Form form;
    TextBox &box = form.add<TextBox>(QStringLiteral("Text1"));
    std::vector<QString> changes;
};

class RecordingHandler : public LinkHandler {
public:
    void linkModeChanging(TextBox &box, int mode) override
    {
        calls.push_back(QStringLiteral("mode %1->%2 %3").arg(box.linkMode()).arg(mode).arg(box.linkTopic()));
        if (refuse)
            platform::runtime::raiseError(platform::runtime::DdeMethodFailed);
    }
    void linkPoke(TextBox &box) override { calls.push_back(QStringLiteral("poke ") + box.text()); }
    void linkModeChanging(Form &, int mode) override { calls.push_back(QStringLiteral("source %1").arg(mode)); }

    std::vector<QString> calls;
    bool refuse = false;
};

} // namespace

TEST_F(TextBoxTest, ChangeIsRaisedForEveryNewTextFromCodeOrUser)
{
    box.setText(QStringLiteral("Undo"));
    box.setText(QStringLiteral("Undo"));
    box.setText(QString());
    form.show();
    box.setFocus();
    QTest::keyClicks(box.widget()->focusProxy(), QStringLiteral("ab"));
    EXPECT_EQ(changes, (std::vector<QString>{"Undo", "", "a", "ab"}));
    EXPECT_EQ(box.text(), QStringLiteral("ab"));
    form.unload();
}

TEST_F(TextBoxTest, MaxLengthCutsLongTextsAndStopsTyping)
{
    box.setMaxLength(32);
    box.setText(QString(40, QLatin1Char('x')));
    EXPECT_EQ(box.text(), QString(32, QLatin1Char('x')));
    form.show();
    box.setFocus();
    QTest::keyClicks(box.widget()->focusProxy(), QStringLiteral("yy"));
    EXPECT_EQ(box.text().size(), 32);

    box.setMultiLine(true);
    box.setText(QStringLiteral("abc"));
    box.setMaxLength(4);
    box.setSelStart(3);
    QTest::keyClicks(box.widget()->focusProxy(), QStringLiteral("de"));
    EXPECT_EQ(box.text(), QStringLiteral("abcd"));
    form.unload();
}

TEST_F(TextBoxTest, MultiLineKeepsCrLfAndCountsSelectionInIt)
{
    box.setMultiLine(true);
    box.setScrollBars(3);
    const QString log = QStringLiteral("Ligne 1\r\nLigne 2\r\nLigne 3");
    box.setText(log);
    EXPECT_EQ(box.text(), log);
    auto *editor = qobject_cast<QPlainTextEdit *>(box.widget()->focusProxy());
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->toPlainText(), QStringLiteral("Ligne 1\nLigne 2\nLigne 3"));
    EXPECT_EQ(editor->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);

    box.setSelStart(int(log.size())); // the caret at the end shows the last line
    EXPECT_EQ(box.selStart(), log.size());
    box.setSelStart(9);
    box.setSelLength(7);
    EXPECT_EQ(box.selText(), QStringLiteral("Ligne 2"));

    form.show();
    box.setSelStart(int(log.size()));
    box.setSelLength(0);
    QTest::keyClick(editor, Qt::Key_Return);
    QTest::keyClicks(editor, QStringLiteral("4"));
    EXPECT_EQ(box.text(), log + QStringLiteral("\r\n4"));
    form.unload();
}

TEST_F(TextBoxTest, GettingTheFocusRaisesGotFocus)
{
    TextBox &other = form.add<TextBox>(QStringLiteral("Text2"));
    int got = 0;
    box.onGotFocus = [&] {
        ++got;
        box.setSelStart(0);
        box.setSelLength(int(box.text().size()));
    };
    box.setText(QStringLiteral("Photos"));
    form.show();
    QCoreApplication::processEvents(); // the window system makes the window active
    ASSERT_TRUE(form.widget()->isActiveWindow());
    other.setFocus();
    got = 0;
    box.setFocus();
    EXPECT_EQ(got, 1);
    EXPECT_EQ(box.selText(), QStringLiteral("Photos"));
    form.unload();
}

TEST_F(TextBoxTest, SelectionOfTheWholeText)
{
    box.setText(QStringLiteral("Photos"));
    box.setSelStart(0);
    box.setSelLength(int(box.text().size()));
    EXPECT_EQ(box.selText(), QStringLiteral("Photos"));
    box.setSelText(QStringLiteral("New"));
    EXPECT_EQ(box.text(), QStringLiteral("New"));
    EXPECT_EQ(box.selStart(), 3);
}

TEST_F(TextBoxTest, TextFromALinkRaisesChangeUnderTheEventLoopsRules)
{
    Form other;
    box.onChange = [this] {
        changes.push_back(box.text());
        if (box.text().toUpper() == QStringLiteral("QUIT"))
            End();
    };
    const int code = Program::run([&] {
        other.show();
        form.show();
        box.receiveLinkText(QStringLiteral("POS120|2400"));
        EXPECT_FALSE(Program::ended());
        EXPECT_EQ(static_cast<QLineEdit *>(box.widget()->focusProxy())->text(), QStringLiteral("POS120|2400"));
        box.receiveLinkText(QStringLiteral("Quit"));
        EXPECT_TRUE(Program::ended());
    });
    EXPECT_EQ(code, 0);
    EXPECT_FALSE(other.loaded());
    EXPECT_EQ(changes, (std::vector<QString>{"POS120|2400", "Quit"}));
}

TEST_F(TextBoxTest, LinkSettingsAreStoredAndHandedToTheInstalledHandler)
{
    int linkChanges = 0;
    box.linkChanged.connect([&] { ++linkChanges; });
    box.setLinkTopic(QStringLiteral("Haltrix|Undo"));
    box.setLinkItem(QStringLiteral("Commande"));
    box.setLinkMode(vbLinkAutomatic); // no handler: stored only
    EXPECT_EQ(box.linkMode(), vbLinkAutomatic);
    EXPECT_EQ(linkChanges, 3);
    try {
        box.linkPoke();
        ADD_FAILURE() << "a poke without DDE layer succeeded";
    } catch (const platform::runtime::Error &error) {
        EXPECT_EQ(error.number(), platform::runtime::DdeMethodFailed);
    }

    RecordingHandler handler;
    setLinkHandler(&handler);
    box.setLinkMode(vbLinkNone);
    box.setText(QStringLiteral("Quit"));
    box.linkPoke();
    handler.refuse = true;
    EXPECT_THROW(box.setLinkMode(vbLinkAutomatic), platform::runtime::Error);
    EXPECT_EQ(box.linkMode(), vbLinkNone); // a refused link keeps the old mode
    form.setLinkTopic(QStringLiteral("Undo"));
    form.setLinkMode(vbLinkSource);
    setLinkHandler(nullptr);
    EXPECT_EQ(handler.calls, (std::vector<QString>{"mode 1->0 Haltrix|Undo", "poke Quit", "mode 0->1 Haltrix|Undo",
                                                   "source 1"}));
    EXPECT_EQ(form.linkMode(), vbLinkSource);
}
