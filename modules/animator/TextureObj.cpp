/*
 * Binds a texture-list node to the property-object interface. The object holds one use of the node
 * from construction to destruction, loads pictures into it by name, and maps three integer
 * parameters onto the node's upload options. The parameters can be addressed by GUID or by index 0
 * to 2. Load and Realize set the node's uploaded flag to 0 and mark the list out of date, so the
 * list's next update uploads the node again; SetParam only changes the options.
 */
#include "animator/TextureObj.h"

#include "animator/graphics/ResourceFile.h"
#include "animator/graphics/TextureList.h"
#include "interfaces/ZvGuids.h"

namespace animator {

using quillet::UNIPARAM;
using quillet::ZVGUID;

namespace {

// Entry i of kParams and of kNames describe the same parameter (0 tiling, 1 clamp, 2 filter),
// which keeps the GUID, description and by-index methods in agreement.
const ZVGUID* const kParams[3] = {&quillet::GUID_TextureTiling, &quillet::GUID_TextureClamp,
                                  &quillet::GUID_TextureFilter};
const char* const kNames[3] = {"Kacheln", "Clamp", "Filter"};

}  // namespace

CAnimTextureObj::CAnimTextureObj(CAnimTextureNode* node, const CResourcePictures* pictures)
    : m_node(node), m_pictures(pictures) {
  // This use is the one the destructor gives back; without a node or a list, neither side does
  // anything.
  if (m_node && m_node->list) m_node->list->AddUse(m_node);
}

CAnimTextureObj::~CAnimTextureObj() {
  if (m_node && m_node->list) m_node->list->RemoveUse(m_node);
}

void CAnimTextureObj::Load(const char* name) {
  m_name = name ? name : "";
  // A failed load leaves the node's picture, uploaded flag and list untouched; only the stored
  // name changes.
  if (!m_pictures || !m_node || !m_pictures->Load(m_name, m_node->picture)) return;
  m_node->uploaded = 0;
  if (m_node->list) m_node->list->MarkOutOfDate();
}

void CAnimTextureObj::GetGUID(ZVGUID& id) { id = quillet::GUID_Texture; }

void CAnimTextureObj::GetParamGUID(int index, ZVGUID& id) {
  if (index >= 0 && index < 3) id = *kParams[index];
}

void CAnimTextureObj::GetParam(const ZVGUID& id, UNIPARAM& value) {
  if (!m_node) return;
  // Reading reports only the column and horizontal values, while SetParam writes each of them
  // together with its row or vertical partner.
  if (id == quillet::GUID_TextureTiling) value.iValue = m_node->keepEdgeColumns;
  if (id == quillet::GUID_TextureClamp) value.iValue = m_node->clampH;
  if (id == quillet::GUID_TextureFilter) value.iValue = m_node->filter;
}

void CAnimTextureObj::GetParamByIndex(int index, UNIPARAM& value) {
  if (index >= 0 && index < 3) GetParam(*kParams[index], value);
}

const char* CAnimTextureObj::GetParamDescr(int index) {
  return index >= 0 && index < 3 ? kNames[index] : nullptr;
}

void CAnimTextureObj::Realize() {
  if (!m_node) return;
  if (m_node->list) m_node->list->MarkOutOfDate();
  m_node->uploaded = 0;
}

void CAnimTextureObj::SetParam(const ZVGUID& id, const UNIPARAM& value) {
  if (!m_node) return;
  if (id == quillet::GUID_TextureTiling)
    m_node->keepEdgeColumns = m_node->keepEdgeRows = value.iValue;
  if (id == quillet::GUID_TextureClamp) m_node->clampH = m_node->clampV = value.iValue;
  if (id == quillet::GUID_TextureFilter) m_node->filter = value.iValue;
}

void CAnimTextureObj::SetParamByIndex(int index, const UNIPARAM& value) {
  if (index >= 0 && index < 3) SetParam(*kParams[index], value);
}

void CAnimTextureObj::GetModuleGUID(ZVGUID& id) { id = quillet::GUID_3DAnimatorModule; }

int CAnimTextureObj::AddRef() {
  if (!m_node || !m_node->list) return 0;
  m_node->list->AddUse(m_node);
  // The count is read after AddUse, so it already includes the use just taken.
  return static_cast<int>(m_node->uses);
}

int CAnimTextureObj::Release() {
  if (!m_node || !m_node->list) return 0;
  m_node->list->RemoveUse(m_node);
  return static_cast<int>(m_node->uses);
}

}  // namespace animator
