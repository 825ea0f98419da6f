// The console of the browser host: a Windows console kept in memory (platform/emulated/), drawn
// into the page's grid before each wait, fed by the page's keys, pastes and address answers. The
// host's four roles (web_host.h) share the page's one console.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/emulated/input_queue.h"
#include "platform/emulated/screen_buffer.h"
#include "platform/web/answers.h"
#include "platform/web/input_feed.h"
#include "platform/web/screen_changes.h"
#include "platform/win32_records.h"

namespace mirvane::platform::web {

class WebConsole {
 public:
  static constexpr int kColumns = 80;
  static constexpr int kRows = 32;
  // With input queued the program runs on, but gives the page its turn at least this often.
  static constexpr double kLongestRunMs = 20;

  // ---- The screen ----
  emulated::ScreenBuffer& Buffer() { return buffer_; }
  // The buffer's rows, each ended by a line end, without trailing blanks or the blank rows below
  // the last one written.
  std::string ScreenText() const;
  // Draws what changed since the last drawing: rows and cursor.
  void Draw();
  std::string ReplaceTitle(std::string_view title);
  // The box over the page until it is dismissed; the answers given so far start afresh.
  void ShowMessageBox(std::string_view text, std::string_view caption);

  // ---- The keys ----
  InputFeed& Feed() { return feed_; }
  // Brings the next key from the feed when the queue is empty; true when the queue has a record.
  bool FillQueue();
  emulated::InputQueue& Queue() { return queue_; }
  // The program has read records from the queue: the answers given are taken from them.
  void Took(const INPUT_RECORD* records, DWORD count);
  // The polling pause: with input queued, returns at once (after giving the page its turn when the
  // program has run long); otherwise draws, announces and waits for input.
  void Pause();
  const AnswerLog& Answers() const { return answers_; }

  // Keeps the final screen on the page and ends the program.
  [[noreturn]] void End(std::uint32_t code);

 private:
  void GiveThePageItsTurn();

  emulated::ScreenBuffer buffer_{kColumns, kRows};
  emulated::InputQueue queue_;
  InputFeed feed_;
  AnswerLog answers_;
  DrawnScreen drawn_;
  Announcer announcer_;
  double ranSince_ = 0;
};

// The page's one console, made on first use.
WebConsole& Console();

}  // namespace mirvane::platform::web
