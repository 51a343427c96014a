// Terminal input to Key: UTF-8 bytes, control bytes and escape sequences as they come from
// the terminal, plus the keys that the terminal library already recognised; mouse reports
// (the xterm protocol, in its SGR and its legacy encoding) become Mouse.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <string>

#include "video/key.h"
#include "video/mouse.h"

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
    ShiftUp,
    ShiftDown,
    ShiftLeft,
    ShiftRight,
    CtrlLeft,
    CtrlRight,
    Other,
};

std::optional<Key> KeyOf(TermKey key);

class KeyDecoder {
  public:
    // One input byte, as it came from the terminal. An Esc is held back: it may start a
    // sequence, and only the bytes after it (or a pause) tell.
    void Byte(uint8_t byte);
    // No byte came within the escape delay: a held Esc is the Esc key, and a sequence cut
    // short is dropped whole.
    void Pause();
    // What is held back waiting for the next byte.
    enum class Held { Nothing, Esc, Sequence };
    Held Holding() const;
    void Term(TermKey key);
    // The terminal library matched the start of a mouse report by itself ("ESC [ <" when
    // `sgr`, else "ESC [ M"); the rest of the report follows as bytes.
    void MousePrefix(bool sgr);
    // Off: bytes of 128 and above are characters of the locale's own single-byte set.
    void UseUtf8(bool on) { utf8_ = on; }
    // The next decoded key, if any; mouse reports on the way are dropped.
    std::optional<Key> Next();
    // The next key or mouse report, if any.
    std::optional<Input> NextInput();
    bool Empty() const { return keys_.empty(); }

  private:
    void Emit(Input input) { keys_.push_back(input); }
    void Ground(uint8_t byte);
    void StartSequence();
    // Whatever is held is over: a held Esc was the Esc key, a sequence is dropped.
    void EndHeld();
    void FinishSequence(uint8_t final_byte);
    void SgrMouse(bool release);
    void LegacyMouse();
    void Utf8(uint8_t byte);

    // Linux: "ESC [ [" and a letter for F1-F5.
    enum class State { Ground, Escape, Csi, Ss3, Linux, Legacy } state_ = State::Ground;
    std::string params_;
    bool overlong_ = false; // a sequence with more parameters than any of ours: dropped
    char32_t code_point_ = 0;
    int utf8_left_ = 0;
    bool utf8_ = true;
    std::deque<Input> keys_;
};

} // namespace zorbix
