/*
 * Draws a design as a PNG through libansilove, which is opened at run time if its header was there
 * at build time; without the header the one function left just throws. The design becomes pairs of
 * character and attribute, the library renders them into memory of its own, and the result is
 * copied out before the context is cleaned. Failures to load, start or render end in
 * std::runtime_error.
 */
#include "export/png_picture.h"

#include <cstdint>
#include <stdexcept>
#include <string>

#if __has_include(<ansilove.h>)
#include <ansilove.h>

#include "formats/text.h"
#include "platform/shared_library.h"
#endif

namespace zorbix {

#if __has_include(<ansilove.h>)
namespace {

constexpr int kRows = kDesignRows;
constexpr int kCols = kDesignCols;
constexpr uint8_t kDesignAttribute = 0x17; // white on blue

// The runtime package carries the library's major version in its name, as its soname does.
std::string Soname()
{
    // The version comes from the header compiled against, so the library loaded has the interface
    // the pointers are typed for: major 1 asks for libansilove.so.1.
    return "libansilove.so." + std::to_string(ANSILOVE_VERSION_MAJOR);
}
std::string Package()
{
    return "libansilove" + std::to_string(ANSILOVE_VERSION_MAJOR);
}

// The few functions a PNG needs, typed as the installed header declares them.
struct Ansilove {
    // The lookups run before the check in the body, even when the library did not open. Past the
    // constructor all four pointers are set.
    explicit Ansilove(SharedLibrary& library)
        : init(Function<decltype(&ansilove_init)>(library, "ansilove_init")),
          binary(Function<decltype(&ansilove_binary)>(library, "ansilove_binary")),
          error(Function<decltype(&ansilove_error)>(library, "ansilove_error")),
          clean(Function<decltype(&ansilove_clean)>(library, "ansilove_clean"))
    {
        if (!library.IsOpen() || !init || !binary || !error || !clean)
            throw std::runtime_error("PNG output needs libansilove (Debian package " +
                                     Package() + "): " + library.Error());
    }
    decltype(&ansilove_init) init;
    decltype(&ansilove_binary) binary;
    decltype(&ansilove_error) error;
    decltype(&ansilove_clean) clean;
};

} // namespace

std::string PngPicture(const ScreenFileText& screen)
{
    // Declared before the pointers taken from it, and alive until the function returns, past the
    // last call through them.
    SharedLibrary library(Soname());
    const Ansilove ansilove(library);
    // libansilove's binary form: character and attribute byte per cell, 80 cells a row.
    std::string cells;
    for (int row = 1; row <= kRows; ++row)
        for (char ch : DesignLineOf(screen.lines[static_cast<size_t>(row)])) {
            cells += ch;
            cells += static_cast<char>(kDesignAttribute);
        }
    ansilove_ctx ctx{};
    ansilove_options options{};
    if (ansilove.init(&ctx, &options) != 0)
        throw std::runtime_error("cannot start the PNG renderer");
    // The context only borrows the bytes of cells, which must not grow or go away while it points
    // there.
    ctx.buffer = reinterpret_cast<uint8_t*>(cells.data());
    ctx.length = cells.size();
    ctx.maplen = 0; // the buffer is ours, not a mapped file
    options.columns = kCols;
    options.font = ANSILOVE_FONT_CP437;
    // Nine pixels a character: 80 x 9 gives the width of 720.
    options.bits = 9;
    const int status = ansilove.binary(&ctx, &options);
    std::string png;
    // Copied now because the clean-up below releases the library's picture.
    if (status == 0 && ctx.png.buffer != nullptr && ctx.png.length > 0)
        png.assign(reinterpret_cast<const char*>(ctx.png.buffer),
                   static_cast<size_t>(ctx.png.length));
    const char* error = status == 0 ? nullptr : ansilove.error(&ctx);
    const std::string reason = error != nullptr ? error : "";
    // The string frees its own bytes, so they are detached before the library cleans up.
    ctx.buffer = nullptr;
    ansilove.clean(&ctx);
    // Covers both failures: png stays empty on an error status and on a success without bytes.
    if (png.empty())
        throw std::runtime_error("cannot render the PNG: " +
                                 (reason.empty() ? std::string("no picture") : reason));
    return png;
}

#else

std::string PngPicture(const ScreenFileText&)
{
    throw std::runtime_error("PNG output needs libansilove, and this zorbix was built without "
                             "its header (Debian package libansilove-dev)");
}

#endif

} // namespace zorbix
