/*
 * Parses small input scripts and checks what the engine's input state shows once their events are
 * fed in. A script is parsed as a whole, then Feed hands over the events of a frame and the engine
 * step that follows makes them visible, so Feed has to come before Frames. Taps are given by name
 * and turned into a position by a callback while feeding. The global allocation functions are
 * replaced here to count the bytes requested, which one test uses to bound the cost of parsing.
 * The last test covers the caching of resources and prefabs.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "engine/input/Input.h"
#include "engine/input/InputScript.h"
#include "engine/object/Resources.h"
#include "engine/object/Transform.h"
#include "tests/engine/core/CoreFixture.h"

using namespace engine;

// Bytes handed out by operator new in this test program, to see what parsing a script costs.
static std::atomic<size_t> g_newBytes{0};

#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

// Replaces the allocator for the whole program. The counter is atomic because other threads may
// allocate too. It only grows, as the delete functions do not subtract, so a user compares two
// readings. A request for 0 bytes is raised to 1, since operator new must return a non-null
// pointer on success and malloc(0) may give null.
void* operator new(size_t size) {
    g_newBytes += size;
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}
// This form reports failure by returning null instead of throwing, as its callers expect.
void* operator new(size_t size, const std::nothrow_t&) noexcept {
    g_newBytes += size;
    return std::malloc(size ? size : 1);
}
// Memory from the functions above comes from malloc, so every replaced form of delete must hand it
// back to free.
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete(void* p, size_t) noexcept {
    std::free(p);
}

class InputScriptTest : public enginetest::CoreTest {};

TEST_F(InputScriptTest, EventsArriveAtTheStartOfTheirFrame) {
    InputScript script;
    std::string error;
    ASSERT_TRUE(
        script.Parse("# taps\n2 down 10 20\n0.05s up 10 20   # frame 4 begins at 0.05 s\n"
                     "5 key escape\n6 drag 0 0 30 60 3\n",
                     1.0 / 60.0, error))
        << error;
    bool sawDown = false, sawUp = false, sawEscape = false;
    // At 1/60 s per frame, 0.05 s is three whole frames, so the timed release falls in frame 4.
    // The drag starts in frame 6 and takes 3 more: (10, 20) in frame 7, (20, 40) in frame 8 and
    // its release at (30, 60) in frame 9, which is also the last frame of the script.
    for (int frame = 1; frame <= 10; ++frame) {
        script.Feed(frame);
        Frames(1);
        if (Input::GetMouseButtonDown(0)) {
            sawDown = true;
            EXPECT_TRUE(frame == 2 || frame == 6) << frame;
        }
        if (frame == 4)
            sawUp = Input::GetMouseButtonUp(0);
        // A key event is a press and a release within one frame: the key counts as gone down but
        // is no longer held.
        if (frame == 5)
            sawEscape = Input::GetKeyDown(KeyCode::Escape) && !Input::GetKey(KeyCode::Escape);
        if (frame == 7) {
            EXPECT_EQ(Input::MousePosition(), Vec3(10, 20, 0));
        }
        if (frame == 9) {
            EXPECT_TRUE(Input::GetMouseButtonUp(0));
        }
    }
    EXPECT_TRUE(sawDown);
    EXPECT_TRUE(sawUp);
    EXPECT_TRUE(sawEscape);
    EXPECT_EQ(script.LastFrame(), 9);
}

TEST_F(InputScriptTest, MalformedLinesAreRefusedWithTheirLineNumber) {
    struct Case {
        const char* text;
        const char* fragment;
    };
    // Frames count from 1, and blank lines count towards the line number. Times are checked after
    // conversion to frames: 1e9 s would be 6e10 of them. A drag must also end in range: it may
    // start at 99999999, but 5 more frames reach 100000004, which is too far.
    const Case cases[] = {
        {"1 down 10", "line 1: expected <x> <y>"},
        {"\n0 down 1 2", "line 2: bad frame"},
        {"1 fly 1 2", "unknown event 'fly'"},
        {"1 key f13", "unknown key"},
        {"1 drag 0 0 1 1 0", "1 or more frames"},
        {"x down 1 2", "bad frame or time 'x'"},
        {"1 down 1 2 3", "expected <x> <y>"},
        {"-1s up 1 2", "bad frame or time"},
        {"1 down nan 2", "expected <x> <y>"},
        {"1e300s down 1 2", "line 1: bad frame or time '1e300s'"},
        {"1e9s down 1 2", "bad frame or time '1e9s'"},
        {"100000001 down 1 2", "bad frame or time"},
        {"1 drag 0 0 1 1 1e10", "1 or more frames"},
        {"1 drag 0 0 1 1 2.5", "a whole number"},
        {"99999999 drag 0 0 1 1 5", "ends after frame"},
        {"1 down 1e39 2", "line 1: a position lies beyond"},
        {"1 move 5 -1e6", "a position lies beyond"},
        {"1 drag 0 0 1e39 1 4", "a position lies beyond"},
        {"1 down 4abc 2", "expected <x> <y>"},
        {"1 tap", "expected the name"},
        {"1 tap Ok Button", "expected the name"},
    };
    for (const Case& c : cases) {
        InputScript script;
        std::string error;
        EXPECT_FALSE(script.Parse(c.text, 1.0 / 60.0, error)) << c.text;
        EXPECT_NE(error.find(c.fragment), std::string::npos) << c.text << " -> " << error;
        // A refused script keeps nothing, not even the lines before the bad one.
        EXPECT_TRUE(script.Empty());
    }
}

TEST_F(InputScriptTest, AByteOrderMarkAtTheStartIsNotPartOfTheFirstLine) {
    InputScript script;
    std::string error;
    // The literal is split after the mark because a hex escape takes in every hex digit that
    // follows, so the 1 of the line would become part of it. The lines end in CR LF, which must
    // not spoil the last number.
    ASSERT_TRUE(
        script.Parse("\xEF\xBB\xBF"
                     "1 down 10 20\r\n2 up 10 20\r\n",
                     1.0 / 60.0, error))
        << error;
    script.Feed(1);
    Frames(1);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_EQ(script.LastFrame(), 2);
    EXPECT_FALSE(
        script.Parse("1 down 10 20\n\xEF\xBB\xBF"
                     "2 up 10 20\n",
                     1.0 / 60.0, error))
        << "only the start of the text may carry the mark";
}

// Long drags are expanded frame by frame as they are fed: the script itself stays the size of its
// text, however many frames its drags span.
TEST_F(InputScriptTest, LongDragsCostNoMoreThanShortOnes) {
    std::string text;
    for (int i = 0; i < 100; ++i)
        text += std::to_string(1 + i) + " drag 0 0 700 1200 100000\n";
    InputScript script;
    std::string error;
    // Read after the text is built, so that only the parsing is measured. The 100 drags cover 10
    // million frames; even one byte per frame would be far above the limit of 1 MiB.
    const size_t before = g_newBytes;
    ASSERT_TRUE(script.Parse(text, 1.0 / 60.0, error)) << error;
    EXPECT_LT(g_newBytes - before, size_t{1} << 20) << "bytes allocated to parse 100 drag lines";
    // The last line starts in frame 100 and ends 100000 frames later.
    EXPECT_EQ(script.LastFrame(), 100 + 100000);

    // One such drag: its press, a point half-way, and its release at the end.
    ASSERT_TRUE(script.Parse("1 drag 0 0 700 1200 100000\n", 1.0 / 60.0, error)) << error;
    script.Feed(1);
    Frames(1);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    // Frames may be skipped, as a drag's position is worked out from the frame number: (50001 - 1)
    // / 100000 is one half, which gives (350, 600).
    script.Feed(50001);
    Frames(1);
    EXPECT_EQ(Input::MousePosition(), Vec3(350, 600, 0));
    script.Feed(100001);
    Frames(1);
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_EQ(Input::MousePosition(), Vec3(700, 1200, 0));
}

TEST_F(InputScriptTest, EventsOfOneFrameKeepTheirFileOrder) {
    // In frame 3 the move of line 1 comes first and the drag's step (line 2, begun in frame 1) last,
    // although the drag began earlier.
    InputScript script;
    std::string error;
    // By frame 3 the drag has done 2 of its 4 steps, so it stands at 20 of 40. In the opposite
    // order the move would have the last word and leave the pointer at (5, 5).
    ASSERT_TRUE(script.Parse("3 move 5 5\n1 drag 0 0 40 0 4\n", 1.0 / 60.0, error)) << error;
    for (int frame = 1; frame <= 3; ++frame) {
        script.Feed(frame);
        Frames(1);
    }
    EXPECT_EQ(Input::MousePosition(), Vec3(20, 0, 0));
}

TEST_F(InputScriptTest, ATapLandsOnWhatTheResolverFindsAndAnUnknownNameStops) {
    InputScript script;
    std::string error;
    // Parsing accepts a tap on a name that does not exist; the name is looked up when its frame is
    // fed.
    ASSERT_TRUE(script.Parse("# menu\n2 tap PlayButton\n4 tap Missing\n", 1.0 / 60.0, error)) << error;
    std::vector<std::string> asked;
    script.SetTapResolver([&](const std::string& name) -> std::optional<Vec2> {
        asked.push_back(name);
        if (name == "PlayButton")
            return Vec2(120, 340);
        return std::nullopt;
    });
    // Nothing is due in frame 1, so the resolver is not asked. The list checked at the end shows
    // one question per tap.
    ASSERT_TRUE(script.Feed(1, error));
    ASSERT_TRUE(script.Feed(2, error)) << error;
    Frames(1);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButtonUp(0)) << "press and release in the same frame";
    EXPECT_EQ(Input::MousePosition(), Vec3(120, 340, 0));
    EXPECT_FALSE(script.Feed(4, error));
    EXPECT_NE(error.find("line 3"), std::string::npos) << error;
    EXPECT_NE(error.find("'Missing'"), std::string::npos) << error;
    EXPECT_EQ(asked, (std::vector<std::string>{"PlayButton", "Missing"}));
}

TEST_F(InputScriptTest, ResourcesAreNoneWhenMissingAndCachedWhenFound) {
    EXPECT_EQ(Resources::Load<TextAsset>("No/Such/Asset"), nullptr);
    EXPECT_EQ(Resources::Load<TextAsset>("../../etc/passwd"), nullptr) << "paths cannot climb out";
    auto settings = Resources::Load<TextAsset>("Settings/App");
    ASSERT_NE(settings, nullptr);
    EXPECT_NE(settings->text.find("savePassword"), std::string::npos);
    EXPECT_EQ(Resources::Load<TextAsset>("Settings/App"), settings);

    int built = 0;
    Resources::RegisterPrefab("UIs/TestCanvas", [&](GameObject& root) {
        ++built;
        root.CreateChild("Panel");
    });
    auto prefab = Resources::Load<Prefab>("UIs/TestCanvas");
    ASSERT_NE(prefab, nullptr);
    // The second load returns the same prefab without running the build function again, which the
    // count of 1 confirms.
    EXPECT_EQ(Resources::Load<Prefab>("UIs/TestCanvas"), prefab);
    EXPECT_EQ(built, 1);
    GameObject* a = GameObject::Instantiate(prefab->Root());
    GameObject* b = GameObject::Instantiate(prefab->Root());
    // The root is named after the last part of the resource path.
    EXPECT_EQ(a->Name(), "TestCanvas");
    // Instances share the prefab but not its nodes: each gets a Panel of its own.
    EXPECT_NE(a->GetTransform()->Find("Panel"), b->GetTransform()->Find("Panel"));
}
