// The default skin's scenes that have a file of their own
// (tools/skingen/<Name>Scene.cpp): each gives its scene and the texts its
// elements show; DefaultSkin() lists them.
#pragma once

#include <vector>

#include "skingen/SkinDescription.h"

namespace korvan::skingen {

// The message box.
SceneSpec DialogScene();
std::vector<TextEntry> DialogTexts();
// The mixer's two pages inside the main screen, and their texts.
SceneSpec MixerEffectsScene();
SceneSpec MixerBoosterScene();
std::vector<TextEntry> MixerTexts();
// The factory effect presets of both effect screens and the studio's list names.
std::vector<TextEntry> EffectPresetTexts();
SceneSpec SamplePoolScene();
// The hyper and bass generators' screens and their texts; the effects
// studio's screen.
SceneSpec HyperScene();
SceneSpec BassScene();
SceneSpec NoiseScene();
// The 3D animator's settings screen and its texts.
SceneSpec AnimatorScene();
std::vector<TextEntry> AnimatorTexts();
std::vector<TextEntry> GeneratorTexts();
SceneSpec FxBoxScene();
// The effects studio's controls on its screen, its four pages, the pictures
// of its two wave editors (every tier) and its texts.
void AddFxStudioControls(SceneSpec& fxbox);
std::vector<SceneSpec> FxStudioPages();
std::vector<LoosePictureSpec> FxEditorPictures();
std::vector<TextEntry> FxStudioTexts();
std::vector<TextEntry> SamplePoolTexts();
// The boxes over the screens: options, shortcuts (with the shortcut pages)
// and the imprint.
SceneSpec OptionBoxScene();
SceneSpec ShortcutBoxScene();
SceneSpec ImprintScene();
std::vector<TextEntry> OptionTexts();
std::vector<TextEntry> ShortcutTexts();
// The tag letters A to Z and 0 to 9 ("tag\\<letter>.bmp" in every tier), for
// skins that place a tag generator.
std::vector<LoosePictureSpec> TagLetterPictures();
// The video export's two boxes and their texts.
SceneSpec VideoExportScene();
SceneSpec VideoExportAdvancedScene();
std::vector<TextEntry> VideoExportTexts();
// The groove generator's pads and step-matrix pages, and their texts.
SceneSpec DrumPadsScene();
SceneSpec DrumMatrixScene();
std::vector<TextEntry> GrooveTexts();
// The recording studio's screen and its two pages, the wave graph's pictures
// and their texts.
SceneSpec RecordingStudioScene();
SceneSpec RecordingRecScene();
SceneSpec RecordingGrabScene();
std::vector<LoosePictureSpec> RecordingPictures();
std::vector<TextEntry> RecordingTexts();
// The voice generator's screen and its texts.
SceneSpec VoiceScene();
std::vector<TextEntry> VoiceTexts();

}  // namespace korvan::skingen
