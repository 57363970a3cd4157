// The tree list's and the text edit's data from a skin description on
// arbitrary text: lines "NAME=VALUE" become the element's specials (the
// first byte's low bit picks the list or the tree view). Columns, icons and
// fonts stop at 100 each, a picture name never leaves the skin's folder, and
// the text edit always gets its text window with a font size.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "elements/lists/RQKessan.h"
#include "elements/lists/RQTextEdit.h"
#include "elements/lists/TextBoxForms.h"
#include "foundation/persistence/RQPersistanceMaster2.h"
#include "foundation/skinrecords/RQTransferRecords.h"
#include "foundation/toolbox/RQToolBox2.h"
#include "gfx/GuiApp.h"
#include "zvac/ZvException.h"

namespace {

void Quiet(const zvac::ZvReport&) {}

bool ClimbsOut(const std::string& path) {
  return path.find("/../") != std::string::npos || path.find("\\..\\") != std::string::npos ||
         path.find("/..\\") != std::string::npos || path.find("\\../") != std::string::npos ||
         path.ends_with("/..") || path.ends_with("\\..");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  zvac::ZvSetReporter(&Quiet);
  if (!platform::gfx::ensureGuiApplication()) std::abort();
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  korvan::RQTransferbutton d;
  d.Buttonsubtyp = size > 0 && (data[0] & 1) ? "TREEVIEW" : "LISTVIEW";
  d.buttonname = "FZ_LIST";
  d.scene = "FUZZ";
  d.FunctionName = "FZ_FN";
  d.left = 10, d.top = 20, d.width = 240, d.height = 120;
  for (size_t start = 0; start < text.size();) {
    const size_t end = std::min(text.find('\n', start), text.size());
    const std::string_view line = text.substr(start, end - start);
    const size_t equals = line.find('=');
    if (equals != std::string_view::npos)
      d.AddSpecial(std::string(line.substr(0, equals)), std::string(line.substr(equals + 1)));
    start = end + 1;
  }
  korvan::RQPersistanceMaster2 persistence;
  korvan::RQToolBox2 tool;
  korvan::RQKessan list;
  list.CreateElement(d, nullptr, nullptr, &persistence, nullptr, &tool, nullptr, 7);
  if (list.Columns().size() > 101 || list.Icons().size() > 101 || list.Fonts().size() > 101)
    std::abort();
  for (const korvan::ListViewColumn& c : list.Columns())
    if (ClimbsOut(c.bgPicture)) std::abort();
  for (const korvan::ListViewIcon& icon : list.Icons())
    if (ClimbsOut(icon.path)) std::abort();
  list.UnloadAll();

  d.Buttonsubtyp = "TEXTEDIT";
  korvan::RQTextEdit edit;
  edit.CreateElement(d, nullptr, nullptr, &persistence, nullptr, &tool, nullptr, 8);
  if (edit.Form() == nullptr || edit.GetTEFontSize() == 0) std::abort();
  edit.UnloadAll();
  return 0;
}
