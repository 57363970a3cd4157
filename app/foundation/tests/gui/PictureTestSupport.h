// Probe pictures for the picture tests (scratch folders: testsupport/TempDir.h).
#pragma once

#include <QImage>
#include <filesystem>
#include <string>

namespace korvan::test {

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
