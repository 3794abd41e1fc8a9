/*
 * Turns a pair of GLSL sources into a linked GL program, from a kept binary when one is usable and
 * by compiling otherwise. Define() stores the recipe, Ready() runs Link() once for it, and Use()
 * goes through Ready() before binding. Both routes in Link() end in Adopt(), which swaps the
 * program id and empties the uniform locations looked up in the old one. Set() acts on whichever
 * program GL has current, so it belongs after Use().
 */
#include "platform/render/shader.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "platform/log/log.h"
#include "platform/render/program_cache.h"

namespace rs {

namespace {
// Returns 0 after logging a failure, with the shader already deleted; otherwise the caller owns
// the shader.
GLuint Compile(GLenum type, const std::string& src, const std::string& name) {
    GLuint s = gl::CreateShader(type);
    const char* p = src.c_str();
    gl::ShaderSource(s, 1, &p, nullptr);
    gl::CompileShader(s);
    GLint ok = 0;
    gl::GetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint len = 0;
        gl::GetShaderiv(s, GL_INFO_LOG_LENGTH, &len);
        // At least one zeroed byte, so log.data() is a valid C string even when the driver reports
        // no log.
        std::vector<char> log(static_cast<size_t>(len > 1 ? len : 1));
        gl::GetShaderInfoLog(s, static_cast<GLsizei>(log.size()), nullptr, log.data());
        LogError("shader " + name + (type == GL_VERTEX_SHADER ? " (vertex)" : " (fragment)") + ": " + log.data());
        gl::DeleteShader(s);
        return 0;
    }
    return s;
}
}  // namespace

std::string ShaderProgram::Prelude() {
#if defined(__EMSCRIPTEN__) || defined(__ANDROID__) || defined(RS_GLES)
    // #version has to come first, so the defines follow this text. ES fragment shaders have no
    // default precision for float or sampler2DShadow.
    return "#version 300 es\nprecision highp float;\nprecision highp int;\nprecision highp sampler2DShadow;\n";
#else
    return "#version 330 core\n";
#endif
}

ShaderProgram::~ShaderProgram() {
    if (id_ && gl::loaded()) gl::DeleteProgram(id_);
}

bool ShaderProgram::Build(const std::string& name, const char* vertex, const char* fragment, const std::string& defines) {
    Define(name, vertex, fragment, defines);
    return Ready();
}

void ShaderProgram::Define(const std::string& name, const char* vertex, const char* fragment, const std::string& defines) {
    name_ = name;
    vertex_ = vertex;
    fragment_ = fragment;
    defines_ = defines;
    tried_ = false;
}

bool ShaderProgram::Ready() {
    if (!tried_ && vertex_ && fragment_) {
        // Set before Link(), so a program that fails is not compiled and logged again on each
        // Use().
        tried_ = true;
        Link();
    }
    return ok();
}

void ShaderProgram::SetCacheFolder(const std::filesystem::path& folder) { program_cache::Folder() = folder; }

void ShaderProgram::Adopt(GLuint p) {
    if (id_) gl::DeleteProgram(id_);
    id_ = p;
    // Locations belong to one linked program; another may number the same uniforms differently.
    locations_.clear();
}

bool ShaderProgram::Link() {
    namespace pc = program_cache;
    const std::string head = Prelude() + defines_;
    const std::string vsSource = head + vertex_, fsSource = head + fragment_;
    // An empty path turns `keep` off below, so KeepNoBinary() skips both the load and the save.
    static const std::filesystem::path kNowhere;
    const std::filesystem::path& folder = keepsBinary_ ? pc::Folder() : kNowhere;
    const bool keep = !folder.empty() && gl::ProgramBinary && gl::GetProgramBinary && gl::ProgramParameteri &&
                      pc::DriverKeepsBinaries();
    pc::Key key;
    fromCache_ = false;
    if (keep) {
        key = pc::MakeKey(vsSource, fsSource, pc::DriverId());
        std::string why;
        // No binary and an empty `why` is a plain miss: it is neither counted nor logged.
        if (std::optional<pc::Binary> b = pc::Load(folder, key, why)) {
            GLuint p = gl::CreateProgram();
            gl::ProgramBinary(p, b->format, b->data.data(), static_cast<GLsizei>(b->data.size()));
            GLint ok = 0;
            gl::GetProgramiv(p, GL_LINK_STATUS, &ok);
            // A refused binary leaves an error behind (a format the driver no longer has).
            while (gl::GetError() != GL_NO_ERROR) {
            }
            if (ok) {
                Adopt(p);
                fromCache_ = true;
                ++pc::counts().loaded;
                return true;
            }
            gl::DeleteProgram(p);
            why = "refused by the driver";
            ++pc::counts().refused;
        } else if (!why.empty()) {
            ++pc::counts().ignored;
        }
        if (!why.empty()) LogInfo("program cache: " + pc::File(folder, key).string() + " ignored (" + why + "); compiling " + name_);
    }
    GLuint vs = Compile(GL_VERTEX_SHADER, vsSource, name_);
    GLuint fs = vs ? Compile(GL_FRAGMENT_SHADER, fsSource, name_) : 0;
    if (!vs || !fs) {
        if (vs) gl::DeleteShader(vs);
        return false;
    }
    GLuint p = gl::CreateProgram();
    gl::AttachShader(p, vs);
    gl::AttachShader(p, fs);
    // Takes effect at the next link, so it must come before LinkProgram.
    if (keep) gl::ProgramParameteri(p, GL_PROGRAM_BINARY_RETRIEVABLE_HINT, GL_TRUE);
    gl::LinkProgram(p);
    // An attached shader is only flagged here and goes away with its program, so this serves the
    // failed link below as well.
    gl::DeleteShader(vs);
    gl::DeleteShader(fs);
    GLint ok = 0;
    gl::GetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        GLint len = 0;
        gl::GetProgramiv(p, GL_INFO_LOG_LENGTH, &len);
        std::vector<char> log(static_cast<size_t>(len > 1 ? len : 1));
        gl::GetProgramInfoLog(p, static_cast<GLsizei>(log.size()), nullptr, log.data());
        LogError("shader " + name_ + " (link): " + log.data());
        gl::DeleteProgram(p);
        return false;
    }
    Adopt(p);
    if (keepsBinary_) ++pc::counts().compiled;
    if (keep) {
        GLint length = 0;
        gl::GetProgramiv(p, GL_PROGRAM_BINARY_LENGTH, &length);
        pc::Binary b;
        b.data.resize(static_cast<size_t>(std::max(0, length)));
        GLsizei written = 0;
        GLenum format = 0;
        if (length > 0) gl::GetProgramBinary(p, length, &written, &format, b.data.data());
        // Trims to the bytes really written; zero bytes skip the save, and a failed save still
        // leaves a usable program.
        b.data.resize(static_cast<size_t>(std::max(0, written)));
        b.format = format;
        std::string why;
        if (!b.data.empty() && !pc::Save(folder, key, b, why)) LogInfo("program cache: " + why);
    }
    return true;
}

void ShaderProgram::Use() {
    Ready();
    gl::UseProgram(id_);
}

GLint ShaderProgram::Location(const char* u) {
    auto it = locations_.find(u);
    if (it != locations_.end()) return it->second;
    GLint l = gl::GetUniformLocation(id_, u);
    // A name the program does not use gives -1, which is remembered too; glUniform calls ignore
    // that location.
    locations_.emplace(u, l);
    return l;
}

}  // namespace rs
