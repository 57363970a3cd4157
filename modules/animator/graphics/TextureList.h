#pragma once
// The view's pictures and their GL textures. Holders count their uses of a
// node; uploads and deletions happen only in Update, which runs with a GL
// context current, so changes made without one take effect there.
#include <cstdint>
#include <functional>
#include <list>
#include <string>

#include "animator/graphics/AnimPicture.h"
#include "animator/graphics/AnimTexture.h"

namespace animator {

class CAnimTextureList;

struct CAnimTextureNode {
  CAnimPicture picture;
  CAnimTexture texture;
  CAnimTextureList* list = nullptr;
  int32_t keepEdgeColumns = 0, keepEdgeRows = 0;
  int32_t filter = 0;  // non-zero: mipmaps and linear minification
  int32_t clampH = 0, clampV = 0;
  int32_t uploaded = 0;  // 0 asks for an upload at the next Update
  uint32_t uses = 0;
  std::string name;  // a label for the call record only
};

class CAnimTextureList {
 public:
  using Recorder = std::function<void(const std::string&)>;

  CAnimTextureList() = default;
  CAnimTextureList(const CAnimTextureList&) = delete;
  CAnimTextureList& operator=(const CAnimTextureList&) = delete;

  // A node with a 1 x 1 picture of 3 bytes a pixel, all options 0 and no
  // uses. Nodes without uses are deleted by the next Update.
  CAnimTextureNode* NewNode();
  // A node holding a copy of the picture, with these options.
  CAnimTextureNode* NewNodeFromPicture(const CAnimPicture& picture, int32_t filter,
                                       int32_t keepEdgeColumns, int32_t keepEdgeRows,
                                       int32_t clampH, int32_t clampV);
  void AddUse(CAnimTextureNode* node);
  void RemoveUse(CAnimTextureNode* node);

  bool IsUpToDate() const { return m_upToDate; }
  void MarkOutOfDate() { m_upToDate = false; }
  // Deletes nodes without uses and uploads used nodes without a texture or
  // marked for upload (a context current). Answers 1.
  int32_t Update();
  // Deletes every GL texture (a context current, before it goes away); the
  // next Update uploads every used node again.
  void ReleaseAll();
  // The "16-bit Texturen" option: a change asks every node for an upload.
  void SetSixteenBit(int32_t on);
  int32_t SixteenBit() const { return m_sixteenBit; }
  // Binds the node's texture to GL_TEXTURE_2D (a context current).
  void Bind(const CAnimTextureNode* node);
  // The same through the node's own list, or by its texture name for a node
  // of none (the shared empty node); null binds no texture.
  static void BindNode(const CAnimTextureNode* node);

  size_t NodeCount() const { return m_nodes.size(); }
  // The node without pixels that slots without a picture show; it belongs
  // to no list.
  static CAnimTextureNode& EmptyNode();

  // Hears every Bind ("Bind" and the node's label), for tests.
  void SetRecorder(Recorder recorder) { m_recorder = std::move(recorder); }

 private:
  CAnimTextureNode* Append();

  std::list<CAnimTextureNode> m_nodes;
  bool m_upToDate = true;
  int32_t m_sixteenBit = 0;
  Recorder m_recorder;
};

}  // namespace animator
