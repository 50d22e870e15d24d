#pragma once
// One 3D model placed in the visualizer's room. A plain record: each property
// keeps what it is given. The matrix addressing window borrows it as a record
// of x, Y, ScaleX and ScaleY, so nothing here may change a value on the way.
#include <QString>
#include <cstdint>

class clsThreeDObject {
  public:
    int32_t Transperency = 0; // carried, never saved
    float Scalez = 0;         // scales in percent
    float ScaleY = 0;
    float ScaleX = 0;
    int32_t ObjectColor = 0; // 0x00BBGGRR
    float zRotation = 0;
    float yRotation = 0;
    float xRotation = 0;
    float z = 0;
    float Y = 0;
    float x = 0;
    QString objectAlias;
    QString fileNamePath; // relative to the program folder, begins with a backslash
};
