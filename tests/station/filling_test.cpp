/*
 * Follows a filling from the held button to the payment, and checks what the station controller
 * loads at start-up. Orders are negative numbers, and gasGoing runs down from zero by one per
 * second of holding, so the two can be compared directly. Releasing the button settles: a hold
 * within one unit of the order pays 4 dollars a unit and 7 RP, another hold pays 3 and 5. Some
 * tests write gasGoing themselves to check the payment alone, others run real frames to check the
 * counter too. Preferences are stored before the controller starts, and a frame runs before a car
 * is attached.
 */
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "fuel/car_ai.h"
#include "fuel/full_button.h"
#include "platform/loop/time.h"
#include "station_unit_fixture.h"

using rs::PlayerPrefs;

namespace {

// The order is negative, as the controller keeps it, while held is positive. Money is the gain on
// top of the starting 1000.
struct Settlement {
    int order;
    float held;  // seconds the fill button was held
    int money;
    int rp;
};

// A fresh station with 1000 dollars and 100 litres in reserve, its fill button and a car.
class FillingUnit : public StationUnit {
protected:
    // Runs no frame itself, so a test can add more objects before start-up; the caller must run
    // one before it attaches the car.
    void StartWithCar() {
        PlayerPrefs::SetInt("Doller", 1000);
        PlayerPrefs::SetInt("CurrentGasReserved", 100);
        StartController();
        button = Make<FullButton>("FullButton");
        car = Make<CarAI>("Car");
    }
    FullButton* button = nullptr;
    CarAI* car = nullptr;
};

}  // namespace

class Settling : public FillingUnit, public ::testing::WithParamInterface<Settlement> {};

// For an order of -20 held 18.9 seconds the gap is 1.1, so the pay is 3 x 20 = 60 with 5 RP. At
// 19.0 the gap is 1 and it becomes 4 x 20 = 80 with 7 RP.
TEST_P(Settling, PaysByHowCloseTheHoldCameToTheOrder) {
    const Settlement& c = GetParam();
    StartWithCar();
    Frame();
    gc->_currentCar = car;
    gc->gasRequired = car->gasAmount = c.order;
    // Stands in for the hold: the counter is set straight to its end value, so no frame rounding
    // enters the payment.
    gc->gasGoing = -c.held;
    button->OnRelease();
    EXPECT_EQ(1000 + c.money, PlayerPrefs::GetInt("Doller"));
    EXPECT_EQ(c.rp, PlayerPrefs::GetInt("RP"));
    // The reserve falls by what was ordered, not by what was held: a 4 second hold on an order of
    // 20 still leaves 80 of 100.
    EXPECT_EQ(100 - std::abs(c.order), PlayerPrefs::GetInt("CurrentGasReserved")) << "the whole order leaves";
    EXPECT_TRUE(car->gasTook);
    EXPECT_FALSE(car->gasWaitTimerStart);
    EXPECT_TRUE(gc->_currentCar == nullptr);
    EXPECT_FLOAT_EQ(0.0f, gc->gasGoing);
    EXPECT_EQ(1, PlayerPrefs::GetInt("gasCarTuto"));
}

// Exact within one unit of the order, both ends included; everything else pays less.
INSTANTIATE_TEST_SUITE_P(Table, Settling,
                         ::testing::Values(Settlement{-20, 20.0f, 80, 7}, Settlement{-20, 19.0f, 80, 7},
                                           Settlement{-20, 21.0f, 80, 7}, Settlement{-20, 18.9f, 60, 5},
                                           Settlement{-20, 21.1f, 60, 5}, Settlement{-20, 4.0f, 60, 5},
                                           Settlement{-27, 0.0f, 81, 5}, Settlement{-18, 18.5f, 72, 7}),
                         [](const auto& info) {
                             // Test names allow no point or minus sign, so 18.9 is written as 189
                             // tenths and the order is negated. Rounding guards against a product
                             // just under 189, which a plain cast would cut to 188.
                             std::string held = std::to_string(static_cast<int>(std::lround(info.param.held * 10)));
                             return "Order" + std::to_string(-info.param.order) + "Held" + held + "Tenths";
                         });

TEST_F(StationUnit, HoldingRunsTheCounterInScaledTime) {
    StartController();
    auto* fb = Make<FullButton>("FullButton");
    Frame();
    fb->OnClick();
    Frame(60);
    EXPECT_NEAR(-1.0f, gc->gasGoing, 1e-3);
    rs::Time::timeScale = 0.0f;
    // Another 60 frames at normal speed would bring the counter to -2.
    Frame(60);
    EXPECT_NEAR(-1.0f, gc->gasGoing, 1e-3) << "the counter stops while the game is paused";
    // timeScale is static and outlives this test's objects, so it is put back to 1.
    rs::Time::timeScale = 1.0f;
}

// When stored is false the key is left missing, which is a different start from a saved 0, though
// both must load as 0.
struct ReserveCase {
    const char* name;
    bool stored;
    int reserve;
    float bar;
};
class ReserveAtStart : public StationUnit, public ::testing::WithParamInterface<ReserveCase> {};

// The bar is clamped but the reserve is not: 550 saved litres load as 550, while 550 / 300 fills
// the bar to 1 rather than 1.83.
TEST_P(ReserveAtStart, LoadsAndShowsAgainstTheCapacity) {
    const ReserveCase& c = GetParam();
    if (c.stored) PlayerPrefs::SetInt("CurrentGasReserved", c.reserve);
    StartController();
    auto* bar = Make<rs::Image>("bar");
    gc->mainMenuGasFiller = bar;
    Frame();
    EXPECT_EQ(c.reserve, gc->currentReservedGas);
    EXPECT_EQ(300, gc->gasTankerSize);
    // Start-up also saves the capacity, even when the store held nothing.
    EXPECT_EQ(300, PlayerPrefs::GetInt("GasTankerSize"));
    gc->CheckGasData();
    EXPECT_FLOAT_EQ(c.bar, bar->fillAmount());
}

const ReserveCase kReserveCases[] = {
    {"NoneSaved", false, 0, 0.0f}, {"PartFull", true, 55, 55.0f / 300.0f}, {"OverTheCapacity", true, 550, 1.0f}};
INSTANTIATE_TEST_SUITE_P(Reserves, ReserveAtStart, ::testing::ValuesIn(kReserveCases),
                         [](const auto& info) { return std::string(info.param.name); });

class PumpUpgrade : public StationUnit, public ::testing::WithParamInterface<std::pair<int, int>> {};

// The stored tier (-1: none stored) and the model shown (-1: none).
TEST_P(PumpUpgrade, TierPicksTheModel) {
    const auto [tier, shown] = GetParam();
    if (tier >= 0) PlayerPrefs::SetInt("gasup", tier);
    StartController();
    std::vector<rs::GameObject*> models;
    for (int i = 0; i < 3; ++i) {
        models.push_back(rs::NewGameObject("model"));
        // The models start hidden and are listed before the frame, so a visible one can only have
        // been switched on by start-up.
        models.back()->SetActive(false);
        gc->allPumpUpgrades.push_back(models.back());
    }
    Frame();
    for (int i = 0; i < 3; ++i) EXPECT_EQ(i == shown, models[i]->activeSelf()) << "model " << i;
}

// A missing tier, 0 and 1 all show model 1, tier 2 shows model 2, and tier 3 lies past the list
// and shows none. Model 0 stays hidden in these cases.
INSTANTIATE_TEST_SUITE_P(Tiers, PumpUpgrade,
                         ::testing::Values(std::pair{-1, 1}, std::pair{0, 1}, std::pair{1, 1}, std::pair{2, 2},
                                           std::pair{3, -1}),
                         [](const auto& info) {
                             return info.param.first < 0 ? std::string("NoneStored")
                                                         : "Tier" + std::to_string(info.param.first);
                         });

// Holding one second less or more than the order is still exact; a tenth beyond is not.
struct HoldCase {
    const char* name;
    int order;
    float dt;
    double held;
    bool exact;
    const char* label;  // fuel given: the seconds held, two decimals
};
class HoldingWholeSeconds : public FillingUnit, public ::testing::WithParamInterface<HoldCase> {};

// The limit is inclusive, so the smallest drift changes the pay: 23 seconds on an order of 24 is
// exactly one short and earns 96, but a counter at 22.9999 would earn 72.
TEST_P(HoldingWholeSeconds, CountsThemExactlyAtAnyFrameTimeThatDividesThem) {
    const HoldCase& c = GetParam();
    StartWithCar();
    auto* ui = Make<UIManagerGas>("UIManagerGas");
    ui->currentFuelGiveText = Make<rs::Text>("given");
    Frame();
    gc->_currentCar = car;
    gc->gasRequired = car->gasAmount = c.order;
    button->OnClick();
    // The frame count is rounded because a frame time such as 1/60 has no exact float value; 18.9
    // / (1/60) must give 1134 frames, not 1133.
    rs::Loop::Run(static_cast<int>(std::lround(c.held / c.dt)), c.dt);
    // Compared without a tolerance on purpose: adding 1/60 as a float 1380 times would normally
    // not land on 23 exactly.
    EXPECT_EQ(static_cast<float>(-c.held), gc->gasGoing) << "the counter drifted";
    EXPECT_EQ(c.label, ui->currentFuelGiveText->text());
    button->OnRelease();
    EXPECT_EQ(1000 + (c.exact ? 4 : 3) * std::abs(c.order), PlayerPrefs::GetInt("Doller"));
    EXPECT_EQ(c.exact ? 7 : 5, PlayerPrefs::GetInt("RP"));
    EXPECT_FLOAT_EQ(0.0f, gc->gasGoing);
}

const HoldCase kHoldCases[] = {
    {"OneLessAt60", -24, 1.0f / 60.0f, 23.0, true, "23.00"},
    {"OneMoreAt60", -24, 1.0f / 60.0f, 25.0, true, "25.00"},
    {"OneLessOfTwentyAt60", -20, 1.0f / 60.0f, 19.0, true, "19.00"},
    {"ATenthTooFewAt60", -20, 1.0f / 60.0f, 18.9, false, "18.90"},
    {"ATenthTooManyAt60", -20, 1.0f / 60.0f, 21.1, false, "21.10"},
    {"OneLessAt144", -20, 1.0f / 144.0f, 19.0, true, "19.00"},
    {"OneMoreAt30", -20, 1.0f / 30.0f, 21.0, true, "21.00"},
    {"OneLessAt50", -20, 1.0f / 50.0f, 19.0, true, "19.00"},
    {"OneMoreAt10", -20, 0.1f, 21.0, true, "21.00"},
    {"OneLessAt240", -27, 1.0f / 240.0f, 26.0, true, "26.00"},
    {"FarTooFewAt60", -18, 1.0f / 60.0f, 3.0, false, "3.00"},
};
INSTANTIATE_TEST_SUITE_P(Holds, HoldingWholeSeconds, ::testing::ValuesIn(kHoldCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(StationUnit, ANewFillingCountsFromZero) {
    StartController();
    auto* fb = Make<FullButton>("FullButton");
    auto* car = Make<CarAI>("Car");
    Frame();
    for (int filling = 0; filling < 2; ++filling) {
        // A release detaches the car and marks it as served, so the second pass has to attach it
        // again and reset the flags.
        gc->_currentCar = car;
        car->gasTook = false;
        fb->doneCar = false;
        fb->OnClick();
        Frame(120);
        // 120 frames are two seconds. If the first filling's count were kept, the second would end
        // at -4.
        EXPECT_EQ(-2.0f, gc->gasGoing) << "filling " << filling;
        fb->OnRelease();
    }
}
