/*
 * Bridges the C++ host calls to the page object through Emscripten's EM_JS and EM_ASYNC_JS. Each
 * wrapper converts its arguments (strings with UTF8ToString, row buffers as heap slices) and calls
 * the matching method of Module.mirvanePage. The EM_ASYNC_JS wrappers await a page promise, so the
 * program stays suspended under ASYNCIFY until that promise resolves.
 */
#include "platform/web/browser.h"

#include <emscripten/em_js.h>
#include <emscripten/emscripten.h>

#include <cstdlib>

// Each call goes to the page object the module was created with (Module.mirvanePage, page.js).
// clang-format off
EM_JS(void, mirvane_draw_row, (int row, const std::uint16_t* glyphs,
                               const std::uint8_t* attributes, int columns), {
  Module.mirvanePage.drawRow(row, HEAPU16.slice(glyphs >> 1, (glyphs >> 1) + columns),
                             HEAPU8.slice(attributes, attributes + columns));
});
EM_JS(void, mirvane_draw_cursor, (int row, int column, int size, int visible), {
  Module.mirvanePage.drawCursor(row, column, size, visible !== 0);
});
EM_JS(void, mirvane_announce, (const char* text), {
  Module.mirvanePage.announce(UTF8ToString(text));
});
EM_ASYNC_JS(void, mirvane_wait_for_input, (), {
  await Module.mirvanePage.inputArrives();
});
EM_ASYNC_JS(void, mirvane_yield_to_page, (), {
  await Module.mirvanePage.nextTask();
});
EM_ASYNC_JS(void, mirvane_message_box, (const char* text, const char* caption), {
  await Module.mirvanePage.messageBox(UTF8ToString(text), UTF8ToString(caption));
});
EM_JS(void, mirvane_beep, (), {
  Module.mirvanePage.beep();
});
// The previous title comes back as a UTF-8 copy in memory from _malloc, which ReplaceTitle frees.
// If the allocation fails the pointer is null and nothing is copied.
EM_JS(char*, mirvane_replace_title, (const char* title), {
  const previous = Module.mirvanePage.replaceTitle(UTF8ToString(title));
  const size = lengthBytesUTF8(previous) + 1;
  const copy = _malloc(size);
  if (copy) stringToUTF8(previous, copy, size);
  return copy;
});
EM_JS(void, mirvane_show_program_icon, (), {
  Module.mirvanePage.showProgramIcon();
});
// ended() is told the code, then a promise that never resolves is awaited, so the suspended
// program never continues.
EM_ASYNC_JS(void, mirvane_end, (std::uint32_t code), {
  Module.mirvanePage.ended(code);
  await new Promise(() => {});
});
// clang-format on

namespace mirvane::platform::web::browser {

// HEAPU16 is indexed in 2-byte units, so the byte address of glyphs is shifted right by one. slice
// copies the columns cells, so the caller's buffers may change once the call returns.
void DrawRow(int row, const std::uint16_t* glyphs, const std::uint8_t* attributes, int columns) {
  mirvane_draw_row(row, glyphs, attributes, columns);
}
void DrawCursor(int row, int column, int size, bool visible) {
  // The flag crosses as 1 or 0 and becomes a boolean again on the page side.
  mirvane_draw_cursor(row, column, size, visible ? 1 : 0);
}
void Announce(const std::string& text) { mirvane_announce(text.c_str()); }
void WaitForInput() { mirvane_wait_for_input(); }
void YieldToPage() { mirvane_yield_to_page(); }
void ShowMessageBox(const std::string& text, const std::string& caption) {
  mirvane_message_box(text.c_str(), caption.c_str());
}
void Beep() { mirvane_beep(); }

std::string ReplaceTitle(const std::string& title) {
  char* previous = mirvane_replace_title(title.c_str());
  // A null copy, from a failed allocation, is reported as an empty previous title.
  if (previous == nullptr) return {};
  std::string text(previous);
  std::free(previous);
  return text;
}

void ShowProgramIcon() { mirvane_show_program_icon(); }

void End(std::uint32_t code) {
  mirvane_end(code);
  std::abort();  // never reached: the page does not resume an ended program
}

double Now() { return emscripten_get_now(); }

}  // namespace mirvane::platform::web::browser
