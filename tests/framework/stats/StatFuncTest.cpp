/*
 * Checks a weighted random picker whose weights can drift with the draws or the time since a
 * result was last picked. The fixture seeds the generator and replaces the clock with a member, so
 * time moves only when a test changes it. Statistical tests compare the share of draws with a
 * result's weight divided by the sum of weights, while others read the stamps in m_ts and the
 * counts in m_sc directly. Both are indexed like the results.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <map>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "framework/stats/StatFunc.h"

namespace {

using KR::STAT_FUNC;
using KR::STAT_TYPE;
using KR::StatFunc;
using KR::StatResult;

constexpr int64_t kTicksPerTenth = 1'000'000;  // 100 ns ticks in a tenth of a second

// A negative weightEnd means "same as weight", which gives a constant weight by default. A
// negative end weight therefore can't be requested through this helper.
StatResult<int> Result(int value, float weight, float weightEnd = -1.0f, float minTime = 0.0f,
                       float maxTime = 0.0f, int minTest = 0, int maxTest = 0) {
    StatResult<int> res;
    res.Set(value, weight, weightEnd < 0.0f ? weight : weightEnd, minTime, maxTime, minTest, maxTest);
    return res;
}

class StatFuncTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::Random::InitState(1234);
        engine::Log::SetEchoToStderr(false);
        // The lambda reads m_now on every call, so changing the member moves the clock without
        // setting it again.
        m_func.SetClock([this] { return m_now; });
    }

    // Share of draws that pick the value.
    double Share(int value, int draws) {
        // Each round is a real draw that also changes stamps and counts. The optional is
        // dereferenced unchecked, so at least one result must have been added.
        int hits = 0;
        for (int i = 0; i < draws; ++i)
            hits += m_func.TestStat()->m_value == value ? 1 : 0;
        return static_cast<double>(hits) / draws;
    }

    StatFunc<int> m_func;
    // In 100 ns ticks, this is 500 seconds.
    int64_t m_now = 5'000'000'000;
};

TEST_F(StatFuncTest, EmptyAndOutOfRange) {
    EXPECT_FALSE(m_func.TestStat().has_value());
    m_func.AddResult(Result(7, 1.0f));
    EXPECT_EQ(m_func.GetResultCount(), 1);
    EXPECT_EQ(m_func.GetResult(0)->m_value, 7);

    engine::LogCapture log;
    // Index 1 is just past the single entry. Both bad lookups return nothing and log one warning
    // each, hence the count of 2.
    EXPECT_FALSE(m_func.GetResult(1).has_value());
    EXPECT_FALSE(m_func.GetResult(-1).has_value());
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 2);

    m_func.Clear();
    EXPECT_EQ(m_func.GetResultCount(), 0);
    EXPECT_TRUE(m_func.m_ts.empty() && m_func.m_sc.empty());
    EXPECT_FALSE(m_func.TestStat().has_value());
}

TEST_F(StatFuncTest, FixedWeightsPickInProportion) {
    m_func.AddResult(Result(1, 1.0f));
    m_func.AddResult(Result(2, 3.0f));
    // The expected share is 3 / (1 + 3) = 0.75. With 8000 draws the standard deviation is about
    // 0.005, so the tolerance is roughly four of them.
    EXPECT_NEAR(Share(2, 8000), 0.75, 0.02);
}

TEST_F(StatFuncTest, InvalidResultIsOnlyTheLastResort) {
    for (STAT_TYPE type :
         {STAT_TYPE::STAT_NORMAL, STAT_TYPE::STAT_TIME, STAT_TYPE::STAT_TEST, STAT_TYPE::STAT_COMBO}) {
        SCOPED_TRACE(static_cast<int>(type));
        m_func.Clear();
        m_func.SetType(type);
        // The weight of 5 would win five draws in six if the flag were ignored, so an exact share
        // of 1.0 for the other result shows that it counts.
        StatResult<int> invalid = Result(1, 5.0f);
        invalid.m_bInvalidResult = true;
        m_func.AddResult(invalid);
        m_func.AddResult(Result(2, 1.0f));
        EXPECT_EQ(Share(2, 200), 1.0);

        // Nothing else can be picked: the last result is taken, invalid or not.
        m_func.Clear();
        m_func.AddResult(Result(3, 0.0f));
        m_func.AddResult(invalid);
        EXPECT_EQ(Share(1, 200), 1.0);
        // A last-resort pick resets the draw count just as an ordinary pick does.
        EXPECT_EQ(m_func.m_sc[1], 0);
    }
}

// A's weight drifts 0, 0.25, 0.5, 0.75, then 1 over the draws since it was last picked; B weighs 1.
TEST_F(StatFuncTest, WeightsDriftWithTheDrawsSinceLastPicked) {
    m_func.SetType(STAT_TYPE::STAT_TEST);
    m_func.AddResult(Result(1, 0.0f, 1.0f, 0, 0, 0, 4));
    m_func.AddResult(Result(2, 1.0f));

    std::map<int, int> draws, picks;  // by draws since A was picked
    int since = 0;
    for (int i = 0; i < 60000; ++i) {
        // The last bucket gathers every distance of five or more, where the weight has stopped at
        // 1.
        ++draws[std::min(since, 5)];
        if (m_func.TestStat()->m_value == 1) {
            ++picks[std::min(since, 5)];
            since = 0;
        } else {
            ++since;
        }
    }
    EXPECT_EQ(picks[0], 0);
    // Each entry is w / (w + 1) for A's weight w. Two draws after a pick, w is 2 / 4 = 0.5 and the
    // chance is 0.5 / 1.5, about 0.333.
    const double expected[] = {0.0, 0.25 / 1.25, 0.5 / 1.5, 0.75 / 1.75, 0.5, 0.5};
    for (int k = 1; k <= 5; ++k) {
        EXPECT_NEAR(static_cast<double>(picks[k]) / draws[k], expected[k], 0.03) << "after " << k << " draws";
    }
}

TEST_F(StatFuncTest, WeightsDriftWithTheTimeSinceLastPicked) {
    struct Case {
        const char* what;
        STAT_TYPE type;
        STAT_FUNC shape;
        // Given in tenths of a second, like elapsed: a drift from 4 to 8 with 5 elapsed is (5 - 4)
        // / (8 - 4) = 0.25 of the way.
        float minTime, maxTime;
        int64_t elapsed;  // tenths of a second
        float weight;     // A's expected weight against B's 1
    };
    const Case cases[] = {
        {"at once", STAT_TYPE::STAT_TIME, STAT_FUNC::FUNC_LINEAR, 0, 10, 0, 0.0f},
        {"half way, linear", STAT_TYPE::STAT_TIME, STAT_FUNC::FUNC_LINEAR, 0, 10, 5, 0.5f},
        {"half way, smooth", STAT_TYPE::STAT_TIME, STAT_FUNC::FUNC_SMOOTH, 0, 10, 5, 0.5f},
        // Where smooth and linear part: at a quarter, 3t^2 - 2t^3 is 0.15625 against 0.25.
        {"a quarter of the way, smooth", STAT_TYPE::STAT_TIME, STAT_FUNC::FUNC_SMOOTH, 0, 8, 2, 0.15625f},
        {"half way, sine", STAT_TYPE::STAT_TIME, STAT_FUNC::FUNC_SIN, 0, 10, 5, 0.70710678f},
        {"half way, inverse cosine", STAT_TYPE::STAT_TIME, STAT_FUNC::FUNC_INV_COS, 0, 10, 5, 0.29289322f},
        {"before the drift starts", STAT_TYPE::STAT_TIME, STAT_FUNC::FUNC_LINEAR, 5, 10, 3, 0.0f},
        {"quarter of a late drift", STAT_TYPE::STAT_TIME, STAT_FUNC::FUNC_LINEAR, 4, 8, 5, 0.25f},
        {"at the end", STAT_TYPE::STAT_TIME, STAT_FUNC::FUNC_LINEAR, 0, 10, 10, 1.0f},
        {"long after", STAT_TYPE::STAT_TIME, STAT_FUNC::FUNC_LINEAR, 0, 10, 300, 1.0f},
        {"clock went back", STAT_TYPE::STAT_TIME, STAT_FUNC::FUNC_LINEAR, 0, 10, -50, 0.0f},
        {"unknown shape", STAT_TYPE::STAT_TIME, static_cast<STAT_FUNC>(7), 0, 10, 5, 0.0f},
        {"draws count too: the larger weight", STAT_TYPE::STAT_COMBO, STAT_FUNC::FUNC_LINEAR, 0, 10, 5, 0.5f},
        {"time is ignored", STAT_TYPE::STAT_TEST, STAT_FUNC::FUNC_LINEAR, 0, 10, 300, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Type and shape are set once per case, because the Clear in each trial leaves them in
        // place.
        m_func.SetType(c.type);
        m_func.SetTimeInterpolationFunction(c.shape);
        int hits = 0;
        const int trials = 4000;
        for (int i = 0; i < trials; ++i) {
            // Adding a result stamps it with the current time. Starting over in each trial makes
            // the elapsed time run from that moment and keeps earlier picks from influencing the
            // draw.
            m_func.Clear();
            // A's draw drift (0 -> 1 over 8 draws) stays at 0 on the first draw.
            m_func.AddResult(Result(1, 0.0f, 1.0f, c.minTime, c.maxTime, 0, 8));
            m_func.AddResult(Result(2, 1.0f));
            m_now += c.elapsed * kTicksPerTenth;
            hits += m_func.TestStat()->m_value == 1 ? 1 : 0;
        }
        // A weight of 0.5 against 1 gives an expected share of one third; a weight of 0 gives
        // none.
        EXPECT_NEAR(static_cast<double>(hits) / trials, c.weight / (c.weight + 1.0f), 0.025);
    }
}

TEST_F(StatFuncTest, PickingResetsTheStampAndTheCount) {
    m_func.SetType(STAT_TYPE::STAT_COMBO);
    m_func.AddResult(Result(1, 1.0f));
    // With weight 0 this result is passed over in all three draws, so its count reaches 3.
    m_func.AddResult(Result(2, 0.0f));
    m_func.TestStat();
    m_func.TestStat();
    // Moving the clock just before the last draw separates the two stamps: the picked result gets
    // the new time, the other keeps the time at which it was added.
    m_now += 42;
    const auto picked = m_func.TestStat();
    ASSERT_TRUE(picked.has_value());
    EXPECT_EQ(picked->m_value, 1);
    EXPECT_EQ(m_func.m_ts[0], m_now);
    EXPECT_EQ(m_func.m_sc[0], 0);
    EXPECT_EQ(m_func.m_sc[1], 3);
    EXPECT_EQ(m_func.m_ts[1], m_now - 42);
}

}  // namespace
