#include "video/term_param.h"

#include <array>
#include <cctype>
#include <climits>
#include <cstdio>

namespace zorbix {
namespace {

// As deep as the curses library's: a push beyond is lost, a pop from empty gives 0.
class Stack {
  public:
    void Push(int v)
    {
        if (size_ < values_.size())
            values_[size_++] = v;
    }
    int Pop() { return size_ == 0 ? 0 : values_[--size_]; }

  private:
    std::array<int, 20> values_{};
    size_t size_ = 0;
};

bool IsDigit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

// Past the matching %e (when `stop_at_else`) or %; of this level; `at` is after the %t or %e.
size_t SkipBranch(std::string_view cap, size_t at, bool stop_at_else)
{
    int level = 0;
    while (at < cap.size()) {
        if (cap[at] == '%' && at + 1 < cap.size()) {
            const char c = cap[at + 1];
            at += 2;
            if (c == '?') {
                ++level;
            } else if (c == ';') {
                if (level == 0)
                    return at;
                --level;
            } else if (c == 'e' && level == 0 && stop_at_else) {
                return at;
            }
        } else {
            ++at;
        }
    }
    return at;
}

// A printf conversion: flags (a '-' only after ':'), width, precision; `at` is after the '%'.
// Returns the format, "" where there is none here.
std::string ParseFormat(std::string_view cap, size_t& at)
{
    std::string format = "%";
    bool minus = false;
    for (size_t i = at; i < cap.size(); ++i) {
        const char c = cap[i];
        if (c == 'd' || c == 'o' || c == 'x' || c == 'X' || c == 's') {
            if (format.size() == 1 && !minus)
                return ""; // a plain conversion: the caller handles it
            format += c == 's' ? 'd' : c; // numbers only are ever passed
            at = i;
            return format;
        }
        if (c == ':') {
            minus = true;
        } else if (c == '-' && minus) {
            format += c;
        } else if (IsDigit(c) || c == '.' || c == '#' || c == ' ') {
            format += c;
        } else {
            return "";
        }
    }
    return "";
}

// The operators on the two values on top of the stack; nothing for other characters.
void Arithmetic(char op, Stack& stack)
{
    if (std::string_view("+-*/m&|^=><AO").find(op) == std::string_view::npos)
        return;
    const int y = stack.Pop(), x = stack.Pop();
    // Wrapping, as the machine does: a hostile description must not overflow.
    const auto ux = static_cast<unsigned>(x), uy = static_cast<unsigned>(y);
    const bool divides = y != 0 && !(x == INT_MIN && y == -1);
    int v = 0;
    switch (op) {
    case '+': v = static_cast<int>(ux + uy); break;
    case '-': v = static_cast<int>(ux - uy); break;
    case '*': v = static_cast<int>(ux * uy); break;
    case '/': v = divides ? x / y : 0; break;
    case 'm': v = divides ? x % y : 0; break;
    case '&': v = x & y; break;
    case '|': v = x | y; break;
    case '^': v = x ^ y; break;
    case '=': v = x == y; break;
    case '>': v = x > y; break;
    case '<': v = x < y; break;
    case 'A': v = x && y; break;
    default: v = x || y; break; // 'O'
    }
    stack.Push(v);
}

} // namespace

std::string ExpandParams(std::string_view cap, int a, int b)
{
    std::array<int, 9> params = {a, b};
    std::array<int, 26> dynamic{}, fixed{};
    Stack stack;
    std::string out;
    for (size_t i = 0; i < cap.size(); ++i) {
        if (cap[i] != '%' || i + 1 >= cap.size()) {
            out += cap[i];
            continue;
        }
        ++i;
        size_t at = i;
        if (const std::string format = ParseFormat(cap, at); !format.empty()) {
            char text[64];
            const int n = std::snprintf(text, sizeof text, format.c_str(), stack.Pop());
            if (n > 0)
                out.append(text, static_cast<size_t>(n) < sizeof text ? static_cast<size_t>(n) : sizeof text - 1);
            i = at;
            continue;
        }
        const char c = cap[i];
        const char next = i + 1 < cap.size() ? cap[i + 1] : '\0';
        switch (c) {
        case '%': out += '%'; break;
        case 'd': case 's': out += std::to_string(stack.Pop()); break;
        case 'o': case 'x': case 'X': {
            char text[32];
            std::snprintf(text, sizeof text, c == 'o' ? "%o" : c == 'x' ? "%x" : "%X", stack.Pop());
            out += text;
            break;
        }
        case 'c': {
            const int v = stack.Pop();
            out += static_cast<char>(v == 0 ? 0200 : v); // a NUL would end the string
            break;
        }
        case 'p':
            if (next >= '1' && next <= '9')
                stack.Push(params[static_cast<size_t>(next - '1')]);
            ++i;
            break;
        case 'P': case 'g':
            if (std::isalpha(static_cast<unsigned char>(next))) {
                int& var = std::islower(static_cast<unsigned char>(next))
                               ? dynamic[static_cast<size_t>(next - 'a')]
                               : fixed[static_cast<size_t>(next - 'A')];
                if (c == 'P')
                    var = stack.Pop();
                else
                    stack.Push(var);
            }
            ++i;
            break;
        case '\'':
            stack.Push(static_cast<unsigned char>(next));
            i += 2; // the character and the closing quote
            break;
        case '{': {
            int number = 0;
            ++i;
            while (i < cap.size() && IsDigit(cap[i]))
                number = static_cast<int>(static_cast<unsigned>(number) * 10u +
                                          static_cast<unsigned>(cap[i++] - '0'));
            stack.Push(number); // `i` is at the closing brace
            break;
        }
        case 'l': stack.Pop(); stack.Push(0); break; // a string's length: no strings here
        case '!': stack.Push(stack.Pop() ? 0 : 1); break;
        case '~': stack.Push(~stack.Pop()); break;
        case 'i': ++params[0]; ++params[1]; break;
        case 't':
            if (stack.Pop() == 0)
                i = SkipBranch(cap, i + 1, true) - 1;
            break;
        case 'e': i = SkipBranch(cap, i + 1, false) - 1; break;
        default: Arithmetic(c, stack); break; // %? and %; only mark the branches
        }
    }
    return out;
}

} // namespace zorbix
