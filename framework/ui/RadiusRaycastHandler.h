#pragma once

#include <memory>
#include <vector>

#include "engine/ui/BaseRaycaster.h"

namespace KR {

class RadiusRaycaster;

// What one page hit tester found for one pointer event (at most one hit).
struct RadiusRaycasterResult {
    const engine::ui::PointerEventData* m_eventData = nullptr;
    RadiusRaycaster* m_rayCaster = nullptr;
    std::vector<engine::ui::RaycastResult> m_list;

    // Negative when r1 ranks first: the one whose control holds the pointer, else the nearer one,
    // then the canvas with the higher sorting order, then the control with the smaller depth.
    static int Compare(const RadiusRaycasterResult& r1, const RadiusRaycasterResult& r2);
};

// The one hit tester the event system asks while it exists: it asks every enabled RadiusRaycaster for
// its best control and reports the single best of all. Create it before the pages' hit testers are
// enabled; one enabled earlier is not added later.
class RadiusRaycastHandler : public engine::ui::BaseRaycaster {
  public:
    static constexpr int kPoolSize = 50;

    static RadiusRaycastHandler* I();

    RadiusRaycastHandler();
    RadiusRaycastHandler& operator=(const RadiusRaycastHandler& other);

    void Raycast(const engine::ui::PointerEventData& eventData,
                 std::vector<engine::ui::RaycastResult>& resultAppendList) override;
    engine::Camera* EventCamera() const override { return nullptr; }

    void AddToList(RadiusRaycaster* r);
    void RemoveFromList(RadiusRaycaster* r);
    const std::vector<RadiusRaycaster*>& EnabledList() const { return m_enabledList; }
    RadiusRaycasterResult* GetRadiusRaycasterResult();
    void ReturnRadiusRaycasterResult(RadiusRaycasterResult* r);
    void GetBestRaycastResult(std::vector<engine::ui::RaycastResult>& resultAppendList);
    int PoolCount() const { return int(m_pool.size()); }
    // Results made in all, pooled or in use (stays at the pool size while it lasts).
    int ResultsMade() const { return int(m_owned.size()); }

    void Awake() override;
    void OnDestroy() override;

  private:
    static RadiusRaycastHandler* _instance;

    std::vector<std::unique_ptr<RadiusRaycasterResult>> m_owned;
    std::vector<RadiusRaycasterResult*> m_pool;
    std::vector<RadiusRaycaster*> m_enabledList;
    std::vector<RadiusRaycasterResult*> m_rayCasterResults;
};

}  // namespace KR
