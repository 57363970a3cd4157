// Product set-up: the product's modules and scene names, the values of the
// skin's application description, and, after the modules' first set-up, the
// context-menu numbers, element rectangles and shared dialog texts.
#include <cstdint>
#include <string>
#include <utility>

#include "bridge/zv_Vandrel.h"
#include "foundation/elementbridge/UniMatrix.h"
#include "foundation/forms/Forms.h"
#include "foundation/toolbox/RQToolBox2.h"
#include "foundation/toolbox/YR_ToolBox.h"
#include "shell/seams/ShellSkin.h"
#include "shell/startup/Shell.h"
#include "shell/startup/ShellState.h"
#include "shell/startup/StartUpState.h"
#include "shell/startup/Steps.h"

namespace korvan::UniMatrix {

using shellstep::Need;
using shellstep::Step;

namespace {

// The help file used when the skin's is not there.
constexpr const char* kFallbackHelpFile = "korvan.htm";

// The bundled sample library below the program folder: one block type per
// folder, after the two of the sample block file. The demo song (tools/demosong)
// names its samples through these numbers.
struct SampleFolder {
  int32_t blockType;
  const char* folder;
};
constexpr SampleFolder kSampleFolders[] = {{3, "../Samples/Drums/"},
                                           {4, "../Samples/Bass/"},
                                           {5, "../Samples/Pads/"},
                                           {6, "../Samples/Effects/"}};

IShellSkin& Skin() { return Need(Shell().skin, "skin engine"); }

// The module object, made by its maker or else (in the shell's tests) as the
// neutral T, and the
// handlers' pointer to it.
template <class T, class Interface, class... Args>
void Create(std::unique_ptr<Interface>& object, Interface*& handle,
            const ModuleMakers::Maker<Interface>& maker, Args&&... args) {
  object = maker ? maker() : std::make_unique<T>(std::forward<Args>(args)...);
  handle = object.get();
}

std::string Special(const char* key) { return Skin().GetApplicationSpecialValue(key); }

// An element's rectangle, each value read on its own.
void ReadRect(int32_t element, ElementRect& rect) {
  Step("element left", [&] { rect.left = Skin().GetElemetLeft(element); });
  Step("element top", [&] { rect.top = Skin().GetElemetTop(element); });
  Step("element width", [&] { rect.width = Skin().GetElemetWidth(element); });
  Step("element height", [&] { rect.height = Skin().GetElemetHeight(element); });
}

}  // namespace

void InitProdukt() {
  ProductModules& m = Modules();
  const ModuleMakers& makers = Shell().makers;
  // The objects that exist from the start.
  modules.message = &m.messenger;
  Create<StandIn<IAppModule>>(m.shortCuts, modules.shortCuts, makers.shortCuts, "shortCuts");
  Create<StandIn<OptionsModule>>(m.options, modules.options, makers.options, "options");
  dragDrop = Shell().dragForm != nullptr ? Shell().dragForm : &m.dragDrop;
  // 1. The modules with their scenes, in this order.
  Step("3D studio", [&] {
    animatorScene = "ANIMATOR";
    Create<StandIn3DStudio>(m.dreiDStudio, modules.studio3D, makers.studio3D);
  });
  Step("arranger", [&] {
    mainScene = "MAIN";
    Create<StandInArranger>(m.arranger, modules.arranger, makers.arranger);
  });
  Step("bass generator", [&] {
    bassGeneratorScene = "BASSGENERATOR";
    Create<StandInBassGenerator>(m.bassGenerator, modules.bassGenerator, makers.bassGenerator);
  });
  Step("noise generator", [&] {
    noiseGeneratorScene = "NOISEGENERATOR";
    Create<StandInNoiseGenerator>(m.noiseGenerator, modules.noiseGenerator, makers.noiseGenerator);
  });
  Step("drum matrix", [&] {
    drumMatrixScene = "DRUMMATRIX";
    Create<StandInDrumMatrix>(m.drumMatrix, modules.drumMatrix, makers.drumMatrix);
  });
  Step("drum pads", [&] {
    drumPadsScene = "DRUMPADS";
    Create<StandInDrumPads>(m.drumPads, modules.drumPads, makers.drumPads);
  });
  Step("hyper generator", [&] {
    hyperGeneratorScene = "HYPERGENERATOR";
    Create<StandInHyperGenerator>(m.hyperGenerator, modules.hyperGenerator, makers.hyperGenerator);
  });
  Step("imprint", [&] {
    impressumScene = "IMPRESSUM";
    Create<StandIn<IAppModule>>(m.impressum, modules.impressum, makers.impressum, "impressum");
  });
  Step("mixer", [&] {
    mixerScene = "MIXER";
    Create<StandInMixer>(m.mixer, modules.mixer, makers.mixer);
  });
  Step("recording studio", [&] {
    recordingStudioScene = "RECORDINGSTUDIO";
    Create<StandInRecordingStudio>(m.recordingStudio, modules.recordingStudio,
                                   makers.recordingStudio);
  });
  Step("sample editor", [&] {
    fxBoxScene = "FXBOX";
    Create<StandInSampleEditor>(m.sampleEditor, modules.sampleEditor, makers.sampleEditor);
  });
  Step("sample pool", [&] {
    samplePoolScene = "SAMPLEPOOL";
    Create<StandInSamplePool>(m.samplePool, modules.samplePool, makers.samplePool);
  });
  Step("voice generator", [&] {
    voiceGeneratorScene = "VOICEGENERATOR";
    Create<StandInVoiceGenerator>(m.voiceGenerator, modules.voiceGenerator, makers.voiceGenerator);
  });
  Step("video export", [&] {
    videoExportScene = "VIDEOEXPORT";
    videoExportAdvancedScene = "VIDEOEXPORTADVANCED";
    Create<StandInVideoExport>(m.videoExport, modules.videoExport, makers.videoExport);
  });
  dialogBoxScene = "DIALOGBOX";
  shortcutBoxScene = "SHORTCUTBOX";
  optionBoxScene = "OPTIONBOX";

  // 2. The base tempo, and the special read again for the current tempo.
  Step("BPMBASE", [&] { bpmBase = Val(Special("BPMBASE")); });
  Step("tempo", [&] { tempo = CLng(Val(Special("BPMBASE"))); });
  // 3.
  Step("help file", [&] {
    helpFile = Special("HELPFILE");
    RQToolBox2& tool = SharedToolBox2();
    const std::string path = tool.NormalizePath(tool.AddPaths(appPath, "../../")) + helpFile;
    if (!tool.CheckFile(path)) helpFile = kFallbackHelpFile;
  });
  // 4.
  trackCount = 48;
  mixerStripCount = 17;
  drumPadCount = 16;
  // 5.
  Step("bar word", [&] { barWord = Skin().GetKonstante("T_TAKTTEXT"); });
  // 6, 7.
  Step("pxd folder", [&] {
    RQToolBox2& tool = SharedToolBox2();
    pxdFolder = tool.NormalizePath(tool.AddPaths(appPath, "../PXD/"));
  });
  Step("block file", [&] {
    blockFileName = Special("BLOCK") + "D";
    sampleBlockFile = pxdFolder + blockFileName;
  });
  // 8. The engine takes these before it is started.
  Step("block folders", [&] {
    zv_Vandrel& engine = Need(bridge, "engine bridge");
    std::string folder = SharedToolBox2().FindPath(sampleBlockFile);
    engine.R_SetPathForBlockType(folder, 1);
    folder = SharedToolBox2().FindPath(sampleBlockFile);
    engine.R_SetPathForBlockType(folder, 2);
  });
  // The bundled samples resolve against this application folder wherever it
  // was copied to, as songs resolve a stored path against the block type's folder.
  Step("sample folders", [&] {
    zv_Vandrel& engine = Need(bridge, "engine bridge");
    RQToolBox2& tool = SharedToolBox2();
    for (const SampleFolder& f : kSampleFolders) {
      std::string folder = tool.NormalizePath(tool.AddPaths(appPath, f.folder));
      engine.R_SetPathForBlockType(folder, f.blockType);
    }
  });
  // 9, 10.
  Step("pad labels", [&] {
    activeText = Special("ACTIVETEXT");
    passiveText = Special("PASSIVETEXT");
  });
  Step("pool sort", [&] { Need(modules.samplePool, "sample pool").sortMode = "NO"; });
}

void InitProduktSecond() {
  const AppModules& m = modules;
  // 1.
  Step("FX studio page", [&] { Need(m.sampleEditor, "sample editor").actualSubScene = "EQ"; });
  Step("mixer page", [&] { Need(m.mixer, "mixer").actualSubScene = "MIXEREFFECTS"; });
  Step("pad page", [&] { Need(m.drumPads, "drum pads").actualSubScene = drumPadsScene; });
  Step("screen", [&] { Need(organizer, "scene organizer").actualScene = "MAIN"; });
  // 2.
  lastFileName = "Start";
  // 3. The numbered context menus of the context element, up to the first
  // value that names none.
  Step("context menus", [&] {
    const int32_t context = Need(m.arranger, "arranger").CONTEXT_I;
    for (int32_t i = 1; i <= 100; ++i) {
      const std::string name = Skin().GetElemetSpecial(context, "CONTEXTMENU" + std::to_string(i));
      size_t match = kContextMenuNames.size();
      for (size_t j = 0; j < kContextMenuNames.size(); ++j) {
        if (EqualsText(name, kContextMenuNames[j])) {
          match = j;
          break;
        }
      }
      if (match == kContextMenuNames.size()) break;
      contextMenuNumbers[match] = i;
    }
  });
  // 4. Element rectangles; a missing module reads element 0.
  const int32_t trackWindow = m.arranger ? m.arranger->TRACKWINDOW_I : 0;
  const int32_t popup = m.arranger ? m.arranger->SAMPLEVOLUME_SCROLL_I : 0;
  const int32_t animatorTrack = m.studio3D ? m.studio3D->ANIMATORTRACK_I : 0;
  const int32_t fxStudioButton = m.arranger ? m.arranger->FXSTUDIO_I : 0;
  ReadRect(trackWindow, trackWindowRect);
  Step("popup width", [&] { volumeScrollerHalfWidth = CLng(Skin().GetElemetWidth(popup) / 2.0); });
  Step("popup height",
       [&] { volumeScrollerHalfHeight = CLng(Skin().GetElemetHeight(popup) / 2.0); });
  ReadRect(animatorTrack, animatorTrackRect);
  ReadRect(fxStudioButton, fxStudioButtonRect);
  // 5.
  Step("pool scene", [&] { samplePoolSceneIndex = Skin().GetSceneIndex(samplePoolScene); });
  // 6.
  struct DialogText {
    std::string* text;
    const char* key;
  };
  const DialogText texts[] = {
      {&textSampleName, "M_SAMPLE_NAME"},
      {&textChangeSampleName1, "M_CHANGE_SAMPLE_NAME_1"},
      {&textChangeSampleName2, "M_CHANGE_SAMPLE_NAME_2"},
      {&textPromptOk, "M_OK"},
      {&textQuit, "M_QUIT"},
      {&textTitle, "M_TITLE"},
      {&textDeleteSampleTitle, "M_DELETE_SAMPLE_TITLE"},
      {&textYes, "M_YES"},
      {&textNo, "M_NO"},
      {&textOk, "M_OK"},
  };
  for (const DialogText& t : texts) {
    Step(t.key, [&] { *t.text = Skin().GetKonstante(t.key); });
  }
  // The foundation's message boxes use the same two texts.
  messageTitle = textTitle;
  messageOK = textOk;
}

int32_t GetElementIndexByName(const std::string& name) {
  if (nameIndexCollection != nullptr) {
    if (const int32_t* index = nameIndexCollection->Find(name); index != nullptr && *index != 0) {
      return *index;
    }
  }
  if (debugOn) {
    Step("trace", [&] {
      ToolBox().MakeMSG(name + " konnte keinem Index zugeordnet werden", true, true, true, false);
    });
  }
  return -1;
}

}  // namespace korvan::UniMatrix
