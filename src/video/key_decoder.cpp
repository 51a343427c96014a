#include "video/key_decoder.h"

#include <array>
#include <cstdlib>
#include <cwchar>

#include "video/cp437.h"

namespace zorbix {
namespace {

constexpr std::array<Key, 23> kTermKeys = {
    kF1,   kF2,   kF3,    kF4,  kF5,   kF6,   kF7,  kF8,  kF9,    kF10,       kHome, kUp,
    kPgUp, kLeft, kRight, kEnd, kDown, kPgDn, kIns, kDel, kEnter, kBackspace, Key{},
};

// "ESC [ n ~" sequences of VT220 and xterm.
std::optional<Key> TildeKey(int n)
{
    switch (n) {
    case 1:
    case 7: return kHome;
    case 2: return kIns;
    case 3: return kDel;
    case 4:
    case 8: return kEnd;
    case 5: return kPgUp;
    case 6: return kPgDn;
    case 11: return kF1;
    case 12: return kF2;
    case 13: return kF3;
    case 14: return kF4;
    case 15: return kF5;
    case 17: return kF6;
    case 18: return kF7;
    case 19: return kF8;
    case 20: return kF9;
    case 21: return kF10;
    default: return std::nullopt;
    }
}

// Final letters of "ESC [ x" and "ESC O x".
std::optional<Key> LetterKey(uint8_t final_byte)
{
    switch (final_byte) {
    case 'A': return kUp;
    case 'B': return kDown;
    case 'C': return kRight;
    case 'D': return kLeft;
    case 'H': return kHome;
    case 'F': return kEnd;
    case 'P': return kF1;
    case 'Q': return kF2;
    case 'R': return kF3;
    case 'S': return kF4;
    case 'M': return kEnter;
    default: return std::nullopt;
    }
}

} // namespace

std::optional<Key> KeyOf(TermKey key)
{
    const Key k = kTermKeys[static_cast<size_t>(key)];
    if (k.length == 0)
        return std::nullopt;
    return k;
}

void KeyDecoder::Term(TermKey key)
{
    state_ = State::Ground;
    utf8_left_ = 0;
    if (auto k = KeyOf(key))
        Emit(*k);
}

void KeyDecoder::FinishSequence(uint8_t final_byte)
{
    std::optional<Key> key;
    if (final_byte == '~') {
        // Modifiers come after a ';' and are ignored.
        const int n = std::atoi(params_.substr(0, params_.find(';')).c_str());
        key = TildeKey(n);
    } else {
        key = LetterKey(final_byte);
    }
    if (key)
        Emit(*key);
    params_.clear();
    state_ = State::Ground;
}

void KeyDecoder::Utf8(uint8_t byte)
{
    if (!utf8_ && byte >= 0x80) {
        const wint_t wide = btowc(byte);
        if (wide != WEOF)
            if (auto code = UnicodeToCp437(static_cast<char32_t>(wide)))
                Emit(Char(*code));
        return;
    }
    if (utf8_left_ > 0 && (byte & 0xC0) == 0x80) {
        code_point_ = (code_point_ << 6) | (byte & 0x3F);
        if (--utf8_left_ == 0) {
            // A glyph whose code is a control key's (an arrow is Ctrl-Y's 25) is no key.
            auto code = UnicodeToCp437(code_point_);
            if (code && *code >= 32)
                Emit(Char(*code));
        }
        return;
    }
    utf8_left_ = 0; // a broken sequence is dropped
    if (byte < 0x80) {
        if (auto code = UnicodeToCp437(byte))
            Emit(Char(*code));
    } else if ((byte & 0xE0) == 0xC0) {
        code_point_ = byte & 0x1F;
        utf8_left_ = 1;
    } else if ((byte & 0xF0) == 0xE0) {
        code_point_ = byte & 0x0F;
        utf8_left_ = 2;
    } else if ((byte & 0xF8) == 0xF0) {
        code_point_ = byte & 0x07;
        utf8_left_ = 3;
    }
}

void KeyDecoder::Byte(uint8_t byte, bool more_follows)
{
    switch (state_) {
    case State::Escape:
        if (byte == '[') {
            state_ = State::Csi;
        } else if (byte == 'O') {
            state_ = State::Ss3;
        } else {
            state_ = State::Ground; // Alt plus a key: not a key of ours
        }
        return;
    case State::Csi:
        if (byte >= 0x40 && byte <= 0x7E) {
            FinishSequence(byte);
        } else if (byte >= 0x20 && byte <= 0x3F && params_.size() < 16) {
            params_ += static_cast<char>(byte);
        } else {
            params_.clear();
            state_ = State::Ground; // not a sequence after all
        }
        return;
    case State::Ss3:
        params_.clear();
        FinishSequence(byte);
        return;
    case State::Ground: break;
    }

    if (byte >= 0x20 && byte != 0x7F) {
        Utf8(byte);
        return;
    }
    utf8_left_ = 0;
    switch (byte) {
    case 27:
        if (more_follows)
            state_ = State::Escape;
        else
            Emit(kEsc);
        break;
    case 13:
    case 10: Emit(kEnter); break;
    case 9: Emit(kTab); break;
    case 127: Emit(kBackspace); break;   // the Backspace key sends DEL
    case 8: Emit(kCtrlBackspace); break; // terminals send Ctrl-H for Ctrl-Backspace
    case 5: Emit(kCtrlE); break;
    case 25: Emit(kCtrlY); break;
    case 26: Emit(kCtrlZ); break;
    default: break; // other control keys mean nothing here
    }
}

std::optional<Key> KeyDecoder::Next()
{
    if (keys_.empty())
        return std::nullopt;
    const Key key = keys_.front();
    keys_.pop_front();
    return key;
}

} // namespace zorbix
