#pragma once
// The start of the guided play: the quality choice of a first start, the mortgage notice the
// lease paper opens, the naming of the station with its logo, and the station's name on the
// shop sign. Fills the interface's identity and quality fields.
class GameController;
class UIManagerGas;

namespace content {

void BuildLeaseNotice(GameController* gc, UIManagerGas* ui);

}  // namespace content
