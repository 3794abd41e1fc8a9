#pragma once
// Seconds a control has been held, counted without drift. Frame times come as floats, and
// adding 1380 floats of 1/60 s gives 23.0000x, not 23, so a filling held exactly as long as an
// order asks would settle on the wrong side of its boundary. Instead, frames of one length are
// counted, and a length that is the float nearest to 1/n s counts as exactly 1/n s: 1380 frames
// of 1/60 s read 23 s exactly, at any frame time that divides the hold. Frames of other
// lengths (a real clock's) are summed in double, where their error stays far below a frame.
namespace game {

class HeldTime {
public:
    void Add(float frameSeconds);
    void Reset() { *this = HeldTime{}; }
    double seconds() const;

private:
    float step_ = 0.0f;      // length of the frames now being counted
    long long frames_ = 0;   // how many of them in a row
    double settled_ = 0.0;   // seconds of the runs before
};

}  // namespace game
