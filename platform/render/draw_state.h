#pragma once
// What a GL driver may compile a program's code again for at a draw: the program, where it
// draws, how it blends and tests depth, and the kind of texture each of its samplers reads.
// Drivers that compile such a variant at its first draw (Mesa's do, and keep it in their own
// disk cache) hold up that frame for it, so the renderer lists the states it has drawn with and
// can draw a list of them once, ahead of need, on a context of its own (draw_warmer.h).
//
// One state a line, as the renderer's `drawstates` list prints it:
//   mesh scene opaque test-write t0=trilinear/repeat/pot/pot t2=white
// the program, the target, the blend, the depth test, then the textures of the units the
// program samples (a unit not named is not sampled; the mesh's shadow map on unit 1 is implied
// by the quality's shadows). "mesh" is the lit program of whatever shadows the quality level
// draws, "scene" the 3D picture's target at its samples, "frame" the window or the kept frame
// image: a list made on one machine fits another.
#include <array>
#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rs {

enum class DrawProgram : uint8_t { Mesh, Depth, Sky, Particle, Ui, Composite };
enum class DrawTarget : uint8_t { Scene, Shadow, Frame };
enum class DrawBlend : uint8_t { Opaque, Alpha, Additive };
enum class DrawDepth : uint8_t { Off, Test, TestWrite };

// A sampled texture as the driver sees it. `unused`: the unit is not sampled; `white`: the
// renderer's 1x1 stand-in for a missing texture.
struct TextureKind {
    enum Filter : uint8_t { Unused, White, Point, Bilinear, Trilinear };
    Filter filter = Unused;
    bool repeat = true;
    bool powerOfTwoWidth = true, powerOfTwoHeight = true;
    auto operator<=>(const TextureKind&) const = default;
};

struct DrawState {
    static constexpr int kUnits = 4;
    DrawProgram program = DrawProgram::Mesh;
    DrawTarget target = DrawTarget::Scene;
    DrawBlend blend = DrawBlend::Opaque;
    DrawDepth depth = DrawDepth::TestWrite;
    std::array<TextureKind, kUnits> textures{};
    auto operator<=>(const DrawState&) const = default;
};

// The texture kind of a `width` x `height` picture with that filter and wrap.
TextureKind KindOfTexture(int width, int height, TextureKind::Filter filter, bool repeat);

std::string FormatDrawState(const DrawState& state);
// The state a line describes; none (and `why`) when it does not read as one.
std::optional<DrawState> ParseDrawState(std::string_view line, std::string& why);
// Every state of `text`, one a line (blank lines and lines from '#' on are skipped); a line
// that does not read adds "line N: why" to `errors` and is left out.
std::vector<DrawState> ParseDrawStates(std::string_view text, std::vector<std::string>* errors = nullptr);

}  // namespace rs
