#pragma once
// The view's pictures and GL textures. Until textures are uploaded for real,
// the list keeps its nodes and records every call it receives (for the
// tests, and for anyone who wants to see what a frame asked of it).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "animator/graphics/AnimPicture.h"

namespace animator {

struct CAnimTextureNode {
  CAnimPicture* picture = nullptr;
  int32_t keepEdgeColumns = 0, keepEdgeRows = 0, filter = 0, clampH = 0, clampV = 0;
  int32_t uses = 0;
  bool uploaded = false;
  bool twoDimensional = true;
  std::string name;  // the picture's name, for the record
};

class CAnimTextureList {
 public:
  using Recorder = std::function<void(const std::string&)>;

  // A node over the picture with the options, given one use; null when none
  // can be had.
  CAnimTextureNode* NewNode(CAnimPicture* picture, int32_t filter, int32_t keepEdgeColumns,
                            int32_t keepEdgeRows, int32_t clampH, int32_t clampV);
  bool IsUpToDate() const { return m_upToDate; }
  void MarkOutOfDate() { m_upToDate = false; }
  // Uploads what is out of date (a context current).
  void Update();
  // Forgets every GL texture (a context current); the nodes stay.
  void ReleaseAll();
  void SetSixteenBit(int32_t on);
  int32_t SixteenBit() const { return m_sixteenBit; }
  // Binds the node's texture (a context current).
  void Bind(const CAnimTextureNode* node);

  void SetRecorder(Recorder recorder) { m_recorder = std::move(recorder); }
  const std::vector<std::string>& Calls() const { return m_calls; }
  size_t NodeCount() const { return m_nodes.size(); }

 private:
  void Record(const std::string& call);

  std::vector<std::unique_ptr<CAnimTextureNode>> m_nodes;
  bool m_upToDate = true;
  int32_t m_sixteenBit = 0;
  std::vector<std::string> m_calls;
  Recorder m_recorder;
};

}  // namespace animator
