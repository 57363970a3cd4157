// The video export as a user reaches it on the installed program: from the
// 3D animator screen's context menu to a video file that decodes into the
// song's moving 3D scene; Cancel in its progress window shortens the video.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "MainScreenSupport.h"
#include "ProgressWindowSupport.h"
#include "gfx/Canvas.h"
#include "gfx/GuiApp.h"
#include "testsupport/Screen.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/pixdesc.h>
}

namespace {

using namespace mainscreen;
using std::chrono::seconds;

struct DecodedVideo {
  int width = 0, height = 0, frames = 0;
  bool sound = false;
  // Decoded pictures whose brightness is not one level throughout, and
  // pictures that differ from the one before.
  int varied = 0, changed = 0;
};

// The brightness of every eighth pixel of every eighth row of a picture: the
// first plane of a YUV format, the mean of the three colours of a packed RGB
// one; none for other formats.
std::vector<uint8_t> LumaSamples(const AVFrame& picture) {
  std::vector<uint8_t> samples;
  const AVPixFmtDescriptor* format =
      av_pix_fmt_desc_get(static_cast<AVPixelFormat>(picture.format));
  if (format == nullptr) return samples;
  const bool rgb = (format->flags & AV_PIX_FMT_FLAG_RGB) != 0;
  const int step = rgb ? av_get_bits_per_pixel(format) / 8 : 1;
  if (rgb && ((format->flags & AV_PIX_FMT_FLAG_PLANAR) != 0 || step < 3)) return samples;
  for (int y = 4; y < picture.height; y += 8) {
    const uint8_t* row = picture.data[0] + y * picture.linesize[0];
    for (int x = 4; x < picture.width; x += 8) {
      const uint8_t* p = row + x * step;
      samples.push_back(rgb ? uint8_t((p[0] + p[1] + p[2]) / 3) : p[0]);
    }
  }
  return samples;
}

// Samples that lie apart by more than a codec's noise.
bool Apart(uint8_t a, uint8_t b) { return std::abs(int(a) - int(b)) > 24; }

// The video's size, its number of video packets, whether it has sound and
// how its decoded pictures vary.
DecodedVideo DecodeVideo(const std::string& path) {
  DecodedVideo d;
  AVFormatContext* in = nullptr;
  if (avformat_open_input(&in, path.c_str(), nullptr, nullptr) < 0) return d;
  if (avformat_find_stream_info(in, nullptr) >= 0) {
    const int video = av_find_best_stream(in, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    d.sound = av_find_best_stream(in, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0) >= 0;
    if (video >= 0) {
      const AVCodecParameters* parameters = in->streams[video]->codecpar;
      d.width = parameters->width;
      d.height = parameters->height;
      const AVCodec* codec = avcodec_find_decoder(parameters->codec_id);
      AVCodecContext* decoder = codec ? avcodec_alloc_context3(codec) : nullptr;
      if (decoder && (avcodec_parameters_to_context(decoder, parameters) < 0 ||
                      avcodec_open2(decoder, codec, nullptr) < 0))
        avcodec_free_context(&decoder);
      AVPacket* packet = av_packet_alloc();
      AVFrame* picture = av_frame_alloc();
      std::vector<uint8_t> before;
      const auto take = [&] {
        while (avcodec_receive_frame(decoder, picture) == 0) {
          const std::vector<uint8_t> now = LumaSamples(*picture);
          bool varied = false, changed = now.size() != before.size();
          for (size_t i = 0; i < now.size(); ++i) {
            varied = varied || Apart(now[i], now[0]);
            changed = changed || Apart(now[i], before[i]);
          }
          d.varied += varied ? 1 : 0;
          d.changed += changed && !before.empty() ? 1 : 0;
          before = now;
        }
      };
      while (av_read_frame(in, packet) >= 0) {
        if (packet->stream_index == video) {
          ++d.frames;
          if (decoder && avcodec_send_packet(decoder, packet) >= 0) take();
        }
        av_packet_unref(packet);
      }
      if (decoder && avcodec_send_packet(decoder, nullptr) >= 0) take();
      av_frame_free(&picture);
      av_packet_free(&packet);
      avcodec_free_context(&decoder);
    }
  }
  avformat_close_input(&in);
  return d;
}

void VideoShot(const std::string& name) {
  if (std::unique_ptr<platform::gfx::Canvas> shot = platform::win::grabScreen())
    shot->savePng(testsupport::ScreenshotPath(name));
}

uint32_t VideoPixel(int x, int y) {
  std::unique_ptr<platform::gfx::Canvas> now = platform::win::grabScreen();
  return now ? now->pixel(x, y) : 0u;
}

// The numbers of an arranger display's time bar (scene y 189 to 205) from x0
// to x1: the pixels of the current bar's number, drawn orange, and those of
// the other numbers and the bar lines, drawn blue.
struct TimeBarNumbers {
  int orange = 0, blue = 0;
};
TimeBarNumbers NumbersIn(int top, int x0, int x1) {
  TimeBarNumbers n;
  std::unique_ptr<platform::gfx::Canvas> now = platform::win::grabScreen();
  if (!now) return n;
  for (int y = top + 189; y < top + 205; ++y) {
    for (int x = x0; x < x1; ++x) {
      const uint32_t c = now->pixel(x, y);
      const int r = platform::gfx::redOf(c), g = platform::gfx::greenOf(c),
                b = platform::gfx::blueOf(c);
      n.orange += r > 180 && g > 100 && g < 225 && b < 110;
      n.blue += b > 180 && b > r + 80;
    }
  }
  return n;
}

// From the main screen to the export box: the 3D animator's scene button
// (its middle at 398, 166 of the scene), its context button, then the menu's
// second entry, "Export video". Each switch of the screens ends with
// "SzenenUmschalten: FERTIG" in the protocol. With `shots`, each step is kept
// as a screenshot.
void OpenTheExportBox(InstalledProgram& program, int top, bool shots) {
  const auto at = [&](int x, int y) { return std::to_string(x) + " " + std::to_string(top + y); };
  const auto switches = [&] { return program.CountInProtocol("SzenenUmschalten: FERTIG"); };
  const size_t before = switches();
  ASSERT_TRUE(XInput("mousemove " + at(398, 166) + " click 1 mousemove " + at(300, 28)));
  ASSERT_TRUE(WaitUntil([&] { return switches() > before; }, seconds(30))) << program.Protocol();
  if (shots) VideoShot("korvan-video-animator.png");
  ASSERT_TRUE(XInput("mousemove " + at(1210, 20) + " click 1"));
  ASSERT_TRUE(WaitUntil([&] { return VideoPixel(1120, top + 60) != VideoPixel(1120, top + 300); },
                        seconds(30)));
  if (shots) VideoShot("korvan-video-menu.png");
  const size_t shown = switches();
  ASSERT_TRUE(XInput("mousemove " + at(1120, 62) + " click 1"));
  ASSERT_TRUE(WaitUntil([&] { return switches() > shown; }, seconds(30))) << program.Protocol();
  // The export box (560 by 272 at 360, 120 of the screen) over the screen.
  const uint32_t beside = VideoPixel(200, 200);
  ASSERT_TRUE(WaitUntil([&] { return VideoPixel(380, 380) != beside; }, seconds(30)));
  if (shots) VideoShot("korvan-video-export.png");
}

// The program started on the X server, its export box open.
void StartAtTheExportBox(InstalledProgram& program, bool shots) {
  ASSERT_TRUE(testsupport::HasXScreen());
  ASSERT_TRUE(platform::gfx::ensureGuiApplication());
  ASSERT_TRUE(program.Start()) << program.Protocol();
  ASSERT_NO_FATAL_FAILURE(OpenTheExportBox(program, SceneTop(), shots));
}

// The 3D animator's context menu gives the export box; its start button
// writes the song's video into the video folder under the song's name.
// Afterwards the arranger marks the bar the transport stands at (bar 1), as
// the clocks do, not the song's end (bar 8) where the render left it: on the
// 3D screen, whose track view shows bar 2 onwards, no number is orange; on
// the main screen bar 1's is.
TEST(VideoExport, FromTheAnimatorsMenuTheSongBecomesAVideoOfTheChosenSize) {
  InstalledProgram program;
  ASSERT_NO_FATAL_FAILURE(StartAtTheExportBox(program, true));

  // Settings (its middle at 80, 236 of the box) shows the settings box
  // below it (560 by 352 at 360, 408), its list holding the encoders.
  ASSERT_TRUE(XInput("mousemove 440 356 click 1"));
  // The list's dark ground below its few entries.
  ASSERT_TRUE(WaitUntil(
      [&] {
        return korvan::test::ColourNear(VideoPixel(500, 690), platform::gfx::rgb(0x0C, 0x0E, 0x12),
                                        4);
      },
      seconds(30)));
  VideoShot("korvan-video-settings.png");
  // Its OK (middle at 480, 316 of that box) goes back and starts at once:
  // the song's video at the default size, 320 by 240 at 12 frames a second,
  // with its sound.
  ASSERT_TRUE(XInput("mousemove 840 724 click 1"));
  const std::string video = program.Folder() + "VIDEO/start_Video.avi";
  ASSERT_TRUE(WaitUntil([&] { return fs::exists(video); }, seconds(600))) << program.Protocol();
  VideoShot("korvan-video-exported.png");
  const DecodedVideo d = DecodeVideo(video);
  EXPECT_EQ(d.width, 320);
  EXPECT_EQ(d.height, 240);
  EXPECT_NEAR(d.frames, 165, 1);
  EXPECT_TRUE(d.sound);
  // The song's 3D scene: nearly every picture shows more than one colour,
  // and the scene moves from picture to picture over the song.
  EXPECT_GT(d.varied, d.frames * 9 / 10);
  EXPECT_GT(d.changed, d.frames / 2);
  // The run leaves none of its temporary files in the program folder.
  for (const char* temporary : {"videoTemp.avi", "videoIntTemp.avi", "videoIntTemp.avi.tmp"})
    EXPECT_TRUE(
        WaitUntil([&] { return !fs::exists(program.ProgramFolder() + temporary); }, seconds(30)))
        << temporary;
  VideoShot("korvan-video-after.png");

  // The box's close button (36 by 32 at 516, 0 of the box) uncovers the 3D
  // screen's track view, its numbers from x 448 on.
  const int top = SceneTop();
  ASSERT_TRUE(XInput("mousemove 894 136 click 1 mousemove 300 " + std::to_string(top + 28)));
  const auto onThe3DScreen = [&] {
    const TimeBarNumbers n = NumbersIn(top, 448, 1264);
    return n.blue > 50 && n.orange == 0;
  };
  EXPECT_TRUE(WaitUntil(onThe3DScreen, seconds(30)));
  VideoShot("korvan-video-after-closed.png");
  // The main screen (its button's middle at 464, 92 of the scene): bar 1's
  // number (bars from x 120 on, 64 pixels apart) is the orange one.
  const size_t switches = program.CountInProtocol("SzenenUmschalten: FERTIG");
  ASSERT_TRUE(XInput("mousemove 464 " + std::to_string(top + 92) + " click 1 mousemove 300 " +
                     std::to_string(top + 28)));
  ASSERT_TRUE(WaitUntil(
      [&] { return program.CountInProtocol("SzenenUmschalten: FERTIG") > switches; }, seconds(30)));
  const auto onTheMainScreen = [&] {
    const TimeBarNumbers first = NumbersIn(top, 120, 184), others = NumbersIn(top, 184, 1200);
    return first.orange > 0 && others.orange == 0 && others.blue > 50;
  };
  EXPECT_TRUE(WaitUntil(onTheMainScreen, seconds(30)));
  VideoShot("korvan-video-after-main.png");
  EXPECT_TRUE(program.Running()) << program.Protocol();
  EXPECT_TRUE(program.Terminate());
}

// Sizes, frame rate and path typed into the boxes' text fields take effect
// when a field loses the focus: the width and height snap to multiples of 16,
// the path gains ".avi", and the export writes there at the typed size.
// Return ends each field, as it takes the focus from it.
TEST(VideoExport, TypedSizeRateAndPathMakeTheVideo) {
  InstalledProgram program;
  ASSERT_NO_FATAL_FAILURE(StartAtTheExportBox(program, false));

  // VE_PATH (392 by 28 at 24, 72 of the box at 360, 120): a name in the
  // video folder, without its ending.
  const std::string typed = program.Folder() + "VIDEO/typed_clip";
  ASSERT_TRUE(XInput("mousemove 580 206 click 1 key ctrl+a"));
  ASSERT_TRUE(XInput("type --delay 20 " + typed));
  ASSERT_TRUE(XInput("key Return"));
  // Settings, then the three fields of the settings box (at 360, 408):
  // width, height and frame rate (96 by 28 at 440, 76 / 112 / 148).
  ASSERT_TRUE(XInput("mousemove 440 356 click 1"));
  ASSERT_TRUE(WaitUntil(
      [&] {
        return korvan::test::ColourNear(VideoPixel(500, 690), platform::gfx::rgb(0x0C, 0x0E, 0x12),
                                        4);
      },
      seconds(30)));
  const struct {
    int y;
    const char* text;
  } fields[] = {{498, "330"}, {534, "250"}, {570, "6"}};
  for (const auto& f : fields) {
    ASSERT_TRUE(XInput("mousemove 848 " + std::to_string(f.y) + " click 1 key ctrl+a"));
    ASSERT_TRUE(XInput(std::string("type --delay 20 ") + f.text));
    ASSERT_TRUE(XInput("key Return"));
  }
  // OK goes back and starts at once.
  ASSERT_TRUE(XInput("mousemove 840 724 click 1"));
  const std::string video = typed + ".avi";
  ASSERT_TRUE(WaitUntil([&] { return fs::exists(video); }, seconds(600))) << program.Protocol();
  VideoShot("korvan-video-typed.png");
  const DecodedVideo d = DecodeVideo(video);
  EXPECT_EQ(d.width, 336);       // 330 to the nearest multiple of 16
  EXPECT_EQ(d.height, 256);      // 250 likewise
  EXPECT_NEAR(d.frames, 83, 2);  // the demo song's 13.75 s at 6 frames a second
  EXPECT_TRUE(d.sound);
  EXPECT_FALSE(fs::exists(program.Folder() + "VIDEO/start_Video.avi"));
  EXPECT_TRUE(program.Running()) << program.Protocol();
  EXPECT_TRUE(program.Terminate());
}

// Cancel in the progress window while the song renders ends the render as
// Esc does: the shorter video, with its sound, is written all the same.
TEST(VideoExport, CancelDuringTheRenderWritesTheShorterVideo) {
  InstalledProgram program;
  ASSERT_NO_FATAL_FAILURE(StartAtTheExportBox(program, false));

  // Export (its middle at 480, 236 of the box at 360, 120); the render
  // fills the first four fifths of the bar, 163 of its 204 pixels.
  ASSERT_TRUE(XInput("mousemove 840 356 click 1"));
  const ProgressWindow window;
  ASSERT_TRUE(WaitUntil(
      [&] {
        const int filled = window.Filled();
        return filled > 2 && filled < 100;
      },
      seconds(300)))
      << program.Protocol();
  VideoShot("korvan-video-progress.png");
  ASSERT_TRUE(XInput("mousemove " + window.Cancel() + " click 1"));
  const std::string video = program.Folder() + "VIDEO/start_Video.avi";
  ASSERT_TRUE(WaitUntil([&] { return fs::exists(video) && window.Filled() < 0; }, seconds(300)))
      << program.Protocol();
  const DecodedVideo d = DecodeVideo(video);
  EXPECT_EQ(d.width, 320);
  EXPECT_GT(d.frames, 0);
  EXPECT_LT(d.frames, 150);  // the whole song has 165
  EXPECT_TRUE(d.sound);
  for (const char* temporary : {"videoTemp.avi", "videoIntTemp.avi", "videoIntTemp.avi.tmp"})
    EXPECT_FALSE(fs::exists(program.ProgramFolder() + temporary)) << temporary;
  EXPECT_TRUE(program.Running()) << program.Protocol();
  EXPECT_TRUE(program.Terminate());
}

}  // namespace
