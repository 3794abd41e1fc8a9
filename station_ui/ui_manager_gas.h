#pragma once
// The station's interface controller: the instruction line of the guided play, the fuel
// displays, the fuelling panel's needles and labels, and the floating reward display.
#include <string>

#include "platform/math/math.h"
#include "platform/object/component.h"
#include "platform/object/transform_ref.h"

namespace rs {
class Text;
class RectTransform;
}  // namespace rs

class UIManagerGas : public rs::Component {
public:
    static inline UIManagerGas* instance = nullptr;

    rs::Ref<rs::GameObject> monitorPanel;
    int gasAmountToPurchase = 0;
    int purchaseGasPrice = 0;
    rs::Ref<rs::Text> gasAmountPriceText;
    rs::Ref<rs::Text> gasAmountPurchaseText;
    rs::Ref<rs::Text> currentReservedGasText;
    rs::Ref<rs::Text> tankSizeText;
    rs::Ref<rs::Text> instructionText;
    rs::TransformRef expectedGasPush;
    rs::TransformRef currentGasPush;
    rs::Ref<rs::Text> currentFuelGiveText;
    rs::Ref<rs::Text> orderedFuelText;
    rs::Ref<rs::GameObject> notHaveEnoughGasPanel;
    rs::Ref<rs::GameObject> notHaveEnoughCashPanel;
    rs::Ref<rs::GameObject> carWashPurchasePanel;
    rs::Ref<rs::GameObject> carWashPurchasePanelNoLevel;
    rs::Ref<rs::Text> dollerRewardText;
    rs::Ref<rs::Text> xpRewardText;
    rs::Ref<rs::RectTransform> dollerRewardRect;
    rs::Ref<rs::RectTransform> xpRewardRect;
    rs::Ref<rs::GameObject> floatingRewardPanel;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // Shows the instruction box if it is hidden, then the text.
    void SetInstructionText(std::string text);
    // Refreshes the reserve labels and bars and clears the fuel order.
    void CheckMonitor();
    void CheckGasAMountsText();
    // Flies the money and RP earned to the counters.
    void EnableFloatingRewardPanel(float dollerReward, float xpReward);

private:
    rs::Vec2 dollerRewardHome_;
    rs::Vec2 xpRewardHome_;
};

// Shows `text` on the live UIManagerGas's instruction line; with none nothing happens.
void ShowInstruction(const std::string& text);
