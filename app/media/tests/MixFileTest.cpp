// The mix file: container bytes, names read from the header, refusals of
// damaged files, saving through the engine and the wave packer, and loading
// with the embedded waves placed into the catalogue.
#include "media/mix/MixContainer.h"
#include "media/mix/zv_Mix.h"
#include "testsupport/Files.h"
#include "testsupport/TempDir.h"

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <map>

namespace korvan {
namespace {

using testsupport::Exists;
using testsupport::ReadFile;
using testsupport::WriteFile;

// Writes v as four bytes, least significant first, the order the container uses for its lengths
// and offsets. For example, -1 gives four 0xFF bytes.
std::string Le32(int32_t v) {
  std::string s(4, '\0');
  for (int i = 0; i < 4; ++i)
    s[i] = static_cast<char>((static_cast<uint32_t>(v) >> (8 * i)) & 0xFF);
  return s;
}

// One engine chunk: the tag as two little-endian bytes, a 32-bit length that counts the 6-byte
// header as well as the payload, then the payload. Chunk(0xA100, "xy") is 8 bytes with length 8,
// so kBlock is 8 + 6 + 6 = 20 bytes.
std::string Chunk(uint16_t tag, const std::string& payload) {
  return std::string{static_cast<char>(tag & 0xFF), static_cast<char>(tag >> 8)} +
         Le32(static_cast<int32_t>(payload.size() + 6)) + payload;
}

// A small document: two chunks and the end chunk.
const std::string kBlock = Chunk(0xA100, "xy") + Chunk(0xA101, "") + Chunk(0xA200, "");

// Engine side of zv_Mix. It records calls in order, writes block as the saved engine data, keeps
// the bytes handed to LoadMix and serves imported sample names from a queue.
class FakeNeighbours : public IMixNeighbours {
 public:
  std::string block = kBlock;  // what the engine writes; empty: nothing
  std::deque<std::string> imports;
  bool saveImports = false;
  std::vector<std::string> calls;
  std::string loadedBytes;

  // An empty block fails the save with 1 and writes nothing, which the refusal test relies on.
  int32_t SaveMix(const std::string& path, int32_t createNew) override {
    calls.push_back("SaveMix " + std::to_string(createNew));
    if (!block.empty()) WriteFile(path, block);
    return block.empty() ? 1 : 0;
  }
  int32_t LoadMix(const std::string& path) override {
    calls.push_back("LoadMix");
    loadedBytes = ReadFile(path);
    return 0;
  }
  // Answers an empty string once the queue is exhausted.
  std::string NextImportSample() override {
    if (imports.empty()) return {};
    std::string next = imports.front();
    imports.pop_front();
    return next;
  }
  void ReplaceText(const std::string& o, const std::string& n) override {
    calls.push_back("ReplaceText " + o + " > " + n);
  }
  void ReplacePathForText(const std::string& t, const std::string& p) override {
    calls.push_back("ReplacePathForText " + t + " > " + p);
  }
  bool SaveImports() override { return saveImports; }
  void ChangePoolSimply() override { calls.push_back("ChangePool"); }
};

// Catalogue keyed by display name, filled directly by the tests and grown by InsertSample.
class FakeCatalogue : public IMixCatalogue {
 public:
  std::map<std::string, std::string> paths;  // display name -> wave path
  std::vector<std::string> inserted;

  std::optional<MixSample> FindSample(const std::string& name) override {
    auto it = paths.find(name);
    if (it == paths.end()) return std::nullopt;
    return MixSample{it->first, it->second};
  }
  // Names the new entry after the file stem and counts up while that name is taken: a second
  // kick.wav becomes "kick (1)", a third "kick (2)".
  std::optional<MixSample> InsertSample(const std::string& path) override {
    inserted.push_back(path);
    std::string name = std::filesystem::path(path).stem().string();
    for (int n = 1; paths.count(name); ++n)
      name = std::filesystem::path(path).stem().string() + " (" + std::to_string(n) + ")";
    paths[name] = path;
    return MixSample{name, path};
  }
  // Looks up by path rather than by display name, with a linear scan.
  bool HoldsPath(const std::string& path) override {
    for (const auto& [name, held] : paths)
      if (held == path) return true;
    return false;
  }
};

// Answers CreateNextWaveFile from a script and records every call.
class ScriptedPacker : public IWavePacker {
 public:
  struct Answer {
    bool ok;
    std::string name, path, placed;
  };
  std::deque<Answer> script;
  std::vector<std::string> calls;

  bool OpenMixFile(const std::string&) override {
    calls.push_back("Open");
    return true;
  }
  void WriteWaveList() override { calls.push_back("WaveList"); }
  bool WriteNextWave(const std::string& name, const std::string& path) override {
    calls.push_back("Wave " + name + " " + path);
    return true;
  }
  void CloseMixFile() override { calls.push_back("Close"); }
  bool SetDefaultDestination(const std::string& folder) override {
    calls.push_back("Destination " + folder);
    return true;
  }
  bool ReadWaveList() override { return true; }
  // An empty script answers false. The placed path comes back followed by a NUL and trailing
  // bytes, and the tests expect zv_Mix to keep only the part before the NUL.
  bool CreateNextWaveFile(std::string& name, std::string& path, std::string& result) override {
    if (script.empty()) return false;
    Answer a = script.front();
    script.pop_front();
    name = a.name;
    path = a.path;
    result = a.placed + std::string(1, '\0') + "junk";
    return a.ok;
  }
};

class MixFileTest : public ::testing::Test {
 protected:
  // Creates the application folder under the product, where the working files mix1.tmp and
  // mix4.tmp are looked for. appPath keeps its trailing slash because the tests build those names
  // by plain concatenation.
  MixFileTest() {
    std::filesystem::create_directories(product / "Prog/App");
    mix.appPath = product / "Prog/App/";
    mix.SetNeighbours(&engine);
    mix.SetCatalogue(&catalogue);
    mix.SetPacker(&packer);
    mix.SetScopes(&scopes);
  }
  // Folder the packer is given as its default destination when a mix is loaded.
  std::string Mixwaves() const { return product.Folder() + "MIXWAVES/"; }

  // Declared first, so the product folder exists before the constructor body uses it and is
  // removed only after mix and the fakes are destroyed.
  testsupport::TempDir product{"mixfile"};
  FakeNeighbours engine;
  FakeCatalogue catalogue;
  ScriptedPacker packer;
  RQPersistanceMaster2 scopes;
  zv_Mix mix;
};

// Scope strings in UTF-8. Each two-byte sequence is saved as a single byte, so these 12-byte
// strings take 10 bytes in the file.
const std::string kScope5 = "a#\xC2\xB0_#1%\xC2\xB0_%";
const std::string kScope7 = "b#\xC2\xB0_#2%\xC2\xB0_%";

TEST_F(MixFileTest, SavesExactContainerAndReadsItBack) {
  scopes.SetPersistanceString(5, kScope5);
  scopes.SetPersistanceString(7, kScope7);
  const std::string target = product / "song.mix";
  ASSERT_TRUE(mix.SaveFinalMix(target, "Ann", "Song", 1));

  // Header: edition word 0x25C5, the engine block's offset 568, then 10 zero bytes.
  std::string expected = std::string("\xC5\x25", 2) + Le32(568) + std::string(10, '\0');
  // Names block at offset 16: author, NUL, the \1s\1 marker, title and NUL, zero-padded to 500
  // bytes.
  std::string names = std::string("Ann\0\1s\1Song\0", 12);
  expected += names + std::string(500 - names.size(), '\0');
  // From offset 516, each of scopes 5 to 7 is a 32-bit length, a 32-bit zero and the text: scope 5
  // ends at 516 + 8 + 10 = 534, empty scope 6 at 542 and scope 7 at 560.
  expected += Le32(10) + Le32(0) + "a#\xB0_#1%\xB0_%";
  expected += Le32(0) + Le32(0);
  expected += Le32(10) + Le32(0) + "b#\xB0_#2%\xB0_%";
  // The engine block's length is stored as its size minus one, 19 for the 20-byte block, then a
  // zero, then the block itself at 560 + 8 = 568.
  expected += Le32(static_cast<int32_t>(kBlock.size() - 1)) + Le32(0) + kBlock;
  EXPECT_EQ(ReadFile(target), expected);
  // Neither the working copy in the application folder nor the .saving file is left behind.
  EXPECT_FALSE(Exists(mix.appPath + "mix1.tmp"));
  EXPECT_FALSE(Exists(target + ".saving"));

  // Reading into fresh scopes proves the values come from the file and that the UTF-8 form is
  // restored.
  RQPersistanceMaster2 other;
  mix.SetScopes(&other);
  EXPECT_EQ(mix.ReadPersistenz(target, false), MixRead::Loaded);
  EXPECT_EQ(other.GetPersistanceString(5), kScope5);
  EXPECT_EQ(other.GetPersistanceString(6), "");
  EXPECT_EQ(other.GetPersistanceString(7), kScope7);
  EXPECT_EQ(engine.loadedBytes, kBlock);
  EXPECT_EQ(mix.ReadAutor(target), "Ann");
  EXPECT_EQ(mix.ReadTitel(target), "Song");
  // 9669 is the edition word written above.
  EXPECT_EQ(mix.MixErkennung(target), "Korvan4");
}

TEST_F(MixFileTest, EmptyScopesPutTheBlockAt548) {
  const std::string target = product / "bare.mix";
  ASSERT_TRUE(mix.SaveFinalMix(target, "", "", 1));
  const std::string bytes = ReadFile(target);
  // With no scope text, the three scope headers take 24 bytes from 516 and the block's own header
  // 8 more: 516 + 24 + 8 = 548.
  EXPECT_EQ(bytes.substr(2, 4), Le32(kMixBareBlockOffset));
  EXPECT_EQ(bytes.substr(kMixBareBlockOffset), kBlock);
}

TEST_F(MixFileTest, EditionWordsAndMissingFiles) {
  const struct {
    int32_t word;
    const char* title;
  } cases[] = {{0, "-"}, {9668, "Korvan4"}, {9669, "Korvan4"}, {9670, "-"}, {-1, "-"}};
  for (const auto& c : cases) {
    const std::string path = product / "word.mix";
    // Only two bytes are written, so the edition word is all the file holds.
    WriteFile(path, std::string{static_cast<char>(c.word & 0xFF), static_cast<char>(c.word >> 8)});
    EXPECT_EQ(mix.MixErkennung(path), c.title) << c.word;
  }
  for (const std::string& path : {std::string(), product / "none.mix"}) {
    EXPECT_EQ(mix.MixErkennung(path), "");
    EXPECT_EQ(mix.ReadAutor(path), "");
    EXPECT_EQ(mix.ReadTitel(path), "");
    // An empty path reads as Nothing and a missing file as Missing. The name readers give empty
    // strings for both.
    EXPECT_EQ(mix.ReadPersistenz(path, false), path.empty() ? MixRead::Nothing : MixRead::Missing);
  }
}

// The author is the text up to the first NUL. The title follows the \1s\1 marker and runs to the
// next NUL or the block's end. A missing marker gives "-" as title, a block with no NUL gives "-"
// as author, and single bytes come back as UTF-8.
TEST(MixAuthorTitle, ReadFromTheBlock) {
  const struct {
    std::string block, author, title;
  } cases[] = {
      {std::string("Ann\0\1s\1Song\0", 12), "Ann", "Song"},
      {std::string("\0\1s\1Song\0", 9), "", "-"},
      {std::string(500, 'x'), "-", "-"},
      {std::string("Ann\0zz", 6), "Ann", "-"},
      {std::string("Ann\0\1s\1Song", 11), "Ann", "Song"},
      {std::string("Z\xFC\0\1s\1\xE9t\xE9\0", 10), "Z\xC3\xBC", "\xC3\xA9t\xC3\xA9"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(MixAuthorOfBlock(c.block), c.author);
    EXPECT_EQ(MixTitleOfBlock(c.block), c.title);
  }
}

TEST_F(MixFileTest, LongAuthorAndTitleStayInsideTheirBlock) {
  scopes.SetPersistanceString(5, kScope5);
  const std::string target = product / "long.mix";
  // 300 author bytes, the NUL and 3 marker bytes leave 196 of the 500 for the title and its NUL,
  // so the title is cut to 195. The scope length still sits at 516.
  ASSERT_TRUE(mix.SaveFinalMix(target, std::string(300, 'a'), std::string(300, 't'), 1));
  EXPECT_EQ(ReadFile(target).substr(516, 4), Le32(10));
  EXPECT_EQ(mix.ReadAutor(target), std::string(300, 'a'));
  EXPECT_EQ(mix.ReadTitel(target), std::string(195, 't'));
  EXPECT_EQ(mix.ReadPersistenz(target, true), MixRead::Loaded);
  EXPECT_EQ(scopes.GetPersistanceString(5), kScope5);

  ASSERT_TRUE(mix.SaveFinalMix(target, std::string(600, 'a'), "t", 1));
  // A 600-byte author is cut to 495 and the names block keeps its size.
  EXPECT_EQ(mix.ReadAutor(target), std::string(495, 'a'));
  EXPECT_EQ(ReadFile(target).substr(516, 4), Le32(10));
}

TEST_F(MixFileTest, DamagedContainersChangeNothing) {
  scopes.SetPersistanceString(5, kScope5);
  const std::string target = product / "good.mix";
  ASSERT_TRUE(mix.SaveFinalMix(target, "A", "T", 1));
  const std::string good = ReadFile(target);
  // With scope 5 holding 10 bytes and scopes 6 and 7 empty, the engine block's length field sits
  // at 516 + 8 + 10 + 8 + 8 = 550.
  const size_t nAt = 540 + 10 + 0 + 0;
  const struct {
    const char* what;
    size_t at;
    int32_t value;
  } cases[] = {
      {"L5 negative", 516, -1}, {"L5 past the end", 516, 1 << 30},
      {"L6 negative", 534, -5}, {"L7 past the end", 542, static_cast<int32_t>(good.size())},
      {"N negative", nAt, -2},  {"N past the end", nAt, static_cast<int32_t>(kBlock.size())},
  };
  // Emptied after the save, so any scope applied by a refused read would show.
  scopes.SetPersistanceString(5, "");
  for (const auto& c : cases) {
    std::string bad = good;
    // Each case overwrites one 32-bit field with a negative value or one that runs past the file
    // end. For N, 20 is one too many because the stored value is the block size minus one.
    bad.replace(c.at, 4, Le32(c.value));
    const std::string path = product / "bad.mix";
    WriteFile(path, bad);
    engine.calls.clear();
    EXPECT_EQ(mix.ReadPersistenz(path, false), MixRead::Failed) << c.what;
    EXPECT_EQ(scopes.GetPersistanceString(5), "") << c.what;
    // A refused file never reaches the engine's LoadMix and leaves no working file.
    EXPECT_TRUE(engine.calls.empty()) << c.what;
    EXPECT_FALSE(Exists(mix.appPath + "mix4.tmp")) << c.what;
  }
  // Cut in the middle of scope 5's text, which runs from 524 to 534.
  WriteFile(product / "short.mix", good.substr(0, 530));
  EXPECT_EQ(mix.ReadPersistenz(product / "short.mix", false), MixRead::Failed);
}

// Only a whole container with the edition word yields the engine block. A bare block, another
// edition word or a container one byte short gives false and no output file.
TEST_F(MixFileTest, TheEngineBlockIsTakenOnlyFromAWholeContainer) {
  const std::string good = product / "good.mix";
  ASSERT_TRUE(mix.SaveFinalMix(good, "A", "T", 1));
  std::string cut = ReadFile(good);
  cut.resize(cut.size() - 1);
  const struct {
    const char* what;
    std::string bytes;
    bool taken;
  } cases[] = {
      {"container", ReadFile(good), true},
      {"engine block alone", kBlock, false},
      {"other edition", std::string("\x01\x00", 2) + ReadFile(good).substr(2), false},
      {"cut short", cut, false},
  };
  const std::string block = product / "block.tmp";
  for (const auto& c : cases) {
    WriteFile(product / "x.mix", c.bytes);
    EXPECT_EQ(ExtractMixEngineBlock(product / "x.mix", block), c.taken) << c.what;
    EXPECT_EQ(Exists(block), c.taken) << c.what;
    if (c.taken) {
      EXPECT_EQ(ReadFile(block), kBlock);
    }
    // Removed so the next case's existence check starts from nothing.
    std::filesystem::remove(block);
  }
}

TEST_F(MixFileTest, NothingFromTheEngineKeepsTheTarget) {
  const std::string target = product / "old.mix";
  WriteFile(target, "old");
  // An engine save that writes nothing must leave the old target untouched and no .saving file.
  engine.block.clear();
  EXPECT_FALSE(mix.SaveFinalMix(target, "A", "T", 1));
  EXPECT_EQ(ReadFile(target), "old");
  EXPECT_FALSE(Exists(target + ".saving"));
  // An empty target path is refused as well.
  EXPECT_FALSE(mix.SaveFinalMix("", "A", "T", 1));
}

TEST_F(MixFileTest, SavingEmbedsTheCataloguedWaves) {
  // block is catalogued with an empty path, and gone is not catalogued at all.
  catalogue.paths = {{"kick", "/w/kick.wav"}, {"pad", "/w/pad.wav"}, {"block", ""}};
  engine.saveImports = true;
  // Only kick and pad are embedded: gone and the empty-path block are skipped, and the name is cut
  // at its NUL, so pad\0zz is looked up as pad.
  engine.imports = {"kick", "gone", "block", std::string("pad\0zz", 6)};
  ASSERT_TRUE(mix.SaveFinalMix(product / "w.mix", "A", "T", 1));
  EXPECT_EQ(packer.calls, (std::vector<std::string>{"Open", "WaveList", "Wave kick /w/kick.wav",
                                                    "Wave pad /w/pad.wav", "Close"}));
  // Stored under kImportKey in scope 5 as name$#$path$%$ for each embedded wave, in import order.
  EXPECT_EQ(scopes.GetPersistantValue(zv_Mix::kImportKey, 5),
            "kick$#$/w/kick.wav$%$pad$#$/w/pad.wav$%$");

  // With the check box off the list stays as it was.
  engine.saveImports = false;
  packer.calls.clear();
  ASSERT_TRUE(mix.SaveFinalMix(product / "w.mix", "A", "T", 1));
  EXPECT_TRUE(packer.calls.empty());
  EXPECT_EQ(scopes.GetPersistantValue(zv_Mix::kImportKey, 5),
            "kick$#$/w/kick.wav$%$pad$#$/w/pad.wav$%$");
}

// Saves a mix whose import list is `list`, empties the catalogue's record of
// calls and loads it again.
class MixReadWavesTest : public MixFileTest {
 protected:
  void LoadWith(const std::string& list) {
    scopes.SetPersistantValue(5, zv_Mix::kImportKey, list);
    ASSERT_TRUE(mix.SaveFinalMix(target, "A", "T", 1));
    engine.calls.clear();
    packer.calls.clear();
    ASSERT_EQ(mix.ReadPersistenz(target, false), MixRead::Loaded);
  }
  // Drops the first call, which is the read's own LoadMix, leaving what wave placement asked of
  // the engine.
  std::vector<std::string> EngineCallsAfterLoad() const {
    return {engine.calls.begin() + 1, engine.calls.end()};
  }
  std::string ImportList() const { return scopes.GetPersistantValue(zv_Mix::kImportKey, 5); }
  std::string target = product / "waves.mix";
};

TEST_F(MixReadWavesTest, SameSizeSavedFileIsReusedInPlace) {
  const std::string kick = product / "Prog/kick.wav";
  catalogue.paths = {{"kick", kick}};
  // The packer reports the wave placed at the very path the catalogue already holds.
  packer.script = {{true, "kick", kick, kick}};
  LoadWith("kick$#$" + kick + "$%$");
  EXPECT_TRUE(catalogue.inserted.empty());
  // Reused in place: no catalogue insert and no renaming or repathing.
  EXPECT_TRUE(EngineCallsAfterLoad().empty());
  EXPECT_EQ(ImportList(), "kick$#$" + kick + "$%$");
  // calls[0] is the Open of the mix, and the destination comes next.
  EXPECT_EQ(packer.calls[1], "Destination " + Mixwaves());
}

TEST_F(MixReadWavesTest, NameHeldByAnotherFileMakesANewEntry) {
  const std::string kick = product / "mine/kick.wav";
  // The catalogue's kick points at another file, so that name is taken.
  catalogue.paths = {{"kick", "/elsewhere/kick.wav"}};
  packer.script = {{true, "kick", kick, kick}};
  LoadWith("kick$#$" + kick + "$%$");
  EXPECT_EQ(catalogue.inserted, std::vector<std::string>{kick});
  // The engine's text for the old name is switched to the new one and the pool refreshed.
  EXPECT_EQ(EngineCallsAfterLoad(),
            (std::vector<std::string>{"ReplaceText kick > kick (1)", "ChangePool"}));
  EXPECT_EQ(ImportList(), "kick (1)$#$" + kick + "$%$");
}

TEST_F(MixReadWavesTest, ExtractedWaveIsInsertedAndRepathed) {
  const std::string placed = Mixwaves() + "pad.wav";
  // The second answer fails, so lost is never placed and drops out of the list.
  packer.script = {{true, "pad", "/gone/pad.wav", placed}, {false, "", "", ""}};
  LoadWith("pad$#$/gone/pad.wav$%$lost$#$/gone/lost.wav$%$");
  EXPECT_EQ(catalogue.inserted, std::vector<std::string>{placed});
  // Only the path changes. The name pad was free, so there is no ReplaceText.
  EXPECT_EQ(EngineCallsAfterLoad(),
            (std::vector<std::string>{"ReplacePathForText pad > " + placed, "ChangePool"}));
  EXPECT_EQ(ImportList(), "pad$#$" + placed + "$%$");
}

TEST_F(MixReadWavesTest, FileOutsideTheProductIsNotTakenAsASample) {
  testsupport::TempDir outside{"mixfile-outside"};
  const std::string secret = outside / "secret.wav";
  // One wave placed outside the product folder and one with nothing placed. Neither becomes a
  // catalogue entry, and the list comes out empty.
  packer.script = {{true, "x", secret, secret}, {true, "y", secret, ""}};
  LoadWith("x$#$" + secret + "$%$y$#$" + secret + "$%$");
  EXPECT_TRUE(catalogue.inserted.empty());
  EXPECT_EQ(ImportList(), "");
}

TEST_F(MixReadWavesTest, MalformedListEndsTheLoop) {
  const std::string placed = Mixwaves() + "a.wav";
  packer.script = {{true, "a", "/g/a.wav", placed}, {true, "b", "/g/b.wav", placed}};
  // The second entry lacks both separators, so reading stops there even though the packer still
  // holds an answer for b.
  LoadWith("a$#$/g/a.wav$%$b-without-separators");
  EXPECT_EQ(catalogue.inserted, std::vector<std::string>{placed});
  EXPECT_EQ(ImportList(), "a$#$" + placed + "$%$");
}

// The wave packer library itself: a wave whose name and path are not plain
// ASCII goes into the mix and comes back, in place while its file is there
// and into the extraction folder once it is gone.
TEST_F(MixReadWavesTest, TheWavePackerLibraryEmbedsAndExtractsWaves) {
  // The real packer library replaces the script.
  mix.SetPacker(&OstrelWavePacker());
  std::filesystem::create_directories(Mixwaves());
  const std::string wave = product / "waves/Caf\xC3\xA9.wav";
  // Bytes that are not plain text check that the wave content comes back unchanged.
  const std::string bytes = "RIFF\x01\x02wave bytes \xFF";
  WriteFile(wave, bytes);
  catalogue.paths = {{"Caf\xC3\xA9", wave}};
  engine.saveImports = true;
  engine.imports = {"Caf\xC3\xA9"};
  ASSERT_TRUE(mix.SaveFinalMix(target, "A", "T", 1));
  const std::string list = "Caf\xC3\xA9$#$" + wave + "$%$";
  ASSERT_EQ(ImportList(), list);

  engine.calls.clear();
  ASSERT_EQ(mix.ReadPersistenz(target, false), MixRead::Loaded);
  // Only the first kBlock.size() bytes are compared, as the loaded data may run longer.
  EXPECT_EQ(engine.loadedBytes.substr(0, kBlock.size()), kBlock);
  // With the wave still at its saved path, loading changes nothing.
  EXPECT_EQ(EngineCallsAfterLoad(), std::vector<std::string>{});
  EXPECT_EQ(ImportList(), list);

  // With the file and its catalogue entry gone, the packer extracts the wave into MIXWAVES under
  // its own name.
  std::filesystem::remove(wave);
  catalogue.paths.clear();
  engine.calls.clear();
  ASSERT_EQ(mix.ReadPersistenz(target, false), MixRead::Loaded);
  const std::string placed = Mixwaves() + "Caf\xC3\xA9.wav";
  EXPECT_EQ(ReadFile(placed), bytes);
  EXPECT_EQ(catalogue.inserted, std::vector<std::string>{placed});
  EXPECT_EQ(EngineCallsAfterLoad(),
            (std::vector<std::string>{"ReplacePathForText Caf\xC3\xA9 > " + placed, "ChangePool"}));
  EXPECT_EQ(ImportList(), "Caf\xC3\xA9$#$" + placed + "$%$");
}

}  // namespace
}  // namespace korvan
