// The 3DS reader on files written here chunk by chunk: what reaches the
// builder, and that damaged files end the read cleanly with an empty model.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "animator/graphics/3DSReader.h"
#include "docfile/DocMemoryStream.h"
#include "mesh3ds/Mesh3DSWriter.h"

namespace animator {
namespace {

using namespace korvan::mesh3ds;
// Main and Faces forward to the writer's helpers unchanged; Faces hands any extra sub-chunk bytes
// to FaceList after the face records.
std::string Main(const std::string& inner) { return MainWithEditor(inner); }
std::string Faces(const std::vector<Face>& faces, const std::string& sub = "") {
  return FaceList(faces, sub);
}

// Writes every call as text; Reset empties the record and counts itself.
class RecordingBuilder : public CModelBuilder {
 public:
  // Holds each builder call in order, as its name followed by its arguments, each after a space;
  // AddVertex(1, 2, 3) is stored as "Vertex 1 2 3".
  std::vector<std::string> calls;
  // Counts Reset calls. Good files are expected to leave this at 0 and damaged files at 1.
  int resets = 0;
  void Reset() override {
    // Clearing the record means that, after a damaged file, calls holds only what came after the
    // reset. The damage tests expect it to be empty, so anything built from the good part before
    // the damage must not remain.
    calls.clear();
    ++resets;
  }
  void SetColour(int32_t r, int32_t g, int32_t b) override { Log("Colour", r, g, b); }
  void SetPercentage(float v) override { Log("Percent", v); }
  void NewObject(const std::string& n) override { calls.push_back("Object " + n); }
  void AddVertex(float x, float y, float z) override { Log("Vertex", x, y, z); }
  void AddTexCoord(float u, float v) override { Log("Tex", u, v); }
  void AddFace(int32_t a, int32_t b, int32_t c) override { Log("Face", a, b, c); }
  // Only four of the twelve entries are logged. In the matrix case the chunk holds 1, then 28 zero
  // bytes (seven floats), then 2, 0, 0, 7. That makes m[0]=1, m[4]=0, m[8]=2 and m[11]=7, logged
  // as "Matrix 1 0 2 7".
  void SetMeshMatrix(const float (&m)[12]) override { Log("Matrix", m[0], m[4], m[8], m[11]); }
  void AddMaterialGroup(const std::string& n) override { calls.push_back("Group " + n); }
  void AddGroupFace(int32_t f) override { Log("GroupFace", f); }
  void AddSmoothingGroup(uint32_t v) override { Log("Smooth", v); }
  void NewMaterial(const std::string& n) override { calls.push_back("Material " + n); }
  void SelectDiffuse() override { calls.push_back("Diffuse"); }
  void SelectTransparency() override { calls.push_back("Transparency"); }
  void MarkTextureMap() override { calls.push_back("TextureMap"); }
  void SelectNode(const std::string& n) override { calls.push_back("Node " + n); }
  void SetPivot(float x, float y, float z) override { Log("Pivot", x, y, z); }
  void AddPositionKey(int32_t f, float x, float y, float z) override { Log("Pos", f, x, y, z); }
  void AddRotationKey(int32_t f, float a, float x, float y, float z) override {
    Log("Rot", f, a, x, y, z);
  }
  void AddScaleKey(int32_t f, float x, float y, float z) override { Log("Scale", f, x, y, z); }

 private:
  template <class... T>
  void Log(const char* what, T... values) {
    std::string s = what;
    ((s += " " + Num(values)), ...);
    calls.push_back(s);
  }
  template <class T>
  static std::string Num(T v) {
    // Floats are printed with %g, so 0.25 prints as "0.25" and 255.0 as "255" instead of
    // to_string's six decimals. Integers use to_string.
    if constexpr (std::is_floating_point_v<T>) {
      char buf[32];
      std::snprintf(buf, sizeof buf, "%g", static_cast<double>(v));
      return buf;
    } else {
      return std::to_string(v);
    }
  }
};

struct ReadResult {
  int32_t result;
  std::vector<std::string> calls;
  int resets;
};

// A new stream, reader and builder for each file means that no calls or resets carry over from one
// case to the next.
ReadResult ReadBytes(const std::string& bytes) {
  quillet::CDocMemoryStream stream(bytes);
  RecordingBuilder builder;
  C3DSReader reader;
  const int32_t result = reader.Read(stream, builder);
  return {result, builder.calls, builder.resets};
}

using Calls = std::vector<std::string>;

struct ReadCase {
  const char* what;
  std::string file;
  Calls expected;
};

TEST(ThreeDSReader, PassesWhatTheFileHoldsToTheBuilder) {
  // A camera chunk with a nested sub-chunk inside the object. The expected calls contain nothing
  // from it, so both it and its 0x4710 child are passed over.
  const std::string camera = Chunk(0x4700, F32(1) + F32(2) + Chunk(0x4710, F32(3)));
  // Worked values: face flags 6 and 0x0E keep the corners as a, b, c, while 7 and 0 give a, c, b.
  // Float colour 1.0, 0.5, 0.0 becomes 255 127 0 (0.5·255 = 127.5, cut to 127). Byte colour 1, 2,
  // 3 passes through unchanged. Percentage U16(50) arrives as 0.5. The two key-count-0 tracks pass
  // nothing to the builder.
  const ReadCase cases[] = {
      {"empty main chunk", Chunk(0x4D4D, ""), {}},
      {"unknown chunks skipped whole",
       Main(Chunk(0x3D3E, U32(3)) +
            Chunk(0x4000, Name("box") + camera +
                              Chunk(0x4100, Chunk(0x4110, U16(1) + F32(1) + F32(2) + F32(3))))),
       {"Object box", "Vertex 1 2 3"}},
      {"face winding by flags",
       Main(Object("o", Faces({{0, 1, 2, 6}, {0, 1, 2, 0x0E}, {0, 1, 2, 7}, {0, 1, 2, 0}}))),
       {"Object o", "Face 0 1 2", "Face 0 1 2", "Face 0 2 1", "Face 0 2 1"}},
      {"face count 0 then a group",
       Main(Object("o", Faces({}, Chunk(0x4130, Name("red") + U16(2) + U16(4) + U16(9))))),
       {"Object o", "Group red", "GroupFace 4", "GroupFace 9"}},
      {"smoothing sizes 10 and 6",
       Main(Object("o", Chunk(0x4150, U32(5)) + Chunk(0x4150, ""))),
       {"Object o", "Smooth 5"}},
      {"texture coordinates and mesh matrix",
       Main(Object("o", Chunk(0x4140, U16(1) + F32(0.25f) + F32(0.75f)) +
                            Chunk(0x4160, F32(1) + std::string(28, '\0') + F32(2) + F32(0) +
                                              F32(0) + F32(7)))),
       {"Object o", "Tex 0.25 0.75", "Matrix 1 0 2 7"}},
      {"material colours, percentages, texture map",
       Main(Chunk(0xAFFF, Chunk(0xA000, Name("m")) +
                              Chunk(0xA020, Chunk(0x0010, F32(1.0f) + F32(0.5f) + F32(0.0f))) +
                              Chunk(0xA020, Chunk(0x0011, "\x01\x02\x03")) +
                              Chunk(0xA050, Chunk(0x0030, U16(50))) +
                              Chunk(0xA050, Chunk(0x0031, F32(0.25f))) +
                              Chunk(0xA200, Chunk(0xA300, Name("a.png"))))),
       {"Material m", "Diffuse", "Colour 255 127 0", "Diffuse", "Colour 1 2 3", "Transparency",
        "Percent 0.5", "Transparency", "Percent 0.25", "TextureMap"}},
      {"keyframer: node, pivot, tracks, key count 0",
       Chunk(0x4D4D, Chunk(0xB000, Chunk(0xB002, Chunk(0xB010, Name("box") + U32(0) + U16(0xFFFF)) +
                                                     Chunk(0xB013, F32(1) + F32(2) + F32(3)) +
                                                     Track(0xB020, {{0, 0, 0, 0}, {10, 10, 0, 0}}) +
                                                     Track(0xB021, {{5, 1.5f, 0, 0, 1}}) +
                                                     Track(0xB022, {}) + Track(0xB022, {}, -4)))),
       {"Node box", "Pivot 1 2 3", "Pos 0 0 0 0", "Pos 10 10 0 0", "Rot 5 1.5 0 0 1"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const ReadResult r = ReadBytes(c.file);
    // A well-formed file reads with result 1 and no reset of the builder.
    EXPECT_EQ(r.result, 1);
    EXPECT_EQ(r.calls, c.expected);
    EXPECT_EQ(r.resets, 0);
  }
  // Fixes the number of chunk handlers at 32, so adding or removing a handler means changing this
  // count.
  EXPECT_EQ(C3DSReader().HandlerCount(), 32u);
}

TEST(ThreeDSReader, DamagedFilesEndTheReadWithAnEmptyModel) {
  // A vertex-list body: count 1 (two bytes), then three floats, 14 bytes in all.
  const std::string vertex = U16(1) + F32(1) + F32(2) + F32(3);
  const std::string good = Main(Object("o", Chunk(0x4110, vertex)));
  // In each case the damage comes after, or inside, otherwise valid chunks. Sizes 0 and 5 are
  // below the six-byte chunk header (two-byte id, four-byte size). "vertex record cut" sets the
  // size to 6 + 2 + 8, which ends the chunk after two of the three floats.
  const ReadCase cases[] = {
      {"size 0", good + Chunk(0x1234, "", 0), {}},
      {"size 5", good + Chunk(0x4D4D, "", 5), {}},
      {"size below the header of a known chunk", good + Chunk(0x4110, "", 3), {}},
      {"truncated header", good + U16(0x4D4D) + "\x06", {}},
      {"vertex count past the chunk",
       Main(Object("o", Chunk(0x4110, U16(2) + vertex.substr(2) + vertex.substr(2)) +
                            Chunk(0x4110, U16(3) + vertex.substr(2)))),
       {}},
      {"vertex record cut by its chunk size",
       Main(Object("o", Chunk(0x4110, vertex, 6 + 2 + 8))),
       {}},
      {"face count past the file",
       Main(Object("o", Chunk(0x4120, U16(60000) + U16(0) + U16(1)))),
       {}},
      {"name without zero", Main(Chunk(0x4000, "abc")), {}},
      {"name running into the next chunk",
       Main(Chunk(0x4000, "abc", 6 + 2) + Chunk(0x0000, "", 6)),
       {}},
      {"group count past the chunk",
       Main(Object("o", Chunk(0x4130, Name("m") + U16(5) + U16(0)))),
       {}},
      {"track count past the chunk", Chunk(0xB000, Track(0xB020, {{0, 1, 2, 3}}, 2)), {}},
      {"track header cut short", Chunk(0xB020, std::string(8, '\0')), {}},
      {"matrix cut short", Main(Object("o", Chunk(0x4160, std::string(40, '\0')))), {}},
      {"colour cut short", Chunk(0x0011, "\x01\x02"), {}},
      {"percentage at the file end", Chunk(0x0030, "\x32"), {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const ReadResult r = ReadBytes(c.file);
    // Each damaged file returns 0, resets the builder exactly once and leaves no calls, even when
    // the good part before it was already read.
    EXPECT_EQ(r.result, 0);
    EXPECT_EQ(r.calls, c.expected);
    EXPECT_EQ(r.resets, 1);
  }
}

TEST(ThreeDSReader, OversizedChunksAndOddValuesStayHarmless) {
  // An unknown chunk claiming more than the file holds ends the walk at the
  // file end; a known container claiming more is entered as usual; faces
  // naming vertices the object lacks pass to the builder (dropped when the
  // mesh is finished); NaN and huge float colours are limited.
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // 0x7FFFFFFF on an unknown chunk stops the walk at the end of the file. 0xFFFFFFFF on the main
  // chunk is still entered and its object is reported. A NaN colour becomes 0, and ±1e30 become
  // the int32 limits.
  const ReadCase cases[] = {
      {"unknown chunk past the file end",
       Main(Object("o", "")) + Chunk(0x7777, "xy", 0x7FFFFFFF),
       {"Object o"}},
      {"container past the file end",
       Chunk(0x4D4D, Chunk(0x4000, Name("o")), 0xFFFFFFFF),
       {"Object o"}},
      {"indices past the vertices",
       Main(Object("o", Faces({{7, 8, 65535, 6}}))),
       {"Object o", "Face 7 8 65535"}},
      {"odd float colours",
       Chunk(0x0010, F32(nan) + F32(1e30f) + F32(-1e30f)),
       {"Colour 0 2147483647 -2147483648"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const ReadResult r = ReadBytes(c.file);
    // Resets are not checked here; only the result 1 and the calls are.
    EXPECT_EQ(r.result, 1);
    EXPECT_EQ(r.calls, c.expected);
  }
}

}  // namespace
}  // namespace animator
