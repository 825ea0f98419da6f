#include "app/dialogue.h"
#include "platform/native_host.h"
#include "runtime/runtime.h"

int main() {
  mirvane::platform::InstallNativeHosts();
  mirvane::runtime::RunProcess(mirvane::app::WINMAIN);
}
