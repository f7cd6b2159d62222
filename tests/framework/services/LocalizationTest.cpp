/*
 * Tests table lookups by key and the text components that sit on top of UI labels. The table tests
 * write a small table file under a temporary asset root, load it through theLocalizer and compare
 * what GetText returns. The component tests build game objects with plain or rich labels and check
 * which label receives the text, colour or font. Asset roots and the resource cache are static
 * state, so the fixture puts them back after a test.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/AssetPaths.h"
#include "engine/object/GameObject.h"
#include "engine/object/Resources.h"
#include "engine/ui/Label.h"
#include "framework/services/KRText.h"
#include "framework/services/theLocalizer.h"
#include "tests/support/GameFixture.h"

using engine::GameObject;
using KR::theLocalizer;

class LocalizationTest : public testsupport::GameTest {
  protected:
    // Roots go back only if WriteTable saved them; an empty list means that the test never changed
    // them. The cache is cleared so that a table read from the temporary root cannot be served to
    // a later test.
    void TearDown() override {
        if (!m_savedRoots.empty())
            engine::AssetPaths::SetRoots(m_savedRoots);
        engine::Resources::ClearCache();
        GameTest::TearDown();
    }
    // A table file under a temporary asset root, in front of the shipped ones.
    void WriteTable(const std::string& path, const std::string& text) {
        // Saved on the first call only. A second call would otherwise record a list that already
        // holds the temporary root.
        if (m_savedRoots.empty())
            m_savedRoots = engine::AssetPaths::Roots();
        const auto file = m_dir.Path() / "assets" / (path + ".txt");
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << text;
        engine::AssetPaths::AddRootFront(m_dir.Path() / "assets");
        // A table already cached under the same path would hide the new file.
        engine::Resources::ClearCache();
    }
    std::vector<std::filesystem::path> m_savedRoots;
};

TEST_F(LocalizationTest, TheBuiltInTableGivesEveryMessageBoxCaption) {
    theLocalizer::Initialize();
    theLocalizer::Initialize();  // the boot calls it twice; one instance
    ASSERT_NE(theLocalizer::I(), nullptr);
    EXPECT_EQ(GameObject::FindObjectsOfType<theLocalizer>().size(), 1u);
    EXPECT_TRUE(theLocalizer::I()->GetGameObject()->IsKeptAcrossScenes());
    const std::pair<const char*, const char*> captions[] = {
        {"MB_YES", "YES"},       {"MB_NO", "NO"},       {"MB_OK", "OK"},
        {"MB_CANCEL", "CANCEL"}, {"MB_QUIT", "QUIT"},   {"MB_CONTINUE", "CONTINUE"},
        {"MB_RETRY", "RETRY"},   {"MB_LATER", "LATER"}, {"MB_RATE", "RATE"},
        {"MB_WATCH", "WATCH"},
    };
    for (auto [key, text] : captions)
        EXPECT_EQ(theLocalizer::I()->GetText(key), text) << key;
}

TEST_F(LocalizationTest, LookupsFollowTheTableRules) {
    // The doubled backslash puts a backslash and an n into the file, not a line break; turning
    // them into one is left to GetText.
    WriteTable("Text/Test/Rules",
               "Rules\n{\n    TWO_LINES \"first\\nsecond\"\n    SAME \"old\"\n    SAME \"new\"\n    EMPTY\n"
               "    Plain word extra args\n    Sub\n    {\n        DEEP \"no\"\n    }\n}\n");
    auto* loc = GameObject::Create("loc")->AddComponent<theLocalizer>();
    ASSERT_TRUE(loc->Add("Text/Test/Rules", false));
    struct Case {
        const char* key;
        const char* text;
    };
    const Case cases[] = {
        {"TWO_LINES", "first\nsecond"},  // backslash-n is a line break
        {"SAME", "new"},                 // the later line wins
        {"EMPTY", ""},                   // a line with only a key
        {"Plain", "word"},               // further arguments are ignored
        {"plain", ""},                   // keys are case-sensitive
        {"DEEP", ""},                    // sub-directories are not read
        {"MISSING", ""},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(loc->GetText(c.key), c.text) << c.key;

    // With true the lines are collected in m_tempList instead. Five entries means that both SAME
    // lines are kept there, while the line inside Sub is skipped.
    ASSERT_TRUE(loc->Add("Text/Test/Rules", true));
    ASSERT_EQ(loc->m_tempList.size(), 5u);
    EXPECT_EQ(loc->m_tempList[0].m_text, "first\\nsecond") << "collected as read";

    // The switch selects one of two separate tables. Add filled the dictionary, so SAME is unknown
    // here until AddText stores it, and switching back shows the dictionary's "new" untouched.
    theLocalizer::SetUseDictionary(false);
    EXPECT_EQ(loc->GetText("SAME"), "") << "the other table is empty";
    loc->AddText("SAME", "hashed");
    EXPECT_EQ(loc->GetText("SAME"), "hashed");
    theLocalizer::SetUseDictionary(true);
    EXPECT_EQ(loc->GetText("SAME"), "new");
}

TEST_F(LocalizationTest, AMissingOrMalformedTableLeavesTheTableEmpty) {
    // This is the table Initialize loads, and the temporary root is searched first, so the broken
    // file takes the place of the built-in one. Its MB_OK line is well formed by itself, so an
    // empty lookup shows that no partial entries are kept.
    WriteTable("Text/Eng/Menu", "Menu\n    MB_OK \"OK\"\n}\n");  // no opening brace
    theLocalizer::Initialize();
    EXPECT_EQ(theLocalizer::I()->GetText("MB_OK"), "") << "nothing from a table that does not parse";
    EXPECT_TRUE(theLocalizer::I()->m_dTags.empty());
    EXPECT_FALSE(theLocalizer::I()->Add("Text/Eng/Nowhere", false));
    EXPECT_FALSE(theLocalizer::I()->Add("../../etc/passwd", false));
}

TEST_F(LocalizationTest, KRTextDrivesThePlainLabelFirstAndNeverLooksUp) {
    theLocalizer::Initialize();
    GameObject* both = GameObject::Create("Both");
    // The rich label is added first, so the plain one wins by its kind and not by component order.
    auto* rich = both->AddComponent<engine::ui::RichLabel>();
    auto* plain = both->AddComponent<engine::ui::Label>();
    auto* text = both->AddComponent<KR::KRText>();
    // MB_OK is a key in the loaded table. Seeing the key itself on the label proves that no lookup
    // took place.
    text->SetText("MB_OK");
    EXPECT_EQ(plain->Text(), "MB_OK") << "shown as given";
    EXPECT_EQ(rich->Text(), "");
    text->SetColor({1, 0, 0, 1});
    EXPECT_EQ(plain->Color(), engine::Vec4(1, 0, 0, 1));
    EXPECT_EQ(text->GetText(), "MB_OK");

    GameObject* richOnly = GameObject::Create("Rich");
    auto* r = richOnly->AddComponent<engine::ui::RichLabel>();
    auto* rt = richOnly->AddComponent<KR::KRText>();
    rt->text("<sprite=0> 25");
    EXPECT_EQ(r->Text(), "<sprite=0> 25");

    // With neither kind of label the text is dropped, and the getters answer with an empty text
    // and white.
    auto* none = GameObject::Create("None")->AddComponent<KR::KRText>();
    none->SetText("ignored");
    EXPECT_EQ(none->GetText(), "");
    EXPECT_EQ(none->GetColor(), engine::Vec4(1.0f));
}

TEST_F(LocalizationTest, ChangeFontSwapsOneLabelKindEverywhere) {
    auto* plain = GameObject::Create("P")->AddComponent<engine::ui::Label>();
    GameObject* hidden = GameObject::Create("H");
    auto* rich = hidden->AddComponent<engine::ui::RichLabel>();
    // Switched off before the change, so a search that skips inactive objects would miss this
    // label.
    hidden->SetActive(false);
    auto* change = GameObject::Create("Change")->AddComponent<KR::KRChangeFont>();
    change->m_newFont = "DejaVuSans";
    change->ChangeFont();
    EXPECT_EQ(plain->FontName(), "DejaVuSans");
    EXPECT_NE(rich->FontName(), "DejaVuSans");
    auto* changeRich = GameObject::Create("ChangeRich")->AddComponent<KR::KRChangeRichFont>();
    changeRich->m_newAsset = "DejaVuSans";
    changeRich->ChangeFont();
    EXPECT_EQ(rich->FontName(), "DejaVuSans") << "inactive labels too";
}
