#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/MathTypes.h"
#include "engine/object/Component.h"
#include "engine/object/FieldList.h"
#include "engine/object/Object.h"
#include "engine/render/Ray.h"
#include "game/level/TransfromMovHelper.h"
#include "game/pottery/TouchControl.h"

namespace engine {
class GameObject;
class Mesh;
class MeshRenderer;
class Texture;
class Transform;
}  // namespace engine

namespace Tesmoor {
class CombineEffect;
class MovOnEnable;
}  // namespace Tesmoor

class UISelectSpecialLevel;

namespace Potwise {

class FiringController;
class LevelEntity;
class ObjectPart;
class PotteryObject;
class SprayController;
class StateMarker;
class UIHud;
class UIOffer;

// The controller of the play scene: adopts the level the loader handed over, sets up both copies of
// the pot and runs the three stages (fix the shards, fire, spray), then the win, the skip and the
// exit. It also drives the camera rig, the lights, the backdrop, the effects, the tip banner, the
// progress bar, the analytics progression events and the ad facade's pacing calls.
class LevelManager : public engine::Component {
  public:
    enum class STATE : int32_t { INVALID = -1, FIX = 0, FIRE = 1, SPRAY = 2 };

    // The play scene's manager; none while no play scene runs.
    inline static LevelManager* I = nullptr;
    // The special level being played, -1 for a normal level; kept across scene loads.
    inline static int _specialLevelID = -1;
    // Scratch plane of GetWorldPositionOnPlane; carries nothing between calls.
    inline static engine::Plane _plane;

    TouchControl m_touch;
    engine::Ref<engine::Transform> m_objectMarker;
    engine::Ref<engine::Transform> m_mouseMarker;
    engine::Ref<LevelEntity> m_currLevel;
    engine::Ref<PotteryObject> m_object;
    engine::Ref<PotteryObject> m_objParts;
    engine::Vec3 m_testRot{0.0f};
    engine::Vec3 m_orgRot{0.0f};
    bool m_isDragging = false;
    int m_currGroup = 0;
    engine::Ref<UIHud> m_hudUI;
    engine::Ref<UIOffer> m_offerUI;
    engine::Ref<UISelectSpecialLevel> m_selectSpecialUI;
    engine::Ref<TransfromMovHelper> m_cameraView;
    TransfromMovHelper::ViewPtr m_homeView = std::make_shared<TransfromMovHelper::View>();
    TransfromMovHelper::ViewPtr m_gameplayView = std::make_shared<TransfromMovHelper::View>();
    TransfromMovHelper::ViewPtr m_stepWinView = std::make_shared<TransfromMovHelper::View>();
    TransfromMovHelper::ViewPtr m_winView = std::make_shared<TransfromMovHelper::View>();
    engine::Ref<Tesmoor::CombineEffect> m_winEffect;
    engine::Ref<Tesmoor::CombineEffect> m_stepWinEffect;
    engine::Ref<engine::GameObject> m_gameplayLight;
    engine::Ref<engine::GameObject> m_finalLight;
    engine::Ref<Tesmoor::CombineEffect> m_potteryDustEffect;
    engine::Ref<Tesmoor::CombineEffect> m_lightWinBehideEffect;
    engine::Ref<Tesmoor::CombineEffect> m_lightWinFrontEffect;
    engine::Ref<engine::MeshRenderer> m_bgMeshRenderer;
    std::vector<std::shared_ptr<engine::Texture>> m_bgTexs;
    std::vector<engine::Ref<StateMarker>> m_markers;
    engine::Ref<SprayController> m_sprayController;
    engine::Ref<FiringController> m_firingController;
    engine::Ref<Tesmoor::MovOnEnable> m_tipText;
    bool m_isGameStarted = false;
    STATE m_state = STATE::INVALID;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // Advances the stage; whether a stage still runs.
    bool NextState();
    // The first shard touch of the level.
    void OnGameStart();
    // A stage is done: the continue screen, the step-win effect, the camera sinks a little.
    void OnStepFinish();
    void Lose();
    void SetUpGame();
    void OnMouseDownOnScroll();

    // The end of a level.
    void Win();
    engine::Routine OnWin(bool showOffer);
    void SkipLevelClicked();
    void SkipLevel();
    void OnSkipLevelRewaredCallBack(bool success);
    engine::Routine OnSkipLevel();
    void SkipAllState();
    // Leaves the level through the loading scene: the same special level again, or the next normal one.
    static void ReloadScene();

    // What the state dump reports besides the fields.
    bool IsLost() const { return m_lost; }
    bool IsWon() const { return m_won; }

    // The point where the main camera's ray through the screen point (pixels; z ignored) meets the
    // plane of depth z. A ray parallel to the plane gives its origin; a plane behind the camera gives
    // a point behind it. Without a main camera: the refusal is logged and (0, 0, z) returned.
    static engine::Vec3 GetWorldPositionOnPlane(const engine::Vec3& screenPosition, float z);
    // Whether a UI element takes touches under the pointer now.
    static bool IsPointerOverUIObject();
    // The volume enclosed by a closed mesh in cubic mesh units, never negative; 0 for an empty mesh.
    static float VolumeOfMesh(const engine::Mesh& mesh);
    static float VolumeOfMesh(const std::vector<engine::Vec3>& positions,
                              const std::vector<uint32_t>& indices);
    // Signed volume of the tetrahedron of a triangle and the apex o.
    static float SignedVolumeOfTriangle(const engine::Vec3& p1, const engine::Vec3& p2,
                                        const engine::Vec3& p3, const engine::Vec3& o);

    static void Fields(engine::FieldList<LevelManager>& f);

  private:
    engine::GameObject* Anchor(STATE state) const;
    engine::GameObject* MarkerObject(STATE state) const;
    const TransfromMovHelper::ViewPtr& MarkerView(STATE state) const;
    bool IsPaused() const;
    void SwipeRotation();
    void UpdateFix();
    void UpdateFire();
    void UpdateSpray();
    // A shard fitted; true when it finished the stage.
    bool PlacedShard(ObjectPart* d);
    void EnterStage(STATE state);
    void SetTipText(const char* text);

    bool m_lost = false;
    bool m_won = false;
};

const char* StateName(LevelManager::STATE state);

}  // namespace Potwise
