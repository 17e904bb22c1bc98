#include "platform/dde/FormLinks.h"
#include "platform/forms/Form.h"
#include "platform/forms/TextBox.h"
#include "platform/runtime/App.h"
#include "platform/runtime/Error.h"
#include "tests/support/TestEnvironment.h"

#include <QCoreApplication>

using namespace platform;
using forms::TextBox;

namespace {

// In one process both ends answer within a few rounds of messages.
template <class Condition>
bool pumpUntil(Condition done)
{
    for (int round = 0; round < 200 && !done(); ++round)
        runtime::DoEvents();
    return done();
}

int errorNumberOf(const std::function<void()> &step)
{
    try {
        step();
    } catch (const runtime::Error &error) {
        return error.number();
    }
    return 0;
}

} // namespace

class FormLinksTest : public testsupport::TestEnvironment {
protected:
    dde::FormLinks links;
    std::unique_ptr<forms::Form> source = std::make_unique<forms::Form>();
    forms::Form client;
    TextBox &Commande = source->add<TextBox>(QStringLiteral("Commande"));
    TextBox &DDETool = client.add<TextBox>(QStringLiteral("DDETool"));
    QStringList sourceChanges, clientChanges;

    void SetUp() override
    {
        Commande.onChange = [this] { sourceChanges << Commande.text(); };
        DDETool.onChange = [this] { clientChanges << DDETool.text(); };
        source->setLinkTopic(QStringLiteral("Undo"));
        source->setLinkMode(forms::vbLinkSource);
        DDETool.setLinkProcess(QCoreApplication::applicationPid());
    }

    void link(const QString &item = QStringLiteral("Commande"))
    {
        DDETool.setLinkTopic(runtime::App::exeName() + QStringLiteral("|Undo"));
        DDETool.setLinkItem(item);
        DDETool.setLinkMode(forms::vbLinkAutomatic);
    }
};

TEST_F(FormLinksTest, ATextBoxLinkedToAFormFollowsItsTextBoxBothWays)
{
    Commande.setText(QStringLiteral("prêt"));
    link();
    EXPECT_EQ(DDETool.text(), QStringLiteral("prêt"));

    Commande.setText(QStringLiteral("Undo"));
    ASSERT_TRUE(pumpUntil([&] { return DDETool.text() == QLatin1String("Undo"); }));
    EXPECT_EQ(clientChanges, (QStringList{QStringLiteral("prêt"), QStringLiteral("Undo")}));

    DDETool.setText(QStringLiteral("POS120|2400"));
    DDETool.linkPoke();
    ASSERT_TRUE(pumpUntil([&] { return Commande.text() == QLatin1String("POS120|2400"); }));
    EXPECT_EQ(sourceChanges.last(), QStringLiteral("POS120|2400"));
}

TEST_F(FormLinksTest, BoxesAreOfferedByNameAndByTheirOwnLinkItem)
{
    TextBox &hidden = source->add<TextBox>(QStringLiteral("Text1"));
    hidden.setLinkItem(QStringLiteral("Etat"));
    hidden.setText(QStringLiteral("un"));
    link(QStringLiteral("etat"));
    EXPECT_EQ(DDETool.text(), QStringLiteral("un"));
    hidden.setText(QStringLiteral("deux"));
    ASSERT_TRUE(pumpUntil([&] { return DDETool.text() == QLatin1String("deux"); }));

    DDETool.setLinkMode(forms::vbLinkNone);
    link(QStringLiteral("TEXT1"));
    EXPECT_EQ(DDETool.text(), QStringLiteral("deux"));
}

TEST_F(FormLinksTest, RefusedLinksLeaveTheBoxUnlinked)
{
    clock.setIdleStep(1.0);
    EXPECT_EQ(errorNumberOf([&] { link(QStringLiteral("Absent")); }), runtime::DdeMethodFailed);
    EXPECT_EQ(DDETool.linkMode(), forms::vbLinkNone);
    EXPECT_EQ(errorNumberOf([&] { DDETool.setLinkMode(forms::vbLinkManual); }), runtime::InvalidPropertyValue);
    EXPECT_EQ(errorNumberOf([&] { DDETool.linkPoke(); }), runtime::DdeMethodFailed);
    DDETool.setLinkTopic(QStringLiteral("Absent|Undo"));
    DDETool.setLinkItem(QStringLiteral("Commande"));
    DDETool.setLinkTimeout(20);
    const QDateTime before = clock.now();
    EXPECT_EQ(errorNumberOf([&] { DDETool.setLinkMode(forms::vbLinkAutomatic); }), runtime::DdeMethodFailed);
    EXPECT_EQ(before.msecsTo(clock.now()), 2000);
}

TEST_F(FormLinksTest, TheSourceEndsWithItsForm)
{
    link();
    source.reset(); // the form and its boxes go away while the link is open
    ASSERT_TRUE(pumpUntil([&] { return errorNumberOf([&] { DDETool.linkPoke(); }) != 0; }));
    clock.setIdleStep(1.0);
    EXPECT_EQ(errorNumberOf([&] { DDETool.setLinkMode(forms::vbLinkNone); DDETool.setLinkMode(1); }),
              runtime::DdeMethodFailed);
}
