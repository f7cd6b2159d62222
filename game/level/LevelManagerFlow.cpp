// The play scene's level flow: set-up, the stages, the step finish and the loss.

#include <algorithm>
#include <cmath>

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "framework/ads/KRAdsHandler.h"
#include "framework/motion/CombineEffect.h"
#include "framework/motion/MovOnEnable.h"
#include "framework/services/DPGameManager.h"
#include "game/level/HapticFeedback.h"
#include "game/level/LevelEntity.h"
#include "game/level/LevelManager.h"
#include "game/level/LoadLevel.h"
#include "game/level/StateMarker.h"
#include "game/level/UserData.h"
#include "game/pottery/ObjectFinal.h"
#include "game/pottery/ObjectPart.h"
#include "game/pottery/PotteryObject.h"
#include "game/screens/UIHud.h"
#include "game/screens/UIOffer.h"
#include "game/screens/UIProgress.h"
#include "game/screens/UISelectSpecialLevel.h"
#include "game/stages/FiringController.h"
#include "game/stages/SprayController.h"
#include "platform/analytics/Analytics.h"

namespace Potwise {

using engine::Input;
using engine::Vec3;

namespace {

// One full turn takes 360 / 45 = 8 seconds.
constexpr float kFireSpinDegreesPerSecond = 45.0f;
// Largest shake offset in world units, reached at a vibrate factor of 1.
constexpr float kFireShake = 0.1f;
constexpr const char* kHoldTip = "HOLD TO FIRING!";
constexpr const char* kSprayTip = "DRAG TO SPRAY!";

// Can be null, so each caller tests the result before using it.
KR::KRAdsHandler* Ads() {
    return KR::KRAdsHandler::Instance();
}

}  // namespace

// Takes over the loaded level and brings the scene to its opening look. Start relies on the pots
// set here, and the steps after the level check dereference the level, so the early return has to
// come before them.
void LevelManager::Awake() {
    // 1.
    I = this;
    // 2. The backdrop changes every three normal levels, cycling through the pictures.
    if (m_bgMeshRenderer && !m_bgTexs.empty()) {
        const int count = static_cast<int>(m_bgTexs.size());
        // With four pictures, levels 1 to 3 give 0, level 4 gives 3 / 3 = 1, and level 13 gives 12
        // / 3 = 4, which wraps to 0. Level -2 gives -3 / 3 = -1, which the next step turns into 3.
        int index = ((UserData::GetLastLevel() - 1) / 3) % count;
        if (index < 0)
            index += count;  // a stored level below 1 still picks a picture
        // One picture behind the scene, never tiled: clamped at its edges, which is also how a
        // software rasterizer samples a picture of any size fastest.
        if (m_bgTexs[index])
            m_bgTexs[index]->SetWrap(engine::WrapMode::Clamp);
        m_bgMeshRenderer->GetMaterial()->SetMainTexture(m_bgTexs[index]);
    }
    // 3. Without a level the loading scene runs first.
    if (!m_currLevel && !LoadLevel::CurrLevel) {
        LoadLevel::Load(_specialLevelID);
        // No pots are set on this path, so the manager switches itself off while the loading scene
        // takes over.
        SetEnabled(false);
        return;
    }
    // 4.
    if (!m_currLevel)
        m_currLevel = LoadLevel::CurrLevel.Get();
    // 5. The level belongs to the play scene from now on.
    engine::GameObject* level = m_currLevel->GetGameObject();
    engine::Transform* levelTm = level->GetTransform();
    levelTm->SetParent(GetTransform(), false);
    // The local pose is reset after the parenting, so the level sits at the manager's own origin
    // whatever pose it was loaded with.
    levelTm->SetLocalPosition(Vec3(0.0f));
    levelTm->SetLocalScale(Vec3(1.0f));
    levelTm->SetLocalEulerAngles(Vec3(0.0f));
    level->SetActive(true);
    // 6.-7.
    m_object = m_currLevel->m_object.Get();
    m_objParts = m_currLevel->m_objParts.Get();
    // Here the marker goes to the pot. Later it is the other way round: Update moves the pot to
    // whatever m_objectMarker points at.
    m_objectMarker->SetPosition(m_object->GetTransform()->Position());
    // 8. The assembled pot starts as its bare base piece.
    m_object->SetUp(false);
    m_objParts->SetUp(true);
    m_object->HideAll();
    // 9.
    m_orgRot = m_object->GetTransform()->LocalEulerAngles();
    // 10. The camera snaps to the home view.
    m_hudUI->ShowHudUI();
    m_cameraView->SetDesiredView(m_homeView, true, -1.0f);
    m_hudUI->ShowHudUI();
    // 11.
    m_offerUI->GetGameObject()->SetActive(false);
    m_selectSpecialUI->GetGameObject()->SetActive(false);
    m_gameplayLight->SetActive(true);
    m_finalLight->SetActive(false);
    // 12.
    m_hudUI->SetUp(_specialLevelID);
    m_tipText->GetGameObject()->SetActive(false);
}

void LevelManager::OnDestroy() {
    // The next scene's manager may already have registered itself, and the test keeps this one
    // from clearing that entry.
    if (I == this)
        I = nullptr;
}

void LevelManager::Start() {
    // 1.-2. Group 0 of the loose shards, an empty bar.
    m_objParts->SetUpGroup(m_currGroup);
    m_hudUI->m_progress->SetUp();
    // 3. The pot stands at the FIX anchor.
    m_state = STATE::FIX;
    m_objectMarker = Anchor(STATE::FIX)->GetTransform();
    Anchor(STATE::FIX)->SetActive(true);
    // This switches off the marker objects, not their anchors. UpdateFire and UpdateSpray open
    // their stage only while its anchor's own flag is off, so both anchors must still be inactive
    // when the camera arrives.
    MarkerObject(STATE::FIRE)->SetActive(false);
    MarkerObject(STATE::SPRAY)->SetActive(false);
    // The HUD's skip-level button asks this level for the skip (handlers are bound after cloning).
    if (m_hudUI->m_skipLevelButtonMovHelper) {
        auto* button =
            m_hudUI->m_skipLevelButtonMovHelper->GetGameObject()->GetComponent<engine::ui::Button>();
        if (button) {
            // The handler holds a Ref and tests it at each click, so a click after the manager is
            // gone does nothing.
            engine::Ref<LevelManager> self(this);
            button->OnClick().AddListener([self] {
                if (self)
                    self->SkipLevelClicked();
            });
        }
    }
    // 4.
    if (KR::KRAdsHandler* ads = Ads()) {
        // The requests go out early because ads take time to load: OnStepFinish shows an
        // interstitial, and SkipLevel needs a rewarded video that is already loaded.
        ads->ShowBanner();
        ads->RequestInterstitial();
        ads->RequestRewaredVideo();
    }
}

// The stage number is the index, so m_markers must hold the markers in the order FIX, FIRE, SPRAY.
// INVALID is -1 and must not be passed to this method or to the two below.
engine::GameObject* LevelManager::Anchor(STATE state) const {
    return m_markers[static_cast<size_t>(state)]->m_marker.Get();
}

engine::GameObject* LevelManager::MarkerObject(STATE state) const {
    return m_markers[static_cast<size_t>(state)]->GetGameObject();
}

const TransfromMovHelper::ViewPtr& LevelManager::MarkerView(STATE state) const {
    return m_markers[static_cast<size_t>(state)]->GetView(m_cameraView->GetTransform());
}

// While this is true the pot does not follow its marker and no stage runs. The offer screen needs
// no test here: when Win's coroutine brings it up, m_state is already INVALID.
bool LevelManager::IsPaused() const {
    if (m_hudUI->IsContinueUIShowing())
        return true;
    if (DPGameManager::I && DPGameManager::I->m_waittingForVideo)
        return true;
    return m_selectSpecialUI->GetGameObject()->ActiveSelf();
}

// Adds the swipe to m_testRot and sets the whole rotation from m_orgRot plus that sum. With a base
// of 0, swipes of 5 and then 3 give a y angle of -8. As the rotation is replaced, the turn that
// UpdateFire has added is lost at the next swipe.
void LevelManager::SwipeRotation() {
    const float d = m_touch.GetDir().x;
    m_testRot.y -= d;
    m_object->GetTransform()->SetEulerAngles(m_orgRot + m_testRot);
}

void LevelManager::Update() {
    // 1. Overlays still let a swipe turn the pot.
    if (m_hudUI->IsContinueUIShowing() || m_offerUI->GetGameObject()->ActiveSelf()) {
        // The touch is still updated only once per frame: under the continue screen the pause test
        // returns below, and under the offer screen the INVALID state keeps UpdateFix from
        // running.
        m_touch.OnUpdate();
        if (Input::GetMouseButton(0))
            SwipeRotation();
    }
    // 2.
    if (IsPaused())
        return;
    // 3.
    m_object->GetTransform()->SetPosition(m_objectMarker->Position());
    // 4.
    switch (m_state) {
        case STATE::FIX:
            UpdateFix();
            break;
        case STATE::FIRE:
            UpdateFire();
            break;
        case STATE::SPRAY:
            UpdateSpray();
            break;
        case STATE::INVALID:
            break;
    }
}

// Handles one frame of the shard stage. The marker is placed first because picking uses its
// position, and the release comes last so that it judges the drag state of this same frame.
void LevelManager::UpdateFix() {
    // 1.-2. The pointer marker on the shards' plane, or on the plane of the dragged shard's place.
    const Vec3 p = Input::MousePosition();
    m_mouseMarker->SetPosition(GetWorldPositionOnPlane(p, m_objParts->GetTransform()->Position().z));
    if (ObjectPart* dragging = m_objParts->GetDraggingPart(); dragging && dragging->m_connectedPart) {
        m_mouseMarker->SetPosition(
            GetWorldPositionOnPlane(p, dragging->m_connectedPart->GetTransform()->Position().z));
    }
    // 3. A press picks a loose shard and connects it to its counterpart in the assembled pot (a press
    // on a button of the HUD is the button's, not a pick of the shard behind it).
    if (Input::GetMouseButtonDown(0) && !IsPointerOverUIObject()) {
        // Whenever OnMouse returns true it must leave a selecting part, because s is used at once.
        // Its m_index finds the counterpart in the assembled pot.
        m_isDragging = m_objParts->OnMouse(m_mouseMarker->Position());
        if (m_isDragging) {
            ObjectPart* s = m_objParts->GetSelectingPart();
            s->SetDrag(true, m_object->GetPartByIndex(s->m_index));
        }
    }
    // 4.-7.
    m_touch.OnUpdate();
    // The flag is now taken from the shards themselves. A shard that is selected but not yet
    // dragged counts too, so it starts the game and keeps the swipe from turning the pot.
    m_isDragging = m_objParts->GetDraggingPart() != nullptr || m_objParts->GetSelectingPart() != nullptr;
    if (!m_isGameStarted && m_isDragging)
        OnGameStart();
    if (!m_isDragging && Input::GetMouseButton(0))
        SwipeRotation();
    // 8. The release judges the drop.
    if (Input::GetMouseButtonUp(0)) {
        // This is null when no shard is being dragged. Nothing is judged then, and only the drag
        // flag and the touch are reset.
        ObjectPart* d = m_objParts->GetDraggingPart();
        if (m_isDragging && d) {
            if (m_object->CheckResult(d)) {
                if (PlacedShard(d))
                    return;  // the stage finished
            } else {
                d->SetSelecting(false);
                m_objParts->ResetSelectingParts();
                HapticFeedback::Heavy();
            }
        }
        m_isDragging = false;
        m_touch.ResetMe();
    }
}

// Shows the success and moves to the next group once the current one is complete. SetUpGroup
// doubles as the end test. With two groups, finishing group 0 sets up group 1 and returns false;
// finishing group 1 asks for group 2, which does not exist, so the stage ends and the result is
// true.
bool LevelManager::PlacedShard(ObjectPart* d) {
    HapticFeedback::Success();
    m_potteryDustEffect->Stop(true);
    m_potteryDustEffect->Play(m_object->GetPartByIndex(d->m_index)->GetTransform()->Position(), nullptr);
    m_hudUI->m_progress->SetPercentage(m_object->GetPercentage(), false);
    if (!m_objParts->IsGroupFinished(m_currGroup))
        return false;
    m_currGroup += 1;
    if (m_objParts->SetUpGroup(m_currGroup)) {
        m_hudUI->m_progress->SetPercentage(m_object->GetPercentage(), false);
        return false;
    }
    m_hudUI->m_progress->SetPercentage(1.0f, false);
    OnStepFinish();
    return true;
}

// Called when the camera has arrived and not in NextState, so the previous stage stays in view
// during the move. Changing m_objectMarker is what moves the pot, since Update copies its position
// in every frame that is not paused.
void LevelManager::EnterStage(STATE state) {
    m_objectMarker = Anchor(state)->GetTransform();
    Anchor(state)->SetActive(true);
    for (STATE other : {STATE::FIX, STATE::FIRE, STATE::SPRAY}) {
        if (other != state)
            MarkerObject(other)->SetActive(false);
    }
}

void LevelManager::UpdateFire() {
    // 1. The pot turns slowly in the kiln.
    m_object->GetTransform()->Rotate(
        Vec3(0.0f, 1.0f, 0.0f), kFireSpinDegreesPerSecond * engine::Time::DeltaTime(), engine::Space::Self);
    // 2. The stage opens once the camera has arrived.
    if (m_cameraView->IsFinished() && !Anchor(STATE::FIRE)->ActiveSelf()) {
        // EnterStage switches the anchor on, which makes the condition above false, so this block
        // runs once per stage. Until then the return below ignores presses.
        EnterStage(STATE::FIRE);
        m_object->ShowFiringObject();
        m_tipText->Activate();
    }
    if (!Anchor(STATE::FIRE)->ActiveSelf())
        return;
    // 3. Holding fires the pot; lifting at full firing finishes the stage.
    ObjectFinal* finalObject = m_object->m_finalObject.Get();
    UIProgress* progress = m_hudUI->m_progress.Get();
    if (Input::GetMouseButton(0)) {
        m_tipText->m_desiredFactor = 0.0f;
        // Runs before the lines below because they read the light intensity and colour from this
        // controller.
        m_firingController->OnFiring();
        // An intensity of 5 or less gives speed 1, 8.5 gives 1 + 0.5 * 0.5 = 1.25, and 12 or more
        // gives 1.5.
        const float speed =
            1.0f + 0.5f * std::clamp((m_firingController->m_lightIntensity - 5.0f) / 7.0f, 0.0f, 1.0f);
        finalObject->OnFiring(m_firingController->m_firingColor, speed);
        const float v = finalObject->GetVibrateFactor();
        // The offset is added to the marker's position and not to the pot's, so shakes do not add
        // up from frame to frame. At v = 0.5 the pot strays at most 0.05 units.
        m_object->GetTransform()->SetPosition(m_objectMarker->Position() +
                                              engine::Random::InsideUnitSphere() * kFireShake * v);
        progress->Vibrate(v);
        progress->SetPercentage(finalObject->GetPerfectage(), true);
        if (finalObject->ShouldDeath()) {
            // The bar's shaking must be stopped here, because Lose sets the state to INVALID and
            // this method does not run again.
            progress->Vibrate(0.0f);
            m_object->Death();
            Lose();
        }
    } else if (Input::GetMouseButtonUp(0)) {
        m_firingController->StopFiring();
        progress->SetPercentage(finalObject->GetPerfectage(), true);
        // A release before full firing leaves the stage open, and the player can hold again.
        if (finalObject->IsFiringFinished()) {
            OnStepFinish();
            progress->Vibrate(0.0f);
        }
    }
}

void LevelManager::UpdateSpray() {
    // 1. The stage opens once the camera has arrived.
    if (m_cameraView->IsFinished() && !Anchor(STATE::SPRAY)->ActiveSelf()) {
        // As in UpdateFire, the anchor's flag makes this block run once. The loose shards have no
        // further use, and the spray works on the final object.
        EnterStage(STATE::SPRAY);
        m_objParts->GetGameObject()->SetActive(false);
        m_object->ShowSprayObject();
        m_sprayController->EnableSpray(m_object->GetTransform(), m_object->m_finalObject->GetGameObject());
        m_tipText->Activate();
    }
    // 2. Painted enough: the level is won.
    if (!Anchor(STATE::SPRAY)->ActiveSelf())
        return;
    if (Input::GetMouseButton(0))
        m_tipText->m_desiredFactor = 0.0f;
    if (m_sprayController->IsFinished(m_object->m_pixelCount)) {
        // Win, reached through NextState, disables the spray once more, so DisableSpray must
        // accept repeated calls. Unlike the other two stages, this one goes on without a continue
        // screen.
        m_sprayController->DisableSpray();
        NextState();
    }
}

void LevelManager::SetTipText(const char* text) {
    // The search includes inactive objects, because Awake hides the banner and NextState sets the
    // text before Activate shows it.
    if (auto* label = m_tipText->GetGameObject()->GetComponentInChildren<engine::ui::Label>(true))
        label->SetText(text);
}

// Goes from FIX to FIRE to SPRAY and then ends the level. For FIRE and SPRAY it only starts the
// camera move and switches the marker object on; the stage's update method opens it when the
// camera arrives. Once the level is over, a further call changes nothing and returns false.
bool LevelManager::NextState() {
    switch (m_state) {
        case STATE::FIX:
            m_state = STATE::FIRE;
            m_cameraView->SetDesiredView(MarkerView(STATE::FIRE), false, -1.0f);
            MarkerObject(STATE::FIRE)->SetActive(true);
            m_hudUI->m_progress->m_movHelper->Activate();
            // The bar was full at the end of the shard stage and now starts again from 0 to show
            // the firing.
            m_hudUI->m_progress->SetPercentage(0.0f, true);
            SetTipText(kHoldTip);
            break;
        case STATE::FIRE:
            m_state = STATE::SPRAY;
            m_cameraView->SetDesiredView(MarkerView(STATE::SPRAY), false, -1.0f);
            MarkerObject(STATE::SPRAY)->SetActive(true);
            SetTipText(kSprayTip);
            break;
        case STATE::SPRAY:
            Win();
            // Keeps UpdateSpray from running in the next frame and winning the level a second
            // time.
            m_state = STATE::INVALID;
            break;
        case STATE::INVALID:
            break;
    }
    return m_state != STATE::INVALID;
}

// The flag lets the view change, the HUD's start and the Start event happen once per level. Win
// sets it too, which covers a level skipped before its first touch.
void LevelManager::OnGameStart() {
    if (m_isGameStarted)
        return;
    m_isGameStarted = true;
    m_cameraView->SetDesiredView(m_gameplayView, false, -1.0f);
    m_hudUI->OnGameStart();
    platform::analytics::Analytics::NewProgressionEvent(
        platform::analytics::Analytics::ProgressionStatus::Start, UserData::GetCurrLevelID());
    if (KR::KRAdsHandler* ads = Ads())
        ads->OnFirstPlay();
}

// Leaves m_state as it is: the continue screen pauses the finished stage through IsPaused, and
// NextState has to be called to go on.
void LevelManager::OnStepFinish() {
    if (KR::KRAdsHandler* ads = Ads())
        ads->ShowInterstitial(true, false);
    m_hudUI->ShowContinueUI();
    m_stepWinEffect->Stop(true);
    m_stepWinEffect->Play();
    // The camera sinks a little below the view it was heading for.
    m_stepWinView->CopyFrom(*m_cameraView->m_view);
    // The copy is lowered and the view it came from keeps its height, so that view can be used
    // again. A y of 3 becomes 2 here.
    m_stepWinView->LocalPos.y -= 1.0f;
    m_cameraView->SetDesiredView(m_stepWinView, false, -1.0f);
}

void LevelManager::Lose() {
    m_state = STATE::INVALID;
    // A loss and a win both end in INVALID, so this flag is what tells them apart.
    m_lost = true;
    platform::analytics::Analytics::NewProgressionEvent(
        platform::analytics::Analytics::ProgressionStatus::Fail, UserData::GetCurrLevelID());
    m_hudUI->ShowLoseUI();
    if (KR::KRAdsHandler* ads = Ads())
        ads->ShowInterstitial(true, false);
}

void LevelManager::SetUpGame() {
    m_hudUI->ShowHudUI();
}

// Picks a shard as UpdateFix does, but without the UI test and without connecting the shard to its
// counterpart.
void LevelManager::OnMouseDownOnScroll() {
    m_mouseMarker->SetPosition(
        GetWorldPositionOnPlane(Input::MousePosition(), m_objParts->GetTransform()->Position().z));
    m_isDragging = m_objParts->OnMouse(m_mouseMarker->Position());
}

// Lists what a scene file can set by name. Running state such as m_state and m_currGroup is left
// out, and so are the two pots, which Awake takes from the level. Renaming a string here means
// changing the scene files that use it.
void LevelManager::Fields(engine::FieldList<LevelManager>& f) {
    f.Add("m_objectMarker", &LevelManager::m_objectMarker)
        .Add("m_mouseMarker", &LevelManager::m_mouseMarker)
        .Add("m_currLevel", &LevelManager::m_currLevel)
        .Add("m_hudUI", &LevelManager::m_hudUI)
        .Add("m_offerUI", &LevelManager::m_offerUI)
        .Add("m_selectSpecialUI", &LevelManager::m_selectSpecialUI)
        .Add("m_cameraView", &LevelManager::m_cameraView)
        .Add("m_homeView", &LevelManager::m_homeView)
        .Add("m_gameplayView", &LevelManager::m_gameplayView)
        .Add("m_stepWinView", &LevelManager::m_stepWinView)
        .Add("m_winView", &LevelManager::m_winView)
        .Add("m_winEffect", &LevelManager::m_winEffect)
        .Add("m_stepWinEffect", &LevelManager::m_stepWinEffect)
        .Add("m_gameplayLight", &LevelManager::m_gameplayLight)
        .Add("m_finalLight", &LevelManager::m_finalLight)
        .Add("m_potteryDustEffect", &LevelManager::m_potteryDustEffect)
        .Add("m_lightWinBehideEffect", &LevelManager::m_lightWinBehideEffect)
        .Add("m_lightWinFrontEffect", &LevelManager::m_lightWinFrontEffect)
        .Add("m_bgMeshRenderer", &LevelManager::m_bgMeshRenderer)
        .Add("m_bgTexs", &LevelManager::m_bgTexs)
        .Add("m_markers", &LevelManager::m_markers)
        .Add("m_sprayController", &LevelManager::m_sprayController)
        .Add("m_firingController", &LevelManager::m_firingController)
        .Add("m_tipText", &LevelManager::m_tipText);
}

}  // namespace Potwise
