/*
 * Holds the words that describe options and exit statuses to common rules, to the parser and to
 * the --help text. Their form is checked first, then whether an option takes a value just when its
 * words name one, and last whether each has a line of its own in the help. An option whose words
 * do not fit what the parser does with it fails here.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "cli/Options.h"

namespace orbivane::cli {
namespace {

bool PrintableAscii(std::string_view text) {
  for (char c : text) {
    // Bytes above 127 are refused whether char is signed or not: as negative numbers they lie
    // below the space, otherwise above '~'. Line breaks and tabs fail too.
    if (c < ' ' || c > '~') return false;
  }
  return true;
}

// The words as --help shows them and the manual page's paragraphs begin.
void ExpectSummaryAndDetails(std::string_view name, std::string_view summary,
                             std::string_view details) {
  // A failure here leaves this function only; the caller's loop goes on with the next entry.
  ASSERT_FALSE(summary.empty()) << name << " has no words for --help and the manual";
  EXPECT_TRUE(PrintableAscii(summary)) << name;
  EXPECT_TRUE(PrintableAscii(details)) << name;
  EXPECT_FALSE(summary.ends_with('.')) << name << ": the summary is a phrase";
  EXPECT_TRUE(details.empty() || details.ends_with('.')) << name << ": details are sentences";
}

TEST(UsageTest, EveryOptionIsDescribed) {
  for (const DescribedOption& option : DescribedOptions()) {
    std::string spelled = "--" + std::string(option.name);
    ExpectSummaryAndDetails(spelled, option.words.summary, option.words.details);
    EXPECT_TRUE(PrintableAscii(option.words.value)) << spelled;
    // The option stands alone, with nothing after it to be its value, so one that needs a value
    // gives exactly this error.
    bool takesValue = ParseOptions({spelled}).error == "option '" + spelled + "' needs a value";
    EXPECT_EQ(takesValue, !option.words.value.empty())
        << spelled << ": the words name a value exactly when the option takes one";
    if (!option.words.alias.empty()) {
      // The alias is tried by itself, so it has to belong to an option that works without a value.
      EXPECT_TRUE(ParseOptions({option.words.alias}).error.empty()) << option.words.alias;
    }
  }
}

TEST(UsageTest, EveryStatusIsDescribed) {
  // With an empty list the loop would pass without checking anything.
  ASSERT_FALSE(ExitStatuses().empty());
  for (const StatusWords& status : ExitStatuses()) {
    ExpectSummaryAndDetails(status.status, status.summary, status.details);
  }
}

// Whether a line of text begins, after its indent, with term and then a
// space, an '=' or its end.
bool SomeLineBegins(const std::string& text, const std::string& term) {
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    std::size_t first = line.find_first_not_of(' ');
    if (first == std::string::npos || line.compare(first, term.size(), term) != 0) continue;
    std::size_t after = first + term.size();
    // The character after the term keeps '--record' from being found in a line for
    // '--record-seconds'.
    if (after == line.size() || line[after] == ' ' || line[after] == '=') return true;
  }
  return false;
}

TEST(UsageTest, HelpListsEveryOptionAndStatusWithinEightyColumns) {
  std::string usage = Usage();
  std::istringstream lines(usage);
  std::string line;
  while (std::getline(lines, line)) EXPECT_LE(line.size(), 79u) << line;
  for (const DescribedOption& option : DescribedOptions()) {
    std::string term = "--" + std::string(option.name);
    // With an alias, the line has to begin with it, as in '-h, --help'; the long name alone would
    // not be found.
    if (!option.words.alias.empty()) term = std::string(option.words.alias) + ", " + term;
    EXPECT_TRUE(SomeLineBegins(usage, term)) << term << " begins no line of --help";
  }
  for (const StatusWords& status : ExitStatuses()) {
    EXPECT_TRUE(SomeLineBegins(usage, std::string(status.status)))
        << "status " << status.status << " begins no line of --help";
  }
}

}  // namespace
}  // namespace orbivane::cli
