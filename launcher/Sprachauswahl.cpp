/*
 * Drives the language form. Form_Load reads the layout, works out the program folder, and either
 * starts the main program at once or paints the form. The window procedure routes mouse and key
 * messages to the Form_ handlers. ShowForm stores each flag's edges in m_layout, and HitFlag reads
 * them back. m_pointer records which pointer was last set, so End and the destructor restore the
 * default only when needed. End marks the form ended, which lets the caller's message loop stop.
 */
#include "launcher/Sprachauswahl.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>

#include "foundation/forms/FileSystem.h"
#include "foundation/forms/Forms.h"
#include "foundation/toolbox/RQToolBox2.h"
#include "foundation/toolbox/Reporter.h"
#include "foundation/windows/RQCursor.h"
#include "gfx/Picture.h"
#include "gfx/Surface.h"
#include "window/Screen.h"
#include "window/Window.h"
#include "window/events/Keys.h"

namespace launcher {
namespace {

namespace gfx = platform::gfx;
namespace win = platform::win;

// The biggest form the launcher makes; a larger size in the layout is cut to it.
constexpr int32_t kMaxFormSide = 8192;

// With Escape, this key code is the other one that Form_KeyDown turns into the quit question.
constexpr int32_t kF4 = win::vk::F1 + 3;

// An empty folder comes back as "/", which is why the constructor keeps an empty appFolder empty
// instead of passing it through here.
std::string WithSeparator(std::string folder) {
  if (folder.empty() || !korvan::IsSeparator(folder.back())) {
    folder += '/';
  }
  return folder;
}

// A lone separator is kept, so "/" stays the root instead of becoming empty.
std::string WithoutSeparator(std::string folder) {
  while (folder.size() > 1 && korvan::IsSeparator(folder.back())) {
    folder.pop_back();
  }
  return folder;
}

// A file name without any folder part, as the command line must give it.
bool IsPlainName(const std::string& name) {
  // Rejects "." and any name holding a separator or "..", so the name can only point at a file
  // directly in the application folder.
  return !name.empty() && name.find_first_of("/\\") == std::string::npos &&
         name.find("..") == std::string::npos && name != ".";
}

void Complain(const std::string& text) { std::fprintf(stderr, "language: %s\n", text.c_str()); }

// The product folder lies two folder levels ("Prog/Main/") above the
// application folder; empty when the application folder is shorter.
std::string ProductFolder(const std::string& appFolder) {
  // For example, "/opt/p/Prog/Main/" (17 characters) gives "/opt/p/".
  return appFolder.size() > 10 ? appFolder.substr(0, appFolder.size() - 10) : std::string();
}

// The pointer picture as a pointer shape: black is the outline, white the
// fill, every other colour transparent; the hot spot is the first black pixel.
bool ShapeFromPicture(const gfx::Canvas& picture, win::PointerShape& shape) {
  shape = win::PointerShape{};
  shape.width = picture.width();
  shape.height = picture.height();
  bool hot = false;
  for (int32_t y = 0; y < picture.height(); ++y) {
    std::string row(static_cast<size_t>(picture.width()), ' ');
    for (int32_t x = 0; x < picture.width(); ++x) {
      // Only the low 24 bits are compared, so any alpha byte in the pixel is ignored.
      const gfx::Colour c = picture.pixel(x, y) & 0xFFFFFF;
      if (c == 0) {
        row[static_cast<size_t>(x)] = '#';
        if (!hot) {
          shape.hotX = x;
          shape.hotY = y;
          hot = true;
        }
      } else if (c == 0xFFFFFF) {
        row[static_cast<size_t>(x)] = '-';
      }
    }
    shape.rows.push_back(std::move(row));
  }
  // A picture without black gives no hot spot, and LoadFlagPointer then falls back to the hand
  // pointer.
  return hot;
}

}  // namespace

Sprachauswahl::Sprachauswahl(IProgramStarter& starter, std::vector<std::string> commandLine,
                             std::string appFolder)
    : m_starter(starter),
      m_commandLine(std::move(commandLine)),
      m_appFolder(appFolder.empty() ? std::string() : WithSeparator(korvan::ToSlashes(appFolder))) {
}

Sprachauswahl::~Sprachauswahl() {
  // The default pointer is restored only when a handler changed it; End resets m_pointer, so after
  // End this does nothing.
  if (m_pointer != Shown::Untouched) {
    win::setAppPointer(win::Pointer::Default);
  }
  m_window.reset();  // before the surface it stands on
  m_surface.reset();
}

std::string Sprachauswahl::FindAppPath() const {
  return WithSeparator(korvan::SharedToolBox2().FindAppPath());
}

std::string Sprachauswahl::CommandLineText() const {
  std::string text;
  for (const std::string& word : m_commandLine) {
    // Words are joined with one space, so {"a", "b"} gives "a b".
    text += (text.empty() ? "" : " ") + word;
  }
  return text;
}

void Sprachauswahl::Form_Load() {
  if (m_appFolder.empty()) {
    m_appFolder = FindAppPath();
  }
  // A corrupt layout stops here, before any program folder is worked out or any program is
  // started.
  const LayoutRead read = ReadLangInfo();
  if (read == LayoutRead::Corrupt) {
    LangInfoCorrupt();
    return;
  }

  // The program folder: "\" in the layout reads as "/".
  const std::string upp = korvan::ToSlashes(m_layout.exeToCallUppPfad);
  // For example, with A "/opt/p/Prog/Main/", UPP "Prog/Main/" and DOWN "Bin/", the part of A
  // before the match is kept and DOWN is appended, giving "/opt/p/Bin/". A value not found in A,
  // or an empty one, leaves the folder as A.
  const int32_t cut = upp.empty() ? 0 : korvan::InStrText(m_appFolder, upp);
  m_programFolder =
      cut > 0 ? korvan::Left(m_appFolder, cut - 1) + korvan::ToSlashes(m_layout.exeToCallDownPfad)
              : m_appFolder;
  // A cut above the product folder would start a program from outside it.
  const std::string product = ProductFolder(m_appFolder);
  // This is a prefix test. "/opt/p/Bin/" begins with "/opt/p/" and is kept. When A is 10
  // characters or fewer, the product folder is empty and the folder always falls back to A.
  if (product.empty() || m_programFolder.compare(0, product.size(), product) != 0) {
    Complain(m_programFolder + " lies outside the product folder " + product + "; starting from " +
             m_appFolder);
    m_programFolder = m_appFolder;
  }

  if (read == LayoutRead::Missing) {
    Complain("cannot read " + m_appFolder + kLangInfoFile + "; starting " + kMainProgram);
    // Clearing the command line sends a missing layout down the start-at-once path below, with no
    // arguments.
    m_commandLine.clear();
  }
  if (m_commandLine.empty()) {
    // End follows at once, so the caller's loop stops without a window ever being made.
    StartProgram();
    End(m_exitStatus);
    return;
  }
  ShowForm();
}

LayoutRead Sprachauswahl::ReadLangInfo() {
  const auto bytes = korvan::ReadFileBytes(m_appFolder + kLangInfoFile);
  if (!bytes) {
    return LayoutRead::Missing;
  }
  std::string why;
  if (!ParseLangInfo(*bytes, m_layout, &why)) {
    Complain(std::string(kLangInfoFile) + " " + why);
    return LayoutRead::Corrupt;
  }
  return LayoutRead::Read;
}

void Sprachauswahl::LangInfoCorrupt() {
  korvan::CurrentReporter().ShowMessage("language", kLangInfoCorruptText);
  End(1);
}

bool Sprachauswahl::WaitKill(const std::string& path) const {
  return korvan::SharedToolBox2().WaitKill(path);
}

void Sprachauswahl::LoadFlagPointer() {
  const auto picture = gfx::loadPicture(m_appFolder + kPointerFile);
  if (!picture || !ShapeFromPicture(*picture, m_flagPointer)) {
    m_flagPointer = korvan::HandPointerPicture();
  }
}

void Sprachauswahl::ShowForm() {
  LoadFlagPointer();
  // Sizes are clamped to 1..8192, so a zero or negative layout size still gives a one-pixel form.
  const int32_t width = std::clamp(m_layout.formWidth, 1, kMaxFormSide);
  const int32_t height = std::clamp(m_layout.formHeight, 1, kMaxFormSide);
  m_surface = std::make_unique<gfx::Surface>(width, height);
  m_window = std::make_unique<win::Window>(*m_surface);
  m_window->setTitle(m_layout.windowTitle);
  m_window->setProcedure([this](win::Message& m) -> int32_t {
    switch (m.message) {
      case win::msg::MouseMove:
        Form_MouseMove(m.button, m.shift, m.x, m.y);
        break;
      case win::msg::LButtonUp:
      case win::msg::RButtonUp:
      case win::msg::MButtonUp:
        Form_MouseUp(m.button, m.shift, m.x, m.y);
        break;
      case win::msg::KeyDown:
        Form_KeyDown(static_cast<int16_t>(m.wParam), m.shift);
        break;
      default:
        break;
    }
    return 0;
  });
  const win::ScreenInfo screen = win::screenInfo();
  // Centres the form; a form larger than the screen gets a negative position.
  m_surface->move((screen.width - width) / 2, (screen.height - height) / 2);

  // The form is black where no picture lies; pictures keep their own size.
  gfx::Canvas& canvas = m_surface->canvas();
  canvas.fill(0);
  // A picture that cannot be loaded is skipped, and the black fill shows in its place.
  const auto paint = [&](const std::string& name, int32_t x, int32_t y) {
    if (const auto picture = gfx::loadPicture(m_appFolder + name)) {
      canvas.blit(x, y, picture->width(), picture->height(), *picture, 0, 0);
    }
  };
  // Painting order is background, then the picture, then the flags, so later pictures cover
  // earlier ones where they overlap.
  if (!m_layout.background.empty()) {
    paint(m_layout.background, 0, 0);
  }
  if (!m_layout.picture.empty()) {
    paint(m_layout.picture, m_layout.pictureStartX, m_layout.pictureStartY);
  }
  for (int32_t i = 0; i < m_layout.gridColumns; ++i) {
    for (int32_t r = 0; r < m_layout.gridRows; ++r) {
      FlagCell& cell = m_layout.Cell(i, r);
      if (!cell.IsFlag()) {
        continue;
      }
      // For example, flag size 40, distance 10 and start 20 put column 2 at left 50 * 2 + 20 =
      // 120, right 160. Cells without a picture keep their zero edges and are never hit.
      cell.left = (m_layout.flagSizeX + m_layout.distanceX) * i + m_layout.startPositionX;
      cell.top = (m_layout.flagSizeY + m_layout.distanceY) * r + m_layout.startPositionY;
      cell.right = cell.left + m_layout.flagSizeX;
      cell.bottom = cell.top + m_layout.flagSizeY;
      paint(cell.picture, cell.left, cell.top);
    }
  }
  m_surface->invalidate(canvas.bounds());
  m_surface->show();
  m_window->activate();
  m_window->setFocus();
}

std::string Sprachauswahl::HitFlag(float x, float y) const {
  std::string hit;
  for (int32_t i = 0; i < m_layout.gridColumns; ++i) {
    for (int32_t r = 0; r < m_layout.gridRows; ++r) {
      const FlagCell& cell = m_layout.Cell(i, r);
      // The comparisons are strict, so a point on a flag's edge misses it; a later cell that
      // contains the point replaces an earlier hit.
      if (cell.IsFlag() && cell.left < x && x < cell.right && cell.top < y && y < cell.bottom) {
        hit = cell.language;
      }
    }
  }
  return hit;
}

void Sprachauswahl::Form_MouseMove(int16_t button, int16_t shift, float x, float y) {
  if (m_ended) {
    return;
  }
  const Shown wanted = HitFlag(x, y).empty() ? Shown::Arrow : Shown::Flag;
  // The pointer is set only when it changes, not on every mouse move.
  if (wanted == m_pointer) {
    return;
  }
  m_pointer = wanted;
  if (wanted == Shown::Flag) {
    win::setAppPointer(m_flagPointer);
  } else {
    win::setAppPointer(win::Pointer::Arrow);
  }
}

void Sprachauswahl::Form_MouseUp(int16_t button, int16_t shift, float x, float y) {
  if (m_ended) {
    return;
  }
  const std::string hit = HitFlag(x, y);
  if (!hit.empty()) {
    m_chosen = hit;
  }
  // Any button counts, and a release outside every flag does nothing.
  if (m_chosen.empty()) {
    return;
  }
  // A command line containing "korvan" switches the language files and starts the named program
  // from the application folder. Any other command line starts the main program from the program
  // folder with the command line as its arguments.
  if (korvan::InStrText(CommandLineText(), "korvan") > 0) {
    SwitchLanguageFiles();
  } else {
    StartProgram();
  }
  // End runs even when the start failed, carrying the 1 that Start left in m_exitStatus.
  End(m_exitStatus);
}

void Sprachauswahl::Form_KeyDown(int16_t keyCode, int16_t shift) {
  // Only Escape and F4 are handled. A yes ends with status 0 and nothing started; a no leaves the
  // form open.
  if (m_ended || (keyCode != win::vk::Escape && keyCode != kF4)) {
    return;
  }
  if (korvan::CurrentReporter().AskYesNo("Exit program",
                                         "Do you really want to quit the program?")) {
    End(0);
  }
}

void Sprachauswahl::SwitchLanguageFiles() {
  const std::string& lang = m_chosen;
  const std::string& a = m_appFolder;
  const std::string p = ProductFolder(a);
  const std::string grafik = a + "db/pics/GrafikE/";
  struct Pair {
    std::string generic;
    std::string variant;
  };
  std::vector<Pair> pairs;
  // The two files in the product folder are skipped when there is no product folder.
  if (!p.empty()) {
    pairs.push_back({p + "korvan.htm", p + "korvan_" + lang + ".htm"});
  }
  pairs.push_back({a + "t_zorvo4", a + "t_zorvo4_" + lang});
  if (!p.empty()) {
    pairs.push_back({p + "ShopLink.htm", p + "ShopLink_" + lang + ".htm"});
  }
  pairs.push_back({grafik + "!IM_BACKGROUND.bmp", grafik + "!IM_BACKGROUND.bmp._" + lang});
  pairs.push_back({grafik + "!MA_LOGO.bmp", grafik + "!MA_LOGO.bmp._" + lang});

  // Each variant is written beside its generic file and renamed over it, so a
  // missing variant or a failed copy leaves the generic file as it was.
  for (const Pair& pair : pairs) {
    if (const auto bytes = korvan::ReadFileBytes(pair.variant)) {
      korvan::WriteFileAtomic(pair.generic, *bytes);
    }
  }

  // The whole command line, joined by spaces, must name one file directly in A; the copies above
  // have already been made either way.
  const std::string name = CommandLineText();
  if (!IsPlainName(name)) {
    Complain("\"" + name + "\" is no program name in " + a + "; nothing started");
    m_exitStatus = 1;
    return;
  }
  const std::string program = korvan::ResolveCase(a + name);
  // The file must be a regular file that this process may execute; otherwise nothing starts and
  // the status becomes 1.
  if (!korvan::IsRegularFile(program) || ::access(program.c_str(), X_OK) != 0) {
    Complain(program + " is no program; nothing started");
    m_exitStatus = 1;
    return;
  }
  // The named program gets no arguments and runs in A without its trailing separator.
  Start(program, {}, WithoutSeparator(a));
}

void Sprachauswahl::StartProgram() {
  const std::string program = korvan::SharedToolBox2().AddPaths(m_programFolder, kMainProgram);
  Start(program, m_commandLine, WithoutSeparator(m_programFolder));
}

void Sprachauswahl::Start(const std::string& program, const std::vector<std::string>& arguments,
                          const std::string& workingFolder) {
  std::string error;
  // A failed start only records status 1 and a message; the caller still decides when to end.
  if (!m_starter.Start(program, arguments, workingFolder, error)) {
    Complain("cannot start " + program + ": " + error);
    m_exitStatus = 1;
  }
}

void Sprachauswahl::End(int status) {
  m_ended = true;
  // Hiding the surface is enough here; the window and surface are freed in the destructor.
  m_exitStatus = status;
  if (m_pointer != Shown::Untouched) {
    m_pointer = Shown::Untouched;
    win::setAppPointer(win::Pointer::Default);
  }
  if (m_surface) {
    m_surface->hide();
  }
}

}  // namespace launcher
