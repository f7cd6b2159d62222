/*
 * Checks how tag text becomes a tree, from splitting one line into tokens, through filling one tag
 * line, to loading a whole file. A load returns 0 on success and 1 on failure, and keeps what it
 * read before a syntax error, so the table-driven cases compare both the result and a dump of the
 * tree. Further tests cover parent links, reloading, very deep nesting, the logged line number and
 * the memory budget.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Log.h"
#include "framework/tagfile/TagFile.h"
#include "framework/tagfile/TagText.h"
#include "framework/tagfile/TagTokenizer.h"
#include "tests/framework/tagfile/TagTestUtil.h"

using namespace std::string_literals;

namespace {

struct ParseCase {
    const char* what;
    std::string text;
    int result;
    // Uses Dump's notation: a directory is name<attribute>{children}, a line is
    // name(first|second), and siblings are separated by semicolons. A root that was never read
    // shows as TagFile{}.
    std::string tree;
};

class TagParse : public ::testing::TestWithParam<ParseCase> {};

TEST_P(TagParse, LoadGivesResultAndTree) {
    // Many cases fail on purpose and would otherwise fill the test output with their messages.
    engine::Log::SetEchoToStderr(false);
    const ParseCase& c = GetParam();
    KR::TagFile file;
    EXPECT_EQ(file.LoadFromData(c.text), c.result) << c.what;
    EXPECT_EQ(Dump(file.Root()), c.tree) << c.what;
}

// A header is a name with at most one attribute, and it opens a directory only if the next
// non-blank line starts with a brace. Otherwise a nested header is just a tag line, while at the
// root the load fails. The case holding a NUL needs the s suffix, because a plain literal would be
// cut at that character.
INSTANTIATE_TEST_SUITE_P(
    Texts, TagParse,
    ::testing::Values(
        ParseCase{"quoted text, number and comment", "Root\n{\nkey \"a b\" 12 // note\n}\n", 0,
                  "Root{key(a b|12)}"},
        ParseCase{"empty text", "", 1, "TagFile{}"},
        ParseCase{"first character is a line break", "\nRoot\n{\n}\n", 1, "TagFile{}"},
        ParseCase{"first line is a comment", "// about\nRoot\n{\n}\n", 1, "TagFile{}"},
        ParseCase{"three-word header", "Root a b\n{\n}\n", 1, "TagFile{}"},
        ParseCase{"three-word sub-directory header fails all, keeps what came before",
                  "Root\n{\nk 1\nSub a b\n{\nx\n}\n}\n", 1, "Root{k(1)}"},
        ParseCase{"header without a brace line", "Root\nkey 1\n}\n", 1, "Root{}"},
        ParseCase{"brace on the header line is its attribute", "Root {\n{\nk\n}\n", 0, "Root<{>{k}"},
        ParseCase{"brace on the header line still needs a brace line", "Root {\nk\n}\n", 1, "Root<{>{}"},
        ParseCase{"comment inside a word, hash inside quotes", "Root\n{\na#b\nc \"x # y\" //z\n}\n", 0,
                  "Root{a;c(x # y)}"},
        ParseCase{"invalid name before a brace line stays a tag line", "Root\n{\nmy.key\n{ x\n}\n", 0,
                  "Root{my.key;{(x)}"},
        ParseCase{"sub-directories with attributes, interleaved",
                  "Root attr\n{\na 1\nSub t\n{\nb 2\nDeep\n  {\n}\n}\nc 3\n}\n", 0,
                  "Root<attr>{a(1);Sub<t>{b(2);Deep{}};c(3)}"},
        ParseCase{"end of text closes open blocks", "Root\n{\nSub\n{\nx 1", 0, "Root{Sub{x(1)}}"},
        ParseCase{"text after the root block is ignored", "Root\n{\nk\n}\nmore lines\n{\n", 0, "Root{k}"},
        ParseCase{"CR LF, NUL, blank and comment-only lines", "Root\r\n\r\n{\r\n\t k v\0# c\r\n\r\n}"s, 0,
                  "Root{k(v)}"},
        ParseCase{"look-ahead does not skip comments", "Root\n{\nSub\n// c\n{\n}\n", 0, "Root{Sub;{}"},
        ParseCase{"closing brace ends a block whatever follows it", "Root\n{\nSub\n{\n} x y z\nk\n}\n", 0,
                  "Root{Sub{};k}"},
        ParseCase{"character 31 is not white space", "Root\n{\nk\x1Fv w\n}\n", 0, "Root{k\x1Fv(w)}"}));

struct TokenCase {
    std::string line;
    std::vector<std::string> tokens;
};

TEST(TagTokenizer, SplitsWordsQuotesAndLists) {
    // A list opens only at the start of a word and runs to the closing bracket of its own kind, so
    // (1]2) is one token and a[1 2] is two. Unclosed quotes and lists run to the end of the line.
    // A comment mark inside single quotes still starts a comment, whereas double quotes protect
    // it. One slash is ordinary text; two cut the word short.
    const TokenCase cases[] = {
        {"k \"ab\"cd 'it\"s' (1 2) [3, 4] x", {"k", "ab", "cd", "it\"s", "(1 2)", "[3, 4]", "x"}},
        {"k \"unclosed quote", {"k", "unclosed quote"}},
        {"k [1 2", {"k", "[1 2"}},
        {"k (1]2) z", {"k", "(1]2)", "z"}},
        {"k 'a # b'", {"k", "a"}},
        {"k a/", {"k", "a/"}},
        {"k a//b c", {"k", "a"}},
        {"k \"\" ''", {"k", "", ""}},
        {"  \t k\t\tv  ", {"k", "v"}},
        {"a[1 2]", {"a[1", "2]"}},
    };
    for (const auto& c : cases) {
        // The stale entry shows that the output is replaced, not appended to. That holds for the
        // comment-only line below as well, where the call returns false.
        std::vector<std::string> tokens{"stale"};
        EXPECT_TRUE(KR::TokenizeLine(c.line, tokens)) << c.line;
        EXPECT_EQ(tokens, c.tokens) << c.line;
    }
    std::vector<std::string> tokens{"stale"};
    EXPECT_FALSE(KR::TokenizeLine("   # only a comment", tokens));
    EXPECT_TRUE(tokens.empty());
}

TEST(TagTokenizer, ParseFromLineTakesNameAndArguments) {
    KR::TagLine line("old");
    line.AddTag("stale");
    ASSERT_TRUE(line.ParseFromLine("my.key 1 \"two words\""));
    EXPECT_EQ(line.Name(), "my.key");
    EXPECT_EQ(line.Tags(), (std::vector<std::string>{"1", "two words"}));
    // A line without tokens fails and also empties the name and arguments, so nothing from the
    // previous parse survives.
    EXPECT_FALSE(line.ParseFromLine("// nothing"));
    EXPECT_EQ(line.Name(), "");
    EXPECT_EQ(line.ArgCount(), 0);
}

TEST(TagParseTree, ParentLinksAndReload) {
    KR::TagFile file;
    ASSERT_EQ(file.LoadFromData("Root t\n{\na 1\nSub\n{\nb\n}\n}\n"), 0);
    const KR::TagDir& root = file.Root();
    EXPECT_EQ(root.Parent(), nullptr);
    // Fatal checks, because the lines below index into both lists.
    ASSERT_EQ(root.Lines().size(), 1u);
    ASSERT_EQ(root.Dirs().size(), 1u);
    EXPECT_EQ(root.Lines()[0]->Parent(), &root);
    EXPECT_EQ(root.Dirs()[0]->Parent(), &root);
    EXPECT_EQ(root.Dirs()[0]->Lines()[0]->Parent(), root.Dirs()[0]);

    // A second load replaces everything, the attribute included.
    ASSERT_EQ(file.LoadFromData("Other\n{\nc\n}\n"), 0);
    EXPECT_EQ(Dump(file.Root()), "Other{c}");
}

TEST(TagParseTree, DeepNestingNeitherOverflowsNorLoses) {
    // One call frame per level would exhaust the stack at this depth. At some 200 bytes per
    // directory the tree takes about 40 MB, which still fits the 64 MiB budget; a much greater
    // depth would be refused.
    constexpr int depth = 200000;
    std::string text;
    for (int i = 0; i < depth; ++i)
        text += "d\n{\n";
    // No closing braces are needed, since the end of the text closes open blocks.
    text += "leaf 1\n";
    {
        KR::TagFile file;
        ASSERT_EQ(file.LoadFromData(text), 0);
        const KR::TagDir* dir = &file.Root();
        int levels = 0;
        while (!dir->Dirs().empty()) {
            dir = dir->Dirs()[0];
            ++levels;
        }
        // The first d is the root itself, so 200000 headers leave 199999 levels below it.
        EXPECT_EQ(levels, depth - 1);
        ASSERT_EQ(dir->Lines().size(), 1u);
        std::string saved;
        EXPECT_EQ(file.SaveToString(saved), 0);
        KR::TagFile reread;
        EXPECT_EQ(reread.LoadFromData(saved), 0);
    }  // and tearing the tree down must not recurse either
}

TEST(TagParseTree, FailureIsLoggedWithTheLine) {
    engine::Log::SetEchoToStderr(false);
    // Must exist before the load, as it collects the messages logged from here on.
    engine::LogCapture capture;
    KR::TagFile file;
    EXPECT_EQ(file.LoadFromData("Root\n{\nok\nSub a b\n{\n}\n"), 1);
    // Lines are counted from 1, and the three-word header is the fourth. If nothing was logged,
    // the failure message avoids indexing an empty list.
    EXPECT_TRUE(capture.Contains("line 4")) << (capture.Lines().empty() ? "" : capture.Lines()[0].text);
}

}  // namespace

// A few bytes of text per directory cost a hundred times as much in memory, so a tag file is held to
// a budget: its text at most kMaxTagFileBytes, its tree at most kMaxTagTreeBytes.
TEST(TagBudget, ATagFileCannotTakeMoreMemoryThanItsBudget) {
    engine::LogCapture log;
    engine::Log::SetEchoToStderr(false);
    std::string nested;
    // At 4 bytes per level the text is far below its own limit, so it is the limit on the tree
    // that stops this load.
    for (int i = 0; i < 1000000; ++i)
        nested += "d\n{\n";  // 4 MB of text: some 200 MB of directories
    KR::TagFile file;
    EXPECT_EQ(file.LoadFromData(nested), 1);
    EXPECT_TRUE(log.Contains("the tree would take more than 64 MiB")) << "the refusal is logged";
    EXPECT_EQ(file.Root().Name(), "d") << "what was read before the refusal stays";

    std::string many = "Root\n{\n";
    for (int i = 0; i < 50000; ++i)
        many += "key" + std::to_string(i) + " \"a value of some length\" 12 [1 2 3]\n";
    EXPECT_EQ(file.LoadFromData(many), 0) << "a large but ordinary file still loads";
    EXPECT_EQ(file.Root().Lines().size(), 50000u);

    // The blanks alone use up the whole text limit, and the nine characters around them push it
    // over. The size is refused before anything is read, so the root ends up empty and the 50000
    // lines of the previous load are gone too.
    EXPECT_EQ(file.LoadFromData("Root\n{\n" + std::string(KR::kMaxTagFileBytes, ' ') + "}\n"), 1);
    EXPECT_TRUE(file.Root().Nodes().empty());
    EXPECT_TRUE(log.Contains("larger than 64 MiB"));
}
