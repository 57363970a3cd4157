#include "animator/graphics/TextureList.h"

namespace animator {

CAnimTextureNode* CAnimTextureList::NewNode(CAnimPicture* picture, int32_t filter,
                                            int32_t keepEdgeColumns, int32_t keepEdgeRows,
                                            int32_t clampH, int32_t clampV) {
  auto node = std::make_unique<CAnimTextureNode>();
  node->picture = picture;
  node->filter = filter;
  node->keepEdgeColumns = keepEdgeColumns;
  node->keepEdgeRows = keepEdgeRows;
  node->clampH = clampH;
  node->clampV = clampV;
  node->uses = 1;
  m_nodes.push_back(std::move(node));
  m_upToDate = false;
  Record("NewNode");
  return m_nodes.back().get();
}

void CAnimTextureList::Update() {
  for (auto& node : m_nodes) node->uploaded = true;
  m_upToDate = true;
  Record("Update");
}

void CAnimTextureList::ReleaseAll() {
  for (auto& node : m_nodes) node->uploaded = false;
  m_upToDate = false;
  Record("ReleaseAll");
}

void CAnimTextureList::SetSixteenBit(int32_t on) {
  m_sixteenBit = on;
  Record("SetSixteenBit " + std::to_string(on));
}

void CAnimTextureList::Bind(const CAnimTextureNode* node) {
  Record(node && !node->name.empty() ? "Bind " + node->name : "Bind");
}

void CAnimTextureList::Record(const std::string& call) {
  // The record keeps the recent calls only: frames bind every time.
  if (m_calls.size() >= 1024) m_calls.erase(m_calls.begin(), m_calls.begin() + 512);
  m_calls.push_back(call);
  if (m_recorder) m_recorder(call);
}

}  // namespace animator
