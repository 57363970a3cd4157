// Scratch folders and probe pictures for the picture tests.
#pragma once

#include <QImage>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace korvan::test {

// An empty folder of its own below the test scratch folder.
inline std::filesystem::path ScratchFolder(const std::string& name) {
  const char* base = std::getenv("KORVAN_TEST_TMP");
  std::filesystem::path dir = std::filesystem::path(base ? base : "/tmp") / "foundation_gui" / name;
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}

// A picture whose pixel (x, y) has red x, green y and blue `salt`.
inline QImage ProbePicture(int w, int h, int salt) {
  QImage img(w, h, QImage::Format_RGB32);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      img.setPixel(x, y, qRgb(x % 256, y % 256, salt));
    }
  }
  return img;
}

inline void SavePicture(const QImage& img, const std::filesystem::path& path) {
  std::filesystem::create_directories(path.parent_path());
  img.save(QString::fromStdString(path.string()), path.extension() == ".jpg" ? "JPEG" : "BMP");
}

}  // namespace korvan::test
