/*
 * Checks path lookup in a tree of directories and lines, stepping on to the next match, and
 * editing a directory by hand. The lookup tests share a fixture that parses TREE anew for each
 * test. They often compare pointers, since a lookup answers with the node inside the tree. The
 * editing test builds its own directory and compares its dumped text after each change.
 */
#include <gtest/gtest.h>

#include "framework/tagfile/TagFile.h"
#include "tests/framework/tagfile/TagTestUtil.h"

namespace {

// The names are near duplicates on purpose. A and a differ only in case, A holds two lines called
// key, and the three X directories in C differ by attribute, the middle one also by case.
const char* const TREE =
    "Root r\n{\n"
    "key 0\n"
    "A\n{\n  key 1\n  key 2\n  B u\n  {\n  }\n}\n"
    "a t\n{\n  B t\n  {\n    deep 3\n  }\n}\n"
    "C\n{\n  X one\n  {\n  }\n  x two\n  {\n  }\n  X three\n  {\n  }\n}\n"
    "}\n";

class TagLookup : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_EQ(file.LoadFromData(TREE), 0); }
    KR::TagFile file;
};

TEST_F(TagLookup, GetDirFollowsTheFirstMatchOfEachSegment) {
    const KR::TagDir* a = file.GetDir("A");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->Lines().size(), 2u);
    // Names ignore case, but only the first A is descended into: the B with attribute t is in "a".
    EXPECT_EQ(file.GetDir("A/B", "t"), nullptr);
    // Case is ignored in the attribute too. The path a/b leads to the B inside A, as A comes
    // first.
    EXPECT_EQ(file.GetDir("a/b", "U"), a->Dirs()[0]);
    EXPECT_EQ(file.GetDir("A\\B"), a->Dirs()[0]);
    // The last segment takes the first match with the attribute.
    EXPECT_EQ(file.GetDir("C/X", "three")->Attribute(), "three");
    EXPECT_EQ(file.GetDir("C/x", "two")->Attribute(), "two");
    EXPECT_EQ(file.GetDir("C/X")->Attribute(), "one");
    EXPECT_EQ(file.GetDir("C/X", "four"), nullptr);
    EXPECT_EQ(file.GetDir("Missing/B"), nullptr);
    EXPECT_EQ(file.GetDir("A/B/C"), nullptr);
}

TEST_F(TagLookup, EmptyPathIsTheDirectoryItselfWhenTheAttributeFits) {
    EXPECT_EQ(file.GetDir(""), &file.Root());
    EXPECT_EQ(file.GetDir("", "R"), &file.Root());
    EXPECT_EQ(file.GetDir("", "t"), nullptr);
    // A trailing separator leaves an empty last segment, which stands for the directory reached so
    // far.
    EXPECT_EQ(file.GetDir("A/"), file.GetDir("A"));
    EXPECT_EQ(file.GetDir("A/", "t"), nullptr);  // A has no attribute
    // The view holds four characters, with a NUL after the A. The path ends at that NUL, so B is
    // never looked up. The explicit length matters, since a plain literal would already be cut
    // there.
    EXPECT_EQ(file.GetDir(std::string_view("A\0/B", 4)), file.GetDir("A"));
}

TEST_F(TagLookup, GetTagSplitsAtTheLastSeparator) {
    // "a/B/deep" is out of reach: "a" first matches the directory A.
    const struct {
        const char* path;
        const char* firstArg;  // null: no line
    } cases[] = {{"key", "0"},     {"A/key", "1"},        {"A/B/deep", nullptr}, {"C\\key", nullptr},
                 {"A\\key", "1"},  {"A/KEY", nullptr},    {"", nullptr},         {"A/", nullptr},
                 {"A\\", nullptr}, {"Nope/key", nullptr}, {"deep", nullptr}};
    for (const auto& c : cases) {
        const KR::TagLine* line = file.GetTag(c.path);
        if (c.firstArg == nullptr) {
            EXPECT_EQ(line, nullptr) << c.path;
        } else {
            ASSERT_NE(line, nullptr) << c.path;
            EXPECT_EQ(line->GetOrgArg(0), c.firstArg) << c.path;
        }
    }
}

TEST_F(TagLookup, NextTagAndNextDirContinueAfterLast) {
    const KR::TagLine* first = file.GetTag("A/key");
    // Called on the file, the search continues in the directory that holds the line. Called on a
    // directory, as at the end of this test, it answers only for that directory's own children.
    const KR::TagLine* second = file.GetNextTag(first);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->GetOrgArg(0), "2");
    EXPECT_EQ(file.GetNextTag(second), nullptr);
    EXPECT_EQ(file.GetNextTag(nullptr), nullptr);

    const KR::TagDir* one = file.GetDir("C/X");
    // The next match is named x in lower case and still counts.
    const KR::TagDir* two = file.GetNextDir(one);
    ASSERT_NE(two, nullptr);
    EXPECT_EQ(two->Attribute(), "two");
    EXPECT_EQ(file.GetNextDir(one, "THREE")->Attribute(), "three");
    EXPECT_EQ(file.GetNextDir(one, "four"), nullptr);
    // A directory that is not a child answers nothing.
    EXPECT_EQ(file.GetDir("C")->GetNextDir(file.GetDir("A")), nullptr);
    EXPECT_EQ(file.GetDir("C")->GetNextTag(first), nullptr);
}

TEST(TagDirEditing, AddAndRemoveKeepTheListsInStep) {
    KR::TagDir dir("Root");
    KR::TagLine* a = dir.AddLine("a");
    KR::TagDir* sub = dir.AddDir("Sub", "t");
    KR::TagLine* b = dir.AddLine("b");
    sub->AddLine("inner");
    EXPECT_EQ(a->Parent(), nullptr);  // added nodes have no parent link
    EXPECT_EQ(Dump(dir), "Root{a;Sub<t>{inner};b}");
    EXPECT_EQ(dir.GetTag("b"), b);

    // Removal hands ownership to the caller, so the pointer a stays valid as long as removed lives
    // and can be passed in again below.
    std::unique_ptr<KR::TagLine> removed = dir.RemoveLine(a);
    ASSERT_NE(removed, nullptr);
    EXPECT_EQ(removed->Name(), "a");
    EXPECT_EQ(dir.RemoveLine(a), nullptr);  // no longer a child
    KR::TagLine stranger("b");
    // Children are matched by identity, not by name: the directory does hold a line called b, but
    // not this one.
    EXPECT_EQ(dir.RemoveLine(&stranger), nullptr);
    EXPECT_NE(dir.RemoveDir(sub), nullptr);
    EXPECT_EQ(Dump(dir), "Root{b}");
    // Lines and sub-directories are also listed separately, and those lists must follow each
    // change to the combined order that Dump shows.
    EXPECT_EQ(dir.Lines().size(), 1u);
    EXPECT_TRUE(dir.Dirs().empty());

    dir.Clear();
    EXPECT_EQ(Dump(dir), "Root{}");
}

}  // namespace
