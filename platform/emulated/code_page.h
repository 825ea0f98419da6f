// The console's code page (437, the IBM PC set) as text: the glyph of each byte, the byte of a
// typed character, and text written so that no control code reaches a terminal or a file.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace mirvane::platform::emulated {

// The character the console shows for a byte: the full IBM PC set, with the glyphs of 1 to 31 and
// 127 (0 shows as a blank).
char32_t GlyphOf(std::uint8_t byte);
// The byte a typed character becomes: 32 to 255 only, never a control code; nothing for characters
// the code page lacks.
std::optional<std::uint8_t> CodePageByteOf(char32_t character);
// A cell's byte as the terminal is sent it: its glyph in UTF-8, or, in a locale without UTF-8, the
// byte itself when it is printable ASCII, a plain stand-in for box lines, and '?' otherwise. Never a
// control code.
void AppendGlyph(std::string& out, std::uint8_t byte, bool utf8);
// Text from the program as AppendGlyph sends it, byte by byte: no control code reaches the
// terminal.
std::string GlyphText(std::string_view bytes, bool utf8);

}  // namespace mirvane::platform::emulated
