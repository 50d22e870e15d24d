/*
 * Holds one object list and one set of wall textures behind function-local statics, each made on
 * first use.
 */
#include "core/ShowScene.h"

namespace showscene {

namespace {
ObjectList& objects() {
    static ObjectList list;
    return list;
}
std::unique_ptr<clsWallTextures>& walls() {
    static std::unique_ptr<clsWallTextures> w;
    return w;
}
} // namespace

ObjectList& objectList() {
    return objects();
}
void dropObjectList() {
    objects().clear();
}

clsWallTextures& wallImages() {
    if (!walls()) walls() = std::make_unique<clsWallTextures>();
    return *walls();
}
bool hasWallImages() {
    return walls() != nullptr;
}
// A reference kept from wallImages() dangles after this; the next call there builds a new set.
void dropWallImages() {
    walls().reset();
}

} // namespace showscene
