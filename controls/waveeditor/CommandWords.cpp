/*
 * Turns text command words into calls on the wave editor engine. Commands are grouped in tables by
 * their argument types, and each RunWord function searches the table that matches its own
 * arguments. So the same word, such as SetLineColours, can mean different calls for two and for
 * three integers. A word found in no table of that shape gives 0. Otherwise the entry's result is
 * returned: 1 or 0 for calls that succeed or fail, the engine's value for queries, and a fixed
 * value for calls with no result.
 */
#include "waveeditor/CommandWords.h"

#include "component/Component.h"
#include "waveeditor/WaveEditorEngine.h"

namespace waveeditor {

namespace {

using E = CWaveEditorEngine;

// One table entry: the command's word and a plain function pointer, which the captureless lambdas
// below convert to. Args are the command's arguments after the engine.
template <class... Args>
struct Word {
  const char* word;
  int32_t (*run)(E&, Args...);
};

// The first entry whose word equals the whole text runs; none gives 0.
template <class Table, class... Args>
int32_t Dispatch(const Table& table, E& engine, const std::string& word, Args... args) {
  // A linear scan that compares the whole word exactly and with case, so a prefix or a different
  // case matches nothing.
  for (const auto& entry : table)
    if (word == entry.word) return entry.run(engine, args...);
  return 0;
}

// Maps the engine's success flag to the 1 or 0 the command returns.
int32_t Ok(bool ok) { return ok ? 1 : 0; }

// Commands with no argument; query words such as GetLengthSamples return the engine's value
// unchanged.
const Word<> kPlain[] = {
    {"Cut", [](E& e) { return Ok(e.Cut()); }},
    {"CutWithCopyToClipBoard", [](E& e) { return Ok(e.CutToClipboard()); }},
    {"Copy", [](E& e) { return e.Copy(), 1; }},
    {"Paste", [](E& e) { return Ok(e.Paste()); }},
    {"SetSilence", [](E& e) { return Ok(e.SetSilence()); }},
    {"InsertSilence", [](E& e) { return e.InsertSilence(), 1; }},
    {"Normalize", [](E& e) { return Ok(e.Normalize(1.0f)); }},
    {"Normalize", [](E& e) { return Ok(e.Normalize(1.0f)); }},
    {"GetLengthSamples", [](E& e) { return e.GetLengthSamples(); }},
    {"GetSelectionStart", [](E& e) { return e.GetSelectionStart(); }},
    {"GetSelectionEnd", [](E& e) { return e.GetSelectionEnd(); }},
    {"SelectAll", [](E& e) { return e.SelectAll(), 1; }},
    {"GetViewStart", [](E& e) { return e.GetViewStart(); }},
    {"GetViewEnd", [](E& e) { return e.GetViewEnd(); }},
    {"Play", [](E& e) { return Ok(e.Play(false)); }},
    {"PlayAdditional", [](E& e) { return Ok(e.Play(true)); }},
    {"Stop", [](E& e) { return e.Stop(), 1; }},
    {"ReDraw", [](E& e) { return e.ReDraw(), 1; }},
    {"GetFrequency", [](E& e) { return static_cast<int32_t>(e.GetFrequency()); }},
    {"CloseAndEmpty", [](E& e) { return e.Close(true, true, true), 0; }},
    {"CloseAndEmptyButHoldGrafix", [](E& e) { return e.Close(true, true, false), 0; }},
    {"DataChangedSinceLastPlayback", [](E& e) { return e.DataChangedSinceLastPlayback(); }},
    {"GetScroll1000", [](E& e) { return e.GetScroll1000(); }},
    {"GetZoom1000", [](E& e) { return e.GetZoom1000(); }},
};

// Integers used as on/off flags count any non-zero value as on. Colours and masks are converted to
// unsigned, so -1 becomes 0xFFFFFFFF.
const Word<int32_t> kOneInteger[] = {
    {"Seek", [](E& e, int32_t) { return e.Seek(), 1; }},
    {"StreamToNowhere", [](E& e, int32_t v) { return e.StreamToNowhere(v), 1; }},
    {"SetMemoryMappedMode", [](E& e, int32_t v) { return e.SetMemoryMapped(v != 0), 1; }},
    {"SetBackGroundScroll", [](E& e, int32_t v) { return e.SetBackgroundScroll(v != 0), 1; }},
    {"SetZeroLineRgb",
     [](E& e, int32_t v) { return e.SetZeroLine(true, static_cast<uint32_t>(v)), 1; }},
    {"SetZeroLineOnOff", [](E& e, int32_t v) { return e.SetZeroLineOn(v != 0), 1; }},
    {"SetUseMouseLeftOnOff", [](E& e, int32_t v) { return e.SetUseMouseLeft(v != 0), 1; }},
    {"SetUseMouseRghtOnOff", [](E& e, int32_t v) { return e.SetUseMouseRight(v != 0), 1; }},
    {"SetNewWaveDrawMode", [](E& e, int32_t v) { return e.SetDensityDrawing(v != 0), 1; }},
    {"SetMouseInvertMask",
     [](E& e, int32_t v) { return e.SetMouseInvertMask(static_cast<uint32_t>(v)), 1; }},
    {"SetPlayFadenRgb",
     [](E& e, int32_t v) { return e.SetPlayLineColour(static_cast<uint32_t>(v)), 1; }},
    {"SetPlayFadenBreite", [](E& e, int32_t v) { return e.SetPlayLineWidth(v), 1; }},
    {"SetUseKeyboard", [](E& e, int32_t v) { return e.SetKeyboard(v != 0), 1; }},
    {"SetCorrectPlayLine", [](E& e, int32_t v) { return e.SetCorrectPlayLine(v != 0), 1; }},
    {"SetLoopMode", [](E& e, int32_t v) { return e.SetLoopMode(v != 0), 1; }},
    {"RenderCursor", [](E& e, int32_t v) { return e.SetRenderCursor(v != 0), 1; }},
};

// Streams into a buffer registered under handle. Frames below 0, or a handle the table can't
// resolve for that size, give 0, and nothing is streamed.
int32_t Stream(E& e, int32_t handle, int32_t frames) {
  if (frames < 0) return 0;
  // The size asked for is frames times 4 bytes, two 16-bit values a frame. It is computed in 64
  // bits, so 600,000,000 frames give 2,400,000,000 bytes instead of overflowing int32.
  void* buffer = platform::component::BufferTable::Instance().Lookup(handle, int64_t{frames} * 4);
  if (!buffer) return 0;
  e.Stream(static_cast<int16_t*>(buffer), frames);
  return 1;
}

// Two integers; SetLineColours here takes two colours, while its namesake in the three-integer
// table takes three.
const Word<int32_t, int32_t> kTwoIntegers[] = {
    {"SetViewSamples", [](E& e, int32_t a, int32_t b) { return Ok(e.SetView(a, b, true)); }},
    {"SetSelection", [](E& e, int32_t a, int32_t b) { return e.SetSelection(a, b), 1; }},
    {"SetLineColours",
     [](E& e, int32_t a, int32_t b) {
       return e.SetLineColours(static_cast<uint32_t>(a), static_cast<uint32_t>(b)), 1;
     }},
    {"Stream", Stream},
    {"Close", [](E& e, int32_t a, int32_t b) { return e.Close(a != 0, b != 0, true), 1; }},
    {"InitSimpleColourTable",
     [](E& e, int32_t a, int32_t b) {
       return e.InitSimpleColourTable(static_cast<uint32_t>(a), static_cast<uint32_t>(b)), 1;
     }},
};

const Word<int32_t, int32_t, int32_t> kThreeIntegers[] = {
    {"SetLineColours",
     [](E& e, int32_t a, int32_t b, int32_t c) {
       return e.SetLineColours(static_cast<uint32_t>(a), static_cast<uint32_t>(b),
                               static_cast<uint32_t>(c)),
              1;
     }},
};

// Float arguments go to the engine as they are, with no range checks here.
const Word<float> kOneFloat[] = {
    {"SetVerticalTouchBorderSize", [](E& e, float v) { return e.SetTouchBorder(v), 1; }},
    {"SetBorderSpaceForAfterZoom", [](E& e, float v) { return e.SetBorderSpace(v), 1; }},
    {"SetShadowHeight", [](E& e, float v) { return e.SetShadowHeight(v), 1; }},
    {"SetShadowBrightFactor", [](E& e, float v) { return e.SetShadowBrightFactor(v), 1; }},
    {"Zoom", [](E& e, float v) { return e.Zoom(v), 1; }},
    {"Scroll", [](E& e, float v) { return e.Scroll(v), 1; }},
};

using TextArg = const std::string&;

// Save and SaveRaw, like SavePart and SavePartRaw, differ only in the last flag passed to the
// engine.
const Word<TextArg> kOneText[] = {
    {"Load", [](E& e, TextArg p) { return Ok(e.Load(p)); }},
    {"Save", [](E& e, TextArg p) { return Ok(e.SaveWave(p, false, true)); }},
    {"SavePart", [](E& e, TextArg p) { return Ok(e.SaveSelection(p, false, true)); }},
    {"SaveRaw", [](E& e, TextArg p) { return Ok(e.SaveWave(p, false, false)); }},
    {"SavePartRaw", [](E& e, TextArg p) { return Ok(e.SaveSelection(p, false, false)); }},
    {"InsertWav", [](E& e, TextArg p) { return Ok(e.InsertFile(p)); }},
    {"SetBackGroundPicture", [](E& e, TextArg p) { return Ok(e.SetBackgroundPicture(p)); }},
};

const Word<TextArg, TextArg, TextArg> kThreeTexts[] = {
    {"SetTempWavsPathAndName",
     [](E& e, TextArg a, TextArg b, TextArg c) { return e.SetTemporaryNames(a, b, c), 1; }},
    {"SetForeGroundPicture",
     [](E& e, TextArg a, TextArg b, TextArg) {
       // Drawing is stretched only when the second text is exactly DrawStretched; the third text
       // is ignored.
       return Ok(e.SetForegroundPicture(a, b == "DrawStretched"));
     }},
};

}  // namespace

// The RunWord functions differ only in the table they search, which is chosen by the types of
// their arguments.
int32_t RunWord(E& engine, const std::string& word) { return Dispatch(kPlain, engine, word); }

int32_t RunWordL(E& engine, const std::string& word, int32_t value) {
  return Dispatch(kOneInteger, engine, word, value);
}

int32_t RunWordLL(E& engine, const std::string& word, int32_t first, int32_t second) {
  return Dispatch(kTwoIntegers, engine, word, first, second);
}

int32_t RunWordLLL(E& engine, const std::string& word, int32_t first, int32_t second,
                   int32_t third) {
  return Dispatch(kThreeIntegers, engine, word, first, second, third);
}

int32_t RunWordF(E& engine, const std::string& word, float value) {
  return Dispatch(kOneFloat, engine, word, value);
}

int32_t RunWordS(E& engine, const std::string& word, const std::string& text) {
  return Dispatch(kOneText, engine, word, text);
}

int32_t RunWordSSS(E& engine, const std::string& word, const std::string& first,
                   const std::string& second, const std::string& third) {
  return Dispatch(kThreeTexts, engine, word, first, second, third);
}

}  // namespace waveeditor
