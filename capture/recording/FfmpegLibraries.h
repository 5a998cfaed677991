#pragma once

// The FFmpeg libraries, opened only when an MP4 recording starts: every
// other run starts without them and their own dependencies. Each call the
// video encoder makes is looked up once, in the libraries of the major
// versions whose headers the program was built with, so their structures
// are the ones it knows.

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/dict.h>
#include <libavutil/error.h>
#include <libavutil/frame.h>
#include <libavutil/log.h>
}

#include <memory>
#include <string>

namespace orbivane::platform::recording {

// Each entry: the library (avutil, avcodec, avformat) and the call.
#define ORBIVANE_FFMPEG_CALLS(CALL)              \
  CALL(avutil, avutil_version)                   \
  CALL(avutil, av_strerror)                      \
  CALL(avutil, av_log_set_level)                 \
  CALL(avutil, av_dict_set)                      \
  CALL(avutil, av_dict_free)                     \
  CALL(avutil, av_frame_alloc)                   \
  CALL(avutil, av_frame_free)                    \
  CALL(avutil, av_frame_get_buffer)              \
  CALL(avutil, av_frame_make_writable)           \
  CALL(avcodec, avcodec_version)                 \
  CALL(avcodec, avcodec_find_encoder_by_name)    \
  CALL(avcodec, avcodec_find_encoder)            \
  CALL(avcodec, avcodec_alloc_context3)          \
  CALL(avcodec, avcodec_free_context)            \
  CALL(avcodec, avcodec_open2)                   \
  CALL(avcodec, avcodec_parameters_from_context) \
  CALL(avcodec, avcodec_send_frame)              \
  CALL(avcodec, avcodec_receive_packet)          \
  CALL(avcodec, av_packet_alloc)                 \
  CALL(avcodec, av_packet_free)                  \
  CALL(avcodec, av_packet_rescale_ts)            \
  CALL(avformat, avformat_version)               \
  CALL(avformat, avformat_alloc_output_context2) \
  CALL(avformat, avformat_free_context)          \
  CALL(avformat, avformat_new_stream)            \
  CALL(avformat, avformat_write_header)          \
  CALL(avformat, av_interleaved_write_frame)     \
  CALL(avformat, av_write_trailer)               \
  CALL(avformat, avio_open)                      \
  CALL(avformat, avio_closep)

struct FfmpegCalls {
#define ORBIVANE_FFMPEG_POINTER(library, name) decltype(&::name) name = nullptr;
  ORBIVANE_FFMPEG_CALLS(ORBIVANE_FFMPEG_POINTER)
#undef ORBIVANE_FFMPEG_POINTER
};

// The libraries' file names, by the major versions built against.
struct FfmpegSonames {
  std::string avutil;
  std::string avcodec;
  std::string avformat;
};
FfmpegSonames BuiltFfmpegSonames();

// The calls, from the libraries opened the first time; nullptr, with
// problem saying what to install, when they cannot be had.
const FfmpegCalls* OpenFfmpeg(std::string& problem);

// The same from the libraries of the given names, which stay loaded.
std::unique_ptr<FfmpegCalls> OpenFfmpegFrom(const FfmpegSonames& sonames, std::string& problem);

}  // namespace orbivane::platform::recording
