#include <dlfcn.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>
#include <wayland-client.h>

#include <cstdint>

namespace {

// The wl_display_prepare_read a plugin loaded later would reach.
int PrepareRead(wl_display* display) {
  static const auto prepare =
      reinterpret_cast<int (*)(wl_display*)>(dlsym(RTLD_DEFAULT, "wl_display_prepare_read"));
  return prepare(display);
}

// A display whose compositor answered a sync and then went away: the answer
// waits on the default queue, undispatched, when the end is read.
TEST(HostConnectionTest, AFailedDisplayWithEventsQueuedStillLetsAReaderPrepare) {
  int ends[2];
  ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends), 0);
  wl_display* display = wl_display_connect_to_fd(ends[0]);
  ASSERT_NE(display, nullptr);
  wl_callback* sync = wl_display_sync(display);
  // wl_callback.done on the wire: the object, the size in bytes with the
  // event's number (0), and its one argument.
  constexpr std::uint32_t kSize = 12, kDone = 0;
  const std::uint32_t done[] = {wl_proxy_get_id(reinterpret_cast<wl_proxy*>(sync)),
                                kSize << 16 | kDone, 0};
  ASSERT_EQ(write(ends[1], done, sizeof done), static_cast<ssize_t>(sizeof done));
  close(ends[1]);

  wl_event_queue* other = wl_display_create_queue(display);
  ASSERT_EQ(wl_display_prepare_read_queue(display, other), 0);
  ASSERT_EQ(wl_display_read_events(display), 0);
  EXPECT_EQ(PrepareRead(display), -1) << "a working display with events queued: dispatch first";

  ASSERT_EQ(wl_display_prepare_read_queue(display, other), 0);
  ASSERT_EQ(wl_display_read_events(display), -1);
  ASSERT_NE(wl_display_get_error(display), 0);
  EXPECT_EQ(wl_display_dispatch_pending(display), -1);
  ASSERT_EQ(PrepareRead(display), 0) << "a failed display: the read is prepared, to fail";
  EXPECT_EQ(wl_display_read_events(display), -1);

  wl_callback_destroy(sync);
  wl_event_queue_destroy(other);
  wl_display_disconnect(display);
}

}  // namespace
