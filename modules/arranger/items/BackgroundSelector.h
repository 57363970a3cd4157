// What lies behind the tracks of the document arranger: a picture file the
// host chose, or the animated background boxes. The selector writes the
// texture to show into the background layer's texture field, falls back to
// the layer's configured texture when no picture is chosen, the file cannot
// be loaded or the boxes are shown, and releases pictures no longer shown.
// In the archive view it does nothing.
#pragma once

#include <cstdint>
#include <string>

namespace plivor {

class CGLNode;
class CSceneContext;
class CTextureManager;

// Loads and releases the selector's pictures; the view's texture manager
// answers by default.
class IBackgroundPictures {
 public:
  // The texture of a file named as the host gives it; -1 when it cannot be
  // loaded.
  virtual int32_t Load(const std::string& name) = 0;
  virtual void Release(int32_t texture) = 0;

 protected:
  ~IBackgroundPictures() = default;
};

class CBackgroundSelector {
 public:
  // textures: the address of the view's texture-manager pointer.
  CBackgroundSelector(const CSceneContext* context, CTextureManager* const* textures);

  // The layer's texture field; its value now becomes the default texture.
  void SetTarget(int32_t* target);
  void SetPicture(const std::string& name);
  // The boxes node (null: no boxes yet, counted as hidden).
  void SetBoxes(CGLNode* boxes) { m_boxes = boxes; }
  void ShowBoxes(bool on);
  // Another loader in place of the texture manager (null: the manager).
  void SetPictures(IBackgroundPictures* pictures) { m_pictures = pictures; }

  // The texture now in the target; 0 without one.
  int32_t Apply();
  const std::string& GetLoadedName() const { return m_loadedName; }
  int32_t GetLoadedTexture() const { return m_loadedTexture; }

 private:
  bool IsArchive() const;
  bool BoxesShown() const;
  void ReleaseLoaded();
  int32_t LoadPicture(const std::string& name);

  const CSceneContext* m_context;
  CTextureManager* const* m_textures;
  IBackgroundPictures* m_pictures = nullptr;
  std::string m_refused;  // the requested name whose picture was refused
  CGLNode* m_boxes = nullptr;
  std::string m_requested;
  std::string m_loadedName;
  int32_t m_loadedTexture = -1;
  int32_t m_default = 0;
  int32_t* m_target = nullptr;
};

}  // namespace plivor
