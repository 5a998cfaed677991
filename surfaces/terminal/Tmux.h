#pragma once

// What tmux, when the terminal is one of its panes, passes on to the
// terminal it runs in. tmux 3.3 answers the terminal's queries itself and
// keeps pictures to itself, but with its allow-passthrough option on it
// hands whatever is wrapped in its passthrough sequence to the terminal
// outside, which then answers through it.

#include <chrono>
#include <optional>
#include <string_view>

namespace orbivane::platform::terminal {

// The allow-passthrough option of pane ($TMUX_PANE; the global option when
// empty), asked of tmux itself: none when tmux could not say within
// timeout.
std::optional<bool> TmuxPassesThrough(std::string_view pane, std::chrono::milliseconds timeout);

}  // namespace orbivane::platform::terminal
