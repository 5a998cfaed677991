#pragma once

// What the program says of itself on standard error: one line each,
// beginning "orbivane: ", with whatever came from outside (file names,
// arguments) shown so that it cannot act on the terminal.

#include <string>
#include <string_view>

namespace orbivane::platform {

// One line on standard error: "orbivane: " and message.
void Say(std::string_view message);

// One line on standard error: "orbivane: what", then ": " and the text of
// error unless error is 0.
void LogFailure(std::string_view what, int error);

// text as a message may repeat it: control characters (C0, DEL, C1), the
// bidirectional controls and bytes that are not UTF-8 written as \xHH, so
// none reaches a terminal and none reorders the message.
std::string Printable(std::string_view text);

// text Printable in single quotes, cut after a dozen characters ("..."),
// for a message about a piece of a long text.
std::string QuotedPiece(std::string_view text);

}  // namespace orbivane::platform
