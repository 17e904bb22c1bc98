#include "ProbeControl.h"

#include "platform/controls/ComponentRegistry.h"
#include "platform/controls/PropertyPage.h"
#include "tests/support/TestEnvironment.h"

using namespace platform::controls;
using probe::ProbeControl;

namespace {

// Edits the first item of the selected control.
class ItemPage : public PropertyPage {
public:
    static const PropertyPageClass &classInfo();
    ItemPage() : PropertyPage(&classInfo()) {}

    QString edited;

protected:
    void SelectionChanged() override
    {
        edited = SelectedControls().front()->getProperty(probe::idItem, {Argument(int32_t(1))}).toString();
    }
    void ApplyChanges() override
    {
        SelectedControls().front()->letProperty(probe::idItem, edited, {Argument(int32_t(1))});
    }
};

const PropertyPageClass &ItemPage::classInfo()
{
    static const PropertyPageClass info{QStringLiteral("ItemPage"),
                                        QUuid::fromString(u"{DDDDDDDD-2222-3333-4444-555555555555}"),
                                        QStringLiteral("_ItemPage"),
                                        QUuid::fromString(u"{EEEEEEEE-2222-3333-4444-555555555555}"),
                                        QStringLiteral("Éléments..."),
                                        [] { return std::make_unique<ItemPage>(); }};
    return info;
}

const ClassRegistration registration(ItemPage::classInfo());

} // namespace

class PropertyPageTest : public testsupport::TestEnvironment {};

TEST_F(PropertyPageTest, APageEditsItsSelectionAndApplyingClearsTheChangedFlag)
{
    ProbeControl control;
    control.initNew();
    auto page = ComponentRegistry::instance().createPage(ItemPage::classInfo().clsid);
    auto *items = dynamic_cast<ItemPage *>(page.get());
    ASSERT_NE(items, nullptr);
    std::vector<bool> announced;
    QObject::connect(page.get(), &PropertyPage::changedChanged, [&](bool changed) { announced.push_back(changed); });

    page->select({&control});
    EXPECT_EQ(items->edited, QStringLiteral("first"));
    items->edited = QStringLiteral("renamed");
    page->setChanged(true);
    page->setChanged(true);
    page->apply();
    EXPECT_EQ(control.items.front(), QStringLiteral("renamed"));
    EXPECT_FALSE(page->Changed());
    EXPECT_EQ(announced, (std::vector<bool>{true, false}));
    EXPECT_THROW(ComponentRegistry::instance().createPage(QUuid()), platform::runtime::Error);
}
