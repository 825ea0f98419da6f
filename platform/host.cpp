#include "platform/host.h"

#include <cstdio>
#include <cstdlib>

namespace mirvane::platform {

void NoHostInstalled(const char* role) {
  std::fprintf(stderr, "mirvane: the %s was used before a host of it was installed\n", role);
  std::abort();
}

}  // namespace mirvane::platform
