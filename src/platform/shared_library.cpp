#include "platform/shared_library.h"

#include <dlfcn.h>

namespace zorbix {
namespace {

std::string LastError(const std::string& fallback)
{
    const char* text = dlerror();
    return text != nullptr ? text : fallback;
}

} // namespace

SharedLibrary::SharedLibrary(const std::string& soname)
{
    // Never unmapped: a library may keep memory of its own in statics to the end (libgd's
    // caches), and that must stay reachable.
    handle_ = dlopen(soname.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
    if (handle_ == nullptr)
        error_ = LastError(soname + ": cannot be opened");
}

SharedLibrary::~SharedLibrary()
{
    if (handle_ != nullptr)
        dlclose(handle_);
}

void* SharedLibrary::Symbol(const std::string& name)
{
    if (handle_ == nullptr)
        return nullptr;
    dlerror(); // a null symbol is only an error when dlerror says so
    void* address = dlsym(handle_, name.c_str());
    if (address == nullptr && error_.empty()) // the first fault is the one to tell
        error_ = LastError(name + ": not found");
    return address;
}

} // namespace zorbix
