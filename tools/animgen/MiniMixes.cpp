/*
 * Saves each described mix as a document holding one scene object. WriteMiniMixes sets up one
 * animator display module, pointing it at the resource file by a name relative to its home folder,
 * and attaches the module to one document. WriteOne then empties that document, creates the object
 * of the mix's kind, sets its parameters and picture slots, realizes it and saves it. After the
 * loop the document is emptied before the module is detached.
 */
#include "animgen/MiniMixes.h"

#include <filesystem>

#include "animator/AnimatorModule.h"
#include "document/Doc.h"
#include "interfaces/ZvGuids.h"
#include "zvac/ZvException.h"

namespace korvan::animgen {

namespace ac = animcontent;
using quillet::UNIPARAM;
using quillet::ZVGUID;

namespace {

// Picture slots in the order mix.textures fills them; entries past the sixth are ignored.
const ZVGUID* const kSlots[6] = {&quillet::GUID_TextureFront, &quillet::GUID_TextureLeft,
                                 &quillet::GUID_TextureBack,  &quillet::GUID_TextureRight,
                                 &quillet::GUID_TextureTop,   &quillet::GUID_TextureBottom};

const ZVGUID& TypeOf(ac::ObjectKind kind) {
  switch (kind) {
    case ac::ObjectKind::Skybox:
      return quillet::GUID_SkyboxClip;
    case ac::ObjectKind::Skywall:
      return quillet::GUID_SkywallClip;
    case ac::ObjectKind::Fluids:
      return quillet::GUID_FluidsClip;
    case ac::ObjectKind::Mesh:
      return quillet::GUID_3DSClip;
    case ac::ObjectKind::Stars:
      return quillet::GUID_StarsClip;
    case ac::ObjectKind::Tunnel:
      return quillet::GUID_TunnelClip;
    case ac::ObjectKind::LSystem:
      return quillet::GUID_LSystemClip;
  }
  // Fallback for a value outside the enumerators.
  return quillet::GUID_3DSClip;
}

}  // namespace

// A sky box takes the number as its camera function, an L-system as its depth, and every other
// kind as its animation function.
const ZVGUID& FunctionOf(ac::ObjectKind kind) {
  if (kind == ac::ObjectKind::Skybox) return quillet::GUID_CameraFunction;
  return kind == ac::ObjectKind::LSystem ? quillet::GUID_AnimDepth : quillet::GUID_AnimFunction;
}

namespace {

bool WriteOne(quillet::CDoc& doc, const ac::MixDescription& mix, const std::string& path,
              std::string& error) {
  // Emptying first leaves only this mix's object in what is saved.
  doc.EmptyAll();
  void* obj = doc.CreateArrangeObj(TypeOf(mix.kind));
  if (!obj) {
    error = mix.name + ": the animator made no object";
    return false;
  }
  doc.SetObjParam(obj, FunctionOf(mix.kind), UNIPARAM::FromInt(mix.function));
  // Set after the number. For every kind other than sky box and L-system this is the same
  // parameter, so the text is the last value given.
  if (!mix.description.empty())
    doc.SetObjParam(obj, quillet::GUID_AnimFunction, UNIPARAM::FromText(mix.description.c_str()));
  if (!mix.mesh.empty())
    doc.SetObjParam(obj, quillet::GUID_AnimFileName, UNIPARAM::FromText(mix.mesh.c_str()));
  for (size_t i = 0; i < mix.textures.size() && i < 6; ++i) {
    // Pictures are created by name, which is looked up in the module's resource file.
    void* picture = doc.CreatePropertyObj(quillet::GUID_Texture, mix.textures[i].c_str());
    if (!picture) {
      error = mix.name + ": no picture " + mix.textures[i];
      return false;
    }
    doc.SetPropertyObj(obj, *kSlots[i], picture);
  }
  doc.RealizeParam(obj);
  // SaveDocument reports success as 1.
  if (doc.SaveDocument(path.c_str(), 0) != 1) {
    error = "cannot write " + path;
    return false;
  }
  return true;
}

}  // namespace

bool WriteMiniMixes(const std::string& resourceFolder, const std::string& library,
                    std::string& error) {
  try {
    animator::CAnimatorDisplayModule module;
    // Names relative to the folder that holds the resource folder, as the
    // program gives them: what a saved mix stores holds no path of this machine.
    const std::filesystem::path folder = std::filesystem::path(resourceFolder).lexically_normal();
    const std::filesystem::path inside =
        folder.has_filename() ? folder : folder.parent_path();  // no trailing "/"
    // For a resourceFolder of "/x/res/", the normal form keeps the trailing slash and has no
    // filename. inside is then "/x/res", the home folder "/x", name "res" and erf
    // "res/textures.erf".
    module.SetHomeFolder(inside.parent_path().string());
    const std::string name = inside.filename().string();
    const std::string erf = name + "/textures.erf";
    module.SetParam(quillet::GUID_BitmapResourceFile, UNIPARAM::FromText(erf.c_str()));
    module.SetParam(quillet::GUID_ObjectPath, UNIPARAM::FromText(name.c_str()));
    module.Realize();
    quillet::CDoc doc;
    doc.AddEngineModule(&module);
    bool ok = true;
    for (const ac::MixDescription& mix : ac::Mixes()) {
      const std::filesystem::path folder = std::filesystem::path(library) / mix.folder;
      std::error_code ec;
      std::filesystem::create_directories(folder, ec);
      // The loop stops at the first failure. A folder error is described here; a WriteOne failure
      // keeps its own message. The cleanup below runs either way.
      if (ec || !WriteOne(doc, mix, (folder / (mix.name + ".mix")).string(), error)) {
        if (ec) error = "cannot make " + folder.string();
        ok = false;
        break;
      }
    }
    doc.EmptyAll();
    doc.RemoveEngineModule(&module);
    return ok;
  } catch (const zvac::_CZvException& e) {
    error = e.GetErrorText() ? e.GetErrorText() : e.GetErrorName();
    return false;
  }
}

}  // namespace korvan::animgen
