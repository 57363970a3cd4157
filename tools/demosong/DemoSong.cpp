// demosong SAMPLEFOLDER BLOCK SCRIPT [PROJECT]: writes the vandrel-cli script
// that builds the demo song from the bundled samples and saves the engine's
// document as BLOCK; demosong --container BLOCK MIX then wraps that document
// in the mix file container the program opens. With PROJECT it writes the
// same song (samples, notes, length) as a project of the
// outside renderer the benchmark compares with (192 ticks a bar). The song is
// described once, in the tables below: pads on audio tracks, a rendered
// chord line, a groove pattern, a Hyper line and a Bass line, each repeated
// over eight bars, and a 3D scene over them.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "media/mix/MixContainer.h"
#include "samplegen/SampleFolders.h"

namespace {

using samplegen::kSampleFolders;
constexpr int kDrums = samplegen::kDrumsType, kBasses = samplegen::kBassType,
              kPads = samplegen::kPadsType, kEffects = samplegen::kEffectsType;

struct AudioClip {
  int track;
  double beat;
  double length;
  const char* sample;
  int blockType;
};
constexpr AudioClip kAudio[] = {
    {0, 0, 16, "holow 01", kPads},   {0, 16, 16, "holow 02", kPads},
    {1, 8, 8, "sweep 01", kEffects}, {1, 24, 8, "sweep 02", kEffects},
    {2, 0, 16, "holow 03", kPads},   {2, 16, 16, "holow 04", kPads},
};

struct Pad {
  int pad;
  const char* sample;
  double volume;
  const char* steps;  // 16 steps, x: a stroke
};
constexpr Pad kGroove[] = {
    {0, "kick 01", 0.9, "x...x...x...x..."},
    {1, "snare 01", 0.7, "....x.......x..."},
    {2, "hihat 01", 0.4, "..x...x...x...x."},
    {3, "clap 01", 0.5, "............x..x"},
};

struct Key {
  int row;
  int step;
};

// The song's 3D scene: mini mixes of the bundled object library on the 3D
// tracks, in beats.
struct SceneClip {
  int track;
  double beat;
  double length;
  const char* mix;  // below the object library
  const char* text;
};
constexpr SceneClip kScene[] = {
    {54, 0, 32, "BACKGROUNDS/BG1/Nebula.mix", "Nebula"},
    {51, 0, 16, "OBJECTS/OB3/Korvan.mix", "Korvan"},
    {51, 16, 16, "OBJECTS/OB2/Torus.mix", "Torus"},
};

// The chord line: the chord generator renders two chords of a bar each from
// a pad into "chord 01.wav" of the pads folder (the build installs it with
// the library), played by audio clips.
struct ChordNote {
  int row;
  int step;
  int steps;
};
constexpr ChordNote kChord[] = {{12, 0, 16},  {8, 0, 16},  {5, 0, 16},
                                {10, 16, 16}, {6, 16, 16}, {3, 16, 16}};
constexpr AudioClip kChordClips[] = {{3, 16, 8, "chord 01", kPads}, {3, 24, 8, "chord 01", kPads}};

// Each audio track in a place of its own between left (0) and right (1), so
// that the song is heard in stereo.
struct TrackPan {
  int track;
  double pan;
};
constexpr TrackPan kPans[] = {{0, 0.3}, {1, 0.8}, {2, 0.65}, {3, 0.4}};
constexpr Key kHyper[] = {{5, 0}, {7, 4}, {9, 8}, {7, 12}};
constexpr Key kBass[] = {{3, 0}, {3, 3}, {5, 6}, {3, 8}, {8, 11}, {3, 14}};

std::string Quoted(const std::string& s) { return "\"" + s + "\""; }

// ---- the outside renderer's project -------------------------------------------

constexpr int kTicksPerBeat = 48;  // 192 a bar
constexpr int kTicksPerStep = kTicksPerBeat / 4;
constexpr int kBars = 8;
constexpr int kBaseKey = 57;  // plays a sample at its own pitch
constexpr int kMiddleRow = 12;

std::string Xml(const std::string& text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

struct Note {
  int tick;
  int key;
  int ticks;
};

// An instrument track that plays one sample at the notes' keys, the same
// bar of notes in every bar.
void InstrumentTrack(std::ofstream& out, const std::string& name, const std::string& sample,
                     double volume, const std::vector<Note>& bar) {
  out << "<track type=\"0\" muted=\"0\" solo=\"0\" name=\"" << Xml(name) << "\">\n"
      << "<instrumenttrack vol=\"" << volume * 100.0 << "\" pan=\"0\" fxch=\"0\" pitch=\"0\" "
      << "basenote=\"" << kBaseKey << "\" usemasterpitch=\"1\" pitchrange=\"1\">\n"
      << "<instrument name=\"audiofileprocessor\"><audiofileprocessor src=\"" << Xml(sample)
      << "\" amp=\"100\" sframe=\"0\" eframe=\"1\" lframe=\"0\" looped=\"0\" reversed=\"0\" "
         "stutter=\"0\" interp=\"1\"/></instrument>\n</instrumenttrack>\n";
  for (int b = 0; b < kBars; ++b) {
    out << "<pattern type=\"1\" muted=\"0\" steps=\"16\" name=\"" << Xml(name) << "\" pos=\""
        << b * 4 * kTicksPerBeat << "\" len=\"" << 4 * kTicksPerBeat << "\">\n";
    for (const Note& n : bar)
      out << "<note pos=\"" << n.tick << "\" len=\"" << n.ticks << "\" key=\"" << n.key
          << "\" vol=\"100\" pan=\"0\"/>\n";
    out << "</pattern>\n";
  }
  out << "</track>\n";
}

void SampleTrack(std::ofstream& out, const std::string& samples, int track,
                 const std::vector<AudioClip>& clips) {
  out << "<track type=\"2\" muted=\"0\" solo=\"0\" name=\"Track " << track << "\">\n"
      << "<sampletrack vol=\"100\" pan=\"0\" fxch=\"0\"/>\n";
  for (const AudioClip& c : clips) {
    if (c.track != track) continue;
    const char* folder = c.blockType == kEffects ? "Effects" : "Pads";
    out << "<sampletco muted=\"0\" pos=\"" << static_cast<int>(c.beat * kTicksPerBeat)
        << "\" len=\"" << static_cast<int>(c.length * kTicksPerBeat) << "\" src=\""
        << Xml(samples + "/" + folder + "/" + c.sample + ".wav") << "\"/>\n";
  }
  out << "</track>\n";
}

// The song as the outside renderer's project: its audio clips on sample
// tracks, the chord line's rendered sample, the groove's pads and the Hyper
// and Bass lines as instrument tracks, at 140 beats a minute.
bool WriteProject(const std::string& samples, const std::string& path) {
  std::ofstream out(path);
  out << "<?xml version=\"1.0\"?>\n<!DOCTYPE lmms-project>\n"
         "<lmms-project version=\"1.0\" type=\"song\">\n"
         "<head bpm=\"140\" mastervol=\"35\" masterpitch=\"0\" timesig_numerator=\"4\" "
         "timesig_denominator=\"4\"/>\n<song>\n<trackcontainer type=\"song\">\n";
  std::vector<AudioClip> clips(std::begin(kAudio), std::end(kAudio));
  clips.insert(clips.end(), std::begin(kChordClips), std::end(kChordClips));
  for (int track = 0; track <= 3; ++track) SampleTrack(out, samples, track, clips);
  for (const Pad& p : kGroove) {
    std::vector<Note> bar;
    for (int step = 0; step < 16; ++step)
      if (p.steps[step] == 'x') bar.push_back({step * kTicksPerStep, kBaseKey, kTicksPerBeat});
    InstrumentTrack(out, p.sample, samples + "/Drums/" + p.sample + ".wav", p.volume, bar);
  }
  const auto keys = [](const auto& table) {
    std::vector<Note> bar;
    for (const Key& k : table)
      bar.push_back({k.step * kTicksPerStep, kBaseKey + kMiddleRow - k.row, kTicksPerStep});
    return bar;
  };
  InstrumentTrack(out, "Hyper", samples + "/Bass/acid 001.wav", 1.0, keys(kHyper));
  InstrumentTrack(out, "Bass", samples + "/Bass/bass 01.wav", 1.0, keys(kBass));
  out << "</trackcontainer>\n</song>\n</lmms-project>\n";
  return static_cast<bool>(out);
}

// The demo's mix file: the engine's document; of the settings scopes only
// the tempo the tempo slider and its text show (the engine's 140 beats).
bool WriteContainer(const std::string& block, const std::string& mix) {
  std::ifstream in(block, std::ios::binary);
  korvan::MixContents contents;
  // The mix's own settings: its tempo, and the 3D scene's ambient light (the
  // palette's grey at full brightness; without it the scene stays black).
  const std::string mark = "#\xC2\xB0_#", end = "%\xC2\xB0_%";
  for (const auto& [key, value] : {std::pair{"maPitch", "140"},
                                   {"anAmbColour", "0"},
                                   {"anAmbInt", "0"},
                                   {"anAmbBright", "100"}})
    contents.scopes[0] += key + mark + value + end;
  contents.engineBlock.assign(std::istreambuf_iterator<char>(in), {});
  const auto bytes = korvan::FormatMixContainer("Korvan", "Demo", contents);
  if (!in || !bytes) return false;
  std::ofstream out(mix, std::ios::binary | std::ios::trunc);
  out.write(bytes->data(), static_cast<std::streamsize>(bytes->size()));
  out.close();
  return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 4 && std::string(argv[1]) == "--container")
    return WriteContainer(argv[2], argv[3]) ? 0 : 1;
  if (argc != 4 && argc != 5) {
    std::fprintf(stderr,
                 "usage: demosong SAMPLEFOLDER BLOCK SCRIPT [PROJECT]\n"
                 "       demosong --container BLOCK MIX\n");
    return 2;
  }
  const std::string samples = argv[1];
  if (argc == 5 && !WriteProject(samples, argv[4])) return 1;
  std::ofstream out(argv[3]);
  out << "DoVandrelInit \"$MODULES\" \"ArrangerConstants.txt\" \"\" 0 0 800 600 "
         "2.3333333333333335 48 1 1 1\nexpect 0\n"
         "SetMasterBeatRate 140\nexpect 0\nSetMasterVolume 0.35\nexpect 0\n";
  for (const samplegen::SampleFolder& f : kSampleFolders)
    out << "SetPathForBlockType " << Quoted(samples + "/" + f.name + "/") << " " << f.blockType
        << "\nexpect 0\n";
  out << "ChordCreateNewClip\nexpect 0\nChordSetSound " << Quoted(samples + "/Pads/holow 02.wav")
      << " 1 0 0 0 0 8\nexpect 0\n";
  for (const ChordNote& n : kChord)
    out << "ChordCreateStroke " << n.row << " " << n.step << " " << n.steps << "\nexpect 0\n";
  out << "ChordSave " << Quoted(samples + "/Pads/chord 01.wav") << "\nexpect 0\n";
  const auto place = [&](const AudioClip& c) {
    out << "ArrangerCreateNewClip " << c.track << " " << c.beat << " " << c.length << " "
        << Quoted(c.sample) << " " << Quoted(std::string(c.sample) + ".wav") << " 1 -1 0 0 0 0 "
        << c.blockType << "\nexpect 0\n";
  };
  for (const AudioClip& c : kAudio) place(c);
  for (const AudioClip& c : kChordClips) place(c);
  for (const TrackPan& p : kPans)
    out << "SetTrackPan " << p.track << " " << p.pan << "\nexpect 0\n";
  for (const Pad& p : kGroove)
    out << "GrooveSetPadSound " << p.pad << " " << Quoted(p.sample) << " "
        << Quoted(std::string(p.sample) + ".wav") << " 1 0 0 0 0 0 " << kDrums << "\nexpect 0\n"
        << "GrooveSetPadVolume " << p.pad << " " << p.volume << "\nexpect 0\n";
  for (int bar = 0; bar < 8; ++bar) {
    out << "GrooveCreateNewClip " << bar * 4 << " -1\nexpect 0\n";
    for (const Pad& p : kGroove)
      for (int step = 0; step < 16; ++step)
        if (p.steps[step] == 'x')
          out << "GroovePadInMatrixToggle " << p.pad << " " << step << " 1\nexpect 0\n";
  }
  // The Hyper line plays sixteenths: its sound speaks at once (a pad that
  // swells would end each note before it is heard).
  out << "HyperSetSound \"acid 001\" \"acid 001.wav\" 1 0 0 0 0 " << kBasses << "\nexpect 0\n"
      << "BassSetSound \"bass 01\" \"bass 01.wav\" 1 0 0 0 0 " << kBasses << "\nexpect 0\n";
  // As the program does, a new pattern names only the sample: it plays the
  // generator's sound.
  for (int bar = 0; bar < 8; ++bar) {
    out << "HyperCreateNewClip " << bar * 4 << " \"acid 001\" \"\" 1 -1 0 0 0 0\nexpect 0\n";
    for (const Key& k : kHyper)
      out << "HyperKeyToggle " << k.row << " " << k.step << " 1\nexpect 0\n";
    out << "BassCreateNewClip " << bar * 4 << " \"bass 01\" \"\" 1 -1 0 0 0 0\nexpect 0\n";
    for (const Key& k : kBass)
      out << "BassKeyToggle " << k.row << " " << k.step << " 1\nexpect 0\n";
  }
  // The 3D animation: the animator's three object tracks (51 to 53) and its
  // background track (54) after the generators', with objects of the
  // bundled library (its folder in $OBJECTS) over the eight bars.
  out << "Do3DInit \"3DResources\" \"textures.erf\" 0 0 320 240 0 3\nexpect 0\n";
  for (const SceneClip& c : kScene)
    out << "Insert3DObject " << c.track << " " << Quoted(std::string("$OBJECTS/") + c.mix) << " "
        << c.beat << " " << c.length << " " << Quoted(c.text) << "\nexpect 0\n";
  out << "SaveMix " << Quoted(argv[2]) << " 0\nexpect 0\n";
  return out ? 0 : 1;
}
