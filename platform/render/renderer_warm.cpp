// Drawing a state once, ahead of need, for a renderer made for warming (renderer.h, Warm). Each
// draw goes through the same calls as the frame's own (targets, vertex layouts, blending, the
// texture uploads), so the driver meets the very combination a frame will bring it.
#include <algorithm>
#include <cstring>

#include "platform/render/renderer.h"
#include "platform/render/ui_batch.h"

namespace rs {

namespace {
// Targets and stand-in textures of this side: what a driver keys its code on is whether sides
// are powers of two, not their length.
constexpr int kSide = 4, kOddSide = 3, kShadowSide = 16;

int SideOf(bool powerOfTwo) { return powerOfTwo ? kSide : kOddSide; }
}  // namespace

// Sets up the targets and the fixed GL state from `s` and `w`, issues one tiny draw with the
// state's program, then puts the shared bindings back. It needs a renderer whose Init succeeded
// and its context current on the calling thread.
bool Renderer::Warm(const DrawState& s, const WarmSetup& w) {
    if (!ready_) return false;
    // The composite reads the scene's picture: its size gives that texture's kind.
    const TextureKind& picture = s.textures[0];
    // Only a composite that really samples the scene takes its size from the state. A picture with
    // a power-of-two width but not height gives a 4 x 3 scene target; the other programs get 4 x
    // 4.
    const bool sized = s.program == DrawProgram::Composite && picture.filter != TextureKind::Unused;
    const int sw = sized ? SideOf(picture.powerOfTwoWidth) : kSide, sh = sized ? SideOf(picture.powerOfTwoHeight) : kSide;
    SetKeepFrameImage(w.keepFrameImage);
    EnsureTargets(kSide, kSide, sw, sh, w.samples);
    // A mesh drawn with shadow taps samples the shadow map even though it draws into another
    // target, so the map must exist in that case too.
    const bool lit = s.program == DrawProgram::Mesh && w.shadowTaps > 0;
    if ((s.target == DrawTarget::Shadow || lit) && !EnsureShadowMap(kShadowSide)) return false;
    switch (s.target) {
        case DrawTarget::Scene: gl::BindFramebuffer(GL_FRAMEBUFFER, (w.samples > 1 ? sceneMs_ : scene_).fbo); break;
        case DrawTarget::Shadow: gl::BindFramebuffer(GL_FRAMEBUFFER, shadowFbo_); break;
        case DrawTarget::Frame: gl::BindFramebuffer(GL_FRAMEBUFFER, keepFrameImage_ ? present_.fbo : 0); break;
    }
    gl::Viewport(0, 0, s.target == DrawTarget::Shadow ? kShadowSide : kSide, s.target == DrawTarget::Shadow ? kShadowSide : kSide);
    gl::FrontFace(GL_CW);
    gl::CullFace(GL_BACK);
    gl::Disable(GL_SCISSOR_TEST);
    // Back to the starting value, so that no mode remembered from an earlier draw carries over
    // into this SetBlend.
    blendMode_ = -1;
    SetBlend(static_cast<int>(s.blend));
    if (s.depth == DrawDepth::Off) {
        gl::Disable(GL_DEPTH_TEST);
    } else {
        gl::Enable(GL_DEPTH_TEST);
        gl::DepthFunc(GL_LEQUAL);
    }
    // Three depth modes come out of two switches: Off has no test, and GL then writes no depth
    // whatever the mask; TestWrite tests and writes; what remains tests without writing.
    gl::DepthMask(s.depth == DrawDepth::TestWrite ? GL_TRUE : GL_FALSE);

    // The unit is selected first and WarmTexture runs before the final bind, so a binding made
    // while creating the texture cannot replace the wanted one.
    auto bind = [&](int unit, const TextureKind& k) {
        gl::ActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
        gl::BindTexture(GL_TEXTURE_2D, WarmTexture(k));
    };
    // The triangle is built on the first mesh or depth draw and kept. Its corners run clockwise,
    // which is the front face set above, and lie within clip space under identity matrices, so it
    // yields fragments.
    auto drawMesh = [&](bool shadowPass) {
        if (!warmMesh_.vao) {
            MeshData tri;
            tri.positions = {{-0.5f, -0.5f, 0.5f}, {0.0f, 0.5f, 0.5f}, {0.5f, -0.5f, 0.5f}};
            tri.normals = {{0, 0, -1}, {0, 0, -1}, {0, 0, -1}};
            tri.uvs = {{0, 0}, {0.5f, 1}, {1, 0}};
            tri.indices = {0, 1, 2};
            GpuCache::Upload(warmMesh_, tri);
        }
        instances_.assign(1, Mat4::Identity());
        UploadInstances();
        DrawMesh(warmMesh_, 0, 1, shadowPass);
    };
    switch (s.program) {
        case DrawProgram::Mesh: {
            // The clamp keeps the index inside the three programs: 0 is unshadowed, 1 four taps, 2
            // nine.
            ShaderProgram& p = meshPrograms_[std::clamp(w.shadowTaps, 0, 2)];
            p.Use();
            p.Set("uViewProj", Mat4::Identity());
            p.Set("uTexture", 0);
            p.Set("uMask", 2);
            if (lit) {
                gl::ActiveTexture(GL_TEXTURE1);
                gl::BindTexture(GL_TEXTURE_2D, shadowTexture_);
                p.Set("uShadowMap", 1);
            }
            bind(2, s.textures[2]);
            bind(0, s.textures[0]);
            drawMesh(false);
            break;
        }
        case DrawProgram::Depth:
            // Depth only: colour writes are off and both faces are drawn. The colour mask and
            // polygon offset are context state, so they are undone after the draw; a mask left off
            // would blank later draws.
            gl::ColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
            gl::Disable(GL_CULL_FACE);
            gl::Enable(GL_POLYGON_OFFSET_FILL);
            gl::PolygonOffset(1.5f, 2.0f);
            depthProgram_.Use();
            depthProgram_.Set("uViewProj", Mat4::Identity());
            drawMesh(true);
            gl::Disable(GL_POLYGON_OFFSET_FILL);
            gl::ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
            break;
        case DrawProgram::Sky:
        case DrawProgram::Composite: {
            gl::Disable(GL_CULL_FACE);
            ShaderProgram& p = s.program == DrawProgram::Sky ? skyProgram_ : compositeProgram_;
            p.Use();
            if (s.program == DrawProgram::Composite) {
                gl::ActiveTexture(GL_TEXTURE0);
                gl::BindTexture(GL_TEXTURE_2D, scene_.color);
                p.Set("uScene", 0);
            }
            // No vertex data is bound: the three vertices carry only their index, from which the
            // shader must derive positions. A core context still demands a bound vertex array.
            gl::BindVertexArray(emptyVao_);
            gl::DrawArrays(GL_TRIANGLES, 0, 3);
            break;
        }
        case DrawProgram::Particle: {
            gl::Disable(GL_CULL_FACE);
            // Five floats and a packed colour, 24 bytes. The attribute pointers are not set here,
            // so the field order must match the layout particleVao_ already holds.
            struct PVertex {
                float x, y, z, u, v;
                uint32_t color;
            };
            const PVertex quad[4] = {{-0.5f, -0.5f, 0, 0, 0, ~0u}, {-0.5f, 0.5f, 0, 0, 1, ~0u},
                                     {0.5f, 0.5f, 0, 1, 1, ~0u},   {0.5f, -0.5f, 0, 1, 0, ~0u}};
            const uint32_t idx[6] = {0, 1, 2, 0, 2, 3};
            // The element buffer binding belongs to the vertex array, so this must be bound before
            // the indices are filled in.
            gl::BindVertexArray(particleVao_);
            gl::BindBuffer(GL_ARRAY_BUFFER, particleVbo_);
            gl::BufferData(GL_ARRAY_BUFFER, sizeof quad, quad, GL_STREAM_DRAW);
            gl::BufferData(GL_ELEMENT_ARRAY_BUFFER, sizeof idx, idx, GL_STATIC_DRAW);
            // BufferData replaced the storage, so the recorded capacities must follow: 96 bytes of
            // vertices and six indices.
            particleCapacity_ = sizeof quad;
            quadIndexCapacity_ = 6;
            particleProgram_.Use();
            particleProgram_.Set("uViewProj", Mat4::Identity());
            particleProgram_.Set("uTexture", 0);
            bind(0, s.textures[0]);
            gl::DrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_INT, nullptr);
            break;
        }
        case DrawProgram::Ui: {
            gl::Disable(GL_CULL_FACE);
            UiBatch quad;
            quad.DrawRect(Rect{0, 0, kSide, kSide}, Color::White());
            UploadUi(quad);
            gl::BindVertexArray(uiVao_);
            uiProgram_.Use();
            uiProgram_.Set("uScreen", Vec2{static_cast<float>(kSide), static_cast<float>(kSide)});
            const char* samplers[4] = {"uTex0", "uTex1", "uTex2", "uTex3"};
            // All four samplers get their own unit and a texture, with white standing in for
            // unused ones.
            for (int i = 0; i < DrawState::kUnits; ++i) {
                uiProgram_.Set(samplers[i], i);
                bind(i, s.textures[i].filter == TextureKind::Unused ? TextureKind{TextureKind::White} : s.textures[i]);
            }
            const UiCommand& c = quad.commands().front();
            // firstIndex counts indices while GL wants a byte offset: index 6 would be byte 24.
            gl::DrawElements(GL_TRIANGLES, static_cast<GLsizei>(c.indexCount), GL_UNSIGNED_INT,
                             reinterpret_cast<void*>(static_cast<size_t>(c.firstIndex) * sizeof(uint32_t)));
            break;
        }
    }
    gl::ActiveTexture(GL_TEXTURE0);
    gl::BindVertexArray(0);
    gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
    SetBlend(static_cast<int>(DrawBlend::Opaque));
    // A depth mask left off would also stop later depth clears.
    gl::DepthMask(GL_TRUE);
    return gl::GetError() == GL_NO_ERROR;
}

// Looks the kind up among those already made and creates it on a miss; warmTextures_ keeps the
// texture alive for later states. Unused and White share the cache's white texture.
GLuint Renderer::WarmTexture(const TextureKind& k) {
    if (k.filter == TextureKind::Unused || k.filter == TextureKind::White) return cache_.white();
    auto it = std::find_if(warmTextures_.begin(), warmTextures_.end(), [&](const auto& e) { return e.first == k; });
    if (it == warmTextures_.end()) {
        TexturePtr t = Texture::Create(SideOf(k.powerOfTwoWidth), SideOf(k.powerOfTwoHeight));
        t->filter = k.filter == TextureKind::Point      ? FilterMode::Point
                    : k.filter == TextureKind::Bilinear ? FilterMode::Bilinear
                                                        : FilterMode::Trilinear;
        t->wrap = k.repeat ? WrapMode::Repeat : WrapMode::Clamp;
        it = warmTextures_.insert(warmTextures_.end(), {k, t});
    }
    return cache_.Texture(it->second);
}

}  // namespace rs
