// Where keys come from: the terminal, or a script in tests. Showing the screen is part of
// waiting for a key.
#pragma once

#include <deque>
#include <functional>
#include <csignal>
#include <initializer_list>
#include <optional>
#include <stdexcept>
#include <string>

#include "video/key.h"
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

// Ctrl-C as a key: ends the program only where a way out is wanted (`CtrlCEnds`).
constexpr Key kCtrlC = Char(3);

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
    // Hand-over: give the terminal back before another program runs, and take it again.
    virtual void Suspend() {}
    virtual void Resume() {}
    // While on, Ctrl-C throws TerminalSignal(SIGINT) from Read; elsewhere it is no key.
    void CtrlCEnds(bool on) { ctrl_c_ends_ = on; }
    bool CtrlCEndsNow() const { return ctrl_c_ends_; }

  private:
    bool ctrl_c_ends_ = false;
};

// Thrown by the scripted keyboard when its keys have run out.
struct ScriptEnd : std::runtime_error {
    ScriptEnd() : std::runtime_error("script ran out of keys") {}
};

class ScriptedKeyboard : public Keyboard {
  public:
    void Script(std::initializer_list<Key> keys) { keys_.insert(keys_.end(), keys); }
    void Push(Key key) { keys_.push_back(key); }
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
    // Called with the screen as shown at each read, before the key is taken.
    std::function<void(const Screen&)> on_read;

    Key Read(const Screen& screen) override
    {
        while (!keys_.empty() && keys_.front().length == 0)
            keys_.pop_front();
        if (on_read)
            on_read(screen);
        for (;;) {
            if (keys_.empty())
                throw ScriptEnd();
            ++reads;
            const Key key = keys_.front();
            keys_.pop_front();
            if (key != kCtrlC)
                return key;
            if (CtrlCEndsNow())
                throw TerminalSignal(SIGINT);
            // as on the terminal: elsewhere Ctrl-C is no key
        }
    }
    std::optional<Key> ReadWithin(const Screen& screen, int) override
    {
        if (!keys_.empty() && keys_.front().length == 0) {
            keys_.pop_front();
            ++pauses;
            return std::nullopt;
        }
        return Read(screen);
    }
    void Suspend() override { ++suspends; }
    void Resume() override { ++resumes; }

  private:
    std::deque<Key> keys_;
};

} // namespace zorbix
