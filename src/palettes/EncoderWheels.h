#pragma once
// The palette window's eleven encoder wheels without their widgets: the
// attribute each wheel turns on each tab, the levels read from the selected
// fixtures, a drag step of one level per move (a modifier spreads the
// selection instead), the write into the matching channels and the direct
// entry box.
#include <QSize>
#include <QString>
#include <array>
#include <functional>
#include <vector>

namespace palettes {

enum class WheelTab { color, gobo, shutter, beam, function, rotation, speed, media, other };

constexpr int wheelCount = 11;

class EncoderWheels {
  public:
    // Names (and on Color the cyan/magenta/yellow alternatives) for the tab;
    // the media tab also gets its starting levels. Other tabs keep the names.
    void setAttributesFor(WheelTab tab);
    WheelTab tab() const { return tab_; }
    // Levels from the selected fixtures: the highest-numbered fixture with
    // the attribute wins; a wheel no fixture has gets the empty level.
    void readLevels();

    QString name(int wheel) const; // as drawn: the alternative while shown
    QString level(int wheel) const { return levels_[std::size_t(wheel)]; }
    void setLevel(int wheel, const QString& text) { levels_[std::size_t(wheel)] = text; }
    long levelNumber(int wheel) const;
    bool hasLevel(int wheel) const { return !levels_[std::size_t(wheel)].isEmpty(); }
    const QString& mainName(int wheel) const { return names_[std::size_t(wheel)]; }

    // A press on a wheel remembers where the drag started.
    void press(double y);
    // A move with the left button: one level down when the pointer went
    // down since the last move, up when it went up, spread with a modifier;
    // without one the level goes to the channels. False when the wheel has
    // no level or no left button is held (nothing happened).
    bool drag(int wheel, bool leftButton, bool modifier, double y);
    // The mouse wheel's turn stands in for the last drag offset.
    void setLastDragOffset(long offset) { lastDragOffset_ = offset; }
    long lastDragOffset() const { return lastDragOffset_; }

    // The wheel's level into every matching channel of the selected fixtures
    // the current playback may take. Returns the channels written. On the
    // media tab the level goes to the video output's current layer instead,
    // and the step text is rewritten with the media levels.
    std::vector<long> apply(int wheel);
    // The media levels as a step keeps them: wheels 0-6, 9 and 10 joined by ":".
    QString mediaLevels() const;
    // Rewrites the current playback's step with the media levels, after
    // emptying its step 1 when the wheel cleared the layers (the palette
    // window reaches the playbacks).
    std::function<void(bool cleared, const QString& levels)> onMediaLevels;
    // Fans the matching channels: the first moves by 2, the next by 3, ...
    std::vector<long> spreadStep(int wheel, int direction);

    // The entry box: opened on a wheel with a level (a pending entry is
    // committed first); Enter commits the text (held to 0..255) to the wheel
    // and forgets the wheel, so a later open does not write it again.
    bool openEntry(int wheel);
    bool commitEntry(const QString& text);
    int entryWheel() const { return entryWheel_; }
    QString entryText() const { return entryText_; }
    void setEntryText(const QString& text) { entryText_ = text; }
    void closeEntry() { entryWheel_ = -1; }

    // The media output's inner size in pixels, for the wheels that show a
    // layer's size and place.
    std::function<QSize()> mediaOutputSize;
    // What a wheel shows: its level, or on the media tab for wheels 5, 6, 9
    // and 10 the layer's width, height, left and top in output pixels.
    QString shownText(int wheel) const;

  private:
    bool matches(long channel, int wheel) const;
    void applyMedia(int wheel);
    WheelTab tab_ = WheelTab::color;
    std::array<QString, wheelCount> names_{}, altNames_{}, levels_{};
    bool altShown_ = false;
    long dragStartY_ = 0;
    long lastDragOffset_ = 0;
    int entryWheel_ = -1;
    QString entryText_;
};

} // namespace palettes
