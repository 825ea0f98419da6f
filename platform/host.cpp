/*
 * Reports the missing role on stderr, then aborts without unwinding.
 */
#include "platform/host.h"

#include <cstdio>
#include <cstdlib>

namespace mirvane::platform {

void NoHostInstalled(const char* role) {
  std::fprintf(stderr, "mirvane: no %s host is installed\n", role);
  std::abort();
}

}  // namespace mirvane::platform
