/*
 * Runs the page's console: the program writes into an in-memory buffer and reads from a queue, and
 * the page hears of it only at a pause, a yield, a message box or the end. Each of these first
 * draws the rows and cursor that changed. Every wait on the page resets ranSince_, so
 * kLongestRunMs counts from the page's last turn.
 */
#include "platform/web/web_console.h"

#include <array>

#include "platform/emulated/code_page.h"
#include "platform/emulated/screen_text.h"
#include "platform/web/browser.h"

namespace mirvane::platform::web {
namespace {

// Console text (code page bytes) as the page shows it: each byte's glyph, in UTF-8.
std::string PageText(std::string_view bytes) { return emulated::GlyphText(bytes, true); }

}  // namespace

std::string WebConsole::ScreenText() const { return emulated::ScreenText(buffer_, true); }

void WebConsole::Draw() {
  std::array<std::uint16_t, kColumns> glyphs{};
  std::array<std::uint8_t, kColumns> attributes{};
  // A buffer wider than the arrays is drawn only up to kColumns, which keeps every index in range.
  const int columns = std::min(buffer_.Columns(), kColumns);
  for (const int row : drawn_.TakeChangedRows(buffer_)) {
    for (int column = 0; column < columns; ++column) {
      const emulated::Cell& cell = buffer_.At(column, row);
      const auto index = static_cast<std::size_t>(column);
      // A cell never written holds 0 and is drawn as a space; any other byte is drawn as its
      // glyph.
      glyphs[index] = cell.character == 0 ? u' '
                                          : static_cast<std::uint16_t>(emulated::GlyphOf(cell.character));
      attributes[index] = static_cast<std::uint8_t>(cell.attribute & 0xFF);
    }
    browser::DrawRow(row, glyphs.data(), attributes.data(), columns);
  }
  if (const auto cursor = drawn_.TakeCursorChange(buffer_)) {
    browser::DrawCursor(cursor->position.Y, cursor->position.X, static_cast<int>(cursor->size),
                        cursor->visible);
  }
}

std::string WebConsole::ReplaceTitle(std::string_view title) {
  const std::string previous = browser::ReplaceTitle(PageText(title));
  // The page's title back in the code page; a character it lacks as '?'.
  std::string bytes;
  // A previous title that is not valid UTF-8 gives no code points, so an empty title comes back.
  for (const char32_t character : CodePointsOfUtf8(previous).value_or(U"")) {
    bytes += static_cast<char>(emulated::CodePageByteOf(character).value_or('?'));
  }
  return bytes;
}

void WebConsole::ShowMessageBox(std::string_view text, std::string_view caption) {
  // Drawn first so the screen behind the box is current; the run clock restarts because the box
  // held the program.
  Draw();
  answers_.StartAfresh();
  browser::ShowMessageBox(PageText(text), PageText(caption));
  ranSince_ = browser::Now();
}

bool WebConsole::FillQueue() {
  if (queue_.Empty()) feed_.MoveNextInto(queue_);
  return !queue_.Empty();
}

void WebConsole::Took(const INPUT_RECORD* records, DWORD count) {
  for (DWORD i = 0; i < count; ++i) answers_.Take(records[i]);
}

void WebConsole::Pause() {
  if (FillQueue()) {
    // Queued input never waits, but a long run still lets the page redraw and handle events.
    if (browser::Now() - ranSince_ >= kLongestRunMs) GiveThePageItsTurn();
    return;
  }
  Draw();
  // Drawn before announcing, so what is read out matches what is shown.
  if (const auto announcement = announcer_.TakeAnnouncement(buffer_)) {
    browser::Announce(*announcement);
  }
  while (!FillQueue()) browser::WaitForInput();
  ranSince_ = browser::Now();
}

void WebConsole::GiveThePageItsTurn() {
  Draw();
  browser::YieldToPage();
  ranSince_ = browser::Now();
}

void WebConsole::End(std::uint32_t code) {
  Draw();
  if (const auto announcement = announcer_.TakeAnnouncement(buffer_)) {
    browser::Announce(*announcement);
  }
  browser::End(code);
}

WebConsole& Console() {
  static WebConsole console;
  return console;
}

}  // namespace mirvane::platform::web
