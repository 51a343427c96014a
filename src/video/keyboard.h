// Where keys come from: the terminal, or a script in tests. Showing the screen is part of
// waiting for a key. Mouse reports go only to the routines that read with ReadInput; Read
// passes over them.
#pragma once

#include <csignal>
#include <deque>
#include <functional>
#include <initializer_list>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "video/key.h"
#include "video/mouse.h"
#include "video/screen.h"

namespace zorbix {

// A termination signal, a hang-up or a Ctrl-C that ends the program arrived while waiting for
// a key; the key loop unwinds to main, which ends with 128 + signo.
struct TerminalSignal : std::runtime_error {
    explicit TerminalSignal(int number)
        : std::runtime_error("terminated by signal " + std::to_string(number)), signo(number)
    {
    }
    int signo;
};

class Keyboard {
  public:
    virtual ~Keyboard() = default;
    // Shows `screen`, then blocks until a key comes.
    virtual Key Read(const Screen& screen) = 0;
    // As Read, but gives up after `milliseconds` without a key (the editor's idle work).
    virtual std::optional<Key> ReadWithin(const Screen& screen, int milliseconds)
    {
        (void)milliseconds;
        return Read(screen);
    }
    // As Read and ReadWithin, but a mouse report comes back too. Without a mouse: a key.
    virtual Input ReadInput(const Screen& screen) { return Read(screen); }
    virtual std::optional<Input> ReadInputWithin(const Screen& screen, int milliseconds)
    {
        if (auto key = ReadWithin(screen, milliseconds))
            return Input(*key);
        return std::nullopt;
    }
    // Hand-over: give the terminal back before another program runs, and take it again.
    virtual void Suspend() {}
    virtual void Resume() {}
    // While on, Ctrl-C throws TerminalSignal(SIGINT) from Read; elsewhere it is no key.
    void CtrlCEnds(bool on) { ctrl_c_ends_ = on; }
    bool CtrlCEndsNow() const { return ctrl_c_ends_; }
    // Keys that come only to the reads that ask for them (the design surface's block and
    // word keys), handed down by the one reader that takes them. Elsewhere a modified arrow
    // among them is the plain arrow, and any other is no key.
    void OwnKeys(std::span<const Key> keys) { own_keys_ = keys; }
    // While on, the reads get the own keys as they are.
    void TakeOwnKeys(bool on) { taking_own_keys_ = on; }
    // What a reader gets of a decoded input; nullopt when it is no key for this reader.
    std::optional<Input> ForReader(const Input& input) const
    {
        if (input.is_mouse || taking_own_keys_)
            return input;
        if (auto plain = PlainKey(input.key))
            return Input(*plain);
        for (const Key& own : own_keys_)
            if (own == input.key)
                return std::nullopt;
        return input;
    }
    // A copied block's text (UTF-8) for the terminal's own clipboard, where it has one.
    virtual void SendToClipboard(const std::string& text) { (void)text; }

  private:
    bool ctrl_c_ends_ = false;
    std::span<const Key> own_keys_;
    bool taking_own_keys_ = false;
};

} // namespace zorbix
