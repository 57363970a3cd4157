# Batched (unity) compilation for the test builds: each target's sources are
# compiled in batches of KORVAN_UNITY_BATCH files, one translation unit per
# batch, so the shared headers (standard library, GoogleTest, Qt, the project's
# own) are parsed once per batch instead of once per file. The optimised build
# keeps compiling every file on its own.
#
# Files in one batch share their file-local names (anonymous namespaces,
# static functions). A file whose file-local names clash with those of
# another file of its target is listed below and compiled on its own.

set(KORVAN_UNITY_BATCH 8)

# Files compiled on their own, by path from the source root (also the test
# programs' replacements of operator new and delete, which no caller may see).
set(KORVAN_UNITY_SOLO
    app/foundation/tests/RQCommonTest.cpp
    app/media/tests/InsertEditTest.cpp
    app/shell/handlers/DragForm.cpp
    app/shell/startup/FirstPass.cpp
    app/shell/startup/GlobalSettings.cpp
    app/shell/loop/MainLoop.cpp
    app/shell/startup/MixSettings.cpp
    app/shell/handlers/MouseEvents.cpp
    app/shell/loop/PlayPosition.cpp
    app/shell/startup/ProductSetup.cpp
    app/shell/startup/Program.cpp
    app/shell/scenes/ArrangerPlacement.cpp
    app/shell/seams/RQCommunicationObject.cpp
    app/shell/loop/RecordingJobs.cpp
    app/shell/scenes/SceneComposite.cpp
    app/shell/scenes/SceneRegistry.cpp
    app/shell/startup/SceneSetUp.cpp
    app/shell/seams/StandIns.cpp
    app/shell/startup/StartUp.cpp
    app/shell/loop/TransportRule.cpp
    app/shell/tests/DragsAndDropsTest.cpp
    app/shell/tests/MixSettingsTest.cpp
    app/screens/generators/zv_NoiseGenerator.cpp
    app/skin/elementops/ElementFactory.cpp
    app/skin/MainLoop.cpp
    app/skin/MouseInput.cpp
    app/skin/Quicktips.cpp
    app/skin/scenes/Scenes.cpp
    app/skin/TickControls.cpp
    app/skin/tests/xcb/SkinScreenTest.cpp
    controls/waveeditor/WaveEditorControl.cpp
    controls/waveeditor/toolkit/tests/xcb/WindowInputTest.cpp
    controls/waveeditor/toolkit/Text.cpp
    core/document/Doc.cpp
    core/document/DocModules.cpp
    core/document/DocObjects.cpp
    engine/arrangement/GrooveGenerator.cpp
    engine/arrangement/MatrixGenerator.cpp
    engine/arrangement/Track.cpp
    soundkit/dsp/voices/VoiceReads.cpp
    soundkit/dsp/tests/FilterReverbTest.cpp
    engine/editor/PowerSweep.cpp
    soundkit/sound/WaveFile.cpp
    soundkit/sound/tests/PxdSampleSourceTest.cpp
    soundkit/sound/tests/WaveFileTest.cpp
    helpers/synth/tests/AllocationGuard.cpp
    helpers/voicefx/tests/FeederAllocations.cpp
    helpers/voicefx/tests/SourceTest.cpp
    launcher/ProgramStarter.cpp
    modules/animator/TextureObj.cpp
    modules/animator/objects/AnimSkywall.cpp
    modules/animator/objects/AnimSterne.cpp
    modules/animator/objects/ObjectMotion.cpp
    modules/animator/tests/LSystemTest.cpp
    modules/animator/tests/ModuleTest.cpp
    modules/animator/tests/gl/ObjectPicturesTest.cpp
    modules/animator/tests/gl/SpriteTest.cpp
    modules/arranger/tests/ViewTest.cpp
    modules/arranger/tests/gl/ArrangerWindowTest.cpp
    outside/audio/AudioModule.cpp
    outside/audio/tests/AudioAllocationTest.cpp
    platform/audio/SoundInput.cpp
    platform/audio/SoundOutput.cpp
    platform/gfx/Text.cpp
    tools/animgen/MeshBuild.cpp
)

# Marks the files to compile on their own: the listed ones, and those that
# include X11's headers, whose macros (None, Status, Bool ...) would reach the
# files after them. A source file's properties belong to the folder of the
# target that compiles it, so every target of every folder is visited.
function(korvan_unity_solo_files)
  set(solo "")
  foreach(f ${KORVAN_UNITY_SOLO})
    list(APPEND solo ${PROJECT_SOURCE_DIR}/${f})
  endforeach()
  set(queue ${PROJECT_SOURCE_DIR})
  while(queue)
    list(POP_FRONT queue dir)
    get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
    list(APPEND queue ${subdirs})
    get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
    set(marked "")
    foreach(target ${targets})
      get_target_property(sources ${target} SOURCES)
      if(NOT sources)
        continue()
      endif()
      foreach(src ${sources})
        if(NOT src MATCHES "\\.(cpp|cc|cxx)$")
          continue()
        endif()
        cmake_path(ABSOLUTE_PATH src BASE_DIRECTORY ${dir} NORMALIZE OUTPUT_VARIABLE path)
        if(path IN_LIST marked OR NOT EXISTS ${path})
          continue()
        endif()
        set(x11 "")
        if(NOT path IN_LIST solo)
          file(STRINGS ${path} x11 REGEX "^#include <X11/")
        endif()
        if(path IN_LIST solo OR x11)
          list(APPEND marked ${path})
        endif()
      endforeach()
    endforeach()
    if(marked)
      set_source_files_properties(${marked} DIRECTORY ${dir} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
    endif()
  endwhile()
endfunction()
