#include "demo/order_fuel.h"

#include <cstdio>

#include "demo/scene_view.h"
#include "platform/loop/time.h"

namespace demo {
namespace {

constexpr int kLow = 30;                // litres: below this an order is due (an order is at most 27)
constexpr int kStep = 10;               // litres a press of + adds
constexpr double kPricePerLitre = 1.5;  // as the order panel says
constexpr double kRetryAfter = 60.0;    // game seconds after an order the money could not pay

class OrderFuel : public Step {
public:
    const char* name() const override { return "ordering fuel"; }
    bool Wants(DemoPlayer&) override {
        if (ordering_) return true;
        if (rs::Time::timeExact < retryAt_ || Shown("GasCanvas") || !Shown("MainMenuFuelButton")) return false;
        return LabelNumber("ReserveText", kLow) < kLow;
    }
    void Act(DemoPlayer& p) override {
        if (!ordering_) {
            ordering_ = true;
            bought_ = false;
        }
        if (Shown("NotHaveEnoughCashPanel")) {
            Press("NotEnoughCashOkButton");
            retryAt_ = rs::Time::timeExact + kRetryAfter;
            bought_ = true;  // nothing more to do but close
            return;
        }
        if (!Shown("MonitorPanel")) {
            if (bought_) {
                ordering_ = false;
                return;
            }
            Press("MainMenuFuelButton");
            return;
        }
        if (bought_) {
            Press("MonitorBackButton");
            return;
        }
        // One press a frame, as a quick thumb would.
        int amount = LabelNumber("GasAmountPurchaseText", 0);
        int reserve = LabelNumber("MonitorReserveText", 0);
        int capacity = LabelNumber("MonitorReserveText", 300, "of");
        int money = LabelNumber("DollarText", 0);
        int next = amount + kStep;
        if (reserve + next <= capacity && next * kPricePerLitre <= money) {
            Press("IncreaseGasButton");
            return;
        }
        bought_ = true;
        if (amount <= 0) {
            retryAt_ = rs::Time::timeExact + kRetryAfter;
            return;
        }
        Press("BuyFuelButton");
        p.counts.fuelOrders++;
        char line[120];
        std::snprintf(line, sizeof line, "ordered %d L of fuel for about %d", amount,
                      static_cast<int>(amount * kPricePerLitre + 0.5));
        p.Report(line);
    }
    void Leave(DemoPlayer&) override { ordering_ = false; }

private:
    bool ordering_ = false;
    bool bought_ = false;
    double retryAt_ = 0.0;
};

}  // namespace

std::unique_ptr<Step> MakeOrderFuel() {
    return std::make_unique<OrderFuel>();
}

}  // namespace demo
