// Skin pictures for the element tests: each a memory canvas of its own,
// filed by name as the skin's picture descriptions are.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "foundation/forms/KeyedList.h"
#include "foundation/skinrecords/RQTransferRecords.h"
#include "gfx/Canvas.h"

namespace korvan::test {

// One colour, or a strip of frames stacked top to bottom, each a colour of
// its own.
class Pictures {
 public:
  Pictures() = default;
  Pictures(const Pictures&) = delete;
  Pictures& operator=(const Pictures&) = delete;
  ~Pictures() {
    for (int32_t handle : m_handles) platform::gfx::deleteMemoryCanvas(handle);
  }
  void Add(const std::string& name, int32_t width, int32_t height,
           const std::vector<platform::gfx::Colour>& frames) {
    const auto n = int32_t(frames.size());
    auto canvas = std::make_unique<platform::gfx::Canvas>(width, height * n);
    for (int32_t i = 0; i < n; ++i)
      canvas->fillRect(platform::gfx::Rect::sized(0, i * height, width, height), frames[size_t(i)]);
    Add(name, std::move(canvas), n > 1 ? "MultiBitmap" : "Bitmap");
  }
  // A picture drawn by the test.
  void Add(const std::string& name, std::unique_ptr<platform::gfx::Canvas> canvas,
           const std::string& kind = "Bitmap") {
    auto record = std::make_unique<RQTransferBitmap>();
    record->name = name;
    record->SubTyp = kind;
    record->width = canvas->width();
    record->height = canvas->height();
    record->loaded = 1;
    record->memdc = platform::gfx::addMemoryCanvas(std::move(canvas));
    m_handles.push_back(record->memdc);
    list.Add(record.get(), name);
    m_records.push_back(std::move(record));
  }
  KeyedList<RQTransferBitmap*> list;

 private:
  std::vector<int32_t> m_handles;
  std::vector<std::unique_ptr<RQTransferBitmap>> m_records;
};

}  // namespace korvan::test
