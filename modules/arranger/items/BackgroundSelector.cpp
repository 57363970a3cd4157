/*
 * Works out which texture the background layer shows and writes it into the layer's texture field.
 * SetPicture and ShowBoxes record the request and then call Apply, which checks in this order:
 * boxes shown, no picture requested, requested picture already loaded, requested picture refused
 * before, and otherwise a fresh load. The state these calls share is the requested name, the
 * loaded name and texture, and the refused name. Loading and releasing go through the custom
 * loader when one is set, and otherwise through the texture manager. SetTarget must come first, or
 * Apply writes nothing. In the archive view both setters return at once.
 */
#include "arranger/items/BackgroundSelector.h"

#include "arranger/view/SceneContext.h"
#include "gltoolkit/nodes/GLNode.h"
#include "gltoolkit/resources/FileStream.h"
#include "gltoolkit/resources/TextureManager.h"

namespace plivor {

CBackgroundSelector::CBackgroundSelector(const CSceneContext* context,
                                         CTextureManager* const* textures)
    : m_context(context), m_textures(textures) {}

bool CBackgroundSelector::IsArchive() const {
  return m_context && !m_context->IsDocumentArranger();
}

bool CBackgroundSelector::BoxesShown() const { return m_boxes && m_boxes->m_visible; }

void CBackgroundSelector::SetTarget(int32_t* target) {
  m_target = target;
  if (target) m_default = *target;
}

void CBackgroundSelector::SetPicture(const std::string& name) {
  if (IsArchive()) return;
  m_requested = name;
  m_refused.clear();  // a new choice is tried again
  Apply();
}

void CBackgroundSelector::ShowBoxes(bool on) {
  if (IsArchive()) return;
  if (m_boxes) m_boxes->m_visible = on;
  Apply();
}

void CBackgroundSelector::ReleaseLoaded() {
  // The default texture is never released here; only a picture that this code loaded is released.
  if (m_loadedTexture != -1 && m_loadedTexture != m_default) {
    if (m_pictures)
      m_pictures->Release(m_loadedTexture);
    else if (m_textures && *m_textures)
      (*m_textures)->Release(m_loadedTexture);
  }
  m_loadedName.clear();
  m_loadedTexture = -1;
}

int32_t CBackgroundSelector::LoadPicture(const std::string& name) {
  if (m_pictures) return m_pictures->Load(name);
  if (!m_textures || !*m_textures) return -1;
  // The user's own picture, by the path the host gives: any picture format,
  // a refusal told once with its reason.
  return (*m_textures)->LoadUserPicture(name);
}

int32_t CBackgroundSelector::Apply() {
  if (!m_target) return 0;
  if (BoxesShown()) {
    ReleaseLoaded();
    *m_target = m_default;
  } else if (m_requested.empty()) {
    *m_target = m_default;
  } else if (m_loadedTexture != -1 && m_loadedName == m_requested) {
    *m_target = m_loadedTexture;
  } else if (m_refused == m_requested) {
    *m_target = m_default;
  } else {
    // The previous picture is released before the new one is loaded, so the two are not held at
    // once.
    ReleaseLoaded();
    const int32_t texture = LoadPicture(m_requested);
    if (texture == -1) {
      // Remembering the refused name means later Apply calls do not try the load again, until
      // SetPicture clears it.
      m_refused = m_requested;
      *m_target = m_default;
    } else {
      m_loadedTexture = texture;
      m_loadedName = m_requested;
      *m_target = texture;
    }
  }
  return *m_target;
}

}  // namespace plivor
