// The figures of the Draw menu that wait for Enter: any of the three kinds, each at most once
// (a Draw command while one waits moves the anchor and adds its kind).
#pragma once

#include <cstdint>

namespace zorbix {

// The Draw menu's items, in its order.
enum class FigureKind { Box, VerticalLine, HorizontalLine };

class Figures {
  public:
    void Add(FigureKind kind) { bits_ |= Bit(kind); }
    void Remove(FigureKind kind) { bits_ &= static_cast<uint8_t>(~Bit(kind)); }
    bool Has(FigureKind kind) const { return (bits_ & Bit(kind)) != 0; }
    bool Any() const { return bits_ != 0; } // draw mode
    bool operator==(const Figures&) const = default;

  private:
    static constexpr uint8_t Bit(FigureKind kind)
    {
        return static_cast<uint8_t>(1U << static_cast<unsigned>(kind));
    }
    uint8_t bits_ = 0;
};

} // namespace zorbix
