#pragma once

#include <memory>

#include "engine/core/MathTypes.h"
#include "engine/object/Component.h"
#include "engine/object/FieldList.h"

namespace Potwise {

// Moves its object (the camera rig) smoothly toward a desired view: local position, Euler angles and
// scale. The motion runs in the late step, so it sees a view chosen by any component in the same
// frame. While the view's roll differs much from the rig's, the rig also swings back along its local
// z and returns as the roll settles.
class TransfromMovHelper : public engine::Component {
  public:
    // A desired local pose with a speed factor. Views are authored on scene components and shared by
    // reference: the rig keeps the view it was given, not a copy.
    class View {
      public:
        engine::Vec3 LocalPos{0.0f};
        engine::Vec3 LocalAngle{0.0f};
        engine::Vec3 LocalScale{1.0f};
        float m_speedFactor = 0.0f;
        // Authoring flags: capture the rig's pose into the view, or move the rig to the view.
        bool UpdateValue = false;
        bool ApplyValue = false;

        // Pose only: the speed and the authoring flags stay.
        void CopyFrom(const View& v);
        bool IsDefault() const;
        bool GetValues();
        bool ApplyValues();

        static void Fields(engine::FieldList<View>& f);
    };
    using ViewPtr = std::shared_ptr<View>;

    float m_speedFactor = 1.0f;
    ViewPtr m_view = std::make_shared<View>();
    engine::Vec3 m_vel{0.0f};
    engine::Vec3 m_rotVel{0.0f};
    engine::Vec3 m_scaleVel{0.0f};
    engine::Vec3 m_localPosOffset{0.0f};
    float m_angleOffset = 0.0f;
    float m_delayTimer = 0.0f;

    void Awake() override;
    void LateUpdate() override;

    void SetDesiredView(const ViewPtr& v, bool reset, float delayTime);
    void SetDesiredView(const ViewPtr& v, const engine::Vec3& localPosExtra, const engine::Vec3& localAngle);
    const ViewPtr& GetView() const { return m_view; }
    bool IsMoveDone(float extra) const;
    bool IsRotateDone(float extra) const;
    bool IsFinished() const;
    bool IsAlmostFinished() const;

    // One wrap step into -180..180 per component (the two names give the same result).
    static engine::Vec3 NormalizeAngle(const engine::Vec3& v);
    static engine::Vec3 GetPositiveAngle(const engine::Vec3& v);

    static void Fields(engine::FieldList<TransfromMovHelper>& f);

  private:
    void TakeRollOffset();
};

}  // namespace Potwise

namespace engine {

// A shared view is authored inline, as the view's own fields; each read makes a new view.
template <>
struct FieldCodec<std::shared_ptr<Potwise::TransfromMovHelper::View>> {
    using View = Potwise::TransfromMovHelper::View;
    static bool Read(const nlohmann::json& v, std::shared_ptr<View>& out, FieldReader& r, std::string& why) {
        View view = out ? *out : View{};
        if (!FieldCodec<View>::Read(v, view, r, why))
            return false;
        out = std::make_shared<View>(view);
        return true;
    }
    static nlohmann::ordered_json Write(const std::shared_ptr<View>& v) {
        if (!v)
            return nullptr;
        return FieldCodec<View>::Write(*v);
    }
};

}  // namespace engine
