// Keys as a failing test prints them: {character,0xscan,0xstate} each.
#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "platform/terminal/key_decoder.h"

namespace mirvane::platform::terminal {

inline std::string Describe(const std::vector<Key>& keys) {
  std::ostringstream text;
  for (const Key& key : keys) {
    text << "{" << int{key.character} << std::hex << ",0x" << key.scanCode << ",0x" << key.state
         << std::dec << "} ";
  }
  return text.str();
}

}  // namespace mirvane::platform::terminal
