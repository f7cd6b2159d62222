/*
 * Pins down how a bounded stat behaves: changes stop at its limits, the extremes count as reached
 * under different rules, and whole stats can be reset, floored, summed and sampled. The
 * deterministic cases use values that are exact in binary, so they compare with plain equality.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/Random.h"
#include "framework/stats/EntityStat.h"

namespace {

using KR::EntityStat;

TEST(EntityStat, StaysWithinItsBounds) {
    EntityStat stat(2.0f, 10.0f, 5.0f);
    stat.Add(100.0f);
    EXPECT_EQ(stat.m_fCurrValue, 10.0f);
    EXPECT_TRUE(stat.IsReachMax());
    stat.Minus(100.0f);
    EXPECT_EQ(stat.m_fCurrValue, 2.0f);
    EXPECT_FALSE(stat.IsReachMax());
    stat.Add(3.5f);
    EXPECT_EQ(stat.m_fCurrValue, 5.5f);

    // Writing the field directly skips the limits, so -4 stays until Clamp lifts it to 2.
    stat.m_fCurrValue = -4.0f;
    stat.Clamp();
    EXPECT_EQ(stat.m_fCurrValue, 2.0f);
}

TEST(EntityStat, ReachesTheMinimumOnlyAtZeroOrBelow) {
    EXPECT_FALSE(EntityStat(5.0f, 10.0f, 5.0f).IsReachMin());
    EXPECT_TRUE(EntityStat(0.0f, 10.0f, 0.0f).IsReachMin());
    EXPECT_TRUE(EntityStat(-3.0f, 10.0f, -3.0f).IsReachMin());
    EXPECT_FALSE(EntityStat(-3.0f, 10.0f, -2.0f).IsReachMin());
}

TEST(EntityStat, ResetFloorAndSum) {
    EntityStat stat;
    stat.Init(1.5f, 9.75f, 0.0f);
    // Reset takes a fraction of the maximum, not of the range: 0.5 * 9.75 = 4.875.
    stat.Reset(0.5f);
    EXPECT_EQ(stat.m_fCurrValue, 4.875f);
    stat.FloorValue();
    EXPECT_EQ(stat.m_fMinValue, 1.0f);
    EXPECT_EQ(stat.m_fMaxValue, 9.0f);
    EXPECT_EQ(stat.m_fCurrValue, 4.0f);

    const EntityStat sum = stat + EntityStat(-1.0f, 1.0f, 0.5f);
    EXPECT_EQ(sum.m_fMinValue, 0.0f);
    EXPECT_EQ(sum.m_fMaxValue, 10.0f);
    EXPECT_EQ(sum.m_fCurrValue, 4.5f);
}

TEST(EntityStat, RandomValueCoversTheRange) {
    engine::Random::InitState(99);
    const EntityStat stat(-2.0f, 6.0f, 0.0f);
    // Starting at the opposite ends lets the samples pull both extremes outwards.
    float lo = 6.0f, hi = -2.0f;
    for (int i = 0; i < 5000; ++i) {
        const float v = stat.RandomValue();
        ASSERT_GE(v, -2.0f);
        ASSERT_LE(v, 6.0f);
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    }
    EXPECT_LT(lo, -1.9f);
    EXPECT_GT(hi, 5.9f);
}

}  // namespace
