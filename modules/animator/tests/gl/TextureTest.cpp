// Pictures uploaded as GL textures on the X server: fitted sizes, cleared
// edges, filters and formats read back from GL, and the texture list's
// uploads, re-uploads and deletions.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <cstring>
#include <vector>

#include "animator/graphics/AnimTexture.h"
#include "animator/graphics/TextureList.h"
#include "gl/GlWindow.h"
#include "testsupport/Screen.h"

namespace animator {
namespace {

class Textures : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!testsupport::HasXScreen()) GTEST_SKIP() << "needs the X server";
    ASSERT_TRUE(m_gl.create(16, 16));
    ASSERT_TRUE(m_gl.makeCurrent());
    CGLExtensions::Module().Load();
  }
  void TearDown() override {
    CAnimTexture::PinSizeLimit(0);
    m_gl.doneCurrent();
  }
  static GLint Level0(GLenum what) {
    GLint value = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, what, &value);
    return value;
  }
  static GLint Parameter(GLenum what) {
    GLint value = 0;
    glGetTexParameteriv(GL_TEXTURE_2D, what, &value);
    return value;
  }
  // A picture whose every byte is 200.
  static CAnimPicture Filled(int32_t w, int32_t h, int32_t bpp) {
    CAnimPicture p(w, h, bpp);
    std::memset(p.Pixels(), 200, p.ByteCount());
    return p;
  }

  platform::gl::GlOffscreen m_gl;
};

TEST_F(Textures, SizesAreFittedToPowersOfTwoWithinTheLimit) {
  struct Case {
    int32_t w, h, requestW, requestH, limit, expectW, expectH;
  };
  const Case cases[] = {
      {256, 256, 0, 0, 0, 256, 256}, {300, 200, 0, 0, 0, 256, 128}, {2, 2, 0, 0, 0, 4, 4},
      {640, 8, 0, 0, 0, 512, 8},     {32, 16, 0, 64, 0, 32, 16},    {32, 16, 128, 64, 0, 128, 64},
      {300, 8, 0, 0, 128, 128, 8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    CAnimTexture::PinSizeLimit(c.limit);
    CAnimPicture picture = Filled(c.w, c.h, 3);
    CAnimTexture texture;
    ASSERT_EQ(texture.Upload(picture, 0, 0, 1, 1, c.requestW, c.requestH), 1);
    ASSERT_NE(texture.Name(), 0u);
    EXPECT_EQ(Level0(GL_TEXTURE_WIDTH), c.expectW);
    EXPECT_EQ(Level0(GL_TEXTURE_HEIGHT), c.expectH);
    texture.Release();
    EXPECT_EQ(texture.Name(), 0u);
    texture.Release();  // without a name: nothing
  }
}

TEST_F(Textures, EdgesNotKeptAreClearedOnTheUploadedPixels) {
  // A picture of fitting size is uploaded from its own pixels, so its edge
  // is cleared there; a scaled one keeps its pixels.
  CAnimPicture own = Filled(8, 4, 4);
  CAnimTexture texture;
  ASSERT_EQ(texture.Upload(own, 0, 0, 1, 0, 0, 0), 1);
  std::vector<uint8_t> back(8 * 4 * 4);
  glGetTexImage(GL_TEXTURE_2D, 0, GL_BGRA, GL_UNSIGNED_BYTE, back.data());
  for (int32_t y = 0; y < 4; ++y) {
    const uint8_t expected = (y == 0 || y == 3) ? 0 : 200;
    for (int32_t x = 0; x < 8; ++x) ASSERT_EQ(back[(y * 8 + x) * 4], expected) << x << "," << y;
  }
  EXPECT_EQ(own.Pixels()[0], 0);

  CAnimPicture scaled = Filled(6, 4, 3);
  ASSERT_EQ(texture.Upload(scaled, 0, 0, 0, 1, 0, 0), 1);
  std::vector<uint8_t> rgb(4 * 4 * 3);
  glGetTexImage(GL_TEXTURE_2D, 0, GL_BGR, GL_UNSIGNED_BYTE, rgb.data());
  EXPECT_EQ(rgb[0], 0);                // first column
  EXPECT_EQ(rgb[3 * 3], 0);            // last column
  EXPECT_EQ(rgb[3], 200);              // inside
  EXPECT_EQ(scaled.Pixels()[0], 200);  // the picture is untouched
  texture.Release();
}

TEST_F(Textures, FiltersWrappingAndFormatsReadBack) {
  CAnimPicture picture = Filled(4, 4, 3);
  CAnimTexture texture;
  ASSERT_EQ(texture.Upload(picture, 0, 1, 1, 1, 0, 0), 1);
  struct Filter {
    int32_t minifyLinear, mipmapMode;
    GLint expected;
  };
  const Filter filters[] = {
      {0, 0, GL_NEAREST},
      {1, -1, GL_LINEAR},
      {0, 1, GL_NEAREST_MIPMAP_NEAREST},
      {1, 1, GL_LINEAR_MIPMAP_NEAREST},
      {0, 2, GL_NEAREST_MIPMAP_LINEAR},
      {1, 5, GL_LINEAR_MIPMAP_LINEAR},
  };
  for (const Filter& f : filters) {
    texture.SetFilter(f.minifyLinear, f.minifyLinear, f.mipmapMode, 1, 0);
    EXPECT_EQ(Parameter(GL_TEXTURE_MIN_FILTER), f.expected);
    EXPECT_EQ(Parameter(GL_TEXTURE_MAG_FILTER), f.minifyLinear ? GL_LINEAR : GL_NEAREST);
  }
  // Our contexts are GL 1.2 or later: clamping keeps to the edge.
  EXPECT_TRUE(CGLExtensions::Module().HasClampToEdge());
  EXPECT_EQ(Parameter(GL_TEXTURE_WRAP_S), GL_CLAMP_TO_EDGE);
  EXPECT_EQ(Parameter(GL_TEXTURE_WRAP_T), GL_REPEAT);

  struct Format {
    int32_t bpp, sixteenBit;
    GLint expected;
  };
  const Format formats[] = {
      {3, 0, GL_RGB8}, {3, 1, GL_RGB5}, {4, 0, GL_RGBA8}, {4, 1, GL_RGBA4}, {1, 1, GL_ALPHA8}};
  for (const Format& f : formats) {
    CAnimPicture p = Filled(4, 4, f.bpp);
    ASSERT_EQ(texture.Upload(p, f.sixteenBit, 0, 1, 1, 0, 0), 1);
    EXPECT_EQ(Level0(GL_TEXTURE_INTERNAL_FORMAT), f.expected) << f.bpp << " " << f.sixteenBit;
  }
  texture.Release();

  // Two bytes a pixel and empty pictures are not uploaded.
  CAnimPicture two = Filled(4, 4, 2), empty;
  EXPECT_EQ(texture.Upload(two, 0, 0, 1, 1, 0, 0), 0);
  EXPECT_EQ(texture.Upload(empty, 0, 0, 1, 1, 0, 0), 0);
  EXPECT_EQ(texture.Name(), 0u);
}

TEST_F(Textures, TheListUploadsReuploadsAndDeletesInUpdate) {
  CAnimTextureList list;
  CAnimPicture picture = Filled(8, 8, 3);
  CAnimTextureNode* kept = list.NewNodeFromPicture(picture, 1, 1, 1, 0, 0);
  CAnimTextureNode* dropped = list.NewNode();
  CAnimTextureNode* never = list.NewNode();
  list.AddUse(kept);
  list.AddUse(dropped);
  EXPECT_EQ(kept->picture.Width(), 8);
  EXPECT_EQ(kept->picture.Pixels()[5], 200);
  EXPECT_EQ(list.Update(), 1);
  EXPECT_TRUE(list.IsUpToDate());
  EXPECT_EQ(list.NodeCount(), 2u);  // the node never used is gone
  (void)never;
  ASSERT_NE(kept->texture.Name(), 0u);
  const uint32_t name = kept->texture.Name();

  // Dropping the last use deletes the node at the next update only;
  // RemoveUse at 0 stays 0 and still marks the list.
  list.RemoveUse(dropped);
  list.RemoveUse(dropped);
  EXPECT_EQ(dropped->uses, 0u);
  EXPECT_FALSE(list.IsUpToDate());
  EXPECT_EQ(list.NodeCount(), 2u);
  list.Update();
  EXPECT_EQ(list.NodeCount(), 1u);

  // "16-bit Texturen" re-uploads at the next update, and only then.
  list.SetSixteenBit(1);
  glBindTexture(GL_TEXTURE_2D, name);
  EXPECT_EQ(Level0(GL_TEXTURE_INTERNAL_FORMAT), GL_RGB8);
  list.Update();
  glBindTexture(GL_TEXTURE_2D, kept->texture.Name());
  EXPECT_EQ(Level0(GL_TEXTURE_INTERNAL_FORMAT), GL_RGB5);
  EXPECT_EQ(Parameter(GL_TEXTURE_MIN_FILTER), GL_LINEAR_MIPMAP_NEAREST);

  // After ReleaseAll every used node uploads again.
  list.ReleaseAll();
  EXPECT_EQ(kept->texture.Name(), 0u);
  EXPECT_FALSE(list.IsUpToDate());
  list.Update();
  EXPECT_NE(kept->texture.Name(), 0u);
  list.RemoveUse(kept);
  list.Update();
  EXPECT_EQ(list.NodeCount(), 0u);

  EXPECT_EQ(CAnimTextureList::EmptyNode().picture.Pixels(), nullptr);
  EXPECT_EQ(CAnimTextureList::EmptyNode().texture.Name(), 0u);
}

}  // namespace
}  // namespace animator
