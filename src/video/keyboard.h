// Where keys come from: the terminal, or a script in tests. Showing the screen is part of
// waiting for a key. Mouse reports go only to the routines that read with ReadInput; Read
// passes over them.
#pragma once

#include <deque>
#include <functional>
#include <initializer_list>
#include <stdexcept>
#include <string>

#include "video/key.h"
#include "video/mouse.h"
#include "video/screen.h"

namespace zorbix {

class Keyboard {
  public:
    virtual ~Keyboard() = default;
    // Shows `screen`, then blocks until a key comes.
    virtual Key Read(const Screen& screen) = 0;
    // As Read, but a mouse report comes back too. Without a mouse: a key.
    virtual Input ReadInput(const Screen& screen) { return Read(screen); }
    // Hand-over: give the terminal back before another program runs, and take it again.
    virtual void Suspend() {}
    virtual void Resume() {}
};

// Thrown by the scripted keyboard when its keys have run out.
struct ScriptEnd : std::runtime_error {
    ScriptEnd() : std::runtime_error("script ran out of keys") {}
};

class ScriptedKeyboard : public Keyboard {
  public:
    void Script(std::initializer_list<Key> keys) { keys_.insert(keys_.end(), keys.begin(), keys.end()); }
    void Push(Key key) { keys_.push_back(key); }
    // A mouse report, given to ReadInput; Read passes over it as the terminal does.
    void Push(const Mouse& mouse) { keys_.push_back(mouse); }
    void Push(const Input& input) { keys_.push_back(input); }
    void Type(const std::string& text) // each byte as a key of length 1
    {
        for (char ch : text)
            keys_.push_back(Char(static_cast<uint8_t>(ch)));
    }
    size_t Left() const { return keys_.size(); }
    int reads = 0;
    int suspends = 0, resumes = 0;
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
        if (on_read)
            on_read(screen);
        if (keys_.empty())
            throw ScriptEnd();
        ++reads;
        const Input input = keys_.front();
        keys_.pop_front();
        return input;
    }
    void Suspend() override { ++suspends; }
    void Resume() override { ++resumes; }

  private:
    std::deque<Input> keys_;
};

} // namespace zorbix
