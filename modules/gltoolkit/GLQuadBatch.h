// Quads gathered for one draw: many nodes of one kind (clip parts, glyph
// lines, box faces) drawn with a single glDrawArrays from client arrays
// instead of one draw per node. The vertices are the ones each node would
// have sent on its own, in the same order, so the frame comes out the same;
// the buffer keeps its capacity from frame to frame.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "gltoolkit/GLMath.h"

namespace plivor {

class CGLQuad;
struct TexVertex;

class CGLQuadBatch {
 public:
  struct Vertex {
    float u, v;
    float r, g, b, a;
    float x, y, z;
  };

  void Clear() { m_vertices.clear(); }
  bool Empty() const { return m_vertices.empty(); }
  size_t VertexCount() const { return m_vertices.size(); }
  const std::vector<Vertex>& Vertices() const { return m_vertices; }

  // The quad's rect at its depth in its colour, corners (x0, y0) (x0, y1)
  // (x1, y1) (x1, y0) with the texture coordinates (u0, v1) (u0, v0)
  // (u1, v0) (u1, v1).
  void AddQuad(const CGLQuad& quad);
  // The same corners with the whole texture (0, 0)-(1, 1).
  void AddQuadWholeTexture(const CGLQuad& quad);
  // The same corners with the texture coordinates a picture node draws its
  // quad with: (u0, v0) (u0, v1) (u1, v1) (u1, v0).
  void AddPictureQuad(const CGLQuad& quad);
  // Glyph quads of a text line (vertexCount vertices) in one colour.
  void AddTexVertices(const TexVertex* vertices, int32_t vertexCount, const Float4& colour);
  void AddVertex(const Vertex& vertex) { m_vertices.push_back(vertex); }

  // One draw of every quad gathered (texture coordinates only when
  // textured); the contents stay. The current colour is left at the last
  // vertex's, as drawing the quads one by one would have left it.
  void Draw(bool textured) const;

  // Every batch draws its quads one by one (glBegin/glEnd each), as the
  // nodes drew before batching; for comparing the two.
  static void SetDrawEachQuad(bool on);
  static bool DrawsEachQuad();

 private:
  // The quad's corners (x0, y0) (x0, y1) (x1, y1) (x1, y0) with these
  // texture coordinates.
  void AddCorners(const CGLQuad& quad, const std::array<Float2, 4>& uv);

  std::vector<Vertex> m_vertices;
};

}  // namespace plivor
