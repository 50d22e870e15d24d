#pragma once
// The 3D part of the loaded show: the inserted objects in insertion order and
// the room's wall textures. Both belong to the show; clearing a show drops
// them and they come back empty on next use.
#include "core/clsThreeDObject.h"
#include "core/clsWallTextures.h"

#include <memory>
#include <vector>

namespace showscene {

using ObjectList = std::vector<std::shared_ptr<clsThreeDObject>>;

// The show's objects; an object's number is its 1-based position.
ObjectList& objectList();
void dropObjectList();

// The wall textures, created with six empty paths on first use.
clsWallTextures& wallImages();
bool hasWallImages();
void dropWallImages();

} // namespace showscene
