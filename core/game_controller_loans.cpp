// The station's loan: instalments of 2000 toward the 100000 the station was bought with.
#include "core/game_controller.h"

#include <string>

#include "ads/ad_manager.h"
#include "core/loan_timer.h"
#include "platform/store/player_prefs.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "progress/pref_keys.h"
#include "progress/whole_numbers.h"
#include "station_ui/ui_manager_gas.h"

using rs::PlayerPrefs;

namespace {
constexpr int kInstalment = 2000;
constexpr float kLoan = 100000.0f;  // the repayment bar is full here; later instalments are still taken

void PayInstalment(GameController& gc) {
    gc.CheckLoanPaidAmount();
    gc.totalLoanPaidAmount = game::ClampedSum(gc.totalLoanPaidAmount, kInstalment);
    PlayerPrefs::SetInt(keys::LoanPaidAmount, gc.totalLoanPaidAmount);
    gc.CheckLoanPaidAmount();
}
}  // namespace

void GameController::EnableLoanPaymentPanel() {
    CheckLoanPaidAmount();
    if (loanPayemntPanel) loanPayemntPanel->SetActive(true);
}

void GameController::CheckLoanPaidAmount() {
    totalLoanPaidAmount = PlayerPrefs::GetInt(keys::LoanPaidAmount);
    if (loanPaidFiller) loanPaidFiller->SetFillAmount(static_cast<float>(totalLoanPaidAmount) / kLoan);
    if (loanPaidText) loanPaidText->SetText("$" + std::to_string(totalLoanPaidAmount) + " of $100000 repaid");
}

void GameController::PayLoan() {
    if (doller < kInstalment) {
        // Said, not ignored: a press that did nothing read as a broken button.
        if (UIManagerGas::instance && UIManagerGas::instance->notHaveEnoughCashPanel)
            UIManagerGas::instance->notHaveEnoughCashPanel->SetActive(true);
        return;
    }
    ReduceDoller(kInstalment);
    PayInstalment(*this);
    // A paid instalment also quiets the reminder: without this a player who paid with money
    // would be held in the loan panel (its close button disabled) until they watched an ad.
    if (LoanTimer::instance) LoanTimer::instance->ResetLOanClock();
}

void GameController::OncLickAdsLoan() {
    if (!AdManager::instance) return;
    AdManager::instance->rewardNo = 3;
    AdManager::instance->ShowRewardedVideo();
}

void GameController::RewardLOanPay() {
    if (LoanTimer::instance) LoanTimer::instance->ResetLOanClock();
    PayInstalment(*this);
}
