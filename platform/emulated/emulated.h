// The console emulation: a Windows console kept in memory, for the hosts that have no Windows
// console under them. The terminal host keeps its console in it and renders it; the tests'
// in-memory host runs the program on it.
//   screen_buffer.h  the screen buffer: cells, cursor, default attribute
//   input_queue.h    the input queue
//   ole_strings.h    OLE strings as the platform's allocator makes them
//   thread_slots.h   thread-local storage for a process of one thread
#pragma once

#include "platform/emulated/input_queue.h"
#include "platform/emulated/ole_strings.h"
#include "platform/emulated/screen_buffer.h"
#include "platform/emulated/thread_slots.h"
