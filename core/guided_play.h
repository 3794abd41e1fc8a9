#pragma once
// Where the guided first play stands, worked out from its saved flags in this one place: the
// station's start-up places the player and sets the instruction line from CurrentStep, and the
// computer locks its tabs from ComputerStep. The flags are written in the order of the steps
// below, and never cleared.
#include <string_view>

enum class GuidedStep {
    LeasePaper,    // read and sign the lease paper by the gate (the gate is still shut)
    WalkToShop,    // the gate is open: walk up to the shop
    EnterShop,     // at the shop: go in at the house door
    CollectWaste,  // inside: pick up the waste and throw it into the container
    BuyShelves,    // on the station computer: buy the first shelves
    BuyFuel,       // then the fuel the computer puts together
    BuyStock,      // then the shop's first stock
    OpenStation,   // everything bought: start the station's service
    Over,          // the guided play is finished
};

class GuidedPlay {
public:
    // The step the saved flags put a starting station at.
    static GuidedStep CurrentStep();
    // The computer's own part of the play: BuyShelves, BuyFuel or BuyStock while it leads the
    // player from one purchase to the next, Over once the stock is bought or the play finished.
    // It reads only the purchases' flags, since the computer is reached only past the waste.
    static GuidedStep ComputerStep();
    // The guided play is over and its first car has been filled: nothing of the play is left to
    // lead the player to (the guide arrow stops leading to the pump, the loan may ring).
    static bool FirstCarServed();
    // The instruction line a station starting at `step` shows; empty for a step that keeps the
    // line as it is.
    static std::string_view StartInstruction(GuidedStep step);
};

// The hint box's words while the station waits for its service to be started: the line says
// what to do, this says where (the marker stands outside, out of sight of the computer).
inline constexpr const char* kStartServiceHint = "Walk out to the glowing marker";
