/*
 * Keeps the nodes in a std::list, so node pointers handed to holders stay valid while other nodes
 * are added or erased. Each change that needs GL work only clears the up-to-date flag. Update then
 * erases unused nodes and uploads the rest, and Bind reports each binding when a recorder is set.
 */
#include "animator/graphics/TextureList.h"

#include <GL/gl.h>

#include <new>

#include "animator/graphics/ModuleUtilities.h"
#include "zvac/ZvException.h"

namespace animator {

CAnimTextureNode* CAnimTextureList::Append() {
  try {
    m_nodes.emplace_back();
  } catch (const std::bad_alloc&) {
    throw zvac::CZvNoMemoryException();
  }
  CAnimTextureNode* node = &m_nodes.back();
  node->list = this;
  m_upToDate = false;
  return node;
}

CAnimTextureNode* CAnimTextureList::NewNode() {
  CAnimTextureNode* node = Append();
  node->picture.Create(1, 1, 3);
  return node;
}

CAnimTextureNode* CAnimTextureList::NewNodeFromPicture(const CAnimPicture& picture, int32_t filter,
                                                       int32_t keepEdgeColumns,
                                                       int32_t keepEdgeRows, int32_t clampH,
                                                       int32_t clampV) {
  CAnimTextureNode* node = Append();
  try {
    node->picture.Assign(picture);
  } catch (...) {
    // The node just appended is removed again, so a failed copy leaves the list as it was.
    m_nodes.pop_back();
    throw;
  }
  node->picture.SetChanged(1);
  node->filter = filter;
  node->keepEdgeColumns = keepEdgeColumns;
  node->keepEdgeRows = keepEdgeRows;
  node->clampH = clampH;
  node->clampV = clampV;
  return node;
}

void CAnimTextureList::AddUse(CAnimTextureNode* node) {
  if (!node) return;
  // Only the first use marks the list out of date, so a node that was unused until now gets
  // uploaded.
  if (node->uses++ == 0) m_upToDate = false;
}

void CAnimTextureList::RemoveUse(CAnimTextureNode* node) {
  if (!node) return;
  // The count never drops below zero, and at zero the next Update deletes the node.
  if (node->uses > 0) --node->uses;
  if (node->uses == 0) m_upToDate = false;
}

int32_t CAnimTextureList::Update() {
  for (auto it = m_nodes.begin(); it != m_nodes.end();) {
    CAnimTextureNode& node = *it;
    if (node.uses == 0) {
      node.texture.Release();
      it = m_nodes.erase(it);
      continue;
    }
    // Checking for name 0 catches a failed upload, even though uploaded is set below.
    if (node.texture.Name() == 0 || !node.uploaded) {
      // A failed upload leaves the node without a texture: tried again at
      // the next update.
      if (CatchToFailure(0, [&] {
            return node.texture.Upload(node.picture, m_sixteenBit, node.filter != 0,
                                       node.keepEdgeColumns, node.keepEdgeRows, 0, 0);
          }))
        node.texture.SetFilter(1, node.filter, node.filter, node.clampH, node.clampV);
      node.uploaded = 1;
    }
    ++it;
  }
  m_upToDate = true;
  return 1;
}

void CAnimTextureList::ReleaseAll() {
  for (auto& node : m_nodes) node.texture.Release();
  m_upToDate = false;
}

void CAnimTextureList::SetSixteenBit(int32_t on) {
  if (on == m_sixteenBit) return;
  m_sixteenBit = on;
  // A changed depth asks every node for a new upload, while the same value changes nothing.
  for (auto& node : m_nodes) node.uploaded = 0;
  m_upToDate = false;
}

void CAnimTextureList::Bind(const CAnimTextureNode* node) {
  glBindTexture(GL_TEXTURE_2D, node ? node->texture.Name() : 0);
  if (m_recorder) m_recorder(node && !node->name.empty() ? "Bind " + node->name : "Bind");
}

void CAnimTextureList::BindNode(const CAnimTextureNode* node) {
  if (node && node->list)
    node->list->Bind(node);
  else
    glBindTexture(GL_TEXTURE_2D, node ? node->texture.Name() : 0);
}

CAnimTextureNode& CAnimTextureList::EmptyNode() {
  // Its list is null, so BindNode binds it by its texture name and no recorder hears it.
  static CAnimTextureNode empty;
  return empty;
}

}  // namespace animator
