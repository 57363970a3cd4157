// The lists written for the people who build skins and applications: the
// documentation of the universal commands and the list of loaded pictures
// (both in spy mode only) and the list of text keys. Every path is taken
// relative to the product folder; one that leaves it writes nothing.
#include <array>
#include <initializer_list>
#include <string>
#include <string_view>

#include "foundation/elementbridge/RQInterface.h"
#include "foundation/forms/Cp1252.h"
#include "foundation/forms/FileSystem.h"
#include "foundation/persistence/RQTextMaster.h"
#include "foundation/pictures/RQSourceMaster.h"
#include "skin/ProductFiles.h"
#include "skin/RQAppMaster2.h"
#include "skin/elementops/UniversalCommands.h"

namespace korvan {

namespace {

// One documented command: its word, the lines describing its values, and one description line. The
// value list may be empty, as it is for the last two entries, and then only the description
// follows the name.
struct DocEntry {
  std::string_view word;
  std::initializer_list<std::string_view> values;
  std::string_view description;
};

// The documented commands as the documentation writes them (its own texts,
// blanks and letter case included).
const std::array<DocEntry, 44> kDocumentation{{
    {"YR_SetEQValues",
     {"Value0: 1000$%$1000$%$1000$%$1000$%$1000$%$750$%$500$%$250$%$0$%$0$%$FX_EQUALIZER"},
     "Beschreibung: Setzt den FX_EQUALIZER auf die Werte 1000,1000,1000,1000,1000,750,500,250,0,0"},
    {"YR_PrintKonstListe",
     {"Value0: Path"},
     "Beschreibung: schreibt eine Konstantenliste der in der Datenbank vorkommenden Konstanten"},
    {"YR_ShowHelp", {"Value0: Path"}, "Beschreibung: Startet die Hilfedatei im übergebenen Pfad"},
    {"YR_Minimize",
     {"Value0: Szenenindex"},
     "Beschreibung: Minimiert die  Szene mit dem übergebenen Szenenindex"},
    {"YR_MausUhr", {"No Values"}, "Beschreibung: Stellt den Mauszeiger auf Sanduhr um"},
    {"YR_MausZeiger", {"No Values"}, "Beschreibung: Stellt den Mauszeiger auf Standardzeiger ein"},
    {"YR_Maximize", {"Value0: sceneindex"}, "Beschreibung: Maximiert die übergebene Szene"},
    {"YR_StartDrumMatrix",
     {"value0: elementindex", "Optional Value1: Starttime in ms"},
     "Beschreibung: Startet Drummatrix mit übergebenem Index und der optionalen Startzeit zur "
     "Synchronisation zwischen Taktleiste und Drummatrix"},
    {"YR_StopDrumMatrix",
     {"value0: elementindex"},
     "Beschreibung: Stoppt die Drummatrix mit dem übergebenen Elementindex"},
    {"YR_StopDrumTaktleiste",
     {"value0: elementindex"},
     "Beschreibung: Stoppt die Drumtaktleiste mit dem übergebenen Elementindex"},
    {"YR_StartDrumTaktleiste",
     {"value0: elementindex", "Optional Value1: Starttime in ms"},
     "Beschreibung: Startet Drumtaktleiste mit übergebenem Index und der optionalen Startzeit zur "
     "Synchronisation zwischen Taktleiste und Drummatrix"},
    {"YR_ResetDrumMatrix",
     {"value0: elementindex"},
     "Beschreibung: Resettet Drummatrix mit übergebenem Elementindex"},
    {"YR_GetUniversalbefehle",
     {"Value0: Path"},
     "Beschreibung: Schreibt eine Dokumentation der Universalbefehle"},
    {"YR_WWWViaFile",
     {"Value0: Path of htmlfile"},
     "Beschreibung: Startet das html-file im browser"},
    {"YR_WWWViaURL", {"Value0: URL"}, "Beschreibung: Startet die URL im Browserfenster"},
    {"YR_QuicktipsOn", {"No Values"}, "Beschreibung: Schaltet Quicktips ein"},
    {"YR_QuicktipsOff", {"No Values"}, "Beschreibung: Schaltet Quicktips aus"},
    {"YR_LockSurface", {"No Values"}, "Beschreibung: Sperrt die Oberfläche "},
    {"YR_UnlockSurface", {"No Values"}, "Beschreibung: Entsperrt die Oberfläche"},
    {"YR_AnimationOn", {"No Values"}, "Beschreibung: Schaltet Quicktips und ausfaden ab"},
    {"YR_AnimationOff", {"No Values"}, "Beschreibung: Schaltet Quicktips und ausfaden ein"},
    {"YR_MausHand", {"No Values"}, "Beschreibung: Stellt den Mauszeiger auf Hand"},
    {"YR_PrintBMPListe",
     {"Value0: Ausgabepfad"},
     "Beschreibung: Schreibt eine Liste aller geladenen BMPs"},
    {"YR_ShowDialog",
     {"Value0: Dialogindex"},
     "Beschreibung: Ruft den Dialog mit dem entsprechenden Index auf"},
    {"YR_SetWindow",
     {"Value0: Windowindex", "Value1: left", "Value2: top", "Value3:width", "value4:height"},
     "Beschreibung: Setzt das Fenster mit dem entsprechenden Index auf die Position und Größe"},
    {"YR_SetWindowPos",
     {"Value0: Windowindex", "Value1: left", "Value2: top"},
     "Beschreibung: Setzt das Fenster mit dem entsprechenden Index auf die Position"},
    {"YR_SetWindowSize",
     {"Value0: Windowindex", "Value1: width", "Value2: height"},
     "Beschreibung: Setzt das Fenster mit dem entsprechenden Index auf die Größe"},
    {"YR_SetJumpStep",
     {"Value0: scrollerindex", "Value1: jumpstep"},
     "Beschreibung: Setzt die Schrittweite für blätternde Scroller"},
    {"YR_LoadSample",
     {"Value0: elementindex", "Value1: samplepfad"},
     "Beschreibung: Lädt ein Sample in das entsprechende Grafikelement"},
    {"YR_UNIDialogbefehl",
     {"Value0: dialogindex", "Value1: befehl", "optional Value2: parameter1",
      "optional Value3: parameter2"},
     "Beschreibung: Gibt Befehle an den Unidialog mit dem entsprechenden Index weiter und gibt "
     "eventuelle Rückgabewerte weiter"},
    {"YR_LockMousePos",
     {"Value0: xpos", "Value1: ypos", "Value2: xrange", "Value3: yrange"},
     "Beschreibung: sperrt die Maus an der stelle xpos,ypos im bereich xrange, yrange ein und gibt "
     "event bei verlassen des Bereichs"},
    {"YR_SetFocus",
     {"optional Value0: sceneindex"},
     "Beschreibung: setzt den focus auf die szene mit dem Szenenindex, sonst auf den Hintergrund"},
    {"YR_GetSceneWindow",
     {"Value0: index"},
     "Beschreibung: Gibt das Szenenfenster mit dem index als object zurück"},
    {"YR_SendUniversalEventsToCom",
     {"Optional Value0: sceneindex"},
     "Beschreibung: Schaltet die Universalevents auf der Szene mit dem Sceneindex ein , bei 0 "
     "Hintergrund, ohne index bei allen "},
    {"YR_SendNoUniversalEventsToCom",
     {"Optional Value0: sceneindex"},
     "Beschreibung: Schaltet die Universalevents auf der Szene mit dem Sceneindex aus , bei 0 "
     "Hintergrund, ohne index bei allen "},
    {"YR_SendDragEventsToCom",
     {"Optional Value0: sceneindex"},
     "Beschreibung: Schaltet die Dragevents auf der Szene mit dem Sceneindex ein , bei 0 "
     "Hintergrund, ohne index bei allen "},
    {"YR_SendNoDragEventsToCom",
     {"Optional Value0: sceneindex"},
     "Beschreibung:Schaltet die Dragevents auf der Szene mit dem Sceneindex aus , bei 0 "
     "Hintergrund, ohne index bei allen"},
    {"YR_SendMausEventsToCom",
     {"Optional Value0: sceneindex"},
     "Beschreibung: Schaltet die Mausevents auf der Szene mit dem Sceneindex ein , bei 0 "
     "Hintergrund, ohne index bei allen"},
    {"YR_SendNoMausEventsToCom",
     {"Optional Value0: sceneindex"},
     "Beschreibung: Schaltet die Mausevents auf der Szene mit dem Sceneindex aus , bei 0 "
     "Hintergrund, ohne index bei allen"},
    {"YR_StartTurntable",
     {"Value0: index", "Optional Value1: speed"},
     "Beschreibung: Startet TurnTable mit dem index und wenn angegeben der speed, sonst mit "
     "standardspeed"},
    {"YR_SetTurntableSpeed",
     {"Value0: index", "Value1: speed"},
     "Beschreibung: Setzt die TurntableSpeed auf den Wert Speed, auch während des spielens"},
    {"YR_StopTurntable", {"Value0: index"}, "Beschreibung: Stoppt den TurnTable mit dem Index"},
    {"YR_SetAppVisibe", {}, "Beschreibung: Schaltet die Applikation visible"},
    {"YR_SetAppInvisible", {}, "Beschreibung: Schaltet die Applikation Invisible"},
}};

// Every line of the documentation ends with a carriage return and line feed, also in the text
// returned without writing.
constexpr std::string_view kLineEnd = "\r\n";
// Indents each value line and the description line beneath the command name.
constexpr std::string_view kIndent = "              ";  // 14 blanks

// Entries follow table order. YR_MausUhr, for example, gives "Functionname: YR_MausUhr", then "No
// Values" and its description line, both indented, and then an empty line. So every entry ends
// with a blank line, the last one included.
std::string DocumentationText() {
  std::string text;
  for (const DocEntry& entry : kDocumentation) {
    text.append("Functionname: ").append(entry.word).append(kLineEnd);
    for (std::string_view value : entry.values) {
      text.append(kIndent).append(value).append(kLineEnd);
    }
    text.append(kIndent).append(entry.description).append(kLineEnd);
    text.append(kLineEnd);
  }
  return text;
}

// The file a list may be written to: value0 inside the product folder.
std::string ListPath(RQAppMaster2& e, const UniversalValues& v) {
  // A missing value0 gives an empty path, which every caller treats as nothing to write. An empty
  // result from WritableInside, for a name that leaves the product folder, is treated the same
  // way.
  const std::optional<std::string> name = v.Text(0);
  if (!name) return {};
  const std::string product = e.ProductFolder();
  return WritableInside(JoinedInside(product, *name), product);
}

}  // namespace

// Outside spy mode the text is empty. With an empty path the text is returned instead of written.
// With a path it is converted to Cp1252, followed by one more line end, and written atomically. An
// empty string is returned, including when the target is refused. An empty text outside spy mode
// still writes a file holding only a line end.
std::string RQAppMaster2::WriteUniversalCommandDoc(const std::string& path) {
  const std::string text = Spy() ? DocumentationText() : std::string();
  if (path.empty()) return text;
  const std::string product = ProductFolder();
  const std::string target = WritableInside(JoinedInside(product, path), product);
  if (!target.empty()) WriteFileAtomic(target, Utf8ToCp1252(text) + std::string(kLineEnd));
  return {};
}

// A missing or empty name does nothing. The returned text is discarded and the std::any result is
// left untouched, so this command only writes files.
void UniversalCommands::GetUniversalbefehle(RQAppMaster2& e, const UniversalValues& v, std::any&) {
  const std::optional<std::string> name = v.Text(0);
  if (name && !name->empty()) e.WriteUniversalCommandDoc(*name);
}

void UniversalCommands::PrintBMPListe(RQAppMaster2& e, const UniversalValues& v, std::any&) {
  // Requires spy mode and a source master. Either one missing leaves the command without effect.
  if (!e.Spy() || !e.m_sourceMaster) return;
  const std::string path = ListPath(e, v);
  if (!path.empty()) e.m_sourceMaster->PrintBmpListe(path);
}

void UniversalCommands::PrintKonstListe(RQAppMaster2& e, const UniversalValues& v, std::any&) {
  // Unlike PrintBMPListe, this does not check spy mode: it writes in any mode once a text master
  // exists, which LoadTexte always creates.
  if (!e.m_textMaster) return;
  const std::string path = ListPath(e, v);
  if (!path.empty()) e.m_textMaster->WriteKonstListe(path);
}

}  // namespace korvan
