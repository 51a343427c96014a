// Preloaded into zorbix by the tests: libansilove cannot be found, as on a system without
// its package; every other library opens as usual.
#include <dlfcn.h>
#include <string_view>

namespace {

char refusal[] = "libansilove.so.1: cannot open shared object file: No such file or directory";
bool refused = false;

template <typename Pointer> Pointer Next(const char* name)
{
    return reinterpret_cast<Pointer>(dlsym(RTLD_NEXT, name));
}

} // namespace

extern "C" void* dlopen(const char* file, int mode) noexcept
{
    if (file != nullptr && std::string_view(file).find("libansilove") != std::string_view::npos) {
        refused = true;
        return nullptr;
    }
    return Next<void* (*)(const char*, int)>("dlopen")(file, mode);
}

extern "C" char* dlerror() noexcept
{
    if (refused) {
        refused = false;
        return refusal;
    }
    return Next<char* (*)()>("dlerror")();
}
