#include "Libav.h"

#include <cassert>
#include <mutex>

#include <dlfcn.h>

namespace wimmelfeld {

namespace {

#define WIMMELFELD_TEXT(Value) #Value
#define WIMMELFELD_SONAME(Base, Major) "lib" Base ".so." WIMMELFELD_TEXT(Major)

struct TLoaded {
    TLibav Functions;
    std::string Error;
};

TLoaded Load() {
    TLoaded Result;
    // In the order of their dependencies; each keeps its symbols to itself (RTLD_LOCAL), so
    // that nothing else in the process can bind to them by chance.
    void* Util = nullptr;
    void* Codec = nullptr;
    void* Format = nullptr;
    void* Scale = nullptr;
    const struct {
        void** Handle;
        const char* Name;
    } Libraries[] = {
        {&Util, WIMMELFELD_SONAME("avutil", LIBAVUTIL_VERSION_MAJOR)},
        {&Codec, WIMMELFELD_SONAME("avcodec", LIBAVCODEC_VERSION_MAJOR)},
        {&Format, WIMMELFELD_SONAME("avformat", LIBAVFORMAT_VERSION_MAJOR)},
        {&Scale, WIMMELFELD_SONAME("swscale", LIBSWSCALE_VERSION_MAJOR)},
    };
    for (const auto& Library : Libraries) {
        *Library.Handle = dlopen(Library.Name, RTLD_NOW | RTLD_LOCAL);
        if (!*Library.Handle) {
            const char* Reason = dlerror();
            Result.Error = std::string("cannot load ") + Library.Name + ": " +
                           (Reason ? Reason : "unknown reason");
            return Result;
        }
    }
#define WIMMELFELD_LIBAV_FIND(Library, Name)                                                       \
    if (Result.Error.empty()) {                                                                    \
        Result.Functions.Name = reinterpret_cast<decltype(&::Name)>(dlsym(Library, #Name));        \
        if (!Result.Functions.Name)                                                                \
            Result.Error = "cannot find " #Name " in FFmpeg's libraries";                          \
    }
    WIMMELFELD_LIBAV_FUNCTIONS(WIMMELFELD_LIBAV_FIND)
#undef WIMMELFELD_LIBAV_FIND
    // The libraries stay loaded for the rest of the process: an encoder's threads and
    // tables may outlive any one film.
    return Result;
}

const TLoaded& Loaded() {
    static const TLoaded Value = Load(); // thread-safe once
    return Value;
}

} // namespace

const std::string& LoadLibav() {
    return Loaded().Error;
}

const TLibav& Av() {
    assert(Loaded().Error.empty());
    return Loaded().Functions;
}

} // namespace wimmelfeld
