/*
 * Adds up unscaled frame time against the card's countdown and sets buttons and text from what is
 * left. Close reports the card to the client and destroys the object. OnDestroy reports a card
 * that went without Close, as not watched, and told_ keeps the two from both reporting.
 */
#include "ads/house_ad_view.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/input/input.h"
#include "platform/loop/time.h"
#include "platform/object/world.h"
#include "platform/ui/text.h"

float HouseAdView::remaining() const { return std::max(0.0f, card.countdown - shown_); }

void HouseAdView::Awake() { rs::Input::SetModal(true); }

void HouseAdView::Start() { Refresh(); }

void HouseAdView::Update() {
    shown_ += rs::Time::unscaledDeltaTime;
    Refresh();
}

void HouseAdView::Refresh() {
    bool done = watched();
    if (closeButton && closeButton->activeSelf() != done) closeButton->SetActive(done);
    if (skipButton) {
        bool skip = card.format == rs::AdFormat::Rewarded && !done;
        if (skipButton->activeSelf() != skip) skipButton->SetActive(skip);
    }
    if (!countdownText) return;
    // Rounded up, so 2.1 s left reads 3 and 0 never shows while time remains.
    int secs = static_cast<int>(std::ceil(remaining()));
    std::string text;
    if (card.format == rs::AdFormat::Rewarded)
        text = done ? "Reward earned!" : "Reward in " + std::to_string(secs) + " s";
    else
        text = done ? "" : "Close in " + std::to_string(secs);
    if (countdownText->text() != text) countdownText->SetText(text);
}

void HouseAdView::Close() {
    if (told_) return;
    // Set before Destroy, so the OnDestroy that follows does not report the card again.
    told_ = true;
    rs::AdClient::CardClosed(card.id, watched());
    rs::Destroy(gameObject());
}

void HouseAdView::OnDestroy() {
    rs::Input::SetModal(false);
    if (told_) return;
    told_ = true;
    rs::AdClient::CardClosed(card.id, false);
}
