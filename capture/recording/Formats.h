#pragma once

// The formats a recording can be made in, named by the file's extension.

#include <optional>
#include <string_view>

namespace orbivane::platform::recording {

enum class RecordingFormat { Gif, Mp4 };

// The format path names: a name before .gif or .mp4; nothing otherwise.
inline std::optional<RecordingFormat> FormatNamed(std::string_view path) {
  auto endsWith = [path](std::string_view ending) {
    return path.size() > ending.size() && path.substr(path.size() - ending.size()) == ending;
  };
  if (endsWith(".gif")) return RecordingFormat::Gif;
  if (endsWith(".mp4")) return RecordingFormat::Mp4;
  return std::nullopt;
}

}  // namespace orbivane::platform::recording
