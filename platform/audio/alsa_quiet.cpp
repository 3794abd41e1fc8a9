#include "platform/audio/alsa_quiet.h"

#include <dlfcn.h>

namespace rs {
namespace {

// alsa-lib's own types, declared here so that its headers are not needed.
using ErrorHandler = void (*)(const char* file, int line, const char* function, int err, const char* fmt, ...);
using SetErrorHandler = int (*)(ErrorHandler handler);

void Drop(const char*, int, const char*, int, const char*, ...) {}

// The library stays loaded for the rest of the process once found: SDL may unload its own
// handle and load it again, and the handler must stay in the copy it gets.
SetErrorHandler Setter() {
    static SetErrorHandler set = [] {
        void* lib = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
        return lib ? reinterpret_cast<SetErrorHandler>(dlsym(lib, "snd_lib_error_set_handler")) : nullptr;
    }();
    return set;
}

}  // namespace

AlsaQuiet::AlsaQuiet() {
    if (SetErrorHandler set = Setter()) active_ = set(&Drop) == 0;
}

AlsaQuiet::~AlsaQuiet() {
    // A null handler is alsa-lib's default one, which prints to stderr.
    if (active_) Setter()(nullptr);
}

}  // namespace rs
