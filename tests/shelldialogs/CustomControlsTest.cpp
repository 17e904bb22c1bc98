#include "Probe.h"
#include "ScriptedItemDialog.h"

#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

using namespace shelldialogs;
namespace shell = platform::shell;

namespace {

class CustomControlsTest : public testsupport::TestEnvironment {
protected:
    CustomControlsTest()
    {
        shell::registerClass(shell::CLSID_FileOpenDialog, [this]() -> IUnknown * {
            dialog.AddRef();
            return dialog.asDialog();
        });
        dialog.results = {QStringLiteral("/tmp")};
    }
    ~CustomControlsTest() override
    {
        d.Clear();
        shell::unregisterClass(shell::CLSID_FileOpenDialog);
    }

    // The calls that made the controls at the last showing.
    QStringList built()
    {
        dialog.customizeCalls.clear();
        d.ShowOpen(0);
        return dialog.customizeCalls;
    }
    int32_t typeOf(int32_t id, int32_t *count = nullptr)
    {
        int32_t items = 0;
        const int32_t type = d.Controls_TypeOf(id, items);
        if (count)
            *count = items;
        return type;
    }

    testsupport::ScriptedItemDialog dialog;
    CmnDialogEx d;
    CmnDialogExProbe probe{d};
};

template <class T>
T as(const ControlValue &value)
{
    return std::get<T>(value);
}

} // namespace

TEST_F(CustomControlsTest, WhatADefinitionNeeds)
{
    EXPECT_TRUE(d.Controls_Add(0, 5, 9, QStringLiteral("Go")));
    EXPECT_FALSE(d.Controls_Add(0, 5, 4, QStringLiteral("X"))) << "5 is taken";
    EXPECT_FALSE(d.Controls_Add(0, 0x10000000, 9, QStringLiteral("Go")));
    EXPECT_FALSE(d.Controls_Add(0, 6, 2, QStringLiteral("Liste"))) << "a combo box needs items";
    EXPECT_FALSE(d.Controls_Add(0, 6, 2, QStringLiteral("Liste"), QStringList{})) << "an empty array holds none";
    EXPECT_FALSE(d.Controls_Add(0, 6, 8, QStringLiteral("  "), QStringList{QStringLiteral("a")})) << "a menu needs a label";
    EXPECT_FALSE(d.Controls_Add(0, 6, 4, QStringLiteral("   "))) << "blanks are no label";
    EXPECT_FALSE(d.Controls_Add(0, 6, 12, QStringLiteral("?")));
    EXPECT_FALSE(d.Controls_Add(0, 6, 0, QStringLiteral("groupe sans identifiant de groupe")));
    EXPECT_TRUE(d.Controls_Add(0, 6, 1, QStringLiteral("Graver")));
    EXPECT_FALSE(d.Controls_Add(0, 7, 1, QStringLiteral("Encore"))) << "one OK-button entry";
    EXPECT_TRUE(d.Controls_Add(0, 8, 10, QStringLiteral("Fermer")));
    EXPECT_FALSE(d.Controls_Add(0, 9, 10, QStringLiteral("Encore"))) << "one cancel label";
    EXPECT_TRUE(d.Controls_Add(0, 9, 6));

    const int32_t before = typeOf(20);
    shell::ComPtr<IUnknown> object(dialog.asDialog());
    dialog.AddRef();
    EXPECT_FALSE(d.Controls_Add(0, 20, 2, QString(), {QStringLiteral("a"), object}))
        << "an object is no caption";
    EXPECT_EQ(typeOf(20), before) << "and leaves nothing behind";

    probe.holdItemDialog(dialog.asDialog());
    EXPECT_FALSE(d.Controls_Add(0, 30, 9, QStringLiteral("Pendant"))) << "no definitions during a showing";
}

TEST_F(CustomControlsTest, TheCancelLabelNeedsANewerPlatform)
{
    ScopedPlatformVersion vista(6, 0);
    CmnDialogEx old;
    EXPECT_FALSE(old.Controls_Add(0, 8, 10, QStringLiteral("Fermer")));
    ScopedPlatformVersion xp(5, 1);
    CmnDialogEx older;
    int32_t count = 0;
    EXPECT_FALSE(older.Controls_Add(0, 8, 9, QStringLiteral("Go")));
    EXPECT_FALSE(older.Controls_AddReadOnlyOption(3, true, true));
    EXPECT_EQ(older.Controls_TypeOf(8, count), -1);
}

TEST_F(CustomControlsTest, AGroupShowsItsMembersInOrder)
{
    ASSERT_TRUE(d.Controls_Add(7, 0, 0, QStringLiteral("Options")));
    ASSERT_TRUE(d.Controls_Add(7, 11, 4, QStringLiteral("Vérifier")));
    ASSERT_TRUE(d.Controls_Add(7, 12, 4, QStringLiteral("Éjecter")));
    ASSERT_TRUE(d.Controls_Add(8, 0, 0, QStringLiteral("Vide")));
    ASSERT_TRUE(d.Controls_Add(0, 13, 2, QString(), QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}));
    int32_t members = 0;
    EXPECT_EQ(typeOf(7, &members), 0);
    EXPECT_EQ(members, 2);
    EXPECT_EQ(built(), (QStringList{QStringLiteral("group -7 Options"), QStringLiteral("check -11 Vérifier 0"),
                                    QStringLiteral("check -12 Éjecter 0"), QStringLiteral("end group"),
                                    QStringLiteral("combo -13"), QStringLiteral("item -13 0 a"),
                                    QStringLiteral("item -13 1 b"), QStringLiteral("item -13 2 c"),
                                    QStringLiteral("select -13 0")}))
        << "the empty group is not shown";
}

TEST_F(CustomControlsTest, AtMost32767Items)
{
    std::vector<ControlValue> many(40000, ControlValue(QStringLiteral("x")));
    ASSERT_TRUE(d.Controls_Add(0, 5, 2, QString(), many));
    int32_t count = 0;
    EXPECT_EQ(typeOf(5, &count), 2);
    EXPECT_EQ(count, 32767);
    ASSERT_TRUE(d.Controls_Add(0, 6, 3, QString(), QStringList{QStringLiteral("un"), QStringLiteral("deux")}));
    EXPECT_EQ(as<QString>(d.Controls_PropertyGet(6, 3, 0)), QString()) << "radio items give no text";
    EXPECT_EQ(as<QString>(d.Controls_PropertyGet(5, 3, 1)), QStringLiteral("x"));
}

TEST_F(CustomControlsTest, OneProminentControl)
{
    ASSERT_TRUE(d.Controls_Add(0, 5, 4, QStringLiteral("Premier")));
    ASSERT_TRUE(d.Controls_Add(0, 6, 4, QStringLiteral("Second")));
    d.Controls_PropertySet(5, 0, true);
    d.Controls_PropertySet(6, 0, true);
    EXPECT_EQ(built().filter(QStringLiteral("prominent")), QStringList{QStringLiteral("prominent -5")});

    CmnDialogEx grouped;
    ASSERT_TRUE(grouped.Controls_Add(7, 0, 0, QStringLiteral("Seul")));
    ASSERT_TRUE(grouped.Controls_Add(7, 8, 4, QStringLiteral("Membre")));
    grouped.Controls_PropertySet(8, 0, true);
    dialog.customizeCalls.clear();
    grouped.ShowOpen(0);
    EXPECT_EQ(dialog.customizeCalls.filter(QStringLiteral("prominent")), QStringList{QStringLiteral("prominent -7")})
        << "a member alone makes its group prominent";
}

TEST_F(CustomControlsTest, TheReadOnlyCheckButton)
{
    ASSERT_TRUE(d.Controls_AddReadOnlyOption(3, true, true));
    EXPECT_FALSE(d.Controls_AddReadOnlyOption(4, true, false)) << "one read-only option";
    dialog.checks[-3] = false;
    const QStringList calls = built();
    EXPECT_TRUE(calls.contains(QStringLiteral("check -3 Open as &read-only 1")));
    EXPECT_TRUE(calls.contains(QStringLiteral("prominent -3")));
    EXPECT_EQ(d.FlagsDialog() & 1, 0) << "unchecked by the user: not read-only";
    EXPECT_EQ(as<int32_t>(d.Controls_PropertyGet(3, 4)), 0);
}

TEST_F(CustomControlsTest, TheReadOnlyDropDown)
{
    ASSERT_TRUE(d.Controls_AddReadOnlyOption(3, false, false));
    EXPECT_FALSE(d.Controls_Add(0, 4, 1, QStringLiteral("Graver"))) << "the OK button is taken";
    dialog.selections[-3] = 0; // the user chose "Open as &read-only"
    const QStringList calls = built();
    EXPECT_EQ(calls.mid(0, 3), (QStringList{QStringLiteral("dropdown -3"), QStringLiteral("item -3 1 Open"),
                                            QStringLiteral("item -3 0 Open as &read-only")}));
    EXPECT_EQ(d.FlagsDialog() & 1, 1) << "the read-only choice";

    CmnDialogEx checked;
    ASSERT_TRUE(checked.Controls_AddReadOnlyOption(3, false, true));
    dialog.selections.clear();
    dialog.customizeCalls.clear();
    checked.ShowOpen(0);
    EXPECT_EQ(dialog.customizeCalls.mid(0, 3), (QStringList{QStringLiteral("dropdown -3"), QStringLiteral("item -3 0 Open"),
                                                            QStringLiteral("item -3 1 Open for &write")}));
    EXPECT_EQ(checked.FlagsDialog() & 1, 1) << "read-only preselected, and a failed read of the choice keeps it";
}

TEST_F(CustomControlsTest, PropertiesBeforeAndDuringAShowing)
{
    ASSERT_TRUE(d.Controls_Add(0, 5, 2, QString(), QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}));
    d.Controls_PropertySet(5, 4, -1);
    EXPECT_EQ(as<int32_t>(d.Controls_PropertyGet(5, 4)), -1);
    d.Controls_PropertySet(5, 1, false, 1);
    EXPECT_FALSE(as<bool>(d.Controls_PropertyGet(5, 1, 1)));
    EXPECT_TRUE(as<bool>(d.Controls_PropertyGet(5, 1, 0)));
    EXPECT_TRUE(as<bool>(d.Controls_PropertyGet(5, 2, 1)));
    const QStringList calls = built();
    EXPECT_FALSE(calls.contains(QStringLiteral("select -5 0"))) << "no item selected";
    EXPECT_TRUE(calls.contains(QStringLiteral("item state -5 1 2")));
    d.Controls_PropertySet(5, 4, 2);
    EXPECT_EQ(as<int32_t>(d.Controls_PropertyGet(5, 4)), 2);
}

TEST_F(CustomControlsTest, GroupsTextsAndTheCallersOwnValue)
{
    ASSERT_TRUE(d.Controls_Add(7, 0, 0, QStringLiteral("Options")));
    ASSERT_TRUE(d.Controls_Add(7, 11, 4, QStringLiteral("Un")));
    ASSERT_TRUE(d.Controls_Add(7, 12, 9, QStringLiteral("Deux")));
    EXPECT_EQ(as<int32_t>(d.Controls_PropertyGet(7, 6, 1)), 12);
    d.Controls_PropertySet(7, 2, false, 0);
    EXPECT_FALSE(as<bool>(d.Controls_PropertyGet(11, 2)));
    d.Controls_PropertySet(12, 3, QString());
    EXPECT_EQ(as<QString>(d.Controls_PropertyGet(12, 3)), QStringLiteral("Deux")) << "a push button keeps its label";
    d.Controls_PropertySet(7, 3, QString());
    EXPECT_EQ(as<QString>(d.Controls_PropertyGet(7, 3)), QString()) << "a group's label may be emptied";
    EXPECT_EQ(as<int32_t>(d.Controls_PropertyGet(12, 4)), 0) << "a push button has no value";
    EXPECT_TRUE(std::holds_alternative<std::monostate>(d.Controls_PropertyGet(99, 4))) << "unknown control";

    dialog.AddRef();
    const shell::ComPtr<IUnknown> mine(dialog.asDialog());
    d.Controls_PropertySet(11, 5, mine);
    EXPECT_EQ(as<shell::ComPtr<IUnknown>>(d.Controls_PropertyGet(11, 5)).get(), mine.get()) << "the same reference";
    d.Controls_PropertySet(11, 5, ControlValue());
    EXPECT_TRUE(built().contains(QStringLiteral("state -11 1"))) << "the hidden member is made hidden";
}

TEST_F(CustomControlsTest, AnEditBoxKeepsWhatTheUserTyped)
{
    ASSERT_TRUE(d.Controls_Add(0, 9, 7, QStringLiteral("départ")));
    dialog.editTexts[-9] = QStringLiteral("tapé");
    QString live;
    dialog.onShow = [&](testsupport::ScriptedItemDialog &) {
        live = as<QString>(d.Controls_PropertyGet(9, 3));
        dialog.editTexts[-9] = QStringLiteral("tapé encore");
        d.CloseDialog(0, 0);
    };
    ASSERT_TRUE(d.ShowOpen(0));
    EXPECT_EQ(live, QStringLiteral("tapé")) << "read live";
    EXPECT_EQ(as<QString>(d.Controls_PropertyGet(9, 3)), QStringLiteral("tapé encore")) << "kept after the showing";
}

TEST_F(CustomControlsTest, ADialogWithoutCustomizationDropsTheDefinitions)
{
    ASSERT_TRUE(d.Controls_Add(0, 5, 9, QStringLiteral("Go")));
    dialog.answersCustomize = false;
    shell::SetLastError(0);
    EXPECT_FALSE(d.ShowOpen(0, 2));
    EXPECT_EQ(shell::GetLastError(), 0) << "no error code";
    EXPECT_EQ(typeOf(5), -1) << "the definitions are gone";
    EXPECT_TRUE(d.Controls_Add(0, 5, 9, QStringLiteral("Go"))) << "the dialog was let go, so definitions work again";
    EXPECT_EQ(dialog.count, 1);
}

TEST_F(CustomControlsTest, ContainersAndLabels)
{
    ASSERT_TRUE(d.Controls_Add(0, 5, 9, QStringLiteral("Go")));
    EXPECT_FALSE(d.Controls_Add(99, 20, 4, QStringLiteral("x"))) << "no such group";
    EXPECT_FALSE(d.Controls_Add(5, 20, 4, QStringLiteral("x"))) << "5 is no group";
    ASSERT_TRUE(d.Controls_Add(7, 0, 0, QStringLiteral("Groupe")));
    EXPECT_FALSE(d.Controls_Add(7, 0, 0, QStringLiteral("Encore"))) << "7 is taken";
    EXPECT_FALSE(d.Controls_Add(7, 21, 10, QStringLiteral("Fermer"))) << "the cancel label is in no group";
    ASSERT_TRUE(d.Controls_Add(7, 22, 11, QStringLiteral("Nom du disque :"))) << "the group is ignored";
    ASSERT_TRUE(d.Controls_Add(0, 23, 10, QStringLiteral("Fermer")));
    ASSERT_TRUE(d.Controls_Add(0, 24, 1, QStringLiteral("Graver")));
    int32_t members = -1;
    EXPECT_EQ(typeOf(7, &members), 0);
    EXPECT_EQ(members, 0);
    const QStringList calls = built();
    EXPECT_TRUE(calls.contains(QStringLiteral("cancel label Fermer")));
    EXPECT_TRUE(calls.contains(QStringLiteral("file name label Nom du disque :")));
    EXPECT_TRUE(calls.contains(QStringLiteral("ok label Graver")));
}

TEST_F(CustomControlsTest, LivePropertiesReachTheDialog)
{
    ASSERT_TRUE(d.Controls_Add(0, 5, 2, QString(), QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}));
    ASSERT_TRUE(d.Controls_Add(0, 11, 4, QStringLiteral("Case")));
    ASSERT_TRUE(d.Controls_Add(0, 12, 9, QStringLiteral("Bouton")));
    ControlValue selectedLive;
    dialog.onShow = [&](testsupport::ScriptedItemDialog &shown) {
        shown.customizeCalls.clear();
        d.Controls_PropertySet(5, 4, 2);
        d.Controls_PropertySet(11, 1, false);
        d.Controls_PropertySet(11, 4, true);
        d.Controls_PropertySet(12, 3, QStringLiteral("Autre"));
        d.Controls_PropertySet(12, 0, true);
        shown.selections[-5] = 1;
        selectedLive = d.Controls_PropertyGet(5, 4);
    };
    d.ShowOpen(0);
    EXPECT_EQ(dialog.customizeCalls, (QStringList{QStringLiteral("select -5 2"), QStringLiteral("state -11 2"),
                                                  QStringLiteral("checked -11 1"), QStringLiteral("label -12 Autre")}))
        << "prominence is not changed during a showing";
    EXPECT_EQ(std::get<int32_t>(selectedLive), 1) << "read live from the dialog";
    EXPECT_FALSE(std::get<bool>(d.Controls_PropertyGet(12, 0)));
}
