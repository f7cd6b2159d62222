#pragma once

// Penner's easing equations in the four-argument form: t the elapsed time, b the start value, c the
// change, d the duration. The result runs from b at t = 0 to b + c at t = d. Tesmoor::Tween and
// KR::Tween carry the same classes; the KR ones are the Tesmoor ones under the studio's name.
namespace Tesmoor::Tween {

class Back {
  public:
    static float EaseIn(float t, float b, float c, float d);
    static float EaseOut(float t, float b, float c, float d);
    static float EaseInOut(float t, float b, float c, float d);
};

class Bounce {
  public:
    static float EaseIn(float t, float b, float c, float d);
    static float EaseOut(float t, float b, float c, float d);
    static float EaseInOut(float t, float b, float c, float d);
};

class Circ {
  public:
    static float EaseIn(float t, float b, float c, float d);
    static float EaseOut(float t, float b, float c, float d);
    static float EaseInOut(float t, float b, float c, float d);
};

class Cubic {
  public:
    static float EaseIn(float t, float b, float c, float d);
    static float EaseOut(float t, float b, float c, float d);
    static float EaseInOut(float t, float b, float c, float d);
};

// Amplitude c; period 0.3 d (0.45 d for InOut), phase a quarter period.
class Elastic {
  public:
    static constexpr float PI = 3.1415927f;

    static float EaseIn(float t, float b, float c, float d);
    static float EaseOut(float t, float b, float c, float d);
    static float EaseInOut(float t, float b, float c, float d);
};

class Expo {
  public:
    static float EaseIn(float t, float b, float c, float d);
    static float EaseOut(float t, float b, float c, float d);
    static float EaseInOut(float t, float b, float c, float d);
};

class Linear {
  public:
    static float easeNone(float t, float b, float c, float d);
    static float EaseIn(float t, float b, float c, float d);
    static float EaseOut(float t, float b, float c, float d);
    static float EaseInOut(float t, float b, float c, float d);
};

class Quad {
  public:
    static float EaseIn(float t, float b, float c, float d);
    static float EaseOut(float t, float b, float c, float d);
    static float EaseInOut(float t, float b, float c, float d);
};

class Quart {
  public:
    static float EaseIn(float t, float b, float c, float d);
    static float EaseOut(float t, float b, float c, float d);
    static float EaseInOut(float t, float b, float c, float d);
};

class Quint {
  public:
    static float EaseIn(float t, float b, float c, float d);
    static float EaseOut(float t, float b, float c, float d);
    static float EaseInOut(float t, float b, float c, float d);
};

class Sine {
  public:
    static constexpr float PI = 3.1415927f;

    static float EaseIn(float t, float b, float c, float d);
    static float EaseOut(float t, float b, float c, float d);
    static float EaseInOut(float t, float b, float c, float d);
};

}  // namespace Tesmoor::Tween

namespace KR::Tween {

class Back : public Tesmoor::Tween::Back {};
class Bounce : public Tesmoor::Tween::Bounce {};
class Circ : public Tesmoor::Tween::Circ {};
class Cubic : public Tesmoor::Tween::Cubic {};
class Elastic : public Tesmoor::Tween::Elastic {};
class Expo : public Tesmoor::Tween::Expo {};
class Linear : public Tesmoor::Tween::Linear {};
class Quad : public Tesmoor::Tween::Quad {};
class Quart : public Tesmoor::Tween::Quart {};
class Quint : public Tesmoor::Tween::Quint {};
class Sine : public Tesmoor::Tween::Sine {};

}  // namespace KR::Tween
