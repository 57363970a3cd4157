/*
 * Grows an L-system solid. Generate reads the description one character at a time: it fills each
 * rule when that rule's group closes and grows each seed as soon as its group closes. A seed
 * therefore finds only rules whose '#' came before it. Replace divides a polygon by its rule,
 * places the new vertices in the polygon's frame, and recurses into the children until depth, a
 * missing rule or the face limit stops it; Emit then stores triangles. Rules exist only during
 * Generate, and face normals are computed last from each triangle's winding.
 */
#include "animator/objects/LSystemShape.h"

#include <cmath>
#include <limits>

#include "animator/graphics/ModuleUtilities.h"
#include "zvac/ZvException.h"

namespace animator {

namespace {

// h = √3/6 and t = √3/3 are the distances from the centre of a triangle of side 1 to an edge and
// to a corner.
constexpr double kSqrt3 = 1.7320508075688772;

using Child = CLSystemShape::Rule::Child;

// The children of each rule type; indices 0..3 name the polygon's
// vertices, 4 + k the k-th new vertex; slot names c1..c5 (0: none).
struct ChildSpec {
  int32_t size;
  int32_t index[4];
  int32_t slot;
};

// Fills the children in spec order. Slot k takes the rule number c[k]; c[0] is 0, so slot 0 emits
// the child without further rules.
void SetChildren(CLSystemShape::Rule& rule, std::initializer_list<ChildSpec> specs,
                 const int32_t (&c)[6]) {
  rule.childCount = 0;
  for (const ChildSpec& s : specs) {
    Child& child = rule.children[rule.childCount++];
    child.size = s.size;
    for (int i = 0; i < 4; ++i) child.index[i] = s.index[i];
    child.rule = s.slot > 0 ? c[s.slot] : 0;
  }
}

// Averages the positions and texture coordinates of the n vertices named by p; n is 3 or 4.
Vec3 Mean(const std::vector<CLSystemVertex>& v, const int32_t* p, int32_t n, double& u, double& w) {
  Vec3 c;
  u = w = 0.0;
  for (int32_t i = 0; i < n; ++i) {
    c = c + v[static_cast<size_t>(p[i])].position;
    u += v[static_cast<size_t>(p[i])].u;
    w += v[static_cast<size_t>(p[i])].v;
  }
  u /= n;
  w /= n;
  return c * (1.0 / n);
}

}  // namespace

const CLSystemShape::Rule* CLSystemShape::FindRule(int32_t number) const {
  // Numbers naming no rule (yet) count as none.
  if (number < 1 || static_cast<size_t>(number) > m_rules.size()) return nullptr;
  return &m_rules[static_cast<size_t>(number) - 1];
}

// Group layout: g0 picks the pattern family (3 gives triangle patterns 0 to 2, any other value
// gives quad patterns 3 to 7); g1 is the pattern. g2 to g4 are the offset p and g8 the size a, in
// thousandths. g5 to g7 are a rotation vector; g9 and g10 are texture shifts in thousandths; g11
// to g15 are child slots 1 to 5.
void CLSystemShape::AddRule(const int32_t (&g)[17], size_t number) {
  Rule& rule = m_rules[number - 1];
  rule = Rule{};
  // Quad patterns count from 3; a saturated pattern must not overflow.
  const int64_t type = g[0] == 3 ? g[1] : int64_t{g[1]} + 3;
  const Vec3 p{g[2] * 0.001, g[3] * 0.001, g[4] * 0.001};
  const Vec3 r{static_cast<double>(g[5]), static_cast<double>(g[6]), static_cast<double>(g[7])};
  const double a = g[8] * 0.001;
  rule.du = g[9] * 0.001;
  rule.dv = g[10] * 0.001;
  const int32_t c[6] = {0, g[11], g[12], g[13], g[14], g[15]};
  const auto offsets = [&](std::initializer_list<Vec3> list) {
    rule.newVertices = 0;
    for (const Vec3& o : list) rule.offsets[rule.newVertices++] = p + o;
  };
  const double h = kSqrt3 / 6.0, t = kSqrt3 / 3.0;
  switch (type) {
    // Triangle fan: one vertex at p, with three triangles to it.
    case 0:
      offsets({{}});
      SetChildren(rule, {{3, {0, 1, 4}, 2}, {3, {1, 2, 4}, 3}, {3, {2, 0, 4}, 4}}, c);
      break;
    // An inner triangle of side a around p, joined to the outer edges by three quads. The inner
    // triangle takes slot 1.
    case 1:
      offsets({Vec3{-0.5, -h, 0} * a, Vec3{0.5, -h, 0} * a, Vec3{0, t, 0} * a});
      SetChildren(
          rule,
          {{4, {0, 1, 5, 4}, 2}, {4, {1, 2, 6, 5}, 3}, {4, {2, 0, 4, 6}, 4}, {3, {4, 5, 6}, 1}}, c);
      break;
    // The inner triangle turned corner-down, giving seven triangles. The three between inner
    // corners and outer edges take no rule.
    case 2:
      offsets({Vec3{0, -t, 0} * a, Vec3{0.5, h, 0} * a, Vec3{-0.5, h, 0} * a});
      SetChildren(rule,
                  {{3, {0, 1, 4}, 2},
                   {3, {1, 5, 4}, 0},
                   {3, {1, 2, 5}, 3},
                   {3, {2, 6, 5}, 0},
                   {3, {2, 0, 6}, 4},
                   {3, {0, 4, 6}, 0},
                   {3, {4, 5, 6}, 1}},
                  c);
      break;
    case 3:
      offsets({{}});
      SetChildren(rule,
                  {{3, {0, 1, 4}, 2}, {3, {1, 2, 4}, 3}, {3, {2, 3, 4}, 4}, {3, {3, 0, 4}, 5}}, c);
      break;
    // Two vertices a apart along the first edge give quads on the first and third edges and
    // triangles on the other two. Pattern 5 splits across the first edge instead.
    case 4:
      offsets({Vec3{-0.5 * a, 0, 0}, Vec3{0.5 * a, 0, 0}});
      SetChildren(
          rule, {{4, {0, 1, 5, 4}, 2}, {3, {1, 2, 5}, 3}, {4, {2, 3, 4, 5}, 4}, {3, {3, 0, 4}, 5}},
          c);
      break;
    case 5:
      offsets({Vec3{0, -0.5 * a, 0}, Vec3{0, 0.5 * a, 0}});
      SetChildren(
          rule, {{4, {1, 2, 5, 4}, 2}, {3, {0, 1, 4}, 3}, {4, {3, 0, 4, 5}, 4}, {3, {2, 3, 5}, 5}},
          c);
      break;
    // An inner square of side a around p: four border quads plus the inner quad, which takes slot
    // 1.
    case 6:
    case 7:
      offsets({Vec3{-0.5, -0.5, 0} * a, Vec3{0.5, -0.5, 0} * a, Vec3{0.5, 0.5, 0} * a,
               Vec3{-0.5, 0.5, 0} * a});
      SetChildren(rule,
                  {{4, {0, 1, 5, 4}, 2},
                   {4, {1, 2, 6, 5}, 3},
                   {4, {2, 3, 7, 6}, 4},
                   {4, {3, 0, 4, 7}, 5},
                   {4, {4, 5, 6, 7}, 1}},
                  c);
      break;
    default:
      break;  // no new vertices: polygons stay as they are
  }
  // The angle is |r|, converted with kDegToRad, and p is rotated along with the offsets. r = (0,
  // 0, 90) turns them about the rule's z axis, which Replace maps to the polygon's normal.
  const double angle = r.Length();
  if (angle != 0.0)
    for (int32_t k = 0; k < rule.newVertices; ++k)
      RotateAboutAxis(rule.offsets[k], r * (1.0 / angle), angle * kDegToRad);
}

// A quad is split along its 0–2 diagonal. Normals are filled in at the end of Generate.
void CLSystemShape::Emit(const int32_t* polygon, int32_t size) {
  m_faces.push_back({{polygon[0], polygon[1], polygon[2]}, {}});
  if (size == 4) m_faces.push_back({{polygon[0], polygon[2], polygon[3]}, {}});
}

void CLSystemShape::Replace(const int32_t* polygon, int32_t size, int32_t ruleNumber,
                            int32_t depth) {
  const Rule* rule = FindRule(ruleNumber);
  // depth counts the levels already applied. With m_maxDepth 1, a seed (depth 0) is replaced once
  // and its children (depth 1) are emitted; m_maxDepth 0 leaves the seeds undivided.
  if (!rule || rule->newVertices == 0 || depth + 1 > m_maxDepth) {
    Emit(polygon, size);
    return;
  }
  // A rule naming vertices the polygon lacks (a quad rule on a triangle)
  // leaves it as it is.
  for (int32_t i = 0; i < rule->childCount; ++i)
    for (int32_t k = 0; k < rule->children[i].size; ++k) {
      const int32_t index = rule->children[i].index[k];
      if (index < 4 ? index >= size : index - 4 >= rule->newVertices) {
        Emit(polygon, size);
        return;
      }
    }
  // The count is checked only when a polygon is about to be divided, so the final count can pass
  // kFaceLimit by whatever is emitted after a check. m_limited makes the report go out once per
  // Generate.
  if (m_faces.size() >= kFaceLimit) {
    if (!m_limited)
      zvac::ZvSendReport(zvac::zvReportCheck, "LSystem",
                         "The shape is too large: the deepest polygons stay undivided.");
    m_limited = true;
    Emit(polygon, size);
    return;
  }

  // The polygon's frame: centre, first edge, normal, and its size.
  const Vec3 p0 = m_vertices[static_cast<size_t>(polygon[0])].position;
  const Vec3 p1 = m_vertices[static_cast<size_t>(polygon[1])].position;
  const Vec3 p2 = m_vertices[static_cast<size_t>(polygon[2])].position;
  double tu = 0.0, tv = 0.0;
  const Vec3 centre = Mean(m_vertices, polygon, size, tu, tv);
  const Vec3 e1 = (p1 - p0).Normalized();
  // For a triangle, w is an edge cross product; for a planar quad it is the diagonals' cross
  // product. Either way its length is twice the area.
  const Vec3 w = size == 3
                     ? (p1 - p0).Cross(p2 - p1)
                     : (p2 - p0).Cross(m_vertices[static_cast<size_t>(polygon[3])].position - p1);
  const Vec3 n = w.Normalized();
  const Vec3 e2 = n.Cross(e1);
  // A square of side 2 has diagonals (2, 2, 0) and (−2, 2, 0), so |w| = 8 and s = 2. A degenerate
  // polygon gives s = 0, which puts every new vertex at the centre.
  const double s = std::sqrt(w.Length() / 2.0);

  // New vertex k gets index first + k, which is where child index 4 + k maps below.
  const int32_t first = static_cast<int32_t>(m_vertices.size());
  for (int32_t k = 0; k < rule->newVertices; ++k) {
    const Vec3& o = rule->offsets[k];
    CLSystemVertex v;
    // Offset x runs along the first edge, y across it in the plane and z along the normal, all
    // scaled by s.
    v.position = centre + (e1 * o.x + e2 * o.y + n * o.z) * s;
    v.u = tu + rule->du;
    v.v = tv + rule->dv;
    m_vertices.push_back(v);
  }
  for (int32_t i = 0; i < rule->childCount; ++i) {
    const Child& child = rule->children[i];
    int32_t mapped[4] = {};
    for (int32_t k = 0; k < child.size; ++k)
      mapped[k] = child.index[k] < 4 ? polygon[child.index[k]] : first + child.index[k] - 4;
    // The rule pointer stays valid through the recursion because m_rules does not change until
    // Generate ends.
    if (child.rule)
      Replace(mapped, child.size, child.rule, depth + 1);
    else
      Emit(mapped, child.size);
  }
}

// Seed group: g0 is the front rule and g1 the back rule. g2 and g3 give every corner's texture
// coordinate in thousandths, and g4 is the corner count, with unscaled corner coordinates from g5.
// Counts other than 3 or 4 add nothing.
void CLSystemShape::AddSeed(const int32_t (&g)[17]) {
  const int32_t count = g[4];
  if (count != 3 && count != 4) return;
  const int32_t first = static_cast<int32_t>(m_vertices.size());
  for (int32_t k = 0; k < count; ++k) {
    CLSystemVertex v;
    v.position = {static_cast<double>(g[5 + 3 * k]), static_cast<double>(g[6 + 3 * k]),
                  static_cast<double>(g[7 + 3 * k])};
    v.u = g[2] * 0.001;
    v.v = g[3] * 0.001;
    m_vertices.push_back(v);
  }
  const int32_t front[4] = {first, first + 1, first + 2, first + 3};
  Replace(front, count, g[0], 0);
  // The back reuses the vertices in reverse order (1, 0, 2 or 1, 0, 3, 2), so its normal points
  // the other way.
  const int32_t back[4] = {first + 1, first, count == 3 ? first + 2 : first + 3, first + 2};
  Replace(back, count, g[1], 0);
}

bool CLSystemShape::Generate(const std::string& description, int32_t depth) {
  if (description.find('#') == std::string::npos || description.find('*') == std::string::npos)
    return false;
  m_maxDepth = depth;
  m_vertices.clear();
  m_faces.clear();
  m_rules.clear();
  m_limited = false;

  enum class Mode { None, Rule, Ignore, Seed } mode = Mode::None;
  bool inGroup = false;
  int32_t g[17] = {};
  int32_t index = 0;
  int64_t value = 0;
  bool negative = false;
  // store keeps at most 17 values per group and drops later ones. A '-' anywhere in a number makes
  // it negative.
  const auto store = [&] {
    if (index < 17) g[index] = static_cast<int32_t>(negative ? -value : value);
    value = 0;
    negative = false;
  };
  for (const char ch : description) {
    if (ch == '#') {
      // The new slot, numbered m_rules.size(), is filled by the next group. A '#' with no group
      // leaves a rule with no new vertices.
      m_rules.emplace_back();
      mode = Mode::Rule;
      inGroup = false;
    } else if (ch == '*') {
      mode = Mode::Seed;
      inGroup = false;
    } else if (ch == '(') {
      inGroup = true;
      std::fill(std::begin(g), std::end(g), 0);
      index = 0;
      value = 0;
      negative = false;
    } else if (!inGroup) {
      continue;
    } else if (ch >= '0' && ch <= '9') {
      // Ten digits or more saturate instead of overflowing.
      value = std::min<int64_t>(value * 10 + (ch - '0'), std::numeric_limits<int32_t>::max());
    } else if (ch == '-') {
      negative = true;
    } else if (ch == ',') {
      store();
      if (index < 17) ++index;
    } else if (ch == ')') {
      store();
      inGroup = false;
      if (mode == Mode::Rule) {
        AddRule(g, m_rules.size());
        // Further groups before the next '#' or '*' are skipped, whereas after '*' every group is
        // a seed.
        mode = Mode::Ignore;
      } else if (mode == Mode::Seed) {
        AddSeed(g);
      }
    }
  }
  m_rules.clear();

  for (CLSystemFace& f : m_faces) {
    const Vec3& a = m_vertices[static_cast<size_t>(f.index[0])].position;
    const Vec3& b = m_vertices[static_cast<size_t>(f.index[1])].position;
    const Vec3& c = m_vertices[static_cast<size_t>(f.index[2])].position;
    // The normal follows the winding, so the front and back of a seed face opposite ways.
    f.normal = (b - a).Cross(c - b).Normalized();
  }
  return true;
}

}  // namespace animator
