// Terminal input to Key: UTF-8 bytes, control bytes and escape sequences as they come from
// the terminal, plus the keys that the terminal library already recognised.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <string>

#include "video/key.h"

namespace zorbix {

// Keys the terminal library decodes by itself (terminfo); the backend maps its codes here.
enum class TermKey {
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    Home,
    Up,
    PgUp,
    Left,
    Right,
    End,
    Down,
    PgDn,
    Ins,
    Del,
    Enter,
    Backspace,
    Other,
};

std::optional<Key> KeyOf(TermKey key);

class KeyDecoder {
  public:
    // One input byte. `more_follows` says whether further bytes were already waiting when it
    // came: a lone Esc is a key, an Esc with bytes right behind it starts a sequence.
    void Byte(uint8_t byte, bool more_follows);
    void Term(TermKey key);
    // Off: bytes of 128 and above are characters of the locale's own single-byte set.
    void UseUtf8(bool on) { utf8_ = on; }
    // The next decoded key, if any.
    std::optional<Key> Next();
    bool Empty() const { return keys_.empty(); }

  private:
    void Emit(Key key) { keys_.push_back(key); }
    void FinishSequence(uint8_t final_byte);
    void Utf8(uint8_t byte);

    enum class State { Ground, Escape, Csi, Ss3 } state_ = State::Ground;
    std::string params_;
    char32_t code_point_ = 0;
    int utf8_left_ = 0;
    bool utf8_ = true;
    std::deque<Key> keys_;
};

} // namespace zorbix
