/*
 * Installs the native hosts from the arguments, then runs the dialogue entry.
 */
#include "app/dialogue.h"
#include "platform/native_host.h"
#include "runtime/runtime.h"

int main(int argc, char** argv) {
  mirvane::platform::InstallNativeHosts(argc, argv);
  mirvane::runtime::RunProcess(mirvane::app::WINMAIN);
}
