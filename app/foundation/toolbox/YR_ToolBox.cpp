/*
 * Provides the skin program's tool box: folder lookups, a single-instance lock, text replacement,
 * checks and names for new sample files, time texts, random numbers and the sound-CD search.
 * Questions and messages take their texts from the skin engine and go to the current Reporter or
 * to a message scene; without an engine, a text key is shown as itself. Save paths are built from
 * the program folder and a fixed scene table, and file names are stripped of path and wildcard
 * characters first. ToolBox hands out one shared instance.
 */
#include "foundation/toolbox/YR_ToolBox.h"

#include "foundation/elementbridge/MessageScene.h"
#include "foundation/elementbridge/SkinEngine.h"
#include "foundation/elementbridge/UniMatrix.h"
#include "foundation/forms/FileSystem.h"
#include "foundation/forms/Forms.h"
#include "foundation/toolbox/Reporter.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace korvan {

namespace {

struct SaveFolder {
  const char* scene;
  const char* folder;
};

// Save folders of new samples, relative to the program folder: they lie in the
// product folder two levels above it.
constexpr SaveFolder kSaveFolders[] = {
    {"time", "..\\..\\TIMESAV"}, {"effect", "..\\..\\EFFECSAV"}, {"scratch", "..\\..\\SCRATCHSAV"},
    {"rap", "..\\..\\RAPSAV"},   {"record", "..\\..\\RECSAV"},   {"voice", "..\\..\\RECSAV"},
    {"bass", "..\\..\\RECSAV"},  {"groove", "..\\..\\RECSAV"},   {"chord", "..\\..\\RECSAV"},
    {"hyper", "..\\..\\RECSAV"}, {"moph", "..\\..\\NOISESAV"},
};

// Zero-padded to three digits: 7 gives "007", and larger numbers keep all their digits.
std::string ThreeDigits(int32_t n) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%03d", n);
  return buf;
}

std::string TwoDigits(int64_t n) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%02lld", static_cast<long long>(n));
  return buf;
}

// "s.t" of a millisecond count: whole seconds truncated, then the tenths digit.
std::string SecondsAndTenths(int64_t ms) {
  // The sign is split off first so that negative values truncate toward zero: -1250 gives "-1.2".
  const std::string sign = ms < 0 ? "-" : "";
  const int64_t v = ms < 0 ? -ms : ms;
  return sign + std::to_string(v / 1000) + "." + std::to_string((v % 1000) / 100);
}

// Each round searches again from the start and replaces the first hit, stopping when none is left
// or after maxRounds rounds; a replacement that contains the searched text is found again by the
// next round.
std::string ReplaceFirstRounds(std::string text, const std::string& lookFor,
                               const std::string& useInstead, int64_t maxRounds) {
  for (int64_t round = 0; round < maxRounds; ++round) {
    const int32_t pos = InStrText(text, lookFor, 1);
    if (pos == 0) {
      break;
    }
    text.replace(static_cast<size_t>(pos - 1), lookFor.size(), useInstead);
  }
  return text;
}

}  // namespace

// ---------------------------------------------------------------- folders

std::string YR_ToolBox::FindApplicationPath() const {
  // A "/" is appended to the folder from FindAppPath, so an unreadable executable path gives "/".
  std::string path = m_tool.FindAppPath();
  if (path.empty() || path.back() != '/') {
    path += '/';
  }
  return path;
}

std::string YR_ToolBox::ProgramFolder() const {
  return UniMatrix::appPath.empty() ? FindApplicationPath() : UniMatrix::appPath;
}

// Returns true only when another process holds the exclusive flock on ".instance.lock" in the
// folder. On success the descriptor is kept in m_instanceLock and is not closed here, so the lock
// stays held, and later calls return false at once. O_NOFOLLOW refuses a symbolic link at the lock
// path, and any failure to open counts as no other instance.
bool YR_ToolBox::CheckPrevinstance(const std::string& lockFolder) {
  if (m_instanceLock >= 0) {
    return false;  // this process holds the lock
  }
  const std::string folder = lockFolder.empty() ? FindApplicationPath() : lockFolder;
  const std::string lockFile = m_tool.AddPaths(folder, ".instance.lock");
  const int fd = ::open(lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
  if (fd < 0) {
    return false;  // no lock possible: no other instance can be known
  }
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    ::close(fd);
    return true;
  }
  m_instanceLock = fd;
  return false;
}

// Only absolute values count: XDG_DATA_HOME first, then HOME plus ".local/share/", then a fixed
// system folder; each result ends in "/".
std::string YR_ToolBox::GetWindowsDir() const {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && xdg[0] == '/') {
    return m_tool.AddPaths(xdg, "");
  }
  if (const char* home = std::getenv("HOME"); home != nullptr && home[0] == '/') {
    return m_tool.AddPaths(home, ".local/share/");
  }
  return "/usr/local/share/";
}

std::string YR_ToolBox::GetSysDir() const { return "/usr/lib/"; }

// Cuts at the first NUL byte; a string without one comes back whole.
std::string YR_ToolBox::TrimNull(const std::string& myString) const {
  return myString.substr(0, myString.find('\0'));
}

// ---------------------------------------------------------------- texts

std::string YR_ToolBox::Ersetzen(const std::string& orginal, const std::string& zuersetzen,
                                 const std::string& ersetztendurch) const {
  return ReplaceFirstRounds(orginal, zuersetzen, ersetztendurch, 100);
}

// When the replacement does not contain the searched text, repeated first-hit replacing is used.
// Otherwise those rounds would find their own output, so one left-to-right pass copies the text
// between hits and continues after each hit. Example: "ab" with "b" replaced by "bb" gives "abb"
// in one pass.
std::string YR_ToolBox::SubstituteString(const std::string& text, const std::string& lookFor,
                                         const std::string& useInstead) const {
  if (lookFor.empty() || text.empty()) {
    return text;
  }
  if (InStrText(useInstead, lookFor, 1) == 0) {
    // Each round shortens the work left in all but contrived cases; the bound
    // only guarantees an end.
    return ReplaceFirstRounds(text, lookFor, useInstead, 1000000);
  }
  std::string out;
  int32_t from = 1;
  for (;;) {
    const int32_t pos = InStrText(text, lookFor, from);
    if (pos == 0) {
      out += text.substr(static_cast<size_t>(from - 1));
      return out;
    }
    out += text.substr(static_cast<size_t>(from - 1), static_cast<size_t>(pos - from));
    out += useInstead;
    from = pos + static_cast<int32_t>(lookFor.size());
    if (static_cast<size_t>(from) > text.size()) {
      return out;
    }
  }
}

std::string YR_ToolBox::Check4Mist(const std::string& filName) const {
  std::string out;
  out.reserve(filName.size());
  for (char c : filName) {
    if (std::string_view("\\/:*\"<>|?").find(c) == std::string_view::npos) {
      out += c;
    }
  }
  return out;
}

// ---------------------------------------------------------------- files of new samples

std::string YR_ToolBox::Text(const std::string& key) const {
  return m_skinEngine != nullptr ? m_skinEngine->GetKonstante(key) : key;
}

// The title is the engine's task-bar name, or empty without an engine; the answer comes from the
// current reporter, whose default answers No.
bool YR_ToolBox::MayOverwrite() {
  const std::string title = m_skinEngine != nullptr
                                ? m_skinEngine->GetApplicationSpecialValue("TASKBARNAME")
                                : std::string();
  const std::string question = Text("K_OVERWRITE_FILE1") + "\r\n" + Text("K_OVERWRITE_FILE2");
  return CurrentReporter().AskYesNo(title, question);
}

// True when there is no file to replace; false on an empty path or a No answer. After a Yes the
// old file is deleted with WaitKill, and its result is returned.
bool YR_ToolBox::OverwriteFile(const std::string& path) {
  if (path.empty()) {
    return false;
  }
  if (!m_tool.CheckFile(path)) {
    return true;
  }
  if (!MayOverwrite()) {
    return false;
  }
  return m_tool.WaitKill(path);
}

// The cleaned path is written back into the caller's variable: only the file-name part loses
// forbidden characters, and the folder part is kept. Example: "a/x?y" becomes "a/xy", and the
// result is "a/xy.wav". An existing file counts as a conflict only when the user refuses to
// overwrite it.
std::string YR_ToolBox::CheckFile4Ext(std::string& filepath) {
  filepath = m_tool.FindPath(filepath) + Check4Mist(m_tool.FindFile(filepath));
  if (filepath.empty()) {
    return {};
  }
  std::string result = filepath;
  if (!EqualsText(Right(result, 4), ".wav")) {
    result += ".wav";
  }
  // The old file stays: the save is written beside it and replaces it only
  // once complete (SaveBeside).
  if (m_tool.CheckFile(result) && !MayOverwrite()) {
    return {};
  }
  return result;
}

// Without a message scene, the message goes to the current reporter; with one, the answer code -1
// is set before the message is shown with only the OK text.
void YR_ToolBox::NoFileFound(const std::string& pfad) {
  const std::string message = Text("M_WAVE_SAMLEPOOL_DELETED") + "\r\n" + pfad;
  if (m_messageScene == nullptr) {
    CurrentReporter().ShowMessage(UniMatrix::messageTitle, message);
    return;
  }
  m_messageScene->SetAnswerTo(-1);
  m_messageScene->ShowMessage(UniMatrix::messageTitle, message, UniMatrix::messageOK, "", "", "",
                              false);
}

// Reads little-endian fields at fixed offsets of a canonical RIFF header: a format chunk size of
// 16 at byte 16, format 1 at byte 20, and a 32-bit sample rate of 44100 at byte 24. An unreadable
// file or one shorter than 28 bytes fails.
bool YR_ToolBox::WavCheck(const std::string& pfad) const {
  const auto bytes = ReadFileBytes(pfad);
  if (!bytes || bytes->size() < 28) {
    return false;
  }
  auto u16 = [&](size_t at) {
    return static_cast<uint32_t>(static_cast<unsigned char>((*bytes)[at])) |
           static_cast<uint32_t>(static_cast<unsigned char>((*bytes)[at + 1])) << 8;
  };
  const uint32_t rate = u16(24) | (u16(26) << 16);
  return u16(16) == 16 && u16(20) == 1 && rate == 44100;
}

// The scene picks its folder from kSaveFolders, and a missing folder is created. For an unknown
// scene the folder stays empty, so the candidates are bare names. Numbers 1 to 999 are tried and
// the first free one wins: scene "rap" with rap_001 and rap_002 taken gives "rap_003.wav" and
// line2 "003 [rap]". With all 999 taken, the result is empty.
std::string YR_ToolBox::SearchSavePath(const std::string& sampleName, const std::string& scene,
                                       std::string& line2, const std::string& endung) {
  const std::string ext = endung.empty() ? ".wav" : endung;
  std::string folder;
  for (const auto& f : kSaveFolders) {
    if (EqualsText(scene, f.scene)) {
      // Backslashes become slashes and the two parent steps are folded, so a program folder
      // "/a/b/c/" gives "/a/TIMESAV/" for the time scene.
      folder = m_tool.NormalizePath(m_tool.AddPaths(ProgramFolder(), f.folder));
      if (!m_tool.CheckDir(folder)) {
        ::mkdir(ResolveCaseForWrite(folder).c_str(), 0755);
      }
      break;
    }
  }
  // The scene word is part of the name; it cannot lead out of the folder.
  const std::string stem = Check4Mist(scene);
  for (int32_t n = 1; n <= 999; ++n) {
    const std::string candidate = folder + stem + "_" + ThreeDigits(n) + ext;
    if (!m_tool.CheckFile(candidate)) {
      line2 = ThreeDigits(n) + " [" + scene + "]";
      return candidate;
    }
  }
  return {};
}

// ---------------------------------------------------------------- time texts

std::string YR_ToolBox::TimeToString(int32_t milliSekunden, int32_t bis, bool cdGrab) const {
  // The sign is removed before formatting and put in front of the whole text, so -1500 gives "-1.5
  // s". In CD mode, seconds are rounded half to even and shown as minutes and seconds: 90500 ms is
  // 90.5 s, which rounds to 90 and gives "01:30".
  const bool negative = milliSekunden < 0;
  const int64_t ms = negative ? -static_cast<int64_t>(milliSekunden) : milliSekunden;
  std::string text;
  if (cdGrab) {
    const auto s = static_cast<int64_t>(RoundHalfEven(static_cast<double>(ms) / 1000.0));
    text = TwoDigits(s / 60) + ":" + TwoDigits(s % 60);
  } else if (bis != 0) {
    text = SecondsAndTenths(ms) + " s - " + SecondsAndTenths(bis) + " s";
  } else {
    text = SecondsAndTenths(ms) + " s";
  }
  return negative ? "-" + text : text;
}

// Rounds to whole seconds half to even, then writes hours unpadded and minutes and seconds with
// two digits: 3725000 ms gives "1:02:05".
std::string YR_ToolBox::TimeToString2(int32_t milliSekunden) const {
  const auto s = static_cast<int64_t>(RoundHalfEven(static_cast<double>(milliSekunden) / 1000.0));
  const int64_t v = s < 0 ? -s : s;
  return std::string(s < 0 ? "-" : "") + std::to_string(v / 3600) + ":" + TwoDigits((v / 60) % 60) +
         ":" + TwoDigits(v % 60);
}

// ---------------------------------------------------------------- random numbers

int32_t YR_ToolBox::Zufall(int32_t max) const {
  return static_cast<int32_t>(std::floor(static_cast<double>(Rnd()) * max + 2.0));
}

// Squaring the random value pulls results toward 0, so small magnitudes are more likely; with neg
// set, a second draw negates the value when it is at most 0.5.
int32_t YR_ToolBox::ZufallMinusMax2MaxQUAD(int32_t max, bool neg) const {
  const float r = Rnd();
  const float square = r * r;
  int32_t value = CLng(static_cast<double>(square) * max);
  if (neg && Rnd() <= 0.5f) {
    value = -value;
  }
  return value;
}

// The span is computed in 64 bits so that wide ranges do not overflow, and a max not above min
// gives 0. span + 1 steps are scaled and floored, so min 3 and max 5 can give 3, 4 or 5.
int32_t YR_ToolBox::ZufallMin2Max(int32_t min, int32_t max) const {
  const int64_t span = static_cast<int64_t>(max) - min;
  if (span <= 0) {
    return 0;
  }
  return static_cast<int32_t>(
      min + static_cast<int64_t>(std::floor(static_cast<double>(Rnd()) * (span + 1))));
}

// The target is resized to rows by columns and zero-filled, with negative sizes taken as 0.
// Element i, j comes from position 16 * i + j of the source, and positions past its end stay 0.
void YR_ToolBox::SwitchDim(const std::vector<int32_t>& oneArray,
                           std::vector<std::vector<int32_t>>& twoArray, int32_t rows,
                           int32_t columns) const {
  twoArray.assign(static_cast<size_t>(std::max(rows, 0)),
                  std::vector<int32_t>(static_cast<size_t>(std::max(columns, 0)), 0));
  for (int32_t i = 0; i < rows; ++i) {
    for (int32_t j = 0; j < columns; ++j) {
      const int64_t source = 16 * static_cast<int64_t>(i) + j;
      if (source < static_cast<int64_t>(oneArray.size())) {
        twoArray[static_cast<size_t>(i)][static_cast<size_t>(j)] =
            oneArray[static_cast<size_t>(source)];
      }
    }
  }
}

// ---------------------------------------------------------------- sound CD

std::string YR_ToolBox::FindCDDirectory() const { return "b"; }

// Runs only when a remembered file is set and can no longer be found. m_mediaRoots, when set,
// replaces the default media roots.
void YR_ToolBox::FindCDBlock() {
  const std::string remembered = UniMatrix::soundCDBlockFile;
  if (remembered.empty() || m_tool.CheckFile(remembered)) {
    return;
  }
  std::vector<std::string> roots;
  if (m_mediaRoots) {
    roots = *m_mediaRoots;
  } else {
    std::string user;
    if (const passwd* pw = ::getpwuid(::geteuid())) {
      user = pw->pw_name;
    }
    roots = {"/media/" + user, "/run/media/" + user, "/media", "/mnt"};
  }
  // The path below its medium: behind a drive ("d:\...") or behind the
  // medium's folder under one of the roots.
  std::string tail = ToSlashes(remembered);
  // The part below the medium is cut out, either after a drive letter or after the medium's folder
  // under a root: "/media/u/DISC/snd/a.blk" under root "/media/u" leaves "/snd/a.blk". That tail
  // is then tried under every folder of every root.
  if (tail.size() >= 2 && tail[1] == ':') {
    tail.erase(0, 2);
  } else {
    for (const auto& root : roots) {
      const std::string prefix = m_tool.AddPaths(root, "");
      if (tail.compare(0, prefix.size(), prefix) == 0) {
        const size_t cut = tail.find('/', prefix.size());
        tail = cut == std::string::npos ? std::string() : tail.substr(cut);
        break;
      }
    }
  }
  // A tail containing "/../" is refused, so each candidate stays below a medium folder.
  if (tail.empty() || tail.find("/../") != std::string::npos) {
    return;
  }
  for (const auto& root : roots) {
    for (const auto& medium : ListFolder(root)) {
      if (!medium.isFolder) {
        continue;
      }
      const std::string candidate = m_tool.AddPaths(m_tool.AddPaths(root, medium.name), tail);
      if (m_tool.CheckFile(candidate)) {
        UniMatrix::soundCDBlockFile = ResolveCase(candidate);
        return;
      }
    }
  }
}

// Only answer 2 acts: the shell is asked to end the program, and when the program is not ending,
// FindDirectoryCD is called again with directoryKey.
void YR_ToolBox::FindDirectoryCD_Answer(int32_t answer) {
  if (answer != 2) {
    return;
  }
  if (UniMatrix::shell != nullptr) {
    UniMatrix::shell->AskEndProgram();
  }
  if (!UniMatrix::endProgram) {
    FindDirectoryCD(directoryKey);
  }
}

YR_ToolBox& ToolBox() {
  static YR_ToolBox box;
  return box;
}

}  // namespace korvan
