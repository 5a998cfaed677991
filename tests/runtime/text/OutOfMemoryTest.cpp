// The services that build texts, with the memory used up. A test program
// of its own: the allocator here fails on request, which no other test
// should meet.

#include <gtest/gtest.h>

#include <cstdlib>
#include <new>
#include <string>

#include "runtime/random/Random.h"
#include "runtime/text/Printing.h"
#include "runtime/text/Texts.h"
#include "tests/RunTimeFixture.h"

namespace {

bool memoryUsedUp = false;

}  // namespace

// The replacement takes its blocks from malloc, so free gives them back,
// which the compiler cannot tell once it has inlined the two.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t size) {
  if (!memoryUsedUp) {
    if (void* block = std::malloc(size == 0 ? 1 : size)) return block;
  }
  throw std::bad_alloc();
}
void operator delete(void* block) noexcept {
  std::free(block);
}
void operator delete(void* block, std::size_t) noexcept {
  std::free(block);
}

namespace orbivane {
namespace {

// Longer than a text held without any allocation.
const std::string kLongText(40, '7');

// No allocation succeeds while one lives.
struct MemoryUsedUp {
  MemoryUsedUp() { memoryUsedUp = true; }
  MemoryUsedUp(const MemoryUsedUp&) = delete;
  MemoryUsedUp& operator=(const MemoryUsedUp&) = delete;
  ~MemoryUsedUp() { memoryUsedUp = false; }
};

class OutOfMemoryTest : public testing::RunTimeTest {
 protected:
  // The error that call raised with the memory used up, if any.
  static std::optional<std::int16_t> ErrorWithoutMemory(void (*call)()) {
    try {
      MemoryUsedUp used;
      call();
    } catch (const RunTimeErrorRaised& raised) {
      return raised.number;
    }
    return std::nullopt;
  }
};

TEST_F(OutOfMemoryTest, ServicesThatBuildTextsRaiseOutOfMemory) {
  struct Case {
    const char* name;
    void (*call)();
  };
  const Case cases[] = {
      {"repeat", [] { RepeatChar(35, 196); }},
      {"tail of a text", [] { RightChars(kLongText, 30); }},
      {"number of a text", [] { TextToNumber(kLongText); }},
      {"print to standard output", [] { PrintText(kLongText, LineEnding::EndLine); }},
  };
  run().handles.outputRedirected = true;
  for (const Case& c : cases) EXPECT_EQ(ErrorWithoutMemory(c.call), 7) << c.name;
}

void MainThatRunsOutOfTextSpace() {
  SetErrorTrap(testing::NoteErrorAndEnd);
  MarkStatement(1031);
  MemoryUsedUp used;
  PrintText(RepeatChar(35, 196), LineEnding::EndLine);
}

TEST_F(OutOfMemoryTest, TheErrorIsDeliveredToTheHandlerWithItsStatement) {
  EXPECT_EQ(RunMainRoutine(run(), MainThatRunsOutOfTextSpace), 0);
  EXPECT_EQ(testing::handlerSaw.number, 7);
  EXPECT_EQ(testing::handlerSaw.line, 1031);
}

}  // namespace
}  // namespace orbivane
