/*
 * Defines the function pointers the header lists and fills them by name through SDL, which needs a
 * current context.
 */
#include "platform/render/gl.h"

#include <SDL2/SDL.h>

namespace rs::gl {

#define RS_GL_DEFINE(name, upper) PFNGL##upper##PROC name = nullptr;
RS_GL_FUNCTIONS(RS_GL_DEFINE)
RS_GL_OPTIONAL_FUNCTIONS(RS_GL_DEFINE)
#undef RS_GL_DEFINE

namespace {
bool gLoaded = false;
}

bool Load(std::string* missing) {
    std::string absent;
// Each missing name is appended to one list, so a failure reports them together, as in "glClear,
// glViewport".
#define RS_GL_LOAD(name, upper)                                                              \
    name = reinterpret_cast<PFNGL##upper##PROC>(SDL_GL_GetProcAddress("gl" #name));         \
    if (!name) absent += (absent.empty() ? "gl" : ", gl") + std::string(#name);
    RS_GL_FUNCTIONS(RS_GL_LOAD)
#undef RS_GL_LOAD
#define RS_GL_LOAD_OPTIONAL(name, upper) \
    name = reinterpret_cast<PFNGL##upper##PROC>(SDL_GL_GetProcAddress("gl" #name));
    RS_GL_OPTIONAL_FUNCTIONS(RS_GL_LOAD_OPTIONAL)
#undef RS_GL_LOAD_OPTIONAL
    if (missing) *missing = absent;
    // Absent optional functions stay null without affecting this result.
    gLoaded = absent.empty();
    return gLoaded;
}

bool loaded() { return gLoaded; }

}  // namespace rs::gl
