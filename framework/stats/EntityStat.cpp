/*
 * Keeps a current value together with its lower and upper bound. Add and Minus clamp after each
 * change, while Init, Reset and the sum store their results unclamped.
 */
#include "framework/stats/EntityStat.h"

#include <cmath>
#include <limits>

#include "engine/core/Random.h"

namespace KR {
namespace {
// The smallest positive float. Next to a bound such as 100 it is lost in rounding, so the
// comparisons below are in effect exact.
constexpr float kTiniest = std::numeric_limits<float>::denorm_min();
}

EntityStat::EntityStat(float fMin, float fMax, float fCurr) {
    Init(fMin, fMax, fCurr);
}

void EntityStat::Init(float fMin, float fMax, float fCurr) {
    m_fMinValue = fMin;
    m_fMaxValue = fMax;
    m_fCurrValue = fCurr;
}

// fPercent is a fraction: 0.5 with a maximum of 80 sets 40.
void EntityStat::Reset(float fPercent) {
    m_fCurrValue = m_fMaxValue * fPercent;
}

void EntityStat::Clamp() {
    if (m_fCurrValue < m_fMinValue)
        m_fCurrValue = m_fMinValue;
    else if (m_fCurrValue > m_fMaxValue)
        m_fCurrValue = m_fMaxValue;
}

void EntityStat::FloorValue() {
    m_fCurrValue = std::floor(m_fCurrValue);
    m_fMinValue = std::floor(m_fMinValue);
    m_fMaxValue = std::floor(m_fMaxValue);
}

void EntityStat::Add(float fValue) {
    m_fCurrValue += fValue;
    Clamp();
}

void EntityStat::Minus(float fValue) {
    m_fCurrValue -= fValue;
    Clamp();
}

bool EntityStat::IsReachMax() const {
    return m_fCurrValue >= m_fMaxValue - kTiniest;
}

// Being at the minimum is not enough: a stat resting at a minimum of 10 gives false, as the value
// must also be zero or less.
bool EntityStat::IsReachMin() const {
    return m_fCurrValue <= m_fMinValue + kTiniest && m_fCurrValue <= 0.0f;
}

float EntityStat::RandomValue() const {
    return m_fMinValue + (m_fMaxValue - m_fMinValue) * engine::Random::Value();
}

EntityStat operator+(const EntityStat& a, const EntityStat& b) {
    return EntityStat(a.m_fMinValue + b.m_fMinValue, a.m_fMaxValue + b.m_fMaxValue,
                      a.m_fCurrValue + b.m_fCurrValue);
}

}  // namespace KR
