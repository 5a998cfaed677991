#pragma once

// The page's URL parameters, which stand for the program's command line and
// its redirected standard input:
//
//   keys=KEYS        the bytes a key poll reads, one per poll, as redirected
//                    standard input; the end of them ends the program
//   play=KEYS        keys typed at start, one a poll (the --keys option);
//                    the show then pauses where they end
//   time=HH:MM:SS[.hh]  where the program's clock starts (--time-of-day)
//   adapter=ega|vga|cga|mono  the machine the page stands for (--adapter)
//   shape=native|4:3 the shape of what the Screenshot button saves
//
// KEYS is the text form of platform/keys/KeyScript.h, read as the page
// finds it in its address ("+" is the plus key). Pure functions of the
// query string, so they are tested without a browser.

#include <optional>
#include <string>
#include <string_view>

#include "capture/picture/Shape.h"
#include "platform/Clock.h"
#include "platform/Surface.h"
#include "platform/keys/KeyScript.h"

namespace orbivane::platform::web {

// The raw (still encoded) value of name in a query such as "?a=1&keys=x%2B";
// nothing when name is absent. A name without "=" has the empty value.
std::optional<std::string_view> QueryValue(std::string_view query, std::string_view name);

struct PageParameters {
  std::optional<keys::KeyScript> input;  // keys=
  std::optional<keys::KeyScript> play;
  std::optional<TimeOfDay> time;
  std::optional<Adapter> adapter;
  PictureShape shape = PictureShape::Monitor;
  // Empty when every parameter was understood; else what is wrong, in the
  // page's words (its parameters, not the program's options).
  std::string error;
};

PageParameters ReadPageParameters(std::string_view query);

// The parameters that set a run up as one started at start on adapter was:
// "?time=HH:MM:SS.hh" and, when one was asked for, "&adapter=NAME".
std::string RunSettingsQuery(TimeOfDay start, std::optional<Adapter> adapter);

}  // namespace orbivane::platform::web
