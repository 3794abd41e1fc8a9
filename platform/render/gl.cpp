#include "platform/render/gl.h"

#include <SDL2/SDL.h>

#include <ctime>

namespace rs::gl {

#define RS_GL_DEFINE(name, upper) PFNGL##upper##PROC name = nullptr;
RS_GL_FUNCTIONS(RS_GL_DEFINE)
#undef RS_GL_DEFINE

namespace {
bool gLoaded = false;
uint64_t gDriverNs = 0;

// The driver's own entry points; rs::gl's names point at timed calls of these.
namespace real {
#define RS_GL_DEFINE_REAL(name, upper) PFNGL##upper##PROC name = nullptr;
RS_GL_FUNCTIONS(RS_GL_DEFINE_REAL)
#undef RS_GL_DEFINE_REAL
}  // namespace real

struct InDriver {
    uint64_t start = MonotonicNanoseconds();
    ~InDriver() { gDriverNs += MonotonicNanoseconds() - start; }
};

template <class F>
struct Timed;
template <class R, class... A>
struct Timed<R(APIENTRYP)(A...)> {
    template <R(APIENTRYP* Real)(A...)>
    static R APIENTRY Call(A... a) {
        InDriver timing;
        return (*Real)(a...);
    }
};
}  // namespace

uint64_t MonotonicNanoseconds() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<uint64_t>(t.tv_sec) * 1000000000ull + static_cast<uint64_t>(t.tv_nsec);
}

uint64_t driverNanoseconds() { return gDriverNs; }
void AddDriverNanoseconds(uint64_t ns) { gDriverNs += ns; }

bool Load(std::string* missing) {
    std::string absent;
#define RS_GL_LOAD(name, upper)                                                                     \
    real::name = reinterpret_cast<PFNGL##upper##PROC>(SDL_GL_GetProcAddress("gl" #name));          \
    name = real::name ? &Timed<PFNGL##upper##PROC>::Call<&real::name> : nullptr;                   \
    if (!name) absent += (absent.empty() ? "gl" : ", gl") + std::string(#name);
    RS_GL_FUNCTIONS(RS_GL_LOAD)
#undef RS_GL_LOAD
    if (missing) *missing = absent;
    gLoaded = absent.empty();
    return gLoaded;
}

bool loaded() { return gLoaded; }

}  // namespace rs::gl
