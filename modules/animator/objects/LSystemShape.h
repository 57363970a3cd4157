#pragma once
// The solid an L-system description grows: seed polygons replaced, level by
// level, by numbered subdivision rules that place new vertices in the
// polygon's own frame, giving flat triangles with texture coordinates.
//
// Description: '(' g0, g1, ... ')' groups of up to 17 integers (other
// characters are ignored); '#' makes the next group a rule, '*' makes the
// groups that follow seeds.
#include <cstdint>
#include <string>
#include <vector>

#include "animator/objects/Axis.h"

namespace animator {

struct CLSystemVertex {
  Vec3 position;
  double u = 0.0, v = 0.0;
};

struct CLSystemFace {
  int32_t index[3] = {};
  Vec3 normal;
};

class CLSystemShape {
 public:
  // Beyond this many faces, polygons are emitted as they stand.
  static constexpr size_t kFaceLimit = 262144;

  // Reads the description and grows the shape up to `depth` levels. A text
  // without a '#' or without a '*' leaves the shape as it was and answers
  // false.
  bool Generate(const std::string& description, int32_t depth);

  const std::vector<CLSystemVertex>& Vertices() const { return m_vertices; }
  const std::vector<CLSystemFace>& Faces() const { return m_faces; }
  // True when the last generation reached the face limit.
  bool Limited() const { return m_limited; }

  struct Rule {
    int32_t newVertices = 0;
    Vec3 offsets[4];
    double du = 0.0, dv = 0.0;
    int32_t childCount = 0;
    struct Child {
      int32_t size = 0;
      int32_t index[4] = {};
      int32_t rule = 0;  // a rule number; 0 none
    } children[12];
  };

 private:
  void AddRule(const int32_t (&g)[17], size_t number);
  void AddSeed(const int32_t (&g)[17]);
  void Replace(const int32_t* polygon, int32_t size, int32_t rule, int32_t depth);
  void Emit(const int32_t* polygon, int32_t size);
  const Rule* FindRule(int32_t number) const;

  std::vector<CLSystemVertex> m_vertices;
  std::vector<CLSystemFace> m_faces;
  std::vector<Rule> m_rules;
  int32_t m_maxDepth = 1;
  bool m_limited = false;
};

}  // namespace animator
