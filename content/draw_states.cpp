#include "content/content.h"

namespace content {

// First the station's first picture: its shadow map, the lit ground and walls (plain and
// textured), the sky, the labels that stand in the world, the picture onto the frame and the
// interface over it. Then what the shop, the car wash, the start scene and the panels add.
const char* const kDrawStates = R"(
depth shadow opaque test-write
mesh scene opaque test-write t0=white t2=white
mesh scene opaque test-write t0=trilinear/repeat/pot/pot t2=white
sky scene opaque test
ui scene alpha test t0=bilinear/clamp/pot/pot t1=bilinear/clamp/pot/pot t2=bilinear/clamp/pot/pot t3=white
composite frame opaque off t0=bilinear/clamp/npot/npot
ui frame alpha off t0=bilinear/clamp/pot/pot t1=bilinear/clamp/pot/pot t2=bilinear/clamp/pot/pot t3=bilinear/clamp/pot/pot

mesh scene opaque test-write t0=bilinear/clamp/pot/pot t2=white
mesh scene alpha test t0=trilinear/repeat/pot/pot t2=white
composite frame opaque off t0=bilinear/clamp/pot/npot
mesh scene alpha test t0=trilinear/repeat/pot/pot t2=bilinear/clamp/pot/pot
ui frame alpha off t0=bilinear/clamp/pot/pot t1=white t2=white t3=white
ui frame alpha off t0=bilinear/clamp/pot/pot t1=bilinear/clamp/pot/pot t2=bilinear/clamp/pot/pot t3=white
particle scene alpha test t0=trilinear/clamp/pot/pot
mesh scene alpha test t0=white t2=white
ui scene alpha test t0=white t1=white t2=white t3=white
ui scene alpha test t0=bilinear/clamp/pot/pot t1=white t2=white t3=white
ui frame alpha off t0=trilinear/clamp/pot/pot t1=bilinear/clamp/pot/pot t2=bilinear/clamp/pot/pot t3=bilinear/clamp/pot/pot
ui frame alpha off t0=bilinear/clamp/pot/pot t1=bilinear/clamp/pot/pot t2=white t3=white
)";

}  // namespace content
