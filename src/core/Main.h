#pragma once
// The console window. Its operations on the global show state are static, so
// they can be called (and tested) before the window exists.
#include <QString>
#include <QtGlobal>

class Main {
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
    // The control wing's fade-time adjust mode.
    static bool mainHasPanTiltWheels();

    static inline bool wingFadeTimeAdjust = false;
};
