#pragma once
// The audio trigger panel's settings: the ticked item of each settings-menu
// group with the value it keeps for the settings file, and the slider values,
// read from and written to the "Audio Trigger" section.
#include <QString>
#include <QStringList>
#include <vector>

namespace showcontrol {

class AudioTriggerSettings {
  public:
    enum Group { response, triggerType, threshold, musicStyle };
    struct Item {
        Group group;
        const char* caption;
        const char* value; // the setting's value in the file
    };
    static const std::vector<Item>& items();

    // The ticked item's caption per group; empty when none is ticked.
    QString ticked[4];
    // The value each group keeps for the file (read at load, set by a choice).
    QString kept[4];
    int captureMs = 20;
    int range = 8;           // 1..15
    int frequency = 6;       // 1..110
    int thresholdNum = 4500; // 0..20000
    int sensitivity = 200;   // 1..1000
    QString soundCard;
    // The load could not use the numbers and took the fallback values.
    bool fellBack = false;

    void load(const QString& iniFile);
    // The four group values; with all, also the sliders and the device caption.
    void save(const QString& iniFile, bool all, const QString& deviceCaption) const;
    // A menu choice: ticks the item, keeps its value, applies its effect.
    // True when the choice is written at once.
    bool choose(const QString& caption);
    // The band start of a music style; 0 for another caption.
    static int styleStart(const QString& caption);

  private:
    void applyFallback();
};

} // namespace showcontrol
