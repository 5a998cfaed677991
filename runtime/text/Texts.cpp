#include "runtime/text/Texts.h"

#include <algorithm>
#include <cstdlib>

#include "runtime/errors/Errors.h"
#include "runtime/text/TextSpace.h"

namespace orbivane {

std::string NumberText(std::int32_t value) {
  return InTextSpace([value] {
    auto magnitude = static_cast<std::uint32_t>(std::abs(std::int64_t{value}));
    std::string text(1, value < 0 ? '-' : ' ');
    text += std::to_string(magnitude);
    text += ' ';
    return text;
  });
}

std::string RepeatChar(std::int16_t count, std::int16_t code) {
  if (count < 0 || code < 0 || code > 255) RaiseError(ErrorNumber::IllegalFunctionCall);
  return InTextSpace(
      [=] { return std::string(static_cast<std::size_t>(count), static_cast<char>(code)); });
}

std::string CharText(std::int16_t code) {
  if (code < 0 || code > 255) RaiseError(ErrorNumber::IllegalFunctionCall);
  return InTextSpace([code] { return std::string(1, static_cast<char>(code)); });
}

std::string RightChars(std::string_view text, std::int16_t count) {
  if (count < 0) RaiseError(ErrorNumber::IllegalFunctionCall);
  auto n = static_cast<std::size_t>(count);
  return InTextSpace(
      [=] { return std::string(text.substr(text.size() - std::min(n, text.size()))); });
}

double TextToNumber(std::string_view text) {
  return InTextSpace([text] { return std::strtod(std::string(text).c_str(), nullptr); });
}

bool TextEquals(std::string_view a, std::string_view b) {
  return a == b;
}

}  // namespace orbivane
