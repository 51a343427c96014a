#include "video/key_decoder.h"

#include <array>
#include <cwchar>

#include "formats/cp437.h"
#include "formats/text.h"
#include "video/key_sequences.h"

namespace zorbix {
namespace {

constexpr std::array<Key, 29> kTermKeys = {
    kF1,        kF2,         kF3,       kF4,        kF5,    kF6,        kF7,      kF8,
    kF9,        kF10,        kHome,     kUp,        kPgUp,  kLeft,      kRight,   kEnd,
    kDown,      kPgDn,       kIns,      kDel,       kEnter, kBackspace, kShiftUp, kShiftDown,
    kShiftLeft, kShiftRight, kCtrlLeft, kCtrlRight, Key{},
};

// The table is indexed by TermKey: one entry per enumerator, each the key it names.
constexpr Key TermKeyEntry(TermKey key) { return kTermKeys[static_cast<size_t>(key)]; }
static_assert(kTermKeys.size() == static_cast<size_t>(TermKey::Other) + 1);
static_assert(TermKeyEntry(TermKey::F1) == kF1 && TermKeyEntry(TermKey::F2) == kF2 &&
              TermKeyEntry(TermKey::F3) == kF3 && TermKeyEntry(TermKey::F4) == kF4 &&
              TermKeyEntry(TermKey::F5) == kF5 && TermKeyEntry(TermKey::F6) == kF6 &&
              TermKeyEntry(TermKey::F7) == kF7 && TermKeyEntry(TermKey::F8) == kF8 &&
              TermKeyEntry(TermKey::F9) == kF9 && TermKeyEntry(TermKey::F10) == kF10);
static_assert(TermKeyEntry(TermKey::Home) == kHome && TermKeyEntry(TermKey::Up) == kUp &&
              TermKeyEntry(TermKey::PgUp) == kPgUp && TermKeyEntry(TermKey::Left) == kLeft &&
              TermKeyEntry(TermKey::Right) == kRight && TermKeyEntry(TermKey::End) == kEnd &&
              TermKeyEntry(TermKey::Down) == kDown && TermKeyEntry(TermKey::PgDn) == kPgDn &&
              TermKeyEntry(TermKey::Ins) == kIns && TermKeyEntry(TermKey::Del) == kDel);
static_assert(TermKeyEntry(TermKey::ShiftUp) == kShiftUp &&
              TermKeyEntry(TermKey::ShiftDown) == kShiftDown &&
              TermKeyEntry(TermKey::ShiftLeft) == kShiftLeft &&
              TermKeyEntry(TermKey::ShiftRight) == kShiftRight &&
              TermKeyEntry(TermKey::CtrlLeft) == kCtrlLeft &&
              TermKeyEntry(TermKey::CtrlRight) == kCtrlRight);
static_assert(TermKeyEntry(TermKey::Enter) == kEnter &&
              TermKeyEntry(TermKey::Backspace) == kBackspace &&
              TermKeyEntry(TermKey::Other) == Key{}); // not delivered

// A number of a mouse report: one to six digits, nothing else.
std::optional<int> ReportNumber(const std::string& text)
{
    if (text.empty() || text.size() > 6)
        return std::nullopt;
    int n = 0;
    for (char ch : text) {
        if (ch < '0' || ch > '9')
            return std::nullopt;
        n = n * 10 + (ch - '0');
    }
    return n;
}

// The button code of a report (legacy offset taken off) at a cell. Of the motion only a drag
// with the left button is reported on; the horizontal wheel and the extra buttons are not.
std::optional<Mouse> MouseOf(int b, int col, int row, bool release)
{
    if (col < 1 || row < 1 || b < 0 || (b & 128) != 0)
        return std::nullopt;
    Mouse m;
    m.row = row;
    m.col = col;
    const int low = b & 3; // the modifier bits 4, 8 and 16 do not matter
    if (b & 32) {
        if (release || (b & 64) || low != 0)
            return std::nullopt;
        m.action = Mouse::Action::Drag;
        return m;
    }
    if (b & 64) {
        if (release || low > 1)
            return std::nullopt;
        m.action = low == 0 ? Mouse::Action::WheelUp : Mouse::Action::WheelDown;
        m.button = 0;
        return m;
    }
    if (low == 3) { // the legacy encoding does not say which button went up
        m.action = Mouse::Action::Release;
        m.button = 0;
        return m;
    }
    m.action = release ? Mouse::Action::Release : Mouse::Action::Press;
    m.button = static_cast<uint8_t>(low + 1);
    return m;
}

} // namespace

std::optional<Key> KeyOf(TermKey key)
{
    const Key k = TermKeyEntry(key);
    if (k.length == 0)
        return std::nullopt;
    return k;
}

void KeyDecoder::EndHeld()
{
    if (state_ == State::Escape)
        Emit(kEsc);
    state_ = State::Ground;
    params_.clear();
    overlong_ = false;
}

void KeyDecoder::Term(TermKey key)
{
    EndHeld(); // an Esc before the key the library matched was a key of its own
    utf8_left_ = 0;
    if (auto k = KeyOf(key))
        Emit(*k);
}

void KeyDecoder::MousePrefix(bool sgr)
{
    EndHeld();
    utf8_left_ = 0;
    if (sgr)
        params_.push_back('<');
    state_ = sgr ? State::Csi : State::Legacy;
}

void KeyDecoder::Pause()
{
    EndHeld();
    utf8_left_ = 0;
}

KeyDecoder::Held KeyDecoder::Holding() const
{
    switch (state_) {
    case State::Ground: return Held::Nothing;
    case State::Escape: return Held::Esc;
    default: return Held::Sequence;
    }
}

void KeyDecoder::SgrMouse(bool release)
{
    // "<" button ";" column ";" row
    const std::string body = params_.substr(1);
    const size_t first = body.find(';');
    const size_t second = first == std::string::npos ? first : body.find(';', first + 1);
    if (second == std::string::npos || body.find(';', second + 1) != std::string::npos)
        return;
    const auto b = ReportNumber(body.substr(0, first));
    const auto col = ReportNumber(body.substr(first + 1, second - first - 1));
    const auto row = ReportNumber(body.substr(second + 1));
    if (!b || !col || !row)
        return;
    if (auto m = MouseOf(*b, *col, *row, release))
        Emit(*m);
}

void KeyDecoder::LegacyMouse()
{
    // three bytes, each the value plus 32
    const auto byte = [&](size_t i) { return static_cast<uint8_t>(params_[i]) - 32; };
    if (auto m = MouseOf(byte(0), byte(1), byte(2), false))
        Emit(*m);
}

void KeyDecoder::FinishSequence(uint8_t final_byte)
{
    const bool csi = state_ == State::Csi;
    state_ = State::Ground;
    if (overlong_) {
        overlong_ = false;
        params_.clear();
        return;
    }
    if (csi && !params_.empty() && params_[0] == '<') {
        if (final_byte == 'M' || final_byte == 'm')
            SgrMouse(final_byte == 'm');
        params_.clear();
        return;
    }
    if (csi && params_.empty() && final_byte == 'M') {
        state_ = State::Legacy; // three raw bytes follow: button, column, row
        return;
    }
    const std::optional<Key> key = SequenceKey(csi, params_, final_byte);
    if (key)
        Emit(*key);
    params_.clear();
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
    } else if (const int length = Utf8SequenceLength(byte); length > 1) {
        code_point_ = byte & (0x7F >> length);
        utf8_left_ = length - 1;
    }
}

void KeyDecoder::StartSequence()
{
    params_.clear();
    overlong_ = false;
}

void KeyDecoder::Byte(uint8_t byte)
{
    switch (state_) {
    case State::Ground: Ground(byte); return;
    case State::Escape:
        if (byte == '[' || byte == 'O') {
            state_ = byte == '[' ? State::Csi : State::Ss3;
            StartSequence();
            return;
        }
        if (byte < 0x20 || byte == 0x7F)
            break; // the Esc stood alone: another Esc (a sequence, perhaps) or a control key
        state_ = State::Ground; // Alt plus a key: not a key of ours
        return;
    case State::Legacy:
        if (byte == 27) // no report byte (a value plus 32, or 0 out of range): the next sequence
            break;
        params_ += static_cast<char>(byte); // columns beyond 95 give bytes above 127
        if (params_.size() == 3) {
            LegacyMouse();
            params_.clear();
            state_ = State::Ground;
        }
        return;
    case State::Linux:
        state_ = State::Ground;
        if (byte >= 'A' && byte <= 'E')
            Emit(Scan(static_cast<uint8_t>(kF1.code + (byte - 'A'))));
        else if (byte < 0x20 || byte > 0x7E)
            break;
        return;
    case State::Csi:
    case State::Ss3:
        if (state_ == State::Csi && byte == '[' && params_.empty()) {
            state_ = State::Linux;
        } else if (byte >= 0x40 && byte <= 0x7E) {
            FinishSequence(byte);
        } else if (byte >= 0x20 && byte <= 0x3F) {
            if (params_.size() < 16)
                params_ += static_cast<char>(byte);
            else
                overlong_ = true; // read to its end, so that none of it is typed
        } else {
            break;
        }
        return;
    }
    // A byte that cannot belong to the sequence under way: the sequence is dropped, and the
    // byte (an Esc starting the next one, a control key) counts for itself.
    EndHeld();
    Ground(byte);
}

void KeyDecoder::Ground(uint8_t byte)
{
    if (byte >= 0x20 && byte != 0x7F) {
        Utf8(byte);
        return;
    }
    utf8_left_ = 0;
    switch (byte) {
    case 27: state_ = State::Escape; break;
    case 13:
    case 10: Emit(kEnter); break;
    case 9: Emit(kTab); break;
    case 127: Emit(kBackspace); break;   // the Backspace key sends DEL
    case 8: Emit(kCtrlBackspace); break; // terminals send Ctrl-H for Ctrl-Backspace
    case 2: Emit(kCtrlB); break;
    case 3: Emit(kCtrlC); break; // a key only where the reader takes it (SurfaceKeys)
    case 22: Emit(kCtrlV); break;
    case 24: Emit(kCtrlX); break;
    case 5: Emit(kCtrlE); break;
    case 25: Emit(kCtrlY); break;
    case 26: Emit(kCtrlZ); break;
    default: break; // other control keys mean nothing here
    }
}

std::optional<Key> KeyDecoder::Next()
{
    while (auto input = NextInput()) {
        if (!input->is_mouse)
            return input->key;
    }
    return std::nullopt;
}

std::optional<Input> KeyDecoder::NextInput()
{
    if (keys_.empty())
        return std::nullopt;
    const Input input = keys_.front();
    keys_.pop_front();
    return input;
}

} // namespace zorbix
