#pragma once
// The picture of each of the room's six surfaces. A path is what the file
// dialog returned, or after a show load the wall-texture folder and the stored
// file name. The repeat counts and flags are carried but not used.
#include <QString>
#include <cstdint>

class clsWallTextures {
  public:
    QString ceiling;
    QString leftWall;
    QString rightWall;
    QString backWall;
    QString frontWall;
    QString floor;
    int32_t cRepX = 0, cRepY = 0, lRepX = 0, lRepY = 0, rRepX = 0, rRepY = 0;
    int32_t bRepX = 0, bRepY = 0, fWRepX = 0, fWRepY = 0, fRepX = 0, fRepY = 0;
    bool noTexture = false;
    bool noWalls = false;
};
