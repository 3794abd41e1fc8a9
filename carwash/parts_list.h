#pragma once
// The HUD's list of what is left to clean in the running stage: one chip per part of the layer
// shown, with the share of the layer still on it, a clean part ticked off and the part the aim
// rests on marked, under a heading that says how many more parts the stage needs. Aiming tells
// about one part; the list is what lets a player see at a glance where to go next.
#include <string>
#include <vector>

#include "carwash/player_controller_car.h"
#include "platform/math/math.h"
#include "platform/object/component.h"
#include "platform/object/game_object.h"
#include "platform/object/ref.h"

namespace rs {
class Image;
class Text;
}  // namespace rs

class PartsList : public rs::Component {
public:
    struct Chip {
        rs::Ref<rs::Image> back;   // the chip's pill
        rs::Ref<rs::Image> fill;   // a bar of the layer left on the part
        rs::Ref<rs::Text> title;   // the part's name
        rs::Ref<rs::Text> amount;  // "68 %", or "CLEAN"
        int shown = kNothingShown;  // what `amount` says now, as AmountCode gives it
    };
    std::vector<Chip> chips;         // one per part, in the layer's order
    rs::Ref<rs::GameObject> list;    // shown while a stage runs
    rs::Ref<rs::Text> heading;       // "3 MORE TO CLEAN"
    rs::Ref<PlayerControllerCar> player;
    rs::Color stageColors[3] = {rs::Color::White(), rs::Color::White(), rs::Color::White()};  // foam, water, dryer
    rs::Color idle = rs::Color(0, 0, 0, 0.6f), aimed = rs::Color(0.2f, 0.25f, 0.3f, 0.95f),
              clean = rs::Color(0.25f, 0.68f, 0.35f, 0.95f);

    // What a chip shows for a part: "68 %" (the layer left, rounded up, so a part reads 0 only
    // when it counts), "CLEAN" once counted, and "…" while its counter has not read yet.
    static std::string Amount(const ObjectController& part);
    // A chip's title: the part's name as seen from `from`, and for the glass, once begun, the
    // pane with the most layer left ("Windows: rear window"), as the glass counts as one part.
    static std::string Title(const ObjectController& part, PlayerControllerCar::View from);
    // The heading for `done` clean parts of `need`.
    static std::string Heading(int done, int need);

    void LateUpdate() override;

private:
    // The words change a few times a stage, the frames sixty times a second: labels are written
    // only when what they say changes.
    static constexpr int kNothingShown = -100, kClean = -1, kWaiting = -2;
    static int AmountCode(const ObjectController& part);
    rs::Ref<rs::GameObject> titled_;  // the layer the chips' titles are of
    PlayerControllerCar::View titledFrom_ = PlayerControllerCar::View::LeftSide;  // and where they were seen from
    int headingLeft_ = kNothingShown;
};
