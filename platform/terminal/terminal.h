// The terminal code that needs no terminal: pure functions and classes over bytes, built on every
// system (the Windows build too) and tested without a terminal. The POSIX host (posix/) puts them
// together over a real terminal.
//   capabilities.h  what the environment says the terminal can do: UTF-8, a screen, colours
//   us_keyboard.h   the US layout: the key and modifiers that type a character; scan codes
//   key_decoder.h   a terminal's key bytes as console key records
//   key_stream.h    bytes waiting to become keys, with the Esc key's waits
//   line_stream.h   answers typed ahead as lines (a pipe, a file) as keys
//   frame.h         what the terminal should show: the screen buffer's view and the message box
//   renderer.h      the bytes that bring a terminal from one frame to the next
#pragma once

#include "platform/terminal/capabilities.h"
#include "platform/terminal/frame.h"
#include "platform/terminal/glyphs.h"
#include "platform/terminal/key_decoder.h"
#include "platform/terminal/key_stream.h"
#include "platform/terminal/line_stream.h"
#include "platform/terminal/renderer.h"
#include "platform/terminal/us_keyboard.h"
