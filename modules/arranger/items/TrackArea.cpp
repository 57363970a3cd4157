/*
 * The track area: the node whose children are the document's tracks, one track height apart and
 * kept sorted by top, next to a separate song order of handles. Inserting and removing tracks note
 * a scene change, keep rows and song order in step, tell the crossing decorations and call Layout,
 * which resizes the area and its border and rebuilds the number column. Configured orders and
 * shown types move and hide tracks by type. A flash cascade starts each track's staggered flash
 * and turns the area through the projection while it runs; when nothing moves, Draw can record the
 * window pixels that opaque track backs cover. FindLaneAt resolves a point to a lane and the clips
 * near it.
 */
#include "arranger/items/TrackArea.h"

#include <GL/gl.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>

#include "arranger/ArrangerResources.h"
#include "arranger/items/ClipLane.h"
#include "arranger/items/TrackDescriptions.h"
#include "arranger/items/TrackItems.h"
#include "arranger/items/TrackNumberColumn.h"
#include "arranger/view/Decorations.h"
#include "arranger/view/SceneChanges.h"
#include "arranger/view/SceneContext.h"
#include "gltoolkit/nodes/GLRoot.h"
#include "interfaces/ZvGuids.h"

namespace plivor {

// Exact, case-sensitive match against the six names; an unknown name leaves type untouched and
// gives false.
bool TrackTypeByName(const std::string& name, quillet::ZVGUID& type) {
  static const struct {
    const char* name;
    const quillet::ZVGUID& type;
  } names[] = {{"Audio", quillet::GUID_AudioTrack},       {"Hyper", quillet::GUID_HyperTrack},
               {"Drum", quillet::GUID_DrumTrack},         {"Bass", quillet::GUID_BassTrack},
               {"AnimBack", quillet::GUID_AnimBackTrack}, {"AnimObj", quillet::GUID_AnimObjTrack}};
  for (const auto& n : names) {
    if (name == n.name) {
      type = n.type;
      return true;
    }
  }
  return false;
}

// ---------------------------------------------------------------- orders

bool CTrackOrderList::ConfigureOwn(CTextConfig* section, CTextureManager*) {
  // Each call starts from an empty list; a null section leaves it empty.
  m_orders.clear();
  if (!section) return true;
  // Each sub-section is one order, numbered in the sequence the sub-sections appear.
  for (CTextConfig* sub = section->FirstSection(); sub; sub = section->NextSection()) {
    Order order;
    for (const TrackTypeKey& k : ConstantsTrackTypeKeys()) {
      if (!sub->HasKey(k.name)) continue;
      const Float2 v = sub->GetVector2(k.name);
      // Component 0 truncated is the sort key and a nonzero component 1 means shown: (2.7, 1)
      // gives key 2, shown. Types missing from the sub-section are not in the order.
      order.push_back({*k.type, v[1] != 0.0f, static_cast<int32_t>(std::trunc(v[0]))});
    }
    // Stable, so entries with equal keys keep ConstantsTrackTypeKeys' order.
    std::stable_sort(order.begin(), order.end(),
                     [](const Entry& a, const Entry& b) { return a.key < b.key; });
    m_orders.push_back(std::move(order));
  }
  return true;
}

const CTrackOrderList::Order* CTrackOrderList::At(int32_t mode) const {
  // Out-of-range modes give null, which ApplyOrder treats as no order.
  if (mode < 0 || mode >= GetCount()) return nullptr;
  return &m_orders[static_cast<size_t>(mode)];
}

// ---------------------------------------------------------------- area

namespace {

// Where Draw writes the opaque backs; while null, nothing is recorded.
std::vector<CTrackArea::PixelRect>* g_recordedBacks = nullptr;

// A texture whose every texel has alpha 1: one stored without alpha. The
// binding is left as it was.
bool TextureWithoutAlpha(int32_t texture) {
  // Ids of 0 or below give false, so an untextured back is never recorded.
  if (texture <= 0) return false;
  GLint bound = 0;
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
  glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(texture));
  // Starts at -1, so a query that writes nothing does not count as a texture without alpha.
  GLint alphaBits = -1;
  glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_ALPHA_SIZE, &alphaBits);
  glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(bound));
  return alphaBits == 0;
}

// Window places of world points under the current matrices and viewport.
class CWindowProjection {
 public:
  CWindowProjection() {
    glGetDoublev(GL_MODELVIEW_MATRIX, m_model.data());
    glGetDoublev(GL_PROJECTION_MATRIX, m_projection.data());
    glGetIntegerv(GL_VIEWPORT, m_viewport.data());
  }

  // The pixels whose centres lie inside the projected rect at least one
  // pixel from its edges: what the rect covers whatever the rasteriser
  // rounds. False when the rect does not project to an upright rectangle
  // or covers no such pixel.
  bool InnerPixels(const CGLRect& r, float depth, CTrackArea::PixelRect& pixels) const {
    std::array<double, 2> corners[4];
    // Corners 0 and 1 share x0, 2 and 3 share x1, 0 and 3 share y0, 1 and 2 share y1; the upright
    // test pairs them the same way.
    const float xs[4] = {r.x0, r.x0, r.x1, r.x1}, ys[4] = {r.y0, r.y1, r.y1, r.y0};
    for (size_t i = 0; i < 4; ++i)
      if (!Project(xs[i], ys[i], depth, corners[i])) return false;
    // Upright: the corners pair up on two columns and two rows.
    constexpr double kSlack = 1e-3;
    if (std::fabs(corners[0][0] - corners[1][0]) > kSlack ||
        std::fabs(corners[2][0] - corners[3][0]) > kSlack ||
        std::fabs(corners[0][1] - corners[3][1]) > kSlack ||
        std::fabs(corners[1][1] - corners[2][1]) > kSlack)
      return false;
    // Kept inside the viewport, where the window's pixels are.
    const double left = std::max(std::min(corners[0][0], corners[2][0]), double(m_viewport[0]));
    const double right =
        std::min(std::max(corners[0][0], corners[2][0]), double(m_viewport[0] + m_viewport[2]));
    const double bottom = std::max(std::min(corners[0][1], corners[1][1]), double(m_viewport[1]));
    const double top =
        std::min(std::max(corners[0][1], corners[1][1]), double(m_viewport[1] + m_viewport[3]));
    // A rect outside the viewport, or with no area inside it, leaves no pixels.
    if (!(left < right && bottom < top)) return false;
    // Centres c + 0.5 inside [left, right): c from ceil(left - 0.5) to
    // ceil(right - 0.5) - 1; one pixel more off each side.
    pixels = {
        static_cast<int>(std::ceil(left - 0.5)) + 1, static_cast<int>(std::ceil(bottom - 0.5)) + 1,
        static_cast<int>(std::ceil(right - 0.5)) - 2, static_cast<int>(std::ceil(top - 0.5)) - 2};
    // Example: left 10.3 and right 20.7 give centres in columns 10 to 20, and trimming one column
    // off each side leaves 11 to 19; a span too narrow for the trim gives false.
    return pixels.x0 <= pixels.x1 && pixels.y0 <= pixels.y1;
  }

 private:
  bool Project(float x, float y, float z, std::array<double, 2>& window) const {
    std::array<double, 4> eye{}, clip{};
    // eye = model · (x, y, z, 1), read from the column-major array GL returns.
    for (size_t i = 0; i < 4; ++i)
      eye[i] = m_model[i] * x + m_model[4 + i] * y + m_model[8 + i] * z + m_model[12 + i];
    for (size_t i = 0; i < 4; ++i)
      clip[i] = m_projection[i] * eye[0] + m_projection[4 + i] * eye[1] +
                m_projection[8 + i] * eye[2] + m_projection[12 + i] * eye[3];
    // A point at or behind the eye (w not positive) or with a NaN w has no window place.
    if (!(clip[3] > 0)) return false;
    // Normalised coordinates in [-1, 1] are mapped onto the viewport, so 0 lands on its centre.
    window = {m_viewport[0] + (clip[0] / clip[3] + 1) * m_viewport[2] / 2,
              m_viewport[1] + (clip[1] / clip[3] + 1) * m_viewport[3] / 2};
    // Rejects the infinities a tiny w can produce.
    return std::isfinite(window[0]) && std::isfinite(window[1]);
  }

  std::array<double, 16> m_model{}, m_projection{};
  std::array<GLint, 4> m_viewport{};
};

}  // namespace

CTrackArea::CTrackArea(const CArrangerResources& constants) : m_constants(constants) {}

CTrackArea::~CTrackArea() {
  // The tracks belong to the document: out of the list, not deleted.
  while (!m_children.empty()) RemoveChildAt(GetTrackCnt() - 1, true);
}

float CTrackArea::TrackHeight() const { return m_constants.m_trackHeight; }

bool CTrackArea::OnCreate() {
  m_widthAtCreation = m_rect.x1 - m_rect.x0;
  return true;
}

void CTrackArea::PlaceTrack(CGLNode* track, int32_t row) {
  // The row gives the y range: row 3 at height 40 spans 120 to 160, across the full width of the
  // area.
  const float h = TrackHeight();
  track->Create(m_rect.x0, static_cast<float>(row) * h, m_rect.x1, static_cast<float>(row + 1) * h,
                this, -1, false);
}

void* CTrackArea::InsertTrack(quillet::IArrangeObj* facet, int32_t index) {
  // Noted even when facet is null.
  NoteSceneChange();
  if (!facet) return nullptr;
  CArrangeItem* track = FromFacet(facet);
  track->SetContext(m_context);
  // GetTrackCnt is read before PlaceTrack creates the track under this node, so index -1 puts it
  // in the row after the last one.
  PlaceTrack(track, index < 0 ? GetTrackCnt() : index);
  // For an explicit row the children are resorted by top, so the child order follows the rows.
  if (index >= 0) SortByTop();
  std::erase(m_songOrder, facet);  // a facet placed anew holds one place
  // PutInSong clamps the index; -1 appends.
  PutInSong(facet, index);
  if (m_crosses) m_crosses->AddTrack();
  Layout();
  track->NotePendingInsert();
  return facet;
}

void CTrackArea::RemoveTrack(void* handle) {
  NoteSceneChange();
  std::erase(m_songOrder, handle);
  CArrangeItem* track = FromHandle(handle);
  if (!track) return;
  const int32_t index = IndexOfChild(track);
  // An index past the tracks means the handle is not a child here; it has already left the song
  // order.
  if (index >= GetTrackCnt()) return;
  const float height = track->m_rect.y1 - track->m_rect.y0;
  track->Detach();
  RemoveChildAt(index, true);
  // The tracks below close the gap: removing a track 40 high moves the one at 160 up to 120.
  for (int32_t i = index; i < GetTrackCnt(); ++i)
    m_children[static_cast<size_t>(i)]->MoveBy(0.0f, -height);
  if (m_crosses) m_crosses->RemoveTrack();
  Layout();
}

void CTrackArea::RemoveAllTracks() {
  NoteSceneChange();
  m_songOrder.clear();
  CArrangeItem::ModuleSpecific15();
  Layout();
  if (m_crosses) m_crosses->Rebuild();
}

int32_t CTrackArea::SongIndexOf(void* handle) const {
  const auto at = std::find(m_songOrder.begin(), m_songOrder.end(), handle);
  // Unknown handles report the track count, one past the last index.
  return at == m_songOrder.end() ? GetTrackCnt() : static_cast<int32_t>(at - m_songOrder.begin());
}

void CTrackArea::MoveInSong(void* handle, int32_t index) {
  const auto at = std::find(m_songOrder.begin(), m_songOrder.end(), handle);
  // Unknown handles are not added.
  if (at == m_songOrder.end()) return;
  m_songOrder.erase(at);
  PutInSong(handle, index);
}

void CTrackArea::PutInSong(void* handle, int32_t index) {
  // A negative index appends and one past the end is clamped: with 3 handles, index 7 inserts at
  // 3.
  const size_t place =
      index < 0 ? m_songOrder.size() : std::min(static_cast<size_t>(index), m_songOrder.size());
  m_songOrder.insert(m_songOrder.begin() + static_cast<std::ptrdiff_t>(place), handle);
}

quillet::IArrangeObj* CTrackArea::GetTrack(int32_t index) const {
  if (index < 0 || index >= GetTrackCnt()) return nullptr;
  return Facet(static_cast<CArrangeItem*>(m_children[static_cast<size_t>(index)]));
}

double CTrackArea::GetLength() {
  double length = 0.0;
  // The longest track's total length; 0 with no tracks.
  for (int32_t i = 0; i < GetTrackCnt(); ++i)
    length = std::max(length, GetTrack(i)->GetTotalLength());
  return length;
}

int32_t CTrackArea::IndexOfType(const quillet::ZVGUID& type) const {
  for (int32_t i = 0; i < GetTrackCnt(); ++i) {
    quillet::ZVGUID id;
    GetTrack(i)->GetGUID(id);
    if (id == type) return i;
  }
  // The first match in child order; -1 when no track has the type.
  return -1;
}

void CTrackArea::SortByTop() {
  // Stable, so tracks with equal tops keep their relative order.
  std::stable_sort(m_children.begin(), m_children.end(),
                   [](const CGLNode* a, const CGLNode* b) { return a->m_rect.y0 < b->m_rect.y0; });
}

void CTrackArea::Layout() {
  // An empty area keeps its creation width at zero height, so the parent's bounds still get a
  // width.
  if (m_children.empty())
    m_rect = {0.0f, 0.0f, m_widthAtCreation, 0.0f};
  else
    ChildrenBounds();
  if (m_parent) m_parent->ChildrenBounds();
  // The border grows by m_spaceLeft on both sides and by m_spaceTop above and below.
  m_border = {m_rect.x0 - m_constants.m_spaceLeft, m_rect.y0 - m_constants.m_spaceTop,
              m_rect.x1 + m_constants.m_spaceLeft, m_rect.y1 + m_constants.m_spaceTop};
  RequestRefresh(false, 0);
  // Rebuilt after the bounds change, so the number column follows the new rows.
  if (m_context && m_context->m_numberColumn) m_context->m_numberColumn->Rebuild();
}

void CTrackArea::StartFlashCascade(const CCascadeRecord& record) {
  const int32_t n = GetTrackCnt();
  const uint32_t now = zvac::TimeGetTime();
  for (int32_t i = 0; i < n; ++i) {
    auto* track = dynamic_cast<CTrackItem*>(m_children[static_cast<size_t>(i)]);
    if (!track) continue;
    CItemAnimation flash;
    flash.duration = record.duration;
    flash.effect = record.effect;
    flash.amplitude = record.amplitude;
    // place counts from firstIndex; tracks above it start at once.
    const int32_t place = i - record.firstIndex;
    // Example: delay 0, step 0.1, firstIndex 2 and maxSteps 3 give tracks 0 to 2 no delay, track 3
    // 0.1 s, track 4 0.2 s, and track 5 and later 0.3 s.
    flash.delay = record.delay + record.step * static_cast<float>(std::clamp(
                                                   place, 0, std::max(record.maxSteps, 0)));
    flash.startTick = now;
    // Tracks before firstIndex all get value 0, which effects 5 and 16 use for their side and
    // their seed.
    flash.value = std::max(place, 0);
    flash.offset = n;
    track->StartFlash(flash);
  }
  m_cascade = record;
  // Lengthened by one step per drawn node, so the turn runs past the later flashes: a duration of
  // 0.7, a step of 0.1 and 5 drawn nodes give 1.2 s.
  m_cascade.duration += static_cast<float>(m_drawList.size()) * record.step;
  m_cascadeRunning = true;
}

void CTrackArea::Invalidate(int32_t flags) {
  // Bit 1 only stops the cascade; the base's invalidation is not run for that call.
  if (flags & 1) {
    m_cascadeRunning = false;
    return;
  }
  CArrangeItem::Invalidate(flags);
}

// Kept until changed: every later Draw fills this vector until null is passed.
void CTrackArea::RecordOpaqueBacks(std::vector<PixelRect>* into) { g_recordedBacks = into; }

void CTrackArea::Draw() {
  // Filled before the cascade check; while a cascade runs, GetOpaqueBackPixels leaves it empty.
  if (g_recordedBacks) GetOpaqueBackPixels(*g_recordedBacks);
  if (!m_cascadeRunning) return;
  const float progress = m_cascade.Progress(zvac::TimeGetTime());
  // The cascade ends on the first frame its progress reaches 1, and no turn is applied on that
  // frame.
  if (progress >= 1.0f) {
    m_cascadeRunning = false;
    return;
  }
  // The whole area turns in the projection; the model view stays current.
  glMatrixMode(GL_PROJECTION);
  CItemAnimation::ApplyTurn(m_cascade.turnKind, m_cascade.amplitude, progress, m_visibleRect);
  glMatrixMode(GL_MODELVIEW);
}

void CTrackArea::ReadTrackOrders(CTextConfig* constants) {
  // Without the section the list is empty, so every ApplyOrder does nothing.
  m_orders.ConfigureOwn(constants ? constants->FindSection("Mix_TrackOrders") : nullptr, nullptr);
}

void CTrackArea::ApplyOrder(int32_t mode) {
  const CTrackOrderList::Order* order = m_orders.At(mode);
  if (!order) return;
  struct Target {
    CGLNode* track;
    bool shown;
  };
  std::vector<Target> targets;
  // Targets follow the order's key sequence, and a type with several tracks adds each one in child
  // order; tracks of types not in the order keep their place and their visibility.
  for (const CTrackOrderList::Entry& entry : *order) {
    for (int32_t i = 0; i < GetTrackCnt(); ++i) {
      quillet::ZVGUID id;
      GetTrack(i)->GetGUID(id);
      if (id == entry.type) targets.push_back({m_children[static_cast<size_t>(i)], entry.shown});
    }
  }
  std::vector<Float2> places;
  // The places are read before any move, because MoveTo changes the child rects read here; the
  // j-th target takes the j-th child's spot.
  for (size_t j = 0; j < targets.size(); ++j)
    places.push_back({m_children[j]->m_rect.x0, m_children[j]->m_rect.y0});
  for (size_t j = 0; j < targets.size(); ++j) {
    CGLNode* track = targets[j].track;
    if (track->m_rect.x0 != places[j][0] || track->m_rect.y0 != places[j][1])
      track->MoveTo(places[j][0], places[j][1]);
    track->m_visible = targets[j].shown;
  }
  // Resorted so the child order matches the new rows.
  SortByTop();
  Refresh(true, 0);
  if (m_context && m_context->m_numberColumn) m_context->m_numberColumn->Rebuild();
}

void CTrackArea::ApplyShownTypes(CTextConfig* section) {
  std::set<quillet::ZVGUID> shown;
  if (section) {
    // Keys that name no type are ignored; a null section hides every track.
    for (const char* key = section->FirstKey(); key; key = section->NextKey()) {
      quillet::ZVGUID type;
      if (TrackTypeByName(key, type) && section->GetBool(key)) shown.insert(type);
    }
  }
  for (int32_t i = 0; i < GetTrackCnt(); ++i) {
    quillet::ZVGUID id;
    GetTrack(i)->GetGUID(id);
    m_children[static_cast<size_t>(i)]->m_visible = shown.count(id) != 0;
  }
  // The draw list is gathered again for the last visible rect.
  GatherSortedByTop(m_visibleRect);
}

bool CTrackArea::ConfigureOwn(CTextConfig* section, CTextureManager*) {
  ApplyShownTypes(section ? section->FindSection("ShownTrackTypes") : nullptr);
  return true;
}

void CTrackArea::GatherChildrenInRect(const CGLRect& r) {
  m_visibleRect = r;
  GatherSortedByTop(r);
}

bool CTrackArea::FindLaneAt(float x, float y, void*& object, double& position,
                            std::vector<quillet::ArrangerObjectPair>& near) {
  const float h = TrackHeight();
  // x is kept inside the area.
  x = std::clamp(x, m_rect.x0, std::max(m_rect.x0, m_rect.x1));
  const float low = m_visibleRect.y0 + h, high = m_visibleRect.y1 - h;
  // y is kept one track height inside the visible rect: a visible span of 0 to 400 at height 40
  // keeps y within 40 to 360.
  y = std::max(low, std::min(y, high));
  CGLNode* lane = nullptr;
  // A hit with no lane among its ancestors has no target.
  if (!FindAncestorOfType(CClipLane::kAnyLane, HitTest(x, y), lane) || !lane) return false;
  Float2 point{x, y};
  // Snapped when the root is a CGLRoot; otherwise the raw point is used.
  if (auto* root = dynamic_cast<CGLRoot*>(GetRoot())) point = root->SnapPoint(x, y);
  position = point[0];
  // Drops at or past 0.125 before the area's right edge are refused.
  if (!(position < m_rect.x1 - 0.125)) return false;
  auto* item = dynamic_cast<CArrangeItem*>(lane);
  object = item ? item->GetDocObject() : nullptr;
  // 0.95 of the minimum distance: 0.75 gives 0.7125, so at position 4 the clips within 3.2875 to
  // 4.7125 are collected.
  const double d = 0.95 * m_constants.m_clipMinDistance;
  NodeList clips;
  lane->CollectChildrenInXRange(static_cast<float>(position - d), static_cast<float>(position + d),
                                clips);
  // Only arrange items are reported, and near is appended to, not cleared.
  for (CGLNode* clip : clips)
    if (auto* c = dynamic_cast<CArrangeItem*>(clip)) near.push_back(c->GetDocPair());
  return true;
}

void CTrackArea::GetOpaqueBackPixels(std::vector<PixelRect>& rects) const {
  rects.clear();
  // Nothing is recorded while the area is hidden, a cascade runs or nothing is drawn.
  if (!m_visible || m_cascadeRunning || m_drawList.empty()) return;
  // A flash moves its track and every one drawn after it.
  for (CGLNode* node : m_drawList) {
    const auto* track = dynamic_cast<const CTrackItem*>(node);
    if (track && track->IsFlashing()) return;
  }
  const CWindowProjection projection;
  // Each texture is queried from GL at most once per call.
  std::vector<std::pair<int32_t, bool>> opaque;  // textures asked about
  for (CGLNode* node : m_drawList) {
    const auto* track = dynamic_cast<const CTrackItem*>(node);
    if (!track || !track->m_visible) continue;
    const CGLQuad& back = track->GetBackQuad();
    // Only fully opaque colours count; a NaN alpha fails the test too.
    if (!(back.m_colour[3] >= 1.0f)) continue;
    auto known = std::find_if(opaque.begin(), opaque.end(),
                              [&](const auto& t) { return t.first == back.m_texture; });
    if (known == opaque.end())
      known = opaque.insert(opaque.end(), {back.m_texture, TextureWithoutAlpha(back.m_texture)});
    PixelRect pixels{};
    // The back needs both a texture without alpha and at least one inner pixel.
    if (known->second && projection.InnerPixels(back.m_rect, back.m_depth, pixels))
      rects.push_back(pixels);
  }
}

CGLRect CTrackArea::GetVisibleBounds() const {
  CGLRect bounds;
  // Covers every child, not only the drawn ones; hidden tracks are skipped.
  for (const CGLNode* track : m_children) {
    if (!track->m_visible) continue;
    bounds.x0 = std::min(bounds.x0, track->m_rect.x0);
    bounds.y0 = std::min(bounds.y0, track->m_rect.y0);
    bounds.x1 = std::max(bounds.x1, track->m_rect.x1);
    bounds.y1 = std::max(bounds.y1, track->m_rect.y1);
  }
  return bounds;
}

}  // namespace plivor
