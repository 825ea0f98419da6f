// The terminal host's start-up, its screen side and its process services.
#include "platform/posix/terminal_host.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "platform/native_host.h"
#include "platform/emulated/ole_strings.h"
#include "platform/posix/command_line.h"
#include "platform/posix/terminal_session.h"
#include "platform/terminal/capabilities.h"
#include "platform/terminal/glyphs.h"

// The POSIX environment list, copied out by GetEnvironmentStringsA.
extern char** environ;

namespace mirvane::platform {
namespace terminal {
namespace {

constexpr DWORD kProcessedInput = 0x1;  // ENABLE_PROCESSED_INPUT: Ctrl+C is a signal
// The console's output is staged in runs of at most 255 cells.
constexpr int kWidestBuffer = 255;
constexpr int kTallestBuffer = 0x7FFF;

// The terminal the host can draw on: /dev/tty, unless TERM says there is no screen; -1 for none.
int OpenTerminal(const char* term) {
  // A plain TERM yields -1, so the constructor falls back to plain mode without opening anything.
  if (TermIsPlain(term)) return -1;
  // O_NOCTTY keeps the opened terminal from becoming a controlling terminal, and O_CLOEXEC keeps
  // it out of programs that are exec'd.
  return ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
}

// Where the screen goes: standard output when it is a terminal, else standard error; -1 for
// neither.
int ScreenDescriptor() {
  if (::isatty(STDOUT_FILENO)) return STDOUT_FILENO;
  if (::isatty(STDERR_FILENO)) return STDERR_FILENO;
  return -1;
}

// When no entry is found, has_value passes false, which tells that case apart from an entry that
// lists no colours.
ColourMode ColoursOf(const char* term) {
  const auto entry = ReadTerminfoEntry(term);
  return ColourModeFor(std::getenv("NO_COLOR"), std::getenv("COLORTERM"),
                       entry ? TerminfoColours(*entry) : std::nullopt, entry.has_value());
}

// A console cursor fills a percentage of its cell; a terminal has an underline or a block.
CursorShape ShapeOf(const CONSOLE_CURSOR_INFO& info) {
  // The cut is at half the cell: for example, dwSize 25 gives an underline and 100 gives a block.
  return info.dwSize <= 50 ? CursorShape::Underline : CursorShape::Block;
}

}  // namespace

// Keys are read from /dev/tty even when standard input is a pipe, and stdinIsConsole_ records
// whether standard input is itself a terminal.
TerminalHost::TerminalHost() : commandLine_(posix::ReadCommandLine()) {
  utf8_ = LocaleIsUtf8(std::getenv("LC_ALL"), std::getenv("LC_CTYPE"), std::getenv("LANG"));
  keys_ = KeyStream(utf8_);
  const char* term = std::getenv("TERM");
  const int tty = OpenTerminal(term);
  const int screenFd = ScreenDescriptor();
  // If any of the three steps fails, the host is plain: input comes from standard input and
  // nothing is drawn. The terminal is closed here so the descriptor does not leak.
  if (tty < 0 || screenFd < 0 || !SaveTerminal(tty, screenFd)) {
    if (tty >= 0) ::close(tty);
    plain_ = true;
    inputFd_ = STDIN_FILENO;
    return;
  }
  inputFd_ = tty;
  stdinIsConsole_ = ::isatty(STDIN_FILENO) != 0;
  renderer_ = std::make_unique<Renderer>(ColoursOf(term), utf8_);
  StartSession();

  // The buffer follows the terminal's size but is capped at 255 by 0x7FFF cells, so a 300x50
  // terminal gets a 255x50 buffer.
  UpdateTerminalSize();
  buffer_ = emulated::ScreenBuffer(std::min(terminalColumns_, kWidestBuffer),
                         std::min(terminalRows_, kTallestBuffer));
}

void TerminalHost::UpdateTerminalSize() {
  const TerminalSize size = ReadTerminalSize();
  terminalColumns_ = size.columns;
  terminalRows_ = size.rows;
}

// The one write before a wait: the buffer's changes, and anything queued (bell, title).
void TerminalHost::Flush() {
  // In plain mode nothing is drawn or written, so the bell and title stay queued in out_.
  if (plain_) return;
  // After a resize the renderer forgets what the screen holds, so the next draw sends every cell
  // again.
  if (TakeResize()) {
    UpdateTerminalSize();
    renderer_->Forget();
    dirty_ = true;
  }
  // After a stop, other programs may have drawn on the terminal, so the screen is redrawn in full.
  // The title is sent again after the push sequence, and the push is noted.
  if (TakeContinue()) {
    renderer_->Forget();
    dirty_ = true;
    if (!title_.empty()) {
      out_ += "\x1b[22;2t\x1b]2;" + title_ + "\x07";
      NoteTitlePushed();
    }
  }
  // out_ may hold a bell or title even when the buffer is unchanged, so the write below is not
  // tied to dirty_.
  if (dirty_) Draw();
  if (!out_.empty()) {
    // The result is not checked, and clearing out_ either way means no bytes are ever sent twice.
    WriteAll(ScreenFd(), out_);
    out_.clear();
  }
}

// The buffer's part the terminal shows, the message box over it, into the bytes to write.
void TerminalHost::Draw() {
  const COORD cursor = buffer_.CursorPosition();
  // The origin moves so the cursor stays in view when the buffer is larger than the terminal.
  originColumn_ = FollowCursor(originColumn_, cursor.X, buffer_.Columns(), terminalColumns_);
  originRow_ = FollowCursor(originRow_, cursor.Y, buffer_.Rows(), terminalRows_);
  Frame frame = ComposeFrame(buffer_, originColumn_, originRow_, terminalColumns_, terminalRows_,
                             ShapeOf(buffer_.CursorInfo()));
  if (box_) {
    // The box gets the buffer cells from the origin to the buffer's edge as its area, which never
    // reaches past the buffer.
    DrawMessageBox(frame, buffer_.Columns() - originColumn_, buffer_.Rows() - originRow_,
                   box_->text, box_->caption);
  }
  renderer_->Render(frame, out_);
  dirty_ = false;
  // This passes the rows actually drawn: with a 40-row terminal, a 30-row buffer and origin 0, 30
  // of 40 rows are drawn.
  NoteDrawn(renderer_->ColoursSent(), renderer_->ShapeSent(),
            std::min(terminalRows_, buffer_.Rows() - originRow_), terminalRows_);
}

// ---- Screen side ----------------------------------------------------------------------------

BOOL TerminalHost::GetConsoleScreenBufferInfo(HANDLE screen, CONSOLE_SCREEN_BUFFER_INFO* info) {
  if (!IsScreen(screen) || info == nullptr) return FALSE;
  *info = buffer_.Info();
  const int columns = std::min(terminalColumns_, buffer_.Columns());
  const int rows = std::min(terminalRows_, buffer_.Rows());
  // For example, origin (10,0) with an 80x25 terminal and a 255x300 buffer gives columns 10 to 89
  // and rows 0 to 24.
  info->srWindow = {static_cast<SHORT>(originColumn_), static_cast<SHORT>(originRow_),
                    static_cast<SHORT>(originColumn_ + columns - 1),
                    static_cast<SHORT>(originRow_ + rows - 1)};
  info->dwMaximumWindowSize = {static_cast<SHORT>(std::min(terminalColumns_, 0x7FFF)),
                               static_cast<SHORT>(std::min(terminalRows_, 0x7FFF))};
  return TRUE;
}

BOOL TerminalHost::SetConsoleCursorPosition(HANDLE screen, COORD position) {
  // The buffer is marked changed only when the move succeeds.
  if (!IsScreen(screen) || !buffer_.SetCursorPosition(position)) return FALSE;
  Changed();
  return TRUE;
}

BOOL TerminalHost::WriteConsoleOutputA(HANDLE screen, const CHAR_INFO* buffer, COORD bufferSize,
                                       COORD bufferCoord, SMALL_RECT* writeRegion) {
  if (!IsScreen(screen) || buffer == nullptr || writeRegion == nullptr) return FALSE;
  // The buffer is marked changed before the write, so even a failed write redraws at the next
  // flush.
  Changed();
  return buffer_.WriteOutput(buffer, bufferSize, bufferCoord, writeRegion) ? TRUE : FALSE;
}

BOOL TerminalHost::ScrollConsoleScreenBufferA(HANDLE screen, const SMALL_RECT* scroll,
                                              const SMALL_RECT* clip, COORD destination,
                                              const CHAR_INFO* fill) {
  if (!IsScreen(screen) || scroll == nullptr || fill == nullptr) return FALSE;
  Changed();
  return buffer_.Scroll(*scroll, clip, destination, *fill) ? TRUE : FALSE;
}

BOOL TerminalHost::FillConsoleOutputCharacterA(HANDLE screen, CHAR character, DWORD length,
                                               COORD start, DWORD* written) {
  if (!IsScreen(screen)) return FALSE;
  Changed();
  const DWORD count = buffer_.FillCharacter(static_cast<std::uint8_t>(character), length, start);
  if (written != nullptr) *written = count;
  return TRUE;
}

BOOL TerminalHost::FillConsoleOutputAttribute(HANDLE screen, WORD attribute, DWORD length,
                                              COORD start, DWORD* written) {
  if (!IsScreen(screen)) return FALSE;
  Changed();
  const DWORD count = buffer_.FillAttribute(attribute, length, start);
  if (written != nullptr) *written = count;
  return TRUE;
}

// Only later writes use the default attribute and no cell changes, so no redraw is marked.
BOOL TerminalHost::SetConsoleTextAttribute(HANDLE screen, WORD attribute) {
  if (!IsScreen(screen)) return FALSE;
  buffer_.SetDefaultAttribute(attribute);
  return TRUE;
}

BOOL TerminalHost::GetConsoleCursorInfo(HANDLE screen, CONSOLE_CURSOR_INFO* info) {
  if (!IsScreen(screen) || info == nullptr) return FALSE;
  *info = buffer_.CursorInfo();
  return TRUE;
}

BOOL TerminalHost::SetConsoleCursorInfo(HANDLE screen, const CONSOLE_CURSOR_INFO* info) {
  if (!IsScreen(screen) || info == nullptr || !buffer_.SetCursorInfo(*info)) return FALSE;
  Changed();
  return TRUE;
}

// ---- Process services -----------------------------------------------------------------------

HANDLE TerminalHost::GetStdHandle(DWORD which) {
  // The same fixed handles are returned in every mode, and any other value is invalid.
  if (which == STD_INPUT_HANDLE) return kStandardInput;
  if (which == STD_OUTPUT_HANDLE) return kStandardOutput;
  if (which == STD_ERROR_HANDLE) return kStandardError;
  return INVALID_HANDLE_VALUE;
}

HANDLE TerminalHost::CreateFileA(const char* name, DWORD, DWORD, void*, DWORD, DWORD, HANDLE) {
  // Only the name CONIN$ opens anything, and a null name fails as well.
  if (name == nullptr || std::strcmp(name, "CONIN$") != 0) return INVALID_HANDLE_VALUE;
  return kConsoleInput;
}

BOOL TerminalHost::GetConsoleMode(HANDLE handle, DWORD* mode) {
  // A plain host has no console handles, which also makes SetConsoleMode fail.
  if (plain_ || mode == nullptr) return FALSE;
  if (IsInput(handle)) {
    *mode = inputMode_;
    return TRUE;
  }
  // Standard output counts as a console only when the screen is drawn on it, while standard error
  // counts whenever it is a terminal.
  if ((handle == kStandardOutput && ScreenFd() == STDOUT_FILENO) ||
      (handle == kStandardError && ::isatty(STDERR_FILENO))) {
    *mode = outputMode_;
    return TRUE;
  }
  return FALSE;
}

BOOL TerminalHost::SetConsoleMode(HANDLE handle, DWORD mode) {
  DWORD current;
  // GetConsoleMode serves here only as the check that the handle is a console handle.
  if (GetConsoleMode(handle, &current) == FALSE) return FALSE;
  if (IsScreen(handle)) {
    outputMode_ = mode;
    return TRUE;
  }
  inputMode_ = mode;
  // Bit 0x1 decides whether Ctrl+C is handled as a signal.
  SetProcessedInput((mode & kProcessedInput) != 0);
  return TRUE;
}

char* TerminalHost::GetEnvironmentStringsA() {
  std::string block;
  // Each entry is followed by a NUL and the block ends with one more NUL: A=1 and B=2 give
  // "A=1\0B=2\0\0", 9 bytes, and an empty environment gives a single NUL.
  for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry) {
    block += *entry;
    block += '\0';
  }
  block += '\0';
  // The block comes from malloc so that FreeEnvironmentStringsA can release it with std::free, and
  // the result is null when the allocation fails.
  auto* copy = static_cast<char*>(std::malloc(block.size()));
  if (copy != nullptr) std::memcpy(copy, block.data(), block.size());
  return copy;
}

BOOL TerminalHost::FreeEnvironmentStringsA(char* block) {
  std::free(block);
  return TRUE;
}

DWORD TerminalHost::TlsAlloc() { return threadSlots_.Alloc(); }

BOOL TerminalHost::TlsSetValue(DWORD index, void* value) {
  return threadSlots_.SetValue(index, value) ? TRUE : FALSE;
}

void* TerminalHost::TlsGetValue(DWORD index) { return threadSlots_.GetValue(index); }

BOOL TerminalHost::TlsFree(DWORD index) { return threadSlots_.Free(index) ? TRUE : FALSE; }

void* TerminalHost::GlobalAlloc(UINT flags, std::size_t bytes) {
  // GPTR asks for zeroed memory, which calloc provides.
  return (flags & GPTR) != 0 ? std::calloc(1, bytes) : std::malloc(bytes);
}

void* TerminalHost::GlobalFree(void* memory) {
  std::free(memory);
  // A null return is the Win32 sign that GlobalFree succeeded.
  return nullptr;
}

void TerminalHost::ExitProcess(UINT code) {
  // The final screen is drawn before the terminal's settings are restored. _exit then ends the
  // process without running atexit handlers or static destructors.
  MarkEnding();
  Flush();
  RestoreTerminal();
  if (plain_) PrintPlainScreen();
  ::_exit(static_cast<int>(code));
}

BSTR TerminalHost::SysAllocStringByteLen(const char* bytes, UINT length) {
  // BSTRs are made and freed only by the emulated OLE string helpers, so the two must stay paired.
  return emulated::NewOleString(bytes, length);
}

void TerminalHost::SysFreeString(BSTR text) { emulated::FreeOleString(text); }

}  // namespace terminal

// The host is made on first use, and a static local is initialised only once even across threads.
ConsoleHost& NativeHost() {
  static terminal::TerminalHost host;
  return host;
}

}  // namespace mirvane::platform
