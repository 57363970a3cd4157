/*
 * Exercises CTextureManager with bitmap and raw files written into a temporary folder that serves
 * as the base path. It covers loading by name with reference counts, absolute paths, load modes
 * and their failure values, raw row handling, colour keying, and images added from memory.
 * Textures are real GL objects, so glIsTexture and glGetTexImage check the results directly. SetUp
 * creates the context and sets the base path; TearDown clears the base path and destroys the
 * manager while the context is still current, then releases it.
 */
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BitmapSupport.h"
#include "gl/GlWindow.h"
#include "gltoolkit/resources/FileStream.h"
#include "gltoolkit/resources/TextureManager.h"
#include "testsupport/Files.h"
#include "testsupport/TempDir.h"

namespace plivor {
namespace {

using test::BitmapFields;
using test::MakeBitmap;

class TextureManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_gl.create(16, 16));
    ASSERT_TRUE(m_gl.makeCurrent());
    SetBasePath(m_dir.Folder());
  }
  void TearDown() override {
    SetBasePath("");
    m_textures.reset();
    m_gl.doneCurrent();
  }
  // Returns the bare name, which Load resolves against the base path.
  std::string Write(const std::string& name, const std::string& bytes) {
    testsupport::WriteFile(m_dir / name, bytes);
    return name;
  }
  // The RGBA texels of a texture.
  static std::vector<uint8_t> Texels(int32_t texture, int32_t w, int32_t h) {
    // Four bytes per RGBA texel. Pack alignment 1 stops GL from padding rows, so the buffer size
    // stays exact for any width.
    std::vector<uint8_t> texels(static_cast<size_t>(w * h * 4));
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(texture));
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
    return texels;
  }

  testsupport::TempDir m_dir{"textures"};
  platform::gl::GlOffscreen m_gl;
  std::unique_ptr<CTextureManager> m_textures = std::make_unique<CTextureManager>();
};

// A second load of the same name returns the same id and raises the count to 2. The first release
// keeps the GL texture; the second deletes it and empties the table.
TEST_F(TextureManagerTest, OneTexturePerFileCountedByReference) {
  const std::string name = Write("pic.bmp", MakeBitmap({.width = 4, .height = 4}));
  const int32_t first = m_textures->Load(name, nullptr);
  ASSERT_GT(first, 0);
  EXPECT_EQ(m_textures->Load(name, nullptr), first);
  EXPECT_EQ(m_textures->GetRefCount(first), 2);
  m_textures->Release(first);
  EXPECT_TRUE(glIsTexture(static_cast<GLuint>(first)));
  m_textures->Release(first);
  EXPECT_FALSE(glIsTexture(static_cast<GLuint>(first)));
  EXPECT_EQ(m_textures->GetTextureCount(), 0);
  m_textures->Release(first);  // unknown now: ignored
}

TEST_F(TextureManagerTest, AbsolutePathsBetweenPushAndPop) {
  Write("abs.bmp", MakeBitmap({.width = 2, .height = 2}));
  PushBasePath();
  const int32_t texture = m_textures->Load(m_dir / "abs.bmp", nullptr);
  PopBasePath();
  EXPECT_EQ(GetBasePath(), m_dir.Folder());
  ASSERT_GT(texture, 0);
  // Registered under the absolute path, which the base path and the name
  // spell again.
  EXPECT_EQ(m_textures->Load("abs.bmp", nullptr), texture);
  EXPECT_EQ(m_textures->GetRefCount(texture), 2);
}

// A missing file gives -1. A file that exists but cannot become a texture in the chosen mode gives
// 0. No case registers a texture. With width 2, a raw row is 2 * 4 = 8 bytes, so 7 bytes hold no
// whole row.
TEST_F(TextureManagerTest, FailuresGiveMinusOneOrZero) {
  BitmapFields eightBit;
  eightBit.bitsPerPixel = 8;
  eightBit.width = 1000;  // an 8-bit row would overrun a buffer read 3 bytes a pixel
  struct Case {
    const char* name;
    std::string file;
    int16_t mode;
    int32_t width;
    int32_t expected;
  };
  const Case cases[] = {
      {"missing.bmp", "", CTextureManager::kPlain, 0, -1},
      {"eight.bmp", MakeBitmap(eightBit), CTextureManager::kPlain, 0, 0},
      {"eight-keyed.bmp", MakeBitmap(eightBit), CTextureManager::kColourKey, 0, 0},
      {"text.bmp", "not a picture", CTextureManager::kAlphaMap, 0, 0},
      {"raw0.raw", std::string(64, 'x'), CTextureManager::kRawRgba, 0, 0},
      {"rawneg.raw", std::string(64, 'x'), CTextureManager::kRawRgba, -3, 0},
      {"rawshort.raw", std::string(7, 'x'), CTextureManager::kRawRgba, 2, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // missing.bmp has no contents, so it is never written and the file stays absent.
    if (!c.file.empty()) Write(c.name, c.file);
    // The mode persists between loads, so every branch, default included, sets its own.
    switch (c.mode) {
      case CTextureManager::kColourKey:
        m_textures->SetColourKeyMode(0, 0, 1);
        break;
      case CTextureManager::kAlphaMap:
        m_textures->SetAlphaMapMode(1, 1, 1);
        break;
      case CTextureManager::kRawRgba:
        m_textures->SetRawRgbaMode(c.width);
        break;
      default:
        m_textures->SetPlainMode();
        break;
    }
    EXPECT_EQ(m_textures->Load(c.name, nullptr), c.expected);
  }
  EXPECT_EQ(m_textures->GetTextureCount(), 0);
}

// 24 counted bytes plus "xyz" make 27. With width 2 a row is 8 bytes, so this yields 3 whole rows
// and the 3 trailing bytes are dropped. PushMode and PopMode return the manager to plain mode.
TEST_F(TextureManagerTest, RawRgbaKeepsWholeRows) {
  std::string bytes;
  for (int i = 0; i < 4 * 2 * 3; ++i) bytes += static_cast<char>(i);
  bytes += "xyz";
  const std::string name = Write("clip.raw", bytes);
  m_textures->PushMode();
  m_textures->SetRawRgbaMode(2);
  const int32_t texture = m_textures->Load(name, nullptr);
  m_textures->PopMode();
  EXPECT_EQ(m_textures->GetMode(), CTextureManager::kPlain);
  ASSERT_GT(texture, 0);
  GLint height = 0;
  glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(texture));
  glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &height);
  // Three rows, scaled by the mipmap builder to a power of two.
  EXPECT_EQ(height, 4);
}

TEST_F(TextureManagerTest, MagentaKeyBecomesTransparent) {
  // 2 x 2: magenta, grey / grey, magenta (blue, green, red per pixel).
  const std::string name =
      Write("keyed.bmp",
            MakeBitmap({.width = 2, .height = 2}, {255, 0, 255, 9, 9, 9, 9, 9, 9, 255, 0, 255}));
  // With these arguments, pixels matching the key get alpha 63 and all others 255; the keyed texel
  // keeps red 255 and green 0.
  m_textures->SetColourKeyMode(0xFF00FF, 0.25f, 1.0f);
  const int32_t texture = m_textures->Load(name, nullptr);
  ASSERT_GT(texture, 0);
  const std::vector<uint8_t> texels = Texels(texture, 2, 2);
  const uint8_t alphas[] = {texels[3], texels[7], texels[11], texels[15]};
  EXPECT_EQ(alphas[0], 63);  // trunc(0.25 * 255)
  EXPECT_EQ(alphas[1], 255);
  EXPECT_EQ(alphas[2], 255);
  EXPECT_EQ(alphas[3], 63);
  EXPECT_EQ(texels[0], 255);
  EXPECT_EQ(texels[1], 0);
}

TEST_F(TextureManagerTest, ImagesInMemoryShareByName) {
  auto image = std::make_unique<CBitmapImage>();
  ASSERT_TRUE(image->Allocate(2, 2, 4, true, nullptr));
  // Registers the image under a name; the second call with the same name and no image returns the
  // existing texture and raises its count.
  const int32_t texture = m_textures->AddImage("font_?", std::move(image));
  ASSERT_GT(texture, 0);
  EXPECT_EQ(m_textures->AddImage("font_?", nullptr), texture);
  EXPECT_EQ(m_textures->GetRefCount(texture), 2);
  // The destructor releases each texture once: one reference is left alive.
  m_textures.reset();
  EXPECT_TRUE(glIsTexture(static_cast<GLuint>(texture)));
  // Deleted by hand so the remaining texture does not outlast the test's context.
  const GLuint name = static_cast<GLuint>(texture);
  glDeleteTextures(1, &name);
}

}  // namespace
}  // namespace plivor
