#pragma once

// The line of the run time's own report of an error it cannot deliver: the
// message, the failing statement and its place. Built without allocating,
// so that the last words of a process in a signal handler can use it too.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace orbivane {

class ReportLine {
 public:
  ReportLine(std::int16_t number, std::uint16_t statement);
  std::string_view text() const { return {text_.data(), length_}; }

 private:
  void append(std::string_view piece);

  std::array<char, 96> text_{};
  std::size_t length_ = 0;
};

}  // namespace orbivane
