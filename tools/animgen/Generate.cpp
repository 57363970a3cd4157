/*
 * Makes the output folder, draws every described picture and packs them all into one string that
 * is written as textures.erf, then writes each described mesh to its named .3ds file, and finally
 * hands over to WriteMiniMixes. The first failure stops the run with its message in error.
 * textures.erf is written only after every picture has been appended.
 */
#include "animgen/Generate.h"

#include <filesystem>
#include <fstream>

#include "animator/AnimatorContent.h"
#include "animgen/ContentDraw.h"
#include "animgen/MeshBuild.h"
#include "animgen/MiniMixes.h"
#include "animgen/PicturePack.h"

namespace korvan::animgen {

namespace {

// The stream is checked only after close, so a failure to open, to write or to flush all give the
// same "cannot write" message.
bool Write(const std::filesystem::path& path, const std::string& bytes, std::string& error) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  out.close();
  if (!out) error = "cannot write " + path.string();
  return static_cast<bool>(out);
}

}  // namespace

bool GenerateContent(const std::string& folder, const std::string& library, std::string& error,
                     const std::string& previewFolder) {
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (ec) {
    error = "cannot make " + folder + ": " + ec.message();
    return false;
  }
  std::string file;
  if (!previewFolder.empty()) std::filesystem::create_directories(previewFolder, ec);
  for (const animcontent::PictureDescription& p : animcontent::Pictures()) {
    const QImage image = DrawPicture(p);
    // Each picture goes in as its name chunk followed by its bitmap chunk, in the order Pictures()
    // gives them.
    if (!AppendPicture(file, p.name, image, p.bits, error)) return false;
    if (!previewFolder.empty())
      image.save(QString::fromStdString(previewFolder + "/" + p.name + ".png"));
  }
  const std::filesystem::path dir(folder);
  if (!Write(dir / "textures.erf", file, error)) return false;
  for (const animcontent::MeshDescription& m : animcontent::Meshes())
    if (!Write(dir / m.file, mesh3ds::Write(BuildMesh(m)), error)) return false;
  // Runs last because the module that builds the mixes reads the pictures from the textures.erf
  // written above.
  return WriteMiniMixes(folder, library, error);
}

}  // namespace korvan::animgen
