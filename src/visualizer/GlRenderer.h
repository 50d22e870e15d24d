#pragma once
// The 3D view drawn with OpenGL (3.3 core, or ES where that is what the
// machine gives) on a thread of its own, so that a slow frame never holds the
// user-interface thread (and the master tick on it). The widget takes a
// snapshot of what it draws when something seen changed, the render thread
// draws the newest snapshot into a framebuffer of its own context and hands
// back the finished picture, and the widget paints that picture. A snapshot
// that comes while the thread still draws replaces the one waiting, so a busy
// machine draws fewer frames and nothing piles up.
#include "visualizer/View3D.h"

#include <QImage>
#include <QSurfaceFormat>
#include <QWidget>
#include <memory>

class QOffscreenSurface;

namespace visualizer {

class GlFrames;

class GlRenderer : public QWidget, public View3D {
    Q_OBJECT
  public:
    explicit GlRenderer(const QSurfaceFormat& format, QWidget* parent = nullptr);
    // Stops the render thread and waits for it before anything it draws
    // with goes.
    ~GlRenderer() override;
    QWidget* widget() override { return this; }
    QString rendererName() const override;
    int maxTextureSide() const override;

    // Hands a snapshot of the view as it is now to the render thread and
    // returns its frame's number.
    quint64 drawNewest();
    // Hands s to the render thread and returns its frame's number; a frame
    // that waits there unstarted is dropped for it.
    quint64 draw(Snapshot s);
    // Waits until the picture of frame n, or of a later one, is done and
    // shows it; false when the render thread has no context to draw with.
    bool waitForPicture(quint64 n);
    // The view as it is now: draws it when something changed since the last
    // frame and waits for its picture.
    QImage grabFramebuffer();
    // The picture the widget paints.
    const QImage& picture() const { return shown_; }
    // Joins the render thread; the picture stays as it was.
    void stopDrawing() override;
    bool drawing() const { return thread_ != nullptr; }

  protected:
    void changed() override;
    double viewWidth() const override { return width(); }
    double viewHeight() const override { return height(); }
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void showEvent(QShowEvent*) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

  private:
    friend class GlFrames;
    // One snapshot per pass of the event loop, however many changes the
    // pass made.
    void schedule();
    void takePicture();

    QString description_;
    int probedTextureSide_ = 0;
    std::unique_ptr<QOffscreenSurface> surface_;
    std::unique_ptr<GlFrames> thread_;
    QImage shown_;
    quint64 shownFrame_ = 0, lastFrame_ = 0;
    bool dirty_ = true, posted_ = false;
};

} // namespace visualizer
