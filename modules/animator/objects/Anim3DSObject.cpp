/*
 * Holds one mesh and the settings the host edits through named parameters and six texture slots.
 * Realize reads the mesh from the file that FindFile finds, names each slot after a textured
 * material and puts the slot textures back on. ApplySlot links slot i to the i-th textured
 * material. Draw wraps the mesh in BeginDraw and EndDraw, which save and restore the culling,
 * lighting and matrix state, and applies the chosen function's motion before placing the mesh.
 * DrawSecond does the same without the motion.
 */
#include "animator/objects/Anim3DSObject.h"

#include <GL/gl.h>
#include <sys/stat.h>

#include <algorithm>
#include <new>

#include "animator/AnimatorModule.h"
#include "animator/TextureObj.h"
#include "animator/graphics/3DSReader.h"
#include "interfaces/ZvGuids.h"
#include "zvac/files/ZvFile.h"
#include "zvac/files/ZvPath.h"
#include "zvac/files/ZvPathCase.h"

namespace animator {

using quillet::UNIPARAM;
using quillet::ZVGUID;

namespace {

const ZVGUID* const kSlotIds[CAnim3DSObject::kSlots] = {
    &quillet::GUID_TextureFront, &quillet::GUID_TextureLeft, &quillet::GUID_TextureBack,
    &quillet::GUID_TextureRight, &quillet::GUID_TextureTop,  &quillet::GUID_TextureBottom};
// This is the description shown by slots that have no material.
const char kEmptySlot[] = "<leer>";

bool IsRegularFile(const std::string& path) {
  struct stat st;
  return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// The part after the last separator of either kind.
std::string FileTitle(const std::string& name) {
  const size_t at = name.find_last_of("/\\");
  return at == std::string::npos ? name : name.substr(at + 1);
}

}  // namespace

CAnim3DSObject::CAnim3DSObject(CAnimatorDisplayModule* module)
    : m_motion(CObjectMotion::Create(0, m_mesh.Placement())), m_module(module) {
  // The motion is built from the mesh placement, which already exists because m_mesh is declared
  // before m_motion.
  AddParam(
      quillet::PT_TEXT, "Dateiname", quillet::GUID_AnimFileName,
      [this](UNIPARAM& v) { v.text = m_fileName.c_str(); },
      [this](const UNIPARAM& v) { m_fileName = v.text ? v.text : ""; });
  AddParam(
      quillet::PT_DOUBLE, "Skalierung", quillet::GUID_AnimScale,
      [this](UNIPARAM& v) { v.dValue = m_scale; },
      [this](const UNIPARAM& v) { m_scale = static_cast<float>(v.dValue); });
  AddParam(
      quillet::PT_INTEGER, "Face culling", quillet::GUID_FaceCulling,
      [this](UNIPARAM& v) { v.iValue = m_faceCulling; },
      [this](const UNIPARAM& v) { m_faceCulling = v.iValue; });
  AddParam(
      quillet::PT_INTEGER, "Two side lighting", quillet::GUID_TwoSideLighting,
      [this](UNIPARAM& v) { v.iValue = m_twoSideLighting; },
      [this](const UNIPARAM& v) { m_twoSideLighting = v.iValue; });
  // The setter goes through SetFunction, so the number is clamped and the motion rebuilt.
  AddParam(
      quillet::PT_INTEGER, "Funktion", quillet::GUID_AnimFunction,
      [this](UNIPARAM& v) { v.iValue = m_function; },
      [this](const UNIPARAM& v) { SetFunction(v.iValue); });
  AddParam(
      quillet::PT_DOUBLE, "Geschwindigkeit", quillet::GUID_AnimSpeed,
      [this](UNIPARAM& v) { v.dValue = m_speed; },
      [this](const UNIPARAM& v) { m_speed = v.dValue; });
  // Each slot's setter stores the object and puts it on its material at once.
  for (int i = 0; i < kSlots; ++i)
    AddPropertySlot(
        kEmptySlot, *kSlotIds[i], [this, i] { return m_textures[i]; },
        [this, i](quillet::IPropertyObj* obj) {
          m_textures[i] = obj;
          ApplySlot(i);
        });
}

void CAnim3DSObject::GetGUID(ZVGUID& id) { id = quillet::GUID_3DSClip; }

void CAnim3DSObject::SetFunction(int32_t number) {
  // A value of 12 becomes 9 and -1 becomes 0. The motion is rebuilt even when the number is
  // unchanged.
  const int32_t clamped = std::clamp(number, 0, 9);
  auto motion = CObjectMotion::Create(clamped, m_mesh.Placement());
  m_motion = std::move(motion);
  m_function = clamped;
}

void CAnim3DSObject::ApplySlot(int index) {
  // Slot i walks to the i-th textured material; a mesh with fewer such materials leaves the slot
  // unapplied.
  CAnimMaterial* material = m_mesh.FirstTextured();
  for (int j = 0; j < index && material; ++j) material = m_mesh.NextTextured(material);
  if (!material) return;
  // A null object, or any object that is not a texture object, takes the picture off the material.
  auto* texture = dynamic_cast<CAnimTextureObj*>(m_textures[index]);
  material->texture = texture ? texture->Node() : nullptr;
}

void CAnim3DSObject::SetPropertyObj(const ZVGUID& slot, quillet::IPropertyObj* obj) {
  // An unknown slot id is ignored.
  const int index = FindSlotIndex(slot);
  if (index >= 0) SetPropertyObjByIndex(index, obj);
}

void CAnim3DSObject::SetPropertyObjByIndex(int index, quillet::IPropertyObj* obj) {
  if (index < 0 || index >= kSlots) return;
  m_textures[index] = obj;
  ApplySlot(index);
}

std::string CAnim3DSObject::FindFile(const std::string& folder, const std::string& name) {
  const std::string base = folder.empty() ? std::string(".") : folder;
  const std::string title = FileTitle(name);
  // With folder "obj", the name "sub/a.3ds" tries obj/sub/a.3ds and then obj/a.3ds. An empty name
  // fails here, since the folder itself is no regular file.
  if (name.empty() || zvac::StaysInFolder(name)) {
    const std::string path = zvac::ResolvePathCase(base + "/" + name);
    if (IsRegularFile(path)) return path;
  }
  // A title of "..", or a name ending in a separator, finds nothing.
  if (title.empty() || title == "..") return {};
  const std::string path = zvac::ResolvePathCase(base + "/" + title);
  return IsRegularFile(path) ? path : std::string();
}

void CAnim3DSObject::Realize() {
  // The mesh is reset before the search, so a missing or unreadable file leaves an empty mesh.
  m_mesh.Reset();
  m_mesh.SetScale(m_scale);
  const std::string path = FindFile(m_module ? m_module->ObjectPath() : std::string(), m_fileName);
  if (path.empty()) return;
  zvac::ZvFile file;
  try {
    file.Open(path.c_str(), zvac::ZvFile::modeRead, 0);
  } catch (...) {
    // not reported: an unreadable file leaves the mesh empty, without a message
    return;
  }
  if (C3DSReader().Read(file, m_mesh)) {
    m_mesh.Finish();
    CAnimMaterial* material = m_mesh.FirstTextured();
    // Slots past the last textured material show "<leer>", and slot textures already set are put
    // on the new materials.
    for (int j = 0; j < kSlots; ++j) {
      SetPropertySlotDescr(j, material ? material->name : std::string(kEmptySlot));
      if (material) {
        ApplySlot(j);
        material = m_mesh.NextTextured(material);
      }
    }
  }
  try {
    file.Close();
  } catch (...) {
    // not reported: the mesh is read; closing its file changes nothing
  }
}

quillet::IArrangeObj* CAnim3DSObject::Clone() {
  return FinishClone(new (std::nothrow) CAnim3DSObject(m_module));
}

void CAnim3DSObject::BeginDraw() {
  // Saves the enable and lighting state for EndDraw. Face culling 0 disables culling, a positive
  // value makes counterclockwise faces the front and a negative value clockwise ones.
  glPushAttrib(GL_ENABLE_BIT | GL_LIGHTING_BIT);
  if (m_faceCulling == 0) {
    glDisable(GL_CULL_FACE);
  } else {
    glEnable(GL_CULL_FACE);
    glFrontFace(m_faceCulling > 0 ? GL_CCW : GL_CW);
  }
  glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, m_twoSideLighting ? 1 : 0);
  glEnable(GL_DEPTH_TEST);
  glPushMatrix();
}

void CAnim3DSObject::EndDraw() {
  glPopMatrix();
  // The front-face winding is in neither saved attribute group, so it is set back to
  // counterclockwise by hand.
  glFrontFace(GL_CCW);
  glPopAttrib();
}

namespace {

// Translates by the position and turns by the axes: columns right, up and
// the negated direction.
void PlaceMesh(const CAnimMeshPlacement& p) {
  glTranslated(p.position.x, p.position.y, p.position.z);
  // OpenGL reads this array column by column. Because the translation is multiplied first, the
  // turn happens about the mesh's position.
  const double m[16] = {
      p.right.x,      p.right.y,      p.right.z,      0.0, p.up.x, p.up.y, p.up.z, 0.0,
      -p.direction.x, -p.direction.y, -p.direction.z, 0.0, 0.0,    0.0,    0.0,    1.0};
  glMultMatrixd(m);
}

}  // namespace

void CAnim3DSObject::Draw(RenderContext& context) {
  BeginDraw();
  // The motion is multiplied before the placement, so it acts in the frame outside the placed
  // mesh.
  m_motion->Apply(context);
  PlaceMesh(m_mesh.Placement());
  // A speed of 0.5 at time 10 draws the mesh at 5.
  m_mesh.Draw(static_cast<float>(m_speed * context.time), 0);
  EndDraw();
}

void CAnim3DSObject::DrawSecond(RenderContext& context) {
  BeginDraw();
  PlaceMesh(m_mesh.Placement());
  m_mesh.Draw(static_cast<float>(m_speed * context.time), 1);
  EndDraw();
  // Leaves the current color white for whatever draws next.
  glColor3ub(255, 255, 255);
}

}  // namespace animator
