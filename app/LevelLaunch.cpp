#include "app/LevelLaunch.h"

#include "engine/runtime/Engine.h"
#include "game/level/LevelManager.h"
#include "game/level/LoadLevel.h"
#include "game/level/StageShortcut.h"

namespace app {

using Potwise::LevelManager;

LevelLaunch::LevelLaunch(const RunOptions& options) : m_special(options.special), m_stage(options.stage) {
    if (!m_stage.empty())
        m_hook = engine::Engine::AddHook(engine::FramePhase::BeginFrame, [this] { OnFrame(); });
}

LevelLaunch::~LevelLaunch() {
    if (m_hook >= 0)
        engine::Engine::RemoveHook(m_hook);
}

void LevelLaunch::BeforeFirstScene(const std::string&) {
    // The first level the run loads is the special level, with the loader's fallback, whichever
    // way the run reaches the loader (the start-up sequence, or the loader itself).
    if (m_special >= 0)
        LevelManager::_specialLevelID = m_special;
}

void LevelLaunch::OnFrame() {
    LevelManager* manager = LevelManager::I;
    if (!manager || !manager->IsActiveAndEnabled())
        return;
    if (!m_stage.empty() && !m_stageDone && manager->HasStarted() &&
        manager->m_state == LevelManager::STATE::FIX) {
        m_stageDone = true;
        Potwise::OpenAtStage(*manager, m_stage);
    }
}

}  // namespace app
