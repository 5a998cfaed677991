/*
 * Loads the three FFmpeg libraries at run time and fills a table of function pointers from the
 * ORBIVANE_FFMPEG_CALLS list. OpenFfmpeg does this once per process through OpenFfmpegFrom, using
 * file names built from the headers' major versions. The table is handed out only if each call was
 * found and the loaded majors match the headers.
 */
#include "capture/recording/FfmpegLibraries.h"

#include "platform/SharedLibrary.h"

namespace orbivane::platform::recording {
namespace {

#define ORBIVANE_TEXT(x) #x
// The extra level lets the version macro expand first; # alone would quote the macro's name
// instead of its number.
#define ORBIVANE_MAJOR_TEXT(x) ORBIVANE_TEXT(x)

// What to install, by Debian's names for the libraries of these majors.
std::string Missing() {
  return "MP4 recording needs the FFmpeg libraries: Debian packages libavcodec" ORBIVANE_MAJOR_TEXT(
      LIBAVCODEC_VERSION_MAJOR) " and libavformat" ORBIVANE_MAJOR_TEXT(LIBAVFORMAT_VERSION_MAJOR);
}

struct Libraries {
  void* avutil = nullptr;
  void* avcodec = nullptr;
  void* avformat = nullptr;
};

}  // namespace

FfmpegSonames BuiltFfmpegSonames() {
  return {"libavutil.so." ORBIVANE_MAJOR_TEXT(LIBAVUTIL_VERSION_MAJOR),
          "libavcodec.so." ORBIVANE_MAJOR_TEXT(LIBAVCODEC_VERSION_MAJOR),
          "libavformat.so." ORBIVANE_MAJOR_TEXT(LIBAVFORMAT_VERSION_MAJOR)};
}

std::unique_ptr<FfmpegCalls> OpenFfmpegFrom(const FfmpegSonames& sonames, std::string& problem) {
  // The libraries stay loaded until the process ends, as linked ones would.
  Libraries libraries{dlopen(sonames.avutil.c_str(), RTLD_NOW | RTLD_LOCAL),
                      dlopen(sonames.avcodec.c_str(), RTLD_NOW | RTLD_LOCAL),
                      dlopen(sonames.avformat.c_str(), RTLD_NOW | RTLD_LOCAL)};
  auto calls = std::make_unique<FfmpegCalls>();
  bool found = true;
// LookUp stands before found, so one miss does not skip the remaining look-ups.
#define ORBIVANE_FFMPEG_LOOK(library, name) \
  found = LookUp(libraries.library, #name, calls->name) && found;
  ORBIVANE_FFMPEG_CALLS(ORBIVANE_FFMPEG_LOOK)
#undef ORBIVANE_FFMPEG_LOOK
  bool sameMajors = found && AV_VERSION_MAJOR(calls->avutil_version()) == LIBAVUTIL_VERSION_MAJOR &&
                    AV_VERSION_MAJOR(calls->avcodec_version()) == LIBAVCODEC_VERSION_MAJOR &&
                    AV_VERSION_MAJOR(calls->avformat_version()) == LIBAVFORMAT_VERSION_MAJOR;
  // sameMajors tests found first, because the version functions can be called only once their
  // pointers are filled.
  if (!sameMajors) {
    problem = Missing();
    return nullptr;
  }
  return calls;
}

const FfmpegCalls* OpenFfmpeg(std::string& problem) {
  static std::string failure;
  // Runs on the first call only, so a failure is also kept and not retried. failure is declared
  // earlier because this initialiser writes to it.
  static const std::unique_ptr<FfmpegCalls> calls = OpenFfmpegFrom(BuiltFfmpegSonames(), failure);
  if (calls == nullptr) problem = failure;
  return calls.get();
}

}  // namespace orbivane::platform::recording
