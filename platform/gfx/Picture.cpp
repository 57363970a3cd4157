/*
 * Decodes the file that findFile locates with QImageReader and moves the image into a canvas.
 */
#include "gfx/Picture.h"

#include <QImage>
#include <QImageReader>

#include "gfx/FileName.h"
#include "gfx/QtBridge.h"

namespace platform::gfx {

std::unique_ptr<Canvas> loadPicture(std::string_view path) {
  const auto file = findFile(path);
  if (!file) return nullptr;
  QImageReader reader(QString::fromStdString(*file));
  // The format is judged from the bytes, not the extension, and no orientation tag in the file
  // rotates the picture.
  reader.setAutoTransform(false);
  reader.setDecideFormatFromContent(true);
  QImage image = reader.read();
  if (image.isNull()) return nullptr;
  return canvasFromImage(std::move(image));
}

}  // namespace platform::gfx
