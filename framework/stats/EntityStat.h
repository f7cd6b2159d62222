#pragma once

namespace KR {

// A bounded float value: minimum, maximum and current.
class EntityStat {
  public:
    float m_fMinValue = 0.0f;
    float m_fMaxValue = 0.0f;
    float m_fCurrValue = 0.0f;

    EntityStat() = default;
    EntityStat(float fMin, float fMax, float fCurr);

    void Init(float fMin, float fMax, float fCurr);
    // Current becomes that share of the maximum.
    void Reset(float fPercent);
    // Current into minimum..maximum.
    void Clamp();
    // Current, minimum and maximum rounded down to whole numbers.
    void FloorValue();
    // Current plus or minus fValue, kept within the bounds.
    void Add(float fValue);
    void Minus(float fValue);
    bool IsReachMax() const;
    // At the minimum, and not above 0.
    bool IsReachMin() const;
    // Uniform between minimum and maximum, from the shared random generator.
    float RandomValue() const;
};

// Field by field sum.
EntityStat operator+(const EntityStat& a, const EntityStat& b);

}  // namespace KR
