// The measures of the PC text screen and of the design painted on it.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace zorbix {

constexpr int kScreenRows = 25;
constexpr int kScreenCols = 80;
constexpr int kScreenCells = kScreenRows * kScreenCols;

// The design has a line for every row of the screen, the status row's included.
constexpr int kDesignRows = kScreenRows, kDesignCols = kScreenCols;
constexpr uint8_t kFullBlock = 219; // the placeholder character

// Design lines 1-25; entry 0 stays empty, so that a row is its own index.
using DesignLines = std::array<std::string, kDesignRows + 1>;

} // namespace zorbix
