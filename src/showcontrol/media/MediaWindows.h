#pragma once
// The media windows: the borderless video output window that hosts the
// layers, the audio player and the movie player that lie over it, and the
// preview of the mixed output.
#include "core/clsSizeFormControls.h"
#include "platform/MediaControl.h"

#include <QWidget>
#include <functional>
#include <memory>

class QLabel;

namespace showcontrol {

class MediaLayers;
class LayerOutput;

// One of the two players. The scheduler starts files in it and reads its
// state and position; it shows itself when playback starts.
class MediaPlayerWindow : public QWidget {
    Q_OBJECT
  public:
    using ControlFactory = std::function<std::unique_ptr<platform::MediaControl>(QWidget*)>;
    MediaPlayerWindow(int index, const ControlFactory& factory, QWidget* parent = nullptr);
    ~MediaPlayerWindow() override;

    int index() const { return index_; }
    platform::MediaControl& control() { return *control_; }
    // Loads and plays the file; false when it cannot be played here.
    bool start(const QString& path);
    bool playing() const { return control_->state() == platform::MediaControl::State::playing; }
    // The item played to its end since it was started.
    bool ended() const { return ended_; }
    // Stops, hides the picture and empties the address.
    void stopAndHide();
    // An audio item plays with the player's picture and controls hidden.
    bool interfaceHidden() const { return interfaceHidden_; }

    // The output window the player lies over (captioned and minimised for audio).
    std::function<QWidget*()> outputWindow;

  protected:
    void resizeEvent(QResizeEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;

  private:
    void playStateChanged(platform::MediaControl::State state);

    int index_;
    std::unique_ptr<platform::MediaControl> control_;
    bool ended_ = false;
    bool interfaceHidden_ = false;
};

// The video output window: it shows the mixed layers scaled to its size.
// Resizing it moves both players to its place.
class frmMediaPlayer : public QWidget {
    Q_OBJECT
  public:
    frmMediaPlayer(MediaLayers& layers, const LayerOutput& output, QWidget* parent = nullptr);
    // The players that follow the window's place and size.
    std::function<void(const QRect&)> onPlaceChanged;

  protected:
    void resizeEvent(QResizeEvent* e) override;
    void moveEvent(QMoveEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

  private:
    MediaLayers& layers_;
    const LayerOutput& output_;
};

// The preview of the mixed output, with four source boxes when video input is on.
class frmVideoPreview : public QWidget {
    Q_OBJECT
  public:
    explicit frmVideoPreview(QWidget* parent = nullptr);
    QLabel* mainPicture() const { return main_; }
    QLabel* source(int i) const { return sources_[i]; }
    // Lays out the boxes from the "Video" "input" setting.
    void layoutFromSettings();
    // The mixed output into the main picture.
    void showOutput(const LayerOutput& output);

  protected:
    void resizeEvent(QResizeEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

  private:
    QLabel* main_;
    QLabel* sources_[4];
    bool withInputs_ = false;
    clsSizeFormControls sizer_;
};

} // namespace showcontrol
