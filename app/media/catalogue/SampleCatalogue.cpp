/*
 * Implements the sample catalogue: a case-folding name map that adds " (n)" to duplicate names,
 * reading and writing the item file, three sort indexes, and scans of the mix and pattern folders.
 * ReadCatalogueText fills sampleRecords from position 1 and gives each record a unique display
 * name through sampleNames. BuildIndexes must run before the sorts and before AppendEntry, because
 * those work on the index arrays. AppendEntry and RetireEntry change the records, names and group
 * counts together. A retired entry keeps its place with index 0 and is left out when the file is
 * written.
 */
#include "media/catalogue/SampleCatalogue.h"

#include "foundation/forms/FileSystem.h"
#include "foundation/forms/Forms.h"
#include "foundation/forms/KeyedList.h"
#include "foundation/toolbox/RQToolBox2.h"

#include <unistd.h>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>

namespace korvan {

// ------------------------------------------------------------------ names

bool NameMap::Add(std::string_view key, int32_t position) {
  // Keys are stored folded. A taken key returns false and keeps the position it already had.
  return m_map.emplace(FoldCase(key), position).second;
}

int32_t NameMap::Find(std::string_view key) const {
  // An empty key gives 0, the same as not found; positions start at 1, so 0 can mean none.
  if (key.empty()) {
    return 0;
  }
  const auto it = m_map.find(FoldCase(key));
  return it == m_map.end() ? 0 : it->second;
}

bool NameMap::Remove(std::string_view key) {
  const std::string folded = FoldCase(key);
  // An unknown name returns false and leaves the remembered numbers unchanged.
  if (m_map.erase(folded) == 0) {
    return false;
  }
  // A numbered name given up makes its number free again for its base name.
  const size_t open = folded.rfind(" (");
  // Example: removing "kick (3)" while the next number for "kick" is 5 gives open 4 and digits
  // "3", so the next number drops to 3. At least one character must stand between the brackets.
  if (open != std::string::npos && folded.size() > open + 3 && folded.back() == ')') {
    const std::string digits = folded.substr(open + 2, folded.size() - open - 3);
    if (digits.size() < 10 &&
        std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) {
      const auto next = m_nextNumber.find(folded.substr(0, open));
      // At most nine digits, so the value fits in int32.
      const int32_t number = static_cast<int32_t>(std::stol(digits));
      // The remembered number only ever goes down here, and a base name that has none gets none.
      if (next != m_nextNumber.end() && number < next->second) {
        next->second = number;
      }
    }
  }
  return true;
}

void NameMap::Clear() {
  m_map.clear();
  m_nextNumber.clear();
}

std::string NameMap::AddUnique(const std::string& key, int32_t position, int32_t& counter) {
  if (Add(key, position)) {
    return key;
  }
  // Numbers below the one remembered for the name are all taken: the search
  // starts there, so many records of one name cost a step each.
  int32_t& next = m_nextNumber.try_emplace(FoldCase(key), 1).first->second;
  // When the caller's counter is past the remembered number, the numbers between them may still be
  // free, so the remembered number must not move.
  const bool fromFirst = counter <= next;
  counter = std::max(counter, next);
  for (;;) {
    std::string candidate = key + " (" + std::to_string(counter) + ")";
    // Counter ends one past the number used, so a caller that reuses it carries on after that
    // number.
    ++counter;
    if (Add(candidate, position)) {
      if (fromFirst) {
        next = counter;
      }
      return candidate;
    }
  }
}

// ------------------------------------------------------------------ file

namespace {

// Header items are written bare where the format puts them bare (the third
// and the last), unless reading them back bare would change them.
bool NeedsQuotes(std::string_view item) {
  // A comma would split a bare item, leading blanks are skipped by the reader, a leading quote
  // would start a quoted read, and trailing blanks are cut from bare items.
  return item.find(',') != std::string_view::npos || item.empty() || item.front() == ' ' ||
         item.front() == '\t' || item.front() == '"' || item.back() == ' ' || item.back() == '\t';
}

void WriteInfRecord(InfItemWriter& out, const CatalogueRecord& r) {
  // Retired entries (index 0) are left out, so the positions in the file close up on reading back.
  if (r.index == 0) {
    return;
  }
  out.Number(r.number);
  out.Number(r.sampleType);
  out.Quoted(r.rawName);
  out.Number(r.pxdOffset);
  out.Number(r.pxdLength);
  out.Quoted(r.sampleName);
  out.Quoted(r.nameSuffix);
  // Beats are written as bars; 16 beats gives 4, and the reader multiplies by 4 again.
  out.Number(CInt(static_cast<double>(r.sampleLength) / 4.0));
  out.Number(r.group);
  // The reader takes a type-10 path with ReadLine, so quotes written around it would become part
  // of the value.
  if (r.sampleType == kWholeLinePathType) {
    out.Bare(r.wavePath);
  } else {
    out.Quoted(r.wavePath);
  }
  out.Number(r.infoNumber);
  out.Quoted(r.infoText);
}

// Blanks around a text; line breaks count as blanks, as the writer makes them.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Cuts blanks from both ends; used on the second-name item.
std::string Trim(std::string_view text) {
  size_t b = 0;
  size_t e = text.size();
  while (b < e && IsBlank(text[b])) {
    ++b;
  }
  while (e > b && IsBlank(text[e - 1])) {
    --e;
  }
  return std::string(text.substr(b, e - b));
}

}  // namespace

std::string FormatCatalogue(const std::vector<std::string>& header, const RecordArray& records,
                            int32_t count) {
  // Line breaks cannot be written: they become blanks before anything is
  // decided about an item.
  std::vector<std::string> items = header;
  bool marked = false;
  for (std::string& item : items) {
    // This runs before the marker test and before NeedsQuotes, so both decide on the text as it
    // will be written.
    std::replace_if(
        item.begin(), item.end(), [](char c) { return c == '\r' || c == '\n'; }, ' ');
    marked = marked || IsSamplesMarker(item);
  }
  // Without the marker every record would read back as header.
  if (!marked) {
    items.emplace_back(kSamplesMarker);
  }
  InfItemWriter out;
  for (size_t i = 0; i < items.size(); ++i) {
    // Only the third item and the last item may be bare; every other item is quoted.
    const bool bare = i == 2 || i + 1 == items.size();
    if (bare && !NeedsQuotes(items[i])) {
      out.Bare(items[i]);
    } else {
      out.Quoted(items[i]);
    }
  }
  // Clamped to the array's last position, so a count larger than the array reads nothing out of
  // range; position 0 is never written.
  const int32_t last = std::min<int32_t>(count, static_cast<int32_t>(records.size()) - 1);
  for (int32_t i = 1; i <= last; ++i) {
    WriteInfRecord(out, records[static_cast<size_t>(i)]);
  }
  return out.Bytes();
}

bool WriteCatalogueFile(const std::string& path, const std::vector<std::string>& header,
                        const RecordArray& records, int32_t count) {
  // The temporary name is built from the target's path and file-name parts, and the finished file
  // is renamed over the target.
  const std::string target = ResolveCaseForWrite(ToSlashes(path));
  const RQToolBox2& tools = SharedToolBox2();
  const std::string temp = tools.FindPath(target) + "temp_" + tools.FindFile(target);
  const std::string bytes = FormatCatalogue(header, records, count);
  std::FILE* f = std::fopen(temp.c_str(), "wb");
  if (f == nullptr) {
    return false;
  }
  // Every step runs even after an earlier one has failed, so the file is always closed. ok is true
  // only when all of them succeed.
  bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  ok = std::fflush(f) == 0 && ok;
  // The data is forced to disk before the rename replaces the old file.
  ok = ::fsync(fileno(f)) == 0 && ok;
  ok = std::fclose(f) == 0 && ok;
  std::error_code ec;
  if (ok) {
    std::filesystem::rename(temp, target, ec);
    ok = !ec;
  }
  if (!ok) {
    // On failure the temporary file goes and the target is left as it was.
    std::filesystem::remove(temp, ec);
  }
  return ok;
}

float BeatsOfWaveData(int64_t dataBytes, int32_t blockAlign) {
  if (blockAlign <= 0 || dataBytes <= 0) {
    return 0;
  }
  // Frames are rounded half to even. Example: 316,000 bytes at block align 4 is 79,000 frames; one
  // full 75600 gives 4 beats, and the remainder 3,400 is over 3000, giving 8.
  const double frames = RoundHalfEven(static_cast<double>(dataBytes) / blockAlign);
  const auto whole = static_cast<int64_t>(frames);
  int64_t beats = whole / 75600 * 4;
  if (whole % 75600 > 3000) {
    beats += 4;
  }
  return static_cast<float>(beats);
}

// ------------------------------------------------------------------ reading

namespace {

// The upper bound grows by 500 entries; the memory below it grows
// geometrically, so a large catalogue is not copied at every step.
void GrowByStep(RecordArray& records) {
  // Example: size and capacity 1000 grow to size 1500 with capacity 2000, so the next step to 2000
  // does not reallocate.
  const size_t wanted = records.size() + kRecordStep;
  if (records.capacity() < wanted) {
    records.reserve(std::max(wanted, records.capacity() * 2));
  }
  records.resize(wanted);
}

}  // namespace

bool SampleCatalogue::ReadInfRecord(InfItemReader& file, CatalogueRecord& r, int32_t index) {
  r = CatalogueRecord{};
  r.index = index;
  const auto number = file.ReadNumber();
  const auto type = file.ReadNumber();
  const auto raw = file.ReadItem();
  // The reader stays at its end once it gets there, so a present raw name means the number and
  // type read before it are present too. The same holds for group and infoText in their batches.
  if (!raw) {
    return false;
  }
  r.number = CLng(*number);
  r.sampleType = CInt(*type);
  r.rawName = *raw;
  const int32_t dollar = InStrBinary(r.rawName, "$");
  // Without "$" the harmony is "G"; otherwise it is the one character after the first "$".
  // Example: "Pad$C" gives "C".
  r.harmony = dollar == 0 ? "G" : Mid(r.rawName, dollar + 1, 1);
  r.stereo = InStrText(r.rawName, "(L)") != 0 ? 1 : 0;

  const auto offset = file.ReadNumber();
  const auto length = file.ReadNumber();
  const auto name = file.ReadItem();
  const auto suffix = file.ReadItem();
  const auto bars = file.ReadNumber();
  const auto group = file.ReadNumber();
  if (!group) {
    return false;
  }
  r.pxdOffset = CLng(*offset);
  r.pxdLength = CLng(*length);
  r.sampleName = *name;
  const std::string second = Trim(*suffix);
  // The suffix keeps a leading blank so that name plus suffix reads as two words; an all-blank
  // suffix becomes empty.
  r.nameSuffix = second.empty() ? std::string() : " " + second;
  // Four beats to the bar in 16 bits: more than 8191 bars does not fit.
  const int16_t barCount = CInt(*bars);
  // Outside -8192..8191 bars the length stays 0. Example: 8192 bars leaves 0.
  if (barCount >= -8192 && barCount <= 8191) {
    r.sampleLength = static_cast<float>(barCount * 4);
  }
  r.group = CInt(*group);

  // Type 10 reads its path as the whole line, matching how WriteInfRecord writes it.
  const auto wave = r.sampleType == kWholeLinePathType ? file.ReadLine() : file.ReadItem();
  const auto infoNumber = file.ReadNumber();
  const auto infoText = file.ReadItem();
  if (!infoText) {
    return false;
  }
  r.wavePath = *wave;
  r.infoNumber = CInt(*infoNumber);
  r.infoText = *infoText;

  // Groups 1–12 and 99 use the sample length, groups 13–21, 23 and 24 use 8 beats, and every other
  // group, 22 included, falls to the traced default.
  if ((r.group >= 1 && r.group <= 12) || r.group == 99) {
    r.clipLength = r.sampleLength;
  } else if ((r.group >= 13 && r.group <= 21) || r.group == 23 || r.group == 24) {
    r.clipLength = 8;
  } else {
    // Groups that the catalogue does not fill get the sample's own length.
    r.clipLength = r.sampleLength;
    if (trace) {
      trace("Sample ohne GruppenNummer! " + std::to_string(r.group));
    }
  }
  return true;
}

void SampleCatalogue::ReadCatalogueText(std::string bytes) {
  infHeader.clear();
  // Only the empty record at position 0 remains.
  sampleRecords.assign(1, CatalogueRecord{});
  recordCount = 0;
  sampleNames.Clear();
  groupCount.fill(0);
  firstWaveIndex = 0;

  InfItemReader file(std::move(bytes));
  // The marker item is kept in the header so that writing it back does not add another. A file
  // without the marker becomes all header, with no records.
  while (!file.AtEnd()) {
    auto item = file.ReadItem();
    if (!item) {
      break;
    }
    infHeader.push_back(*item);
    if (IsSamplesMarker(infHeader.back())) {
      break;
    }
  }
  // One record is reused; each successful read resets it before filling it.
  CatalogueRecord record;
  while (!file.AtEnd()) {
    if (!ReadInfRecord(file, record, recordCount + 1)) {
      break;  // cut short by the end of the file
    }
    ++recordCount;
    // The array starts at size 1, so the first record grows it to 501 and position 501 grows it to
    // 1001.
    if (static_cast<int32_t>(sampleRecords.size()) <= recordCount) {
      GrowByStep(sampleRecords);
    }
    CountGroup(record.group, 1);
    if (firstWaveIndex == 0 && !record.wavePath.empty()) {
      firstWaveIndex = recordCount;
    }
    const std::string key = record.sampleName + record.nameSuffix;
    if (!key.empty()) {
      // Counter starts at 1 for each record, so the search begins at the number remembered for the
      // name. A counter above 1 afterwards means the name was numbered, and that rename is traced.
      int32_t counter = 1;
      record.displayName = sampleNames.AddUnique(key, recordCount, counter);
      if (counter > 1 && trace) {
        trace(record.displayName + "\t" + std::to_string(record.number));
      }
    }
    sampleRecords[static_cast<size_t>(recordCount)] = record;
  }
  if (firstWaveIndex == 0) {
    // n + 1 when no record has a wave path.
    firstWaveIndex = recordCount + 1;
  }
}

void SampleCatalogue::ReadCatalogueFile(const std::string& path) {
  infFile = path;
  // A missing file gives empty text; infFile is still set, so a later write goes to that path.
  const std::optional<std::string> bytes = ReadFileBytes(ToSlashes(path));
  ReadCatalogueText(bytes.value_or(std::string()));
}

bool SampleCatalogue::WriteSampleCatalogue() const {
  return WriteCatalogueFile(infFile, infHeader, sampleRecords, recordCount);
}

void SampleCatalogue::CountGroup(int32_t group, int32_t delta) {
  if (group >= 0 && group < kGroupCount) {
    groupCount[static_cast<size_t>(group)] += delta;
  }
}

std::string SampleCatalogue::RetireEntry(int32_t position) {
  if (position < 1 || position > recordCount) {
    return {};
  }
  CatalogueRecord& r = sampleRecords[static_cast<size_t>(position)];
  // An entry already retired returns empty and is not counted down twice.
  if (r.index == 0) {
    return {};
  }
  sampleNames.Remove(r.displayName);
  r.index = 0;
  r.displayName.clear();
  // A moved-from string has no set content, so it is cleared explicitly.
  std::string wave = std::move(r.wavePath);
  r.wavePath.clear();
  CountGroup(r.group, -1);
  return wave;
}

// ------------------------------------------------------------------ indexes

void SampleCatalogue::BuildIndexes() {
  // Retired entries are included, with their emptied name. Each index has n + 1 places, and place
  // 0 is unused.
  const auto size = static_cast<size_t>(recordCount) + 1;
  alphaIndex.assign(size, IndexEntry{});
  sizeIndex.assign(size, IndexEntry{});
  harmonyIndex.assign(size, IndexEntry{});
  for (int32_t i = 1; i <= recordCount; ++i) {
    const CatalogueRecord& r = sampleRecords[static_cast<size_t>(i)];
    const auto at = static_cast<size_t>(i);
    alphaIndex[at] = IndexEntry{i, 0, r.displayName, {}};
    sizeIndex[at] = IndexEntry{i, r.sampleLength, r.displayName, {}};
    harmonyIndex[at] = IndexEntry{i, 0, r.displayName, r.harmony};
  }
}

int32_t SampleCatalogue::AppendEntry(CatalogueRecord record) {
  // The next position is the index size, which equals n + 1 only when the indexes cover 1..n. The
  // display name comes from sampleName alone, without the suffix.
  const int32_t position = static_cast<int32_t>(alphaIndex.size());
  while (static_cast<int32_t>(sampleRecords.size()) <= position) {
    GrowByStep(sampleRecords);
  }
  record.index = position;
  int32_t counter = 1;
  record.displayName = sampleNames.AddUnique(record.sampleName, position, counter);
  CountGroup(record.group, 1);
  alphaIndex.push_back(IndexEntry{position, 0, record.displayName, {}});
  sizeIndex.push_back(IndexEntry{position, record.sampleLength, record.displayName, {}});
  harmonyIndex.push_back(IndexEntry{position, 0, record.displayName, record.harmony});
  sampleRecords[static_cast<size_t>(position)] = std::move(record);
  recordCount = position;
  return position;
}

void SampleCatalogue::SortRange(IndexArray& index, SortKey key, int32_t low, int32_t high) {
  // The range is clamped to 1..size-1.
  low = std::max(low, 1);
  high = std::min(high, static_cast<int32_t>(index.size()) - 1);
  // Texts are compared without regard to case: each is folded once, and the
  // folded keys move with their entries.
  std::vector<std::string> folded;
  // Folded texts exist only for a text key over at least two entries; an empty vector makes
  // SortPart compare sizes.
  if (key != SortKey::Size && low < high) {
    folded.reserve(static_cast<size_t>(high - low + 1));
    for (int32_t i = low; i <= high; ++i) {
      const IndexEntry& e = index[static_cast<size_t>(i)];
      folded.push_back(FoldCase(key == SortKey::Name ? e.name : e.harmony));
    }
  }
  SortPart(index, folded, low, low, high);
}

void SampleCatalogue::SortPart(IndexArray& index, std::vector<std::string>& folded, int32_t base,
                               int32_t low, int32_t high) {
  ++m_depth;
  m_maxDepth = std::max(m_maxDepth, m_depth);
  const bool byText = !folded.empty();
  auto text = [&](int32_t i) -> const std::string& {
    // Folded keys are stored from the range's first position, so entry i sits at i - base.
    return folded[static_cast<size_t>(i - base)];
  };
  auto size = [&](int32_t i) { return index[static_cast<size_t>(i)].size; };
  // Each pass partitions low..high, sorts the smaller part by recursion and
  // goes on with the larger one: the order is that of sorting both parts, the
  // depth stays below log2 of the range.
  while (low < high) {
    // The middle is rounded half to even: low 1, high 4 gives 2; low 2, high 5 gives 4.
    const auto mid = static_cast<int32_t>(RoundHalfEven((low + high) / 2.0));
    // The pivot key is copied, because the swaps below move the entry at mid.
    const std::string pivotText = byText ? text(mid) : std::string();
    const float pivotSize = size(mid);
    auto compare = [&](int32_t i) {
      if (byText) {
        return text(i).compare(pivotText);
      }
      return size(i) < pivotSize ? -1 : (pivotSize < size(i) ? 1 : 0);
    };
    int32_t i = low;
    int32_t j = high;
    while (i <= j) {
      // Both scans stop on an entry equal to the pivot, and after each swap the swapped entries
      // bound the next scans.
      while (compare(i) < 0) {
        ++i;
      }
      while (compare(j) > 0) {
        --j;
      }
      if (i <= j) {
        std::swap(index[static_cast<size_t>(i)], index[static_cast<size_t>(j)]);
        if (byText) {
          std::swap(folded[static_cast<size_t>(i - base)], folded[static_cast<size_t>(j - base)]);
        }
        ++i;
        --j;
      }
    }
    // Recursion goes into the smaller part only; the loop carries on with the larger part.
    if (j - low < high - i) {
      if (low < j) {
        SortPart(index, folded, base, low, j);
      }
      low = i;
    } else {
      if (i < high) {
        SortPart(index, folded, base, i, high);
      }
      high = j;
    }
  }
  --m_depth;
}

void SampleCatalogue::AlphaSortNow(std::string_view kind) {
  const bool bySize = EqualsText(kind, "size");
  if (!bySize && !EqualsText(kind, "harmony")) {
    return;
  }
  // This expects the chosen index to be sorted by its key already: only adjacent equal entries are
  // grouped.
  IndexArray& index = bySize ? sizeIndex : harmonyIndex;
  const int32_t n = static_cast<int32_t>(index.size()) - 1;
  auto same = [&](int32_t a, int32_t b) {
    const IndexEntry& x = index[static_cast<size_t>(a)];
    const IndexEntry& y = index[static_cast<size_t>(b)];
    // Sizes must be exactly equal; harmonies are compared ignoring letter case.
    return bySize ? x.size == y.size : EqualsText(x.harmony, y.harmony);
  };
  int32_t start = 1;
  while (start <= n) {
    int32_t end = start;
    while (end < n && same(start, end + 1)) {
      ++end;
    }
    // Example: sizes 4, 4, 8 sort entries 1–2 by name and leave entry 3 where it is.
    if (end > start) {
      AlphaSortRange(start, end, index);
    }
    start = end + 1;
  }
}

int32_t SampleCatalogue::TakeSortDepth() {
  // Returns the deepest level reached and resets both counters for the next measurement.
  const int32_t deepest = m_maxDepth;
  m_depth = 0;
  m_maxDepth = 0;
  return deepest;
}

// ------------------------------------------------------------------ scans

namespace {

std::vector<std::string> FilesMatching(const std::string& folder, const char* pattern) {
  KeyedList<std::string> names;
  SharedToolBox2().FileScan(folder + pattern, &names);
  std::vector<std::string> out;
  // KeyedList counts from 1; names keep the order FileScan gives them.
  for (int32_t i = 1; i <= names.Count(); ++i) {
    out.push_back(*names.At(i));
  }
  return out;
}

void GrowFor(RecordArray& records, int32_t count) {
  // The array grows at every count that is a multiple of 500, 0 included, so position count + 1
  // always exists. Example: size 1 at count 0 becomes 501, and size 501 at count 500 becomes 1001.
  if (count % kRecordStep == 0) {
    GrowByStep(records);
  }
}

}  // namespace

void SampleCatalogue::Scan3DSamples(const std::string& libraryFolder) {
  static constexpr std::pair<const char*, int32_t> kFolders[] = {
      {"OBJECTS/OB1", 28},     {"OBJECTS/OB2", 29},     {"OBJECTS/OB3", 30},
      {"OBJECTS/OB4", 31},     {"OBJECTS/OB5", 32},     {"BACKGROUNDS/BG1", 25},
      {"BACKGROUNDS/BG2", 26}, {"BACKGROUNDS/BG3", 27},
  };
  for (const auto& [folder, group] : kFolders) {
    // Each folder fills one fixed group, 25 to 32.
    ScanMixFolder(ResolveCase(libraryFolder + folder) + "/", group);
  }
}

void SampleCatalogue::ScanMixFolder(const std::string& folder, int32_t group) {
  // One counter serves every file in the folder, so suffix numbers keep rising within one scan.
  int32_t counter = 1;
  for (const std::string& file : FilesMatching(folder, "*.mix")) {
    GrowFor(objectRecords, objectCount);
    ++objectCount;
    CatalogueRecord r;
    r.index = objectCount;
    r.sourcePath = folder + file;
    r.rawName = file;
    const size_t dot = file.find('.');
    // The name runs to the first dot; a file name with no dot, or one that starts with a dot,
    // stays whole.
    r.sampleName = dot == std::string::npos || dot == 0 ? file : file.substr(0, dot);
    r.group = static_cast<int16_t>(group);
    r.sampleLength = 8;
    r.clipLength = 8;
    CountGroup(group, 1);
    r.displayName = objectNames.AddUnique(r.sampleName, objectCount, counter);
    objectRecords[static_cast<size_t>(objectCount)] = std::move(r);
  }
}

void SampleCatalogue::ReadPattern(const std::string& libraryFolder) {
  const std::string folder = ResolveCase(libraryFolder + "PATTERNS") + "/";
  int32_t counter = 1;
  for (const std::string& file : FilesMatching(folder, "*.pat")) {
    GrowFor(patternRecords, patternCount);
    ++patternCount;
    CatalogueRecord r;
    r.index = patternCount;
    r.sourcePath = folder + file;
    r.rawName = file;
    const size_t bar = file.find('_');
    if (bar != std::string::npos) {
      r.sampleName = file.substr(0, bar);
    } else {
      // Without "_" the name runs to the first "." (there would be no key).
      r.sampleName = file.substr(0, file.find('.'));
    }
    // Example: "Beat_2.pat" gives the name "Beat" and 8 beats. Without "_" the first character of
    // the file name is tested instead.
    const size_t digit = bar == std::string::npos ? 0 : bar + 1;
    if (digit < file.size() && file[digit] >= '0' && file[digit] <= '9') {
      r.sampleLength = static_cast<float>(4 * (file[digit] - '0'));
    }
    // Every pattern falls in group 22 and takes 16 beats as a clip.
    r.group = 22;
    r.clipLength = 16;
    CountGroup(22, 1);
    r.displayName = patternNames.AddUnique(r.sampleName, patternCount, counter);
    patternRecords[static_cast<size_t>(patternCount)] = std::move(r);
  }
}

}  // namespace korvan
