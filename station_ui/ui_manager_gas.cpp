#include "station_ui/ui_manager_gas.h"

#include "core/game_controller.h"
#include "core/number_format.h"
#include "platform/object/world.h"
#include "platform/tween/tweens.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

void UIManagerGas::Awake() {
    if (instance && instance != this && instance->alive()) {
        rs::DestroyImmediate(gameObject());
        return;
    }
    instance = this;
    if (dollerRewardRect) dollerRewardHome_ = dollerRewardRect->anchoredPosition;
    if (xpRewardRect) xpRewardHome_ = xpRewardRect->anchoredPosition;
}

void UIManagerGas::Start() {
    // The reserve labels and bars show the saved reserve from the first frame on (the bars
    // would otherwise stay empty until the first filling or fuel order).
    CheckMonitor();
}

void UIManagerGas::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void UIManagerGas::SetInstructionText(std::string text) {
    rs::Text* label = instructionText.get();
    if (!label) return;
    if (rs::GameObject* box = label->gameObject()->parentObject(); box && !box->activeSelf()) box->SetActive(true);
    label->SetText(text);
}

void ShowInstruction(const std::string& text) {
    if (UIManagerGas::instance) UIManagerGas::instance->SetInstructionText(text);
}

void UIManagerGas::CheckMonitor() {
    if (GameController::instace) GameController::instace->CheckGasData();
}

void UIManagerGas::CheckGasAMountsText() {
    GameController* gc = GameController::instace;
    if (!gc) return;
    if (currentReservedGasText) currentReservedGasText->SetText(std::to_string(gc->currentReservedGas) + "L");
    if (tankSizeText) tankSizeText->SetText(std::to_string(gc->gasTankerSize) + "L");
}

void UIManagerGas::EnableFloatingRewardPanel(float dollerReward, float xpReward) {
    if (floatingRewardPanel) floatingRewardPanel->SetActive(true);
    if (dollerRewardText) dollerRewardText->SetText(game::GeneralNumber(dollerReward));
    if (xpRewardText) xpRewardText->SetText(game::GeneralNumber(xpReward));
    rs::RectTransform* money = dollerRewardRect.get();
    rs::RectTransform* xp = xpRewardRect.get();
    if (!money || !xp) return;
    const rs::Vec2 counters{302, 196};
    for (rs::RectTransform* r : {money, xp}) {
        rs::Tweens::Scale(r, 0.1f, 3.0f).SetEase(rs::Ease::Linear);
    }
    rs::Tweens::AnchorPos(money, counters, 3.0f);
    rs::Ref<UIManagerGas> self(this);
    rs::Tweens::AnchorPos(xp, counters, 3.0f).OnComplete([self] {
        UIManagerGas* ui = self.get();
        if (!ui) return;
        if (ui->floatingRewardPanel) ui->floatingRewardPanel->SetActive(false);
        rs::RectTransform* m = ui->dollerRewardRect.get();
        rs::RectTransform* x = ui->xpRewardRect.get();
        if (!m || !x) return;
        // Back to where the two parts rest, ready for the next reward.
        rs::Tweens::AnchorPos(m, ui->dollerRewardHome_, 0.1f);
        rs::Tweens::AnchorPos(x, ui->xpRewardHome_, 0.1f);
        rs::Tweens::Scale(m, 1.0f, 7.0f).SetEase(rs::Ease::Linear);
        rs::Tweens::Scale(x, 1.0f, 7.0f).SetEase(rs::Ease::Linear);
    });
}
