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

// Thrown by the scripted keyboard when its keys have run out.
struct ScriptEnd : std::runtime_error {
    ScriptEnd() : std::runtime_error("script ran out of keys") {}
};

class ScriptedKeyboard : public Keyboard {
  public:
    void Script(std::initializer_list<Key> keys)
    {
        keys_.insert(keys_.end(), keys.begin(), keys.end());
    }
    void Push(Key key) { keys_.push_back(key); }
    // A mouse report, given to ReadInput; Read passes over it as the terminal does.
    void Push(const Mouse& mouse) { keys_.push_back(mouse); }
    void Push(const Input& input) { keys_.push_back(input); }
    void Type(const std::string& text) // each byte as a key of length 1
    {
        for (char ch : text)
            keys_.push_back(Char(static_cast<uint8_t>(ch)));
    }
    // A pause: the next timed wait gives up; untimed reads pass over it.
    void Pause() { keys_.push_back(Key{}); }
    size_t Left() const { return keys_.size(); }
    int reads = 0;
    int pauses = 0; // pauses a timed wait gave up on
    int suspends = 0, resumes = 0;
    std::vector<std::string> clipboard; // each text sent to the terminal's clipboard
    void SendToClipboard(const std::string& text) override { clipboard.push_back(text); }
    // Called with the screen as shown at each read, before the key is taken.
    std::function<void(const Screen&)> on_read;

    Key Read(const Screen& screen) override
    {
        for (;;) {
            const Input input = ReadInput(screen);
            if (!input.is_mouse)
                return input.key;
        }
    }
    Input ReadInput(const Screen& screen) override
    {
        while (!keys_.empty() && IsPause(keys_.front()))
            keys_.pop_front();
        if (on_read)
            on_read(screen);
        for (;;) {
            if (keys_.empty())
                throw ScriptEnd();
            ++reads;
            const Input input = keys_.front();
            keys_.pop_front();
            if (!input.is_mouse && input.key == kCtrlC && CtrlCEndsNow())
                throw TerminalSignal(SIGINT);
            if (auto taken = ForReader(input))
                return *taken; // as on the terminal: elsewhere Ctrl-C is no key
        }
    }
    std::optional<Key> ReadWithin(const Screen& screen, int) override
    {
        if (TakePause())
            return std::nullopt;
        return Read(screen);
    }
    std::optional<Input> ReadInputWithin(const Screen& screen, int) override
    {
        if (TakePause())
            return std::nullopt;
        return ReadInput(screen);
    }
    void Suspend() override { ++suspends; }
    void Resume() override { ++resumes; }

  private:
    static bool IsPause(const Input& input) { return !input.is_mouse && input.key.length == 0; }
    bool TakePause()
    {
        if (keys_.empty() || !IsPause(keys_.front()))
            return false;
        keys_.pop_front();
        ++pauses;
        return true;
    }
    std::deque<Input> keys_;
};

} // namespace zorbix
