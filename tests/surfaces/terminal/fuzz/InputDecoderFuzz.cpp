// libFuzzer target for the terminal's key decoder: no input crashes it,
// leaves it waiting past a deadline, or gives a key that is neither a
// character nor an extended key.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "surfaces/terminal/InputDecoder.h"

using orbivane::platform::KeyQueue;
using orbivane::platform::MonotonicClock;
using orbivane::platform::terminal::InputDecoder;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  InputDecoder decoder;
  KeyQueue keys;
  MonotonicClock::time_point now{};
  // Each chunk: a length byte, a pause byte (milliseconds), then the bytes.
  std::size_t at = 0;
  while (at + 2 <= size) {
    std::size_t length = data[at] % 16u;
    auto pause = std::chrono::milliseconds(data[at + 1] % 64u);
    at += 2;
    length = length < size - at ? length : size - at;
    decoder.feed({data + at, length}, keys);
    at += length;
    now += pause;
    decoder.inputQuiet(now, keys);
    if (auto deadline = decoder.deadline(); deadline && *deadline <= now) std::abort();
  }
  decoder.inputQuiet(now, keys);
  decoder.inputQuiet(now + std::chrono::hours(1), keys);
  if (decoder.deadline()) std::abort();
  while (auto key = keys.pop()) {
    if (key->character == 0 && key->scan == 0) std::abort();
  }
  return 0;
}
