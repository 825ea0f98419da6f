/*
 * Records and queries the call log and formats the pieces of each entry. Record hands each entry
 * to the observer first and then appends it. CallsNamed and Count filter entries by the name
 * before the opening parenthesis.
 */
#include "tests/support/call_log.h"

#include <cstdio>

namespace mirvane::test_support {

void CallLog::Record(std::string call) {
  if (observer_) observer_(call);
  calls_.push_back(std::move(call));
}

std::vector<std::string> CallLog::CallsNamed(std::string_view name) const {
  std::vector<std::string> named;
  for (const std::string& call : calls_) {
    // An entry matches only if it is longer than the name, starts with it and has '(' right after.
    // So "SetConsole" skips "SetConsoleMode(stdin,0x0)", whose next character is 'M'.
    if (call.size() > name.size() && call.compare(0, name.size(), name) == 0 &&
        call[name.size()] == '(') {
      named.push_back(call);
    }
  }
  return named;
}

int CallLog::Count(std::string_view name) const {
  return static_cast<int>(CallsNamed(name).size());
}

std::string Hex(unsigned value, int digits) {
  char text[16];
  // %0*X pads the hex to at least digits places: Hex(0x7, 2) is "0x07", while Hex(0x1F7) is
  // "0x1F7".
  std::snprintf(text, sizeof text, "0x%0*X", digits, value);
  return text;
}

std::string Number(long long value) { return std::to_string(value); }

std::string Quoted(std::string_view text) {
  std::string quoted(1, '"');
  quoted.append(text).push_back('"');
  return quoted;
}

std::string RectText(const platform::SMALL_RECT& rect) {
  return Number(rect.Left) + "," + Number(rect.Top) + "," + Number(rect.Right) + "," +
         Number(rect.Bottom);
}

}  // namespace mirvane::test_support
