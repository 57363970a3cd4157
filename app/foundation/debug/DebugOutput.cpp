// The developer's trace facility of the utility box: the switch file
// "MakeMSG.txt", the log "Protokoll.txt", message boxes and the debug list.
#include "foundation/elementbridge/UniMatrix.h"
#include "foundation/forms/Cp1252.h"
#include "foundation/forms/FileSystem.h"
#include "foundation/forms/Forms.h"
#include "foundation/toolbox/Reporter.h"
#include "foundation/toolbox/YR_ToolBox.h"

#include <cstdio>
#include <ctime>

namespace korvan {

namespace {

// Seconds with at most three decimals and no trailing zeros: 1.5, 2, 0.123.
std::string ShortSeconds(double seconds) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.3f", seconds);
  std::string s = buf;
  while (!s.empty() && s.back() == '0') {
    s.pop_back();
  }
  if (!s.empty() && s.back() == '.') {
    s.pop_back();
  }
  return s == "-0" ? "0" : s;
}

// hh:mm:ss:mmm of the current time of day in UTC.
std::string UtcTimeOfDay() {
  timespec now{};
  ::clock_gettime(CLOCK_REALTIME, &now);
  tm utc{};
  ::gmtime_r(&now.tv_sec, &utc);
  char buf[32];
  std::snprintf(buf, sizeof buf, "%02d:%02d:%02d:%03ld", utc.tm_hour, utc.tm_min, utc.tm_sec,
                now.tv_nsec / 1000000L);
  return buf;
}

}  // namespace

void YR_ToolBox::ReadSwitchFile(const std::string& path) {
  bool* const switches[7] = {&UniMatrix::debugToFile,    &UniMatrix::debugToMsgBox,
                             &UniMatrix::debugToWindow,  &UniMatrix::debugSortDepth,
                             &UniMatrix::debugSwitch5,   &UniMatrix::debugNoCDQuestion,
                             &UniMatrix::debugForceWin95};
  const auto bytes = ReadFileBytes(path);
  if (!bytes) {
    return;  // found but unreadable: debugOn stays set, the switches stay off
  }
  // Numbers are separated by line ends and commas.
  std::vector<std::string> fields;
  for (const auto& line : SplitLines(*bytes)) {
    for (auto& part : SplitText(line, ",")) {
      fields.push_back(part);
    }
  }
  int32_t number = 0;
  for (int32_t k = 1; k <= 7; ++k) {
    const size_t i = static_cast<size_t>(k - 1);
    if (i < fields.size() && IsNumeric(fields[i])) {
      number = CLng(Val(fields[i]));
    }
    *switches[i] = number == k;
  }
}

void YR_ToolBox::MakeMSG(const std::string& msgText, bool pIt, bool mIt, bool dIt, bool firstCall) {
  if (firstCall) {
    const std::string folder = ProgramFolder();
    const std::string switchFile = m_tool.AddPaths(folder, "MakeMSG.txt");
    if (m_tool.CheckFile(switchFile)) {
      UniMatrix::debugOn = true;
      ReadSwitchFile(switchFile);
    }
    if (UniMatrix::debugToFile) {
      const std::string log = m_tool.AddPaths(folder, "Protokoll.txt");
      m_tool.WaitKill(log);
      UniMatrix::CloseLogFile();
      UniMatrix::logFile = std::fopen(ResolveCaseForWrite(log).c_str(), "wb");
    }
    if (UniMatrix::debugToWindow) {
      m_debugger.Form_Load();
    }
  }
  if (pIt && UniMatrix::debugToFile && UniMatrix::logFile != nullptr) {
    const std::string line = Utf8ToCp1252(UtcTimeOfDay() + "\t" + msgText) + "\r\n";
    std::fwrite(line.data(), 1, line.size(), UniMatrix::logFile);
    std::fflush(UniMatrix::logFile);
  }
  if (mIt && UniMatrix::debugToMsgBox) {
    CurrentReporter().ShowMessage("MakeMSG", msgText);
  }
  if (dIt && UniMatrix::debugToWindow) {
    const double seconds = ClockDiff(TimeGetTime(), UniMatrix::startTime) / 1000.0;
    m_debugger.PrintListe(msgText + "\t" + ShortSeconds(seconds));
  }
}

}  // namespace korvan
