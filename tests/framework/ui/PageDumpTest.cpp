#include <gtest/gtest.h>

#include "engine/runtime/StateDump.h"
#include "engine/ui/UIDump.h"
#include "framework/FrameworkKinds.h"
#include "tests/framework/ui/PageFixture.h"

using namespace pagetest;

// The framework marks its pages for the state dump: an open page's buttons name it.
TEST_F(PageTest, TheStateDumpNamesTheOpenPageOfEachButton) {
    KR::RegisterFrameworkKinds();
    engine::ui::UIDump::Install();
    MakeHandler();
    AddPage<PageA>(m_handlerObj, "UIMessageBox");
    KR::UIHandler* handler = Wake();
    handler->GotoMenu(std::type_index(typeid(PageA)));
    Frames(30);
    nlohmann::ordered_json buttons = engine::StateDump::Build()["ui"]["buttons"];
    ASSERT_EQ(buttons.size(), 1u) << buttons.dump();
    EXPECT_EQ(buttons[0]["name"], "OkButton");
    EXPECT_EQ(buttons[0]["page"], "UIMessageBox");
}
