#pragma once
// The motion programmes of the mesh object ("Funktion" 0 to 9): each moves
// the mesh's placement with the song position in beats, so that the mesh
// pulses, sways, bounces or jumps in time with the music.
#include <cstdint>
#include <memory>

#include "animator/AnimArrangeObj.h"
#include "animator/graphics/AnimMesh.h"

namespace animator {

class CObjectMotion {
 public:
  // Resets the placement: position and the spare vector (0, 0, 0),
  // direction (0, 0, -1), up (0, 1, 0), right (1, 0, 0).
  explicit CObjectMotion(CAnimMeshPlacement& placement);
  virtual ~CObjectMotion() = default;
  CObjectMotion(const CObjectMotion&) = delete;
  CObjectMotion& operator=(const CObjectMotion&) = delete;

  virtual void Prepare(RenderContext&) {}
  // Writes the placement for the context's time.
  virtual void Apply(RenderContext& context) = 0;

  // The programme of that number (0 to 9; others: none).
  static std::unique_ptr<CObjectMotion> Create(int32_t number, CAnimMeshPlacement& placement);

 protected:
  CAnimMeshPlacement& m_placement;
};

}  // namespace animator
