/*
 * Turns DOS attributes into pens and finds the bytes that lead from one pen to another. PenOf fits
 * the attribute to the colours the terminal has; PlanPen compares two such pens, resets first
 * where something cannot be switched off by itself, then adds what still differs. The caller keeps
 * the returned `next` as its new starting pen.
 */
#include "video/pen_change.h"

#include <cctype>
#include <vector>

#include "video/term_param.h"

namespace zorbix {
namespace {

// DOS colour numbers to ANSI ones.
constexpr int kAnsi[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// An ANSI SGR form, "CSI digits;... m", whose parameters may join others in one sequence.
bool IsSgr(const std::string& s)
{
    if (s.size() < 3 || s[0] != '\x1b' || s[1] != '[' || s.back() != 'm')
        return false;
    for (size_t i = 2; i + 1 < s.size(); ++i)
        if (!(std::isdigit(static_cast<unsigned char>(s[i])) || s[i] == ';'))
            return false;
    return true;
}

} // namespace

Pen PenOf(const TermCaps& caps, uint8_t attr)
{
    Pen p;
    const int fg = attr & 15;
    p.blink = (attr & 0x80) != 0;
    // With 16 colours or more, the upper palette half gives brightness, else bold does. Attribute
    // 0x1E gives foreground 11 without bold there, and 3 with bold on 8 colours.
    p.bold = fg >= 8 && !caps.ManyColours();
    if (caps.HasColours()) {
        p.fg = kAnsi[fg & 7] + (fg >= 8 && caps.ManyColours() ? 8 : 0);
        p.bg = kAnsi[(attr >> 4) & 7];
    }
    return p;
}

PenChange PlanPen(const TermCaps& caps, const Pen& at, bool at_known, const Pen& to)
{
    PenChange change;
    change.next = at;
    if (at_known && at == to)
        return change;
    Pen from = at;
    // Bold and blink end only with a reset.
    if (!at_known || (from.bold && !to.bold) || (from.blink && !to.blink)) {
        change.bytes = caps.sgr0;
        change.reset = true;
        // sgr0 drops the colours too, so the comparisons below start from a default pen and send
        // again what `to` needs.
        from = Pen{};
    }
    Pen next = from;
    std::vector<std::string> parts;
    const bool colours = caps.HasColours();
    if (colours && to.fg != from.fg) {
        parts.push_back(ExpandParams(caps.setaf, to.fg));
        next.fg = to.fg;
    }
    if (colours && to.bg != from.bg) {
        parts.push_back(ExpandParams(caps.setab, to.bg));
        next.bg = to.bg;
    }
    if (to.bold && !from.bold) {
        parts.push_back(caps.bold);
        next.bold = true;
    }
    if (to.blink && !from.blink) {
        parts.push_back(caps.blink);
        next.blink = true;
    }
    bool all_sgr = parts.size() > 1;
    for (const std::string& part : parts)
        all_sgr = all_sgr && IsSgr(part);
    if (all_sgr) {
        change.bytes += "\x1b[";
        // Cuts off the leading "ESC [" and the final "m": ESC[33m and ESC[1m join as ESC[33;1m.
        for (size_t i = 0; i < parts.size(); ++i)
            change.bytes += (i ? ";" : "") + parts[i].substr(2, parts[i].size() - 3);
        change.bytes += "m";
    } else {
        for (const std::string& part : parts)
            change.bytes += part;
    }
    change.next = next;
    return change;
}

} // namespace zorbix
