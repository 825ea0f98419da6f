/*
 * Converts between the answers a dialogue was given and the comma-separated fragment of a page
 * address, and records those answers from console key records. Reading a fragment splits it at
 * commas, percent-decodes each field, checks the bytes as UTF-8 and maps every code point to a
 * code page byte; any failure refuses the whole fragment. Writing goes the other way through
 * GlyphText and percent-encoding. AnswerLog builds lines from key-down records the way a line
 * editor would, and its Lines() are what FragmentOfAnswers is given.
 */
#include "platform/web/answers.h"

#include <cstdint>

#include "platform/emulated/code_page.h"

namespace mirvane::platform::web {
namespace {

// Gives 0 to 15 for a hex digit in either case and nothing for any other character, so "%G1" fails
// the decode.
std::optional<int> HexDigitValue(char digit) {
  if (digit >= '0' && digit <= '9') return digit - '0';
  if (digit >= 'a' && digit <= 'f') return digit - 'a' + 10;
  if (digit >= 'A' && digit <= 'F') return digit - 'A' + 10;
  return std::nullopt;
}

std::optional<std::string> PercentDecoded(std::string_view text) {
  std::string bytes;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') {
      bytes += text[i];
      continue;
    }
    // An escape needs two characters after '%'. For "%4" at the end, i + 2 equals the size, so the
    // text is refused instead of being read past its end.
    if (i + 2 >= text.size()) return std::nullopt;
    const auto high = HexDigitValue(text[i + 1]);
    const auto low = HexDigitValue(text[i + 2]);
    if (!high || !low) return std::nullopt;
    // Example: "%C3" gives 12 * 16 + 3 = 195 as one byte. The bytes count as text only if
    // CodePointsOfUtf8 accepts them afterwards.
    bytes += static_cast<char>(*high * 16 + *low);
    i += 2;
  }
  return bytes;
}

}  // namespace

std::optional<std::u32string> CodePointsOfUtf8(std::string_view bytes) {
  std::u32string text;
  for (std::size_t i = 0; i < bytes.size();) {
    const auto lead = static_cast<std::uint8_t>(bytes[i]);
    // The lead byte's high bits give the sequence length: 0xxxxxxx is 1, 110xxxxx is 2, 1110xxxx
    // is 3 and 11110xxx is 4. A continuation byte or a byte of 0xF8 and above as a lead gives 0,
    // which refuses the text.
    int length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3
                                 : (lead >> 3) == 0x1E ? 4 : 0;
    if (length == 0 || i + static_cast<std::size_t>(length) > bytes.size()) return std::nullopt;
    // 0x7F >> length keeps the payload bits of the lead: 0x1F for 2, 0x0F for 3, 0x07 for 4.
    // Example: C3 A9 gives (0x03 << 6) | 0x29 = 0xE9.
    char32_t character = length == 1 ? lead : lead & (0x7Fu >> length);
    for (int k = 1; k < length; ++k) {
      const auto next = static_cast<std::uint8_t>(bytes[i + static_cast<std::size_t>(k)]);
      if ((next >> 6) != 0x2) return std::nullopt;
      character = (character << 6) | (next & 0x3Fu);
    }
    constexpr char32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
    // kLeast is indexed by length and refuses overlong forms (C0 80 decodes to 0, which is below
    // 0x80), values past U+10FFFF, and the surrogate range.
    if (character < kLeast[length] || character > 0x10FFFF ||
        (character >= 0xD800 && character <= 0xDFFF)) {
      return std::nullopt;
    }
    text += character;
    i += static_cast<std::size_t>(length);
  }
  return text;
}

namespace {

// Any failing step refuses the field: a bad escape, bad UTF-8, or a code point CodePageByteOf has
// no byte for. AnswersOfFragment then refuses the whole fragment. An empty field gives an empty
// answer.
std::optional<std::string> AnswerOfField(std::string_view field) {
  const auto bytes = PercentDecoded(field);
  if (!bytes) return std::nullopt;
  const auto text = CodePointsOfUtf8(*bytes);
  if (!text) return std::nullopt;
  std::string answer;
  for (const char32_t character : *text) {
    const auto byte = emulated::CodePageByteOf(character);
    if (!byte) return std::nullopt;
    answer += static_cast<char>(*byte);
  }
  return answer;
}

bool IsLeftAsItIs(char byte) {
  return (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') ||
         (byte >= '0' && byte <= '9') || byte == '-' || byte == '.' || byte == '_' || byte == '~';
}

// Every other byte becomes %XX in upper-case hex, so a space becomes %20. A comma inside an answer
// becomes %2C and so cannot split the field.
void AppendPercentEncoded(std::string& out, std::string_view utf8) {
  constexpr char kHex[] = "0123456789ABCDEF";
  for (const char byte : utf8) {
    if (IsLeftAsItIs(byte)) {
      out += byte;
    } else {
      const auto value = static_cast<std::uint8_t>(byte);
      out += '%';
      out += kHex[value >> 4];
      out += kHex[value & 0xF];
    }
  }
}

// The scan ranges are the rows of letter keys in kNamedKeys: KeyQ to KeyP, KeyA to KeyL, and KeyZ
// to KeyM. Only the low byte of the scan code is compared.
bool IsAltWithLetterKey(const KEY_EVENT_RECORD& key) {
  const WORD scan = key.wVirtualScanCode & 0xFF;
  const bool letter = (scan >= 0x10 && scan <= 0x19) || (scan >= 0x1E && scan <= 0x26) ||
                      (scan >= 0x2C && scan <= 0x32);
  return letter && (key.dwControlKeyState & (LEFT_ALT_PRESSED | RIGHT_ALT_PRESSED)) != 0;
}

}  // namespace

std::optional<std::vector<std::string>> AnswersOfFragment(std::string_view fragment) {
  std::vector<std::string> answers;
  // Only a wholly empty fragment gives no answers. "," gives two empty answers, because each
  // field, even an empty one, stands for one Enter.
  if (fragment.empty()) return answers;
  while (true) {
    const std::size_t comma = fragment.find(',');
    auto answer = AnswerOfField(fragment.substr(0, comma));
    // The size check comes before the push, so nine answers are accepted and a tenth refuses the
    // fragment.
    if (!answer || answers.size() == kMostAddressAnswers) return std::nullopt;
    answers.push_back(std::move(*answer));
    if (comma == std::string_view::npos) return answers;
    // Drops the field and its comma; a trailing comma leaves an empty last field for the next
    // pass.
    fragment.remove_prefix(comma + 1);
  }
}

std::string FragmentOfAnswers(const std::vector<std::string>& answers) {
  std::string fragment;
  for (std::size_t i = 0; i < answers.size(); ++i) {
    // Commas go only between answers, matching the split in AnswersOfFragment.
    if (i > 0) fragment += ',';
    AppendPercentEncoded(fragment, emulated::GlyphText(answers[i], true));
  }
  return fragment;
}

void AnswerLog::Take(const INPUT_RECORD& record) {
  if (record.EventType != KEY_EVENT) return;
  const KEY_EVENT_RECORD& key = record.Event.KeyEvent;
  // Key releases are ignored so each press counts once. Alt with a letter key is dropped, as the
  // line editor drops it.
  if (key.bKeyDown == FALSE || IsAltWithLetterKey(key)) return;
  // AsciiChar is read as unsigned, so code page bytes 128 to 255 pass the >= 32 test and join the
  // line.
  const auto character = static_cast<std::uint8_t>(key.uChar.AsciiChar);
  // Enter (13) closes the line even when it is empty, giving an empty answer. Backspace (8) on an
  // empty line does nothing, and other bytes below 32 are skipped.
  if (character == 13) {
    lines_.push_back(std::move(line_));
    line_.clear();
  } else if (character == 8) {
    if (!line_.empty()) line_.pop_back();
  } else if (character >= 32) {
    line_ += static_cast<char>(character);
  }
}

// Drops both the finished lines and the line being typed.
void AnswerLog::StartAfresh() {
  lines_.clear();
  line_.clear();
}

}  // namespace mirvane::platform::web
