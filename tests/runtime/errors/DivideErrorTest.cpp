#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdint>
#include <limits>

#include "platform/Process.h"
#include "runtime/errors/Division.h"
#include "runtime/keyboard/Keyboard.h"
#include "runtime/screen/Screen.h"
#include "tests/RunTimeFixture.h"
#include "tests/SurfaceDouble.h"

namespace orbivane {
namespace {

constexpr std::int64_t kLeast = std::numeric_limits<std::int64_t>::min();

// Both read at run time: a compiler may turn a division of a constant into
// a comparison, which divides nothing.
volatile int numerator = 1;
volatile int zero = 0;
volatile int result = 0;

void MainDividingByZeroInTheRunTime() {
  SetErrorTrap(testing::NoteErrorAndEnd);
  MarkStatement(1100);
  result = static_cast<int>(Quotient(numerator, zero));
}

class DivideErrorTest : public testing::RunTimeTest {
 protected:
  // The checked division alone, with no trap to catch what it lets through.
  static void WithoutTheTrap() { platform::GiveBackDivideErrors(); }
};

TEST_F(DivideErrorTest, TheCheckedQuotientRoundsTowardsZeroAndRaisesElevenForADivideError) {
  WithoutTheTrap();
  struct Case {
    std::int64_t dividend, divisor;
    std::optional<std::int64_t> quotient;  // none: error 11
  };
  const Case cases[] = {
      {7, 2, 3},  {-7, 2, -3}, {7, -2, -3},      {0, 5, 0},
      {7, 0, {}}, {0, 0, {}},  {kLeast, -1, {}}, {kLeast, 1, kLeast},
  };
  for (const Case& c : cases) {
    std::optional<std::int64_t> quotient;
    std::optional<std::int16_t> error =
        ErrorFrom([&] { quotient = Quotient(c.dividend, c.divisor); });
    EXPECT_EQ(quotient, c.quotient) << c.dividend << " / " << c.divisor;
    EXPECT_EQ(error, c.quotient ? std::nullopt : std::optional<std::int16_t>(11))
        << c.dividend << " / " << c.divisor;
  }
}

TEST_F(DivideErrorTest, ADivisionByZeroInTheRunTimeIsDeliveredAsErrorEleven) {
  WithoutTheTrap();
  EXPECT_EQ(RunMainRoutine(run(), MainDividingByZeroInTheRunTime), 0);
  EXPECT_EQ(testing::handlerSaw.number, 11);
  EXPECT_EQ(testing::handlerSaw.line, 1100);
}

// The processor's own divide error, which the sanitizer would stop first.
__attribute__((no_sanitize("integer-divide-by-zero"))) void MainDividingByZeroItself() {
  SetErrorTrap(testing::NoteErrorAndEnd);
  MarkStatement(1101);
  result = numerator / zero;
}

#ifdef ORBIVANE_TRAPS_THROW
TEST_F(DivideErrorTest, TheProcessorsDivideErrorInTheProgramIsDeliveredAsErrorEleven) {
  EXPECT_EQ(RunMainRoutine(run(), MainDividingByZeroItself), 0);
  EXPECT_EQ(testing::handlerSaw.number, 11);
  EXPECT_EQ(testing::handlerSaw.line, 1101);
}
#else
// Built without trapping instructions that can throw: the fault cannot be
// unwound.
TEST_F(DivideErrorTest, TheProcessorsDivideErrorInTheProgramEndsWithTheReport) {
  EXPECT_EXIT(RunMainRoutine(run(), MainDividingByZeroItself), ::testing::ExitedWithCode(255),
              "^\nDivision by zero in line 1101 of module ORBIVANE at address 0001:044D\n$");
}
#endif

TEST_F(DivideErrorTest, ADivideErrorThatCannotBeDeliveredEndsWithTheReport) {
  MarkStatement(1102);
  // Sent, not a fault of the program's code: nothing can be unwound.
  EXPECT_EXIT(std::raise(SIGFPE), ::testing::ExitedWithCode(255),
              "^\nDivision by zero in line 1102 of module ORBIVANE at address 0001:044E\n$");
}

// A surface whose present divides by zero: the host's fault, not the program's.
class DividingSurface final : public testing::SurfaceDouble {
 public:
  // Once: the end's last present must not meet it again.
  __attribute__((no_sanitize("integer-divide-by-zero"))) void present() override {
    if (!divided_) {
      divided_ = true;
      result = numerator / zero;
    }
  }
  std::chrono::microseconds presentInterval() const override { return {}; }

 private:
  bool divided_ = false;
};

void MainThatPresents() {
  SetErrorTrap(testing::NoteErrorAndEnd);
  MarkStatement(1103);
  ClearScreen();
  for (;;) PollKey();
}

TEST(HostDivideErrorTest, ADivideErrorInTheHostsCodeIsNotUnwoundButReported) {
  DividingSurface display;
  RunTime run(display);
  RunTimeScope scope(run);
  StartRuntime(run);
  EXPECT_EXIT(RunMainRoutine(run, MainThatPresents), ::testing::ExitedWithCode(255),
              "^\nDivision by zero in line 1103 of module ORBIVANE at address 0001:044F\n$");
}

TEST_F(DivideErrorTest, TheEndGivesTheTrapBackAsItWas) {
  WithoutTheTrap();
  auto handler = [] {
    struct sigaction now {};
    sigaction(SIGFPE, nullptr, &now);
    return now.sa_handler;
  };
  auto before = handler();
  StartRuntime(run());
  EXPECT_NE(handler(), before);
  EXPECT_EQ(RunMainRoutine(run(), MainDividingByZeroInTheRunTime), 0);
  EXPECT_EQ(handler(), before);
}

}  // namespace
}  // namespace orbivane
