#pragma once
// Which renderer draws the 3D view. The first view made tries for an OpenGL
// context (3.3 core, else ES) that draws into a framebuffer on a thread of its
// own, as the OpenGL view does; the answer holds for the rest of the run and
// is written once to app.log. Without such a context the view is drawn in
// software.
#include "visualizer/View3D.h"

#include <QSurfaceFormat>

class QWidget;

namespace visualizer {

struct GlSupport {
    bool available = false;
    QSurfaceFormat format;  // the format the context was made with
    QString description;    // "OpenGL 4.5 (Core Profile) Mesa 22.3.6 (llvmpipe …)"
    int maxTextureSide = 0; // the context's GL_MAX_TEXTURE_SIZE
};
// Asked once; later calls answer the same.
const GlSupport& glSupport();
// The view of the visualizer window: drawn with OpenGL where it can be.
View3D* makeView(QWidget* parent);

} // namespace visualizer
