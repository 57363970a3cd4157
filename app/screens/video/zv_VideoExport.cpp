// The video export's boxes: element names, the settings and their limits,
// the encoder and profile lists and the target path.
#include "screens/video/zv_VideoExport.h"

#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>

#include "foundation/elementbridge/UniMatrix.h"
#include "foundation/forms/Forms.h"
#include "foundation/toolbox/YR_ToolBox.h"
#include "screens/arranger/ArrangerSupport.h"
#include "screens/arranger/zv_Arranger.h"
#include "shell/startup/StartUpState.h"

namespace korvan {

namespace {

// The width, height and frame rate that SecondInit puts back, and that a box holding no number
// falls back to on losing focus.
constexpr int32_t kDefaultWidth = 320, kDefaultHeight = 240, kDefaultFps = 12;
// The scroller's value when the list is at its top; list positions are measured as the distance
// below this.
constexpr int32_t kScrollerTop = 1000;
constexpr const char* kDefaultCompressor = "cinepak";
// The video encoders offered, by their whole name.
constexpr const char* kOfferedCompressors[] = {"cinepak", "mjpeg", "msvideo1", "dvvideo"};

// The nearest whole number, a half to the even one.
double HalfEven(double value) { return std::nearbyint(value); }

// Parses text the same way as the main screen's scroll values; no value means the text is no
// number.
std::optional<double> Numeric(const std::string& text) { return mainscreen::ScrollNumber(text); }

// Keeps the value inside the int32 range before the cast, so for example 3e9 becomes 2147483647
// instead of an out-of-range conversion.
int32_t Clamped(double value) {
  return static_cast<int32_t>(std::clamp(value, -2147483648.0, 2147483647.0));
}

// An empty folder never counts; otherwise `stat` must succeed and report a directory.
bool FolderExists(const std::string& folder) {
  struct stat info {};
  return !folder.empty() && ::stat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// A size on "LostFocus": a multiple of 16 within the limits; the default for
// a text that is no number.
int32_t SizeOf(const std::string& text, int32_t fallback, int32_t low, int32_t high) {
  // Worked numbers for a width between 160 and 800: "330" gives 20.625, rounded to 21, so 336.
  // "328" gives 20.5, which rounds to the even 20, so 320. "100" gives 96, below the minimum, so
  // 160.
  const std::optional<double> value = Numeric(text);
  if (!value) return fallback;
  const double w = HalfEven(HalfEven(*value) / 16.0) * 16.0;
  if (w >= high) return high;
  if (w <= low) return low;
  return Clamped(w);
}

// The frame rate is rounded to a whole number and held to 1..50; for example "0.4" becomes 1 and
// "75" becomes 50.
int32_t FpsOf(const std::string& text) {
  const std::optional<double> value = Numeric(text);
  if (!value) return kDefaultFps;
  const double fps = HalfEven(*value);
  if (fps >= 50) return 50;
  if (fps <= 1) return 1;
  return Clamped(fps);
}

// Adds a leading zero only to a text shorter than two characters: "5" becomes "05", "123" stays as
// it is, and "" becomes "0".
std::string PadText(const std::string& text) { return text.size() >= 2 ? text : "0" + text; }

}  // namespace

// Pairs a member holding an element index with that element's skin name.
struct zv_VideoExport::Element {
  int32_t zv_VideoExport::*index;
  const char* name;
};

// One table feeds both FirstInit and ElementNames, so the names list has the same order as this
// table.
const zv_VideoExport::Element zv_VideoExport::kElements[] = {
    {&zv_VideoExport::CLOSE_I, "VE_CLOSE"},
    {&zv_VideoExport::START_I, "VE_START"},
    {&zv_VideoExport::ADVANCED_I, "VE_ADVANCED"},
    {&zv_VideoExport::BROWSE_I, "VE_BROWSE"},
    {&zv_VideoExport::BACKGROUND_I, "VE_BACKGROUND"},
    {&zv_VideoExport::INFO_TEXT_I, "VE_INFO_TEXT"},
    {&zv_VideoExport::TEXT_I, "VE_TEXT"},
    {&zv_VideoExport::PATH_I, "VE_PATH"},
    {&zv_VideoExport::A_CLOSE_I, "VA_CLOSE"},
    {&zv_VideoExport::A_OK_I, "VA_OK"},
    {&zv_VideoExport::A_AUDIOCHECKBOX_I, "VA_AUDIOCHECKBOX"},
    {&zv_VideoExport::A_VIDEOEXPORT_I, "VA_VIDEOEXPORT"},
    {&zv_VideoExport::A_MEDIAEXPORT_I, "VA_MEDIAEXPORT"},
    {&zv_VideoExport::A_LIST_SCROLL_BG_I, "VA_LIST_SCROLL_BG"},
    {&zv_VideoExport::A_BACKGROUND_I, "VA_BACKGROUND"},
    {&zv_VideoExport::A_KOMPRESSOR_TEXT_I, "VA_KOMPRESSOR_TEXT"},
    {&zv_VideoExport::A_WIDTH_TEXT_I, "VA_WIDTH_TEXT"},
    {&zv_VideoExport::A_HEIGHT_TEXT_I, "VA_HEIGHT_TEXT"},
    {&zv_VideoExport::A_FRAMERATE_TEXT_I, "VA_FRAMERATE_TEXT"},
    {&zv_VideoExport::A_AUDIO_TEXT_I, "VA_AUDIO_TEXT"},
    {&zv_VideoExport::A_CODEC_PROFILE_TEXT01_I, "VA_CODEC_PROFILE_TEXT01"},
    {&zv_VideoExport::A_CODEC_PROFILE_TEXT02_I, "VA_CODEC_PROFILE_TEXT02"},
    {&zv_VideoExport::A_CODEC_PROFILE_TEXT03_I, "VA_CODEC_PROFILE_TEXT03"},
    {&zv_VideoExport::A_SCENEGROUP_I, "VA_SCENEGROUP"},
    {&zv_VideoExport::A_LIST_I, "VA_LIST"},
    {&zv_VideoExport::A_WIDTH_I, "VA_WIDTH"},
    {&zv_VideoExport::A_HEIGHT_I, "VA_HEIGHT"},
    {&zv_VideoExport::A_FRAMERATE_I, "VA_FRAMERATE"},
    {&zv_VideoExport::A_INVISIBLE_I, "VA_INVISIBLE"},
};

// Sets the defaults for before SecondInit has run; SecondInit sets the same values again.
zv_VideoExport::zv_VideoExport() {
  userWidth = kDefaultWidth;
  userHeight = kDefaultHeight;
  actualCompressor = kDefaultCompressor;
}

zv_VideoExport::~zv_VideoExport() = default;

// Builds the list once, on the first call, and returns that same static list afterwards.
const std::vector<std::string>& zv_VideoExport::ElementNames() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> out;
    for (const Element& e : kElements) out.emplace_back(e.name);
    return out;
  }();
  return names;
}

// Looks up each index directly, not through a step.
void zv_VideoExport::FirstInit() {
  for (const Element& e : kElements) this->*e.index = UniMatrix::GetElementIndexByName(e.name);
}

// Null until SecondInit has made an encoder, or when the factory gives none; every caller checks
// for this.
IMediaEncoder* zv_VideoExport::Encoder() { return m_encoder.get(); }

// Drops the last four characters of the mix file name and adds "_Video.avi" in the current video
// folder, so "Song.mix" gives "Song_Video.avi". A name of four characters or fewer gives
// "_Video.avi".
std::string zv_VideoExport::DefaultPath() const {
  std::string mix;
  mainscreen::Step([&] { mix = SharedToolBox2().FindFile(UniMatrix::actualMix); });
  const std::string name = mix.size() > 4 ? mix.substr(0, mix.size() - 4) : std::string();
  return UniMatrix::videoFolder + name + "_Video.avi";
}

// The services hook, when set, replaces the program's encoder.
void zv_VideoExport::SecondInit() {
  mainscreen::Step(
      [&] { m_encoder = services.makeEncoder ? services.makeEncoder() : ProgramMediaEncoder(); });
  finalPath = DefaultPath();
  tempVideoPath = ProgramFile("videoTemp.avi");
  tempEncodedPath = ProgramFile("videoComTemp.wmv");
  actualCompressor = kDefaultCompressor;
  mainscreen::Step([&] { mainscreen::Skin().TextEdit_SetTextSilent(PATH_I, finalPath); });
  // The profiles are loaded before the mode buttons are pressed, so the media mode those presses
  // run already has profileColl filled.
  LoadProfiles();
  // Pressed: their commands run here; the page ends in the video mode with
  // the encoders listed.
  mainscreen::Step([&] { mainscreen::Skin().PushButton(A_MEDIAEXPORT_I); });
  mainscreen::Step([&] { mainscreen::Skin().PushButton(A_VIDEOEXPORT_I); });
  mainscreen::Step([&] {
    // The four labels used by ShowSettingsText are fetched here, before the first call to
    // ShowSettingsText.
    m_widthLabel = mainscreen::Skin().GetKonstante("V_WIDTH_ADVANCED");
    m_heightLabel = mainscreen::Skin().GetKonstante("V_HEIGHT_ADVANCED");
    m_framesLabel = mainscreen::Skin().GetKonstante("V_FRAMES_ADVANCED");
    m_colourLabel = mainscreen::Skin().GetKonstante("V_COLOR_ADVANCED");
  });
  // Writes the path into the box again after the button presses and the label fetch.
  mainscreen::Step([&] { mainscreen::Skin().TextEdit_SetTextSilent(PATH_I, finalPath); });
  userWidth = kDefaultWidth;
  userHeight = kDefaultHeight;
  userFPS = kDefaultFps;
  mainscreen::Step(
      [&] { mainscreen::Skin().TextEdit_SetTextSilent(A_WIDTH_I, std::to_string(userWidth)); });
  mainscreen::Step(
      [&] { mainscreen::Skin().TextEdit_SetTextSilent(A_HEIGHT_I, std::to_string(userHeight)); });
  mainscreen::Step(
      [&] { mainscreen::Skin().TextEdit_SetTextSilent(A_FRAMERATE_I, std::to_string(userFPS)); });
  ShowSettingsText();
  mainscreen::Step([&] { mainscreen::Skin().SetButtonState(A_AUDIOCHECKBOX_I, "active", true); });
  withAudio = true;
  // Set last, after every other part of the setup has run.
  gabEsMichSchon = true;
}

int32_t zv_VideoExport::TakeCommand(const std::string& commandName, const std::string& commandValue,
                                    const std::string& elementname, int32_t elementindex,
                                    const std::string& scrollValue) {
  // Matches any element index of 0 or more.
  const auto is = [&](int32_t element) { return element >= 0 && elementindex == element; };
  int32_t handled = 1;
  // Every path ends with ShowPointer after the if-chain, so the hourglass shown before a scene
  // switch is cleared even when nothing else happens.
  if (is(CLOSE_I)) {
    mainscreen::ShowHourglass();
    mainscreen::Step(
        [] { mainscreen::Organizer().SzenenUmschalten(mainscreen::Organizer().actualScene); });
  } else if (is(START_I)) {
    StartExport();
  } else if (is(ADVANCED_I)) {
    mainscreen::ShowHourglass();
    mainscreen::Step([] { mainscreen::Organizer().SzenenUmschalten("VIDEOEXPORTADVANCED"); });
  } else if (is(BROWSE_I)) {
    Browse();
  } else if (is(PATH_I)) {
    // Takes the typed path as it stands; it is checked only by TakeValues and CheckFinalPath.
    mainscreen::Step([&] { finalPath = mainscreen::Skin().TextEdit_GetText(PATH_I); });
  } else if (is(A_CLOSE_I)) {
    mainscreen::ShowHourglass();
    mainscreen::Step([] { mainscreen::Organizer().SzenenUmschalten("VIDEOEXPORT"); });
  } else if (is(A_OK_I)) {
    mainscreen::ShowHourglass();
    mainscreen::Step([] { mainscreen::Organizer().SzenenUmschalten("VIDEOEXPORT"); });
    mainscreen::Step([&] { mainscreen::Skin().PushButton(START_I); });
  } else if (is(A_AUDIOCHECKBOX_I)) {
    std::string state;
    mainscreen::Step([&] { state = mainscreen::Skin().GetButtonState(A_AUDIOCHECKBOX_I); });
    // A state other than "active" or "passive" leaves withAudio unchanged.
    if (EqualsText(state, "active")) withAudio = true;
    if (EqualsText(state, "passive")) withAudio = false;
  } else if (is(A_VIDEOEXPORT_I)) {
    ShowVideoMode();
  } else if (is(A_MEDIAEXPORT_I)) {
    ShowMediaMode();
  } else if (is(A_LIST_SCROLL_BG_I)) {
    ScrollList(scrollValue);
  } else if (is(A_LIST_I)) {
    SelectEntry();
  } else if (is(A_WIDTH_I) || is(A_HEIGHT_I) || is(A_FRAMERATE_I)) {
    TakeNumber(elementindex);
  } else if (!(is(BACKGROUND_I) || is(INFO_TEXT_I) || is(A_BACKGROUND_I) ||
               is(A_KOMPRESSOR_TEXT_I) || is(A_WIDTH_TEXT_I) || is(A_HEIGHT_TEXT_I) ||
               is(A_FRAMERATE_TEXT_I) || is(A_AUDIO_TEXT_I) || is(A_CODEC_PROFILE_TEXT01_I) ||
               is(A_CODEC_PROFILE_TEXT02_I) || is(A_CODEC_PROFILE_TEXT03_I) || is(A_SCENEGROUP_I) ||
               is(A_INVISIBLE_I))) {
    handled = 0;  // VE_TEXT and every other element
  }
  mainscreen::ShowPointer();
  return handled;
}

// While typing, a number is taken rounded but without limits; for example, a width of 999 stays
// 999 until TakeValues holds it to 800. Text that is no number keeps the old value, and the
// summary is refreshed either way.
void zv_VideoExport::TakeNumber(int32_t elementindex) {
  std::string text;
  mainscreen::Step([&] { text = mainscreen::Skin().TextEdit_GetText(elementindex); });
  if (const std::optional<double> value = Numeric(text)) {
    const int32_t number = Clamped(HalfEven(*value));
    if (elementindex == A_WIDTH_I) userWidth = number;
    if (elementindex == A_HEIGHT_I) userHeight = number;
    if (elementindex == A_FRAMERATE_I) userFPS = number;
  }
  ShowSettingsText();
}

// Takes a box's final text: sizes and frame rate are rounded, held to their limits and written
// back silently. For example, a width of "1000" gives 62.5, which rounds to 62, giving 992; that
// is at or above 800, so it becomes 800.
void zv_VideoExport::TakeValues(int32_t elementindex) {
  std::string text;
  mainscreen::Step([&] { text = mainscreen::Skin().TextEdit_GetText(elementindex); });
  const auto writeBack = [&](int32_t value) {
    mainscreen::Step(
        [&] { mainscreen::Skin().TextEdit_SetTextSilent(elementindex, std::to_string(value)); });
  };
  if (elementindex == A_WIDTH_I) {
    userWidth = SizeOf(text, kDefaultWidth, 160, 800);
    writeBack(userWidth);
  } else if (elementindex == A_HEIGHT_I) {
    userHeight = SizeOf(text, kDefaultHeight, 120, 600);
    writeBack(userHeight);
  } else if (elementindex == A_FRAMERATE_I) {
    userFPS = FpsOf(text);
    writeBack(userFPS);
  }
  ShowSettingsText();
  // A path is normalised, which may replace it with the default path.
  if (elementindex == PATH_I) {
    finalPath = text;
    NormalisePath();
  }
}

// Builds four lines joined with CR LF, such as "<width label>: 320 <pixel word>", and shows them
// in the settings text element.
void zv_VideoExport::ShowSettingsText() {
  const auto line = [](const std::string& label, const std::string& value) {
    return label + ": " + value;
  };
  settingsText = line(m_widthLabel, std::to_string(userWidth) + " " + m_pixelWord) + "\r\n" +
                 line(m_heightLabel, std::to_string(userHeight) + " " + m_pixelWord) + "\r\n" +
                 line(m_framesLabel, std::to_string(userFPS) + " " + m_fpsWord) + "\r\n" +
                 line(m_colourLabel, m_colourWord);
  mainscreen::Step([&] { mainscreen::Skin().SetText(TEXT_I, settingsText, "", ""); });
  mainscreen::Step([&] { mainscreen::Skin().RefreshElement(TEXT_I); });
}

// ---- the two modes of the advanced page

void zv_VideoExport::ShowVideoMode() {
  mainscreen::ShowHourglass();
  mediaMode = false;
  // Video mode hides the two profile texts and shows the size, frame-rate and audio controls.
  for (int32_t element : {A_CODEC_PROFILE_TEXT02_I, A_CODEC_PROFILE_TEXT03_I})
    mainscreen::Step([&] { mainscreen::Skin().SetElementVisible(element, false); });
  for (int32_t element : {A_INVISIBLE_I, A_WIDTH_I, A_HEIGHT_I, A_FRAMERATE_I, A_WIDTH_TEXT_I,
                          A_HEIGHT_TEXT_I, A_FRAMERATE_TEXT_I, A_AUDIO_TEXT_I, A_AUDIOCHECKBOX_I})
    mainscreen::Step([&] { mainscreen::Skin().SetElementVisible(element, true); });
  // The checkbox is set back to active, without sending its command, only when audio is on;
  // otherwise its state is left alone.
  if (withAudio)
    mainscreen::Step(
        [&] { mainscreen::Skin().SetButtonStateSilent(A_AUDIOCHECKBOX_I, "active", true); });
  ClearProfileList();
  FillKompressorList();
  // Puts the scroller back at its top silently, so no scroll command runs.
  mainscreen::Step(
      [&] { mainscreen::Skin().SetScrollerValueSilent(A_LIST_SCROLL_BG_I, kScrollerTop); });
}

void zv_VideoExport::ShowMediaMode() {
  mainscreen::ShowHourglass();
  mediaMode = true;
  for (int32_t element : {A_WIDTH_I, A_HEIGHT_I, A_FRAMERATE_I, A_WIDTH_TEXT_I, A_HEIGHT_TEXT_I,
                          A_FRAMERATE_TEXT_I, A_AUDIO_TEXT_I, A_AUDIOCHECKBOX_I, A_INVISIBLE_I})
    mainscreen::Step([&] { mainscreen::Skin().SetElementVisible(element, false); });
  // Media mode shows the two profile texts with the word "codec" until an entry is selected.
  for (int32_t element : {A_CODEC_PROFILE_TEXT02_I, A_CODEC_PROFILE_TEXT03_I}) {
    mainscreen::Step([&] { mainscreen::Skin().SetElementVisible(element, true); });
    mainscreen::Step([&] { mainscreen::Skin().SetText(element, "codec", "", ""); });
    mainscreen::Step([&] { mainscreen::Skin().RefreshElement(element); });
  }
  ClearProfileList();
  FillProfileList();
  mainscreen::Step(
      [&] { mainscreen::Skin().SetScrollerValueSilent(A_LIST_SCROLL_BG_I, kScrollerTop); });
}

// ---- the lists

void zv_VideoExport::FillKompressorList() {
  // Uses the services hook when set, otherwise EnumeratedFilters(1). Only names that EqualsText
  // matches to one of the four offered encoders are listed, in the order they are found.
  std::vector<std::string> names;
  mainscreen::Step(
      [&] { names = services.compressors ? services.compressors() : EnumeratedFilters(1); });
  for (const std::string& name : names) {
    const bool offered = std::any_of(std::begin(kOfferedCompressors), std::end(kOfferedCompressors),
                                     [&](const char* word) { return EqualsText(name, word); });
    if (offered) mainscreen::Step([&] { mainscreen::Skin().List_AddElement(A_LIST_I, name); });
  }
  ListBookkeeping();
}

// Does nothing without an encoder. Indices 0 through count are asked for, and any index
// EncGetProfile reports as not found is skipped.
void zv_VideoExport::LoadProfiles() {
  IMediaEncoder* encoder = Encoder();
  if (encoder == nullptr) return;
  int32_t count = 0;
  mainscreen::Step([&] {
    encoder->EncLoadProfiles();
    count = encoder->EncProfileCount();
  });
  for (int32_t index = 0; index <= count; ++index) {
    std::string name, type, third;
    bool found = false;
    mainscreen::Step([&] { found = encoder->EncGetProfile(index, name, type, third); });
    // Keeps only "VIDEO" profiles and skips names already held. profileColl is never cleared here,
    // so a repeated call only adds names not yet held.
    if (!found || !EqualsText(type, "VIDEO")) continue;
    if (std::find(profileColl.begin(), profileColl.end(), name) == profileColl.end())
      profileColl.push_back(name);
  }
}

void zv_VideoExport::FillProfileList() {
  for (const std::string& name : profileColl)
    mainscreen::Step([&] { mainscreen::Skin().List_AddElement(A_LIST_I, name); });
  ListBookkeeping();
}

void zv_VideoExport::ClearProfileList() {
  // Deletes from the last entry to the first so the indices still to be deleted keep pointing at
  // the same entries. The count comes from the last ListBookkeeping.
  for (int32_t entry = listCount - 1; entry >= 0; --entry)
    mainscreen::Step([&] { mainscreen::Skin().List_DeleteElement(A_LIST_I, entry); });
  listCount = 0;
}

void zv_VideoExport::ListBookkeeping() {
  mainscreen::Step([&] { listVisible = mainscreen::Skin().List_GetElementsVisible(A_LIST_I); });
  mainscreen::Step([&] { listCount = mainscreen::Skin().List_GetListCount(A_LIST_I); });
  mainscreen::Step([&] { listTop = mainscreen::Skin().List_GetTopElement(A_LIST_I); });
  // A list that shows every entry does not scroll.
  const int32_t hidden = listCount - listVisible;
  // The scroller distance for one entry. For example, 10 entries with 4 visible leaves 6 hidden,
  // and 1000 / 6 = 166.67 rounds to 167.
  scrollStep = hidden > 0 ? Clamped(HalfEven(double(kScrollerTop) / hidden)) : 0;
}

void zv_VideoExport::ScrollList(const std::string& scrollValue) {
  const std::optional<double> value = mainscreen::ScrollNumber(scrollValue);
  if (!value) return;
  // Converts the scroller value into the top entry. With a step of 167, a value of 500 gives 2.99,
  // so entry 3, and a value of 0 gives 5.99, so entry 6, the last possible top. The result is then
  // held to 0..last.
  const int32_t top = scrollStep > 0 ? Clamped(HalfEven((kScrollerTop - *value) / scrollStep)) : 0;
  const int32_t last = std::max(0, listCount - listVisible);
  listTop = std::clamp(top, 0, last);
  mainscreen::Step([&] { mainscreen::Skin().List_SetTopElement(A_LIST_I, listTop); });
}

void zv_VideoExport::SelectEntry() {
  mainscreen::Step([&] { listSelected = mainscreen::Skin().List_GetSelectedIndex(A_LIST_I); });
  mainscreen::Step([&] { listTop = mainscreen::Skin().List_GetTopElement(A_LIST_I); });
  // With no selection, only the top entry is updated.
  if (listSelected < 0) return;
  std::string text;
  mainscreen::Step([&] { text = mainscreen::Skin().List_GetElement(A_LIST_I, listSelected); });
  // In video mode the entry becomes the compressor; in media mode it becomes the profile, shown
  // with the encoder's description, which stays empty without an encoder.
  if (!mediaMode) {
    actualCompressor = text;
    return;
  }
  actualProfile = text;
  std::string description;
  if (IMediaEncoder* encoder = Encoder())
    mainscreen::Step([&] { description = encoder->EncProfileDescription(text); });
  mainscreen::Step(
      [&] { mainscreen::Skin().SetText(A_CODEC_PROFILE_TEXT02_I, actualProfile, "", ""); });
  mainscreen::Step(
      [&] { mainscreen::Skin().SetText(A_CODEC_PROFILE_TEXT03_I, description, "", ""); });
  mainscreen::Step([&] { mainscreen::Skin().RefreshElement(A_CODEC_PROFILE_TEXT02_I); });
  mainscreen::Step([&] { mainscreen::Skin().RefreshElement(A_CODEC_PROFILE_TEXT03_I); });
}

// ---- the target file

void zv_VideoExport::CheckFinalPath() {
  // Remembers the path only after normalising it.
  NormalisePath();
  m_agreedPath = finalPath;
}

void zv_VideoExport::NormalisePath() {
  const std::string p = finalPath;
  const size_t cut = p.find_last_of("/\\");
  // Splits at the last "/" or "\", keeping the separator on the folder. A path with no separator
  // has an empty folder and gets the default path.
  const std::string folder = cut == std::string::npos ? std::string() : p.substr(0, cut + 1);
  std::string name = cut == std::string::npos ? p : p.substr(cut + 1);
  // Only a folder that exists takes the video, and becomes the video folder.
  if (FolderExists(folder)) {
    // A name of four characters or fewer always gets the extension, so "clip" becomes "clip.avi"
    // and ".avi" becomes ".avi.avi".
    if (name.size() <= 4 || !EqualsText(name.substr(name.size() - 4), ".avi")) name += ".avi";
    finalPath = folder + name;
    UniMatrix::videoFolder = folder;
  } else {
    finalPath = DefaultPath();
  }
  mainscreen::Step([&] { mainscreen::Skin().TextEdit_SetTextSilent(PATH_I, finalPath); });
}

void zv_VideoExport::Browse() {
  mainscreen::ShowHourglass();
  // Opens the dialog only when the arranger module is a zv_Arranger, starting in the current video
  // folder.
  auto* arranger = dynamic_cast<zv_Arranger*>(UniMatrix::modules.arranger);
  if (arranger == nullptr) return;
  mainscreen::Step(
      [&] { arranger->OpenFileDialog(arranger->UNIDLG_AVIEXPORT_I, UniMatrix::videoFolder); });
}

// ---- helpers

void zv_VideoExport::UpdateProgress() {
  IMediaEncoder* encoder = Encoder();
  // Fills the three statistics only while a video export runs and an encoder exists.
  if (!exportingVideo || encoder == nullptr) return;
  mainscreen::Step([&] { encoder->EncGetStatistics(statistics[0], statistics[1], statistics[2]); });
}

std::string zv_VideoExport::ConvertMSToTime(double milliseconds, bool includeHours) {
  // Works in hundredths of a second, rounded. For example, 3723456 ms gives 372346: 1 hour, 2
  // minutes, 3 seconds and 46 hundredths, so "01:02:03:46". Without hours the minutes are not
  // wrapped, giving "62:03:46".
  int64_t c = static_cast<int64_t>(std::floor(milliseconds / 10.0 + 0.5));
  std::string out;
  if (includeHours) {
    const int64_t h = c / 360000;
    c -= h * 360000;
    out = PadText(std::to_string(h)) + ":";
  }
  const int64_t m = c / 6000;
  c -= m * 6000;
  const int64_t s = c / 100;
  c -= s * 100;
  return out + PadText(std::to_string(m)) + ":" + PadText(std::to_string(s)) + ":" +
         PadText(std::to_string(c));
}

std::string zv_VideoExport::ProgramFile(const char* name) const {
  // Joins the application path and the name without adding a separator.
  return UniMatrix::appPath + name;
}

}  // namespace korvan
