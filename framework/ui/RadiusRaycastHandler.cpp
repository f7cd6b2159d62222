/*
 * Reduces the hits of many casters to one per pointer event. Raycast runs each listed
 * RadiusRaycaster, keeps what it found in a pooled record, has Compare choose the best record,
 * appends that one hit and gives the records back. Casters enter and leave the list through the
 * static instance. m_owned keeps the records alive, while m_pool and m_rayCasterResults hold plain
 * pointers to them.
 */
#include "framework/ui/RadiusRaycastHandler.h"

#include <algorithm>

#include "engine/object/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "framework/ui/RadiusRaycaster.h"

namespace KR {

RadiusRaycastHandler* RadiusRaycastHandler::_instance = nullptr;

RadiusRaycastHandler* RadiusRaycastHandler::I() {
    return _instance;
}

RadiusRaycastHandler::RadiusRaycastHandler() = default;

RadiusRaycastHandler& RadiusRaycastHandler::operator=(const RadiusRaycastHandler& other) {
    // Pool and lists are runtime state; a copy fills its own when it wakes.
    BaseRaycaster::operator=(other);
    return *this;
}

void RadiusRaycastHandler::Awake() {
    _instance = this;
    m_owned.reserve(kPoolSize * 2);
    m_pool.reserve(kPoolSize * 2);
    m_rayCasterResults.reserve(kPoolSize * 2);
    for (int i = 0; i < kPoolSize; ++i) {
        // The records live on the heap, so the plain pointers in the pool stay valid when m_owned
        // grows.
        m_owned.push_back(std::make_unique<RadiusRaycasterResult>());
        m_pool.push_back(m_owned.back().get());
    }
}

void RadiusRaycastHandler::OnDestroy() {
    BaseRaycaster::OnDestroy();
    if (_instance == this)
        _instance = nullptr;
}

void RadiusRaycastHandler::AddToList(RadiusRaycaster* r) {
    // The search keeps a caster from being listed, and so asked, twice.
    if (std::find(m_enabledList.begin(), m_enabledList.end(), r) == m_enabledList.end())
        m_enabledList.push_back(r);
}

void RadiusRaycastHandler::RemoveFromList(RadiusRaycaster* r) {
    m_enabledList.erase(std::remove(m_enabledList.begin(), m_enabledList.end(), r), m_enabledList.end());
}

RadiusRaycasterResult* RadiusRaycastHandler::GetRadiusRaycasterResult() {
    // A record made here joins the pool when it is returned, so the total grows only to the
    // highest number in use at once.
    if (m_pool.empty()) {
        m_owned.push_back(std::make_unique<RadiusRaycasterResult>());
        return m_owned.back().get();
    }
    RadiusRaycasterResult* r = m_pool.back();
    m_pool.pop_back();
    return r;
}

// r must be a record from GetRadiusRaycasterResult that is not in the pool already, or two users
// would later share it. The event data belongs to the caller of Raycast, so the pointer is
// dropped; clearing the list keeps its memory for the next use.
void RadiusRaycastHandler::ReturnRadiusRaycasterResult(RadiusRaycasterResult* r) {
    r->m_eventData = nullptr;
    r->m_rayCaster = nullptr;
    r->m_list.clear();
    m_pool.push_back(r);
}

void RadiusRaycastHandler::Raycast(const engine::ui::PointerEventData& eventData,
                                   std::vector<engine::ui::RaycastResult>& resultAppendList) {
    // 1. A fresh list of results.
    m_rayCasterResults.clear();
    // 2. Every enabled page hit tester, in order.
    for (size_t i = 0; i < m_enabledList.size(); ++i) {
        RadiusRaycasterResult* result = GetRadiusRaycasterResult();
        result->m_eventData = &eventData;
        result->m_rayCaster = m_enabledList[i];
        // Calls RaycastManual because the caster's own Raycast does nothing while a handler
        // exists.
        m_enabledList[i]->RaycastManual(eventData, result->m_list);
        if (!result->m_list.empty()) {
            m_rayCasterResults.push_back(result);
        } else {
            // Empty records go back at once, so GetBestRaycastResult may call front() on the list
            // of any record it sees.
            ReturnRadiusRaycasterResult(result);
        }
    }
    // 3. The single best hit.
    GetBestRaycastResult(resultAppendList);
    // 4. Everything back to the pool.
    for (RadiusRaycasterResult* r : m_rayCasterResults)
        ReturnRadiusRaycasterResult(r);
    m_rayCasterResults.clear();
}

void RadiusRaycastHandler::GetBestRaycastResult(std::vector<engine::ui::RaycastResult>& resultAppendList) {
    if (m_rayCasterResults.empty())
        return;
    // Only the first after sorting is used; one pass finds it without relying on a consistent order.
    RadiusRaycasterResult* best = m_rayCasterResults.front();
    for (size_t i = 1; i < m_rayCasterResults.size(); ++i) {
        // Only a strictly better record replaces the best, so on a tie the caster earlier in the
        // enabled list wins.
        if (RadiusRaycasterResult::Compare(*m_rayCasterResults[i], *best) < 0)
            best = m_rayCasterResults[i];
    }
    resultAppendList.push_back(best->m_list.front());
}

int RadiusRaycasterResult::Compare(const RadiusRaycasterResult& r1, const RadiusRaycasterResult& r2) {
    auto control = [](const RadiusRaycasterResult& r) -> engine::ui::Graphic* {
        if (r.m_list.empty() || !r.m_list.front().gameObject)
            return nullptr;
        return r.m_list.front().gameObject->GetComponent<engine::ui::Graphic>();
    };
    engine::ui::Graphic* g1 = control(r1);
    engine::ui::Graphic* g2 = control(r2);
    // Without two different controls to measure there is no preference, and the earlier record
    // stays.
    if (!g1 || !g2 || g1 == g2 || !r1.m_rayCaster || !r2.m_rayCaster)
        return 0;
    float d1 = 0.0f, d2 = 0.0f;
    // Each control is measured through its own caster's camera, as the two may sit on different
    // canvases.
    bool in1 = RadiusRaycaster::IsWithin(g1, r1.m_rayCaster->EventCamera(), r1.m_eventData->position,
                                         *r1.m_rayCaster, d1);
    bool in2 = RadiusRaycaster::IsWithin(g2, r2.m_rayCaster->EventCamera(), r2.m_eventData->position,
                                         *r2.m_rayCaster, d2);
    if (in1 != in2)
        return in1 ? -1 : 1;
    // Distance counts only when the pointer is outside both controls: squared distances 9 and 16
    // put r1 first.
    if (!in1 && d1 != d2)
        return d1 < d2 ? -1 : 1;
    int order1 = r1.m_rayCaster->canvas() ? r1.m_rayCaster->canvas()->SortingOrder() : 0;
    int order2 = r2.m_rayCaster->canvas() ? r2.m_rayCaster->canvas()->SortingOrder() : 0;
    if (order1 != order2)
        return order1 > order2 ? -1 : 1;
    if (g1->Depth() != g2->Depth())
        return g1->Depth() < g2->Depth() ? -1 : 1;
    return 0;
}

}  // namespace KR
