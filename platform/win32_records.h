// The Win32 scalar types, constants and records that the platform roles pass, under their Windows
// names and with the fields the program uses. Every host, whatever it runs on, speaks in these.
#pragma once

#include <cstddef>
#include <cstdint>

namespace mirvane::platform {

// ---- Windows scalar types -------------------------------------------------------------------
using BOOL = std::int32_t;
using BYTE = std::uint8_t;
using WORD = std::uint16_t;
using DWORD = std::uint32_t;
using SHORT = std::int16_t;
using UINT = std::uint32_t;
using CHAR = char;
using WCHAR = char16_t;
using HRESULT = std::int32_t;
using HANDLE = void*;
using HINSTANCE = void*;
using HMODULE = void*;
// An OLE string made by SysAllocStringByteLen: points at the bytes, which are preceded by their
// 32-bit byte length and followed by a NUL byte.
using BSTR = char*;

inline constexpr BOOL TRUE = 1;
inline constexpr BOOL FALSE = 0;
inline const HANDLE INVALID_HANDLE_VALUE = reinterpret_cast<HANDLE>(static_cast<std::intptr_t>(-1));

inline constexpr DWORD STD_INPUT_HANDLE = static_cast<DWORD>(-10);
inline constexpr DWORD STD_OUTPUT_HANDLE = static_cast<DWORD>(-11);
inline constexpr DWORD STD_ERROR_HANDLE = static_cast<DWORD>(-12);

inline constexpr DWORD GENERIC_READ = 0x80000000u;
inline constexpr DWORD GENERIC_WRITE = 0x40000000u;
inline constexpr DWORD FILE_SHARE_READ = 0x1;
inline constexpr DWORD FILE_SHARE_WRITE = 0x2;
inline constexpr DWORD OPEN_EXISTING = 3;

inline constexpr DWORD ENABLE_PROCESSED_OUTPUT = 0x1;
inline constexpr DWORD ENABLE_WRAP_AT_EOL_OUTPUT = 0x2;

inline constexpr DWORD STARTF_USESHOWWINDOW = 0x1;
inline constexpr DWORD STARTF_USESTDHANDLES = 0x100;
inline constexpr WORD SW_SHOWDEFAULT = 10;

inline constexpr DWORD TLS_OUT_OF_INDEXES = 0xFFFFFFFFu;
inline constexpr UINT GPTR = 0x0040;  // fixed, zero-initialised

inline constexpr UINT MB_OK = 0;

// ---- Records ---------------------------------------------------------------------------------
struct COORD {
  SHORT X = 0;
  SHORT Y = 0;
};

struct SMALL_RECT {
  SHORT Left = 0;
  SHORT Top = 0;
  SHORT Right = 0;
  SHORT Bottom = 0;
};

struct CHAR_INFO {
  union {
    WCHAR UnicodeChar;
    CHAR AsciiChar;
  } Char{};
  WORD Attributes = 0;
};

struct CONSOLE_SCREEN_BUFFER_INFO {
  COORD dwSize;
  COORD dwCursorPosition;
  WORD wAttributes = 0;
  SMALL_RECT srWindow;
  COORD dwMaximumWindowSize;
};

struct CONSOLE_CURSOR_INFO {
  DWORD dwSize = 0;  // percent of the cell the cursor fills, 1 to 100
  BOOL bVisible = FALSE;
};

inline constexpr WORD KEY_EVENT = 0x0001;
inline constexpr WORD MOUSE_EVENT = 0x0002;
inline constexpr WORD WINDOW_BUFFER_SIZE_EVENT = 0x0004;
inline constexpr WORD MENU_EVENT = 0x0008;
inline constexpr WORD FOCUS_EVENT = 0x0010;

inline constexpr DWORD RIGHT_ALT_PRESSED = 0x0001;
inline constexpr DWORD LEFT_ALT_PRESSED = 0x0002;
inline constexpr DWORD RIGHT_CTRL_PRESSED = 0x0004;
inline constexpr DWORD LEFT_CTRL_PRESSED = 0x0008;
inline constexpr DWORD SHIFT_PRESSED = 0x0010;
inline constexpr DWORD NUMLOCK_ON = 0x0020;
inline constexpr DWORD SCROLLLOCK_ON = 0x0040;
inline constexpr DWORD CAPSLOCK_ON = 0x0080;
inline constexpr DWORD ENHANCED_KEY = 0x0100;

struct KEY_EVENT_RECORD {
  BOOL bKeyDown = FALSE;
  WORD wRepeatCount = 0;
  WORD wVirtualKeyCode = 0;
  WORD wVirtualScanCode = 0;
  union {
    WCHAR UnicodeChar;
    CHAR AsciiChar;
  } uChar{};
  DWORD dwControlKeyState = 0;
};

struct MOUSE_EVENT_RECORD {
  COORD dwMousePosition;
  DWORD dwButtonState = 0;
  DWORD dwControlKeyState = 0;
  DWORD dwEventFlags = 0;
};

struct WINDOW_BUFFER_SIZE_RECORD {
  COORD dwSize;
};

struct MENU_EVENT_RECORD {
  UINT dwCommandId = 0;
};

struct FOCUS_EVENT_RECORD {
  BOOL bSetFocus = FALSE;
};

struct INPUT_RECORD {
  WORD EventType = 0;
  union {
    KEY_EVENT_RECORD KeyEvent;
    MOUSE_EVENT_RECORD MouseEvent;
    WINDOW_BUFFER_SIZE_RECORD WindowBufferSizeEvent;
    MENU_EVENT_RECORD MenuEvent;
    FOCUS_EVENT_RECORD FocusEvent;
  } Event{};
};

// The part of STARTUPINFOA the process frame reads.
struct STARTUPINFOA {
  DWORD dwFlags = 0;
  WORD wShowWindow = 0;
  HANDLE hStdInput = nullptr;
  HANDLE hStdOutput = nullptr;
  HANDLE hStdError = nullptr;
};

}  // namespace mirvane::platform
