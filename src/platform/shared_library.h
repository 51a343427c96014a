// A shared library opened at run time, for the features that only some runs need: every
// other run never maps it (nor what it pulls in).
#pragma once

#include <string>

namespace zorbix {

class SharedLibrary {
public:
    // Opens `soname` as the dynamic loader finds it; Error() says why when it could not.
    explicit SharedLibrary(const std::string& soname);
    ~SharedLibrary();
    SharedLibrary(const SharedLibrary&) = delete;
    SharedLibrary& operator=(const SharedLibrary&) = delete;

    bool IsOpen() const { return handle_ != nullptr; }
    // The address of the function `name`, or nullptr (Error() then says why, for the first).
    void* Symbol(const std::string& name);
    const std::string& Error() const { return error_; }

private:
    void* handle_ = nullptr;
    std::string error_;
};

// A function looked up by name, as the type its header declares: `Function<decltype(&f)>`.
template <typename Pointer> Pointer Function(SharedLibrary& library, const std::string& name)
{
    return reinterpret_cast<Pointer>(library.Symbol(name));
}

} // namespace zorbix
