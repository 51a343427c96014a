// The keyboard of the headless tests, benchmarks and fuzz targets: a script of keys, mouse
// reports and pauses, read as the terminal's would be; it throws ScriptEnd when it runs dry.
#pragma once

#include <csignal>
#include <deque>
#include <functional>
#include <initializer_list>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "video/keyboard.h"

namespace zorbix {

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
