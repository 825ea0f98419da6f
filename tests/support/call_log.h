// The call log of the in-memory host: one entry per call any of its roles was asked to make, in
// the order made, "Name(arguments)", with handles by name (stdin, stdout, stderr, conin),
// coordinates and counts in decimal, attributes, characters, modes and flags in hex, texts in
// double quotes. Examples:
//   GetConsoleScreenBufferInfo(stdout)
//   SetConsoleCursorPosition(stdout,4,0)                       column, row; 0-based
//   WriteConsoleOutputA(stdout,5x1,0,0,4,0,8,0)                source size, source origin,
//                                                             region left, top, right, bottom
//   ScrollConsoleScreenBufferA(stdout,0,1,79,31,-,0,0,0x20,0x07)  rectangle, clip ("-" none),
//                                                 destination, fill character, attribute
//   FillConsoleOutputCharacterA(stdout,0x20,2560,0,0)          character, length, column, row
//   FillConsoleOutputAttribute(stdout,0x0F,2560,0,0)
//   SetConsoleTextAttribute(stdout,0x07)
//   GetConsoleCursorInfo(stdout)    SetConsoleCursorInfo(stdout,25,1)   size, visible
//   PeekConsoleInputA(conin,1)      ReadConsoleInputA(conin,1)          length asked for
//   Sleep(1)   MessageBeep(0)
//   CoInitialize()   CoUninitialize()   GetStdHandle(STD_OUTPUT_HANDLE)
//   CreateFileA("CONIN$",0x80000000,0x1,3,0x0)                 access, share, disposition, flags
//   GetConsoleMode(stdout)   SetConsoleMode(stdin,0x0)
//   GetStartupInfoA()   GetCommandLineA()   GetEnvironmentStringsA()   FreeEnvironmentStringsA()
//   GetModuleHandleA(null)   TlsAlloc()   TlsSetValue(1)   TlsGetValue(1)   TlsFree(1)
//   GlobalAlloc(0x40,64)   GlobalFree()   ExitProcess(0)
//   SysAllocStringByteLen("Mirvane")   SysFreeString("old title")
//   InitConsoleTools(instance,0,0,0,*0,0)   ConsoleToolBar(0,5)   ConsoleTitle("Mirvane")
//   ConsoleIcon(32512)   DeleteWindowMenuItem(61728)   Console80x(32)   ConsoleMove(32767,32767)
//   ConsoleMessageBox("text",0,"caption",0,0)
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/win32_records.h"

namespace mirvane::test_support {

class CallLog {
 public:
  // Logs a call before it is done.
  void Record(std::string call);

  const std::vector<std::string>& Calls() const { return calls_; }
  // The calls of one name, matched whole ("SetConsole" is not "SetConsoleMode").
  std::vector<std::string> CallsNamed(std::string_view name) const;
  int Count(std::string_view name) const;
  void Clear() { calls_.clear(); }

  // Runs for each call as it is logged, before it is done.
  void OnCall(std::function<void(const std::string&)> observer) { observer_ = std::move(observer); }

 private:
  std::vector<std::string> calls_;
  std::function<void(const std::string&)> observer_;
};

// The pieces of an entry.
std::string Hex(unsigned value, int digits = 1);
std::string Number(long long value);
std::string Quoted(std::string_view text);
std::string RectText(const platform::SMALL_RECT& rect);

// "Name(a,b,c)" from the pieces.
template <typename... Pieces>
std::string Call(std::string_view name, const Pieces&... pieces) {
  std::string call(name);
  call += '(';
  bool first = true;
  ((call += (first ? "" : ","), call += pieces, first = false), ...);
  call += ')';
  return call;
}

}  // namespace mirvane::test_support
