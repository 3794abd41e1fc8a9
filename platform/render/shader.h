#pragma once
// A linked GLSL program. Sources are written once for both targets: they begin without a
// #version line and get "#version 330 core" here (desktop) or "#version 300 es" plus default
// precisions (phones, browsers) — the two dialects agree on everything the sources use.
// A program may be defined first and built on its first use (or when the renderer has a frame to
// spare), so a start compiles only what its first picture draws. Where a cache folder is set and
// the driver hands out binaries, a program links from the binary kept there by an earlier run
// (program_cache.h) and compiles only when there is none or the driver refuses it.
#include <filesystem>
#include <string>
#include <unordered_map>

#include "platform/math/math.h"
#include "platform/render/gl.h"

namespace rs {

class ShaderProgram {
public:
    ShaderProgram() = default;
    ~ShaderProgram();
    ShaderProgram(const ShaderProgram&) = delete;
    ShaderProgram& operator=(const ShaderProgram&) = delete;

    // Compiles and links now; `defines` is inserted after the version line ("#define X 1\n...").
    // False (and the compiler's message logged) on failure.
    bool Build(const std::string& name, const char* vertex, const char* fragment, const std::string& defines = {});
    // Keeps the recipe only; the program is built by the first Ready() or Use(). The sources
    // must outlive the program (the renderer's are string literals).
    void Define(const std::string& name, const char* vertex, const char* fragment, const std::string& defines = {});
    // Builds a defined program once (a failure is not tried again); true when it is usable.
    bool Ready();
    // Defined and not built yet.
    bool pending() const { return vertex_ && !tried_; }
    bool ok() const { return id_ != 0; }
    // Linked from a kept binary rather than compiled.
    bool fromCache() const { return fromCache_; }
    // Always compiles from the sources: reads no kept binary, keeps none and leaves the program
    // cache's figures alone (a program built on another thread, only to draw ahead of need).
    void KeepNoBinary() { keepsBinary_ = false; }
    // Builds the program if it is still pending, then makes it current (none if it failed).
    void Use();
    GLint Location(const char* uniform);
    void Set(const char* u, int v) { gl::Uniform1i(Location(u), v); }
    void Set(const char* u, float v) { gl::Uniform1f(Location(u), v); }
    void Set(const char* u, Vec2 v) { gl::Uniform2f(Location(u), v.x, v.y); }
    void Set(const char* u, Vec3 v) { gl::Uniform3f(Location(u), v.x, v.y, v.z); }
    void Set(const char* u, Color c) { gl::Uniform4f(Location(u), c.r, c.g, c.b, c.a); }
    void Set(const char* u, Vec4 v) { gl::Uniform4f(Location(u), v.x, v.y, v.z, v.w); }
    void Set(const char* u, const Mat4& m) { gl::UniformMatrix4fv(Location(u), 1, GL_FALSE, m.m); }
    void SetRgb(const char* u, Color c) { gl::Uniform3f(Location(u), c.r, c.g, c.b); }

    // The version line and precisions for the running context ("es" when built for ES/WebGL).
    static std::string Prelude();
    // Where programs are kept as binaries (empty: nowhere, every program is compiled).
    static void SetCacheFolder(const std::filesystem::path& folder);

private:
    bool Link();
    // The new program `p` replaces the old one.
    void Adopt(GLuint p);
    GLuint id_ = 0;
    std::string name_;
    const char* vertex_ = nullptr;
    const char* fragment_ = nullptr;
    std::string defines_;
    bool tried_ = false;
    bool fromCache_ = false;
    bool keepsBinary_ = true;
    std::unordered_map<std::string, GLint> locations_;
};

// The renderer's GLSL sources (shaders.cpp).
namespace shaders {
extern const char* kMeshVertex;
extern const char* kMeshFragment;
extern const char* kDepthVertex;
extern const char* kDepthFragment;
extern const char* kSkyVertex;
extern const char* kSkyFragment;
extern const char* kParticleVertex;
extern const char* kParticleFragment;
extern const char* kUiVertex;
extern const char* kUiFragment;
extern const char* kCompositeVertex;
extern const char* kCompositeFragment;
}  // namespace shaders

}  // namespace rs
