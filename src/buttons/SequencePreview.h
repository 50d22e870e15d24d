#pragma once
// The picture of what a sequence does, kept beside its sequence file as the
// button's .bmp: from the events recorded in the sequence, a row of three
// cells 1090 x 360 twips in all, the gobo tinted in the sequence's colour on
// the left, the movement shape in the middle and the RGB effect or media on
// the right (a media or RGB picture alone fills the row; a colour alone fills
// it in that colour).
#include "playback/engine/StepEvents.h"

#include <QImage>
#include <QString>
#include <functional>

namespace buttons {

class SequencePreview {
  public:
    SequencePreview();

    // The slots and flags the composition fills.
    QImage goboSlot; // keeps the last gobo loaded; a built-in gobo at first
    QImage shapeSlot;
    QImage mediaOrRgbSlot;
    int previewColor = 0xFFFFFF; // 0x00BBGGRR
    bool hasColor = false, hasGobo = false, hasShape = false, goboIsIcon = false, hasMediaOrRgb = false;
    // A playing media file was found: the picture is to be kept.
    bool enable = false;

    // The picture a media file's player shows (null: the file plays nowhere).
    std::function<QImage(const QString&)> mediaPicture = [](const QString&) { return QImage(); };

    // Fills the slots from the events (later events replace earlier ones in
    // the same slot), then paints. A colour that is no number ends it.
    void checkImageComposition(const playback::EventStore& events);
    // The canvas from the slots and flags.
    void paintPreview();
    // The canvas, 1090 x 360 twips.
    const QImage& canvas() const { return canvas_; }

  private:
    QImage canvas_;
};

// The built-in picture of a movement shape ("Circle", "Figure Eight",
// "Ballyhoo", "Verticle Line", "Horizontal Line"); null for other names.
QImage shapePicture(const QString& name);
// The built-in picture that stands for a channel effect ("FX" events).
QImage fxPicture();

} // namespace buttons
