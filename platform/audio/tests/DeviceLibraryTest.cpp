// The device library: loaded from platform_base's own folder on the first
// real device asked for, and never by a process that stays on the null
// devices.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "audio/DeviceLibrary.h"
#include "audio/SoundInput.h"
#include "audio/SoundOutput.h"

using namespace platform;

namespace {

bool Loaded(const char* library) {
  void* handle = dlopen(library, RTLD_LAZY | RTLD_NOLOAD);
  if (handle != nullptr) dlclose(handle);
  return handle != nullptr;
}

class SilentProducer final : public SoundPullCallback {
 public:
  void PullFrames(int16_t* out, unsigned frames) noexcept override {
    for (unsigned i = 0; i < frames * 2; ++i) out[i] = 0;
  }
};

// In a fresh process (the test program run again for this test alone): under
// KORVAN_AUDIO=null, sound output, input and the device list load neither
// the device library nor PortAudio, ALSA or JACK.
TEST(DeviceLibrary, TheNullDevicesLoadNoDeviceLibrary) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        setenv("KORVAN_AUDIO", "null", 1);
        SilentProducer producer;
        const bool opened = OpenSoundOutput(SoundOutputFormat{}, producer) != nullptr &&
                            OpenSoundInput(SoundInputFormat{}) != nullptr &&
                            SoundDeviceNames(false).empty();
        int loaded = 0;
        for (const char* library :
             {kDeviceLibraryName, "libportaudio.so.2", "libasound.so.2", "libjack.so.0"})
          loaded += Loaded(library) ? 1 : 0;
        std::exit(opened && loaded == 0 ? 0 : 1);
      },
      testing::ExitedWithCode(0), "");
}

TEST(DeviceLibrary, IsLoadedFromTheFolderOfPlatformBase) {
  const DeviceOpeners* openers = DeviceLibrary();
  ASSERT_NE(openers, nullptr);
  ASSERT_TRUE(openers->output && openers->input && openers->names && openers->mixer);
  Dl_info base{};
  Dl_info devices{};
  ASSERT_NE(dladdr(reinterpret_cast<const void*>(&DeviceLibrary), &base), 0);
  ASSERT_NE(dladdr(reinterpret_cast<const void*>(openers->output), &devices), 0);
  const std::string basePath = base.dli_fname;
  EXPECT_EQ(std::string(devices.dli_fname),
            basePath.substr(0, basePath.rfind('/') + 1) + kDeviceLibraryName);
  EXPECT_EQ(DeviceLibrary(), openers);  // loaded once
}

}  // namespace
