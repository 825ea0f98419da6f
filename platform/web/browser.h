// The page's side of the host (page.js), as the C++ half calls it. The waits return to the page's
// event loop while the program is suspended (ASYNCIFY) and resume it where it stopped.
#pragma once

#include <cstdint>
#include <string>

namespace mirvane::platform::web::browser {

// Draws one row (0-based) of the grid: a glyph (UTF-16 code unit) and an attribute per cell.
void DrawRow(int row, const std::uint16_t* glyphs, const std::uint8_t* attributes, int columns);
// Places the cursor at a 0-based cell with its size (1 to 100) and visibility.
void DrawCursor(int row, int column, int size, bool visible);
// Gives the live region new text.
void Announce(const std::string& text);
// Suspends the program until the page has handed over input.
void WaitForInput();
// Suspends the program until the page has run what it has queued (events, drawing).
void YieldToPage();
// Shows the modal box and suspends the program until it is dismissed.
void ShowMessageBox(const std::string& text, const std::string& caption);
// Asks for the alert sound; never fails.
void Beep();
// Makes title (UTF-8) the page's title; returns the one it replaces.
std::string ReplaceTitle(const std::string& title);
// Gives the page the program's icon.
void ShowProgramIcon();
// The program has ended with code: the page keeps the screen and offers to start again. The
// program stays suspended for good.
[[noreturn]] void End(std::uint32_t code);
// Milliseconds on the page's clock.
double Now();

}  // namespace mirvane::platform::web::browser
