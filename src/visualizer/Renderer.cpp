/*
 * Finds out once whether OpenGL can draw off the user-interface thread, and makes the matching
 * view. The probe tries desktop OpenGL, then ES, each with a real context and framebuffer on a
 * short-lived thread. The first kind that works fills the shared answer, which also gives the
 * OpenGL view its format.
 */
#include "visualizer/Renderer.h"

#include "platform/ThreadPriority.h"

#include "core/AppLog.h"
#include "visualizer/GlRenderer.h"
#include "visualizer/SoftRenderer.h"

#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>
#include <QOpenGLFunctions>
#include <QThread>
#include <algorithm>
#include <memory>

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

// A context of the wanted kind, made and drawn with on the calling thread
// into a framebuffer, as the view's render thread does.
bool tryContext(QOffscreenSurface& surface, bool es, GlSupport& s) {
    QOpenGLContext ctx;
    ctx.setFormat(wanted(es));
    if (!ctx.create()) return false;
    const QSurfaceFormat got = ctx.format();
    // A driver may give another version than the one asked for. Versions compare major number
    // first, so 4.1 passes and 3.2 fails, which leads on to the ES try.
    if (!es && (ctx.isOpenGLES() || got.version() < qMakePair(3, 3))) return false;
    if (!ctx.makeCurrent(&surface)) return false;
    bool drawn = false;
    {
        // The inner block destroys the framebuffer while its context is still current, as freeing
        // its OpenGL objects needs.
        QOpenGLFramebufferObject fbo(16, 16, QOpenGLFramebufferObject::CombinedDepthStencil);
        drawn = fbo.isValid() && fbo.bind();
        fbo.release();
    }
    // The result is filled in only on success, so a failed desktop try leaves nothing behind for
    // the ES one.
    if (drawn) {
        QOpenGLFunctions* gl = ctx.functions();
        s.description =
            QStringLiteral("OpenGL%1 %2 (%3)")
                .arg(ctx.isOpenGLES() ? QStringLiteral(" ES") : QString(),
                     QString::fromLatin1(reinterpret_cast<const char*>(gl->glGetString(GL_VERSION))),
                     QString::fromLatin1(reinterpret_cast<const char*>(gl->glGetString(GL_RENDERER))));
        GLint side = 0;
        gl->glGetIntegerv(GL_MAX_TEXTURE_SIZE, &side);
        s.maxTextureSide = std::max(0, int(side));
    }
    ctx.doneCurrent();
    return drawn;
}

// Must run on the user-interface thread, which waits here while each try runs.
GlSupport probe() {
    GlSupport s;
    if (!QOpenGLContext::supportsThreadedOpenGL()) return s;
    for (bool es : {false, true}) {
        // The surface is made here: Qt makes offscreen surfaces on the
        // user-interface thread only.
        QOffscreenSurface surface;
        surface.setFormat(wanted(es));
        surface.create();
        if (!surface.isValid()) continue;
        bool made = false;
        // The driver may start its drawing threads from here: ordinary, as the view's own.
        std::unique_ptr<QThread> thread(QThread::create([&] {
            platform::makeThisThreadOrdinary();
            made = tryContext(surface, es, s);
        }));
        thread->start();
        // The thread works on this function's locals by reference, so it has to end before they
        // are read or go out of scope.
        thread->wait();
        if (!made) continue;
        s.available = true;
        s.format = wanted(es);
        return s;
    }
    return s;
}
} // namespace

const GlSupport& glSupport() {
    // A static local is set up once even when several threads ask together, so the probe and its
    // log line are not repeated.
    static const GlSupport s = [] {
        GlSupport p = probe();
        writeAppLog(p.available ? QStringLiteral("3D view drawn with ") + p.description
                                : QStringLiteral("3D view drawn in software: no OpenGL context could be made "
                                                 "to draw on a thread of its own"));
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
