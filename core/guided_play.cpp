/*
 * Turns the saved progress flags into one step of the guided play and gives the instruction line
 * for a step. Nothing is stored here: each call reads the flags again, so the answer follows the
 * save. CurrentStep covers the whole play and hands the purchases to ComputerStep.
 */
#include "core/guided_play.h"

#include "progress/pref_keys.h"

using keys::IsDone;

GuidedStep GuidedPlay::CurrentStep() {
    if (!IsDone(keys::GateTutorialFinished)) return GuidedStep::LeasePaper;
    if (!IsDone(keys::DFrontCollided)) return GuidedStep::WalkToShop;
    // Tested before the door flag, so once the waste is gone that flag no longer matters. With
    // shelves bought but no fuel, this leads to BuyFuel.
    if (IsDone(keys::TranshVanished)) {
        if (IsDone(keys::TutorialFinished)) return GuidedStep::Over;
        if (IsDone(keys::drinkpurchased)) return GuidedStep::OpenStation;
        return ComputerStep();
    }
    if (IsDone(keys::Dfrontcolliderf)) return GuidedStep::CollectWaste;
    return GuidedStep::EnterShop;
}

GuidedStep GuidedPlay::ComputerStep() {
    // Stock bought means Over for the computer, while CurrentStep still answers OpenStation.
    if (IsDone(keys::TutorialFinished) || IsDone(keys::drinkpurchased)) return GuidedStep::Over;
    if (!IsDone(keys::shelvepurchased)) return GuidedStep::BuyShelves;
    if (!IsDone(keys::gaspurchased)) return GuidedStep::BuyFuel;
    return GuidedStep::BuyStock;
}

bool GuidedPlay::FirstCarServed() { return IsDone(keys::TutorialFinished) && IsDone(keys::gasCarTuto); }

std::string_view GuidedPlay::StartInstruction(GuidedStep step) {
    switch (step) {
        case GuidedStep::LeasePaper: return "Press on the lease paper";
        case GuidedStep::WalkToShop: return "Go to the Shop";
        case GuidedStep::CollectWaste: return "Collect the wastes";
        case GuidedStep::BuyShelves:
        case GuidedStep::BuyFuel:
        case GuidedStep::BuyStock: return "Go To Shop Computer";
        case GuidedStep::OpenStation: return "Start Gas Station Service";
        case GuidedStep::EnterShop:
        case GuidedStep::Over: return {};
    }
    return {};
}
