/*
 * Opens the FFmpeg libraries by name at run time and checks both outcomes: the names built against
 * give a filled table of calls of the same major version, and a name that cannot be found gives
 * null and the packages to install.
 */
#include <gtest/gtest.h>

#include "capture/recording/FfmpegLibraries.h"

namespace orbivane::platform::recording {
namespace {

TEST(FfmpegLibrariesTest, TheLibrariesBuiltAgainstGiveEveryCall) {
  std::string problem;
  std::unique_ptr<FfmpegCalls> calls = OpenFfmpegFrom(BuiltFfmpegSonames(), problem);
  ASSERT_NE(calls, nullptr) << problem;
  EXPECT_NE(calls->avcodec_find_encoder, nullptr);
  EXPECT_NE(calls->avio_closep, nullptr);
  EXPECT_EQ(AV_VERSION_MAJOR(calls->avformat_version()), LIBAVFORMAT_VERSION_MAJOR);
}

TEST(FfmpegLibrariesTest, AMissingLibrarySaysWhatToInstall) {
  for (std::string FfmpegSonames::*library :
       {&FfmpegSonames::avutil, &FfmpegSonames::avcodec, &FfmpegSonames::avformat}) {
    // The names are restored on every pass, so exactly one is wrong; the message is the same
    // whichever it is.
    FfmpegSonames sonames = BuiltFfmpegSonames();
    sonames.*library = "libnothing-here.so.1";
    std::string problem;
    EXPECT_EQ(OpenFfmpegFrom(sonames, problem), nullptr);
    EXPECT_EQ(problem, "MP4 recording needs the FFmpeg libraries: Debian packages libavcodec" +
                           std::to_string(LIBAVCODEC_VERSION_MAJOR) + " and libavformat" +
                           std::to_string(LIBAVFORMAT_VERSION_MAJOR));
  }
}

}  // namespace
}  // namespace orbivane::platform::recording
