/*
 * Encodes pictures of 16 colours as H.264 in an MP4 file, through FFmpeg functions called by way
 * of a table that OpenFfmpeg hands out. The calls go in the order open, add for the frames, close.
 * The codec and the file header wait for the first add, because the size is known only from a
 * frame. From there a picture is converted by fill, handed to the codec by send, and the packets
 * that come back go to the muxer. Functions return an empty text on success and the problem
 * otherwise, and release frees what was made, however far it got.
 */
#include "capture/recording/VideoEncoder.h"

#include <array>
#include <cmath>

#include "capture/recording/FfmpegLibraries.h"

namespace orbivane::platform::recording {
namespace {

// In 4:2:0 one colour sample serves 2 × 2 pixels, so at this scale the colour planes have exactly
// the size of the source picture, and the video's width and height are even as the format needs.
// The loops in fill are written for 2 and must change with it.
constexpr int kScale = 2;
// Encoder threads are fixed, so the same frames give the same file anywhere.
constexpr int kThreads = 4;

// libavutil 57.30 (FFmpeg 6) gave frames a duration of their own; its
// older name is gone from FFmpeg 7.
void SetDuration(AVFrame* frame, std::int64_t duration) {
#if LIBAVUTIL_VERSION_INT >= AV_VERSION_INT(57, 30, 100)
  frame->duration = duration;
#else
  frame->pkt_duration = duration;
#endif
}

// A colour in the limited-range BT.601 YCbCr that the video is marked with.
struct Ycc {
  // The defaults are black: the lowest luma of the limited range, and both colour differences at
  // their middle.
  std::uint8_t y = 16;
  std::uint8_t cb = 128;
  std::uint8_t cr = 128;
};

// Expects channels from 0 to 255. White gives y = 16 + 219 = 235 with cb and cr at 128; a red of
// (170, 0, 0) gives y = 59.65, cb = 102.8 and cr = 202.67, rounded to 60, 103 and 203.
Ycc ToYcc(Rgb colour) {
  double r = colour.red;
  double g = colour.green;
  double b = colour.blue;
  auto clamp = [](double value) {
    return static_cast<std::uint8_t>(std::lround(std::fmin(255.0, std::fmax(0.0, value))));
  };
  return {clamp(16.0 + (65.481 * r + 128.553 * g + 24.966 * b) / 255.0),
          clamp(128.0 + (-37.797 * r - 74.203 * g + 112.0 * b) / 255.0),
          clamp(128.0 + (112.0 * r - 93.786 * g - 18.214 * b) / 255.0)};
}

class VideoEncoder final : public Encoder {
 public:
  // Covers a recording given up before close: the file is closed without a trailer and the
  // library's objects are freed.
  ~VideoEncoder() override { release(); }

  std::string open(const std::string& path, ProgramTime step);
  // Each frame is encoded whole.
  std::string add(const Picture& frame, const PixelRect& changed, int steps) override;
  std::string close() override;

 private:
  std::string start(const Picture& frame);
  void fill(const Picture& frame);
  std::string avProblem(int code) const;
  // Sends frame (nothing: the end) and writes the packets it gives.
  std::string send(const AVFrame* frame);
  void release();

  // Null until open has the libraries; release takes that as the sign that there is nothing to
  // free.
  const FfmpegCalls* ff_ = nullptr;
  std::string path_;
  ProgramTime step_{};
  const AVCodec* codec_ = nullptr;
  AVFormatContext* format_ = nullptr;
  // Null until the first frame, which is how add knows that start is still to be called.
  AVCodecContext* context_ = nullptr;
  AVStream* stream_ = nullptr;
  AVFrame* picture_ = nullptr;
  AVPacket* packet_ = nullptr;
  // The time stamp of the next frame, counted in frame steps from 0.
  std::int64_t next_ = 0;
  // The trailer may be written only after a header that succeeded, so close asks this first.
  bool headerWritten_ = false;
};

std::string VideoEncoder::avProblem(int code) const {
  char text[AV_ERROR_MAX_STRING_SIZE] = {};
  ff_->av_strerror(code, text, sizeof text);
  return text;
}

// An early return leaves the objects made so far in the members; OpenVideoEncoder then drops the
// encoder, and its destructor frees them.
std::string VideoEncoder::open(const std::string& path, ProgramTime step) {
  std::string problem;
  ff_ = OpenFfmpeg(problem);
  if (ff_ == nullptr) return problem;
  path_ = path;
  step_ = step;
  // libx264 is preferred because the preset, tune and crf set in start are options of that
  // encoder; another H.264 encoder is the fallback.
  codec_ = ff_->avcodec_find_encoder_by_name("libx264");
  if (codec_ == nullptr) codec_ = ff_->avcodec_find_encoder(AV_CODEC_ID_H264);
  if (codec_ == nullptr) return "no H.264 encoder is installed";
  // Problems are reported as the recording's own; the libraries' notes stay quiet.
  ff_->av_log_set_level(AV_LOG_QUIET);
  // The name is given for the second pass that moves the index forward.
  int status = ff_->avformat_alloc_output_context2(&format_, nullptr, "mp4", path.c_str());
  if (status < 0) return avProblem(status);
  format_->flags |= AVFMT_FLAG_BITEXACT;
  status = ff_->avio_open(&format_->pb, path.c_str(), AVIO_FLAG_WRITE);
  if (status < 0) return avProblem(status);
  packet_ = ff_->av_packet_alloc();
  picture_ = ff_->av_frame_alloc();
  if (packet_ == nullptr || picture_ == nullptr) return "out of memory";
  return {};
}

std::string VideoEncoder::start(const Picture& frame) {
  stream_ = ff_->avformat_new_stream(format_, nullptr);
  context_ = ff_->avcodec_alloc_context3(codec_);
  if (stream_ == nullptr || context_ == nullptr) return "out of memory";
  // A step of 20,000 microseconds gives 50, hence a time base of 1/50 and 50 frames a second. The
  // division drops any remainder, so the step has to divide a second evenly for the video to keep
  // the program's pace.
  long long stepsPerSecond = 1'000'000 / step_.count();
  context_->width = frame.width * kScale;
  context_->height = frame.height * kScale;
  context_->time_base = {1, static_cast<int>(stepsPerSecond)};
  context_->framerate = {static_cast<int>(stepsPerSecond), 1};
  context_->pix_fmt = AV_PIX_FMT_YUV420P;
  // These four marks tell the player how to turn the samples back into colours; they must agree
  // with the range and matrix used in ToYcc.
  context_->color_range = AVCOL_RANGE_MPEG;
  context_->colorspace = AVCOL_SPC_SMPTE170M;
  context_->color_primaries = AVCOL_PRI_SMPTE170M;
  context_->color_trc = AVCOL_TRC_SMPTE170M;
  context_->thread_count = kThreads;
  // A key frame comes at the latest after ten seconds, which is 500 frames at 50 a second; a
  // player can jump only to such frames directly.
  context_->gop_size = static_cast<int>(stepsPerSecond) * 10;
  context_->flags |= AV_CODEC_FLAG_BITEXACT;
  // MP4 stores the codec's parameters once in the file's header, so the encoder must be told
  // before it is opened to deliver them apart from the packets.
  if (format_->oformat->flags & AVFMT_GLOBALHEADER) context_->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
  AVDictionary* options = nullptr;
  ff_->av_dict_set(&options, "preset", "veryfast", 0);
  ff_->av_dict_set(&options, "tune", "animation", 0);
  ff_->av_dict_set(&options, "crf", "24", 0);
  ff_->av_dict_set(&options, "profile", "high", 0);
  // Options the encoder does not know stay behind in the dictionary instead of failing the call,
  // so the settings above do not rule out the fallback encoder.
  int status = ff_->avcodec_open2(context_, codec_, &options);
  ff_->av_dict_free(&options);
  if (status < 0) return avProblem(status);
  // This has to follow the opening of the codec, which is what produces the parameter data copied
  // here.
  status = ff_->avcodec_parameters_from_context(stream_->codecpar, context_);
  if (status < 0) return avProblem(status);
  // Only a suggestion: writing the header may put another time base in its place, which is why
  // send converts the times of its packets.
  stream_->time_base = context_->time_base;
  // The index first, so a browser can start playing before it has the whole file.
  AVDictionary* muxing = nullptr;
  ff_->av_dict_set(&muxing, "movflags", "+faststart", 0);
  status = ff_->avformat_write_header(format_, &muxing);
  ff_->av_dict_free(&muxing);
  if (status < 0) return avProblem(status);
  headerWritten_ = true;
  picture_->format = context_->pix_fmt;
  picture_->width = context_->width;
  picture_->height = context_->height;
  // The buffer's size is worked out from the format, width and height, so these are set first.
  status = ff_->av_frame_get_buffer(picture_, 0);
  return status < 0 ? avProblem(status) : std::string();
}

void VideoEncoder::fill(const Picture& frame) {
  // Converting the 16 palette entries once per frame leaves just a look-up for each pixel.
  std::array<Ycc, 16> colours;
  for (std::size_t i = 0; i < colours.size(); ++i) colours[i] = ToYcc(frame.palette[i]);
  for (int y = 0; y < frame.height; ++y) {
    const std::uint8_t* in = frame.pixels.data() + static_cast<std::size_t>(y * frame.width);
    // Rows are linesize bytes apart, which can be more than the width because of padding. The
    // source pixel at x = 3, y = 5 fills columns 6 and 7 of luma rows 10 and 11, and column 3 of
    // row 5 in both colour planes.
    std::uint8_t* luma0 = picture_->data[0] + (kScale * y) * picture_->linesize[0];
    std::uint8_t* luma1 = luma0 + picture_->linesize[0];
    std::uint8_t* blue = picture_->data[1] + y * picture_->linesize[1];
    std::uint8_t* red = picture_->data[2] + y * picture_->linesize[2];
    for (int x = 0; x < frame.width; ++x) {
      const Ycc& colour = colours[in[x] & 0x0F];
      luma0[2 * x] = luma0[2 * x + 1] = luma1[2 * x] = luma1[2 * x + 1] = colour.y;
      blue[x] = colour.cb;
      red[x] = colour.cr;
    }
  }
}

// One frame in can give no packet, one or several, as the encoder holds frames back to compare
// them. The loop therefore takes packets until the encoder wants more input (EAGAIN) or has been
// drained (AVERROR_EOF); neither is a problem.
std::string VideoEncoder::send(const AVFrame* frame) {
  int status = ff_->avcodec_send_frame(context_, frame);
  if (status < 0) return avProblem(status);
  for (;;) {
    status = ff_->avcodec_receive_packet(context_, packet_);
    if (status == AVERROR(EAGAIN) || status == AVERROR_EOF) return {};
    if (status < 0) return avProblem(status);
    // Every frame lasts one step, the last one too.
    if (packet_->duration == 0) packet_->duration = 1;
    // Turns codec steps into the stream's units, so a duration counted in steps must be set before
    // it. With 1/50 and a stream time base of 1/12800, time stamp 3 becomes 768.
    ff_->av_packet_rescale_ts(packet_, context_->time_base, stream_->time_base);
    packet_->stream_index = stream_->index;
    // The muxer takes over the packet's data and leaves packet_ blank, ready for the next round.
    status = ff_->av_interleaved_write_frame(format_, packet_);
    if (status < 0) return avProblem(status);
  }
}

std::string VideoEncoder::add(const Picture& frame, const PixelRect&, int steps) {
  // The first frame fixes the video's size; later ones must have the same size, since fill writes
  // into a buffer allocated for it.
  if (context_ == nullptr) {
    if (std::string problem = start(frame); !problem.empty()) return problem;
  }
  // The encoder may still hold the buffer of an earlier frame. This call gives picture_ a buffer
  // of its own in that case, so that fill does not alter a frame waiting to be encoded.
  int status = ff_->av_frame_make_writable(picture_);
  if (status < 0) return avProblem(status);
  fill(frame);
  // A picture held for several steps is sent once for each: with next_ at 10 and 3 steps it gets
  // the time stamps 10, 11 and 12.
  for (int i = 0; i < steps; ++i) {
    picture_->pts = next_++;
    SetDuration(picture_, 1);
    if (std::string problem = send(picture_); !problem.empty()) return problem;
  }
  return {};
}

std::string VideoEncoder::close() {
  std::string problem;
  // Sending no frame drains the encoder; the packets it held back must be written before the
  // trailer.
  if (context_ != nullptr) problem = send(nullptr);
  if (problem.empty() && headerWritten_) {
    int status = ff_->av_write_trailer(format_);
    if (status < 0) problem = avProblem(status);
  }
  if (problem.empty() && !headerWritten_) problem = "no frame was recorded";
  if (format_ != nullptr && format_->pb != nullptr) {
    // Buffered bytes may reach the disk only now, so the status counts, but an earlier problem is
    // the one reported.
    int status = ff_->avio_closep(&format_->pb);
    if (problem.empty() && status < 0) problem = avProblem(status);
  }
  release();
  return problem;
}

// May run twice, from close and then from the destructor: the free functions set their pointers to
// null and accept null. The output is closed before the format context is freed, which would not
// close it.
void VideoEncoder::release() {
  if (ff_ == nullptr) return;
  ff_->av_frame_free(&picture_);
  ff_->av_packet_free(&packet_);
  ff_->avcodec_free_context(&context_);
  if (format_ != nullptr) {
    if (format_->pb != nullptr) ff_->avio_closep(&format_->pb);
    ff_->avformat_free_context(format_);
    format_ = nullptr;
  }
}

}  // namespace

std::unique_ptr<Encoder> OpenVideoEncoder(const std::string& path, ProgramTime step,
                                          std::string& problem) {
  auto encoder = std::make_unique<VideoEncoder>();
  problem = encoder->open(path, step);
  if (!problem.empty()) return nullptr;
  return encoder;
}

}  // namespace orbivane::platform::recording
