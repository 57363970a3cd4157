/*
 * Keeps the sample catalogue that the sample pool shows. ReadInfFile loads the records, retires
 * those whose wave file is gone, sorts the alpha, size and harmony indexes, scans the object and
 * pattern lists and takes the window geometry that FillSampleWindow uses to lay records into rows
 * of up to ten clips. InsertSample measures a wave file and appends a numbered record; rename and
 * move retire an entry and insert its file again. Preview plays a wave file directly, or unpacks a
 * block-file record and pitches it to the tempo first. Record arrays are 1-based, and their slot 0
 * is passed on as the blank record.
 */
#include "media/allSamples.h"

#include "foundation/forms/FileSystem.h"
#include "foundation/forms/Forms.h"
#include "foundation/toolbox/RQToolBox2.h"
#include "sound/WaveFile.h"
#include "zvac/ZvClock.h"

#include <climits>
#include <cstdio>
#include <filesystem>

namespace korvan {

namespace {

// A stored wave path as a path of this system: "\" read as "/", letter case
// resolved. A relative path is taken inside the sample library folder and
// must not leave it.
std::string ResolveWavePath(const std::string& stored, const std::string& libraryFolder) {
  // An empty stored path gives an empty result, never the library folder itself.
  if (stored.empty()) {
    return {};
  }
  const std::string slashed = ToSlashes(stored);
  // After the slashes are turned, a leading "/" marks an absolute path: "\Samples\a.wav" becomes
  // "/Samples/a.wav" and only its letter case is resolved.
  if (slashed.front() == '/') {
    return ResolveCase(slashed);
  }
  const std::string inside = PathInside(libraryFolder, slashed);
  // An empty result from PathInside stays empty, so the caller sees no file.
  return inside.empty() ? std::string() : ResolveCase(inside);
}

// Uses the error_code overload, so a missing or unreadable file gives nullopt instead of throwing.
std::optional<uint64_t> FileSize(const std::string& path) {
  std::error_code ec;
  const auto size = std::filesystem::file_size(path, ec);
  if (ec) {
    return std::nullopt;
  }
  return static_cast<uint64_t>(size);
}

constexpr int32_t kFramesPerBar = 75600;

}  // namespace

// A wave path decides before the group does, so a group 22 record that has a wave file is still
// kind 4.
int32_t ClipKindOf(const CatalogueRecord& record) {
  if (!record.wavePath.empty()) {
    return 4;
  }
  if (record.group == 22) {
    return 6;
  }
  if (record.group >= 25 && record.group <= 32) {
    return 5;
  }
  return 3;
}

AllSamples::AllSamples() = default;

// A function-local static, built on the first call and shared by every later caller.
AllSamples& TheSamples() {
  static AllSamples samples;
  return samples;
}

void AllSamples::SetNeighbours(ICatalogueNeighbours* neighbours) {
  // A null argument restores the member default, so m_neighbours is never null and the rest of the
  // class calls through it without checks.
  m_neighbours = neighbours != nullptr ? neighbours : &m_noNeighbours;
}
void AllSamples::SetPreviewPlayer(IPreviewPlayer* player) {
  m_preview = player != nullptr ? player : &m_noPreview;
}
void AllSamples::SetSampleTools(ISampleTools* tools) {
  m_tools = tools != nullptr ? tools : &m_noTools;
}

void AllSamples::TraceLine(const std::string& line) {
  if (m_neighbours->TraceOn()) {
    m_neighbours->Trace(line);
  }
}

void AllSamples::TraceSortDepth(const char* label) {
  const int32_t depth = TakeSortDepth();
  TraceLine(label + std::to_string(depth));
}

// ------------------------------------------------------------------ start-up

void AllSamples::ReadInfFile() {
  // Set before the catalogue is read, so whatever the base reports through trace goes to TraceLine
  // and obeys TraceOn.
  trace = [this](const std::string& line) { TraceLine(line); };
  TraceLine("bReadInf");
  ReadCatalogueFile(ResolveCaseForWrite(pxdPath + "Korvand.inf"));
  TraceLine("aReadInf");

  // Only records with a nonzero index and a wave path are checked. Each one whose resolved path is
  // not a regular file is dropped from the sound list by name and retired, and the pool is
  // refreshed once for each such record.
  for (int32_t i = 1; i <= recordCount; ++i) {
    const CatalogueRecord& r = sampleRecords[static_cast<size_t>(i)];
    if (r.index != 0 && !r.wavePath.empty() &&
        !IsRegularFile(ResolveWavePath(r.wavePath, pxdPath))) {
      // Copied because r refers into sampleRecords, which RetireEntry changes.
      const std::string name = r.displayName;
      if (!name.empty()) {
        m_neighbours->DeleteSound(name);
      }
      RetireEntry(i);
      m_neighbours->ChangePool(false);
    }
  }

  // The indexes are built only after the missing-file pass. The alpha, size and harmony sorts run
  // before the two AlphaSortNow calls, and the sort depth is traced after each one.
  BuildIndexes();
  TraceLine("bAlphaSort");
  AlphaSort(1, recordCount);
  TraceSortDepth("AlphaSortStack: ");
  TraceLine("bSizeSort");
  SizeSort(1, recordCount);
  TraceSortDepth("SizeSortStack: ");
  TraceLine("bHarmonySort");
  HarmonySort(1, recordCount);
  TraceSortDepth("HarmonySortStack: ");
  TraceLine("bAlphaSortNow");
  AlphaSortNow("size");
  TraceSortDepth("AlphaSortNowSizeStack: ");
  AlphaSortNow("harmony");
  TraceSortDepth("AlphaSortNowHarmonyStack: ");

  // The object and pattern lists go back to their blank slot 0 with a count of zero before the
  // scans, so reading again does not append to old entries.
  objectRecords.assign(1, CatalogueRecord{});
  objectCount = 0;
  objectNames.Clear();
  patternRecords.assign(1, CatalogueRecord{});
  patternCount = 0;
  patternNames.Clear();
  TraceLine("bScan3DSamples");
  Scan3DSamples(pxdPath);
  TraceLine("bReadPattern");
  ReadPattern(pxdPath);
  TraceLine("aReadPattern");

  TakeGeometry();
}

void AllSamples::TakeGeometry() {
  const int32_t width = m_neighbours->SampleWindowWidth();
  // The bar width in window units comes from the TAKTWIDTH setting, converted by CalcKoordinate.
  const int32_t taktWidth =
      m_neighbours->CalcKoordinate(CLng(Val(m_neighbours->SampleWindowSpecial("TAKTWIDTH"))), 0);
  // Without a bar width there is no geometry to divide by.
  if (taktWidth <= 0) {
    windowBeats = 0;
    slotGap = 0;
    slotMargin = 0;
    return;
  }
  // Gap and margin are measured in quarters of a bar. For example, a taktWidth of 800 gives 200;
  // an XDIV of 50 gives a slotGap of 0.25; a window 2000 wide gives IntDiv 2, times 4, so
  // windowBeats is 8.
  const float quarter = static_cast<float>(taktWidth) / 4.0F;
  slotGap = static_cast<float>(Val(m_neighbours->SampleWindowSpecial("XDIV"))) / quarter;
  slotMargin = static_cast<float>(Val(m_neighbours->SampleWindowSpecial("XEDGE"))) / quarter;
  windowBeats = IntDiv(width, taktWidth) * 4;
}

// ------------------------------------------------------------------ insert

std::optional<float> AllSamples::MeasureWave(const std::string& path) {
  // A missing file is refused before any open is tried.
  if (!IsRegularFile(path)) {
    return std::nullopt;
  }
  int64_t dataBytes = 0;
  int32_t blockAlign = 0;
  vandrel::WaveFile wave;
  if (wave.Open(path)) {
    blockAlign = wave.GetFormat().blockAlign;
    // Counts two bytes per sample and channel, whatever the wave's own format.
    dataBytes = static_cast<int64_t>(wave.GetLength()) * wave.GetChannels() * 2;
  } else {
    // Not a wave the engine reads: measured as the canonical 44-byte header.
    const std::optional<uint64_t> size = FileSize(path);
    if (!size) {
      return std::nullopt;
    }
    // For example, a 3044-byte file leaves 3000 data bytes, which the check below refuses.
    dataBytes = static_cast<int64_t>(*size) - 44;
    if (std::FILE* f = std::fopen(path.c_str(), "rb")) {
      unsigned char header[34] = {};
      if (std::fread(header, 1, sizeof header, f) == sizeof header) {
        // blockAlign is the little-endian 16-bit field at offset 32 of a canonical wave header. It
        // stays 0 when the header cannot be read.
        blockAlign = header[32] | (header[33] << 8);
      }
      std::fclose(f);
    }
  }
  // Both branches meet here, so a file is refused for 3000 data bytes or fewer, however it was
  // measured.
  if (dataBytes <= 3000) {
    return std::nullopt;
  }
  return BeatsOfWaveData(dataBytes, blockAlign);
}

int32_t AllSamples::InsertSample(const std::string& path, bool refresh, const std::string& name,
                                 int32_t group) {
  if (group == 0) {
    group = 12;
  }
  const std::string resolved = ResolveWavePath(path, pxdPath);
  const std::optional<float> beats = MeasureWave(resolved);
  if (!beats) {
    return 0;
  }
  // alphaIndex carries a slot 0, so its size is the position the new record will take.
  const int32_t position = static_cast<int32_t>(alphaIndex.size());
  // Only on the first insert: the base number comes from the INSERT_SAMPLE_NUMMER setting, and the
  // numbering continues from whichever is larger. For example, a base of 5000 and a last record
  // numbered 4200 give 5000, so the next insert is numbered 5001.
  if (lastInsertNumber == 0) {
    insertBaseNumber = CLng(Val(m_neighbours->ApplicationSpecial("INSERT_SAMPLE_NUMMER")));
    const int32_t lastNumber = position - 1 < static_cast<int32_t>(sampleRecords.size())
                                   ? sampleRecords[static_cast<size_t>(position - 1)].number
                                   : 0;
    lastInsertNumber = std::max(insertBaseNumber, lastNumber);
  }
  // Once inserts exist, the records at or above the base are scanned from the newest back. A
  // record holding the same resolved file is renamed instead of being added twice.
  if (lastInsertNumber > insertBaseNumber) {
    for (int32_t i = position - 1; i >= 1; --i) {
      const CatalogueRecord& r = sampleRecords[static_cast<size_t>(i)];
      if (r.number < insertBaseNumber) {
        break;
      }
      if (!r.wavePath.empty() && EqualsText(ResolveWavePath(r.wavePath, pxdPath), resolved)) {
        const int32_t before = static_cast<int32_t>(alphaIndex.size());
        const std::string oldName = r.displayName;
        RenameSampleEntry(oldName, SharedToolBox2().FindFile(path));
        // The rename counts only if it grew alphaIndex. Then the old size is the position of the
        // entry it added.
        if (static_cast<int32_t>(alphaIndex.size()) > before) {
          return before;
        }
        break;  // an entry without a name cannot be renamed: the file is inserted below
      }
    }
  }
  ++lastInsertNumber;
  CatalogueRecord record;
  record.number = lastInsertNumber;
  record.rawName = SharedToolBox2().FindFile(path);
  record.sampleName = name.empty() ? record.rawName : name;
  record.sampleLength = *beats;
  record.clipLength = *beats;
  record.group = static_cast<int16_t>(group);
  // Stores the path as the caller gave it, not the resolved one, so ResolveWavePath runs again on
  // each later use.
  record.wavePath = path;
  record.sampleType = kInsertedSampleType;
  AppendEntry(std::move(record));

  // Sorts only positions 1 to position, and runs no harmony sort. The catalogue file is written
  // only on this path.
  if (refresh) {
    m_neighbours->ShowBusy(true);
    AlphaSort(1, position);
    SizeSort(1, position);
    AlphaSortNow("size");
    AlphaSortNow("harmony");
    TakeSortDepth();
    if (m_neighbours->ShownGroup() == group) {
      m_neighbours->ChangePool(false);
    }
    WriteSampleCatalogue();
    m_neighbours->ShowBusy(false);
  }
  return position;
}

// ------------------------------------------------------------------ edits

int32_t AllSamples::LookUpWaveEntry(const std::string& name) const {
  // Find returns 0 for an unknown name. Entries without a wave path count as not found, so the
  // edits below never touch block-file records.
  const int32_t position = sampleNames.Find(name);
  if (position == 0 || sampleRecords[static_cast<size_t>(position)].wavePath.empty()) {
    return 0;
  }
  return position;
}

void AllSamples::RenameSampleEntry(const std::string& oldNameRef, const std::string& newName) {
  // The caller's text may be the entry's own name, which retiring empties.
  const std::string oldName = oldNameRef;
  const int32_t position = LookUpWaveEntry(oldName);
  // A file that the insert would refuse keeps its entry.
  if (position == 0 || !MeasureWave(ResolveWavePath(
                           sampleRecords[static_cast<size_t>(position)].wavePath, pxdPath))) {
    return;
  }
  const int32_t group = sampleRecords[static_cast<size_t>(position)].group;
  // RetireEntry hands back the wave path, which is inserted again with refresh into the same group
  // under the new name.
  const std::string wave = RetireEntry(position);
  if (group == m_neighbours->ShownGroup()) {
    m_neighbours->ChangePool(false);
  }
  const int32_t added = InsertSample(wave, true, newName, group);
  // Only a successful insert lets ReplaceText change the old name to the new displayName.
  if (added > 0) {
    m_neighbours->ReplaceText(oldName, sampleRecords[static_cast<size_t>(added)].displayName);
  }
  // The pool's own refresh calls above leave a view of the same screen as it
  // is: the shown group is filled again, so that its clip carries the new
  // name (its menu and a second rename find the sample).
  if (group == m_neighbours->ShownGroup()) {
    m_neighbours->ChangePool(true);
  }
}

void AllSamples::MoveSampleToGroup(const std::string& name, int32_t group) {
  const int32_t position = LookUpWaveEntry(name);
  if (position == 0) {
    return;
  }
  const CatalogueRecord& r = sampleRecords[static_cast<size_t>(position)];
  // An entry already in that group, or whose file would be refused, stays where it is, so a move
  // never loses the entry.
  if (r.group == group || !MeasureWave(ResolveWavePath(r.wavePath, pxdPath))) {
    return;
  }
  // Copied before RetireEntry, because r refers to the record being retired.
  const int32_t oldGroup = r.group;
  const std::string keptName = r.displayName;
  const std::string wave = RetireEntry(position);
  if (oldGroup == m_neighbours->ShownGroup()) {
    m_neighbours->ChangePool(false);
  }
  InsertSample(wave, true, keptName, group);
}

void AllSamples::DeleteSampleEntry(const std::string& name, bool refresh) {
  // An empty name would look up nothing useful, so it returns at once.
  if (name.empty()) {
    return;
  }
  const int32_t position = LookUpWaveEntry(name);
  if (position == 0) {
    return;
  }
  m_neighbours->DeleteSound(name);
  RetireEntry(position);
  if (refresh) {
    m_neighbours->ChangePool(false);
  }
}

// ------------------------------------------------------------------ fill

void AllSamples::FillSampleWindow(const std::string& sortWord, int32_t group) {
  TraceLine("FillSampleWindow: Start " + std::to_string(zvac::TimeGetTime() / 1000) + " " +
            std::to_string(group));
  m_neighbours->HideArchiveAndExplorer();
  m_neighbours->SetDragSampleMode(0);
  m_neighbours->ClearArchive();

  // Pointers into the record arrays, collected in display order and handed to FillRows.
  std::vector<const CatalogueRecord*> order;
  auto listOf = [&](const RecordArray& list, int32_t count) {
    for (int32_t i = 1; i <= count; ++i) {
      order.push_back(&list[static_cast<size_t>(i)]);
    }
    FillRows(order, list[0], group);
  };
  auto byIndex = [&](const IndexArray& index) {
    for (size_t i = 1; i < index.size(); ++i) {
      const int32_t at = index[i].recordIndex;
      // Index entries that point outside sampleRecords are skipped.
      if (at >= 1 && at < static_cast<int32_t>(sampleRecords.size())) {
        order.push_back(&sampleRecords[static_cast<size_t>(at)]);
      }
    }
    FillRows(order, sampleRecords[0], group);
  };
  const bool inRange = group >= 0 && group < kGroupCount;
  if (group == 22) {
    listOf(patternRecords, patternCount);
  } else if (group >= 25 && group <= 32) {
    listOf(objectRecords, objectCount);
  } else if (EqualsText(sortWord, "NO")) {
    // Newest wave samples first, then the catalogue before them in order.
    const int32_t n = static_cast<int32_t>(alphaIndex.size()) - 1;
    for (int32_t i = n; i >= firstWaveIndex && i >= 1; --i) {
      order.push_back(&sampleRecords[static_cast<size_t>(i)]);
    }
    for (int32_t i = 1; i < firstWaveIndex && i <= n; ++i) {
      order.push_back(&sampleRecords[static_cast<size_t>(i)]);
    }
    FillRows(order, sampleRecords[0], group);
  } else if (EqualsText(sortWord, "ALPHA")) {
    byIndex(alphaIndex);
  } else if (EqualsText(sortWord, "SIZE")) {
    byIndex(sizeIndex);
  } else if (EqualsText(sortWord, "HARMONY")) {
    byIndex(harmonyIndex);
  }
  // Pads the window to at least six tracks: a group with two rows gets four more, empty ones.
  const int32_t rows = inRange ? groupTrackCount[static_cast<size_t>(group)] : 0;
  for (int32_t t = rows; t < 6; ++t) {
    m_neighbours->CreateArchiveTrack();
  }
  TraceLine("FillSampleWindow: Ende " + std::to_string(zvac::TimeGetTime() / 1000) + " " +
            std::to_string(group));
}

void AllSamples::FillRows(const std::vector<const CatalogueRecord*>& order,
                          const CatalogueRecord& empty, int32_t group) {
  // A group out of range gets no rows. Its track count is reset only when it is in range.
  if (group < 0 || group >= kGroupCount) {
    return;
  }
  const auto g = static_cast<size_t>(group);
  groupTrackCount[g] = 0;
  // A group with no entries shows no rows.
  if (groupCount[g] <= 0) {
    return;
  }
  // A row may run up to the window's width less one margin.
  const auto limit = static_cast<float>(windowBeats) - slotMargin;
  int32_t placed = 0;
  size_t start = 0;
  bool finished = false;
  // Each pass builds one row in rowSlots 1 to 10, beginning at order[start].
  while (!finished) {
    for (size_t s = 1; s <= 10; ++s) {
      rowSlots[s] = empty;
    }
    int32_t slots = 0;
    float end = 0;
    bool rowDone = false;
    size_t at = start;
    for (; at < order.size() && !rowDone; ++at) {
      const CatalogueRecord& r = *order[at];
      if (r.group == group && !r.displayName.empty()) {
        ++placed;
        ++slots;
        CatalogueRecord& slot = rowSlots[static_cast<size_t>(slots)];
        slot = r;
        // For example, with margin 0.5, gap 0.25 and clips of 2 and 3 beats, the first slot sits
        // at 0.5 and ends at 2.75; the second sits at 2.75 and ends at 6.0, which is inside the
        // 7.5 limit of an 8-beat window.
        slot.windowX = slots == 1 ? slotMargin : end;
        end = slot.windowX + slot.clipLength + slotGap;
        if (limit >= end) {
          if (slots == 10) {
            start = at + 1;
            rowDone = true;
          }
        } else if (slots > 1) {
          // Back out: the next row starts with this record.
          --placed;
          slot = empty;
          --slots;
          start = at;
          rowDone = true;
        } else {
          // A lone record wider than the limit still fills its row alone, and the next row starts
          // after it.
          start = at + 1;
          rowDone = true;
        }
      }
      // Stops once all of the group's records are placed, so the rest of the order is not scanned.
      if (placed >= groupCount[g]) {
        rowDone = true;
        finished = true;
      }
    }
    if (!rowDone) {
      finished = true;  // the scan passed the last entry
    }
    float rowOffset = 0;
    if (slots >= 1) {
      // Centres the row (a lone record too long for its gap as well).
      const CatalogueRecord& last = rowSlots[static_cast<size_t>(slots)];
      // For example, 8 beats less (2.75 + 3 + 0.5) leaves 1.75, so the row moves 0.875 to the
      // right.
      rowOffset =
          (static_cast<float>(windowBeats) - (last.windowX + last.clipLength + slotMargin)) / 2.0F;
    }
    // A pass that placed nothing emits no track.
    if (!rowSlots[1].displayName.empty()) {
      EmitArchiveTrack(rowOffset);
    }
  }
}

void AllSamples::EmitArchiveTrack(float& rowOffset) {
  // The track is counted for the group of its first slot.
  const int32_t group = rowSlots[1].group;
  if (group >= 0 && group < kGroupCount) {
    ++groupTrackCount[static_cast<size_t>(group)];
  }
  m_neighbours->CreateArchiveTrack();
  const auto room = static_cast<float>(windowBeats) - 2.0F * slotMargin;
  int32_t length = -1;
  // Only the first slot is compared with the room. An overlong first sample is clamped to the room
  // and its offset set to 0; otherwise the length passed on is -1.
  if (room < rowSlots[1].sampleLength) {
    // An overlong sample runs from the left margin to the right one.
    length = CLng(room);
    rowSlots[1].windowX = slotMargin;
    rowOffset = 0;
  }
  for (int32_t s = 1; s <= 10; ++s) {
    const CatalogueRecord& slot = rowSlots[static_cast<size_t>(s)];
    // Blank slots carry no positive index, so the first one ends the row.
    if (slot.index <= 0) {
      break;
    }
    m_neighbours->CreateArchiveClip(s, ClipKindOf(slot), length, rowOffset);
  }
  m_neighbours->FocusSamplePool();
}

// ------------------------------------------------------------------ preview

void AllSamples::DecompressSample(int32_t position, const std::string& targetFile) {
  // Positions are 1-based up to recordCount.
  if (position < 1 || position > recordCount) {
    return;
  }
  const CatalogueRecord& r = sampleRecords[static_cast<size_t>(position)];
  int32_t offset2 = 0;
  int32_t size2 = 0;
  int32_t channels = 1;
  if (r.stereo == 1) {
    // The right channel is the next record; without one there is no pair.
    if (position + 1 > recordCount) {
      return;
    }
    const CatalogueRecord& right = sampleRecords[static_cast<size_t>(position + 1)];
    offset2 = right.pxdOffset;
    size2 = right.pxdLength;
    channels = 2;
  }
  // The old target is removed first; if that fails and the file is still there, nothing is
  // unpacked.
  if (!SharedToolBox2().WaitKill(targetFile) && EntryExists(targetFile)) {
    return;
  }
  // For example, a mono record of 4 beats gives 4 / 4 * 2 * 75600 = 151200 bytes.
  const double bytes = static_cast<double>(r.sampleLength) / 4.0 * 2.0 * kFramesPerBar * channels;
  const double rounded = RoundHalfEven(bytes);
  // Written as a negated range test, so a NaN result is refused as well.
  if (!(rounded >= 0 && rounded <= INT32_MAX)) {
    return;
  }
  // Every block must lie inside the block file.
  const std::string blockFile = ResolveCase(ToSlashes(sampleBlockFile));
  const std::optional<uint64_t> fileSize = FileSize(blockFile);
  // The sum is taken in 64 bits, so a large offset plus size cannot wrap.
  auto inside = [&](int32_t offset, int32_t size) {
    return fileSize && offset >= 0 && size > 0 &&
           static_cast<uint64_t>(offset) + static_cast<uint64_t>(size) <= *fileSize;
  };
  if (!inside(r.pxdOffset, r.pxdLength) || (channels == 2 && !inside(offset2, size2))) {
    return;
  }
  m_tools->ADecompress(blockFile, r.pxdOffset, r.pxdLength, offset2, size2,
                       static_cast<int32_t>(rounded), targetFile);
}

float AllSamples::PreviewPitchFactor(int32_t tempo) {
  // Returns 1 for zero or negative tempos, so the division below never divides by zero.
  if (tempo <= 0) {
    return 1.0F;
  }
  const double d =
      100.0 + (1.0 / tempo - 100.0 / 140.0) * (180.0 - 100.0) / ((1.0 - 100.0 / 140.0) * 2.0);
  const auto single = static_cast<float>(d);
  return single == 0.0F ? 1.0F : 1.0F / single;
}

void AllSamples::PreviewSample(const std::string& name) {
  m_neighbours->ShowBusy(true);
  const int32_t position = sampleNames.Find(name);
  // The player is loaded once, on the first preview.
  if (!previewLoaded) {
    m_preview->Load();
    previewLoaded = true;
  }
  const std::string unpacked = appPath + "pxdTemp.wav";
  const std::string pitched = appPath + "PitchPxdTemp.wav";
  const RQToolBox2& tools = SharedToolBox2();
  // Any playing preview stops before a new one starts or the temporary files are removed.
  if (m_preview->IsPlaying()) {
    m_preview->PlayerStop();
  }
  // An entry with a wave file plays that file directly, without pitching.
  if (position > 0 && !sampleRecords[static_cast<size_t>(position)].wavePath.empty()) {
    m_preview->PlayerStart(
        ResolveWavePath(sampleRecords[static_cast<size_t>(position)].wavePath, pxdPath));
  } else if (position == 0) {
    tools.WaitKill(unpacked);
    tools.WaitKill(pitched);
  } else {
    DecompressSample(position, unpacked);
    const float factor = PreviewPitchFactor(m_neighbours->TempoScrollerValue());
    // A stale pitched file is removed first, so if pitching fails the check below finds no file
    // and an old preview is not played.
    if (tools.CheckFile(pitched)) {
      tools.WaitKill(pitched);
    }
    m_tools->APitchWaveFile(unpacked, pitched, factor);
    if (tools.CheckFile(pitched)) {
      m_preview->PlayerStart(pitched);
    } else {
      TraceLine("CheckFile: " + pitched);
    }
  }
  // There is no early return above, so the busy state is cleared on every path.
  m_neighbours->ShowBusy(false);
}

}  // namespace korvan
