/*
 * Turns a pair of GLSL sources into one linked GL program and finds its uniforms by name. Build
 * puts the version line and the defines in front of both sources, compiles them one after the
 * other and links them, logging the driver's message at whichever step fails. A program already
 * held is replaced only once the new one has linked. Uniform locations are looked up on first use
 * and remembered until the next successful Build.
 */
#include "platform/render/shader.h"

#include <vector>

#include "platform/log/log.h"

namespace rs {

namespace {
// Returns 0 on failure, after logging the message and deleting the shader. On success the caller
// owns the shader and must delete it.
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
        // At least one zeroed byte, so data() is a valid empty string even when the driver reports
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

// GLSL wants #version before anything else, so this text has to lead the source. ES gives fragment
// floats and sampler2DShadow no default precision, hence the extra lines there.
std::string ShaderProgram::Prelude() {
#if defined(__EMSCRIPTEN__) || defined(__ANDROID__) || defined(RS_GLES)
    return "#version 300 es\nprecision highp float;\nprecision highp int;\nprecision highp sampler2DShadow;\n";
#else
    return "#version 330 core\n";
#endif
}

ShaderProgram::~ShaderProgram() {
    if (id_ && gl::loaded()) gl::DeleteProgram(id_);
}

bool ShaderProgram::Build(const std::string& name, const char* vertex, const char* fragment, const std::string& defines) {
    name_ = name;
    std::string head = Prelude() + defines;
    GLuint vs = Compile(GL_VERTEX_SHADER, head + vertex, name);
    GLuint fs = vs ? Compile(GL_FRAGMENT_SHADER, head + fragment, name) : 0;
    if (!vs || !fs) {
        if (vs) gl::DeleteShader(vs);
        return false;
    }
    GLuint p = gl::CreateProgram();
    gl::AttachShader(p, vs);
    gl::AttachShader(p, fs);
    gl::LinkProgram(p);
    // Deleting an attached shader only marks it; GL keeps it until the program is deleted, so this
    // is right whether or not the link worked.
    gl::DeleteShader(vs);
    gl::DeleteShader(fs);
    GLint ok = 0;
    gl::GetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        GLint len = 0;
        gl::GetProgramiv(p, GL_INFO_LOG_LENGTH, &len);
        std::vector<char> log(static_cast<size_t>(len > 1 ? len : 1));
        gl::GetProgramInfoLog(p, static_cast<GLsizei>(log.size()), nullptr, log.data());
        LogError("shader " + name + " (link): " + log.data());
        gl::DeleteProgram(p);
        return false;
    }
    // Uniform locations belong to one linked program, so the remembered ones must go together with
    // the old id.
    if (id_) gl::DeleteProgram(id_);
    id_ = p;
    locations_.clear();
    return true;
}

// The Set functions write to whichever program is current, so call this before them.
void ShaderProgram::Use() const { gl::UseProgram(id_); }

// A name the program lacks, or that the driver dropped as unused, gives -1. That is remembered
// too, and glUniform calls ignore -1, so setting such a uniform does nothing.
GLint ShaderProgram::Location(const char* u) {
    auto it = locations_.find(u);
    if (it != locations_.end()) return it->second;
    GLint l = gl::GetUniformLocation(id_, u);
    locations_.emplace(u, l);
    return l;
}

}  // namespace rs
