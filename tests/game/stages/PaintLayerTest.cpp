// The paint layer: stamping, wrap-around, coverage thresholds, counting and partial uploads.

#include <gtest/gtest.h>

#include "engine/object/GameObject.h"
#include "engine/render/Material.h"
#include "game/stages/KRPaintTexOnTop.h"
#include "game/stages/SprayController.h"
#include "tests/support/GameFixture.h"

using namespace engine;
using Potwise::KRPaintTexOnTop;
using Potwise::SprayController;

// Works without camera or physics: the tests stamp the layer directly and read the result back
// texel by texel. The default splash is 8 x 8 at full alpha, so one stamp on untouched paint adds
// 64 to the count.
class PaintLayerTest : public testsupport::GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        // The layer publishes its texture as a global, which outlives a single test's objects;
        // clearing before and after keeps one test's texture out of the next.
        Material::ClearGlobals();
        m_layer = GameObject::Create("Pot_Final")->AddComponent<KRPaintTexOnTop>();
        m_spray = GameObject::Create("Spray")->AddComponent<SprayController>();
        Splash(8, 1.0f);
    }
    void TearDown() override {
        Material::ClearGlobals();
        GameTest::TearDown();
    }
    // A square splash of one alpha everywhere.
    void Splash(int size, float alpha) {
        m_spray->m_splashTexWidth = size;
        m_spray->m_splashTexHeight = size;
        m_spray->m_alphas.assign(size_t(size * size), alpha);
    }
    // Stamps with its origin (lower-left texel) at (x, y).
    void StampAt(int x, int y) {
        // PaintOn takes the centre in texture coordinates, so half a splash is added to the wanted
        // origin. The extra 0.5 aims at the middle of a texel, away from rounding at its border:
        // for x = 100 and size 8, 104.5 / 512 falls in texel 104, and 104 - 4 is 100 again.
        const int half = m_spray->m_splashTexWidth / 2;
        m_layer->PaintOn(Vec2((x + half + 0.5f) / 512.0f, (y + half + 0.5f) / 512.0f), *m_spray);
    }
    KRPaintTexOnTop* m_layer = nullptr;
    SprayController* m_spray = nullptr;
};

TEST_F(PaintLayerTest, StartsRedAndClearAndPublishedToEveryShader) {
    ASSERT_NE(m_layer->GetTex(), nullptr);
    EXPECT_EQ(Material::GetGlobalTexture("_SprayTex"), m_layer->GetTex());
    EXPECT_EQ(m_layer->GetTex()->Width(), 512);
    EXPECT_EQ(m_layer->GetTex()->GetPixel(300, 17), (Color32{255, 0, 0, 0}));
    EXPECT_EQ(m_layer->ColorAt(511, 511), Vec4(1, 0, 0, 0));
}

TEST_F(PaintLayerTest, AStampAcrossTheEdgesWrapsAround) {
    StampAt(508, -4);  // columns 508..515 and rows -4..3
    // All 8 x 8 texels count, including those that wrapped: columns 512..515 became 0..3, and rows
    // -4..-1 became 508..511.
    EXPECT_EQ(m_layer->m_whiteCount, 64);
    EXPECT_TRUE(m_layer->IsFull(511, 511));
    EXPECT_TRUE(m_layer->IsFull(3, 3)) << "wrapped to the left and bottom";
    EXPECT_TRUE(m_layer->IsFull(508, 2));
    EXPECT_FALSE(m_layer->IsFull(4, 0));
    EXPECT_FALSE(m_layer->IsFull(507, 0));
    EXPECT_FALSE(m_layer->IsFull(0, 4));
    EXPECT_EQ(m_layer->GetTex()->GetPixel(1, 510).a, 255) << "the texture carries the paint";
}

TEST_F(PaintLayerTest, ThresholdsDecideWhatCountsAsFull) {
    struct Case {
        float first;
        float second;  // 0: no second stamp
        float alpha;
        bool full;
    };
    // An alpha of 0.9 or more is stored as 1; below that the texel keeps the strongest alpha it
    // has received.
    const Case cases[] = {
        {0.9f, 0.0f, 1.0f, true},                                  // exactly the threshold fills the texel
        {0.89f, 0.0f, 0.89f, false}, {0.89f, 0.5f, 0.89f, false},  // a weaker splash over it changes nothing
        {0.5f, 0.7f, 0.7f, false},                                 // a stronger one raises it
        {0.89f, 0.95f, 1.0f, true},
    };
    // Each case moves 10 texels on, so its 2 x 2 stamp lands on untouched paint; the stamps made
    // elsewhere lie in row 200 and never meet row 40.
    int x = 20;
    for (const Case& c : cases) {
        Splash(2, c.first);
        StampAt(x, 40);
        if (c.second > 0.0f) {
            StampAt(x + 100, 200);  // elsewhere first: the same origin twice is skipped
            Splash(2, c.second);
            StampAt(x, 40);
        }
        EXPECT_FLOAT_EQ(m_layer->ColorAt(x, 40).a, c.alpha) << c.first << " then " << c.second;
        EXPECT_EQ(m_layer->IsFull(x, 40), c.full) << c.first << " then " << c.second;
        x += 10;
    }
}

TEST_F(PaintLayerTest, EachTexelCountsOnceAndStartSprayKeepsThePaint) {
    StampAt(0, 0);
    EXPECT_EQ(m_layer->m_whiteCount, 0) << "the first origin (0, 0) matches the initial last origin";
    StampAt(100, 100);
    EXPECT_EQ(m_layer->m_whiteCount, 64);
    StampAt(100, 100);
    EXPECT_EQ(m_layer->m_whiteCount, 64) << "the same origin again is skipped";
    // Columns 104..107 are full already, so just 108..111 are new: 4 x 8 = 32, and 64 + 32 = 96.
    StampAt(104, 100);  // half over the first
    EXPECT_EQ(m_layer->m_whiteCount, 96);

    m_layer->StartSpray();
    EXPECT_EQ(m_layer->m_whiteCount, 0);
    // The last stamp was at (104, 100), so this one is not skipped as a repeat; the count stays 0
    // because the alphas survived StartSpray.
    StampAt(100, 100);
    EXPECT_EQ(m_layer->m_whiteCount, 0) << "full texels are not counted again";
    EXPECT_TRUE(m_layer->IsFull(100, 100));
}

TEST_F(PaintLayerTest, FinishedAtFivePercentOverTheTarget) {
    // The counter is set by hand to test the limit alone: 1000 x 1.05 = 1050, and reaching it
    // exactly is enough.
    m_layer->m_whiteCount = 1049;
    EXPECT_FALSE(m_layer->IsFinished(1000));
    m_layer->m_whiteCount = 1050;
    EXPECT_TRUE(m_layer->IsFinished(1000));
}
