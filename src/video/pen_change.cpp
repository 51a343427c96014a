#include "video/pen_change.h"

#include <cctype>
#include <optional>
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

namespace {

// Joins SGR forms into one sequence; anything else goes out as it is.
std::string Joined(const std::vector<std::string>& parts)
{
    bool all_sgr = parts.size() > 1;
    for (const std::string& part : parts)
        all_sgr = all_sgr && IsSgr(part);
    std::string bytes;
    if (all_sgr) {
        bytes = "\x1b[";
        for (size_t i = 0; i < parts.size(); ++i)
            bytes += (i ? ";" : "") + parts[i].substr(2, parts[i].size() - 3);
        bytes += "m";
    } else {
        for (const std::string& part : parts)
            bytes += part;
    }
    return bytes;
}

// From `at` to the terminal pen `to` (reverse video as `to` has it); nothing where a reverse
// video the terminal cannot switch is wanted.
std::optional<PenChange> Change(const TermCaps& caps, const Pen& at, bool at_known, const Pen& to)
{
    if (to.rev && caps.rev.empty())
        return std::nullopt;
    PenChange change;
    Pen from = at;
    // Bold and blink end only with a reset, and so does reverse video without its own end.
    if (!at_known || (from.bold && !to.bold) || (from.blink && !to.blink) ||
        (from.rev && !to.rev && caps.RevOff().empty())) {
        change.bytes = caps.sgr0;
        change.reset = true;
        from = Pen{};
    }
    Pen next = from;
    std::vector<std::string> parts;
    if (to.rev != from.rev) {
        parts.push_back(to.rev ? caps.rev : caps.RevOff());
        next.rev = to.rev;
    }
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
    change.bytes += Joined(parts);
    change.next = next;
    return change;
}

} // namespace

PenChange PlanPen(const TermCaps& caps, const Pen& at, bool at_known, const Pen& to, bool erase)
{
    if (at_known && at.Visible() == to && !(erase && at.rev))
        return PenChange{"", at, false};
    std::optional<PenChange> plain = Change(caps, at, at_known, to);
    // The same colours in reverse video, where that is shorter: a shadow beside a box, in the
    // same two colours the other way round. Only for the eight base colours, never bright,
    // bold or blinking ones, whose brightness a terminal may give to either colour, and never
    // for erasing, which takes the background as the terminal sees it.
    if (!erase && !to.bold && !to.blink && to.fg >= 0 && to.fg < 8 && to.bg >= 0 && to.bg < 8 &&
        caps.HasColours()) {
        const std::optional<PenChange> reversed =
            Change(caps, at, at_known, Pen{to.bg, to.fg, false, false, true});
        if (reversed && reversed->bytes.size() < plain->bytes.size())
            return *reversed;
    }
    return *plain;
}

} // namespace zorbix
