/*
 * Checks that a tag tree survives the trip out to text or disk and back, and that bad input is
 * refused instead of half accepted. The tests build or parse a KR::TagFile, send it through a save
 * or load path, and compare trees by their Dump() picture, so differences in spacing or quoting of
 * the text do not matter. Return codes carry the result: 0 for success, 1 for refusal. Some tests
 * also count warnings with a LogCapture, which must exist before the call it watches.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/AssetPaths.h"
#include "engine/core/Log.h"
#include "engine/object/Resources.h"
#include "framework/tagfile/TagFile.h"
#include "tests/framework/tagfile/TagTestUtil.h"
#include "tests/support/TempDir.h"

namespace fs = std::filesystem;
using namespace std::string_literals;

namespace {

// The shared temporary folder, with a way to drop files into it.
class TempDir : public testsupport::TempDir {
  public:
    const fs::path& path() const { return Path(); }
    // Creates missing parent folders first, so a name such as "assets/Text/Eng/Menu.txt" works in
    // an empty folder. Binary mode keeps the bytes exactly as given, and the unnamed stream is
    // closed at the end of its statement, so the file is complete when the path is returned.
    fs::path Write(const std::string& name, const std::string& bytes) const {
        const fs::path file = Path() / name;
        fs::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << bytes;
        return file;
    }
};

class TagSaveLoad : public ::testing::Test {
  protected:
    void SetUp() override { engine::Log::SetEchoToStderr(false); }
    TempDir temp;
};

TEST_F(TagSaveLoad, AwkwardWordsSurviveSaveAndReload) {
    KR::TagFile file;
    file.Root().SetName("Catalogue");
    file.Root().SetAttribute("v 2");
    KR::TagLine* line = file.Root().AddLine("APP");
    for (const char* word : {"plain", "two words", "x # y", "a//b", "say \"hi\"", "", "{", "}", "[1 2 3]",
                             "(a) b", "'quoted'", "tab\there", "it's"}) {
        line->AddTag(word);
    }
    // Braces on a line of their own open and close directories in the text form, so lines with
    // these names, or with an empty one, must be written in a way that does not read back as
    // structure.
    file.Root().AddLine("{");
    file.Root().AddLine("}");
    file.Root().AddLine("");
    KR::TagDir* sub = file.Root().AddDir("Sub");
    sub->AddLine("inner")->AddTagVector3({1, 2, 3});
    // Dump() shows a present but empty attribute as <> and a missing one as nothing, so losing the
    // empty attribute on the way would fail the comparison.
    sub->AddDir("Empty", "");

    std::string text;
    ASSERT_EQ(file.SaveToString(text), 0);
    KR::TagFile reread;
    ASSERT_EQ(reread.LoadFromData(text), 0) << text;
    EXPECT_EQ(Dump(reread.Root()), Dump(file.Root())) << text;
}

TEST_F(TagSaveLoad, UnwritableTreesAreRefused) {
    // A word with both quote characters leaves neither free to wrap it, while its spaces and #
    // call for wrapping. The s suffix in the last case keeps the NUL and the x after it; a plain C
    // string would end at "k" and be a valid name.
    const struct {
        const char* what;
        void (*build)(KR::TagDir&);
    } cases[] = {
        {"line break in a word", [](KR::TagDir& d) { d.AddLine("k")->AddTag("two\nlines"); }},
        {"both quote kinds and a comment", [](KR::TagDir& d) { d.AddLine("k")->AddTag("\"a\" 'b' #"); }},
        {"invalid directory name", [](KR::TagDir& d) { d.AddDir("my.dir"); }},
        {"NUL in a name", [](KR::TagDir& d) { d.AddLine("k\0x"s); }},
    };
    for (const auto& c : cases) {
        KR::TagFile file;
        c.build(file.Root());
        engine::LogCapture capture;
        std::string text = "stale";
        EXPECT_EQ(file.SaveToString(text), 1) << c.what << "\n" << text;
        EXPECT_EQ(capture.Count(engine::LogLevel::Warning), 1) << c.what;
    }
}

TEST_F(TagSaveLoad, SaveReplacesTheFileWhole) {
    KR::TagFile file;
    ASSERT_EQ(file.LoadFromData("Root\n{\nk 1\nSub\n{\nx \"a b\"\n}\n}\n"), 0);
    const fs::path target = temp.path() / "saved.txt";
    ASSERT_EQ(file.Save(target.string()), 0);
    // The temporary sibling must be gone once a save has succeeded.
    EXPECT_FALSE(fs::exists(temp.path() / "saved.txt.tmp"));

    KR::TagFile reread;
    ASSERT_EQ(reread.Load(target.string()), 0);
    EXPECT_EQ(Dump(reread.Root()), "Root{k(1);Sub{x(a b)}}");

    // A tree that cannot be written leaves the old file as it was.
    file.Root().AddLine("bad")->AddTag("line\nbreak");
    EXPECT_EQ(file.Save(target.string()), 1);
    ASSERT_EQ(reread.Load(target.string()), 0);
    EXPECT_EQ(Dump(reread.Root()), "Root{k(1);Sub{x(a b)}}");

    // Save does not create missing parent folders; it reports failure.
    EXPECT_EQ(reread.Save((temp.path() / "no-such-dir" / "f.txt").string()), 1);
}

TEST_F(TagSaveLoad, LoadDecodesByteOrderMarks) {
    const std::string text = "Root\n{\nk \"caf\xC3\xA9\"\n}\n";
    std::string utf16le = "\xFF\xFE";
    std::string utf16be = "\xFE\xFF";
    // "café" in UTF-16 needs the é as one unit.
    for (unsigned char c : std::string("Root\n{\nk \"caf\xE9\"\n}\n")) {
        // Widens a character to one 16-bit unit: 'k' (0x6B) becomes 6B 00 in little-endian and 00
        // 6B in big-endian order. This works because the characters used are all below 0x100.
        utf16le += static_cast<char>(c);
        utf16le += '\0';
        utf16be += '\0';
        utf16be += static_cast<char>(c);
    }
    const struct {
        const char* name;
        std::string bytes;
    } files[] = {
        {"utf8.txt", text}, {"bom8.txt", "\xEF\xBB\xBF" + text}, {"le.txt", utf16le}, {"be.txt", utf16be}};
    for (const auto& f : files) {
        KR::TagFile file;
        ASSERT_EQ(file.Load(temp.Write(f.name, f.bytes).string()), 0) << f.name;
        EXPECT_EQ(Dump(file.Root()), "Root{k(caf\xC3\xA9)}") << f.name;
    }
    // Bytes that are not UTF-8 still load, as replacement characters.
    KR::TagFile file;
    ASSERT_EQ(file.Load(temp.Write("bad.txt", "Root\n{\nk \xFF\n}\n").string()), 0);
    // EF BF BD is the UTF-8 form of U+FFFD, so the single bad byte became one replacement
    // character.
    EXPECT_EQ(file.Root().Lines()[0]->GetOrgArg(0), "\xEF\xBF\xBD");
}

TEST_F(TagSaveLoad, MissingFileFailsAndEmptiesTheTree) {
    KR::TagFile file;
    ASSERT_EQ(file.LoadFromData("Root\n{\nk\n}\n"), 0);
    engine::LogCapture capture;
    EXPECT_EQ(file.Load((temp.path() / "absent.txt").string()), 1);
    EXPECT_EQ(file.Load(temp.path().string()), 1);  // a folder is not a file
    EXPECT_TRUE(file.Root().Nodes().empty());
    EXPECT_EQ(capture.Count(engine::LogLevel::Warning), 2);
}

TEST_F(TagSaveLoad, ResourcesResolveInsideTheAssetFolders) {
    // The roots and the resource cache outlive this test, so the roots are put back and the cache
    // is cleared again at the end. The checks in between are EXPECTs, which let the test run on to
    // that restore after a failure.
    const auto savedRoots = engine::AssetPaths::Roots();
    const fs::path assets = temp.path() / "assets";
    temp.Write("assets/Text/Eng/Menu.txt", "Menu\n{\nMB_YES \"Yes\"\n}\n");
    temp.Write("secret.txt", "Secret\n{\npassword x\n}\n");
    engine::AssetPaths::SetRoots({assets});
    engine::Resources::ClearCache();

    KR::TagFile file;
    EXPECT_EQ(file.LoadResource("Text/Eng/Menu"), 0);
    EXPECT_EQ(Dump(file.Root()), "Menu{MB_YES(Yes)}");

    // secret.txt lies one level above the asset root, so "../secret" and "Text/../../secret" would
    // both reach it if followed, as would the absolute path. The last name would find the real
    // Menu if it were cut at its NUL.
    for (const std::string& name : {"Text/Eng/Missing"s, "../secret"s, "Text/../../secret"s,
                                    (temp.path() / "secret").string(), ""s, "Text/Eng/Menu\0x"s}) {
        EXPECT_EQ(file.LoadResource(name), 1) << name;
        EXPECT_TRUE(file.Root().Nodes().empty()) << name;
    }
    engine::AssetPaths::SetRoots(savedRoots);
    engine::Resources::ClearCache();
}

TEST_F(TagSaveLoad, HandedInAssetOrNone) {
    KR::TagFile file;
    ASSERT_EQ(file.LoadFromData("Root\n{\nk\n}\n"), 0);
    // The cast gives the null its pointer type, which selects the asset overload. No asset counts
    // as success and keeps the current tree, unlike a failed lookup by name, which empties it.
    EXPECT_EQ(file.LoadResource(static_cast<const engine::TextAsset*>(nullptr)), 0);
    EXPECT_EQ(Dump(file.Root()), "Root{k}");  // untouched
    const engine::TextAsset asset{"\xEF\xBB\xBFOther\n{\nj 1\n}\n"};
    EXPECT_EQ(file.LoadResource(&asset), 0);
    EXPECT_EQ(Dump(file.Root()), "Other{j(1)}");
}

}  // namespace
