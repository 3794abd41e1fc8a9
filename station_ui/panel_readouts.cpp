/*
 * Three small panel behaviours run by the engine's hooks; they work out what to show from the
 * saved tutorial flag, the text's width or a remembered position.
 */
#include "station_ui/panel_readouts.h"

#include "platform/object/game_object.h"
#include "platform/tween/tweens.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "progress/pref_keys.h"

void SignedNotice::OnEnable() {
    bool done = keys::IsDone(keys::GateTutorialFinished);
    if (done && page) page->SetActive(true);
    if (agree) agree->SetActive(!done);
    if (signedMark) signedMark->SetActive(done);
}

void FieldTail::LateUpdate() {
    rs::Text* t = text.get();
    if (!t) return;
    auto* rt = t->GetComponent<rs::RectTransform>();
    bool tooLong = rt && t->preferredWidth() > rt->rect().width;
    t->alignment = tooLong ? rs::TextAnchor::MiddleRight : rs::TextAnchor::MiddleLeft;
}

void RiseAndHide::OnEnable() {
    auto* rt = GetComponent<rs::RectTransform>();
    if (!rt) return;
    // Home is taken at the first showing only; a later one finds the rect 200 units up and would
    // otherwise climb further each time.
    if (!haveHome_) home_ = rt->anchoredPosition, haveHome_ = true;
    rt->anchoredPosition = home_;
    rs::Tweens::Kill(gameObject());
    rs::Ref<rs::GameObject> self(gameObject());
    // The callback holds a Ref because the object may be gone before the second is over.
    rs::Tweens::AnchorPos(rt, {home_.x, home_.y + 200}, 1.0f).OnComplete([self] {
        if (self) self->SetActive(false);
    });
}
