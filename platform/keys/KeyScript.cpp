#include "platform/keys/KeyScript.h"

#include <algorithm>
#include <cassert>
#include <cstdio>

#include "platform/Messages.h"

namespace orbivane::platform::keys {
namespace {

int HexDigit(char digit) {
  if (digit >= '0' && digit <= '9') return digit - '0';
  if (digit >= 'a' && digit <= 'f') return digit - 'a' + 10;
  if (digit >= 'A' && digit <= 'F') return digit - 'A' + 10;
  return -1;
}

bool IsDigit(char character) {
  return character >= '0' && character <= '9';
}

bool WrittenAsItself(char character) {
  return (character >= 'a' && character <= 'z') || (character >= 'A' && character <= 'Z') ||
         IsDigit(character) || character == '+' || character == '-';
}

void AppendEmptyPolls(std::string& text, std::uint64_t count) {
  for (; count > 0; count -= std::min<std::uint64_t>(count, kLongestEmptyRun)) {
    text += '~' + std::to_string(std::min<std::uint64_t>(count, kLongestEmptyRun));
  }
}

std::string At(std::size_t index) {
  return " at character " + std::to_string(index + 1);
}

}  // namespace

void KeyScript::addEmptyPolls(std::uint32_t count) {
  if (count == 0) return;
  steps_.push_back({count, 0});
}

void KeyScript::append(const KeyScript& more) {
  assert(next_ == 0 && emptyPollsTaken_ == 0);
  steps_.insert(steps_.end(), more.steps_.begin(), more.steps_.end());
}

PolledKey KeyScript::takePoll() {
  assert(!over());
  const Step& step = steps_[next_];
  if (step.emptyPolls == 0) {
    ++next_;
    return step.key;
  }
  if (++emptyPollsTaken_ == step.emptyPolls) {
    emptyPollsTaken_ = 0;
    ++next_;
  }
  return std::nullopt;
}

KeyScriptReading ReadKeyScript(std::string_view text, KeyScriptForm form) {
  KeyScriptReading reading;
  if (text.size() > kLongestKeyScript) {
    reading.error = "is " + std::to_string(text.size()) + " characters long, more than " +
                    std::to_string(kLongestKeyScript);
    return reading;
  }
  for (std::size_t at = 0; at < text.size(); ++at) {
    char character = text[at];
    if (character == '%') {
      int high = at + 1 < text.size() ? HexDigit(text[at + 1]) : -1;
      int low = at + 2 < text.size() ? HexDigit(text[at + 2]) : -1;
      if (high < 0 || low < 0) {
        reading.error =
            QuotedPiece(text.substr(at, 3)) + At(at) + ": '%' needs two hex digits after it";
        return reading;
      }
      reading.script.addKey(static_cast<std::uint8_t>(high * 16 + low));
      at += 2;
    } else if (character == '~' && form == KeyScriptForm::Polls) {
      std::size_t end = at + 1;
      std::uint64_t count = 0;
      while (end < text.size() && IsDigit(text[end])) {
        count = std::min<std::uint64_t>(count * 10 + static_cast<std::uint64_t>(text[end] - '0'),
                                        std::uint64_t{kLongestEmptyRun} + 1);
        ++end;
      }
      if (end == at + 1) {
        reading.error = "'~'" + At(at) + " needs the number of polls without a key after it";
        return reading;
      }
      if (count == 0 || count > kLongestEmptyRun) {
        reading.error = QuotedPiece(text.substr(at, end - at)) + At(at) +
                        ": the number of polls is from 1 to " + std::to_string(kLongestEmptyRun);
        return reading;
      }
      reading.script.addEmptyPolls(static_cast<std::uint32_t>(count));
      at = end - 1;
    } else {
      reading.script.addKey(static_cast<std::uint8_t>(character));
    }
  }
  return reading;
}

void KeyScriptRecorder::keyPolled(std::uint8_t key) {
  // A digit right after a run would lengthen its number.
  bool afterRun = emptyPolls_ > 0;
  AppendEmptyPolls(text_, emptyPolls_);
  emptyPolls_ = 0;
  auto character = static_cast<char>(key);
  if (WrittenAsItself(character) && !(afterRun && IsDigit(character))) {
    text_ += character;
    return;
  }
  char hex[4];
  std::snprintf(hex, sizeof hex, "%%%02X", key);
  text_ += hex;
}

std::string KeyScriptRecorder::text() const {
  std::string text = text_;
  AppendEmptyPolls(text, emptyPolls_);
  return text;
}

}  // namespace orbivane::platform::keys
