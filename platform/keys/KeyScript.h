#pragma once

// keys/: keys typed by a script, one a poll, in the text form that the
// --keys option and the page's URL share:
//
//   %XX    the byte XX (two hex digits)
//   ~N     N polls that find no key (N from 1 to kLongestEmptyRun)
//   other  any other byte is its own key, so "+" is the plus key
//
// The form without "~N" (where "~" is a key like any other) is the page's
// keys= parameter: the bytes of a redirected standard input.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orbivane::platform::keys {

// What one poll finds: a key's byte, or nothing.
using PolledKey = std::optional<std::uint8_t>;

// The longest text a script may be: a web address much longer than this is
// refused by many servers, and a command-line argument may not be longer
// than twice it.
inline constexpr std::size_t kLongestKeyScript = 65536;
// The most polls one "~N" may stand for: days of the show at its fastest.
inline constexpr std::uint32_t kLongestEmptyRun = 1'000'000'000;

class KeyScript {
 public:
  void addKey(std::uint8_t key) { steps_.push_back({0, key}); }
  void addEmptyPolls(std::uint32_t count);
  // The polls of more after those of this script. Only before any poll.
  void append(const KeyScript& more);

  // Every poll of the script has been taken (at once for an empty script).
  bool over() const { return next_ == steps_.size(); }
  // What the next poll finds. Only while !over().
  PolledKey takePoll();

 private:
  // One key, or a run of polls without one.
  struct Step {
    std::uint32_t emptyPolls = 0;  // 0: the step is key
    std::uint8_t key = 0;
  };
  std::vector<Step> steps_;
  std::size_t next_ = 0;
  std::uint32_t emptyPollsTaken_ = 0;  // of the step at next_
};

enum class KeyScriptForm {
  Bytes,  // keys only: "~" is a key
  Polls,  // keys and runs of polls without one
};

struct KeyScriptReading {
  KeyScript script;
  // Empty when the text was understood; else what is wrong and where
  // (characters counted from 1), for the caller to say whose text it was.
  std::string error;
};

KeyScriptReading ReadKeyScript(std::string_view text, KeyScriptForm form);

// Writes what the polls of a run found in the Polls form, so that a script
// of it repeats them: each key as itself where the text allows, each run of
// polls without a key as "~N".
class KeyScriptRecorder {
 public:
  // A poll has begun; it ends with polled().
  void pollBegins() { inPoll_ = true; }
  // Most polls find no key: those only count, here, with no call made.
  void polled(PolledKey key) {
    inPoll_ = false;
    if (key) {
      keyPolled(*key);
    } else {
      ++emptyPolls_;
    }
  }
  // Between pollBegins() and polled(): the program waits inside a poll.
  bool inPoll() const { return inPoll_; }
  // The text of every poll so far.
  std::string text() const;

 private:
  void keyPolled(std::uint8_t key);

  std::string text_;
  std::uint64_t emptyPolls_ = 0;  // since the last key, not yet in text_
  bool inPoll_ = false;
};

}  // namespace orbivane::platform::keys
