// GLSL sources: the common subset of GLSL 3.30 core and GLSL ES 3.00 (see shader.h). Explicit
// float literals everywhere, attribute and output locations in layout qualifiers, samplers
// bound by glUniform1i, no geometry stages.
#include "platform/render/shader.h"

namespace rs::shaders {

// The program's defines must give SHADOWS a value, 0 for none, because GLSL does not read an
// undefined name in #if as 0. aModel is a mat4 and so fills locations 4 to 7. With a scale of (2,
// 1, 1), the normal (1, 1, 0) is divided by (4, 1, 1) and comes out of the matrix as (0.5, 1, 0)
// before normalizing. vMaskUv skips uUvTransform, so the mask stays put while the texture tiles.
// vShadow is not divided by w, so uShadowMatrix has to be affine, as for an orthographic light.
const char* kMeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
layout(location = 4) in mat4 aModel;
uniform mat4 uViewProj;
uniform vec4 uUvTransform;  // scale xy, offset zw
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
out vec2 vMaskUv;
out vec4 vColor;
#if SHADOWS
uniform mat4 uShadowMatrix;  // world to shadow-map texture space
uniform float uShadowNormalOffset;
out vec3 vShadow;
#endif
void main() {
    vec4 world = aModel * vec4(aPosition, 1.0);
    // Normals through the model matrix divided by squared scale: right for any rotation and
    // scale without shear, and no matrix inverse per vertex.
    vec3 s2 = vec3(dot(aModel[0].xyz, aModel[0].xyz), dot(aModel[1].xyz, aModel[1].xyz), dot(aModel[2].xyz, aModel[2].xyz));
    vec3 n = normalize(mat3(aModel) * (aNormal / max(s2, vec3(1e-8))));
    vWorld = world.xyz;
    vNormal = n;
    vUv = aUv * uUvTransform.xy + uUvTransform.zw;
    vMaskUv = aUv;
    vColor = aColor;
#if SHADOWS
    vShadow = (uShadowMatrix * vec4(world.xyz + n * uShadowNormalOffset, 1.0)).xyz;
#endif
    gl_Position = uViewProj * world;
}
)";

// SHADOWS must match the vertex stage, which writes vShadow; 1 averages four shadow lookups, other
// non-zero values nine. Points outside the shadow map count as lit. Back faces flip the normal, so
// both sides of a thin surface are shaded. A surface edge-on to the sun (ndl 0) gets wrap 0.5 and
// diffuse 0.25. Unlit surfaces skip sun, ambient and shadow but still take emission and fog. Fog
// comes last and so covers emission too: with start 50, end 150 and largest amount 0.8, a distance
// of 100 gives 0.5 * 0.8 = 0.4. Alpha is left out of the fog.
const char* kMeshFragment = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec2 vMaskUv;
in vec4 vColor;
layout(location = 0) out vec4 fragColor;
uniform vec4 uColor;
uniform sampler2D uTexture;
uniform sampler2D uMask;
uniform vec3 uEmission;
uniform float uUnlit;
uniform float uSmoothness;
uniform vec3 uSunDir;  // toward the sun
uniform vec3 uSunColor;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
uniform vec3 uCameraPos;
uniform vec3 uFogColor;
uniform vec3 uFog;  // start, 1 / (end - start), largest amount (0: off)
uniform float uShadowStrength;
uniform float uReceiveShadows;
#if SHADOWS
in vec3 vShadow;
uniform highp sampler2DShadow uShadowMap;
uniform vec2 uShadowTexel;
uniform vec2 uShadowFade;  // distance where shadows start fading out, 1 / fade length
float SampleShadow() {
    if (vShadow.x <= 0.0 || vShadow.x >= 1.0 || vShadow.y <= 0.0 || vShadow.y >= 1.0 || vShadow.z >= 1.0) return 1.0;
    float s = 0.0;
#if SHADOWS == 1
    s += texture(uShadowMap, vec3(vShadow.xy + vec2(-0.5, -0.5) * uShadowTexel, vShadow.z));
    s += texture(uShadowMap, vec3(vShadow.xy + vec2(0.5, -0.5) * uShadowTexel, vShadow.z));
    s += texture(uShadowMap, vec3(vShadow.xy + vec2(-0.5, 0.5) * uShadowTexel, vShadow.z));
    s += texture(uShadowMap, vec3(vShadow.xy + vec2(0.5, 0.5) * uShadowTexel, vShadow.z));
    return s * 0.25;
#else
    for (int y = -1; y <= 1; ++y)
        for (int x = -1; x <= 1; ++x)
            s += texture(uShadowMap, vec3(vShadow.xy + vec2(float(x), float(y)) * uShadowTexel, vShadow.z));
    return s / 9.0;
#endif
}
#endif
void main() {
    vec4 base = uColor * vColor * texture(uTexture, vUv);
    base.a *= texture(uMask, vMaskUv).a;
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
    vec3 color;
    float dist = distance(vWorld, uCameraPos);
    if (uUnlit > 0.5) {
        color = base.rgb;
    } else {
        float ndl = dot(n, uSunDir);
        // Half-Lambert, squared: a soft terminator and no pitch-black sides.
        float wrap = clamp(ndl * 0.5 + 0.5, 0.0, 1.0);
        float diffuse = wrap * wrap;
        float lit = 1.0;
#if SHADOWS
        float sh = SampleShadow();
        sh = mix(sh, 1.0, clamp((dist - uShadowFade.x) * uShadowFade.y, 0.0, 1.0));
        // Sides turned from the sun are already dark; shadowing them again only adds acne.
        lit = mix(1.0, sh, uShadowStrength * uReceiveShadows * smoothstep(-0.1, 0.15, ndl));
#endif
        vec3 ambient = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5);
        vec3 v = normalize(uCameraPos - vWorld);
        vec3 h = normalize(v + uSunDir);
        float spec = pow(max(dot(n, h), 0.0), mix(8.0, 96.0, uSmoothness)) * uSmoothness * 0.45 * lit * step(0.0, ndl);
        color = base.rgb * (ambient + uSunColor * (diffuse * lit)) + uSunColor * spec;
    }
    color += uEmission;
    float fog = clamp((dist - uFog.x) * uFog.y, 0.0, 1.0) * uFog.z;
    fragColor = vec4(mix(color, uFogColor, fog), base.a);
}
)";

// Reads position and model matrix from the same locations as kMeshVertex, so the two can share one
// vertex layout; a change to location 0 or 4 there has to be made here too.
const char* kDepthVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 4) in mat4 aModel;
uniform mat4 uViewProj;
void main() { gl_Position = uViewProj * (aModel * vec4(aPosition, 1.0)); }
)";

// Depth is written by the fixed pipeline, so no output is needed. Nothing is discarded either:
// texture and mask alpha cut no holes in the depth.
const char* kDepthFragment = R"(
void main() {}
)";

// One triangle covering the screen, its corners from gl_VertexID (no vertex buffer).
const char* kSkyVertex = R"(
out vec2 vNdc;
void main() {
    vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
    vNdc = p;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

// Each pixel's far-plane point is taken back to world space, divided by w, and the camera position
// subtracted to get the view direction. Both halves of the gradient meet at uHorizon when dir.y is
// 0, so there is no seam. The ground colour is full from dir.y = -0.2 downward, since -dir.y * 5
// is capped at 1. The sun is a tight disc plus two wider glows, together 3.24 times uSunColor at
// its centre; uSunDir must have unit length.
const char* kSkyFragment = R"(
in vec2 vNdc;
layout(location = 0) out vec4 fragColor;
uniform mat4 uInvViewProj;
uniform vec3 uCameraPos;
uniform vec3 uZenith;
uniform vec3 uHorizon;
uniform vec3 uGround;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
void main() {
    vec4 p = uInvViewProj * vec4(vNdc, 1.0, 1.0);
    vec3 dir = normalize(p.xyz / p.w - uCameraPos);
    vec3 col;
    if (dir.y >= 0.0)
        col = mix(uHorizon, uZenith, pow(dir.y, 0.55));
    else
        col = mix(uHorizon, uGround, pow(min(-dir.y * 5.0, 1.0), 0.6));
    float sd = max(dot(dir, uSunDir), 0.0);
    col += uSunColor * (pow(sd, 1200.0) * 3.0 + pow(sd, 24.0) * 0.18 + pow(sd, 4.0) * 0.06);
    fragColor = vec4(col, 1.0);
}
)";

// Positions arrive in world space, so there is no model matrix, and vWorld passes them on for the
// fog distance. Locations 1 and 2 hold other attributes than in kMeshVertex.
const char* kParticleVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProj;
out vec2 vUv;
out vec4 vColor;
out vec3 vWorld;
void main() {
    vUv = aUv;
    vColor = aColor;
    vWorld = aPosition;
    gl_Position = uViewProj * vec4(aPosition, 1.0);
}
)";

// uFog is packed as in kMeshFragment. At a fog of 0.25 an additive particle keeps 75% of its
// light; mixing in uFogColor instead would add that colour to the picture once per particle. Alpha
// is unchanged in both cases.
const char* kParticleFragment = R"(
in vec2 vUv;
in vec4 vColor;
in vec3 vWorld;
layout(location = 0) out vec4 fragColor;
uniform sampler2D uTexture;
uniform vec4 uColor;
uniform vec3 uCameraPos;
uniform vec3 uFogColor;
uniform vec3 uFog;
uniform float uAdditive;
void main() {
    vec4 c = uColor * vColor * texture(uTexture, vUv);
    float fog = clamp((distance(vWorld, uCameraPos) - uFog.x) * uFog.y, 0.0, 1.0) * uFog.z;
    // Additive light fades away in fog; blended particles take the fog's colour.
    if (uAdditive > 0.5) c.rgb *= 1.0 - fog;
    else c.rgb = mix(c.rgb, uFogColor, fog);
    fragColor = c;
}
)";

// aPosition is in the units of uScreen, measured from the bottom left: on an 800 x 600 screen
// (400, 150) becomes (0, -0.5). aDepth runs from 0 to 1 and is spread over clip space's -1 to 1.
// vSlot is flat because it is a choice of texture, not a quantity to blend across a triangle.
const char* kUiVertex = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in float aSlot;
layout(location = 4) in float aDepth;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
flat out float vSlot;
void main() {
    vUv = aUv;
    vColor = aColor;
    vSlot = aSlot;
    gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, aDepth * 2.0 - 1.0, 1.0);
}
)";

const char* kUiFragment = R"(
in vec2 vUv;
in vec4 vColor;
flat in float vSlot;
layout(location = 0) out vec4 fragColor;
uniform sampler2D uTex0;
uniform sampler2D uTex1;
uniform sampler2D uTex2;
uniform sampler2D uTex3;
void main() {
    // GLSL ES 3.00 cannot index samplers by a varying: pick by comparisons.
    vec4 t = vec4(1.0);
    if (vSlot > 2.5) t = texture(uTex3, vUv);
    else if (vSlot > 1.5) t = texture(uTex2, vUv);
    else if (vSlot > 0.5) t = texture(uTex1, vUv);
    else if (vSlot > -0.5) t = texture(uTex0, vUv);
    fragColor = t * vColor;
}
)";

// Draws without attributes, from three vertices: corners (-1, -1), (3, -1) and (-1, 3) get the
// coordinates (0, 0), (2, 0) and (0, 2). Clipping leaves just the 0 to 1 part, which covers the
// target exactly.
const char* kCompositeVertex = R"(
out vec2 vUv;
void main() {
    vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
    vUv = p * 0.5 + 0.5;
    gl_Position = vec4(p, 0.0, 1.0);
}
)";

// The scaled scene onto the window, with FXAA (after Lottes' console version) when asked.
const char* kCompositeFragment = R"(
in vec2 vUv;
layout(location = 0) out vec4 fragColor;
uniform sampler2D uScene;
uniform vec2 uTexel;
uniform float uFxaa;
vec3 Fetch(vec2 uv) { return texture(uScene, uv).rgb; }
vec3 Fxaa(vec2 uv) {
    const vec3 kLuma = vec3(0.299, 0.587, 0.114);
    vec3 rgbM = Fetch(uv);
    float lNW = dot(Fetch(uv + vec2(-1.0, -1.0) * uTexel), kLuma);
    float lNE = dot(Fetch(uv + vec2(1.0, -1.0) * uTexel), kLuma);
    float lSW = dot(Fetch(uv + vec2(-1.0, 1.0) * uTexel), kLuma);
    float lSE = dot(Fetch(uv + vec2(1.0, 1.0) * uTexel), kLuma);
    float lM = dot(rgbM, kLuma);
    float lMin = min(lM, min(min(lNW, lNE), min(lSW, lSE)));
    float lMax = max(lM, max(max(lNW, lNE), max(lSW, lSE)));
    if (lMax - lMin < max(0.0312, lMax * 0.125)) return rgbM;
    vec2 dir = vec2(-((lNW + lNE) - (lSW + lSE)), (lNW + lSW) - (lNE + lSE));
    float reduce = max((lNW + lNE + lSW + lSE) * (0.25 / 8.0), 1.0 / 128.0);
    float rcpMin = 1.0 / (min(abs(dir.x), abs(dir.y)) + reduce);
    dir = clamp(dir * rcpMin, vec2(-8.0), vec2(8.0)) * uTexel;
    vec3 a = 0.5 * (Fetch(uv + dir * (1.0 / 3.0 - 0.5)) + Fetch(uv + dir * (2.0 / 3.0 - 0.5)));
    vec3 b = a * 0.5 + 0.25 * (Fetch(uv - dir * 0.5) + Fetch(uv + dir * 0.5));
    float lB = dot(b, kLuma);
    return (lB < lMin || lB > lMax) ? a : b;
}
void main() {
    vec3 c = uFxaa > 0.5 ? Fxaa(vUv) : Fetch(vUv);
    fragColor = vec4(c, 1.0);
}
)";

}  // namespace rs::shaders
