// Where keys come from: the terminal, or a script in tests. Showing the screen is part of
// waiting for a key.
#pragma once

#include <deque>
#include <functional>
#include <initializer_list>
#include <stdexcept>
#include <string>

#include "video/key.h"
#include "video/screen.h"

namespace zorbix {

class Keyboard {
  public:
    virtual ~Keyboard() = default;
    // Shows `screen`, then blocks until a key comes.
    virtual Key Read(const Screen& screen) = 0;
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
    void Script(std::initializer_list<Key> keys) { keys_.insert(keys_.end(), keys); }
    void Push(Key key) { keys_.push_back(key); }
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
        if (on_read)
            on_read(screen);
        if (keys_.empty())
            throw ScriptEnd();
        ++reads;
        const Key key = keys_.front();
        keys_.pop_front();
        return key;
    }
    void Suspend() override { ++suspends; }
    void Resume() override { ++resumes; }

  private:
    std::deque<Key> keys_;
};

} // namespace zorbix
