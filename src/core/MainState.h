#pragma once
// The console's operations on the global show state and the console-wide
// flags. They need no window, so they are called (and tested) before the
// console window exists, and the engine and the file codecs reach them
// without reaching a widget.
#include <QString>
#include <QtGlobal>

class MainState {
  public:
    // Resizes every per-channel and per-fixture array and the channel-sized
    // lists to 1..numberOfChannels keeping contents; sets the top universe
    // and every channel added by this call to "none" with 100 % master and
    // submaster; then asks the frame to rebuild its playbacks and the fog
    // controller to resize. A count above 63 universes (32,256 channels) is
    // refused with ErrOverflow and changes nothing.
    static void redimForMoreUniverses(qint32& numberOfChannels);
    // Resizes every step table to slots 1..8 and steps 0..sizeToExpand
    // (stepNames steps 1..sizeToExpand), keeping values.
    static void reDimMyVariables(qint32 sizeToExpand);
    // Largest step count of any playback plus one; 0 without playback slots.
    static qint32 checkForLargestChaser();
    // Derives fixtureDimmerChannel, fixtureFogChannel, fixtureFanChannel and
    // channelFixture. Reports its own errors ("error in getDimmersandFoggers: ").
    static void getFixtureDimmersandFoggers();
    // originalPan/originalTilt := the current level of each fixture's pan/tilt channel.
    static void setOriginalPostionForAllFixtures();
    // True for a file longer than 0 bytes, or an empty one with a real date;
    // never fails.
    static bool FileExists(const QString& filename);
    // The fixture's movement area becomes the full pan and tilt range 0..255.
    static void resetAreaLimitsForFixture(long fixture);
    // The control wing's fade-time adjust mode.
    static bool mainHasPanTiltWheels();

    static inline bool wingFadeTimeAdjust = false;

    // The one home of these two facts: the console, the frame send and the
    // DMX interfaces all read and write them here.
    // At least one USB-to-DMX interface was opened by the last detection.
    static inline bool DMXDongle = false;
    // The Art-Net node is running (a failed start leaves it off).
    static inline bool artNetEnabled = false;
};
