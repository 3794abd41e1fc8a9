#pragma once
// SDL's ALSA backend lets alsa-lib print its own errors straight to stderr while it looks for a
// sound card: on a machine without one that is a screen of "ALSA lib ..." lines before the game's
// one-line notice says the same in plain words. While an AlsaQuiet lives, alsa-lib's errors are
// dropped; when it ends alsa-lib prints as before, so a device that fails later still speaks.
//
// alsa-lib is reached by dlopen, as SDL reaches it, so the game neither links it nor needs it: a
// machine without it has nothing to quieten.
namespace rs {

class AlsaQuiet {
public:
    AlsaQuiet();
    ~AlsaQuiet();
    AlsaQuiet(const AlsaQuiet&) = delete;
    AlsaQuiet& operator=(const AlsaQuiet&) = delete;
    // True when alsa-lib was found and its errors are being dropped.
    bool active() const { return active_; }

private:
    bool active_ = false;
};

}  // namespace rs
