/*
 * A track keeps its clips in a doubly linked list sorted by start and hands the list nodes out as
 * the document's handles, checking each handle against the list before use. TimeIs follows a new
 * time by choosing the current clip. During playback FirstPass walks forward from that clip,
 * switches the active clip with Stop and Activate, and draws it with the time shifted by the
 * clip's offset; SecondPass then draws the same clip again. The object and background tracks
 * differ in which clip types they take and in how they wrap the object's drawing: the object track
 * scales the matrix, while the background track lends its own camera and light through the
 * RenderContext.
 */
#include "animator/AnimTracks.h"

#include <GL/gl.h>

#include <new>

#include "interfaces/ZvGuids.h"
#include "zvac/ZvException.h"

namespace animator {

using quillet::IArrangeObj;
using quillet::UNIPARAM;
using quillet::ZVGUID;

CAnimTrack::CAnimTrack() {
  // Makes a getter and setter pair bound to one int32_t member through a member pointer, so each
  // integer parameter takes a single line below.
  auto integer = [this](int32_t CAnimTrack::*member) {
    return std::make_pair([this, member](UNIPARAM& v) { v.iValue = this->*member; },
                          [this, member](const UNIPARAM& v) { this->*member = v.iValue; });
  };
  // The parameters are added in this order: mute, stereo, ring buffer, buffer length, buffer
  // address, scale.
  auto [getMute, setMute] = integer(&CAnimTrack::m_mute);
  AddParam(quillet::PT_INTEGER, "Mute", quillet::GUID_FeedMute, getMute, setMute);
  auto [getStereo, setStereo] = integer(&CAnimTrack::m_stereo);
  AddParam(quillet::PT_INTEGER, "Stereo", quillet::GUID_FeedStereo, getStereo, setStereo);
  auto [getRing, setRing] = integer(&CAnimTrack::m_ringBuffer);
  AddParam(quillet::PT_INTEGER, "Ringbuffer", quillet::GUID_FeedRingBuffer, getRing, setRing);
  auto [getLength, setLength] = integer(&CAnimTrack::m_bufferLength);
  AddParam(quillet::PT_INTEGER, "Bufferlen", quillet::GUID_FeedBufferLength, getLength, setLength);
  // The buffer address is held as a pointer, so it gets its own accessors instead of the integer
  // helper.
  AddParam(
      quillet::PT_ADDRESS, "Bufferadress", quillet::GUID_FeedBufferAddress,
      [this](UNIPARAM& v) { v.address = m_bufferAddress; },
      [this](const UNIPARAM& v) { m_bufferAddress = v.address; });
  AddParam(
      quillet::PT_DOUBLE, "Skalierung", quillet::GUID_TrackScale3D,
      [this](UNIPARAM& v) { v.dValue = m_scale; },
      [this](const UNIPARAM& v) { m_scale = v.dValue; });
}

CAnimTrack::~CAnimTrack() {
  // EmptyChildren frees every node, and no object is told to stop here.
  m_active = nullptr;
  EmptyChildren();
}

// Handles are node pointers, and a handle counts only when it is found in this track's list; an
// unknown handle gives null, and each caller then returns its neutral value.
ClipNode* CAnimTrack::NodeOf(void* handle) const {
  for (ClipNode* n = m_first; n; n = n->next)
    if (n == handle) return n;
  return nullptr;
}

IArrangeObj* CAnimTrack::ModuleSpecific16(void* handle) {
  ClipNode* n = NodeOf(handle);
  return n ? n->object : nullptr;
}

// A negative index gives the last clip, and an index past the end also stops at the last clip:
// with clips A, B, C, index 7 gives C. The result is null only when the track is empty.
void* CAnimTrack::GetChildPos(int index) {
  if (!m_first) return nullptr;
  if (index < 0) return m_last;
  ClipNode* n = m_first;
  for (int i = 0; i < index && n->next; ++i) n = n->next;
  return n;
}

double CAnimTrack::GetLength(void* handle) {
  ClipNode* n = NodeOf(handle);
  return n ? n->length : 0.0;
}

double CAnimTrack::GetPosition(void* handle) {
  ClipNode* n = NodeOf(handle);
  return n ? n->start : 0.0;
}

double CAnimTrack::GetOffset(void* handle) {
  ClipNode* n = NodeOf(handle);
  return n ? n->offset : 0.0;
}

// Uses the end of the clip with the latest start: a last clip at 12 with length 4 gives 16.
double CAnimTrack::GetTotalLength() { return m_last ? m_last->start + m_last->length : 0.0; }

// Walks to the first node whose start is not less than the new one and links before it, which
// keeps the list sorted by start; with starts 0 and 4, a new clip at 4 goes before the existing
// clip at 4.
void CAnimTrack::Link(ClipNode* node) {
  ClipNode* before = m_first;
  while (before && before->start < node->start) before = before->next;
  node->next = before;
  node->prev = before ? before->prev : m_last;
  (node->prev ? node->prev->next : m_first) = node;
  (before ? before->prev : m_last) = node;
  ++m_count;
}

void CAnimTrack::Unlink(ClipNode* node) {
  (node->prev ? node->prev->next : m_first) = node->next;
  (node->next ? node->next->prev : m_last) = node->prev;
  node->prev = node->next = nullptr;
  --m_count;
}

void* CAnimTrack::InsertArrangeObj(IArrangeObj* child, double position, double length,
                                   double offset) {
  // A failed allocation is reported and thrown as the module's out-of-memory exception instead of
  // returning null.
  ClipNode* node = new (std::nothrow) ClipNode;
  if (!node) {
    zvac::CZvNoMemoryException e;
    e.Report(0);
    throw e;
  }
  node->object = child;
  // A child that is not an animator object stays in the list and counts for lengths, but it is not
  // drawn, activated or stopped.
  node->drawn = dynamic_cast<CAnimArrangeObj*>(child);
  node->start = position;
  node->length = length;
  node->offset = offset;
  Link(node);
  // Re-evaluates the current and active clip at the stored time, since the new clip may lie under
  // it.
  TimeIs(m_time);
  return node;
}

void CAnimTrack::MoveArrangeObj(void* handle, double position, double length, double offset) {
  ClipNode* node = NodeOf(handle);
  if (!node) return;
  // Current steps back to the predecessor before the node leaves the list, so it does not point at
  // the node while it is unlinked; TimeIs then picks the clip again.
  if (m_current == node) m_current = node->prev;
  Unlink(node);
  node->start = position;
  node->length = length;
  node->offset = offset;
  Link(node);
  TimeIs(m_time);
}

void* CAnimTrack::MoveArrangeObjToOther(void* handle, IArrangeObj* newParent, double position) {
  ClipNode* node = NodeOf(handle);
  if (!node || !newParent) return nullptr;
  // The clip is inserted into the new parent first and removed here only when that insertion
  // returned a handle, so a refused move leaves the clip in place and returns null.
  void* moved = newParent->InsertArrangeObj(node->object, position, node->length, node->offset);
  if (moved) RemoveArrangeObj(node);
  return moved;
}

void CAnimTrack::RemoveArrangeObj(void* handle) {
  ClipNode* node = NodeOf(handle);
  if (!node) return;
  if (m_current == node) m_current = node->prev;
  if (m_active == node) {
    // Its object hears that it is no longer drawn while it still exists.
    m_active = nullptr;
    if (node->drawn) node->drawn->Stop();
  }
  Unlink(node);
  delete node;
  TimeIs(m_time);
}

void CAnimTrack::EmptyChildren() {
  ClipNode* n = m_first;
  while (n) {
    ClipNode* next = n->next;
    delete n;
    n = next;
  }
  m_first = m_last = m_current = m_active = nullptr;
  m_count = 0;
}

int CAnimTrack::ArrangeObjDropable(const ZVGUID& type) { return Accepts(type) ? 1 : 0; }

bool CAnimTrack::AcceptsObject(IArrangeObj* obj) const {
  if (!obj) return false;
  ZVGUID type;
  obj->GetGUID(type);
  return Accepts(type);
}

int CAnimTrack::ModuleSpecific32(IArrangeObj* obj) { return AcceptsObject(obj) ? 1 : 0; }

void CAnimTrack::TimeIs(double t) {
  ClipNode* startNode = m_current;
  // The search starts at the current clip, except when there is none, when the time moved forward
  // past the stored time, or when the time lies before the current clip's start; in those cases it
  // starts at the first clip.
  if (!m_current || t > m_time || t < m_current->start) startNode = m_first;
  m_time = t;
  m_current = startNode;
  // A clip that has already ended moves current to its successor, and a clip that has already
  // started becomes current. With clips 0–4 and 4–8, t = 5 ends on the second clip and t = 9
  // leaves current null. With a gap (0–2, 4–8), t = 3 makes the second clip current although it
  // has not begun.
  for (ClipNode* n = startNode; n; n = n->next) {
    if (t >= n->start + n->length)
      m_current = n->next;
    else if (t > n->start)
      m_current = n;
  }
  // The active clip keeps its place only when the current clip lies under the time and is the
  // active one; otherwise the active clip is stopped and cleared.
  const bool under = m_current && m_current->start <= t && t < m_current->start + m_current->length;
  if (under && m_current == m_active) return;
  // The clip that was drawn is left: its object hears it now, before the
  // next first pass activates the new one.
  if (m_active && m_active->drawn) m_active->drawn->Stop();
  m_active = nullptr;
}

void CAnimTrack::CopyAudioFeed(RenderContext& c) const {
  // The five words go in the order the RenderContext lists them, with the address written as a
  // 32-bit integer.
  c.audioFeed[0] = static_cast<int32_t>(reinterpret_cast<std::intptr_t>(m_bufferAddress));
  c.audioFeed[1] = m_bufferLength;
  c.audioFeed[2] = m_unsetWord;
  c.audioFeed[3] = m_stereo;
  c.audioFeed[4] = m_ringBuffer;
}

void CAnimTrack::FirstPass(RenderContext& c) {
  // When there is no current clip, or the current clip starts later than the frame time, the track
  // draws the empty scene.
  if (!m_current || m_current->start > c.time) return DrawEmpty(c);
  while (m_current->next && m_current->next->start <= c.time) m_current = m_current->next;
  // If the clip reached has already ended, as in a gap or after the last clip, current is cleared
  // until TimeIs sets it again.
  if (m_current->start + m_current->length <= c.time) {
    m_current = nullptr;
    return DrawEmpty(c);
  }
  // A mute value of 1 draws the empty scene instead of the clip.
  if (m_mute == 1) return DrawEmpty(c);
  CopyAudioFeed(c);
  // On a change of clip the old object hears Stop before the new one hears Activate, both within
  // this first pass.
  if (m_active != m_current) {
    if (m_active && m_active->drawn) m_active->drawn->Stop();
    m_active = m_current;
    if (m_current->drawn) ActivateClip(m_current->drawn, c);
  }
  const double time = c.time;
  // The object sees the song time shifted by its clip's offset: time 10 with offset 2 gives 12.
  // The frame time is restored afterwards, so later tracks see it unshifted.
  c.time += m_current->offset;
  if (m_current->drawn) DrawClip(m_current->drawn, c);
  c.time = time;
}

void CAnimTrack::SecondPass(RenderContext& c) {
  ClipNode* n = m_current;
  // The second pass draws only when the current clip lies under the time and mute is 0, and it
  // never switches the active clip.
  if (!n || !(n->start <= c.time && c.time < n->start + n->length) || m_mute != 0) return;
  CopyAudioFeed(c);
  const double time = c.time;
  c.time += n->offset;
  if (n->drawn) DrawClipSecond(n->drawn, c);
  c.time = time;
}

void CAnimTrack::StopObject() {
  if (m_active && m_active->drawn) m_active->drawn->Stop();
}

// ---------------------------------------------------------------- object track

void CAnimObjTrack::GetGUID(ZVGUID& id) { id = quillet::GUID_AnimObjTrack; }

// Only the foreground clip types are taken; this same test decides drops, property checks and
// previews.
bool CAnimObjTrack::Accepts(const ZVGUID& type) const {
  return type == quillet::GUID_3DSClip || type == quillet::GUID_StarsClip ||
         type == quillet::GUID_TunnelClip || type == quillet::GUID_LSystemClip;
}

void CAnimObjTrack::PreviewFirst(CAnimArrangeObj* object, RenderContext& c) {
  // An object of a type this track does not take draws nothing.
  if (!AcceptsObject(object)) return;
  glPushMatrix();
  glScaled(Scale(), Scale(), Scale());
  DrawClip(object, c);
  glPopMatrix();
}

void CAnimObjTrack::PreviewSecond(CAnimArrangeObj* object, RenderContext& c) {
  if (!AcceptsObject(object)) return;
  glPushMatrix();
  glScaled(Scale(), Scale(), Scale());
  DrawClipSecond(object, c);
  glPopMatrix();
}

// The object draws inside its own matrix push and pop, scaled by the track's scale parameter, so
// its transforms do not reach the next track.
void CAnimObjTrack::DrawClip(CAnimArrangeObj* object, RenderContext& c) {
  glPushMatrix();
  glScaled(Scale(), Scale(), Scale());
  object->Draw(c);
  glPopMatrix();
}

void CAnimObjTrack::ActivateClip(CAnimArrangeObj* object, RenderContext& c) { object->Activate(c); }

void CAnimObjTrack::DrawClipSecond(CAnimArrangeObj* object, RenderContext& c) {
  object->DrawSecond(c);
}

// ---------------------------------------------------------------- background track

CAnimBackTrack::CAnimBackTrack() {
  // The empty scene is seen from (0, 0, 100) with a 90 degree field of view and lit from (0, 1000,
  // 1000) along (0, -1, -1).
  m_emptyCamera.position = {0.0, 0.0, 100.0};
  m_emptyCamera.fieldOfView = 90.0;
  m_emptyLight.position = {0.0, 1000.0, 1000.0};
  m_emptyLight.direction = {0.0, -1.0, -1.0};
  m_clipCamera.fieldOfView = 45.0;
}

void CAnimBackTrack::GetGUID(ZVGUID& id) { id = quillet::GUID_AnimBackTrack; }

bool CAnimBackTrack::Accepts(const ZVGUID& type) const {
  return type == quillet::GUID_FluidsClip || type == quillet::GUID_SkyboxClip ||
         type == quillet::GUID_SkywallClip;
}

void CAnimBackTrack::PreviewFirst(CAnimArrangeObj* object, RenderContext& c) {
  // Previewing an object of a type this track does not take shows the empty scene instead.
  if (AcceptsObject(object))
    DrawClip(object, c);
  else
    DrawEmpty(c);
}

void CAnimBackTrack::PreviewSecond(CAnimArrangeObj* object, RenderContext& c) {
  if (AcceptsObject(object)) DrawClipSecond(object, c);
}

void CAnimBackTrack::DrawClip(CAnimArrangeObj* object, RenderContext& c) {
  // The clip camera and light are put into the context before the object draws. The frame passes
  // one context through all tracks, so the object tracks drawn after the background see them too.
  c.camera = &m_clipCamera;
  c.light = &m_clipLight;
  object->Draw(c);
}

void CAnimBackTrack::ActivateClip(CAnimArrangeObj* object, RenderContext& c) {
  c.camera = &m_clipCamera;
  c.light = &m_clipLight;
  object->Activate(c);
}

void CAnimBackTrack::DrawClipSecond(CAnimArrangeObj* object, RenderContext& c) {
  object->DrawSecond(c);
}

void CAnimBackTrack::DrawEmpty(RenderContext& c) { DrawEmptyScene(c, m_emptyCamera, m_emptyLight); }

}  // namespace animator
