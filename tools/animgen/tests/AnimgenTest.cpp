// The animator content tools: pictures packed and read back by the
// module's reader, the generated resource file's index as korvan_erfpack
// lists it, the generated meshes as the module reads them, and sky boxes
// without seams.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>
#include <string>

#include "animator/AnimatorContent.h"
#include "animator/AnimatorModule.h"
#include "animator/graphics/3DSReader.h"
#include "animator/graphics/AnimMesh.h"
#include "animator/graphics/AnimPicture.h"
#include "animator/graphics/ResourceFile.h"
#include "animator/objects/LSystemShape.h"
#include "animgen/ContentDraw.h"
#include "animgen/MeshBuild.h"
#include "animgen/MiniMixes.h"
#include "animgen/PicturePack.h"
#include "document/Doc.h"
#include "interfaces/ZvGuids.h"
#include "testsupport/Files.h"
#include "testsupport/TempDir.h"
#include "zvac/files/ZvFile.h"

namespace {

namespace ag = korvan::animgen;
namespace ac = korvan::animcontent;

// One QGuiApplication for the whole test run, created before the tests and destroyed after them,
// on the offscreen platform so no display is needed; argc and argv are members because Qt needs
// them to stay valid as long as the application object lives.
class QtApp : public ::testing::Environment {
 public:
  void SetUp() override {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    m_app = std::make_unique<QGuiApplication>(m_argc, m_argv);
  }
  void TearDown() override { m_app.reset(); }

 private:
  int m_argc = 1;
  char m_name[14] = "animgen_tests";
  char* m_argv[2] = {m_name, nullptr};
  std::unique_ptr<QGuiApplication> m_app;
};
::testing::Environment* const kQt = ::testing::AddGlobalTestEnvironment(new QtApp);

// Runs the command through the shell and returns its standard output; status receives pclose's raw
// wait status, so tests compare it with zero only, and it is left unchanged when popen fails.
std::string RunCommand(const std::string& command, int& status) {
  std::string out;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return out;
  char buffer[512];
  while (size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, n);
  status = ::pclose(pipe);
  return out;
}

TEST(PicturePack, RowsGoBottomFirstAndComeBackThroughTheModulesReader) {
  QImage image(3, 2, QImage::Format_ARGB32);
  // Top row: red, green, blue; bottom row: half-transparent greys.
  const QRgb top[3] = {qRgba(255, 0, 0, 255), qRgba(0, 255, 0, 255), qRgba(0, 0, 255, 255)};
  for (int x = 0; x < 3; ++x) {
    image.setPixel(x, 0, top[x]);
    image.setPixel(x, 1, qRgba(10 * x, 10 * x, 10 * x, 128));
  }
  struct Case {
    int32_t bits;
    std::string firstRow;  // the picture's bottom row as stored
    std::string secondRow;
  };
  // Each case expects the picture's bottom row followed by its top row, as the stored row bytes,
  // for 8 and for 24 bits.
  const Case cases[] = {
      {8, std::string("\x80\x80\x80\x00", 4), std::string("\xFF\xFF\xFF\x00", 4)},
      {24, std::string("\x00\x00\x00\x0A\x0A\x0A\x14\x14\x14\x00\x00\x00", 12),
       std::string("\x00\x00\xFF\x00\xFF\x00\xFF\x00\x00\x00\x00\x00", 12)},
  };
  testsupport::TempDir dir("animgen");
  for (const Case& c : cases) {
    std::string file, error;
    // A fresh one-picture file per case, written over the last, is indexed and loaded by name
    // through the module's reader, so the expected bytes are what the reader sees.
    ASSERT_TRUE(ag::AppendPicture(file, "p", image, c.bits, error)) << error;
    testsupport::WriteFile(dir / "p.erf", file);
    animator::CResourcePictures pictures;
    pictures.path = dir / "p.erf";
    ASSERT_EQ(pictures.Reindex(), 1);
    animator::CAnimPicture picture;
    ASSERT_EQ(pictures.Load("p", picture), 1);
    // All ByteCount bytes are compared, so any bytes that close a row count too.
    const std::string bytes(reinterpret_cast<const char*>(picture.Pixels()), picture.ByteCount());
    EXPECT_EQ(bytes, c.firstRow + c.secondRow) << c.bits;
  }
  // The defaults the usage text names: alpha gives 32, RGB without alpha 24, greyscale 8.
  EXPECT_EQ(ag::BitsFor(image), 32);
  EXPECT_EQ(ag::BitsFor(QImage(2, 2, QImage::Format_RGB32)), 24);
  EXPECT_EQ(ag::BitsFor(QImage(2, 2, QImage::Format_Grayscale8)), 8);

  // Each rejected call (empty name, a name holding a NUL, 16 bits, a picture 70000 pixels wide)
  // must leave file untouched, so a failed append adds nothing.
  std::string file, error;
  EXPECT_FALSE(ag::AppendPicture(file, "", image, 24, error));
  EXPECT_FALSE(ag::AppendPicture(file, std::string("a\0b", 3), image, 24, error));
  EXPECT_FALSE(ag::AppendPicture(file, "p", image, 16, error));
  EXPECT_FALSE(ag::AppendPicture(file, "p", QImage(70000, 1, QImage::Format_Mono), 8, error));
  EXPECT_TRUE(file.empty());
}

// Runs the built tool on a greyscale PNG packed with its default bits and a yellow BMP forced to
// 32 bits; the listing puts Sky before grey, though grey was packed first and sits at position 6
// against Sky's 53.
TEST(PicturePack, ErfpackPacksPngsAndListsTheIndex) {
  testsupport::TempDir dir("erfpack");
  QImage grey(5, 3, QImage::Format_Grayscale8);
  grey.fill(77);
  ASSERT_TRUE(grey.save(QString::fromStdString(dir / "grey.png")));
  QImage colour(4, 4, QImage::Format_RGB32);
  colour.fill(Qt::yellow);
  ASSERT_TRUE(colour.save(QString::fromStdString(dir / "colour.bmp")));
  int status = -1;
  const std::string erf = dir / "out.erf";
  // 2>&1 sends the tool's messages into the captured output instead of the test log; only the
  // status is checked.
  RunCommand(std::string(KORVAN_ERFPACK) + " " + erf + " grey=" + (dir / "grey.png") +
                 " Sky=" + (dir / "colour.bmp") + ":32 2>&1",
             status);
  ASSERT_EQ(status, 0);
  const std::string listing = RunCommand(std::string(KORVAN_ERFPACK) + " --list " + erf, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(listing, "Sky\t4x4x32\t53\ngrey\t5x3x8\t6\n");
  // A picture that cannot be read must end the tool with a non-zero status.
  RunCommand(std::string(KORVAN_ERFPACK) + " " + erf + " x=" + (dir / "missing.png") + " 2>&1",
             status);
  EXPECT_NE(status, 0);
}

// The generated textures.erf in the content folder must list LOGO and each described picture with
// its width, height and bits.
TEST(Content, TheResourceFileListsLogoAndEveryDescribedPicture) {
  int status = -1;
  const std::string listing = RunCommand(
      std::string(KORVAN_ERFPACK) + " --list " + KORVAN_ANIMATOR_CONTENT + "/textures.erf", status);
  ASSERT_EQ(status, 0);
  EXPECT_NE(listing.find("LOGO\t256x64x32\t"), std::string::npos);
  for (const ac::PictureDescription& p : ac::Pictures()) {
    // The tab after the bits keeps, say, x3 from matching a listed x32; the file position is left
    // out of the match.
    const std::string line = p.name + "\t" + std::to_string(p.width) + "x" +
                             std::to_string(p.height) + "x" + std::to_string(p.bits) + "\t";
    EXPECT_NE(listing.find(line), std::string::npos) << line;
  }
}

// Each mesh is rebuilt in memory by BuildMesh and compared with its file read back through the
// module's 3DS reader: object and material counts, then face counts object by object in the same
// order, none of them empty.
TEST(Content, EveryMeshReadsWithItsCounts) {
  for (const ac::MeshDescription& m : ac::Meshes()) {
    const korvan::mesh3ds::ModelDescription model = ag::BuildMesh(m);
    zvac::ZvFile file;
    file.Open((std::string(KORVAN_ANIMATOR_CONTENT) + "/" + m.file).c_str(), zvac::ZvFile::modeRead,
              0);
    animator::CAnimMesh mesh;
    ASSERT_EQ(animator::C3DSReader().Read(file, mesh), 1) << m.file;
    mesh.Finish();
    ASSERT_EQ(mesh.Objects().size(), model.objects.size()) << m.file;
    EXPECT_EQ(mesh.Materials().size(), model.materials.size()) << m.file;
    for (size_t i = 0; i < model.objects.size(); ++i) {
      EXPECT_EQ(mesh.Objects()[i]->faces.size(), model.objects[i].faces.size()) << m.file;
      EXPECT_GT(mesh.Objects()[i]->faces.size(), 0u) << m.file;
    }
  }
}

// Each mini mix opens through the document into its object, with its
// programme, and names only pictures of the resource file and meshes of the
// resource folder.
TEST(Content, EveryMiniMixOpensNamingOnlyExistingPicturesAndMeshes) {
  const std::string folder = KORVAN_ANIMATOR_CONTENT;
  const std::filesystem::path staged(folder);
  animator::CAnimatorDisplayModule module;
  // The module's home is the content folder's parent, and both the picture file and the object
  // path are given relative to it through the folder's name.
  module.SetHomeFolder(staged.parent_path().string());
  const std::string name = staged.filename().string();
  module.SetParam(quillet::GUID_BitmapResourceFile,
                  quillet::UNIPARAM::FromText((name + "/textures.erf").c_str()));
  module.SetParam(quillet::GUID_ObjectPath, quillet::UNIPARAM::FromText(name.c_str()));
  module.Realize();
  const animator::CResourceIndex& index = module.Resources().Index();
  // Realize must have read a non-empty index from textures.erf before any mix is checked against
  // it.
  ASSERT_GT(index.Count(), 0u);
  quillet::CDoc doc;
  // The module stays attached to the document until after EmptyAll at the end, so the opened
  // objects are emptied while it is still there.
  doc.AddEngineModule(&module);
  // The mix's texture i goes in slot i: front, left, back, right, top, bottom; slots past the
  // mix's texture count must stay empty.
  const quillet::ZVGUID* const faceSlots[6] = {
      &quillet::GUID_TextureFront, &quillet::GUID_TextureLeft, &quillet::GUID_TextureBack,
      &quillet::GUID_TextureRight, &quillet::GUID_TextureTop,  &quillet::GUID_TextureBottom};
  std::set<std::string> folders;
  for (const ac::MixDescription& mix : ac::Mixes()) {
    const std::string path =
        std::string(KORVAN_ANIMATOR_LIBRARY) + "/" + mix.folder + "/" + mix.name + ".mix";
    // A mix names files relative to the module's folder: no path of the
    // machine that made it.
    const std::string bytes = testsupport::ReadFile(path);
    EXPECT_EQ(bytes.find(staged.parent_path().string()), std::string::npos) << path;
    void* obj = doc.OpenMiniMix(path.c_str());
    ASSERT_NE(obj, nullptr) << path;
    folders.insert(mix.folder);
    quillet::UNIPARAM function;
    // FunctionOf picks the parameter that holds the function for the mix's kind.
    doc.GetObjParam(obj, ag::FunctionOf(mix.kind), function);
    EXPECT_EQ(function.iValue, mix.function) << path;
    if (mix.kind == ac::ObjectKind::Mesh) {
      quillet::UNIPARAM file;
      doc.GetObjParam(obj, quillet::GUID_AnimFileName, file);
      ASSERT_NE(file.text, nullptr);
      EXPECT_EQ(std::string(file.text), mix.mesh);
      EXPECT_TRUE(testsupport::Exists(folder + "/" + file.text)) << file.text;
    }
    if (mix.kind == ac::ObjectKind::LSystem) {
      // The description comes back and grows a shape of many faces at the
      // mix's depth, well below the face limit, its picture coordinates
      // well inside the picture.
      quillet::UNIPARAM text;
      doc.GetObjParam(obj, quillet::GUID_AnimFunction, text);
      ASSERT_NE(text.text, nullptr);
      EXPECT_EQ(std::string(text.text), mix.description);
      animator::CLSystemShape shape;
      ASSERT_TRUE(shape.Generate(mix.description, mix.function)) << path;
      EXPECT_GT(shape.Faces().size(), 100u) << path;
      EXPECT_FALSE(shape.Limited()) << path;
      size_t onEdge = 0;
      // A vertex counts as on the edge when u or v is at or beyond 0.05 or 0.95.
      for (const animator::CLSystemVertex& v : shape.Vertices())
        onEdge += !(v.u > 0.05 && v.u < 0.95 && v.v > 0.05 && v.v < 0.95);
      EXPECT_EQ(onEdge, 0u) << path;
    }
    for (size_t i = 0; i < 6; ++i) {
      void* picture = doc.GetPropertyObj(obj, *faceSlots[i]);
      if (i >= mix.textures.size()) {
        EXPECT_EQ(picture, nullptr) << path;
        continue;
      }
      ASSERT_NE(picture, nullptr) << path;
      const std::string name = doc.GetPropertyFilePath(picture);
      EXPECT_EQ(name, mix.textures[i]);
      // Each face picture's name must be found in the module's index of the resource file.
      EXPECT_NE(index.Find(name), animator::CResourceIndex::kAbsent) << name;
    }
  }
  // The folders seen must equal these eight exactly, so a mix list that loses or adds a folder
  // fails here.
  EXPECT_EQ(folders, (std::set<std::string>{"BACKGROUNDS/BG1", "BACKGROUNDS/BG2", "BACKGROUNDS/BG3",
                                            "OBJECTS/OB1", "OBJECTS/OB2", "OBJECTS/OB3",
                                            "OBJECTS/OB4", "OBJECTS/OB5"}));
  doc.EmptyAll();
  doc.RemoveEngineModule(&module);
}

// Mean difference of two columns of two pictures, over all channels.
double ColumnDifference(const QImage& a, int32_t ax, const QImage& b, int32_t bx) {
  double sum = 0.0;
  for (int32_t y = 0; y < a.height(); ++y) {
    const QRgb p = a.pixel(ax, y), q = b.pixel(bx, y);
    sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) +
           std::abs(qBlue(p) - qBlue(q));
  }
  // Divided by three channels per row: a column whose pixels each differ by 6 in red only gives 6
  // / 3 = 2. The height is a's, so b must be at least as tall.
  return sum / (3.0 * a.height());
}

TEST(Content, SkyboxFacesMeetWithoutSeamsAndWallsTile) {
  std::vector<QImage> faces;
  std::vector<QImage> walls;
  for (const ac::PictureDescription& p : ac::Pictures()) {
    if (p.name.rfind("SKY2_", 0) == 0) faces.push_back(ag::DrawPicture(p));
    if (p.name == "WALL_CLOUDS" || p.name == "WALL_WAVES") walls.push_back(ag::DrawPicture(p));
  }
  ASSERT_EQ(faces.size(), 6u);
  // The faces come in the order Pictures lists the SKY2_ names: going by the edges compared below,
  // index 0 is front, 1 left, 2 back and 3 right; all are taken to share faces[0]'s width.
  const int32_t last = faces[0].width() - 1;
  // Front's left edge is left's right edge; front's right edge is right's
  // left edge. Far columns differ much more.
  EXPECT_LT(ColumnDifference(faces[0], 0, faces[1], last), 6.0);
  EXPECT_LT(ColumnDifference(faces[0], last, faces[3], 0), 6.0);
  EXPECT_LT(ColumnDifference(faces[2], 0, faces[3], last), 6.0);
  // The first columns of front and left do not meet, so this shows the threshold of 6 separates
  // joined edges from others.
  EXPECT_GT(ColumnDifference(faces[0], 0, faces[1], 0), 6.0);
  ASSERT_EQ(walls.size(), 2u);
  // Each wall's first and last columns must nearly match, so the picture repeats side by side
  // without a visible join.
  for (const QImage& wall : walls)
    EXPECT_LT(ColumnDifference(wall, 0, wall, wall.width() - 1), 12.0);
}

}  // namespace
