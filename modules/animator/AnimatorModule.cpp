/*
 * Runs the animator as a display module. It keeps one background track and an ordered list of
 * object tracks, creates and destroys the clip and texture objects the document asks for, and
 * holds the module parameters: a resource file and an object folder, both kept relative to a home
 * folder, and the ambient and diffuse colour channels. The player receives transport calls, and
 * calls arriving off the module's thread publish time requests that the next FrameProcedure takes.
 * Each frame advances the song position by elapsed milliseconds times tempo and wraps it at the
 * loop end. It then builds one RenderContext and runs every first pass before any second pass, or
 * draws a preview instead.
 */
#include "animator/AnimatorModule.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>

#include "animator/TextureObj.h"
#include "animator/objects/Anim3DSObject.h"
#include "animator/objects/AnimFleisch.h"
#include "animator/objects/AnimFluids.h"
#include "animator/objects/AnimLSystem.h"
#include "animator/objects/AnimSkybox.h"
#include "animator/objects/AnimSkywall.h"
#include "animator/objects/AnimSterne.h"
#include "interfaces/ZvGuids.h"
#include "zvac/ZvClock.h"
#include "zvac/ZvLibrary.h"
#include "zvac/files/ZvFile.h"

namespace animator {

using quillet::IArrangeObj;
using quillet::UNIPARAM;
using quillet::ZVGUID;

namespace {

// Each row refers to an identifier object by reference, so that object has to live as long as the
// table.
struct ParamEntry {
  const ZVGUID& id;
  const char* name;
};

// The row index is the parameter index: 0 is the resource file, 1 the object folder, 2 to 4 the
// ambient channels and 5 to 7 the diffuse channels, as GetParamByIndex and SetParamByIndex expect.
const ParamEntry kParams[8] = {
    {quillet::GUID_BitmapResourceFile, "Bitmap Resource Datei"},
    {quillet::GUID_ObjectPath, "Pfad f\xFCr Objekte"},
    {quillet::GUID_AmbientRed, "Ambient Rot"},
    {quillet::GUID_AmbientGreen, "Ambient Gr\xFCn"},
    {quillet::GUID_AmbientBlue, "Ambient Blau"},
    {quillet::GUID_DiffuseRed, "Diffuse Rot"},
    {quillet::GUID_DiffuseGreen, "Diffuse Gr\xFCn"},
    {quillet::GUID_DiffuseBlue, "Diffuse Blau"},
};

struct TypeEntry {
  const ZVGUID& id;
  const char* description;
};

// GetArrangeObjGUID offers the types in this order, and GetGUIDDescription searches the table by
// identifier.
const TypeEntry kTypes[9] = {
    {quillet::GUID_3DSClip, "3DS"},
    {quillet::GUID_StarsClip, "Sterne"},
    {quillet::GUID_TunnelClip, "Tunnel"},
    {quillet::GUID_LSystemClip, "LSystem"},
    {quillet::GUID_SkyboxClip, "Skybox"},
    {quillet::GUID_SkywallClip, "Skywall"},
    {quillet::GUID_FluidsClip, "Fluids"},
    {quillet::GUID_AnimObjTrack, "Object Track"},
    {quillet::GUID_AnimBackTrack, "Hintergrund Track"},
};

// A folder with "/" separators, no "." steps and no trailing "/" (the root
// stays "/").
std::string NormalFolder(const std::string& folder) {
  // Backslashes become slashes, and each step between slashes is kept unless it is empty or ".";
  // ".." is kept. For example, a\b/./c/ gives the steps a, b, ., c and an empty tail, so out is
  // "/a/b/c" and the relative input returns "a/b/c".
  std::string out;
  std::string text = folder;
  std::replace(text.begin(), text.end(), '\\', '/');
  for (size_t start = 0; start <= text.size();) {
    const size_t end = std::min(text.find('/', start), text.size());
    const std::string step = text.substr(start, end - start);
    if (!step.empty() && step != ".") out += "/" + step;
    start = end + 1;
  }
  // When no steps remain, an input starting with "/" becomes the root "/", and anything else, ""
  // included, becomes ".".
  if (out.empty()) return text.empty() || text[0] != '/' ? std::string(".") : "/";
  return text[0] == '/' ? out : out.substr(1);
}

// The name relative to home ("" for home itself), with "/" separators; none
// when it climbs out with "..", names a drive, or is absolute outside home.
std::optional<std::string> NameInside(const std::string& home, const std::string& text) {
  std::string name = text;
  std::replace(name.begin(), name.end(), '\\', '/');
  // A ':' as the second character marks a drive name such as "C:x", which is refused.
  if (name.size() >= 2 && name[1] == ':') return std::nullopt;
  // An absolute name must normalise to home itself or lie under home plus "/". With home "/data",
  // "/data/obj/x" gives "obj/x" and "/database" is refused; "/data/../etc" passes the prefix test
  // but is refused below for its "..".
  if (!name.empty() && name[0] == '/') {
    // For the root home the prefix is "/" alone, not "//".
    const std::string root = home == "/" ? std::string() : home;
    const std::string full = NormalFolder(name);
    if (full == home) return std::string();
    if (full.compare(0, root.size() + 1, root + "/") != 0) return std::nullopt;
    name = full.substr(root.size() + 1);
  }
  std::string out;
  // Relative steps are rebuilt without empty and "." steps, and any ".." refuses the whole name
  // instead of resolving it.
  for (size_t start = 0; start <= name.size();) {
    const size_t end = std::min(name.find('/', start), name.size());
    const std::string step = name.substr(start, end - start);
    if (step == "..") return std::nullopt;
    if (!step.empty() && step != ".") out += (out.empty() ? "" : "/") + step;
    start = end + 1;
  }
  return out;
}

// A name inside a folder as a path.
std::string Joined(const std::string& folder, const std::string& name) {
  // The root joins without a doubled slash: "/" and "x" give "/x".
  return folder == "/" ? "/" + name : folder + "/" + name;
}

// A linear search over the eight rows returns -1 for an identifier not in the table, and the
// callers then do nothing.
int ParamIndex(const ZVGUID& id) {
  for (int i = 0; i < 8; ++i)
    if (kParams[i].id == id) return i;
  return -1;
}

}  // namespace

// ---------------------------------------------------------------- player

void CAnimatorPlayer::GetGUID(ZVGUID& id) { id = quillet::GUID_3DAnimatorModule; }

double CAnimatorPlayer::GetPosition() {
  // Only the module's thread reads the plain field; other threads read the shared copy, which
  // SetPosition and the off-thread TimeIs keep current.
  return m_module->OnModuleThread() ? m_module->m_position : m_module->m_sharedPosition.Load();
}

void CAnimatorPlayer::Play(int on) {
  CAnimatorDisplayModule& m = *m_module;
  // Every call to Play ends a preview.
  m.m_preview = nullptr;
  // Starting from stop restarts the frame-time average. If the clock runs, it also sets the last
  // tick to now, so the time spent stopped is not counted as elapsed.
  if (on == 1 && !m.m_playing) {
    if (m.m_clockRunning) {
      m.m_lastTick = zvac::TimeGetTime();
      m.m_savedPosition = m.m_position;
    }
    m.m_frameRing.Restart();
  }
  m.m_playing = on;
  // Stopping tells the active object of every track that playback stopped, while the current clips
  // stay as they are.
  if (on == 0) {
    m.m_background->StopObject();
    for (CAnimObjTrack* track : m.m_objectTracks) track->StopObject();
  }
}

void CAnimatorPlayer::Preview(IArrangeObj*, IArrangeObj* obj) {
  // An object that is not an animator object leaves the preview null, so the normal frame is
  // drawn.
  m_module->m_preview = dynamic_cast<CAnimArrangeObj*>(obj);
  m_module->m_previewStart = zvac::TimeGetTime();
}

void CAnimatorPlayer::Seek(double position, quillet::MOVEMETHOD method) {
  switch (method) {
    case quillet::MM_START:
      return TimeIs(position);
    case quillet::MM_CURRENT:
      return TimeIs(position + GetPosition());
    case quillet::MM_END:
      // Off the module's thread the length is measured later, so the distance from the end is
      // published for ApplyPublishedTime.
      if (m_module->OnModuleThread()) return TimeIs(position + m_module->GetLength());
      // The length is the tracks' business: the module's thread measures it
      // when it takes the request, before the next frame.
      m_module->m_publishedTime.Store(std::numeric_limits<double>::quiet_NaN());
      m_module->m_publishedFromEnd.Store(position);
      return;
  }
}

void CAnimatorPlayer::SetLoop(double start, double end) {
  m_module->m_loopStart = start;
  m_module->m_loopEnd = end;
}

void CAnimatorPlayer::SetActive(int on) {
  CAnimatorDisplayModule& m = *m_module;
  // When the clock resumes during playback, the last tick moves to now, so the paused span does
  // not jump the position: 5 s paused at tempo 2 would otherwise add 10.
  if (on == 1 && !m.m_clockRunning && m.m_playing) m.m_lastTick = zvac::TimeGetTime();
  m.m_clockRunning = on;
}

void CAnimatorPlayer::SetTempo(double tempo) { m_module->m_tempo = tempo; }

void CAnimatorPlayer::UseLoop(int on) { m_module->m_loopOn = on; }

void CAnimatorPlayer::TimeIs(double time) {
  if (m_module->OnModuleThread()) {
    m_module->ApplyTime(time);
  } else {
    // Clearing the distance from the end lets this absolute time win in ApplyPublishedTime, and
    // the shared position shows it to GetPosition at once.
    m_module->m_publishedFromEnd.Store(std::numeric_limits<double>::quiet_NaN());
    m_module->m_publishedTime.Store(time);
    m_module->m_sharedPosition.Store(time);
  }
}

// ---------------------------------------------------------------- module

CAnimatorDisplayModule::CAnimatorDisplayModule()
    : m_home(zvac::BoundLibrary::FolderOf(static_cast<const void*>(kParams))) {
  // With both names still empty, the object path becomes the home folder and the resource path
  // stays empty.
  SetHomeFolder(m_home);
}

void CAnimatorDisplayModule::SetHomeFolder(const std::string& folder) {
  // With the object name "obj" and a new home "/x", the object path becomes "/x/obj".
  m_home = NormalFolder(folder);
  // The names keep their meaning inside the new folder.
  m_objectPath = m_objectName.empty() ? m_home : Joined(m_home, m_objectName);
  m_resources.path = m_resourceName.empty() ? std::string() : Joined(m_home, m_resourceName);
}

bool CAnimatorDisplayModule::TakeName(const char* what, const char* text, std::string& name,
                                      std::string& path) const {
  // A null text counts as "", which names home itself and gives an empty name and an empty path.
  const std::optional<std::string> inside = NameInside(m_home, text ? text : "");
  if (!inside) {
    // A refused name is reported and leaves both outputs untouched, so the caller keeps its
    // previous setting.
    zvac::ZvSendReport(zvac::zvReportCheck, "3D animator",
                       (std::string(what) + " \"" + (text ? text : "") +
                        "\" lies outside the folder " + m_home + " and is not taken")
                           .c_str());
    return false;
  }
  name = *inside;
  path = name.empty() ? std::string() : Joined(m_home, name);
  return true;
}

CAnimatorDisplayModule::~CAnimatorDisplayModule() = default;

void CAnimatorDisplayModule::GetGUID(ZVGUID& id) { id = quillet::GUID_3DAnimatorModule; }

void CAnimatorDisplayModule::GetParamGUID(int index, ZVGUID& id) {
  if (index >= 0 && index < 8) id = kParams[index].id;
}

void CAnimatorDisplayModule::GetParam(const ZVGUID& id, UNIPARAM& value) {
  const int index = ParamIndex(id);
  if (index >= 0) GetParamByIndex(index, value);
}

void CAnimatorDisplayModule::GetParamByIndex(int index, UNIPARAM& value) {
  if (index == 0) {
    // The text points into the stored name and stays valid only until that name changes.
    value.text = m_resourceName.c_str();
  } else if (index == 1) {
    value.text = m_objectName.c_str();
  } else if (index >= 2 && index <= 7) {
    // Channels are stored as floats from 0 to 1 and reported as 0 to 255, truncated: 0.5 gives
    // 127.
    const float channel = index < 5 ? m_ambient[index - 2] : m_diffuse[index - 5];
    value.iValue = static_cast<int32_t>(channel * 255.0f);
  }
}

quillet::PARAMTYPE CAnimatorDisplayModule::GetParamType(int index) {
  // Only indices 0 and 1 are text, and every other index, in range or not, reports integer.
  return index == 0 || index == 1 ? quillet::PT_TEXT : quillet::PT_INTEGER;
}

const char* CAnimatorDisplayModule::GetParamDescr(int index) {
  return index >= 0 && index < 8 ? kParams[index].name : nullptr;
}

void CAnimatorDisplayModule::SetParam(const ZVGUID& id, const UNIPARAM& value) {
  const int index = ParamIndex(id);
  if (index >= 0) SetParamByIndex(index, value);
}

void CAnimatorDisplayModule::SetParamByIndex(int index, const UNIPARAM& value) {
  if (index == 0) {
    std::string name, path;
    if (TakeName("The resource file", value.text, name, path)) {
      m_resourceName = std::move(name);
      m_resources.path = std::move(path);
    }
  } else if (index == 1) {
    std::string name, path;
    if (TakeName("The object folder", value.text, name, path)) {
      m_objectName = std::move(name);
      // An empty object folder name means the home folder itself.
      m_objectPath = path.empty() ? m_home : std::move(path);
    }
  } else if (index >= 2 && index <= 7) {
    // Values up to 0 become 0 and values over 254 become 255: 300 gives 255, -5 gives 0, and 128
    // is kept and stored as 128/255.
    const int32_t clamped = value.iValue <= 0 ? 0 : value.iValue > 254 ? 255 : value.iValue;
    // The caller learns the value that was taken (its value is written only
    // when it was out of range).
    if (clamped != value.iValue) const_cast<UNIPARAM&>(value).iValue = clamped;
    const float channel = static_cast<float>(clamped) * (1.0f / 255.0f);
    (index < 5 ? m_ambient[index - 2] : m_diffuse[index - 5]) = channel;
  }
}

void CAnimatorDisplayModule::Realize() {
  // A file that cannot be opened is reported once and leaves the index empty.
  const bool opened = CatchToFalse([&] { m_resources.Reindex(); });
  // The logo node is made once from the picture buffer and holds a use in the texture list; if it
  // cannot be made, Realize stops here.
  if (!m_logo) {
    CatchToFalse([&] {
      m_logo = m_view.TextureList().NewNodeFromPicture(m_view.PictureBuffer(), 1, 1, 1, 0, 0);
      m_view.TextureList().AddUse(m_logo);
      m_logo->name = "LOGO";
    });
    if (!m_logo) return;
  }
  // Without the picture "LOGO" the node keeps what it had.
  if (!opened) return;
  CatchToFalse([&] {
    // A failed load of "LOGO" leaves the node and the texture list untouched; a successful one
    // marks the list out of date and resets the node's settings.
    if (!m_resources.Load("LOGO", m_logo->picture)) return;
    m_view.TextureList().MarkOutOfDate();
    m_logo->keepEdgeColumns = m_logo->keepEdgeRows = 1;
    m_logo->filter = 1;
    m_logo->clampH = m_logo->clampV = 1;
    m_logo->uploaded = 0;
  });
}

void CAnimatorDisplayModule::Empty() {
  // Clears the clips of every track and the records, while the tracks stay registered.
  m_background->EmptyChildren();
  for (CAnimObjTrack* track : m_objectTracks) track->EmptyChildren();
  m_records.clear();
}

// The background track counts as top object 0 and the object tracks as 1 to n.
int CAnimatorDisplayModule::GetTopObjCnt() { return static_cast<int>(m_objectTracks.size()) + 1; }

void* CAnimatorDisplayModule::GetTopObjAt(int index) {
  if (index == 0) return static_cast<IArrangeObj*>(m_background);
  if (index < 0 || m_objectTracks.empty()) return nullptr;
  // Indices past the last track give the last track: with two tracks, index 5 gives the second.
  const size_t i = std::min(static_cast<size_t>(index - 1), m_objectTracks.size() - 1);
  return static_cast<IArrangeObj*>(m_objectTracks[i]);
}

int CAnimatorDisplayModule::GetTopObjPos(void* handle) {
  // The reported position is the index stored at insertion, not the place in the list, and an
  // unknown handle gives 0.
  if (handle == static_cast<IArrangeObj*>(m_background)) return m_background->TrackIndex();
  for (CAnimObjTrack* track : m_objectTracks)
    if (handle == static_cast<IArrangeObj*>(track)) return track->TrackIndex();
  return 0;
}

double CAnimatorDisplayModule::GetLength() {
  // Takes the latest track end, which is 0 when every track is empty.
  double length = m_background->GetTotalLength();
  for (CAnimObjTrack* track : m_objectTracks) length = std::max(length, track->GetTotalLength());
  return length;
}

// Makes one zeroed record per object track, so record i belongs to track i, and every change to
// the track list starts the records afresh.
void CAnimatorDisplayModule::ResetRecords() { m_records.assign(m_objectTracks.size(), {}); }

void* CAnimatorDisplayModule::InsertTopObj(IArrangeObj* facet, int index) {
  if (!facet) return nullptr;
  ZVGUID type;
  facet->GetGUID(type);
  if (type == quillet::GUID_AnimObjTrack) {
    auto* track = dynamic_cast<CAnimObjTrack*>(facet);
    if (!track) return nullptr;
    // A negative index inserts at the front and an index past the end appends. The track keeps the
    // index as given: index 9 with two tracks appends but stores 9.
    const size_t at = index < 0 ? 0 : std::min(static_cast<size_t>(index), m_objectTracks.size());
    m_objectTracks.insert(m_objectTracks.begin() + static_cast<std::ptrdiff_t>(at), track);
    track->SetTrackIndex(index);
    ResetRecords();
    return facet;
  }
  if (type == quillet::GUID_AnimBackTrack) {
    auto* track = dynamic_cast<CAnimBackTrack*>(facet);
    if (!track) return nullptr;
    // A background track replaces the current background, and nothing else happens to the old one
    // here.
    m_background = track;
    track->SetTrackIndex(index);
    return facet;
  }
  // Any other type is refused with null.
  return nullptr;
}

void CAnimatorDisplayModule::RemoveTopObj(void* handle) {
  for (auto it = m_objectTracks.begin(); it != m_objectTracks.end(); ++it) {
    if (handle == static_cast<IArrangeObj*>(*it)) {
      m_objectTracks.erase(it);
      ResetRecords();
      return;
    }
  }
  // Removing the background falls back to the module's default background, so the frame still has
  // a background track to draw.
  if (handle == static_cast<IArrangeObj*>(m_background)) m_background = &m_defaultBackground;
}

void CAnimatorDisplayModule::GetArrangeObjGUID(int index, ZVGUID& type) {
  if (index >= 0 && index < 9) type = kTypes[index].id;
}

const char* CAnimatorDisplayModule::GetGUIDDescription(const ZVGUID& id) {
  for (const TypeEntry& t : kTypes)
    if (t.id == id) return t.description;
  if (id == quillet::GUID_Texture) return "Textur";
  return nullptr;
}

void CAnimatorDisplayModule::GetPropertyGUID(int, ZVGUID& type) { type = quillet::GUID_Texture; }

IArrangeObj* CAnimatorDisplayModule::CreateArrangeObj(const ZVGUID& type) {
  // The other scene objects come with their own types.
  if (type == quillet::GUID_3DSClip) return new (std::nothrow) CAnim3DSObject(this);
  // A failed allocation gives null, as does an unknown type.
  if (type == quillet::GUID_LSystemClip) return new (std::nothrow) CAnimLSystem();
  if (type == quillet::GUID_SkyboxClip) return new (std::nothrow) CAnimSkybox();
  if (type == quillet::GUID_StarsClip) return new (std::nothrow) CAnimSterne();
  if (type == quillet::GUID_TunnelClip) return new (std::nothrow) CAnimFleisch();
  if (type == quillet::GUID_SkywallClip) return new (std::nothrow) CAnimSkywall();
  if (type == quillet::GUID_FluidsClip) {
    auto* fluids = new (std::nothrow) CAnimFluids();
    // A fluids object is bound to the module's texture list when it is created.
    if (fluids) fluids->BindTextureList(&m_view.TextureList());
    return fluids;
  }
  if (type == quillet::GUID_AnimObjTrack) return new (std::nothrow) CAnimObjTrack();
  if (type == quillet::GUID_AnimBackTrack) return new (std::nothrow) CAnimBackTrack();
  return nullptr;
}

void CAnimatorDisplayModule::DestroyArrangeObj(IArrangeObj* facet) {
  if (!facet) return;
  // A track still registered goes out of the registry first, so that no
  // frame reaches it after its end.
  RemoveTopObj(facet);
  // Destroying the object under preview ends the preview before the object is deleted.
  if (facet == static_cast<IArrangeObj*>(m_preview)) m_preview = nullptr;
  delete facet;
}

quillet::IPropertyObj* CAnimatorDisplayModule::CreatePropertyObj(const ZVGUID& type,
                                                                 const char* name) {
  if (type != quillet::GUID_Texture) return nullptr;
  // A node from the one-pixel picture buffer; the object holds its use.
  CAnimTextureNode* node =
      m_view.TextureList().NewNodeFromPicture(m_view.PictureBuffer(), 1, 1, 1, 0, 0);
  // The unique_ptr holds the texture object while Load runs, so a throwing load frees it before
  // the exception leaves.
  auto texture = std::make_unique<CAnimTextureObj>(node, &m_resources);
  texture->Load(name);
  return texture.release();
}

void CAnimatorDisplayModule::DestroyPropertyObj(quillet::IPropertyObj* facet) { delete facet; }

void CAnimatorDisplayModule::SetPosition(double position) {
  // Both copies change together, so other threads see the same position.
  m_position = position;
  m_sharedPosition.Store(position);
}

void CAnimatorDisplayModule::ApplyTime(double time) {
  m_background->TimeIs(time);
  for (CAnimObjTrack* track : m_objectTracks) track->TimeIs(time);
  SetPosition(time);
}

void CAnimatorDisplayModule::ApplyPublishedTime() {
  constexpr double kNone = std::numeric_limits<double>::quiet_NaN();
  // Exchange takes each request and leaves NaN behind, so each request is applied once, and a
  // request from the end takes precedence: -2 from the end with length 16 applies 14.
  const double time = m_publishedTime.Exchange(kNone);
  const double fromEnd = m_publishedFromEnd.Exchange(kNone);
  if (!std::isnan(fromEnd)) {
    ApplyTime(fromEnd + GetLength());
  } else if (!std::isnan(time)) {
    ApplyTime(time);
  }
}

void CAnimatorDisplayModule::SetViewportSize(int32_t width, int32_t height) {
  // A height of zero or less keeps the previous aspect ratio instead of dividing by it.
  if (height > 0) m_aspect = static_cast<double>(width) / height;
  m_width = width;
  m_height = height;
}

void CAnimatorDisplayModule::FrameProcedure() {
  // Time requests from other threads are applied before this frame's clock step.
  ApplyPublishedTime();
  uint32_t now = zvac::TimeGetTime();
  if (m_clockRunning && m_playing) {
    // The unsigned subtraction keeps the elapsed milliseconds right across a wrap of the counter;
    // 20 ms at tempo 2 gives a delta of 0.04.
    const uint32_t elapsed = now - m_lastTick;
    m_lastTick = now;
    const double delta = elapsed * m_tempo * 0.001;
    if (m_loopOn == 1 && m_loopStart < m_loopEnd) {
      double position = m_position;
      // Loop 4–8, position 7.9, delta 0.2: 8.1 reaches the end, floor(0.1 / 4) + 1 = 1 loop length
      // comes off, giving 3.9, and adding the delta lands on 4.1.
      if (position < m_loopEnd && position + delta >= m_loopEnd) {
        // Whole loop lengths at once: a tiny loop never spins per length.
        const double length = m_loopEnd - m_loopStart;
        position -= (std::floor((position + delta - m_loopEnd) / length) + 1.0) * length;
      }
      // The seek runs each frame while the loop is on and goes through TimeIs; on the module's
      // thread this moves every track and m_position to the possibly wrapped position before the
      // delta is added.
      m_player.Seek(position, quillet::MM_START);
    }
    SetPosition(m_position + delta);
  }
  m_frameDuration = m_frameRing.Step();
  // While playing with the clock stopped, the saved position follows the position.
  if (!m_clockRunning && m_playing) m_savedPosition = m_position;

  RenderContext c;
  c.aspect = m_aspect;
  c.time = m_position;
  c.frameDuration = m_frameDuration;
  c.tempo = m_tempo;
  c.width = m_width;
  c.height = m_height;
  // Without object tracks the context carries no record array.
  c.records = m_records.empty() ? nullptr : m_records.data();
  c.recordCount = static_cast<int32_t>(m_records.size());
  std::copy(std::begin(m_ambient), std::end(m_ambient), c.ambient);
  std::copy(std::begin(m_diffuse), std::end(m_diffuse), c.diffuse);
  c.random = &m_random;

  if (!m_preview) {
    // The background's first pass runs first, then each object track's first pass in list order
    // with its own record. The second passes follow in list order, with the background last.
    m_background->FirstPass(c);
    for (size_t i = 0; i < m_objectTracks.size(); ++i) {
      c.currentRecord = i < m_records.size() ? &m_records[i] : nullptr;
      m_objectTracks[i]->FirstPass(c);
    }
    for (CAnimObjTrack* track : m_objectTracks) track->SecondPass(c);
    m_background->SecondPass(c);
    return;
  }
  // A preview runs on its own clock, milliseconds since Preview times tempo: 1500 ms at tempo 2
  // gives time 3.
  c.time = static_cast<uint32_t>(now - m_previewStart) * m_tempo * 0.001;
  m_background->PreviewFirst(m_preview, c);
  ZVGUID type;
  m_preview->GetGUID(type);
  // Previews of the background types get the logo drawn after the background's first pass.
  if (type == quillet::GUID_SkyboxClip || type == quillet::GUID_SkywallClip ||
      type == quillet::GUID_FluidsClip)
    DrawLogo();
  if (!m_objectTracks.empty()) {
    // Only the first object track previews, and it draws only objects it takes.
    m_objectTracks.front()->PreviewFirst(m_preview, c);
    m_objectTracks.front()->PreviewSecond(m_preview, c);
  }
  m_background->PreviewSecond(m_preview, c);
}

void CAnimatorDisplayModule::DrawLogo() {
  // Without a logo node nothing is drawn.
  if (!m_logo) return;
  m_view.TextureList().Bind(m_logo);
  glColor3ub(255, 255, 255);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, 1);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_TEXTURE_2D);
  glEnable(GL_BLEND);
  // Draws a 120 by 120 quad centred on the origin in the z = 0 plane, textured with the whole logo
  // and blended, with the depth test and culling off.
  glBegin(GL_QUADS);
  glNormal3f(0.0f, 0.0f, 1.0f);
  glTexCoord2f(0.0f, 0.0f);
  glVertex3f(-60.0f, -60.0f, 0.0f);
  glTexCoord2f(1.0f, 0.0f);
  glVertex3f(60.0f, -60.0f, 0.0f);
  glTexCoord2f(1.0f, 1.0f);
  glVertex3f(60.0f, 60.0f, 0.0f);
  glTexCoord2f(0.0f, 1.0f);
  glVertex3f(-60.0f, 60.0f, 0.0f);
  glEnd();
  glEnable(GL_CULL_FACE);
  glDisable(GL_BLEND);
  glEnable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_TEXTURE_2D);
}

}  // namespace animator
