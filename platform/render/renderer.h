#pragma once
// Draws what the scene holds: every enabled camera (lowest depth first) sees the enabled
// MeshRenderers and ParticleSystems under the sun and sky of light.h, then the UI batch is drawn
// over the picture. Used through RenderSystem (render_system.h); needs a current GL context.
//
// Per quality level (QualitySettings) the scene is drawn at a share of the window's resolution,
// with or without a shadow map, and with multisampling (FXAA instead where the driver lacks the
// samples, or rasterises in software, where every sample costs a whole frame's shading):
//   0: 60 % resolution, no shadows, no anti-aliasing
//   1: 80 %, 1024 shadow map over 35 m, 2x MSAA
//   2: 100 %, 2048 shadow map over 50 m, 4x MSAA
// A software rasteriser keeps the shadow map at 1024 (a quarter of the memory and of the pass's
// pixels; level 2 still filters it with nine taps).
// Draw calls are kept few: static renderers are merged per material, other renderers that
// share mesh and material are drawn instanced, and objects outside the view are skipped.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <vector>

#include "platform/math/math.h"
#include "platform/render/draw_state.h"
#include "platform/render/gpu_cache.h"
#include "platform/render/render_queue.h"
#include "platform/render/shader.h"
#include "platform/render/texture.h"

namespace rs {

class MeshRenderer;

// CPU time of the calling thread, in nanoseconds.
uint64_t ThreadCpuNanoseconds();

class Camera;
class Material;
class UiBatch;
struct SunState;

struct QualityProfile {
    float resolutionScale;
    int shadowMapSize;  // 0: no shadows
    float shadowDistance;
    int msaaSamples;    // 1: none
    bool fxaa;
};
QualityProfile QualityProfileFor(int level);

struct FrameStats {
    int drawCalls = 0;        // every draw call of the frame, all passes
    int shadowDrawCalls = 0;  // of which for the shadow map
    int uiDrawCalls = 0;      // of which for the UI and overlay
    long long triangles = 0;  // triangles submitted, all passes
    int renderers = 0;        // enabled mesh renderers
    int visibleRenderers = 0; // of which inside a camera's view
    int staticBatches = 0;    // merged static draws available
    bool staticsMerged = false;  // the static renderers were merged again this frame
    int particles = 0;
    int uploads = 0;          // meshes and textures sent to the GPU this frame
    float cpuMs = 0;          // time spent drawing this frame (the driver's share included)
    // The game's own CPU time in this frame: the main thread's CPU time from the end of the
    // previous frame's drawing to this frame's, plus the drawing's own work (the interface's
    // batch, culling, sorting and merging), without what the GL driver does on this thread (on a
    // software rasteriser it shades there too) and without the swap. Waits are not CPU time.
    float gameCpuMs = 0;
    float frameMs = 0;        // time from the previous frame's start to this one's (smoothed)
    float fps = 0;
    int width = 0, height = 0;            // the window's drawing surface
    int sceneWidth = 0, sceneHeight = 0;  // the scaled 3D image
    int quality = 0;
    int msaaSamples = 1;
    bool fxaa = false;
    int shadowMapSize = 0;
};

class Renderer {
public:
    // `forWarming`: a renderer that only draws states ahead of need (Warm), on a context of its
    // own; it keeps no program binaries and counts nothing in the program cache's figures.
    explicit Renderer(bool forWarming = false);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Builds the programs every frame draws with and makes the fixed GPU objects. False when the
    // driver refuses. The other programs are built by the first frame that draws with them, or
    // one at the start of each later frame until none is left.
    bool Init();
    // Some programs are not built yet.
    bool programsPending() const;
    // Frees every GPU object; `keepPixels` reads back the pixels of textures only the GPU held.
    void Shutdown(bool keepPixels = true);
    // Draws one frame of `width` x `height` pixels with `ui` (if any) on top into the window's
    // framebuffer (not swapped), through the frame image when one is kept. `again`: the same
    // frame drawn once more (to be read back), which leaves the statistics alone.
    void Render(int width, int height, const UiBatch* ui, bool again = false);
    // The last frame (row 0 at the bottom): the kept frame image, else the window's buffer as
    // drawn (good until it is swapped). False before the first frame.
    bool ReadPixels(Texture& out);
    // Keep every frame in an image of its own, so it can be read back after the window's buffer
    // was swapped (scripted screenshots). Off: frames go straight to the window, saving a
    // window-sized buffer, and a read after a swap draws the frame again.
    void SetKeepFrameImage(bool keep);
    bool keepsFrameImage() const { return keepFrameImage_; }
    bool hasFrame() const { return framed_; }
    // The CPU time the last Render() spent on its own work (not in the driver), and the place
    // for the whole frame's figure (RenderSystem works it out around the drawing).
    uint64_t ownCpuNanoseconds() const { return gameSectionNs_; }
    void SetGameCpuMs(float ms) { stats_.gameCpuMs = ms; }
    // The driver rasterises on the CPU (Mesa's llvmpipe and the like).
    bool softwareRaster() const { return softwareRaster_; }
    const FrameStats& stats() const { return stats_; }
    GpuCache& cache() { return cache_; }
    // Multisample even on a software rasteriser (tests of that path; slow).
    bool multisampleInSoftware = false;

    // Every state drawn with since Init (draw_state.h), in their order.
    const std::vector<DrawState>& drawStates() const { return drawnInOrder_; }
    // What the roles of a state stand for with this renderer now: the target's samples, the
    // shadows the quality draws, where frames go. Read on the drawing thread, for a warming one.
    struct WarmSetup {
        int samples = 1;
        int shadowTaps = 0;  // the lit program's shadows: 0 none, 1 four taps, 2 nine
        bool keepFrameImage = false;
    };
    WarmSetup warmSetup() const;
    // Draws `state` once, small, into targets of its own, so the driver compiles what it needs
    // for it (a renderer made for warming). False when the state cannot be drawn here.
    bool Warm(const DrawState& state, const WarmSetup& setup);

private:
    struct Target {
        GLuint fbo = 0, color = 0, depth = 0;
        int width = 0, height = 0, samples = 1;
        bool colorIsTexture = false;
    };
    struct StaticBatch;
    void MakeTarget(Target& t, int w, int h, int samples, bool texture, bool depth);
    void FreeTarget(Target& t);
    void EnsureTargets(int w, int h, int sw, int sh, int samples);
    void UpdateStaticBatches();
    // `viewModels`: only the renderers held in the player's hands, else all the others.
    void DrawCamera(Camera& cam, bool first, bool shadowsReady, const SunState& sun, bool viewModels = false);
    bool RenderShadowMap(Camera& cam, const SunState& sun, const QualityProfile& q);
    void DrawParticles(Camera& cam, const Mat4& viewProj);
    void UploadUi(const UiBatch& ui);
    // The batch's commands that are depth-tested (into the scene target) or the others.
    void DrawUi(const UiBatch& ui, int w, int h, bool depthTested);
    void UploadInstances();
    void DrawMesh(const GpuMesh& mesh, size_t firstInstance, size_t count, bool shadowPass);
    void ApplyMaterial(ShaderProgram& p, const Material& m);
    void SetBlend(int mode);
    ShaderProgram& MeshProgram();
    void BuildOnePendingProgram();
    // The shadow taps the quality's lit program samples (0 without shadows), and the samples
    // of the scene's target.
    static int ShadowTapsOf(const QualityProfile& q);
    int SamplesOf(const QualityProfile& q) const;
    // Makes the shadow map's texture and framebuffer of `size`; false when the driver refuses.
    bool EnsureShadowMap(int size);
    // A warming renderer's texture of kind `k`, made at first ask.
    GLuint WarmTexture(const TextureKind& k);
    // The kind of texture `t` is drawn from (the white stand-in when it has no pixels).
    static TextureKind KindOf(const TexturePtr& t);
    void Note(const DrawState& s) {
        if (lastNoted_ == s) return;
        lastNoted_ = s;
        if (drawn_.insert(s).second) drawnInOrder_.push_back(s);
    }

    GpuCache cache_;
    ShaderProgram meshPrograms_[3];
    ShaderProgram depthProgram_, skyProgram_, particleProgram_, uiProgram_, compositeProgram_;
    bool ready_ = false;
    GLuint emptyVao_ = 0;
    GLuint instanceVbo_ = 0;
    size_t instanceCapacity_ = 0;
    std::vector<Mat4> instances_;
    Target sceneMs_, scene_, present_;
    GLuint shadowFbo_ = 0, shadowTexture_ = 0;
    int shadowSize_ = 0;
    Mat4 shadowMatrix_;
    float shadowNormalOffset_ = 0, shadowDistance_ = 0;
    int shadowLevel_ = 0;  // 0 off, 1 four taps, 2 nine taps
    GLuint particleVao_ = 0, particleVbo_ = 0, quadIbo_ = 0;
    size_t particleCapacity_ = 0, quadIndexCapacity_ = 0;
    TexturePtr particleDot_;
    GLuint uiVao_ = 0, uiVbo_ = 0, uiIbo_ = 0;
    size_t uiVboCapacity_ = 0, uiIboCapacity_ = 0;
    std::vector<std::unique_ptr<StaticBatch>> staticBatches_;
    std::unique_ptr<StaticBatch> staticShadow_;
    // What the static batches were merged from, one entry per static renderer: compared each
    // frame (versions and pointers, no hashing) to see whether they must be merged again.
    struct StaticSource {
        const MeshRenderer* renderer;
        const MeshData* mesh;
        uint64_t meshVersion, matrixVersion;
        std::array<float, 16> matrix;  // a renderer new at a dead one's address has its own
        std::vector<std::pair<const Material*, int>> materials;  // and their blend
        bool castShadows, receiveShadows;
        bool operator==(const StaticSource&) const = default;
    };
    std::vector<StaticSource> staticSources_;
    uint64_t staticRegistryVersion_ = ~0ull;
    bool StaticsUnchanged();
    static StaticSource SourceOf(const MeshRenderer* r);
    int maxSamples_ = 1;
    bool softwareRaster_ = false;
    bool keepFrameImage_ = false;
    int blendMode_ = -1;
    bool framed_ = false;
    int frameWidth_ = 0, frameHeight_ = 0;  // of the last frame drawn
    uint64_t frameCounter_ = 0;
    uint64_t lastFrameStart_ = 0;
    uint64_t gameSectionNs_ = 0;  // CPU time of this frame's own work, outside the driver
    FrameStats stats_;
    std::vector<DrawItem> opaque_, transparent_, casters_;
    bool forWarming_ = false;
    std::set<DrawState> drawn_;
    std::vector<DrawState> drawnInOrder_;
    std::optional<DrawState> lastNoted_;
    // The texture and mask kinds of the material applied last.
    TextureKind materialTexture_, materialMask_;
    // A warming renderer's stand-ins: a triangle, and a texture of each kind asked for.
    GpuMesh warmMesh_;
    std::vector<std::pair<TextureKind, TexturePtr>> warmTextures_;
};

}  // namespace rs
