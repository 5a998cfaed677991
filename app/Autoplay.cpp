#include "app/Autoplay.h"

#include <array>

#include "app/KeyCommands.h"
#include "app/Show.h"

namespace orbivane {
namespace {

using std::chrono::milliseconds;

constexpr milliseconds kShortestInterval{2000};
constexpr milliseconds kLongestInterval{8000};
// What the help screen is given: a key the show would not act on.
constexpr const char* kStartKey = " ";

// How often each key is pressed, against the others that may be pressed.
struct Choice {
  char key;
  int weight;
};
constexpr std::array<Choice, 5> kChoices{{{'F', 4}, {'M', 3}, {'B', 3}, {'+', 1}, {'-', 1}}};

bool IsSpeedKey(char key) {
  return key == '+' || key == '-';
}

// splitmix64: a whole 64-bit state, so every seed gives its own sequence.
std::uint64_t Mix(std::uint64_t& state) {
  std::uint64_t z = (state += 0x9E3779B97F4A7C15u);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
  return z ^ (z >> 31);
}

}  // namespace

Autoplay::Autoplay(std::uint64_t seed) : state_(seed), delay_(SegmentState{}.delay) {}

std::optional<std::string> Autoplay::keyAt(platform::ProgramTime now) {
  if (!showStarted_) return kStartKey;
  if (!nextPress_) nextPress_ = now + nextInterval();
  if (now < *nextPress_) return std::nullopt;
  nextPress_ = now + nextInterval();
  return std::string(1, chooseKey());
}

void Autoplay::delivered(std::string_view keyText) {
  if (!showStarted_) {
    showStarted_ = true;
    return;
  }
  std::string key(keyText);
  if (key == "b" || key == "B") ++backgroundPresses_;
  delay_ = DelayAfterKey(delay_, key);
}

// Never a speed key twice in a row, so most presses change a colour.
char Autoplay::chooseKey() {
  std::array<Choice, kChoices.size()> open{};
  std::size_t count = 0;
  int total = 0;
  for (const Choice& choice : kChoices) {
    bool fits = IsSpeedKey(choice.key) ? !lastWasSpeed_ && speedKeyFits(choice.key)
                : choice.key == 'B'    ? backgroundPresses_ < kAutoplayBackgroundPresses
                                       : true;
    if (!fits) continue;
    open[count++] = choice;
    total += choice.weight;
  }
  auto pick = static_cast<int>(nextRandom() % static_cast<std::uint64_t>(total));
  for (std::size_t i = 0; i < count; ++i) {
    pick -= open[i].weight;
    if (pick < 0) {
      lastWasSpeed_ = IsSpeedKey(open[i].key);
      return open[i].key;
    }
  }
  return open[count - 1].key;
}

// A speed key fits when it leaves the delay in the range, or brings a
// delay that someone else took out of it back towards it.
bool Autoplay::speedKeyFits(char key) const {
  std::int16_t after = DelayAfterKey(delay_, std::string(1, key));
  if (after >= kAutoplayFastestDelay && after <= kAutoplaySlowestDelay) return true;
  return (delay_ > kAutoplaySlowestDelay && after < delay_) ||
         (delay_ < kAutoplayFastestDelay && after > delay_);
}

std::uint64_t Autoplay::nextRandom() {
  return Mix(state_);
}

platform::ProgramTime Autoplay::nextInterval() {
  auto span = static_cast<std::uint64_t>((kLongestInterval - kShortestInterval).count()) + 1;
  return kShortestInterval + milliseconds(nextRandom() % span);
}

std::uint64_t AutoplaySeed(platform::TimeOfDay time) {
  std::uint64_t hundredths =
      ((static_cast<std::uint64_t>(time.hours) * 60 + static_cast<std::uint64_t>(time.minutes)) *
           60 +
       static_cast<std::uint64_t>(time.seconds)) *
          100 +
      static_cast<std::uint64_t>(time.hundredths);
  return Mix(hundredths);
}

}  // namespace orbivane
