// The console-window library of the page, in the page's terms: the title is the page's, the icon
// its favicon, the box a modal dialog of the page. The grid stays 80 by 32, centred, whatever size
// or place the window is asked for; the menu and the toolbar have nothing to act on.
#include "platform/emulated/emulated_window_library.h"
#include "platform/web/browser.h"
#include "platform/web/web_console.h"
#include "platform/web/web_host.h"

namespace mirvane::platform::web {
namespace {

// The icon the dialogue asks for: the platform's standard application icon.
constexpr std::int32_t kApplicationIcon = 32512;

}  // namespace

WindowLibrary& WindowLibraryRole() {
  static emulated::EmulatedWindowLibrary library{{
      .replaceTitle = [](std::string_view title) { return Console().ReplaceTitle(title); },
      .showIcon =
          [](std::int32_t icon) {
            if (icon == kApplicationIcon) browser::ShowProgramIcon();
          },
      .showMessageBox = [](std::string_view text,
                           std::string_view caption) { Console().ShowMessageBox(text, caption); },
  }};
  return library;
}

}  // namespace mirvane::platform::web
