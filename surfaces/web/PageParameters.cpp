#include "surfaces/web/PageParameters.h"

#include <utility>

#include "cli/Options.h"
#include "platform/Messages.h"

namespace orbivane::platform::web {
namespace {

// The script of a keys= or play= value, or the page's words for what is
// wrong with it.
std::optional<keys::KeyScript> ReadScript(std::string_view query, std::string_view name,
                                          keys::KeyScriptForm form, std::string& error) {
  std::optional<std::string_view> value = QueryValue(query, name);
  if (!value || !error.empty()) return std::nullopt;
  keys::KeyScriptReading reading = keys::ReadKeyScript(*value, form);
  if (!reading.error.empty()) {
    error = std::string(name) + "= in the address: " + reading.error;
    return std::nullopt;
  }
  return std::move(reading.script);
}

}  // namespace

std::optional<std::string_view> QueryValue(std::string_view query, std::string_view name) {
  if (query.starts_with('?')) query.remove_prefix(1);
  while (!query.empty()) {
    std::size_t end = query.find('&');
    std::string_view pair = query.substr(0, end);
    query = end == std::string_view::npos ? std::string_view{} : query.substr(end + 1);
    std::size_t equals = pair.find('=');
    if (pair.substr(0, equals) != name) continue;
    return equals == std::string_view::npos ? std::string_view{} : pair.substr(equals + 1);
  }
  return std::nullopt;
}

PageParameters ReadPageParameters(std::string_view query) {
  PageParameters read;
  std::string& error = read.error;
  if (auto time = QueryValue(query, "time")) {
    read.time = ParseTimeOfDay(*time);
    if (!read.time) {
      error = "time= in the address needs HH:MM:SS or HH:MM:SS.hh, not " + QuotedPiece(*time);
    }
  }
  if (auto adapter = QueryValue(query, "adapter"); adapter && error.empty()) {
    read.adapter = cli::AdapterNamed(*adapter);
    if (!read.adapter) {
      error = "adapter= in the address is ega, vga, cga or mono, not " + QuotedPiece(*adapter);
    }
  }
  if (auto shape = QueryValue(query, "shape"); shape && error.empty()) {
    if (*shape == "native") {
      read.shape = PictureShape::Native;
    } else if (*shape != "4:3") {
      error = "shape= in the address is native or 4:3, not " + QuotedPiece(*shape);
    }
  }
  read.input = ReadScript(query, "keys", keys::KeyScriptForm::Bytes, error);
  read.play = ReadScript(query, "play", keys::KeyScriptForm::Polls, error);
  if (read.input && read.play) {
    error =
        "keys= and play= in the address do not go together: keys= is the whole of a run's "
        "input, play= only its start";
  }
  return read;
}

std::string RunSettingsQuery(TimeOfDay start, std::optional<Adapter> adapter) {
  std::string query = "?time=" + TimeOfDayWithHundredths(start);
  if (adapter) query += "&adapter=" + std::string(cli::NameOfAdapter(*adapter));
  return query;
}

}  // namespace orbivane::platform::web
