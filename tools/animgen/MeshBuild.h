// The meshes of the animator's content description as 3DS models.
#pragma once

#include "animator/AnimatorContent.h"
#include "mesh3ds/Mesh3DSWriter.h"

namespace korvan::animgen {

mesh3ds::ModelDescription BuildMesh(const animcontent::MeshDescription& mesh);

}  // namespace korvan::animgen
