// The screen the program leaves on the in-memory host for the keys read from standard input (typed
// as a US keyboard types them, "\r" for Enter, "\b" for Backspace), as JSON on standard output:
// each row's glyphs, each cell's attribute, the cursor. The screen is taken at the first wait for a
// key that never comes, or at the end of the run. The browser tests hold the page's grid to it.
#include <cstdio>
#include <iostream>
#include <iterator>
#include <string>

#include "app/dialogue.h"
#include "platform/emulated/code_page.h"
#include "runtime/runtime.h"
#include "tests/support/memory_host.h"

namespace {

using mirvane::test_support::MemoryHost;

std::string JsonString(const std::string& utf8) {
  std::string out = "\"";
  for (const char c : utf8) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (static_cast<unsigned char>(c) < 0x20) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(c));
      out += escaped;
    } else {
      out += c;
    }
  }
  return out + "\"";
}

std::string ScreenJson(const MemoryHost& host, bool ended) {
  const auto& buffer = host.screen.Buffer();
  std::string rows;
  std::string attributes;
  for (int row = 1; row <= buffer.Rows(); ++row) {
    const char* separator = row > 1 ? ",\n  " : "\n  ";
    rows += separator + JsonString(mirvane::platform::emulated::GlyphText(host.screen.Row(row), true));
    attributes += separator;
    attributes += '[';
    const auto cells = host.screen.RowAttributes(row);
    for (std::size_t column = 0; column < cells.size(); ++column) {
      if (column > 0) attributes += ',';
      attributes += std::to_string(cells[column]);
    }
    attributes += ']';
  }
  const auto cursor = buffer.CursorInfo();
  return "{\"ended\": " + std::string(ended ? "true" : "false") + ",\n \"rows\": [" + rows +
         "],\n \"attributes\": [" + attributes + "],\n \"cursor\": {\"row\": " +
         std::to_string(host.screen.CursorRow()) + ", \"column\": " +
         std::to_string(host.screen.CursorColumn()) + ", \"size\": " +
         std::to_string(cursor.dwSize) + ", \"visible\": " + (cursor.bVisible ? "true" : "false") +
         "}}\n";
}

}  // namespace

int main() {
  const std::string keys{std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>()};
  MemoryHost host{80, 25};
  mirvane::test_support::ScopedHosts installed{host};
  host.input.Type(keys);
  std::string screen;
  host.OnStarve([&](MemoryHost& waiting) { screen = ScreenJson(waiting, false); });
  try {
    mirvane::runtime::RunProcess(mirvane::app::WINMAIN);
  } catch (const mirvane::test_support::ProcessExit&) {
  }
  if (screen.empty()) screen = ScreenJson(host, true);
  std::cout << screen;
  return 0;
}
