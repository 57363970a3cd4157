/*
 * Interprets textual multimedia commands against a table of open aliases, each holding either a
 * sound played by MediaPlayback or a video with the window that shows it, plus one CD device. Send
 * takes the mutex and calls Run, which tokenises the command and routes CD commands to Cd and
 * video aliases to Video; those helpers rely on the lock already being held. Every path sets the
 * error number, and Send drops the reply whenever it is not kOk.
 */
#include "media/MediaCommands.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <optional>
#include <vector>

#include "media/MediaPlayback.h"
#include "media/VideoPlayback.h"
#include "zvac/files/ZvPath.h"

namespace platform::media {

namespace {

// Answers every query with nothing and every action with failure, so Cd treats a missing drive
// like a drive that refuses.
class NoDrive final : public ICdAudioDevice {
 public:
  bool Open() override { return false; }
  void Close() override {}
  bool MediaPresent() override { return false; }
  int32_t NumberOfTracks() override { return 0; }
  int64_t TrackStart(int32_t) override { return -1; }
  int64_t Length() override { return -1; }
  int64_t Position() override { return -1; }
  int32_t CurrentTrack() override { return -1; }
  bool Play(int64_t) override { return false; }
  bool Stop() override { return false; }
  bool Pause() override { return false; }
  bool Seek(int64_t) override { return false; }
  bool SetDoor(bool) override { return false; }
};

struct Token {
  std::string text;
  bool quoted = false;
};

// Splits on blanks, except that a double-quoted run becomes one token, without its quotes and
// marked quoted; an unclosed quote runs to the end. For example open "my song.wav" alias s gives
// open, my song.wav (quoted), alias, s.
std::vector<Token> Split(const std::string& s) {
  std::vector<Token> tokens;
  size_t i = 0;
  while (i < s.size()) {
    if (std::isspace(static_cast<unsigned char>(s[i]))) {
      ++i;
    } else if (s[i] == '"') {
      const size_t end = s.find('"', i + 1);
      const size_t stop = end == std::string::npos ? s.size() : end;
      tokens.push_back({s.substr(i + 1, stop - i - 1), true});
      i = stop + 1;
    } else {
      size_t end = i;
      while (end < s.size() && !std::isspace(static_cast<unsigned char>(s[end]))) ++end;
      tokens.push_back({s.substr(i, end - i), false});
      i = end;
    }
  }
  return tokens;
}

std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

// The whole string must be a decimal number: "12a" gives nullopt, "-5" gives -5, and "+5" is
// refused by from_chars.
std::optional<int64_t> Number(const std::string& s) {
  int64_t v = 0;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
  return v;
}

// The words of the command from `from` on, lower-case, joined by one blank.
std::string Words(const std::vector<Token>& t, size_t from) {
  std::string out;
  // Runs of blanks collapse, so "Status  CDAudio   Length" becomes "status cdaudio length", the
  // form Cd compares against.
  for (size_t i = from; i < t.size(); ++i) out += (out.empty() ? "" : " ") + Lower(t[i].text);
  return out;
}

}  // namespace

struct MediaCommands::Entry {
  std::unique_ptr<MediaPlayback> sound;
  std::unique_ptr<VideoPlayback> video;
  std::unique_ptr<IVideoWindow> window;  // goes before the video it shows
  bool placed = false;
};

std::unique_ptr<ICdAudioDevice> NoCdDrive() { return std::make_unique<NoDrive>(); }

// A null device is replaced, so m_cd is never null and Run and Cd dereference it without checking.
MediaCommands::MediaCommands(std::unique_ptr<ICdAudioDevice> cd) : m_cd(std::move(cd)) {
  if (!m_cd) m_cd = NoCdDrive();
}

MediaCommands::~MediaCommands() = default;

void MediaCommands::SetCdDevice(std::unique_ptr<ICdAudioDevice> cd) {
  std::lock_guard lock(m_mutex);
  m_cd = cd ? std::move(cd) : NoCdDrive();
}

MediaPlayback* MediaCommands::Alias(const std::string& alias) {
  std::lock_guard lock(m_mutex);
  auto it = m_aliases.find(Lower(alias));
  return it != m_aliases.end() ? it->second->sound.get() : nullptr;
}

VideoPlayback* MediaCommands::VideoAlias(const std::string& alias) {
  std::lock_guard lock(m_mutex);
  auto it = m_aliases.find(Lower(alias));
  return it != m_aliases.end() ? it->second->video.get() : nullptr;
}

void MediaCommands::SetVideoWindowMaker(VideoWindowMaker maker) {
  std::lock_guard lock(m_mutex);
  m_videoWindows = std::move(maker);
}

std::string MediaCommands::Send(const std::string& command, int32_t* error) {
  std::lock_guard lock(m_mutex);
  int32_t e = kOk;
  std::string reply = Run(command, e);
  // Guarantees the empty reply promised for every failing command.
  if (e != kOk) reply.clear();
  if (error != nullptr) *error = e;
  return reply;
}

std::string MediaCommands::Run(const std::string& command, int32_t& error) {
  const std::vector<Token> t = Split(command);
  error = kUnknownCommand;
  if (t.size() < 2) return {};
  const std::string verb = Lower(t[0].text);
  const std::string device = Lower(t[1].text);

  // Only the bare unquoted form closes everything; a quoted "all" falls through to an alias
  // lookup, which cannot succeed because open refuses the alias "all".
  if (verb == "close" && device == "all" && !t[1].quoted && t.size() == 2) {
    m_aliases.clear();
    m_cd->Close();
    error = kOk;
    return {};
  }
  // Cd receives the whole command re-joined in lower case, e.g. "Play CDAudio From 500" becomes
  // "play cdaudio from 500".
  if (device == "cdaudio" && !t[1].quoted) return Cd(Words(t, 0), error);

  if (verb == "open") {
    // open <path> [type <t>] alias <a>. A quoted path runs to the last quote
    // of the command, so a path may hold quotes itself; an unquoted one ends
    // before "type" or "alias".
    std::string path = t[1].text;
    std::vector<Token> options;
    if (t[1].quoted) {
      const size_t first = command.find('"');
      const size_t last = command.rfind('"');
      if (last <= first) return {};
      path = command.substr(first + 1, last - first - 1);
      options = Split(command.substr(last + 1));
    } else {
      size_t i = 1;
      // Gathers tokens up to the first "alias" or "type", joined by single blanks, so runs of
      // blanks inside an unquoted path collapse: open c:\my  file.wav alias s opens "c:\my
      // file.wav".
      while (i + 1 < t.size() && Lower(t[i + 1].text) != "alias" && Lower(t[i + 1].text) != "type")
        path += " " + t[++i].text;
      options.assign(t.begin() + static_cast<std::ptrdiff_t>(i + 1), t.end());
    }
    std::string alias, type;
    std::optional<int64_t> parent;
    size_t i = 0;
    // Options come in key-value pairs; a leftover key leaves i short of options.size() and makes
    // the command unknown. style is checked but otherwise ignored.
    for (; i + 1 < options.size(); i += 2) {
      const std::string key = Lower(options[i].text);
      const std::string value = Lower(options[i + 1].text);
      if (key == "alias") {
        alias = value;
      } else if (key == "type") {
        type = value;
      } else if (key == "parent") {
        parent = Number(value);
        if (!parent) return {};
      } else if (key != "style" ||
                 (value != "popup" && value != "child" && value != "overlapped")) {
        return {};
      }
    }
    // The alias must be given and may not shadow the "all" and "cdaudio" keywords that Run tests
    // before looking up aliases.
    if (i != options.size() || alias.empty() || alias == "all" || alias == "cdaudio") return {};
    const std::string file(zvac::ZvNativePath(path.c_str()).GetText());
    auto entry = std::make_unique<Entry>();
    // From here on, a refusal means the file or window could not be opened, not that the command
    // was malformed.
    error = kFailed;
    if (type == "mpegvideo" || type == "avivideo") {
      // A video shows in a window of the program; a parent must be one.
      if (!m_videoWindows || (parent && (*parent <= 0 || *parent > INT32_MAX))) return {};
      entry->video = std::make_unique<VideoPlayback>();
      if (!entry->video->Open(file)) return {};
      VideoPlayback* video = entry->video.get();
      // The window pulls pictures from the video through this callback; the same Entry owns both
      // the window and the video it reads from.
      entry->window = m_videoWindows(parent ? static_cast<int32_t>(*parent) : 0,
                                     [video](int32_t w, int32_t h, std::vector<uint8_t>& pixels) {
                                       return video->TakePicture(w, h, pixels);
                                     });
      if (!entry->window) return {};
    } else {
      entry->sound = std::make_unique<MediaPlayback>();
      if (!entry->sound->Open(file)) return {};
    }
    // An alias already in use is replaced, destroying the file it had open.
    m_aliases[alias] = std::move(entry);
    error = kOk;
    return {};
  }

  auto it = m_aliases.find(device);
  if (it == m_aliases.end()) {
    error = kNoSuchAlias;
    return {};
  }
  const std::string rest = Words(t, 2);
  error = kOk;
  if (verb == "close" && rest.empty()) {
    m_aliases.erase(it);
    return {};
  }
  if (it->second->video) {
    std::vector<std::string> words;
    for (size_t k = 2; k < t.size(); ++k) words.push_back(Lower(t[k].text));
    return Video(*it->second, verb, words, error);
  }
  MediaPlayback& p = *it->second->sound;
  if (verb == "set" && (rest == "time format milliseconds" || rest == "time format ms")) return {};
  if (verb == "status") {
    if (rest == "length") return std::to_string(p.LengthMs());
    if (rest == "position") return std::to_string(p.PositionMs());
    if (rest == "mode") return p.IsPlaying() ? "playing" : "stopped";
  }
  if (verb == "play" && rest.empty() && p.Play()) return {};
  // play <a> from n seeks and then plays; a non-numeric n falls through to an unknown command.
  if (verb == "play" && t.size() == 4 && Lower(t[2].text) == "from") {
    if (const auto from = Number(t[3].text)) {
      p.Seek(*from);
      if (p.Play()) return {};
    }
  }
  // pause is the same as stop: the position is kept, so a later play resumes there.
  if ((verb == "stop" || verb == "pause") && rest.empty()) {
    p.Stop();
    return {};
  }
  // Handles seek <a> to start, end or n; MediaPlayback::Seek clamps the target to the frames
  // available.
  if (verb == "seek" && t.size() == 4 && Lower(t[2].text) == "to") {
    const std::string to = Lower(t[3].text);
    if (to == "start")
      p.Seek(0);
    else if (to == "end")
      p.Seek(p.LengthMs());
    else if (const auto n = Number(to))
      p.Seek(*n);
    else
      error = kUnknownCommand;
    if (error == kOk) return {};
  }
  error = kUnknownCommand;
  return {};
}

std::string MediaCommands::Video(Entry& entry, const std::string& verb,
                                 const std::vector<std::string>& words, int32_t& error) {
  VideoPlayback& v = *entry.video;
  error = kOk;
  // Handles put <a> window at x y w h. All four numbers must fit int32 or the command is unknown.
  // A width or height outside 1..VideoFile::kMaxSide is kFailed instead. For example, "put v
  // window at 10 20 320 240" places a 320 by 240 window at 10,20.
  if (verb == "put" && words.size() == 6 && words[0] == "window" && words[1] == "at") {
    int64_t n[4] = {};
    for (int k = 0; k < 4; ++k) {
      const auto value = Number(words[2 + k]);
      if (!value || *value < INT32_MIN || *value > INT32_MAX) {
        error = kUnknownCommand;
        return {};
      }
      n[k] = *value;
    }
    if (n[2] < 1 || n[3] < 1 || n[2] > VideoFile::kMaxSide || n[3] > VideoFile::kMaxSide) {
      error = kFailed;
      return {};
    }
    entry.window->Place(static_cast<int32_t>(n[0]), static_cast<int32_t>(n[1]),
                        static_cast<int32_t>(n[2]), static_cast<int32_t>(n[3]));
    entry.placed = true;
    return {};
  }
  if (verb == "play" && (words.empty() || (words.size() == 1 && words[0] == "repeat"))) {
    // A video played without a put first gets a window at 0,0 the size of its pictures, placed
    // only once.
    if (!entry.placed) {
      entry.window->Place(0, 0, v.Width(), v.Height());
      entry.placed = true;
    }
    if (v.Play(!words.empty())) return {};
    error = kFailed;
    return {};
  }
  if (verb == "status" && words.size() == 1) {
    if (words[0] == "mode") return v.IsPlaying() ? "playing" : "stopped";
    if (words[0] == "position") return std::to_string(v.PositionMs());
  }
  if ((verb == "stop" || verb == "pause") && words.empty()) {
    v.Stop();
    return {};
  }
  error = kUnknownCommand;
  return {};
}

std::string MediaCommands::Cd(const std::string& words, int32_t& error) {
  ICdAudioDevice& cd = *m_cd;
  // done maps the drive's yes or no to kOk or kFailed with an empty reply; number turns a negative
  // answer into kFailed and anything at least 0 into decimal text.
  auto done = [&](bool ok) {
    error = ok ? kOk : kFailed;
    return std::string();
  };
  auto number = [&](int64_t v) {
    error = v >= 0 ? kOk : kFailed;
    return v >= 0 ? std::to_string(v) : std::string();
  };
  error = kOk;
  if (words == "open cdaudio") return done(cd.Open());
  if (words == "close cdaudio") {
    cd.Close();
    return {};
  }
  if (words == "set cdaudio time format milliseconds" || words == "set cdaudio time format ms")
    return {};
  if (words == "set cdaudio door open") return done(cd.SetDoor(true));
  if (words == "set cdaudio door closed") return done(cd.SetDoor(false));
  // Media presence is an answer, not an error: a drive-less device gives "false" with kOk.
  if (words == "status cdaudio media present") return cd.MediaPresent() ? "true" : "false";
  if (words == "status cdaudio number of tracks") return number(cd.NumberOfTracks());
  if (words == "status cdaudio length") return number(cd.Length());
  if (words == "status cdaudio position") return number(cd.Position());
  if (words == "status cdaudio current track") return number(cd.CurrentTrack());
  if (words == "play cdaudio") return done(cd.Play(-1));
  if (words == "stop cdaudio") return done(cd.Stop());
  if (words == "pause cdaudio") return done(cd.Pause());
  // Matches commands that end in a number: "seek cdaudio to 1200" gives 1200, while "seek cdaudio
  // to 12x" gives nullopt and ends as an unknown command.
  const auto tail = [&](const std::string& head) -> std::optional<int64_t> {
    if (words.rfind(head, 0) != 0) return std::nullopt;
    return Number(words.substr(head.size()));
  };
  if (const auto n = tail("status cdaudio position track ")) {
    // Tracks count from 1, so 0 or a number past int32 fails without asking the drive.
    if (*n < 1 || *n > INT32_MAX) return done(false);
    return number(cd.TrackStart(static_cast<int32_t>(*n)));
  }
  // A negative start is refused here because the device reads from < 0 as play from where it
  // stands.
  if (const auto n = tail("play cdaudio from ")) return done(*n >= 0 && cd.Play(*n));
  if (const auto n = tail("seek cdaudio to ")) return done(*n >= 0 && cd.Seek(*n));
  error = kUnknownCommand;
  return {};
}

// Constructed once, on the first call, with the drive-less device.
MediaCommands& TheMediaCommands() {
  static MediaCommands commands;
  return commands;
}

}  // namespace platform::media
