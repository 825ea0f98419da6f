// The console emulation: a Windows console kept in memory, for the hosts that have no Windows
// console under them. The terminal host keeps its console in it and renders it; the tests'
// in-memory host runs the program on it. A new host fills the roles' hooks with what it has.
//   screen_buffer.h     the screen buffer: cells, cursor, default attribute
//   input_queue.h       the input queue
//   code_page.h         the console's code page: each byte's glyph, a typed character's byte
//   screen_text.h       the screen buffer as text, as a host without a screen leaves it
//   console_handles.h   the standard and CONIN$ handles, and which roles answer on which
//   emulated_screen.h   the console screen role over a screen buffer
//   emulated_input.h    the console input role over an input queue
//   emulated_process.h  the process services of a process over the emulated console
//   emulated_window_library.h  the console-window library of a host without a window of its own
//   ole_strings.h       OLE strings as the platform's allocator makes them
//   thread_slots.h      thread-local storage for a process of one thread
#pragma once

#include "platform/emulated/code_page.h"
#include "platform/emulated/console_handles.h"
#include "platform/emulated/emulated_input.h"
#include "platform/emulated/emulated_process.h"
#include "platform/emulated/emulated_screen.h"
#include "platform/emulated/emulated_window_library.h"
#include "platform/emulated/input_queue.h"
#include "platform/emulated/ole_strings.h"
#include "platform/emulated/screen_buffer.h"
#include "platform/emulated/screen_text.h"
#include "platform/emulated/thread_slots.h"
