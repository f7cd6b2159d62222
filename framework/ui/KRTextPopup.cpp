/*
 * Shows floating texts from a pool of labels. The handler's ShowText picks a label whose game
 * object is inactive, Begin resets its state, and Update then moves, scales and fades it until it
 * switches the object off. That active flag is the only sign that a label is free, so switching it
 * off is what returns the label to the pool.
 */
#include "framework/ui/KRTextPopup.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"

namespace KR {
namespace {

engine::Ref<KRTextPopupHandler>& Instance() {
    static engine::Ref<KRTextPopupHandler> instance;
    return instance;
}

}  // namespace

void KRTextPopup::Fields(engine::FieldList<KRTextPopup>& f) {
    f.Add("m_text", &KRTextPopup::m_text)
        .Add("m_color", &KRTextPopup::m_color)
        .Add("m_stateTimer", &KRTextPopup::m_stateTimer)
        .Add("m_speed", &KRTextPopup::m_speed)
        .Add("m_delayTimer", &KRTextPopup::m_delayTimer);
}

// A label without its text takes the rich-text label of its first child (as the editor would).
void KRTextPopup::Awake() {
    if (!m_text && GetGameObject()->ChildCount() > 0)
        m_text = GetGameObject()->GetChild(0)->GetComponent<engine::ui::RichLabel>();
}

void KRTextPopup::ShowText(const engine::Vec3& pos, const std::string& text, const engine::Vec4& c,
                           float speed, float delay) {
    GetGameObject()->SetActive(true);
    m_delayTimer = delay;
    GetTransform()->SetPosition(pos);
    Begin(text, c, speed, delay);
    // Keeps the label invisible through the delay, as Update sets the scale only once the delay is
    // over.
    GetTransform()->SetLocalScale(engine::Vec3(0.0f));
}

void KRTextPopup::ShowText(const std::string& text, const engine::Vec4& c, float speed, float delay) {
    GetGameObject()->SetActive(true);
    Begin(text, c, speed, delay);
}

void KRTextPopup::Begin(const std::string& text, const engine::Vec4& c, float speed, float delay) {
    m_delayTimer = delay;
    m_color = c;
    if (m_text) {
        m_text->SetText(text);
        m_text->SetColor(c);
    }
    m_stateTimer = 0.0f;
    m_speed = speed;
}

engine::Routine KRTextPopup::OnShow(float delay) {
    co_await engine::WaitForSeconds(delay);
    if (m_text)
        m_text->GetGameObject()->SetActive(true);
}

void KRTextPopup::Update() {
    const float dt = engine::Time::DeltaTime();
    // The delay counts down first; the pool passes -1, so its labels start moving in their next
    // Update.
    m_delayTimer -= dt;
    if (m_delayTimer > 0.0f)
        return;
    if (m_text && !m_text->GetGameObject()->ActiveSelf())
        m_text->GetGameObject()->SetActive(true);
    m_stateTimer += dt;
    // Opaque until 0.5 s, then falling: at 0.75 s with dt 0.02 it is 0.5 - 0.02 = 0.48. From 1 s
    // on the clamp gives 0, so the test below hides the label.
    const float alpha = std::clamp((1.0f - m_stateTimer) * 2.0f, 0.0f, 1.0f) - dt;
    if (m_text) {
        engine::Vec4 c = m_color;
        c.a = alpha;
        m_text->SetColor(c);
    }
    engine::Vec3 p = GetTransform()->Position();
    p.y += m_speed * dt * alpha * 2.5f;
    GetTransform()->SetPosition(p);
    GetTransform()->SetLocalScale(engine::Vec3(std::clamp(m_stateTimer * 10.0f, 0.0f, 1.0f)));
    if (alpha <= 0.0f)
        GetGameObject()->SetActive(false);
}

KRTextPopupHandler* KRTextPopupHandler::I() {
    return Instance().Get();
}

void KRTextPopupHandler::Awake() {
    Instance() = this;
}

void KRTextPopupHandler::Start() {
    for (auto& t : m_texts) {
        if (t)
            t->GetGameObject()->SetActive(false);
    }
}

void KRTextPopupHandler::OnDestroy() {
    // A newer handler may have taken over the instance and must keep it.
    if (I() == this)
        Instance() = nullptr;
}

KRTextPopup* KRTextPopupHandler::GetText() const {
    for (const auto& t : m_texts) {
        if (t && !t->GetGameObject()->ActiveSelf())
            return t.Get();
    }
    // Taking over the first label cuts its running text short. The result can still be null if
    // that slot is unset.
    return m_texts.empty() ? nullptr : m_texts.front().Get();
}

KRTextPopup* KRTextPopupHandler::ShowText(const engine::Vec3& pos, const std::string& text,
                                          const engine::Vec4& c, float speed) {
    KRTextPopup* label = GetText();
    if (label)
        label->ShowText(pos, text, c, speed, -1.0f);
    return label;
}

}  // namespace KR
