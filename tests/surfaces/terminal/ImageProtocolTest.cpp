/*
 * Checks that the image protocols are found from TERM and that a plane of pixels is encoded
 * between kitty's opening and closing bytes.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>

#include "surfaces/terminal/ImageProtocol.h"

namespace orbivane::platform::terminal {
namespace {

// libchafa is opened only when first needed: these are the calls that open it.

TEST(ImageProtocolTest, TheTerminalDatabaseKnowsTheProtocolsOfTerm) {
  const char* saved = std::getenv("TERM");
  // Copied, since setenv below may change the storage that getenv points to.
  std::string was = saved != nullptr ? saved : "";
  setenv("TERM", "xterm-kitty", 1);
  KnownProtocols kitty = DetectImageProtocols();
  setenv("TERM", "dumb", 1);
  KnownProtocols dumb = DetectImageProtocols();
  // A TERM that was not set is removed again, since an empty one is not the same.
  if (saved != nullptr) {
    setenv("TERM", was.c_str(), 1);
  } else {
    unsetenv("TERM");
  }
  EXPECT_TRUE(kitty.kitty);
  EXPECT_FALSE(dumb.kitty);
  EXPECT_FALSE(dumb.sixels);
}

TEST(ImageProtocolTest, EncodesAPlaneAsAKittyPicture) {
  IndexedPlane plane;
  plane.resize(16, 8);
  plane.at(3, 2) = 14;
  ImageEncoder encoder(GraphicsKind::Kitty);
  std::string bytes = encoder.encode(plane, StandardColours(), {0, 0, 2, 4}, 8, 16);
  // Stops here on short output, where size() - 2 could wrap around.
  ASSERT_GE(bytes.size(), 6u);
  EXPECT_EQ(bytes.substr(0, 3), "\x1b_G");
  EXPECT_EQ(bytes.substr(bytes.size() - 2), "\x1b\\");
}

}  // namespace
}  // namespace orbivane::platform::terminal
