#include "runtime/errors/ReportLine.h"

#include <algorithm>

#include "runtime/errors/Errors.h"

namespace orbivane {
namespace {

constexpr std::string_view kModuleName = "ORBIVANE";

// Digits of value in base, at least width of them, upper-case.
struct Digits {
  std::array<char, 8> text{};
  std::size_t length = 0;
  std::string_view view() const { return {text.data(), length}; }
};
Digits DigitsOf(unsigned value, unsigned base, std::size_t width) {
  Digits digits;
  do {
    digits.text[digits.length++] = "0123456789ABCDEF"[value % base];
    value /= base;
  } while (value != 0 || digits.length < width);
  std::reverse(digits.text.begin(),
               digits.text.begin() + static_cast<std::ptrdiff_t>(digits.length));
  return digits;
}

}  // namespace

ReportLine::ReportLine(std::int16_t number, std::uint16_t statement) {
  append(ErrorMessage(number));
  append(" in ");
  append("line ");
  append(DigitsOf(statement, 10, 1).view());
  append(" of ");
  append("module ");
  append(kModuleName);
  append(" at address ");
  // Any stable identification of the failing statement serves as its
  // place: the statement number as an offset in the module's code segment 1.
  append(DigitsOf(1, 16, 4).view());
  append(":");
  append(DigitsOf(statement, 16, 4).view());
}

void ReportLine::append(std::string_view piece) {
  std::size_t room = std::min(piece.size(), text_.size() - length_);
  std::copy_n(piece.begin(), room, text_.begin() + static_cast<std::ptrdiff_t>(length_));
  length_ += room;
}

}  // namespace orbivane
