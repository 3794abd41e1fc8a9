/*
 * Runs the reward as two sets of tweens, the second started when the first completes. The outward
 * set shrinks and moves both parts; its completion hides the panel and sends them back to `homes`.
 * The caller supplies those positions because a part's current position may be anywhere along a
 * flight.
 */
#include "scenes/reward_flight.h"

#include "platform/object/show.h"
#include "platform/tween/tweens.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace game {

RewardHomes RewardHomes::Of(const RewardParts& parts) {
    RewardHomes h{};
    if (parts.moneyRect) h.money = parts.moneyRect->anchoredPosition;
    if (parts.xpRect) h.xp = parts.xpRect->anchoredPosition;
    return h;
}

void FlyReward(const RewardParts& parts, const RewardHomes& homes, const std::string& money, const std::string& xp) {
    rs::Show(parts.panel, true);
    if (parts.moneyText) parts.moneyText->SetText(money);
    if (parts.xpText) parts.xpText->SetText(xp);
    rs::RectTransform* m = parts.moneyRect.get();
    rs::RectTransform* x = parts.xpRect.get();
    if (!m || !x) return;
    const rs::Vec2 counters{302, 196};
    rs::Tweens::Scale(m, 0.1f, 3.0f).SetEase(rs::Ease::Linear);
    rs::Tweens::Scale(x, 0.1f, 3.0f).SetEase(rs::Ease::Linear);
    rs::Tweens::AnchorPos(m, counters, 3.0f);
    // Both moves last 3 s, so one completion serves for the pair. The lambda copies the Refs and
    // asks them for the pointers again instead of keeping `m` and `x`, because the rectangles may
    // have gone by then.
    rs::Tweens::AnchorPos(x, counters, 3.0f).OnComplete([parts, homes] {
        rs::Show(parts.panel, false);
        rs::RectTransform* mm = parts.moneyRect.get();
        rs::RectTransform* xx = parts.xpRect.get();
        if (!mm || !xx) return;
        rs::Tweens::AnchorPos(mm, homes.money, 0.1f);
        rs::Tweens::AnchorPos(xx, homes.xp, 0.1f);
        rs::Tweens::Scale(mm, 1.0f, 7.0f).SetEase(rs::Ease::Linear);
        rs::Tweens::Scale(xx, 1.0f, 7.0f).SetEase(rs::Ease::Linear);
    });
}

}  // namespace game
