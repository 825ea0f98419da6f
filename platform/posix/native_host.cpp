/*
 * Installs the POSIX host's roles into the platform's slots, after answering --help or --version
 * directly. An information request writes its text to standard output and ends the process with
 * _exit, so no role is installed and no terminal is touched. Otherwise the command line is kept,
 * and each of the four roles replaces the installed one.
 */
#include "platform/native_host.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "platform/posix/command_line.h"
#include "platform/posix/descriptors.h"
#include "platform/posix/posix_host.h"

namespace mirvane::platform {
namespace {

// --help and --version: the text on standard output and the end, before any terminal is touched.
void AnswerInformationRequest(int argc, const char* const* argv) {
  const posix::InformationRequest request = posix::FindInformationRequest(argc, argv);
  if (request == posix::InformationRequest::None) return;
  const std::string text = request == posix::InformationRequest::Help ? posix::HelpText()
                                                                       : posix::VersionText();
  // A failed write reports errno's text on standard error and exits with status 1.
  if (!posix::WriteAll(STDOUT_FILENO, text)) {
    const std::string failure =
        std::string("mirvane: cannot write to standard output: ") + std::strerror(errno) + '\n';
    posix::WriteAll(STDERR_FILENO, failure);
    ::_exit(1);
  }
  ::_exit(0);
}

}  // namespace

void InstallNativeHosts(int argc, char** argv) {
  AnswerInformationRequest(argc, argv);
  posix::KeepCommandLine(argc, argv);
  InstalledHost<ConsoleScreen>::Replace(&posix::ScreenRole());
  InstalledHost<ConsoleInput>::Replace(&posix::InputRole());
  InstalledHost<ProcessServices>::Replace(&posix::ProcessRole());
  InstalledHost<WindowLibrary>::Replace(&posix::WindowLibraryRole());
}

}  // namespace mirvane::platform
