#pragma once

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/core/Random.h"

namespace KR {

// How a StatFunc weighs its results.
enum class STAT_TYPE : int32_t {
    STAT_NORMAL = 0,  // fixed weights
    STAT_TIME = 1,    // weights follow the time since the result was last picked
    STAT_TEST = 2,    // weights follow the number of draws since the result was last picked
    STAT_COMBO = 3,   // both
};

// Shape of a weight's drift over its progress t.
enum class STAT_FUNC : int32_t {
    FUNC_LINEAR = 0,   // t
    FUNC_SMOOTH = 1,   // 3t^2 - 2t^3 of t clamped to 0..1
    FUNC_INV_COS = 2,  // 1 - cos(t pi / 2)
    FUNC_SIN = 3,      // sin(t pi / 2)
};

// One result of a weighted draw. Its weight drifts from m_fWeight to m_fWeightEnd: over the time since
// it was last picked (m_fMinTime..m_fMaxTime, in tenths of a second) and/or over the draws made since
// (m_nMinTest..m_nMaxTest). An invalid result weighs nothing.
template <typename T>
struct StatResult {
    T m_value{};
    float m_fWeight = 1.0f;
    float m_fWeightEnd = 1.0f;
    float m_fMinTime = 0.0f;
    float m_fMaxTime = 0.0f;
    int32_t m_nMinTest = 0;
    int32_t m_nMaxTest = 0;
    bool m_bInvalidResult = false;

    void Set(T value, float fWeight, float fWeightEnd, float fMinTime, float fMaxTime, int nMinTest,
             int nMaxTest) {
        m_value = std::move(value);
        m_fWeight = fWeight;
        m_fWeightEnd = fWeightEnd;
        m_fMinTime = fMinTime;
        m_fMaxTime = fMaxTime;
        m_nMinTest = nMinTest;
        m_nMaxTest = nMaxTest;
    }
};

// Picks one of its results at random by weight, drawing from the shared random generator.
template <typename T>
class StatFunc {
  public:
    // A clock in 100-nanosecond ticks. The local monotonic clock unless replaced (replays, tests).
    using Clock = std::function<int64_t()>;

    STAT_TYPE m_nType = STAT_TYPE::STAT_NORMAL;
    STAT_FUNC m_nTimeInterpolation = STAT_FUNC::FUNC_LINEAR;
    STAT_FUNC m_nStepsInterpolation = STAT_FUNC::FUNC_LINEAR;
    std::vector<StatResult<T>> m_results;
    // Per result: the clock when it was added or last picked, and the draws since then.
    std::vector<int64_t> m_ts;
    std::vector<int64_t> m_sc;

    void SetType(STAT_TYPE type) { m_nType = type; }
    void SetTimeInterpolationFunction(STAT_FUNC func) { m_nTimeInterpolation = func; }
    void SetStepsInterpolationFunction(STAT_FUNC func) { m_nStepsInterpolation = func; }
    void SetClock(Clock clock) { m_clock = std::move(clock); }

    void AddResult(const StatResult<T>& res) {
        m_results.push_back(res);
        m_ts.push_back(Now());
        m_sc.push_back(0);
    }

    void Clear() {
        m_results.clear();
        m_ts.clear();
        m_sc.clear();
    }

    int GetResultCount() const { return static_cast<int>(m_results.size()); }

    std::optional<StatResult<T>> GetResult(int nIndex) const {
        if (nIndex < 0 || nIndex >= GetResultCount()) {
            engine::Log::Warning(fmt::format("StatFunc: no result {} of {}", nIndex, GetResultCount()));
            return std::nullopt;
        }
        return m_results[static_cast<size_t>(nIndex)];
    }

    // One weighted draw; nothing when there are no results. When every weight is zero the last result
    // is taken.
    std::optional<StatResult<T>> TestStat() {
        if (m_results.empty())
            return std::nullopt;
        const std::vector<float> weights =
            m_nType == STAT_TYPE::STAT_NORMAL ? FixedWeights() : DriftedWeights();
        return Pick(ChooseIndex(weights));
    }

  private:
    Clock m_clock;

    int64_t Now() const {
        if (m_clock)
            return m_clock();
        using Ticks = std::chrono::duration<int64_t, std::ratio<1, 10'000'000>>;
        return std::chrono::duration_cast<Ticks>(std::chrono::steady_clock::now().time_since_epoch()).count();
    }

    static std::optional<float> Shape(STAT_FUNC func, float t) {
        constexpr float kPi = 3.1415927f;
        switch (func) {
            case STAT_FUNC::FUNC_LINEAR:
                return t;
            case STAT_FUNC::FUNC_SMOOTH: {
                const float c = std::clamp(t, 0.0f, 1.0f);
                return 3.0f * c * c - 2.0f * c * c * c;
            }
            case STAT_FUNC::FUNC_INV_COS:
                return 1.0f - std::cos(t * kPi / 2.0f);
            case STAT_FUNC::FUNC_SIN:
                return std::sin(t * kPi / 2.0f);
        }
        return std::nullopt;  // an unknown shape leaves the weight as it was
    }

    // Fixed weights: invalid results weigh nothing and their draw counts stand still.
    std::vector<float> FixedWeights() {
        std::vector<float> weights(m_results.size(), 0.0f);
        for (size_t i = 0; i < m_results.size(); ++i) {
            if (m_results[i].m_bInvalidResult)
                continue;
            weights[i] = m_results[i].m_fWeight;
            ++m_sc[i];
        }
        return weights;
    }

    // Drifting weights by time and/or by draws; every draw count goes up.
    std::vector<float> DriftedWeights() {
        const int64_t now = Now();
        const bool byTime = m_nType == STAT_TYPE::STAT_TIME || m_nType == STAT_TYPE::STAT_COMBO;
        const bool byDraws = m_nType == STAT_TYPE::STAT_TEST || m_nType == STAT_TYPE::STAT_COMBO;
        std::vector<float> weights(m_results.size(), 0.0f);
        for (size_t i = 0; i < m_results.size(); ++i) {
            const StatResult<T>& res = m_results[i];
            float w = res.m_bInvalidResult ? 0.0f : res.m_fWeight;
            if (byTime && !res.m_bInvalidResult && now >= m_ts[i])
                w = WeightByTime(res, w, now - m_ts[i]);
            if (byDraws)
                w = WeightByDraws(res, w, m_sc[i]);
            ++m_sc[i];
            weights[i] = w;
        }
        return weights;
    }

    float WeightByTime(const StatResult<T>& res, float w, int64_t ticks) const {
        const float elapsed =
            static_cast<float>(static_cast<double>(ticks) * 0.000001);  // tenths of a second
        if (res.m_fMaxTime <= elapsed)
            return res.m_fWeightEnd;
        if (elapsed < res.m_fMinTime)
            return w;
        const std::optional<float> s =
            Shape(m_nTimeInterpolation, (elapsed - res.m_fMinTime) / (res.m_fMaxTime - res.m_fMinTime));
        if (!s)
            return w;
        return res.m_fWeight * (1.0f - *s) + res.m_fWeightEnd * *s;
    }

    float WeightByDraws(const StatResult<T>& res, float w, int64_t count) const {
        if (res.m_bInvalidResult)
            return w;
        if (count >= res.m_nMaxTest)
            return res.m_fWeightEnd;
        if (count < res.m_nMinTest)
            return w;
        const float t =
            static_cast<float>(count - res.m_nMinTest) / static_cast<float>(res.m_nMaxTest - res.m_nMinTest);
        const std::optional<float> s = Shape(m_nStepsInterpolation, t);
        if (!s)
            return w;
        const float v = res.m_fWeight * (1.0f - *s) + res.m_fWeightEnd * *s;
        return res.m_fWeightEnd > res.m_fWeight ? std::max(v, w) : std::min(v, w);
    }

    // Walks the weights with r = total * random; the first weighted result that brings r to 0 or below
    // wins, the last result when none does.
    size_t ChooseIndex(const std::vector<float>& weights) const {
        float total = 0.0f;
        for (float w : weights)
            total += w;
        float r = total * engine::Random::Value();
        for (size_t i = 0; i < weights.size(); ++i) {
            r -= weights[i];
            if (weights[i] > 0.0f && r <= 0.0f)
                return i;
        }
        return weights.size() - 1;
    }

    StatResult<T> Pick(size_t index) {
        m_ts[index] = Now();
        m_sc[index] = 0;
        return m_results[index];
    }
};

}  // namespace KR
