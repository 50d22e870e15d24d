#include "visualizer/Renderer.h"

#include "core/AppLog.h"
#include "visualizer/GlRenderer.h"
#include "visualizer/SoftRenderer.h"

#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions>

namespace visualizer {

namespace {
QSurfaceFormat wanted(bool es) {
    QSurfaceFormat f;
    f.setDepthBufferSize(24);
    if (es) {
        f.setRenderableType(QSurfaceFormat::OpenGLES);
        f.setVersion(2, 0);
    } else {
        f.setRenderableType(QSurfaceFormat::OpenGL);
        f.setVersion(3, 3);
        f.setProfile(QSurfaceFormat::CoreProfile);
    }
    return f;
}

GlSupport probe() {
    GlSupport s;
    for (bool es : {false, true}) {
        QOpenGLContext ctx;
        ctx.setFormat(wanted(es));
        if (!ctx.create()) continue;
        const QSurfaceFormat got = ctx.format();
        if (!es && (ctx.isOpenGLES() || got.version() < qMakePair(3, 3))) continue;
        QOffscreenSurface surface;
        surface.setFormat(got);
        surface.create();
        if (!surface.isValid() || !ctx.makeCurrent(&surface)) continue;
        QOpenGLFunctions* gl = ctx.functions();
        s.description =
            QStringLiteral("OpenGL%1 %2 (%3)")
                .arg(ctx.isOpenGLES() ? QStringLiteral(" ES") : QString(),
                     QString::fromLatin1(reinterpret_cast<const char*>(gl->glGetString(GL_VERSION))),
                     QString::fromLatin1(reinterpret_cast<const char*>(gl->glGetString(GL_RENDERER))));
        ctx.doneCurrent();
        s.available = true;
        s.format = wanted(es);
        return s;
    }
    return s;
}
} // namespace

const GlSupport& glSupport() {
    static const GlSupport s = [] {
        GlSupport p = probe();
        writeAppLog(p.available
                        ? QStringLiteral("3D view drawn with ") + p.description
                        : QStringLiteral("3D view drawn in software: no OpenGL context could be made"));
        return p;
    }();
    return s;
}

View3D* makeView(QWidget* parent) {
    const GlSupport& gl = glSupport();
    if (gl.available) return new GlRenderer(gl.format, parent);
    return new SoftRenderer(parent);
}

} // namespace visualizer
