/*
 * Draws one frame of the scene and the interface with OpenGL. Render merges unchanging meshes into
 * batches, draws the shadow map, then draws the cameras in depth order into an off-screen scene
 * target, which is scaled onto the frame with the interface on top. Each mesh pass collects its
 * draw items, sorts them, writes their matrices into one shared instance buffer and draws runs of
 * it, so a list and its upload must stay in step. The blend mode, the current material's textures
 * and the shadow level are kept as members between calls, and code that changes the matching GL
 * state directly has to put it back. Init needs a current GL context, and Shutdown has to run
 * while that context still exists.
 */
#include "platform/render/renderer.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <ctime>
#include <map>
#include <tuple>

#include "platform/log/log.h"
#include "platform/loop/settings.h"
#include "platform/object/camera.h"
#include "platform/object/game_object.h"
#include "platform/object/transform.h"
#include "platform/object/world.h"
#include "platform/render/light.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/render/raster.h"
#include "platform/render/ui_batch.h"

namespace rs {

namespace {

// DrawMesh casts these numbers straight to DrawBlend, so the two enums must keep the same values.
// SetBlend's cached mode may also be -1, meaning that the GL state is unknown.
enum Blend { kOpaque = 0, kAlpha = 1, kAdd = 2 };

// One shared instance, so that layers without a material have the same address as their batching
// key and can be drawn in one run.
const Material& DefaultMaterial() {
    static Material m;
    return m;
}

// Modes other than Transparent and Additive count as opaque, which means merged into static
// batches, written to depth and drawn before the see-through things.
int BlendOf(const Material& m) {
    switch (m.blend) {
        case BlendMode::Transparent: return kAlpha;
        case BlendMode::Additive: return kAdd;
        default: return kOpaque;
    }
}

Vec3 Rgb(Color c) { return {c.r, c.g, c.b}; }

// Adds the CPU time of a stretch of the renderer's own work (no GL calls in it, or only the
// rare upload) to the frame's figure.
struct OwnWork {
    // A reference to the caller's counter, which must outlive this object because the destructor
    // may still add to it.
    uint64_t& total;
    uint64_t start = ThreadCpuNanoseconds();
    bool running = true;
    explicit OwnWork(uint64_t& t) : total(t) {}
    ~OwnWork() { Stop(); }
    // Adds the time once only: after an explicit Stop the destructor finds `running` false.
    // Callers stop early to keep the GL calls that follow out of the figure, while an early return
    // is still counted through the destructor.
    void Stop() {
        if (running) total += ThreadCpuNanoseconds() - start;
        running = false;
    }
};

double Seconds(uint64_t ticks) { return static_cast<double>(ticks) / static_cast<double>(SDL_GetPerformanceFrequency()); }

// Fog colour: the setting, or the sky's horizon when its alpha is 0.
Color FogColor() { return RenderSettings::fogColor.a > 0 ? RenderSettings::fogColor : RenderSettings::skyHorizon; }

// Start distance, reciprocal of the fog's depth, and greatest amount; all zero when fog is off. A
// fog from 50 to 250 gives 1 / 200 = 0.005. The span is held at 0.01 or more, so an end at or
// before the start gives 100 instead of a division by zero or a negative slope.
Vec3 FogParams() {
    if (!RenderSettings::fog) return {0, 0, 0};
    float span = std::max(0.01f, RenderSettings::fogEnd - RenderSettings::fogStart);
    return {RenderSettings::fogStart, 1.0f / span, Clamp01(RenderSettings::fogMaxAmount)};
}

// True when layer `layer` of `r` is drawn by a static batch rather than on its own.
bool StaticOpaqueLayer(const MeshRenderer* r, size_t layer) {
    // A mesh whose data is on the GPU only cannot be merged: it is drawn from its own copy.
    if (!r->isStatic || r->viewModel || (r->mesh && r->mesh->dataOnGpu) || !r->instances.empty()) return false;
    // A layer with no material counts as opaque, just as UpdateStaticBatches merges it under a
    // null material. The two have to agree: DrawCamera and RenderShadowMap skip what this returns
    // true for and rely on the batch to draw it.
    if (layer >= r->sharedMaterials.size() || !r->sharedMaterials[layer]) return true;
    return r->sharedMaterials[layer]->blend == BlendMode::Opaque;
}

// True for a renderer whose opaque layers go into the static batches.
bool Mergeable(const MeshRenderer* r) {
    // View models stay out because batches are drawn only in the world pass, and instanced
    // renderers because a batch takes a mesh once, at its renderer's own pose. The vertices must
    // be in memory, since merging copies them on the CPU.
    return r->isStatic && !r->viewModel && r->mesh && !r->mesh->positions.empty() && r->instances.empty();
}

// The world box of renderer `r` drawing GPU mesh `g` at `model`: around every place it is drawn at.
Bounds DrawnBounds(const MeshRenderer* r, const GpuMesh& g, const Mat4& model) {
    return (r->instances.empty() ? g.bounds : r->InstancesBounds(g.bounds)).Transformed(model);
}

}  // namespace

// Time this thread spent running, so waiting and sleeping do not count. Only differences between
// two calls on the same thread mean anything. 2 s and 5 ns come back as 2000000005.
uint64_t ThreadCpuNanoseconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<uint64_t>(t.tv_sec) * 1000000000ull + static_cast<uint64_t>(t.tv_nsec);
}

// Levels outside 0 to 2 are clamped: 7 gives the profile of 2, and -1 that of 0. Level 0 has a
// shadow map size of 0, which makes Render skip the shadow pass and use the mesh program without
// shadows.
QualityProfile QualityProfileFor(int level) {
    switch (std::clamp(level, 0, 2)) {
        case 0: return {0.6f, 0, 0.0f, 1, false};
        case 1: return {0.8f, 1024, 35.0f, 2, false};
        default: return {1.0f, 2048, 50.0f, 4, false};
    }
}

// Static renderers of one material (and shadow setting) merged into one world-space mesh.
struct Renderer::StaticBatch {
    GpuMesh mesh;
    // Null when the merged layer had no material; DrawCamera then draws it with DefaultMaterial().
    MaterialPtr material;
    bool receiveShadows = true;
    // The material slot the geometry came from. DrawCamera draws batches of layer 0 before those
    // of layer 1 and so on, together with the unmerged items of the same layer.
    int layer = 0;
    Bounds bounds;
    // The batch owns its GPU mesh, so batches have to be destroyed while the GL context is
    // current. Shutdown clears them before anything else.
    ~StaticBatch() { mesh.Release(); }
};

Renderer::Renderer(bool forWarming) : forWarming_(forWarming) {}
Renderer::~Renderer() { Shutdown(); }

// Calling it again once it has succeeded does nothing. ready_ is set only at the very end, so
// after a failure Render, Shutdown and the rest treat the renderer as not started.
bool Renderer::Init() {
    if (ready_) return true;
    if (!gl::loaded()) {
        LogError("renderer: no OpenGL context");
        return false;
    }
    // Only the programs every frame draws with are built here; the others on their first use
    // (the first picture builds just those it draws) or one a frame once the game is running.
    const char* names[3] = {"mesh", "mesh+shadow4", "mesh+shadow9"};
    // The index becomes the SHADOWS value compiled into the program, and it is the same number
    // that ShadowTapsOf returns and MeshProgram looks up: 0 without shadows, 1 and 2 for the two
    // kinds of shadow filtering.
    for (int i = 0; i < 3; ++i)
        meshPrograms_[i].Define(names[i], shaders::kMeshVertex, shaders::kMeshFragment,
                                "#define SHADOWS " + std::to_string(i) + "\n");
    depthProgram_.Define("depth", shaders::kDepthVertex, shaders::kDepthFragment);
    skyProgram_.Define("sky", shaders::kSkyVertex, shaders::kSkyFragment);
    particleProgram_.Define("particle", shaders::kParticleVertex, shaders::kParticleFragment);
    uiProgram_.Define("ui", shaders::kUiVertex, shaders::kUiFragment);
    compositeProgram_.Define("composite", shaders::kCompositeVertex, shaders::kCompositeFragment);
    // Comes before the Ready() calls below, so the setting is in place when the first two programs
    // are built.
    if (forWarming_)
        for (ShaderProgram* p : {&meshPrograms_[0], &meshPrograms_[1], &meshPrograms_[2], &depthProgram_, &skyProgram_,
                                 &particleProgram_, &uiProgram_, &compositeProgram_})
            p->KeepNoBinary();
    // Returning here leaves nothing to clean up among the buffers and vertex arrays, as they are
    // created only after this point.
    if (!uiProgram_.Ready() || !compositeProgram_.Ready()) return false;

    // The sky and the composite draw three vertices without any attributes, but a core profile
    // context still refuses to draw unless some vertex array is bound.
    gl::GenVertexArrays(1, &emptyVao_);
    gl::GenBuffers(1, &instanceVbo_);
    GLint samples = 1;
    gl::GetIntegerv(GL_MAX_SAMPLES, &samples);
    maxSamples_ = std::max(1, static_cast<int>(samples));
    // A software rasteriser (Mesa's llvmpipe on machines without a GPU) pays for every sample
    // of multisampling in full, several times the whole frame; FXAA costs it one cheap pass.
    const GLubyte* rendererName = gl::GetString(GL_RENDERER);
    std::string name = rendererName ? reinterpret_cast<const char*>(rendererName) : "";
    softwareRaster_ = name.find("llvmpipe") != std::string::npos || name.find("softpipe") != std::string::npos ||
                      name.find("SwiftShader") != std::string::npos;

    // Particles: position, uv, colour; quads share one index buffer.
    gl::GenVertexArrays(1, &particleVao_);
    gl::GenBuffers(1, &particleVbo_);
    gl::GenBuffers(1, &quadIbo_);
    gl::BindVertexArray(particleVao_);
    gl::BindBuffer(GL_ARRAY_BUFFER, particleVbo_);
    gl::EnableVertexAttribArray(0);
    // Stride 24 with offsets 0, 12 and 20 mirrors PVertex in DrawParticles: three floats of
    // position, two of uv, four colour bytes scaled to 0..1. The two have to change together.
    gl::VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 24, reinterpret_cast<void*>(0));
    gl::EnableVertexAttribArray(1);
    gl::VertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 24, reinterpret_cast<void*>(12));
    gl::EnableVertexAttribArray(2);
    gl::VertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, 24, reinterpret_cast<void*>(20));
    // The index buffer binding is stored in the bound vertex array, so this must happen while
    // particleVao_ is bound. DrawParticles then needs to bind only the vertex array to get both.
    gl::BindBuffer(GL_ELEMENT_ARRAY_BUFFER, quadIbo_);

    gl::GenVertexArrays(1, &uiVao_);
    gl::GenBuffers(1, &uiVbo_);
    gl::GenBuffers(1, &uiIbo_);
    gl::BindVertexArray(uiVao_);
    gl::BindBuffer(GL_ARRAY_BUFFER, uiVbo_);
    static_assert(sizeof(UiVertex) == 28, "UiVertex layout");
    gl::EnableVertexAttribArray(0);
    // Offsets 0, 8, 16, 20 and 24 follow UiVertex: two floats, two floats, four colour bytes and
    // two single floats, 28 bytes in all. The assertion above catches a change of size but not a
    // reordering of fields.
    gl::VertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 28, reinterpret_cast<void*>(0));
    gl::EnableVertexAttribArray(1);
    gl::VertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 28, reinterpret_cast<void*>(8));
    gl::EnableVertexAttribArray(2);
    gl::VertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, 28, reinterpret_cast<void*>(16));
    gl::EnableVertexAttribArray(3);
    gl::VertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, 28, reinterpret_cast<void*>(20));
    gl::EnableVertexAttribArray(4);
    gl::VertexAttribPointer(4, 1, GL_FLOAT, GL_FALSE, 28, reinterpret_cast<void*>(24));
    gl::BindBuffer(GL_ELEMENT_ARRAY_BUFFER, uiIbo_);
    // Unbound so that a later index buffer binding does not replace the one stored in uiVao_.
    gl::BindVertexArray(0);

    // The default particle: a soft round dot.
    particleDot_ = Texture::Create(64, 64, Color::Clear());
    particleDot_->wrap = WrapMode::Clamp;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            // Distance from the middle of the pixel to the middle of the picture, as a share of
            // the radius. The opacity is a smooth step of what is left: at three quarters of the
            // way out a is 0.25 and the opacity 0.0625 * 2.5, about 0.16. The corners lie beyond
            // the radius and are clamped to 0.
            float d = Vec2{x + 0.5f - 32, y + 0.5f - 32}.Length() / 32.0f;
            float a = Clamp01(1.0f - d);
            particleDot_->SetPixel(x, y, {1, 1, 1, a * a * (3 - 2 * a)});
        }
    particleDot_->Touch();
    ready_ = true;
    return true;
}

// Brings the object back to its state before Init, so that Init can run again. Needs the GL
// context to be current. `keepPixels` is handed to the texture cache, which decides there what
// becomes of pictures held only by the GPU.
void Renderer::Shutdown(bool keepPixels) {
    if (!ready_) return;
    staticBatches_.clear();
    staticShadow_.reset();
    warmMesh_.Release();
    cache_.Clear(keepPixels);
    warmTextures_.clear();
    drawn_.clear();
    drawnInOrder_.clear();
    lastNoted_.reset();
    FreeTarget(sceneMs_);
    FreeTarget(scene_);
    FreeTarget(present_);
    if (shadowFbo_) gl::DeleteFramebuffers(1, &shadowFbo_);
    if (shadowTexture_) gl::DeleteTextures(1, &shadowTexture_);
    shadowFbo_ = shadowTexture_ = 0;
    shadowSize_ = 0;
    GLuint vaos[3] = {emptyVao_, particleVao_, uiVao_};
    gl::DeleteVertexArrays(3, vaos);
    GLuint bufs[5] = {instanceVbo_, particleVbo_, quadIbo_, uiVbo_, uiIbo_};
    gl::DeleteBuffers(5, bufs);
    emptyVao_ = particleVao_ = uiVao_ = instanceVbo_ = particleVbo_ = quadIbo_ = uiVbo_ = uiIbo_ = 0;
    // The capacities describe buffers that no longer exist. Were they kept, the next Init's new
    // quad index buffer would be taken for already filled and drawn from while empty.
    instanceCapacity_ = particleCapacity_ = quadIndexCapacity_ = uiVboCapacity_ = uiIboCapacity_ = 0;
    // Both the source list and the version must be reset. With only the version reset,
    // UpdateStaticBatches would find the same sources as before and return without building the
    // batches that were just released.
    staticSources_.clear();
    staticRegistryVersion_ = ~0ull;
    framed_ = false;
    ready_ = false;
}

// --- Framebuffers ----------------------------------------------------------------------------

void Renderer::FreeTarget(Target& t) {
    // The colour attachment is a texture or a renderbuffer, and each has its own delete call.
    // Resetting the struct sets the sizes and names to their defaults, which makes EnsureTargets
    // build the target again, and makes a second call here harmless.
    if (t.fbo) gl::DeleteFramebuffers(1, &t.fbo);
    if (t.color) t.colorIsTexture ? gl::DeleteTextures(1, &t.color) : gl::DeleteRenderbuffers(1, &t.color);
    if (t.depth) gl::DeleteRenderbuffers(1, &t.depth);
    t = Target{};
}

// Replaces whatever `t` held. A texture colour attachment can be sampled by the composite; a
// multisampled renderbuffer can only be resolved by a blit. The new framebuffer is left bound, so
// callers must bind the one they want to draw to. An incomplete framebuffer is logged, not
// reported to the caller.
void Renderer::MakeTarget(Target& t, int w, int h, int samples, bool texture, bool depth) {
    FreeTarget(t);
    t.width = w;
    t.height = h;
    t.samples = samples;
    t.colorIsTexture = texture;
    gl::GenFramebuffers(1, &t.fbo);
    gl::BindFramebuffer(GL_FRAMEBUFFER, t.fbo);
    if (texture) {
        gl::GenTextures(1, &t.color);
        gl::BindTexture(GL_TEXTURE_2D, t.color);
        gl::TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        gl::FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.color, 0);
    } else {
        gl::GenRenderbuffers(1, &t.color);
        gl::BindRenderbuffer(GL_RENDERBUFFER, t.color);
        gl::RenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, w, h);
        gl::FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, t.color);
    }
    if (depth) {
        gl::GenRenderbuffers(1, &t.depth);
        gl::BindRenderbuffer(GL_RENDERBUFFER, t.depth);
        // The depth buffer needs the same sample count as the colour buffer, otherwise the
        // framebuffer is incomplete.
        if (samples > 1)
            gl::RenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, w, h);
        else
            gl::RenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
        gl::FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t.depth);
    }
    GLenum status = gl::CheckFramebufferStatus(GL_FRAMEBUFFER);
    if (status != GL_FRAMEBUFFER_COMPLETE)
        LogError("renderer: framebuffer " + std::to_string(w) + "x" + std::to_string(h) + " incomplete (" +
                 std::to_string(status) + ")");
}

// Switching it on allocates nothing yet: the next Render makes the image through EnsureTargets,
// and until then ReadPixels returns false. Switching it off frees the image at once, but only
// while the renderer is running, as that needs GL.
void Renderer::SetKeepFrameImage(bool keep) {
    keepFrameImage_ = keep;
    if (!keep && ready_) FreeTarget(present_);
}

void Renderer::EnsureTargets(int w, int h, int sw, int sh, int samples) {
    if (!keepFrameImage_)
        FreeTarget(present_);
    else if (present_.width != w || present_.height != h)
        MakeTarget(present_, w, h, 1, true, false);
    // The scene target has a depth buffer of its own exactly when there is no multisampling;
    // otherwise depth lives in sceneMs_. The middle comparison is true when that is wrong: with 4
    // samples and a depth buffer present, or with 1 sample and none, the target is rebuilt.
    if (scene_.width != sw || scene_.height != sh || (samples > 1) == (scene_.depth != 0) || !scene_.fbo)
        MakeTarget(scene_, sw, sh, 1, true, samples <= 1);
    if (samples > 1) {
        if (sceneMs_.width != sw || sceneMs_.height != sh || sceneMs_.samples != samples)
            MakeTarget(sceneMs_, sw, sh, samples, false, true);
    } else if (sceneMs_.fbo) {
        FreeTarget(sceneMs_);
    }
}

// --- Frame -----------------------------------------------------------------------------------

void Renderer::BuildOnePendingProgram() {
    // Builds at most one program per call, in this order, so that the cost of compiling is spread
    // over several frames instead of stopping one of them.
    ShaderProgram* all[] = {&meshPrograms_[0], &meshPrograms_[1], &meshPrograms_[2], &depthProgram_,
                            &skyProgram_,      &particleProgram_, &uiProgram_,       &compositeProgram_};
    for (ShaderProgram* p : all)
        if (p->pending()) {
            p->Ready();
            return;
        }
}

bool Renderer::programsPending() const {
    const ShaderProgram* all[] = {&meshPrograms_[0], &meshPrograms_[1], &meshPrograms_[2], &depthProgram_,
                                  &skyProgram_,      &particleProgram_, &uiProgram_,       &compositeProgram_};
    return std::any_of(std::begin(all), std::end(all), [](const ShaderProgram* p) { return p->pending(); });
}

// Depends on shadowLevel_, which Render settles after the shadow pass, so it must not be asked
// earlier in the frame.
ShaderProgram& Renderer::MeshProgram() { return meshPrograms_[std::clamp(shadowLevel_, 0, 2)]; }

// Picks the mesh program from the map size the profile asks for: 0 gives 0, 1024 gives 1, 2048
// gives 2.
int Renderer::ShadowTapsOf(const QualityProfile& q) { return q.shadowMapSize <= 0 ? 0 : q.shadowMapSize >= 2048 ? 2 : 1; }

int Renderer::SamplesOf(const QualityProfile& q) const {
    // The profile's wish limited by the driver, and 1 on a software rasteriser unless
    // multisampleInSoftware is set. Asking for 4 where the driver allows 2 gives 2. The result is
    // at least 1, and 1 means no multisampling.
    int samples = softwareRaster_ && !multisampleInSoftware ? 1 : std::min(q.msaaSamples, maxSamples_);
    return samples < 2 ? 1 : samples;
}

Renderer::WarmSetup Renderer::warmSetup() const {
    // Goes through the same two helpers as Render, so the sample count and shadow program warmed
    // ahead are those a frame at the current quality level asks for.
    QualityProfile q = QualityProfileFor(QualitySettings::GetQualityLevel());
    return {SamplesOf(q), ShadowTapsOf(q), keepFrameImage_};
}

TextureKind Renderer::KindOf(const TexturePtr& t) {
    // As GpuCache::Texture: what has no pixels is drawn from the white stand-in.
    if (!t || t->empty() || (!t->hasPixels() && !t->pixelsOnGpu)) return {TextureKind::White};
    TextureKind::Filter f = t->filter == FilterMode::Point      ? TextureKind::Point
                            : t->filter == FilterMode::Bilinear ? TextureKind::Bilinear
                                                                : TextureKind::Trilinear;
    // Only Repeat counts as repeating. The description has to follow the texture's real size,
    // filter and wrap, because draw states are compared by it when looking for ones that were not
    // warmed.
    return KindOfTexture(t->width, t->height, f, t->wrap == WrapMode::Repeat);
}

// Blending and depth writing go together here: opaque draws write depth, blended ones only test
// it, so that see-through surfaces do not hide each other. The mode is cached, so code that calls
// DepthMask or toggles GL_BLEND itself must restore what the cached mode stands for.
void Renderer::SetBlend(int mode) {
    if (mode == blendMode_) return;
    blendMode_ = mode;
    if (mode == kOpaque) {
        gl::Disable(GL_BLEND);
        gl::DepthMask(GL_TRUE);
        return;
    }
    gl::Enable(GL_BLEND);
    gl::DepthMask(GL_FALSE);
    // The alpha channel has factors of its own. Normal blending builds up coverage in the target:
    // 0.5 over 0.5 gives 0.5 + 0.5 * 0.5 = 0.75. Additive blending leaves the target's alpha as it
    // was and only adds light.
    if (mode == kAlpha)
        gl::BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    else
        gl::BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
}

void Renderer::UploadInstances() {
    size_t bytes = instances_.size() * sizeof(Mat4);
    gl::BindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    // Grows to at least twice the old size, so a slowly rising count does not resize the buffer
    // every frame. From 6400 bytes (100 matrices of 64), a need for 6464 gives 12800. It does not
    // shrink until Shutdown.
    if (bytes > instanceCapacity_) instanceCapacity_ = std::max(bytes, instanceCapacity_ * 2);
    // Orphan the old storage, so the driver need not wait for draws still reading it.
    gl::BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity_), nullptr, GL_STREAM_DRAW);
    if (bytes) gl::BufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), instances_.data());
}

// Draws `count` copies of `mesh` with the matrices at `first` and after in instances_.
// UploadInstances must have sent that list already, and outside the shadow pass ApplyMaterial must
// have run, as the noted state takes its blend mode and textures from there.
void Renderer::DrawMesh(const GpuMesh& mesh, size_t first, size_t count, bool shadowPass) {
    if (!mesh.vao || mesh.indexCount == 0 || count == 0) return;
    gl::BindVertexArray(mesh.vao);
    gl::BindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    // A matrix takes four attributes, one per column of 16 bytes. The start of the run is put into
    // the pointer because this draw call has no parameter for a first instance: first 3, column 2
    // reads from byte 3 * 64 + 32 = 224.
    for (GLuint i = 0; i < 4; ++i)
        gl::VertexAttribPointer(4 + i, 4, GL_FLOAT, GL_FALSE, sizeof(Mat4),
                                reinterpret_cast<void*>(first * sizeof(Mat4) + i * 16));
    if (shadowPass) {
        Note({DrawProgram::Depth, DrawTarget::Shadow, DrawBlend::Opaque, DrawDepth::TestWrite, {}});
    } else {
        DrawState s{DrawProgram::Mesh, DrawTarget::Scene, static_cast<DrawBlend>(std::max(0, blendMode_)),
                    blendMode_ == kOpaque ? DrawDepth::TestWrite : DrawDepth::Test, {}};
        // Slots are numbered by texture unit: 0 is the picture and 2 the mask. Unit 1, the shadow
        // map, is left out of the description.
        s.textures[0] = materialTexture_;
        s.textures[2] = materialMask_;
        Note(s);
    }
    gl::DrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(count));
    ++stats_.drawCalls;
    if (shadowPass) ++stats_.shadowDrawCalls;
    stats_.triangles += static_cast<long long>(mesh.indexCount / 3) * static_cast<long long>(count);
}

// The program must already be in use. Besides its uniforms this sets texture units 0 and 2, face
// culling, blending and depth writing, so anything else that touches those makes the `current`
// shortcut in DrawCamera stale.
void Renderer::ApplyMaterial(ShaderProgram& p, const Material& m) {
    p.Set("uColor", m.color);
    Color e = m.GetColor("_EmissionColor");
    if (m.HasProperty("_Emission")) {
        Color e2 = m.GetColor("_Emission");
        e = {e.r + e2.r, e.g + e2.g, e.b + e2.b, 1};
    }
    p.Set("uEmission", Rgb(e));
    p.Set("uUnlit", m.unlit ? 1.0f : 0.0f);
    p.Set("uSmoothness", Clamp01(m.smoothness));
    p.Set("uUvTransform", Vec4{m.textureScale.x, m.textureScale.y, m.textureOffset.x, m.textureOffset.y});
    gl::ActiveTexture(GL_TEXTURE2);
    gl::BindTexture(GL_TEXTURE_2D, cache_.Texture(m.mask));
    gl::ActiveTexture(GL_TEXTURE0);
    gl::BindTexture(GL_TEXTURE_2D, cache_.Texture(m.texture));
    // Remembered for DrawMesh, which notes the draw state without seeing the material.
    materialTexture_ = KindOf(m.texture);
    materialMask_ = KindOf(m.mask);
    if (m.doubleSided)
        gl::Disable(GL_CULL_FACE);
    else
        gl::Enable(GL_CULL_FACE);
    SetBlend(BlendOf(m));
}

void Renderer::Render(int width, int height, const UiBatch* ui, bool again) {
    if (!ready_ || width <= 0 || height <= 0) return;
    if (again) {
        // The same frame once more: its figures stay those of the frame as it was first drawn.
        FrameStats kept = stats_;
        // The nested call would otherwise count as a new frame and shorten the measured frame
        // time, since it starts right after the real one. The texture cache's cleaning rhythm is
        // kept by restoring the counter.
        uint64_t keptStart = lastFrameStart_, keptCounter = frameCounter_;
        Render(width, height, ui, false);
        stats_ = kept;
        lastFrameStart_ = keptStart;
        frameCounter_ = keptCounter;
        return;
    }
    // Not before the first frame, so that the first picture waits only for the programs it draws
    // with.
    if (frameCounter_ > 0) BuildOnePendingProgram();
    uint64_t start = SDL_GetPerformanceCounter();
    FrameStats prev = stats_;
    stats_ = FrameStats{};
    gameSectionNs_ = 0;
    if (lastFrameStart_) {
        float ms = static_cast<float>(Seconds(start - lastFrameStart_) * 1000.0);
        // A running average with a tenth of the new value: 16 ms followed by a frame of 36 ms
        // shows 18 ms, or about 56 fps. It is measured from one frame's start to the next, so
        // swapping and waiting are included.
        stats_.frameMs = prev.frameMs > 0 ? prev.frameMs * 0.9f + ms * 0.1f : ms;
        stats_.fps = stats_.frameMs > 0 ? 1000.0f / stats_.frameMs : 0;
    }
    lastFrameStart_ = start;
    if (++frameCounter_ % 60 == 0) cache_.Collect();

    QualityProfile q = QualityProfileFor(QualitySettings::GetQualityLevel());
    // Taken before the cap below, so a profile asking for 2048 keeps its finer filtering on a
    // software rasteriser even though its map is reduced to 1024.
    const int shadowTaps = ShadowTapsOf(q);
    // The map's size is capped on a software rasteriser, where a 2048 map costs 16 MB and four
    // times the shadow pass's pixels.
    if (softwareRaster_) q.shadowMapSize = std::min(q.shadowMapSize, 1024);
    const int samples = SamplesOf(q);
    // Stands in when the profile wants multisampling but cannot have it: 4 wanted and 1 granted
    // turns it on, while level 0, which wants 1, stays without any smoothing.
    bool fxaa = q.fxaa || (q.msaaSamples > 1 && samples < 2);
    // Rounded to the nearest pixel and at least 1: a 1366x768 window at 0.8 gives 1093x614.
    int sw = std::max(1, static_cast<int>(std::lround(width * q.resolutionScale)));
    int sh = std::max(1, static_cast<int>(std::lround(height * q.resolutionScale)));
    EnsureTargets(width, height, sw, sh, samples);
    stats_.width = width;
    stats_.height = height;
    stats_.sceneWidth = sw;
    stats_.sceneHeight = sh;
    stats_.quality = QualitySettings::GetQualityLevel();
    stats_.msaaSamples = samples;
    stats_.fxaa = fxaa;
    stats_.renderers = static_cast<int>(MeshRenderer::All().size());

    gl::FrontFace(GL_CW);  // the engine's meshes wind clockwise seen from outside
    gl::CullFace(GL_BACK);
    gl::Enable(GL_DEPTH_TEST);
    gl::DepthFunc(GL_LEQUAL);
    gl::Disable(GL_SCISSOR_TEST);
    // Forgets the cached mode, since other code may have changed the GL state since the last
    // frame. SetBlend then really issues its calls instead of returning early.
    blendMode_ = -1;
    SetBlend(kOpaque);

    {
        OwnWork own(gameSectionNs_);
        UpdateStaticBatches();
    }
    stats_.staticBatches = static_cast<int>(staticBatches_.size());

    // Cameras, lowest depth first; the main one decides the shadow map.
    std::vector<Camera*> cams;
    for (Camera* c : Camera::allCameras())
        if (c->alive() && c->isActiveAndEnabled()) cams.push_back(c);
    std::stable_sort(cams.begin(), cams.end(), [](Camera* a, Camera* b) { return a->depth < b->depth; });
    SunState sun = CurrentSun();
    // Starts at 0 and rises only if RenderShadowMap succeeds. Without a main camera, a shadow
    // casting sun or a working framebuffer, the frame is drawn with the plain mesh program and no
    // shadow uniforms.
    shadowLevel_ = 0;
    Camera* mainCam = Camera::FindMain();
    if (mainCam && q.shadowMapSize > 0 && sun.shadows && RenderShadowMap(*mainCam, sun, q))
        shadowLevel_ = shadowTaps;
    stats_.shadowMapSize = shadowLevel_ ? q.shadowMapSize : 0;

    const Target& drawTarget = samples > 1 ? sceneMs_ : scene_;
    gl::BindFramebuffer(GL_FRAMEBUFFER, drawTarget.fbo);
    gl::Viewport(0, 0, sw, sh);
    Color bg = cams.empty() ? Color::Black() : (RenderSettings::solidBackground ? cams.front()->backgroundColor : FogColor());
    gl::ClearColor(bg.r, bg.g, bg.b, 1);
    // glClear obeys the depth mask: with depth writing off, last frame's depths would stay in the
    // buffer.
    gl::DepthMask(GL_TRUE);
    gl::Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // Only the first camera draws the sky and relies on the clear above. Later ones clear the
    // depth alone and draw over the picture so far.
    for (size_t i = 0; i < cams.size(); ++i) DrawCamera(*cams[i], i == 0, shadowLevel_ > 0, sun);
    // Labels and bars that stand in the world: tested against the scene's depth, so walls and
    // roofs hide them, and part of the 3D picture, so the interface is drawn over them.
    const bool uiReady = ui && !ui->empty();
    // Sent once for both DrawUi calls, the world part here and the flat part after the composite,
    // which read the same buffers and pick out their own commands.
    if (uiReady) UploadUi(*ui);
    if (uiReady && !cams.empty()) DrawUi(*ui, width, height, true);
    // What the player holds, over everything in the world (DrawCamera clears the depth first).
    if (mainCam && std::any_of(MeshRenderer::All().begin(), MeshRenderer::All().end(),
                               [](const MeshRenderer* r) { return r->viewModel; }))
        DrawCamera(*mainCam, false, shadowLevel_ > 0, sun, true);

    if (samples > 1) {
        gl::BindFramebuffer(GL_READ_FRAMEBUFFER, sceneMs_.fbo);
        gl::BindFramebuffer(GL_DRAW_FRAMEBUFFER, scene_.fbo);
        // Resolves the samples into the plain scene texture the composite can sample. Source and
        // destination must be the same size for a multisampled blit, so any scaling is left to the
        // composite.
        gl::BlitFramebuffer(0, 0, sw, sh, 0, 0, sw, sh, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    }

    // The scaled picture onto the full-size frame image, or straight onto the window. With no
    // camera the picture is the black it was cleared to, and the frame is cleared to that
    // instead: a screen of interface only (the start scene, the first a player sees) then draws
    // without the composite's program, which the driver would otherwise compile for it first.
    const GLuint frameFbo = keepFrameImage_ ? present_.fbo : 0;
    gl::BindFramebuffer(GL_FRAMEBUFFER, frameFbo);
    gl::Viewport(0, 0, width, height);
    gl::Disable(GL_DEPTH_TEST);
    gl::Disable(GL_CULL_FACE);
    SetBlend(kOpaque);
    if (cams.empty() && !mainCam) {
        gl::ClearColor(0, 0, 0, 1);
        gl::Clear(GL_COLOR_BUFFER_BIT);
    } else {
        compositeProgram_.Use();
        gl::ActiveTexture(GL_TEXTURE0);
        gl::BindTexture(GL_TEXTURE_2D, scene_.color);
        compositeProgram_.Set("uScene", 0);
        compositeProgram_.Set("uTexel", Vec2{1.0f / sw, 1.0f / sh});
        compositeProgram_.Set("uFxaa", fxaa ? 1.0f : 0.0f);
        gl::BindVertexArray(emptyVao_);
        DrawState ds{DrawProgram::Composite, DrawTarget::Frame, DrawBlend::Opaque, DrawDepth::Off, {}};
        ds.textures[0] = KindOfTexture(sw, sh, TextureKind::Bilinear, false);
        Note(ds);
        gl::DrawArrays(GL_TRIANGLES, 0, 3);
        ++stats_.drawCalls;
    }

    if (uiReady) DrawUi(*ui, width, height, false);

    // With a kept frame image the window only gets a copy, and the image stays as it is for
    // ReadPixels after the swap.
    if (frameFbo) {
        gl::BindFramebuffer(GL_READ_FRAMEBUFFER, frameFbo);
        gl::BindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        gl::BlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    }
    gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
    frameWidth_ = width;
    frameHeight_ = height;
    gl::BindVertexArray(0);
    framed_ = true;
    stats_.uploads = cache_.TakeUploadCount();
    // Elapsed time, not CPU time: it includes the GL driver's work and any waiting inside its
    // calls, but not the window's swap, which comes after.
    stats_.cpuMs = static_cast<float>(Seconds(SDL_GetPerformanceCounter() - start) * 1000.0);
}

// --- Static batches --------------------------------------------------------------------------

Renderer::StaticSource Renderer::SourceOf(const MeshRenderer* r) {
    // A snapshot of what the merged geometry depends on, compared in later frames to see whether
    // it still holds.
    StaticSource s{r, r->mesh.get(), r->mesh->version, 0, {}, {}, r->castShadows, r->receiveShadows};
    const Mat4& m = r->transform()->localToWorldMatrix();
    // Read after localToWorldMatrix(), because working out a moved pose is what changes the
    // version. The other way round would store an old number and cause a needless check next
    // frame.
    s.matrixVersion = r->transform()->matrixVersion();
    std::copy(std::begin(m.m), std::end(m.m), s.matrix.begin());
    for (const MaterialPtr& m : r->sharedMaterials) s.materials.push_back({m.get(), m ? BlendOf(*m) : 0});
    return s;
}

// True when every static renderer merged last time is still enabled, static, and has the same
// mesh (and version), materials, shadow flags and pose, and no other renderer became static.
bool Renderer::StaticsUnchanged() {
    // Must stay the first test. staticSources_ holds plain pointers, and an unchanged registry is
    // what shows that the renderers behind them still exist.
    if (MeshRenderer::registryVersion() != staticRegistryVersion_) return false;
    size_t statics = 0;
    for (const MeshRenderer* r : MeshRenderer::All())
        if (Mergeable(r)) ++statics;
    // An equal count, together with every earlier source still being mergeable, rules out a
    // newcomer: one more static renderer would raise the number unless an old one had dropped out,
    // which the loop below notices.
    if (statics != staticSources_.size()) return false;
    for (const StaticSource& s : staticSources_) {
        const MeshRenderer* r = s.renderer;
        if (!Mergeable(r) || r->mesh.get() != s.mesh || r->mesh->version != s.meshVersion ||
            r->castShadows != s.castShadows || r->receiveShadows != s.receiveShadows ||
            r->sharedMaterials.size() != s.materials.size())
            return false;
        for (size_t i = 0; i < s.materials.size(); ++i) {
            const Material* m = r->sharedMaterials[i].get();
            // The blend is compared as well as the pointer, as a material can turn see-through in
            // place and must then leave the batch. Other changes, such as its colour, need no
            // merging because the material is applied at draw time.
            if (m != s.materials[i].first || (m ? BlendOf(*m) : 0) != s.materials[i].second) return false;
        }
        // A moved transform works its matrix out afresh, which moves its version.
        r->transform()->localToWorldMatrix();
        if (r->transform()->matrixVersion() != s.matrixVersion) return false;
    }
    return true;
}

void Renderer::UpdateStaticBatches() {
    // Nothing to do in the usual frame: the same renderers as last time, none of them changed.
    // Renderers that left All() are only looked at through the registry's version, never
    // dereferenced after it moved.
    if (StaticsUnchanged()) return;
    std::vector<MeshRenderer*> statics;
    std::vector<StaticSource> sources;
    for (MeshRenderer* r : MeshRenderer::All()) {
        if (!Mergeable(r)) continue;
        statics.push_back(r);
        sources.push_back(SourceOf(r));
    }
    // Stored before the comparison below, so that when only other renderers came or went the next
    // frame takes the quick way out again.
    staticRegistryVersion_ = MeshRenderer::registryVersion();
    // Renderers came and went (a car drove in) but the static ones are as they were.
    if (sources == staticSources_) return;
    staticSources_ = std::move(sources);
    stats_.staticsMerged = true;
    staticBatches_.clear();
    staticShadow_.reset();
    if (statics.empty()) return;

    // Merged per (layer, material, receives shadows, 128 m cell centred on the origin): one cell
    // holds a whole station plot, and culling can still skip far-away scenery.
    using Key = std::tuple<int, const Material*, bool, int, int>;
    // The key's order puts batches of one layer and material next to each other, so DrawCamera
    // changes material less often.
    std::map<Key, std::pair<MaterialPtr, MeshData>> groups;
    MeshData shadowCasters;
    // Adds a mesh to `dst` in world space. Missing normals, uvs and colours are filled in with up,
    // zero and white, so the arrays stay as long as the positions and one index fits them all.
    auto append = [](MeshData& dst, const MeshData& src, const Mat4& m) {
        // Indices of the added mesh are moved past the vertices already there: with 100 present,
        // triangle 0, 1, 2 becomes 100, 101, 102.
        auto base = static_cast<uint32_t>(dst.positions.size());
        // Squared lengths of the matrix's columns, that is the squared scale per axis. Dividing a
        // normal by them before the matrix multiplies it keeps it upright on stretched surfaces:
        // with scale (2, 1, 1), (0.71, 0.71, 0) becomes (0.45, 0.89, 0) after normalising, leaning
        // away from the stretched axis. The floor of 1e-8 covers a scale of zero.
        Vec3 s2{Dot(Vec3{m.at(0, 0), m.at(1, 0), m.at(2, 0)}, Vec3{m.at(0, 0), m.at(1, 0), m.at(2, 0)}),
                Dot(Vec3{m.at(0, 1), m.at(1, 1), m.at(2, 1)}, Vec3{m.at(0, 1), m.at(1, 1), m.at(2, 1)}),
                Dot(Vec3{m.at(0, 2), m.at(1, 2), m.at(2, 2)}, Vec3{m.at(0, 2), m.at(1, 2), m.at(2, 2)})};
        for (size_t i = 0; i < src.positions.size(); ++i) {
            dst.positions.push_back(m.MultiplyPoint(src.positions[i]));
            Vec3 n = i < src.normals.size() ? src.normals[i] : Vec3{0, 1, 0};
            dst.normals.push_back(m.MultiplyVector({n.x / std::max(s2.x, 1e-8f), n.y / std::max(s2.y, 1e-8f),
                                                    n.z / std::max(s2.z, 1e-8f)})
                                      .Normalized());
            dst.uvs.push_back(i < src.uvs.size() ? src.uvs[i] : Vec2{});
            dst.colors.push_back(i < src.colors.size() ? src.colors[i] : Color::White());
        }
        Vec3 c0{m.at(0, 0), m.at(1, 0), m.at(2, 0)}, c1{m.at(0, 1), m.at(1, 1), m.at(2, 1)}, c2{m.at(0, 2), m.at(1, 2), m.at(2, 2)};
        // The sign of the determinant. For scale (-1, 1, 1) the first two columns cross to (0, 0,
        // -1), and the product with the third is -1. Swapping two corners below keeps the outside
        // facing out, so culling does not remove it.
        bool mirrored = Dot(Cross(c0, c1), c2) < 0;  // a mirrored pose turns the winding inside out
        for (size_t t = 0; t + 2 < src.indices.size(); t += 3) {
            uint32_t a = src.indices[t], b = src.indices[t + 1], c = src.indices[t + 2];
            // Triangles that point past the vertex list are dropped, as their shifted indices
            // would pick vertices of the next mesh merged. One or two indices left over at the end
            // are ignored by the loop's condition.
            if (a >= src.positions.size() || b >= src.positions.size() || c >= src.positions.size()) continue;
            if (mirrored) std::swap(b, c);
            dst.indices.insert(dst.indices.end(), {base + a, base + b, base + c});
        }
    };
    for (MeshRenderer* r : statics) {
        const Mat4& m = r->transform()->localToWorldMatrix();
        Vec3 c = ComputeBounds(*r->mesh).Transformed(m).center();
        // The cell comes from the centre of the mesh's box, so a mesh is not split and may reach
        // past its cell. x from -64 up to 64 is cell 0 and x = -65 is cell -1; floor is needed
        // because a plain cast would round towards zero and put both in cell 0.
        int cx = static_cast<int>(std::floor((c.x + 64.0f) / 128.0f)), cz = static_cast<int>(std::floor((c.z + 64.0f) / 128.0f));
        bool anyOpaque = false;
        for (size_t li = 0; li < std::max<size_t>(1, r->sharedMaterials.size()); ++li) {
            MaterialPtr mat = li < r->sharedMaterials.size() ? r->sharedMaterials[li] : nullptr;
            if (mat && BlendOf(*mat) != kOpaque) continue;  // see-through layers are sorted, not merged
            anyOpaque = true;
            auto& g = groups[Key{static_cast<int>(li), mat.get(), r->receiveShadows, cx, cz}];
            g.first = mat;
            append(g.second, *r->mesh, m);
        }
        // Once per renderer however many opaque layers it has, since the layers share one shape.
        // Materials do not matter for depth, so all cells go into a single mesh.
        if (anyOpaque && r->castShadows) append(shadowCasters, *r->mesh, m);
    }
    for (auto& [key, g] : groups) {
        auto b = std::make_unique<StaticBatch>();
        b->material = g.first;
        b->layer = std::get<0>(key);
        b->receiveShadows = std::get<2>(key);
        GpuCache::Upload(b->mesh, g.second);
        b->bounds = b->mesh.bounds;
        staticBatches_.push_back(std::move(b));
    }
    if (!shadowCasters.indices.empty()) {
        staticShadow_ = std::make_unique<StaticBatch>();
        GpuCache::Upload(staticShadow_->mesh, shadowCasters);
        staticShadow_->bounds = staticShadow_->mesh.bounds;
    }
}

// --- Shadows ---------------------------------------------------------------------------------

bool Renderer::EnsureShadowMap(int size) {
    // shadowSize_ is set only after the framebuffer proves complete, so after a failure the setup
    // is tried again on the next call rather than a broken map being used.
    if (shadowSize_ != size) {
        if (!shadowTexture_) gl::GenTextures(1, &shadowTexture_);
        gl::BindTexture(GL_TEXTURE_2D, shadowTexture_);
        gl::TexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
        gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        // Sampling returns the result of comparing with a given depth instead of the depth itself,
        // which is what a shadow sampler in a shader expects.
        gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
        if (!shadowFbo_) gl::GenFramebuffers(1, &shadowFbo_);
        gl::BindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
        gl::FramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTexture_, 0);
        // The framebuffer has no colour attachment, so drawing to and reading from colour are
        // switched off for it.
        GLenum none = GL_NONE;
        gl::DrawBuffers(1, &none);
        gl::ReadBuffer(GL_NONE);
        if (gl::CheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            LogError("renderer: shadow map framebuffer incomplete; shadows off");
            return false;
        }
        shadowSize_ = size;
    }
    return true;
}

bool Renderer::RenderShadowMap(Camera& cam, const SunState& sun, const QualityProfile& q) {
    if (!EnsureShadowMap(q.shadowMapSize)) return false;
    // A sphere around the near part of the view, so the map neither swims nor resizes as the
    // camera turns; its centre snaps to whole texels for the same reason.
    Transform* ct = cam.transform();
    // Shadows cover the view from the near plane to this distance, not the whole far plane, so the
    // map's texels are spent close to the camera.
    float dist = std::min(q.shadowDistance, cam.farClipPlane);
    float tanY = std::tan(cam.fieldOfView * kDeg2Rad * 0.5f), tanX = tanY * cam.aspect();
    Vec3 fwd = ct->forward(), right = ct->right(), up = ct->up(), eye = ct->position();
    Vec3 corners[8];
    int k = 0;
    for (float z : {cam.nearClipPlane, dist})
        for (float sx : {-1.0f, 1.0f})
            for (float sy : {-1.0f, 1.0f}) corners[k++] = eye + fwd * z + right * (sx * tanX * z) + up * (sy * tanY * z);
    Vec3 centre{};
    for (Vec3 c : corners) centre += c / 8.0f;
    float radius = 0;
    for (Vec3 c : corners) radius = std::max(radius, Distance(c, centre));
    // Rounded up to a whole unit so that tiny float differences do not change the texel size from
    // frame to frame. 31.4 becomes 32, and a 1024 map then has texels of 64 / 1024 = 0.0625.
    radius = std::ceil(radius);
    // Another up vector when the sun stands almost straight overhead, where the usual one would be
    // nearly parallel to the light and leave the rotation undefined.
    Quat rot = Quat::LookRotation(sun.direction, std::fabs(sun.direction.y) > 0.99f ? Vec3{0, 0, 1} : Vec3::Up());
    float texel = 2 * radius / q.shadowMapSize;
    // Snapping happens in the light's own axes, where texels line up with x and y. With texels of
    // 0.0625, x = 10.1 becomes 161 * 0.0625 = 10.0625. z is left alone, as it only shifts depth.
    Vec3 lc = rot.Inverse() * centre;
    lc.x = std::floor(lc.x / texel) * texel;
    lc.y = std::floor(lc.y / texel) * texel;
    centre = rot * lc;
    const float back = 80.0f;  // casters this far toward the sun still throw shadows into view
    Mat4 view = Mat4::View(centre - sun.direction * (radius + back), rot);
    // The depth range starts at the light's eye and ends at the far side of the sphere. With
    // radius 32 it runs from 0 to 144: 80 for casters toward the sun, then the 64 of the sphere.
    Mat4 proj = Mat4::Ortho(-radius, radius, -radius, radius, 0.0f, 2 * radius + back);
    Mat4 lightVp = proj * view;
    Frustum lf = Frustum::FromMatrix(lightVp);

    OwnWork own(gameSectionNs_);  // the list of casters, up to the shadow pass's GL calls
    casters_.clear();
    uint32_t order = 0;
    for (MeshRenderer* r : MeshRenderer::All()) {
        if (!r->castShadows) continue;
        bool anyDynamic = false;
        for (size_t li = 0; li < std::max<size_t>(1, r->sharedMaterials.size()); ++li) {
            const MaterialPtr& m = li < r->sharedMaterials.size() ? r->sharedMaterials[li] : nullptr;
            if (m && m->blend != BlendMode::Opaque) continue;  // see-through things cast no shadow
            if (!StaticOpaqueLayer(r, li)) anyDynamic = true;
            break;  // one opaque layer is enough to cast
        }
        if (!anyDynamic) continue;
        GpuMesh* g = cache_.Mesh(r->mesh);
        if (!g) continue;
        DrawItem it;
        it.mesh = g;
        it.model = r->transform()->localToWorldMatrix();
        it.bounds = DrawnBounds(r, *g, it.model);
        // Tested against the light's volume and not the camera's, because something out of view
        // can still throw its shadow into it.
        if (!lf.Intersects(it.bounds)) continue;
        it.order = order++;
        if (r->instances.empty()) {
            casters_.push_back(it);
            continue;
        }
        const Mat4 object = it.model;
        for (const Mat4& at : r->instances) {
            it.model = object * at;
            casters_.push_back(it);
        }
    }
    // Sorting by mesh brings equal ones together, and as the casters' material is left null,
    // BatchRuns groups them by mesh alone. std::less gives a proper order even for unrelated
    // pointers.
    std::stable_sort(casters_.begin(), casters_.end(),
                     [](const DrawItem& a, const DrawItem& b) { return std::less<const void*>()(a.mesh, b.mesh); });
    instances_.clear();
    instances_.push_back(Mat4::Identity());  // static batches are already in world space
    for (const DrawItem& it : casters_) instances_.push_back(it.model);
    own.Stop();
    UploadInstances();

    gl::BindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    gl::Viewport(0, 0, shadowSize_, shadowSize_);
    SetBlend(kOpaque);
    gl::DepthMask(GL_TRUE);
    gl::Clear(GL_DEPTH_BUFFER_BIT);
    gl::ColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    // Both faces, pushed back by the slope: thin walls and single planes cast, without acne.
    gl::Disable(GL_CULL_FACE);
    gl::Enable(GL_POLYGON_OFFSET_FILL);
    gl::PolygonOffset(1.5f, 2.0f);
    depthProgram_.Use();
    depthProgram_.Set("uViewProj", lightVp);
    if (staticShadow_ && lf.Intersects(staticShadow_->bounds)) DrawMesh(staticShadow_->mesh, 0, 1, true);
    // Slot 0 of the instance buffer is the identity for the static batch, so caster n has its
    // matrix in slot n + 1.
    for (Run run : BatchRuns(casters_))
        DrawMesh(*static_cast<const GpuMesh*>(casters_[run.begin].mesh), run.begin + 1, run.end - run.begin, true);
    gl::Disable(GL_POLYGON_OFFSET_FILL);
    // Has to be restored before the scene target is cleared, as glClear obeys the colour mask too.
    gl::ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);

    Mat4 bias;  // clip space [-1, 1] to texture space [0, 1]
    // Halves and shifts each axis: -1 becomes 0, 0 becomes 0.5 and 1 becomes 1. Elements 0, 5 and
    // 10 are the scale, and 12 to 14 the shift.
    bias.m[0] = bias.m[5] = bias.m[10] = 0.5f;
    bias.m[12] = bias.m[13] = bias.m[14] = 0.5f;
    shadowMatrix_ = bias * lightVp;
    shadowNormalOffset_ = texel * 1.5f;
    shadowDistance_ = dist;
    return true;
}

// --- One camera ------------------------------------------------------------------------------

void Renderer::DrawCamera(Camera& cam, bool first, bool shadowsReady, const SunState& sun, bool viewModels) {
    // Depth writing must be on for this to have an effect. The end of DrawCamera and of DrawUi
    // sees to that by going back to opaque.
    if (!first) gl::Clear(GL_DEPTH_BUFFER_BIT);
    Mat4 view = cam.worldToCameraMatrix();
    Mat4 proj = cam.projectionMatrix();
    Mat4 vp = proj * view;
    Frustum fr = Frustum::FromMatrix(vp);
    Vec3 eye = cam.transform()->position(), fwd = cam.transform()->forward();

    OwnWork own(gameSectionNs_);  // culling and sorting, up to the camera's GL calls
    opaque_.clear();
    transparent_.clear();
    uint32_t order = 0;
    for (MeshRenderer* r : MeshRenderer::All()) {
        if (r->viewModel != viewModels) continue;
        GpuMesh* g = cache_.Mesh(r->mesh);
        if (!g) continue;
        const Mat4& model = r->transform()->localToWorldMatrix();
        Bounds wb = DrawnBounds(r, *g, model);
        if (!fr.Intersects(wb)) continue;
        ++stats_.visibleRenderers;
        size_t layers = std::max<size_t>(1, r->sharedMaterials.size());
        for (size_t li = 0; li < layers; ++li) {
            if (StaticOpaqueLayer(r, li)) continue;  // drawn by its static batch
            const Material* m = li < r->sharedMaterials.size() && r->sharedMaterials[li] ? r->sharedMaterials[li].get()
                                                                                          : &DefaultMaterial();
            // The depth is that of the whole renderer's box, so its layers share depth and order,
            // and the layer index decides between them.
            DrawItem it{g, m, model, wb, ViewDepth(wb.center(), eye, fwd), order, static_cast<int>(li), r->castShadows,
                        r->receiveShadows};
            std::vector<DrawItem>& list = m->blend == BlendMode::Opaque ? opaque_ : transparent_;
            if (r->instances.empty()) {
                list.push_back(it);
                continue;
            }
            // Every place in one run of the same mesh and material: one instanced draw.
            for (const Mat4& at : r->instances) {
                it.model = model * at;
                list.push_back(it);
            }
        }
        // Raised once per visible renderer, not per layer or instance, so everything of one object
        // has the same submission number.
        ++order;
    }
    SortOpaque(opaque_);
    SortTransparent(transparent_);
    instances_.clear();
    instances_.push_back(Mat4::Identity());
    for (const DrawItem& it : opaque_) instances_.push_back(it.model);
    // One buffer serves both lists: slot 0 is the identity, the opaque items follow from 1, then
    // the transparent ones. With 3 opaque items the transparent ones start at slot 4.
    size_t transparentBase = instances_.size();
    for (const DrawItem& it : transparent_) instances_.push_back(it.model);
    own.Stop();
    UploadInstances();

    ShaderProgram& p = MeshProgram();
    p.Use();
    p.Set("uViewProj", vp);
    p.Set("uTexture", 0);
    p.Set("uMask", 2);  // unit 1 holds the shadow map
    p.Set("uSunDir", -sun.direction);
    p.Set("uSunColor", Rgb(sun.color));
    p.Set("uAmbientSky", Rgb(RenderSettings::ambientSky * RenderSettings::ambientIntensity));
    p.Set("uAmbientGround", Rgb(RenderSettings::ambientGround * RenderSettings::ambientIntensity));
    p.Set("uCameraPos", eye);
    p.Set("uFogColor", Rgb(FogColor()));
    p.Set("uFog", FogParams());
    p.Set("uShadowStrength", Clamp01(sun.shadowStrength));
    // Without shadows MeshProgram has picked the variant for level 0, so the shadow texture and
    // its uniforms can stay unset.
    if (shadowsReady) {
        gl::ActiveTexture(GL_TEXTURE1);
        gl::BindTexture(GL_TEXTURE_2D, shadowTexture_);
        p.Set("uShadowMap", 1);
        p.Set("uShadowMatrix", shadowMatrix_);
        p.Set("uShadowTexel", Vec2{1.0f / shadowSize_, 1.0f / shadowSize_});
        p.Set("uShadowNormalOffset", shadowNormalOffset_);
        // Where fading begins and the reciprocal of its length: shadows reaching 50 fade from 40
        // on, over 10 units, giving (40, 0.1).
        p.Set("uShadowFade", Vec2{shadowDistance_ * 0.8f, 1.0f / std::max(0.01f, shadowDistance_ * 0.2f)});
    }

    // Opaque: static batches, then the rest in material order (layer 0 first: overlays after).
    const Material* current = nullptr;
    int receive = -1;
    // Skips uniforms and bindings that are already right. The null material and the -1 match
    // nothing real, so the first draw sets everything.
    auto use = [&](const Material* m, bool rec) {
        if (m != current) {
            ApplyMaterial(p, *m);
            current = m;
        }
        if (receive != static_cast<int>(rec)) {
            p.Set("uReceiveShadows", rec ? 1.0f : 0.0f);
            receive = rec;
        }
    };
    // A later layer draws the same triangles at the same depth as the one before. It passes the
    // GL_LEQUAL test and ends up on top only because it comes afterwards, so layers are finished
    // one at a time.
    for (int layer = 0; layer < 8; ++layer) {
        bool any = false;
        for (auto& b : staticBatches_) {
            if (viewModels) break;
            if (b->layer != layer) continue;
            // Noted before the culling test, so that a layer whose batches all happen to be out of
            // view does not end the loop.
            any = true;
            if (!fr.Intersects(b->bounds)) continue;
            use(b->material ? b->material.get() : &DefaultMaterial(), b->receiveShadows);
            DrawMesh(b->mesh, 0, 1, false);
        }
        for (Run run : BatchRuns(opaque_)) {
            const DrawItem& it = opaque_[run.begin];
            if (it.layerIndex != layer) continue;
            any = true;
            use(static_cast<const Material*>(it.material), it.receiveShadows);
            DrawMesh(*static_cast<const GpuMesh*>(it.mesh), run.begin + 1, run.end - run.begin, false);
        }
        if (!any && layer > 0) break;
    }

    // Sky where nothing was drawn: at the far plane, depth-tested, so hidden sky costs nothing.
    if (first && !viewModels && !RenderSettings::solidBackground) {
        SetBlend(kOpaque);
        gl::Disable(GL_CULL_FACE);
        gl::DepthMask(GL_FALSE);
        skyProgram_.Use();
        skyProgram_.Set("uInvViewProj", vp.Inverse());
        skyProgram_.Set("uCameraPos", eye);
        skyProgram_.Set("uZenith", Rgb(RenderSettings::skyZenith));
        skyProgram_.Set("uHorizon", Rgb(RenderSettings::skyHorizon));
        skyProgram_.Set("uGround", Rgb(RenderSettings::skyGround));
        skyProgram_.Set("uSunDir", -sun.direction);
        skyProgram_.Set("uSunColor", Rgb(sun.color));
        gl::BindVertexArray(emptyVao_);
        Note({DrawProgram::Sky, DrawTarget::Scene, DrawBlend::Opaque, DrawDepth::Test, {}});
        gl::DrawArrays(GL_TRIANGLES, 0, 3);
        ++stats_.drawCalls;
        ++stats_.triangles;
        // Puts back what the cached opaque mode stands for, since the mask was changed without
        // SetBlend.
        gl::DepthMask(GL_TRUE);
    }

    // See-through things, farthest first; neighbours that share mesh and material go together.
    if (!transparent_.empty()) {
        p.Use();
        // The sky used another program and switched culling off, so the last material can no
        // longer be taken as applied.
        current = nullptr;
        receive = -1;
        for (Run run : BatchRuns(transparent_)) {
            const DrawItem& it = transparent_[run.begin];
            use(static_cast<const Material*>(it.material), it.receiveShadows);
            DrawMesh(*static_cast<const GpuMesh*>(it.mesh), transparentBase + run.begin, run.end - run.begin, false);
        }
    }
    // Left out of the view model pass, which would draw every particle a second time over the
    // world.
    if (!viewModels) DrawParticles(cam, vp);
    SetBlend(kOpaque);
}

// --- Particles -------------------------------------------------------------------------------

void Renderer::DrawParticles(Camera& cam, const Mat4& vp) {
    struct Sys {
        ParticleSystem* s;
        float depth;
    };
    Vec3 eye = cam.transform()->position(), fwd = cam.transform()->forward();
    Vec3 right = cam.transform()->right(), up = cam.transform()->up();
    OwnWork own(gameSectionNs_);  // sorting and the quads, up to the particles' GL calls
    std::vector<Sys> systems;
    for (ParticleSystem* s : ParticleSystem::All())
        if (s->particleCount() > 0) systems.push_back({s, ViewDepth(s->transform()->position(), eye, fwd)});
    if (systems.empty()) return;
    // Whole systems are ordered by their own position, farthest first. Particles are sorted within
    // a system but not between systems, so two overlapping ones do not mix.
    std::stable_sort(systems.begin(), systems.end(), [](const Sys& a, const Sys& b) { return a.depth > b.depth; });

    struct PVertex {
        float x, y, z, u, v;
        uint32_t color;
    };
    static_assert(sizeof(PVertex) == 24, "particle vertex layout");
    std::vector<PVertex> verts;
    struct Span {
        ParticleSystem* s;
        size_t first, count;
    };
    std::vector<Span> spans;
    std::vector<std::pair<float, const ParticleSystem::Particle*>> order;
    for (const Sys& sys : systems) {
        ParticleSystem* s = sys.s;
        bool additive = s->material && s->material->blend == BlendMode::Additive;
        order.clear();
        for (const auto& pt : s->particles()) order.push_back({ViewDepth(s->WorldPosition(pt), eye, fwd), &pt});
        // Adding light gives the same sum in any order, so only alpha blended particles need
        // sorting.
        if (!additive)
            std::stable_sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
        // Counted in quads, not vertices: it is both the span's start and, times 6, its place in
        // the shared index buffer.
        size_t first = verts.size() / 4;
        for (const auto& [depth, pt] : order) {
            if (depth < cam.nearClipPlane) continue;
            Vec3 c = s->WorldPosition(*pt);
            float t = Clamp01(pt->age / pt->lifetime);
            // Half the edge, shrinking or growing over the particle's life. Size 2 with an end
            // factor of 0.5 is at 0.75 of its size halfway through, so half is 0.75.
            float half = 0.5f * pt->size * Lerp(1.0f, s->endSizeFactor, t);
            // The quad is spread along the camera's right and up, so it faces the camera from
            // wherever it is seen.
            Vec3 rx = right * half, ry = up * half;
            uint32_t col = PackRGBA8(pt->color);
            Vec3 q[4] = {c - rx - ry, c - rx + ry, c + rx + ry, c + rx - ry};
            Vec2 uv[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
            for (int i = 0; i < 4; ++i) verts.push_back({q[i].x, q[i].y, q[i].z, uv[i].x, uv[i].y, col});
        }
        size_t count = verts.size() / 4 - first;
        if (count) spans.push_back({s, first, count});
        stats_.particles += static_cast<int>(count);
    }
    if (verts.empty()) return;
    own.Stop();
    size_t quads = verts.size() / 4;
    gl::BindVertexArray(particleVao_);
    gl::BindBuffer(GL_ARRAY_BUFFER, particleVbo_);
    size_t bytes = verts.size() * sizeof(PVertex);
    if (bytes > particleCapacity_) particleCapacity_ = std::max(bytes, particleCapacity_ * 2);
    gl::BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(particleCapacity_), nullptr, GL_STREAM_DRAW);
    gl::BufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), verts.data());
    // The index pattern does not depend on the particles, so it is written again only when it has
    // to grow. Quad 2 uses vertices 8 to 11 as 8, 9, 10 and 8, 10, 11. The upload reaches quadIbo_
    // through particleVao_, which is bound above.
    if (quads * 6 > quadIndexCapacity_) {
        quadIndexCapacity_ = std::max(quads * 6, quadIndexCapacity_ * 2);
        std::vector<uint32_t> idx(quadIndexCapacity_);
        for (size_t i = 0; i < quadIndexCapacity_ / 6; ++i) {
            auto b = static_cast<uint32_t>(i * 4);
            uint32_t q[6] = {b, b + 1, b + 2, b, b + 2, b + 3};
            std::memcpy(&idx[i * 6], q, sizeof(q));
        }
        gl::BufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * 4), idx.data(), GL_STATIC_DRAW);
    }
    particleProgram_.Use();
    particleProgram_.Set("uViewProj", vp);
    particleProgram_.Set("uTexture", 0);
    particleProgram_.Set("uCameraPos", eye);
    particleProgram_.Set("uFogColor", Rgb(FogColor()));
    particleProgram_.Set("uFog", FogParams());
    gl::Disable(GL_CULL_FACE);
    for (const Span& sp : spans) {
        const Material* m = sp.s->material.get();
        bool additive = m && m->blend == BlendMode::Additive;
        SetBlend(additive ? kAdd : kAlpha);
        particleProgram_.Set("uColor", m ? m->color : Color::White());
        particleProgram_.Set("uAdditive", additive ? 1.0f : 0.0f);
        const TexturePtr& texture = m && m->texture ? m->texture : particleDot_;
        gl::ActiveTexture(GL_TEXTURE0);
        gl::BindTexture(GL_TEXTURE_2D, cache_.Texture(texture));
        DrawState ds{DrawProgram::Particle, DrawTarget::Scene, additive ? DrawBlend::Additive : DrawBlend::Alpha,
                     DrawDepth::Test, {}};
        ds.textures[0] = KindOf(texture);
        Note(ds);
        // The indices already count from the start of the vertex buffer, so only the index offset
        // changes: a span starting at quad 10 begins at index 60, byte 240, whose value is vertex
        // 40.
        gl::DrawElements(GL_TRIANGLES, static_cast<GLsizei>(sp.count * 6), GL_UNSIGNED_INT,
                         reinterpret_cast<void*>(sp.first * 6 * sizeof(uint32_t)));
        ++stats_.drawCalls;
        stats_.triangles += static_cast<long long>(sp.count * 2);
    }
}

// --- UI --------------------------------------------------------------------------------------

void Renderer::UploadUi(const UiBatch& ui) {
    // Bound first because the index buffer upload below goes to whichever vertex array is current;
    // with another one bound it would overwrite that one's indices.
    gl::BindVertexArray(uiVao_);
    gl::BindBuffer(GL_ARRAY_BUFFER, uiVbo_);
    size_t vb = ui.vertices().size() * sizeof(UiVertex), ib = ui.indices().size() * sizeof(uint32_t);
    if (vb > uiVboCapacity_) uiVboCapacity_ = std::max(vb, uiVboCapacity_ * 2);
    if (ib > uiIboCapacity_) uiIboCapacity_ = std::max(ib, uiIboCapacity_ * 2);
    gl::BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(uiVboCapacity_), nullptr, GL_STREAM_DRAW);
    gl::BufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(vb), ui.vertices().data());
    gl::BufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(uiIboCapacity_), nullptr, GL_STREAM_DRAW);
    gl::BufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(ib), ui.indices().data());
    gl::BindVertexArray(0);
}

void Renderer::DrawUi(const UiBatch& ui, int w, int h, bool depthTested) {
    bool any = false;
    // Leaves before the program is touched when this pass has no commands, which spares building
    // or binding it for nothing.
    for (const UiCommand& c : ui.commands()) any = any || (c.indexCount > 0 && c.depthTested == depthTested);
    if (!any) return;
    gl::BindVertexArray(uiVao_);
    uiProgram_.Use();
    // Window pixels in both passes. The world part draws into the smaller scene target, where the
    // viewport does the scaling.
    uiProgram_.Set("uScreen", Vec2{static_cast<float>(w), static_cast<float>(h)});
    const char* samplers[4] = {"uTex0", "uTex1", "uTex2", "uTex3"};
    for (int i = 0; i < 4; ++i) uiProgram_.Set(samplers[i], i);
    if (depthTested) {
        gl::Enable(GL_DEPTH_TEST);
        gl::DepthFunc(GL_LEQUAL);
        gl::DepthMask(GL_FALSE);
    } else {
        gl::Disable(GL_DEPTH_TEST);
    }
    gl::Disable(GL_CULL_FACE);
    SetBlend(kAlpha);
    for (const UiCommand& c : ui.commands()) {
        if (c.indexCount == 0 || c.depthTested != depthTested) continue;
        DrawState ds{DrawProgram::Ui, depthTested ? DrawTarget::Scene : DrawTarget::Frame, DrawBlend::Alpha,
                     depthTested ? DrawDepth::Test : DrawDepth::Off, {}};
        // Units the command does not use get the white picture, so that no texture of an earlier
        // draw stays bound there.
        for (int i = 0; i < UiCommand::kMaxTextures; ++i) {
            gl::ActiveTexture(GL_TEXTURE0 + i);
            gl::BindTexture(GL_TEXTURE_2D, i < c.textureCount ? cache_.Texture(c.textures[i]) : cache_.white());
            if (i < DrawState::kUnits) ds.textures[i] = i < c.textureCount ? KindOf(c.textures[i]) : TextureKind{TextureKind::White};
        }
        Note(ds);
        // Scissor rectangles are window pixels; the scene target is scaled, and world labels
        // are never clipped by one.
        if (c.scissor && !depthTested) {
            gl::Enable(GL_SCISSOR_TEST);
            // Rounded outwards so that partly covered pixels stay visible: x = 10.4 with a width
            // of 20.2 covers pixels 10 to 31, 21 wide. An inside-out rectangle becomes size 0,
            // since a negative size is a GL error.
            int x0 = static_cast<int>(std::floor(c.clip.x)), y0 = static_cast<int>(std::floor(c.clip.y));
            int x1 = static_cast<int>(std::ceil(c.clip.x + c.clip.width)), y1 = static_cast<int>(std::ceil(c.clip.y + c.clip.height));
            gl::Scissor(x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0));
        } else {
            gl::Disable(GL_SCISSOR_TEST);
        }
        gl::DrawElements(GL_TRIANGLES, static_cast<GLsizei>(c.indexCount), GL_UNSIGNED_INT,
                         reinterpret_cast<void*>(static_cast<size_t>(c.firstIndex) * sizeof(uint32_t)));
        ++stats_.drawCalls;
        ++stats_.uiDrawCalls;
        stats_.triangles += c.indexCount / 3;
    }
    // Clears and blits obey the scissor too, so the last command's rectangle must not stay on for
    // the copy to the window.
    gl::Disable(GL_SCISSOR_TEST);
    gl::ActiveTexture(GL_TEXTURE0);
    SetBlend(kOpaque);
    // After the world part the view models may still be drawn, and their depth clear needs depth
    // writing on.
    if (depthTested) {
        gl::DepthMask(GL_TRUE);
        gl::Enable(GL_CULL_FACE);
    }
}

bool Renderer::ReadPixels(Texture& out) {
    // Nothing to read before the first frame, nor between switching frame images on and the next
    // Render.
    if (!framed_ || (keepFrameImage_ && !present_.fbo)) return false;
    out.width = keepFrameImage_ ? present_.width : frameWidth_;
    out.height = keepFrameImage_ ? present_.height : frameHeight_;
    out.pixels.assign(static_cast<size_t>(out.width) * out.height * 4, 0);
    // Without a kept image this reads the window's own buffer, whose content is undefined after a
    // swap. RenderSystem::ReadPixels draws the frame again first in that case.
    gl::BindFramebuffer(GL_READ_FRAMEBUFFER, keepFrameImage_ ? present_.fbo : 0);
    gl::PixelStorei(GL_PACK_ALIGNMENT, 4);
    // Rows come bottom first, as GL stores them, which is the order Texture uses.
    gl::ReadPixels(0, 0, out.width, out.height, GL_RGBA, GL_UNSIGNED_BYTE, out.pixels.data());
    gl::BindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    out.Touch();
    return true;
}

}  // namespace rs
