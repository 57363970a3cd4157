/*
 * Lists a resource file by rebuilding its picture index from the file and then loading each
 * indexed picture, one tab-separated line per entry. A picture that fails to load is listed as
 * "(no picture)" and does not fail the listing.
 */
#include "animgen/ResourceListing.h"

#include "animator/graphics/AnimPicture.h"
#include "animator/graphics/ResourceFile.h"
#include "zvac/ZvException.h"
#include "zvac/files/ZvFile.h"

namespace korvan::animgen {

bool ListResources(const std::string& path, std::string& listing, std::string& error) {
  try {
    animator::CResourcePictures pictures;
    pictures.path = path;
    if (!pictures.Reindex()) {
      error = path + ": damaged resource file";
      return false;
    }
    for (const auto& [name, position] : pictures.Index().Entries()) {
      animator::CAnimPicture picture;
      listing += name + "\t";
      if (pictures.Load(name, picture))
        listing += std::to_string(picture.Width()) + "x" + std::to_string(picture.Height()) + "x" +
                   std::to_string(picture.BytesPerPixel() * 8);
      else
        listing += "(no picture)";
      listing += "\t" + std::to_string(position) + "\n";
    }
    return true;
  } catch (const zvac::_CZvException& e) {
    error = path + ": " + (e.GetErrorText() ? e.GetErrorText() : e.GetErrorName());
    return false;
  }
}

}  // namespace korvan::animgen
