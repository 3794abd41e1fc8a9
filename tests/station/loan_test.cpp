/*
 * Checks the station loan from both sides: the instalments the controller takes and the clock that
 * reminds the player of them. LoanUnit builds the two together because they act on each other: a
 * payment sets the clock back to zero and frees the close button that the alarm locks. Stored
 * values go in before StartLoans, and a frame has to run before the clock and the bar show them.
 * Progress lives under the keys LoanPaidAmount and totalTime, which the tests compare with the
 * fields and the interface.
 */
#include <string>

#include "core/loan_timer.h"
#include "interface_fixture.h"
#include "platform/loop/time.h"

using rs::PlayerPrefs;

namespace {

class LoanUnit : public InterfaceUnit {
protected:
    // The controller with its repayment bar, and a loan clock with a reminder time of `wait`, on
    // a station past its guided play (the bell waits for the first served car).
    void StartLoans(float wait = 60.0f) {
        // Both flags are needed, since the first car does not count as served with either one
        // alone, and the bell would then stay silent in the clock tests.
        PlayerPrefs::SetInt("TutorialFinished", 1);
        PlayerPrefs::SetInt("gasCarTuto", 1);
        StartInterface();
        rs::BuildScope scope;
        gc->loanPaidFiller = bar = Make<rs::Image>("LoanBar");
        gc->loanPaidText = repaid = Make<rs::Text>("LoanPaidText");
        gc->loanPayemntPanel = payPanel = Hidden("LoanPaymentPanel");
        timer = Make<LoanTimer>("LoanTimer");
        timer->waitTime = wait;
        timer->loanPanel = alarmPanel = Hidden("LoanPanel");
        timer->loanPanelClose = close = Make<rs::Button>("LoanClose");
    }
    // The bell is found by its place, second in the fixture's sound list, so reordering that list
    // would make this watch another sound.
    bool Ringing() const { return sounds->sounds[1].source->isPlaying(); }
    float StoredClock() const { return PlayerPrefs::GetFloat("totalTime"); }

    LoanTimer* timer = nullptr;
    rs::Image* bar = nullptr;
    rs::Text* repaid = nullptr;
    rs::GameObject *payPanel = nullptr, *alarmPanel = nullptr;
    rs::Button* close = nullptr;
};

}  // namespace

// Money and repaid sum before the payment, whether the payment goes through, and the share the bar
// shows afterwards.
struct InstalmentCase {
    const char* name;
    int money, paidBefore;
    bool paid;
    float bar;
};
class Instalment : public LoanUnit, public ::testing::WithParamInterface<InstalmentCase> {};

TEST_P(Instalment, TakesTwoThousandDollarsOrNothing) {
    const InstalmentCase& c = GetParam();
    PlayerPrefs::SetInt("Doller", c.money);
    // A zero is left out instead of stored: storing it would create the key, and the check below
    // that a refused payment writes nothing would fail.
    if (c.paidBefore) PlayerPrefs::SetInt("LoanPaidAmount", c.paidBefore);
    StartLoans();
    Frame();
    gc->EnableLoanPaymentPanel();
    EXPECT_TRUE(payPanel->activeSelf());
    gc->PayLoan();
    EXPECT_EQ(c.paid ? c.money - 2000 : c.money, PlayerPrefs::GetInt("Doller"));
    EXPECT_EQ(c.paid ? c.money - 2000 : c.money, gc->doller);
    EXPECT_EQ(c.paidBefore + (c.paid ? 2000 : 0), PlayerPrefs::GetInt("LoanPaidAmount"));
    // The key can exist for two reasons, this payment or a sum stored before it. In OneDollarShort
    // neither holds, so it must be absent.
    EXPECT_EQ(c.paid || c.paidBefore, PlayerPrefs::HasKey("LoanPaidAmount")) << "a refused payment writes nothing";
    EXPECT_FLOAT_EQ(c.bar, bar->fillAmount());
    EXPECT_EQ("$" + std::to_string(c.paidBefore + (c.paid ? 2000 : 0)) + " of $100000 repaid", repaid->text());
}

// An instalment is 2000 of 100000, a step of 0.02 on the bar. TheLast goes from 98000 to 100000
// and fills it. PastTheWholeLoan is still charged and reads $102000, while the bar stays at 1
// although the share would be 1.02.
const InstalmentCase kInstalmentCases[] = {{"OneDollarShort", 1999, 0, false, 0.0f},
                                           {"JustEnough", 2000, 0, true, 0.02f},
                                           {"TheLast", 5000, 98000, true, 1.0f},
                                           {"PastTheWholeLoan", 2500, 100000, true, 1.0f}};
INSTANTIATE_TEST_SUITE_P(Payments, Instalment, ::testing::ValuesIn(kInstalmentCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LoanUnit, StartUpShowsTheRepaidShareOnTheBar) {
    PlayerPrefs::SetInt("LoanPaidAmount", 26000);
    StartLoans();
    Frame();
    EXPECT_FLOAT_EQ(0.26f, bar->fillAmount());
    EXPECT_EQ(26000, gc->totalLoanPaidAmount);
    EXPECT_EQ("$26000 of $100000 repaid", repaid->text());
}

TEST_F(LoanUnit, TheClockCountsSecondsOfPlayAndRingsOnTheFirstCountAboveTheReminderTime) {
    StartLoans(60.0f);
    Frame();
    // A first start begins at the seconds the game has already run.
    EXPECT_FLOAT_EQ(rs::Time::realtimeSinceStartup, timer->totalTime);
    while (timer->totalTime <= 59.0f) Frame();
    // The clock moves in whole seconds from a start that may have a fraction, so the loop above
    // ends past 59 and at 60 at most. From a start of 0.5 it would stop at 59.5, still silent, and
    // the next count would give 60.5.
    EXPECT_FLOAT_EQ(timer->totalTime, StoredClock()) << "every counted second is saved";
    EXPECT_FALSE(alarmPanel->activeSelf());
    EXPECT_FALSE(Ringing());
    // Stopping at the next count lets the checks below see the very frame in which the clock
    // passes 60.
    float last = timer->totalTime;
    while (timer->totalTime == last) Frame();
    EXPECT_FLOAT_EQ(last + 1.0f, timer->totalTime);
    EXPECT_GT(timer->totalTime, 60.0f);
    EXPECT_TRUE(Ringing());
    EXPECT_TRUE(alarmPanel->activeSelf());
    EXPECT_FALSE(close->interactable);
    // 300 frames are five seconds, in which a clock still running would have counted several
    // times.
    float rang = timer->totalTime;
    Frame(300);
    EXPECT_FLOAT_EQ(rang, timer->totalTime) << "after the bell the clock waits for the next start";
}

TEST_F(LoanUnit, AClockPastTheReminderTimeRingsAtOnce) {
    PlayerPrefs::SetFloat("totalTime", 75.0f);
    StartLoans(60.0f);
    // One frame is enough because 75 is above 60 from the outset, and the stored time stays at 75
    // instead of being counted on.
    Frame();
    EXPECT_TRUE(alarmPanel->activeSelf());
    EXPECT_FALSE(close->interactable);
    EXPECT_TRUE(Ringing());
    EXPECT_FLOAT_EQ(75.0f, StoredClock());
}

// The parameter picks the way to pay: true for the ad, false for money.
class PayingWithTheAlarmUp : public LoanUnit, public ::testing::WithParamInterface<bool> {};

TEST_P(PayingWithTheAlarmUp, FreesThePanelAndRestartsTheClock) {
    const bool byAd = GetParam();
    PlayerPrefs::SetFloat("totalTime", 75.0f);
    PlayerPrefs::SetInt("Doller", 3000);
    StartLoans(60.0f);
    Frame();
    // The test stops here if the alarm did not lock the button, because finding it free later
    // would then prove nothing.
    ASSERT_FALSE(close->interactable);
    if (byAd)
        gc->RewardLOanPay();
    else
        gc->PayLoan();
    EXPECT_TRUE(close->interactable);
    // The zero has to be written to the store; a key that was merely deleted is not enough.
    EXPECT_TRUE(PlayerPrefs::HasKey("totalTime"));
    EXPECT_FLOAT_EQ(0.0f, StoredClock());
    EXPECT_FLOAT_EQ(0.0f, timer->totalTime);
    EXPECT_EQ(2000, PlayerPrefs::GetInt("LoanPaidAmount"));
    EXPECT_EQ(byAd ? 3000 : 1000, PlayerPrefs::GetInt("Doller")) << "an ad payment costs no money";
}

INSTANTIATE_TEST_SUITE_P(Ways, PayingWithTheAlarmUp, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "ByAd" : "WithMoney"; });

TEST_F(LoanUnit, TheClockStandsStillWhileTheGameIsPaused) {
    PlayerPrefs::SetFloat("totalTime", 10.0f);
    StartLoans(60.0f);
    Frame();
    rs::Time::timeScale = 0.0f;
    // At normal speed 600 frames would be ten counts; with timeScale at 0 none may happen.
    Frame(600);
    EXPECT_FLOAT_EQ(10.0f, timer->totalTime);
    EXPECT_FLOAT_EQ(10.0f, StoredClock());
    rs::Time::timeScale = 1.0f;
    // One frame more than a second, so that rounding cannot push the count out of reach: the clock
    // goes from 10 to 11 and no further.
    Frame(61);
    EXPECT_FLOAT_EQ(11.0f, timer->totalTime);
}
