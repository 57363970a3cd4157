// Start-up steps that bring the skin's resources into the engine: the
// application folder, the skin database, the picture block, the fonts the
// skin brings along, the scene records, the text table with its character
// set and default font, the look of context menus and the persistence store.
#include <cstdio>

#include "foundation/debug/CF.h"
#include "foundation/elementbridge/RQInterface.h"
#include "foundation/forms/FileSystem.h"
#include "foundation/forms/Forms.h"
#include "foundation/persistence/RQPersistanceMaster2.h"
#include "foundation/persistence/RQTextMaster.h"
#include "foundation/pictures/RQSourceMaster.h"
#include "foundation/skinrecords/RQTransferRecords.h"
#include "foundation/toolbox/RQToolBox2.h"
#include "foundation/toolbox/Reporter.h"
#include "foundation/windows/FontChecks.h"
#include "skin/RQAppMaster2.h"
#include "skindb/RQDataBaseMaster.h"

namespace korvan {

namespace {

// Upper bound for the numbered RegisterFont special values that RegisterFonts reads, from
// RegisterFont001 to RegisterFont100. The scan stops at the first empty value, so no key after a
// gap is ever read.
constexpr int32_t kMaxFontSpecials = 100;

// Pairs a character-set name, as it may be written in the K_CHARSET constant, with the number that
// SetCharsetAndDefaultFont stores in QT_CharSet.
struct Charset {
  const char* name;
  int32_t number;
};
constexpr Charset kCharsets[] = {
    {"ANSI_CHARSET", 0},         {"BALTIC_CHARSET", 186},  {"DEFAULT_CHARSET", 1},
    {"EASTEUROPE_CHARSET", 238}, {"GREEK_CHARSET", 161},   {"OEM_CHARSET", 255},
    {"RUSSIAN_CHARSET", 204},    {"TURKISH_CHARSET", 162},
};
// The character set of the platform's default form font.
constexpr int32_t kFormFontCharset = 0;

}  // namespace

// Returns an empty string while no application path is set. RegisterFonts, LoadTexte and
// LoadPersistenz treat an empty result as nothing to load.
std::string RQAppMaster2::SkinPath(const std::string& relative) const {
  return m_applicationPath.empty() ? std::string() : PathInside(m_applicationPath, relative);
}

// An empty argument falls back to the tool box's FindAppPath. The stored path then always ends in
// a separator, so later code can append file names to it directly: "skin" becomes "skin/", while
// "skin/" stays as it is. Always returns 0.
int32_t RQAppMaster2::SetApplicationPath(const std::string& applikationpath) {
  m_applicationPath = applikationpath;
  if (m_applicationPath.empty() && m_toolBox) m_applicationPath = m_toolBox->FindAppPath();
  if (m_applicationPath.empty() || !IsSeparator(m_applicationPath.back())) m_applicationPath += '/';
  if (m_interfaceObject) m_interfaceObject->appPath = m_applicationPath;
  Trace("applicationpath: " + m_applicationPath);
  return 0;
}

// Needs SetApplicationPath first, because the ini name is appended to m_applicationPath. Returns
// true only when the file exists and the database read reported no error; ReadDataBaseIntern
// returns true on error, hence the negation.
bool RQAppMaster2::CheckApplicationIni(const std::string& applikationsini, bool noResize,
                                       int32_t forceResolution, bool useRaw) {
  const std::string ini = m_applicationPath + applikationsini;
  if (!m_toolBox || !m_toolBox->CheckFile(ini)) {
    SpyMessage("ApplicationIni not found: " + applikationsini);
    return false;
  }
  return !ReadDataBaseIntern(m_applicationPath, applikationsini, noResize, forceResolution, useRaw);
}

bool RQAppMaster2::ReadDataBaseIntern(const std::string& applicationFolder,
                                      const std::string& applikationsini, bool noResize,
                                      int32_t forceResolution, bool useRaw) {
  // Any earlier database is replaced by a new one, which gets the interface and the current screen
  // size before it reads.
  m_dataBase = std::make_unique<RQDataBaseMaster>();
  m_dataBase->SetInterface(m_interfaceObject.get());
  const ScreenMetrics screen = m_seam->Screen();
  m_dataBase->SetScreenSize(screen.width, screen.height);
  bool onlyRaw = useRaw;
  const std::string result = m_dataBase->ReadDataBase(applicationFolder, applikationsini, noResize,
                                                      forceResolution, onlyRaw);
  // Returns true exactly when ReadDataBase's result text equals "dbError".
  return EqualsText(result, "dbError");
}

// Loads only when the block flag is set and the database, source master and tool box all exist.
// The folder is application path, then picture path, then block string, joined by AddPaths.
// m_grafikBlockLoaded records whether CheckBlockDatei found the block, and BMPBlockbearbeitung is
// told which case applies. Always returns 0.
int32_t RQAppMaster2::InitGrafikBlock() {
  if (m_grafikBlock) Trace("Startgrafikblock");
  if (m_grafikBlock && m_dataBase && m_sourceMaster && m_toolBox) {
    const std::string folder =
        m_toolBox->AddPaths(m_toolBox->AddPaths(m_applicationPath, m_dataBase->GetPicPath()),
                            m_dataBase->GetGrafikstring());
    m_grafikBlockLoaded = m_sourceMaster->CheckBlockDatei(folder);
    Trace("blockbearbeitung Load");
    m_sourceMaster->BMPBlockbearbeitung(m_grafikBlockLoaded, folder);
  }
  if (m_grafikBlock) Trace("Endgrafikblock");
  return 0;
}

int32_t RQAppMaster2::RegisterFonts() {
  // Without a database, application record or tool box nothing is registered and 0 is returned, as
  // it is on every other path too.
  if (!m_dataBase || !m_applicationRecord || !m_toolBox) return 0;
  m_dataBase->GetApplication(*m_applicationRecord);
  for (int32_t i = 1; i <= kMaxFontSpecials; ++i) {
    char key[32];
    std::snprintf(key, sizeof key, "RegisterFont%03d", int(i));
    const std::string file = m_applicationRecord->GetSpecialValue(key);
    if (file.empty()) break;
    m_fontFiles.Add(file, file);  // a file named twice is kept once
  }
  for (const auto& entry : m_fontFiles) {
    const std::string& file = entry.item;
    const std::string path = SkinPath(file);
    // A name that resolves to no path or to a missing file is skipped, as is a file the platform
    // refused with a negative id.
    if (path.empty() || !m_toolBox->CheckFile(path)) continue;
    const AddedFontFile added = m_seam->AddFontFile(path);
    if (added.id < 0) continue;
    // Only a file that brought exactly one font is removed again at the end.
    if (added.fonts == 1) m_registeredFonts.Add(added.id, file);
    // A font the skin brings along passes the font checks from now on.
    if (!added.family.empty() && m_interfaceObject && m_interfaceObject->FontCollection) {
      m_interfaceObject->FontCollection->Add(added.family, added.family);
    }
  }
  // Runs after all registrations, so ChooseFallbackFont sees the collection with the skin's fonts
  // added. It is called only while no fallback font is set.
  if (m_interfaceObject && m_interfaceObject->NotSchrift.empty()) {
    ChooseFallbackFont(*m_interfaceObject);
  }
  return 0;
}

// Both vectors are indexed by scene number from 1 to n, and slot 0 stays empty, so scene numbers
// serve directly as indices. Without a database n is 0, and each vector holds that single empty
// slot. Returns n.
int32_t RQAppMaster2::LoadSceneRecords() {
  const int32_t n = m_dataBase ? m_dataBase->GetSceneNumber() : 0;
  m_sceneRecords.clear();
  m_sceneRecords.resize(size_t(n) + 1);
  m_sceneSlots.assign(size_t(n) + 1, SceneSlot{});
  for (int32_t i = 1; i <= n; ++i) {
    auto record = std::make_unique<RQTransferScene>();
    m_dataBase->GetScene(*record, i);
    m_sceneRecords[size_t(i)] = std::move(record);
  }
  return n;
}

// A new text master is always created and handed to the database, even when no text path exists.
// The result is -1 without a path; otherwise it is ReadTexte's result.
int32_t RQAppMaster2::LoadTexte() {
  m_textMaster = std::make_unique<RQTextMaster>();
  m_textMaster->SetInterface(m_interfaceObject.get());
  m_textMaster->SetToolObject(m_toolBox.get());
  int32_t result = -1;
  const std::string path = m_applicationRecord ? SkinPath(m_applicationRecord->TextPath) : "";
  if (!path.empty()) result = m_textMaster->ReadTexte(path);
  if (m_dataBase) m_dataBase->SetTextMaster(m_textMaster.get());
  return result;
}

void RQAppMaster2::SetCharsetAndDefaultFont() {
  if (!m_interfaceObject) return;
  const std::string charset = GetKonstante("K_CHARSET");
  // Starts from kFormFontCharset, so a missing or unknown K_CHARSET keeps it. Every entry is
  // compared, and the last matching name wins.
  m_interfaceObject->QT_CharSet = kFormFontCharset;
  for (const Charset& c : kCharsets) {
    if (EqualsText(charset, c.name)) m_interfaceObject->QT_CharSet = c.number;
  }
  const std::string font = GetKonstante("K_DEFAULTFONT");
  // A value equal to the key's own name counts as unset, just like an empty one.
  if (!font.empty() && font != "K_DEFAULTFONT") m_interfaceObject->SetDefaultFont(font);
}

int32_t RQAppMaster2::SetContextMenuLook() {
  if (!m_interfaceObject || !m_applicationRecord) return 0;
  RQInterface& bridge = *m_interfaceObject;
  const auto special = [&](const char* key) { return m_applicationRecord->GetSpecialValue(key); };

  const std::string back = special("contextBgColor");
  bridge.contextBgColor = back.empty() ? "&HFFFFFF" : back;
  // Bold and italic are only ever switched on here, never back off, so an earlier true stays.
  if (EqualsText(special("contextFontBold"), "TRUE")) bridge.contextFontBold = true;
  if (EqualsText(special("contextFontItalic"), "TRUE")) bridge.contextFontItalic = true;

  const std::string name = special("contextFontName");
  // When a name is given, a set default font takes precedence over it. With no name, or when the
  // chosen font fails CheckFont, NotSchrift is used.
  if (!name.empty())
    bridge.contextFontName = bridge.DefaultFont.empty() ? name : bridge.DefaultFont;
  if (name.empty() || !bridge.CheckFont(bridge.contextFontName)) {
    bridge.contextFontName = bridge.NotSchrift;
  }

  // Authored for 15 twips per pixel; a size that is no number stays 10.
  bridge.contextFontSize = 10;
  const std::string size = special("contextFontSize");
  if (!size.empty() && IsNumeric(size)) {
    // Worked example: at 15 twips per pixel a size of 12 stays 12. At 12 twips per pixel it
    // becomes 12 × 12 / 15 = 9.6, which CLng rounds to 10.
    bridge.contextFontSize = CLng(double(m_twipsPerPixelY) * CInt(Val(size)) / 15.0);
  }

  const std::string fore = special("contextForeColor");
  bridge.contextForeColor = fore.empty() ? "&H000000" : fore;
  return 0;
}

// Mirrors LoadTexte: a new store is always created and handed to the database. The result is -1
// when there is no persistence path, otherwise ReadIni's result.
int32_t RQAppMaster2::LoadPersistenz() {
  m_persistenceMaster = std::make_unique<RQPersistanceMaster2>();
  int32_t result = -1;
  const std::string path =
      m_applicationRecord ? SkinPath(m_applicationRecord->PersistancePath) : "";
  if (!path.empty()) result = m_persistenceMaster->ReadIni(path);
  if (m_dataBase) m_dataBase->SetPersistanceMaster(m_persistenceMaster.get());
  return result;
}

}  // namespace korvan
