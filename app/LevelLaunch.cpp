#include "app/LevelLaunch.h"

#include "engine/core/Engine.h"
#include "game/level/LevelManager.h"
#include "game/level/LoadLevel.h"
#include "game/level/StageShortcut.h"

namespace app {

using Potwise::LevelManager;

LevelLaunch::LevelLaunch(const RunOptions& options) : m_special(options.special), m_stage(options.stage) {
    if (m_special >= 0 || !m_stage.empty())
        m_hook = engine::Engine::AddHook(engine::FramePhase::BeginFrame, [this] { OnFrame(); });
}

LevelLaunch::~LevelLaunch() {
    if (m_hook >= 0)
        engine::Engine::RemoveHook(m_hook);
}

void LevelLaunch::BeforeFirstScene(const std::string& firstScene) {
    // A run that opens the loader itself takes the special level straight away.
    if (m_special >= 0 && firstScene == Potwise::LoadLevel::LOAD_SCENE_FORMAT) {
        LevelManager::_specialLevelID = m_special;
        m_specialStarted = true;
    }
}

void LevelLaunch::OnFrame() {
    LevelManager* manager = LevelManager::I;
    if (!manager || !manager->IsActiveAndEnabled())
        return;
    // The first play scene of a run that booted normally: start the special level from there, as
    // the selection screen does.
    if (m_special >= 0 && !m_specialStarted) {
        m_specialStarted = true;
        Potwise::LoadLevel::Load(m_special);
        return;
    }
    if (!m_stage.empty() && !m_stageDone && manager->HasStarted() &&
        manager->m_state == LevelManager::STATE::FIX) {
        m_stageDone = true;
        Potwise::OpenAtStage(*manager, m_stage);
    }
}

}  // namespace app
