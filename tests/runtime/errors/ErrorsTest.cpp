/*
 * Follows run-time errors from the statement that raises them to the program's handler, or to the
 * report that ends the program. Small main routines install a handler, mark a line number and fail
 * in one particular way; the tests run them through RunMainRoutine and compare the exit status,
 * the report and what the handler recorded. The handler and the routines are plain functions, so
 * they pass their findings through globals. A handled error that ends the program gives status 0,
 * an undelivered one 0xFFFF. The last part covers the exit prompt, with a display that types keys
 * by itself.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <new>
#include <string>
#include <vector>

#include "platform/Process.h"
#include "runtime/keyboard/Keyboard.h"
#include "runtime/screen/Screen.h"
#include "runtime/text/Printing.h"
#include "tests/RunTimeFixture.h"
#include "tests/SurfaceDouble.h"

namespace orbivane {
namespace {

// What the routines below saw; reset by each test.
struct Seen {
  // Stays -1 when the handler has not run; 0 would not tell, as LastErrorNumber gives that before
  // any error.
  std::int16_t number = -1;
  std::int32_t line = -1;
  bool statementFinished = false;
  bool afterCall = false;
};
Seen seen;

// Ends the program itself, because a handler that returns leads to a report of its own.
void RecordingHandler() {
  seen.number = LastErrorNumber();
  seen.line = LastErrorLine();
  EndProgram();
}

void FailingSubroutine() {
  MarkStatement(1023);
  SetColours(0, 256);  // in the text mode: out of range
  seen.statementFinished = true;
}

// The error is handled at this routine's level and the interrupted call is not resumed, so
// afterCall must stay false.
void MainWithFailingSubroutine() {
  SetErrorTrap(RecordingHandler);
  FailingSubroutine();
  seen.afterCall = true;
}

void HandlerThatFails() {
  MarkStatement(1252);
  SetScreenMode(3);
}

void MainWithFailingHandler() {
  SetErrorTrap(HandlerThatFails);
  MarkStatement(1061);
  SetScreenMode(3);
}

void MainWithoutHandler() {
  MarkStatement(1253);
  SetScreenMode(3);
}

void HandlerThatReturns() {}

void MainWithReturningHandler() {
  SetErrorTrap(HandlerThatReturns);
  SetScreenMode(3);
}

void HandlerThatUninstallsItself() {
  SetErrorTrap(nullptr);
}

void MainWithUninstallingHandler() {
  SetErrorTrap(HandlerThatUninstallsItself);
  MarkStatement(1062);
  SetScreenMode(3);
}

void MainThatReturns() {
  SetErrorTrap(RecordingHandler);
}

// Has no way out of its own: the run ends only because PollKey notices that the display was
// closed.
void MainThatPolls() {
  SetErrorTrap(RecordingHandler);
  for (;;) PollKey();
}

// Throws a C++ exception instead of raising a numbered error, so the installed handler must not
// see it.
void MainThatRunsOutOfMemory() {
  SetErrorTrap(RecordingHandler);
  SetScreenMode(1);
  throw std::bad_alloc();
}

// A main routine takes no arguments, so the test sets the number here before each run.
std::int16_t numberToRaise = 0;

void MainRaisingANumber() {
  SetErrorTrap(RecordingHandler);
  MarkStatement(1100);
  RaiseError(numberToRaise);
}

class ErrorsTest : public testing::RunTimeTest {
 protected:
  // The record is a global and would otherwise carry over from the test before.
  ErrorsTest() { seen = {}; }

  std::uint16_t Run(ProgramRoutine main) { return RunMainRoutine(run(), main); }

  // Runs with standard output redirected and returns what was written there.
  std::string RunCapturingOutput(ProgramRoutine main, std::uint16_t& status) {
    // Redirected output sends the report to standard output, where it can be captured, instead of
    // to the screen. The exit status comes back through the reference.
    run().handles.outputRedirected = true;
    ::testing::internal::CaptureStdout();
    status = Run(main);
    return ::testing::internal::GetCapturedStdout();
  }
};

TEST_F(ErrorsTest, NothingIsRecordedBeforeAnyError) {
  SetErrorTrap(RecordingHandler);
  EXPECT_EQ(LastErrorNumber(), 0);
  EXPECT_EQ(LastErrorLine(), 0);
}

TEST_F(ErrorsTest, ADeliveredErrorReachesTheHandlerAtTheMainRoutinesLevel) {
  EXPECT_EQ(Run(MainWithFailingSubroutine), 0);
  EXPECT_EQ(seen.number, 5);
  EXPECT_EQ(seen.line, 1023);
  EXPECT_FALSE(seen.statementFinished);
  EXPECT_FALSE(seen.afterCall);
}

TEST_F(ErrorsTest, NumbersOneTo255ReachTheHandlerAndNoOthers) {
  struct Case {
    std::int16_t number;
    bool delivered;
  };
  const Case cases[] = {{1, true}, {68, true}, {255, true}, {256, false}, {0, false}, {-1, false}};
  for (const Case& c : cases) {
    seen = {};
    // Each run ends the program, so the error state is cleared and the run time started afresh
    // before the next case.
    run().errors = {};
    StartRuntime(run());
    numberToRaise = c.number;
    std::uint16_t status = 0;
    std::string report = RunCapturingOutput(MainRaisingANumber, status);
    EXPECT_EQ(seen.number, c.delivered ? c.number : -1) << c.number;
    // Numbers outside 1 to 255 leave the handler unrun and end with a report and 0xFFFF.
    EXPECT_EQ(status, c.delivered ? 0 : 0xFFFF) << c.number;
    EXPECT_EQ(report.empty(), c.delivered) << c.number;
    EXPECT_EQ(seen.line, c.delivered ? 1100 : -1) << c.number;
  }
}

TEST_F(ErrorsTest, UndeliveredErrorsAreReportedWithTheirStatement) {
  struct Case {
    const char* name;
    ProgramRoutine main;
    const char* report;
  };
  // The address after 0001: is the marked line in hexadecimal: 1252 is 04E4 and 1062 is 0426.
  const Case cases[] = {
      {"raised by the handler itself", MainWithFailingHandler,
       "\r\nIllegal function call in line 1252 of module ORBIVANE at address 0001:04E4\r\n"},
      {"no handler installed", MainWithoutHandler,
       "\r\nIllegal function call in line 1253 of module ORBIVANE at address 0001:04E5\r\n"},
      {"the handler reaches the end of the main routine", MainWithReturningHandler,
       "\r\nUnprintable error in line 0 of module ORBIVANE at address 0001:0000\r\n"},
      {"the handler uninstalled while running", MainWithUninstallingHandler,
       "\r\nIllegal function call in line 1062 of module ORBIVANE at address 0001:0426\r\n"},
  };
  for (const Case& c : cases) {
    run().errors = {};
    StartRuntime(run());
    std::uint16_t status = 0;
    EXPECT_EQ(RunCapturingOutput(c.main, status), c.report) << c.name;
    EXPECT_EQ(status, 0xFFFF) << c.name;
  }
}

TEST_F(ErrorsTest, TheReportGoesToTheScreenWhenOutputIsTheConsole) {
  run().handles.inputRedirected = true;  // and so no exit prompt
  EXPECT_EQ(Run(MainWithoutHandler), 0xFFFF);
  // The report is 74 characters long; the rest of the row is left out of the comparison.
  EXPECT_EQ(RowText(2).substr(0, 74),
            "Illegal function call in line 1253 of module ORBIVANE at address 0001:04E5");
  EXPECT_EQ(RowText(3).find("Hit any key"), std::string::npos);
}

TEST_F(ErrorsTest, EndingTheMainRoutineEndsTheProgramWithStatusZero) {
  EXPECT_EQ(Run(MainThatReturns), 0);
}

TEST_F(ErrorsTest, ClosingTheDisplayEndsTheProgramWithStatusZero) {
  display().requestClose();
  EXPECT_EQ(Run(MainThatPolls), 0);
  // Closing the display is an ordinary end, not an error, so the handler is not called.
  EXPECT_EQ(seen.number, -1);
}

TEST_F(ErrorsTest, AnUnforeseenFailureGivesTheDisplayBackAndEndsWithStatusOne) {
  platform::MemorySurface display;
  ::testing::internal::CaptureStderr();
  // Goes through RunProgram with a display of its own, since taking the display and giving it back
  // are part of what is checked.
  EXPECT_EQ(RunProgram(display, MainThatRunsOutOfMemory), 1);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "orbivane: unexpected failure: std::bad_alloc\n");
  EXPECT_TRUE(display.taken());
  EXPECT_TRUE(display.givenBack());
  EXPECT_EQ(seen.number, -1);
}

// A keyboard on which a key is typed at every pump, numbered from 1.
class TypingDisplay final : public testing::SurfaceDouble {
 public:
  using Clock = platform::MonotonicClock;
  platform::HostEvents pump(platform::KeyQueue& keys) override {
    keys.push({static_cast<std::uint8_t>(++typed_), 0});
    return {};
  }
  // Only notes the moment and the count so far; it removes nothing from the queue.
  void discardTypedKeys() override {
    discardedAt = Clock::now();
    typedBeforeDiscard = typed_;
  }
  // Really sleeps, so that the pause before the prompt passes in real time and can be measured.
  void waitForEvents(Clock::time_point deadline) override { platform::SleepUntil(deadline); }

  Clock::time_point discardedAt{};
  int typedBeforeDiscard = 0;

 private:
  int typed_ = 0;
};

TEST(ExitPromptTest, PausesThenDiscardsTheKeysTypedAheadAndWaitsForOneMore) {
  TypingDisplay display;
  RunTime run(display);
  RunTimeScope scope(run);
  StartRuntime(run);
  // The prompt needs both handles on the console; redirected input alone suppresses it.
  run.handles.inputRedirected = false;
  run.handles.outputRedirected = false;
  auto start = TypingDisplay::Clock::now();
  EXPECT_EQ(RunMainRoutine(run, MainWithoutHandler), 0xFFFF);
  EXPECT_GE(display.discardedAt - start, std::chrono::milliseconds(500));
  EXPECT_GE(display.typedBeforeDiscard, 2) << "keys were typed during the pause";
  EXPECT_TRUE(run.keyboard.keys.empty()) << "the prompt took the one key typed after it";
  std::string row;
  // The prompt is 31 characters long, and is read straight from the run time's screen memory.
  for (int column = 0; column < 31; ++column) {
    row += static_cast<char>(run.memory.cell(3, column).character);
  }
  EXPECT_EQ(row, "Hit any key to return to system");
}

TEST_F(ErrorsTest, MessagesOfTheNumbers) {
  EXPECT_EQ(ErrorMessage(5), "Illegal function call");
  EXPECT_EQ(ErrorMessage(7), "Out of memory");
  EXPECT_EQ(ErrorMessage(11), "Division by zero");
  EXPECT_EQ(ErrorMessage(68), "Device unavailable");
  // A number without a message of its own falls back to this text.
  EXPECT_EQ(ErrorMessage(200), "Unprintable error");
}

}  // namespace
}  // namespace orbivane
