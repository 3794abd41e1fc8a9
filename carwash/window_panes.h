#pragma once
// Where on a car's glass the layer is left. The glass counts as one part, its share over all the
// panes round the car, so the windscreen can look spotless while the part still reads 60 %: this
// tells the panes apart (by which way each texel faces, against the car's own front and sides
// as its wheels stand) so that the parts list and the aim readout can say which pane to go to.
#include <string>

#include "carwash/player_controller_car.h"
#include "platform/object/component.h"

class WindowPanes : public rs::Component {
public:
    enum Pane { Windscreen, RearWindow, CarsLeftSide, CarsRightSide, kPanes };
    static constexpr float kRescan = 0.25f;  // seconds between looks at the glass's texels

    // The layer left on each pane, in percent of all the glass's texels (so the panes add up to
    // the layer left on the glass), as last counted; `counted` is false until the first count.
    float left[kPanes] = {};
    bool counted = false;

    // What a pane is called from `view`: "windscreen", "rear window", "this side windows"...
    static std::string Name(Pane pane, PlayerControllerCar::View view);
    // The same, short, for a chip: "windscreen", "rear window", "this side", "far side".
    static std::string ShortName(Pane pane, PlayerControllerCar::View view);
    // The pane which way a surface facing `normal` belongs to, on a car whose front is along
    // `forward` and whose own left side along `toLeft` (both unit, level).
    static Pane Facing(rs::Vec3 normal, rs::Vec3 forward, rs::Vec3 toLeft);
    // The pane with the most layer left, once the part is begun and until it counts as clean;
    // kPanes otherwise (untouched, every pane is as dirty as it was built, and there is nothing
    // to point to). Stays on the pane named last until another has clearly more, so the words
    // do not flicker between two panes about as dirty.
    Pane mostLeft() const { return named_; }

    // Counts the panes now.
    void Count();
    void Update() override;

private:
    float sinceCount_ = kRescan;
    Pane named_ = kPanes;
};
