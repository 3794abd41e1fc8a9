/*
 * Polls rewarded-ad readiness after the frame's updates; without a manager the button is disabled.
 */
#include "ads/ad_ready_button.h"

#include "ads/ad_manager.h"
#include "platform/ui/button.h"

void AdReadyButton::LateUpdate() {
    if (!button) return;
    button->interactable = AdManager::instance && AdManager::instance->IsRewardedAdReady();
}
