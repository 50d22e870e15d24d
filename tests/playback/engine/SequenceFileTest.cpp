// The sequence file: its records, the load into a playback and the saves.
#include "playback/engine/SequenceFile.h"
#include "SeqFixture.h"
#include "platform/BinaryIO.h"
#include "platform/DurableFile.h"
#include "platform/Error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <gtest/gtest.h>
#include <map>
#include <set>

using namespace seqtest;

namespace {

// ---- a file built record by record, independent of the playback's save ----
struct FileSpec {
    // The defaults give 1 * (2 + 1) + 2 + 1 = 6 records.
    long S = 2, U = 1;
    // A step without an entry gets 512 zero levels in each universe. Channel 515 goes to position
    // 2 of universe 2.
    std::map<long, std::map<long, int>> levels; // step -> absolute channel -> level
    std::set<long> mask;                        // absolute channels named by the trailers
    // Goes into the trailers' playback text; the step records of universe 1 hold "0" there, as the
    // preferred playback.
    QString trigger = QStringLiteral("1");
    // This and the next field both end up in a record's fade flag: this one in the step records of
    // universe 1, the next in the trailers. -1 stands for true.
    int16_t useSequenceFade = -1;
    int16_t fadeFromCurrent = 0;
    // When false the timing records keep their default values and carry no marker.
    bool timing = true;
    float fade = 0.4f;
    int16_t trailerFlag = -1; // the console's programmer writes 0
    // Text and not a number, so a test can store a value that no float or double holds.
    QString fadeDownText = QStringLiteral("1.5");
};

// One record is reused for the whole file, so whatever a trailer sets carries over into the next
// universe's step records unless it is set again there. The closing record inherits from the last
// trailer in the same way.
QByteArray build(const FileSpec& f) {
    QByteArray out;
    zsq::SequenceRecord r;
    r.fadeFlag = f.useSequenceFade;
    r.motionFadeFlag = -1;
    r.setPlaybackText(QStringLiteral("0"));
    for (long u = 1; u <= f.U; ++u) {
        for (long s = 1; s <= f.S; ++s) {
            r.levelBytes.fill(0);
            auto it = f.levels.find(s);
            if (it != f.levels.end())
                for (auto [c, v] : it->second)
                    if ((c - 1) / 512 + 1 == u) r.levelBytes[size_t((c - 1) % 512)] = uint8_t(v);
            // Set once per step but still there in the trailers and the closing record, where the
            // count check looks for it too.
            r.stepCount = int16_t(f.S);
            // Undoes the flag of the preceding trailer; without it the step records of a second
            // universe would look like trailers.
            r.trailerFlag = 0;
            r.setSceneName(QStringLiteral("Step %1").arg(s));
            r.sceneTime = 2;
            out += zsq::encode(r);
        }
        // Clears the levels of the last step, so that the trailer holds nothing but the mask.
        r.levelBytes.fill(0);
        for (long c : f.mask)
            if ((c - 1) / 512 + 1 == u) r.levelBytes[size_t((c - 1) % 512)] = 255;
        r.trailerFlag = f.trailerFlag;
        r.fadeFlag = f.fadeFromCurrent;
        // The fade-up time from the current scene in a trailer; different from the 2 of the steps,
        // so the two can be told apart.
        r.sceneTime = 3;
        r.setSceneName(f.fadeDownText);
        r.setPlaybackText(f.trigger);
        r.universeTotal = int32_t(f.U);
        out += zsq::encode(r);
    }
    for (long s = 1; s <= f.S; ++s) {
        zsq::StepRecord t;
        if (f.timing) {
            t.fadeUpTime = f.fade;
            t.fadeDownTime = f.fade;
            t.followTime = 0.5f;
            t.setMarker();
            t.setCommand(QStringLiteral("1,cmd%1,0,0").arg(s));
        }
        out += zsq::encode(t);
    }
    // Only the levels are cleared: the universe total must stay, because checkCounts takes it from
    // the last record.
    r.levelBytes.fill(0);
    out += zsq::encode(r);
    return out;
}

// The casts to quint8 come first because a plain char may be signed: 0xFF would widen to -1 and
// its set bits would spoil the high byte.
qint16 i16At(const QByteArray& b, qint64 at) {
    return qint16(quint8(b[at]) | (quint8(b[at + 1]) << 8));
}
qint32 i32At(const QByteArray& b, qint64 at) {
    return qint32(quint32(quint8(b[at])) | (quint32(quint8(b[at + 1])) << 8) |
                  (quint32(quint8(b[at + 2])) << 16) | (quint32(quint8(b[at + 3])) << 24));
}
// Records count from 1, so record 1 starts at byte 0. Positions inside the result are offsets
// within that record.
QByteArray record(const QByteArray& file, long n) {
    return file.mid(zsq::recordOffset(n), zsq::recordSize);
}

} // namespace

// ---------------------------------------------------------------------------
// Records

TEST(SequenceRecords, FieldsSitAtTheirOffsetsAndReadBackUnchanged) {
    // Each field gets a value that can be found again at its offset; the first and last level
    // bytes mark both ends of the 512.
    zsq::SequenceRecord r;
    r.levelBytes[0] = 7;
    r.levelBytes[511] = 255;
    r.sceneTime = 2.5f;
    r.stepCount = 3;
    r.setSceneName(QStringLiteral("Intro"));
    r.trailerFlag = -1;
    r.fadeFlag = -1;
    r.motionFadeFlag = 0;
    r.universeTotal = 2;
    r.setPlaybackText(QStringLiteral("12"));
    const QByteArray b = zsq::encode(r);
    // An ASSERT, because the checks below index into the bytes and a short record would be read
    // past its end.
    ASSERT_EQ(b.size(), 608);
    EXPECT_EQ(quint8(b[0]), 7);
    EXPECT_EQ(quint8(b[511]), 255);
    EXPECT_EQ(b.mid(512, 4), QByteArray::fromHex("00002040")); // 2.5f little-endian
    EXPECT_EQ(i16At(b, 516), 3);
    // A text that was set is filled up with blanks: 5 letters and 45 blanks make the 50 bytes.
    EXPECT_EQ(b.mid(518, 50), QByteArray("Intro") + QByteArray(45, ' '));
    EXPECT_EQ(i16At(b, 568), -1);
    EXPECT_EQ(i16At(b, 570), -1);
    EXPECT_EQ(i16At(b, 572), 0);
    EXPECT_EQ(i32At(b, 574), 2);
    EXPECT_EQ(b.mid(578, 30), QByteArray("12") + QByteArray(28, ' '));
    platform::FieldReader in(b);
    // Encoding what was read and comparing all 608 bytes covers every field at once, the padding
    // included.
    EXPECT_EQ(zsq::encode(zsq::readSequenceRecord(in)), b);

    // A text field nobody set holds zero bytes.
    const QByteArray fresh = zsq::encode(zsq::SequenceRecord());
    EXPECT_EQ(fresh.mid(518, 50), QByteArray(50, '\0'));

    zsq::StepRecord t;
    t.fadeUpTime = 1;
    t.fadeDownTime = 2;
    t.delayUpTime = 3;
    t.delayDownTime = 4;
    t.followTime = 5;
    t.nextScene = 9;
    t.spareFlag = -1;
    t.waitFlag = -1;
    t.setMarker();
    t.setCommand(QStringLiteral("1,Blue,2,0"));
    const QByteArray s = zsq::encode(t);
    ASSERT_EQ(s.size(), 608);
    // Follow is the fifth float, so it starts at 4 * 4 = 16.
    EXPECT_EQ(s.mid(16, 4), QByteArray::fromHex("0000a040")); // follow 5.0f
    // Bytes 20 to 23 and 30 to 33 are reserved and stay zero even when all the fields around them
    // are set.
    EXPECT_EQ(i32At(s, 20), 0);
    EXPECT_EQ(i32At(s, 24), 9);
    EXPECT_EQ(i16At(s, 28), -1);
    EXPECT_EQ(i32At(s, 30), 0);
    EXPECT_EQ(i16At(s, 34), -1);
    EXPECT_EQ(s.mid(36, 12), QByteArray("IsNewSequenc"));
    EXPECT_EQ(s.mid(48, 48), QByteArray(48, '\0'));
    EXPECT_EQ(s.mid(96, 10), QByteArray("1,Blue,2,0"));
    // The command fills bytes 96 to 607: 10 characters and 502 blanks.
    EXPECT_EQ(s.mid(106, 502), QByteArray(502, ' '));
    platform::FieldReader in2(s);
    const zsq::StepRecord back = zsq::readStepRecord(in2);
    EXPECT_TRUE(back.hasMarker());
    EXPECT_EQ(back.command(), QStringLiteral("1,Blue,2,0"));
    EXPECT_EQ(zsq::encode(back), s);

    // The whole word is not the marker.
    zsq::StepRecord other;
    // Twelve characters like the real marker and different in the last one only, so a comparison
    // of just the beginning would be caught.
    other.marker = QByteArray("IsNewSequenz");
    EXPECT_FALSE(other.hasMarker());
}

TEST(SequenceRecords, TextRules) {
    struct Case {
        const char* text;
        long trigger;
    };
    // Blanks around a text are ignored, an empty text and False count as 0 and TRUE as 1. Halves
    // round to the even neighbour, so 1.5 and 2.5 both give 2.
    for (const Case& k : {Case{"TRUE ", 1}, Case{"", 0}, Case{"False", 0}, Case{"7", 7}, Case{" 2 ", 2},
                          Case{"1.5", 2}, Case{"2.5", 2}, Case{"0", 0}})
        EXPECT_EQ(zsq::triggerFromText(QString::fromLatin1(k.text)), k.trigger) << k.text;

    EXPECT_EQ(zsq::fadeDownText(1.5f), QStringLiteral("1.5"));
    EXPECT_EQ(zsq::fadeDownText(0.0f), QStringLiteral("0"));
    // The shortest text that gives the float back, not the digits of its exact value.
    EXPECT_EQ(zsq::fadeDownText(0.1f), QStringLiteral("0.1"));
    zsq::SequenceRecord r;
    r.setSceneName(zsq::fadeDownText(1.5f));
    EXPECT_EQ(r.sceneName, QByteArray("1.5") + QByteArray(47, ' '));
    // Read back from the 50-byte field, so the blanks behind the number must not disturb the
    // conversion.
    EXPECT_FLOAT_EQ(zsq::fadeDownFromText(r.sceneNameText()), 1.5f);
}

TEST(SequenceRecords, RecordNumbersFollowTheOrder) {
    // S = 3, U = 2: universe 1 in 1-3, trailer 4, universe 2 in 5-7, trailer 8,
    // timing 9-11, closing 12.
    EXPECT_EQ(zsq::stepValueRecord(3, 2, 1), 5);
    // Each universe takes S + 1 records, so trailer u is record u * (S + 1): 2 * 4 = 8. The timing
    // records follow the last trailer.
    EXPECT_EQ(zsq::trailerRecord(3, 2), 8);
    EXPECT_EQ(zsq::stepTimingRecord(3, 2, 1), 9);
    EXPECT_EQ(zsq::closingRecord(3, 2), 12);
    EXPECT_EQ(zsq::recordCount(3, 2) * zsq::recordSize, 7296);
    // With 4 steps the second trailer is record 10, which starts at 9 * 608 = 5472; its playback
    // text lies 578 bytes further on.
    EXPECT_EQ(zsq::triggerTextOffset(4, 2), 6050);
    EXPECT_EQ(zsq::lastRecordNumber(608 * 2 + 304), 2); // 2.5 rounds to even
    // 3.5 rounds to even as well, here upwards. The half record then counts as a record, so a
    // caller cannot take this number as proof that the last record is complete.
    EXPECT_EQ(zsq::lastRecordNumber(608 * 3 + 304), 4);
}

TEST(SequenceRecords, CountsRefuseDataThatDoesNotFit) {
    FileSpec layout;
    layout.S = 3;
    layout.U = 2;
    const QByteArray good = build(layout);
    // Called without a number of universes to read, the check wants the whole file to be there.
    const zsq::Counts c = zsq::checkCounts(good);
    EXPECT_EQ(c.steps, 3);
    EXPECT_EQ(c.universes, 2);
    EXPECT_EQ(c.records, 12);
    // Bytes after the last whole record that round away are tolerated.
    EXPECT_NO_THROW(zsq::checkCounts(good + QByteArray(100, 'x')));
    // The console's programmer leaves the trailers' flag at 0.
    FileSpec zero = layout;
    zero.trailerFlag = 0;
    EXPECT_EQ(zsq::checkCounts(build(zero)).universes, 2);

    // Bytes 516 and 517 are the step count of record 1; 0xFFFF reads as -1.
    QByteArray negative = good;
    negative[516] = char(0xFF);
    negative[517] = char(0xFF);
    struct Case {
        const char* name;
        QByteArray data;
        long universesToRead;
    };
    // The sizes are chosen around the rounding: 200 bytes round to no record at all, while 11
    // records and 400 bytes round to 12 although the twelfth is incomplete. The blanks fill bytes
    // 568 to 607 of the last record, where a timing record would have the end of its command
    // instead of flags and a total.
    const Case bad[] = {
        {"empty", QByteArray(), -1},
        {"shorter than half a record", QByteArray(200, '\0'), -1},
        {"last record cut short", good.left(608 * 11 + 400), -1},
        {"negative step count", negative, -1},
        {"blocks beyond the end", good.left(608 * 6), -1},
        {"garbage", QByteArray(608 * 3, char(0xA5)), -1},
        {"no closing record", good.left(608 * 11), -1},
        {"last record ends in blanks of a command",
         [&] {
             QByteArray z = good;
             z.replace(608 * 11 + 568, 40, QByteArray(40, ' '));
             return z;
         }(),
         -1},
        {"zero universes",
         [&] {
             QByteArray z = good;
             // The total is little-endian and holds 2 in its lowest byte, so clearing the low
             // bytes makes it 0.
             z[608 * 11 + 574] = 0;
             z[608 * 11 + 575] = 0;
             return z;
         }(),
         -1},
    };
    for (const Case& k : bad) {
        // Only platform::Error is caught. Another kind of exception leaves the test body and fails
        // the test, so the refusal has to be of this type and carry this number.
        try {
            zsq::checkCounts(k.data, k.universesToRead);
            ADD_FAILURE() << k.name << " was accepted";
        } catch (const platform::Error& e) {
            EXPECT_EQ(e.number(), platform::ErrBadFormat) << k.name;
        }
    }
    // Only the universes that will be read must be there.
    FileSpec one = layout;
    // Leaves the three step records of universe 1 and its trailer. That trailer still states two
    // universes, but the caller asks for one.
    QByteArray cut = build(one).left(608 * 4);
    // universe total of the last record read from record 4 (the first trailer)
    EXPECT_NO_THROW(zsq::checkCounts(cut, 1));
}

// ---------------------------------------------------------------------------
// Save and load

class SequenceFileTest : public SeqTest {
  protected:
    QString seqFolder() const { return folder() + QStringLiteral("/Sequences/Show/Page 1"); }
    // Takes a bare file name, writes below the test folder and returns the absolute path, the form
    // the loads are given.
    QString writeSeq(const QString& name, const QByteArray& bytes) {
        writeFile(QStringLiteral("Sequences/Show/Page 1/") + name, bytes);
        return seqFolder() + QLatin1Char('/') + name;
    }
    void SetUp() override {
        SeqTest::SetUp();
        // Set after the base SetUp, whose makeShow clears the fakes. A test that calls makeShow
        // again has to set the page again.
        fakes.currentPage = [] { return QStringLiteral("Page 1"); };
    }
};

// Saves from playback 1, checks the bytes, loads into playback 2 and saves from there. The second
// save must give the same bytes, so whatever the load loses or changes shows up.
TEST_F(SequenceFileTest, ThreeStepsOverTwoUniversesSaveLoadAndSaveAgainByteForByte) {
    makeShow(1024, 1024);
    fakes.currentPage = [] { return QStringLiteral("Page 1"); };
    Playback& a = add(1);
    cueList(a, {{10, 20}, {30, 40}, {50, 60}});
    // (600 - 1) % 512 = 87 is the index in the level bytes, the 88th position.
    a.e().setChaserValue(600, 2, 99); // universe 2, position 88
    // cueList gives the playback only the channels it names, and the trailer's mask needs an owner
    // for this one too.
    ZLC1::channelOwner(600) = 1;
    const char* names[] = {"Intro", "Build", "Out"};
    for (long s = 1; s <= 3; ++s) {
        a.e().sceneNames(s) = QString::fromLatin1(names[s - 1]);
        a.e().sceneTimes(s) = float(s);
        a.e().delayUpTimes(s) = 0.1f * s;
        a.e().delayDownTimes(s) = 0.2f * s;
        a.e().followTimes(s) = 0.5f * s;
        a.e().sceneCommands(s) = QStringLiteral("2,Seq%1,3,0").arg(s);
    }
    a.e().waitForGo(2) = true;
    a.e().nextScenes(3) = 1;
    a.e().fadeFromCurrentScene = true;
    a.e().fadeFromCurrentFadeUpTime = 2;
    a.e().fadeFromCurrentFadeDownTime = 1.5f;
    // Set beforehand so that the check after the save proves the save clears it.
    ZLC1::sequenceChanged = true;

    // The 3 is the preferred playback for record 1 and the "1" the trigger text for the trailers.
    // The same field holds both, depending on the record.
    ASSERT_TRUE(a.o().saveSequence(true, 3, QStringLiteral("1"), 0, QStringLiteral("Cue"), false));
    const QString F = seqFolder() + QStringLiteral("/Cue.ZSQ");
    EXPECT_EQ(a.e().theSequenceFilename, F);
    EXPECT_FALSE(ZLC1::sequenceChanged);
    const QByteArray file = readFile(QStringLiteral("Sequences/Show/Page 1/Cue.ZSQ"));
    ASSERT_EQ(file.size(), 7296);

    // Record 2 is step 2 of universe 1, where channel 1 has 30.
    EXPECT_EQ(quint8(record(file, 2)[0]), 30);
    EXPECT_EQ(record(file, 1).mid(578, 30).trimmed(), QByteArray("3"));
    EXPECT_EQ(i16At(record(file, 1), 570), -1); // each step's own times
    // Trailers are records 4 and 8, and both carry the same flags, total and texts; only their
    // masks differ.
    for (long n : {4L, 8L}) {
        const QByteArray t = record(file, n);
        EXPECT_EQ(i16At(t, 568), -1) << n;
        EXPECT_EQ(i32At(t, 574), 2) << n;
        EXPECT_EQ(t.mid(578, 30).trimmed(), QByteArray("1")) << n;
        EXPECT_EQ(t.mid(518, 50), QByteArray("1.5") + QByteArray(47, ' ')) << n;
    }
    EXPECT_EQ(quint8(record(file, 4)[0]), 255);  // mask: channel 1 owned
    EXPECT_EQ(quint8(record(file, 4)[2]), 0);    // channel 3 not owned
    // Universe 2 starts at record 5, so its step 2 is record 6.
    EXPECT_EQ(quint8(record(file, 6)[87]), 99);  // universe 2, step 2, channel 600
    EXPECT_EQ(quint8(record(file, 8)[87]), 255); // its mask
    // Record 5 is a step record, yet it shows the total and trigger text of trailer 4 instead of
    // the preferred playback.
    EXPECT_EQ(i32At(record(file, 5), 574), 2);   // universe 2 carries the trailer's fields
    EXPECT_EQ(record(file, 5).mid(578, 30).trimmed(), QByteArray("1"));
    for (long n = 9; n <= 11; ++n)
        EXPECT_EQ(record(file, n).mid(36, 12), QByteArray("IsNewSequenc")) << n;
    EXPECT_EQ(i16At(record(file, 10), 34), -1); // step 2 waits
    const QByteArray closing = record(file, 12);
    EXPECT_EQ(closing.left(512), QByteArray(512, '\0'));
    EXPECT_EQ(i32At(closing, 574), 2);
    EXPECT_EQ(i16At(closing, 568), -1);

    // Load into another playback: the same cue list comes back.
    Playback& b = add(2);
    b.o().loadSeqenceIntoMemory(F, 0);
    EXPECT_EQ(b.e().theSequenceFilename, F);
    EXPECT_EQ(b.e().maxSteps, 3);
    EXPECT_EQ(b.e().universeCount, 2);
    // The load only fills the cue list and does not enter step 1.
    EXPECT_EQ(b.e().currentStep, 0);
    EXPECT_EQ(b.e().chaserValue(1, 1), 10);
    EXPECT_EQ(b.e().chaserValue(2, 3), 60);
    EXPECT_EQ(b.e().chaserValue(600, 2), 99);
    for (long s = 1; s <= 3; ++s) {
        EXPECT_EQ(b.e().sceneNames(s).trimmed(), QString::fromLatin1(names[s - 1]));
        EXPECT_EQ(b.e().sceneNames(s).size(), 50); // stored width, blanks kept
        EXPECT_FLOAT_EQ(b.e().sceneTimes(s), float(s));
        // The 0.2 is cueList's default fade, which record 1's flag allows the load to take from
        // the timing records.
        EXPECT_FLOAT_EQ(b.e().fadeUpTimes(s), 0.2f);
        EXPECT_FLOAT_EQ(b.e().sequenceFadeDownTimes(s), 0.2f);
        EXPECT_FLOAT_EQ(b.e().delayUpTimes(s), 0.1f * s);
        EXPECT_FLOAT_EQ(b.e().delayDownTimes(s), 0.2f * s);
        EXPECT_FLOAT_EQ(b.e().followTimes(s), 0.5f * s);
        EXPECT_EQ(b.e().sceneCommands(s), QStringLiteral("2,Seq%1,3,0").arg(s));
    }
    EXPECT_TRUE(b.e().waitForGo(2));
    EXPECT_FALSE(b.e().waitForGo(1));
    EXPECT_EQ(b.e().nextScenes(3), 1);
    EXPECT_TRUE(b.e().fadeFromCurrentScene);
    EXPECT_FLOAT_EQ(b.e().fadeFromCurrentFadeUpTime, 2);
    EXPECT_FLOAT_EQ(b.e().fadeFromCurrentFadeDownTime, 1.5f);
    // Step 0 holds the fade from the current scene, so its fade-up time is the trailer's 2
    // seconds.
    EXPECT_FLOAT_EQ(b.e().fadeUpTimes(0), 2);
    EXPECT_TRUE(b.e().useSequenceFadeTime);
    EXPECT_TRUE(b.e().useMotionfade);
    EXPECT_EQ(b.o().getTriggerType(), 1);
    EXPECT_EQ(ZLC1::channelOwner(1), 2); // equal priority: the later loader
    EXPECT_EQ(ZLC1::channelOwner(600), 2);
    EXPECT_EQ(ZLC1::currentPlayback, 2);
    EXPECT_EQ(playback::PlaybackOps::checkPlaybackNumber(F), 3);

    // Save again under the same name: byte for byte the first file.
    ASSERT_TRUE(b.o().saveSequence(true, 3, QStringLiteral("1"), 0, F, true));
    // Works although the loaded scene names now have 50 characters: padded by the load or by the
    // save, the bytes are the same.
    EXPECT_EQ(readFile(QStringLiteral("Sequences/Show/Page 1/Cue.ZSQ")), file);
}

// A load takes a channel from another playback of equal or lower priority. A refused channel is
// left out of the loading playback altogether: neither level nor mark.
TEST_F(SequenceFileTest, PriorityDecidesWhoTakesAChannel) {
    FileSpec layout;
    layout.levels[1][10] = 200;
    const QString A = writeSeq(QStringLiteral("A.ZSQ"), build(layout));
    // The same channel with another level, so the cue list shows which file it was read from.
    layout.levels[1][10] = 100;
    const QString B = writeSeq(QStringLiteral("B.ZSQ"), build(layout));
    layout.levels[1][10] = 50;
    const QString C = writeSeq(QStringLiteral("C.ZSQ"), build(layout));
    Playback& p1 = add(1);
    Playback& p2 = add(2);
    // Priority 4, below the default of 5 the other two have.
    Playback& low = add(3, 4);
    p1.o().loadSeqenceIntoMemory(A, 0);
    EXPECT_EQ(ZLC1::channelOwner(10), 1);
    p2.o().loadSeqenceIntoMemory(B, 0);
    EXPECT_EQ(ZLC1::channelOwner(10), 2);
    EXPECT_EQ(p2.e().chaserValue(10, 1), 100);
    low.o().loadSeqenceIntoMemory(C, 0);
    EXPECT_EQ(ZLC1::channelOwner(10), 2);
    // The file has 50 here; the load dropped it because playback 2 ranks higher.
    EXPECT_EQ(low.e().chaserValue(10, 1), 0);
    EXPECT_FALSE(low.e().channelTaken(10));

    // A spotlight hold keeps the channel unless a blackout holds it too.
    ZLC1::channelSpotlight(10) = true;
    Playback& p4 = add(4, 6);
    // Priority 6 would win against playback 2, so only the spotlight hold can keep the channel
    // where it is.
    p4.o().loadSeqenceIntoMemory(A, 0);
    EXPECT_EQ(ZLC1::channelOwner(10), 2);
    ZLC1::channelBlackedOut(10) = true;
    p4.o().loadSeqenceIntoMemory(A, 0);
    EXPECT_EQ(ZLC1::channelOwner(10), 4);
}

TEST_F(SequenceFileTest, TrailerMaskTakesChannelsWithoutLevels) {
    FileSpec layout;
    // A level of 0 takes no channel by itself, which leaves the mask as the only reason channel 3
    // changes hands.
    layout.levels[1][3] = 0;
    layout.mask = {3, 100}; // 100 is not patched
    const QString F = writeSeq(QStringLiteral("Mask.ZSQ"), build(layout));
    Playback& p = add(1);
    p.o().loadSeqenceIntoMemory(F, 0);
    EXPECT_EQ(ZLC1::channelOwner(3), 1);
    EXPECT_EQ(ZLC1::channelOwner(100), 1);
    // The channel counts as taken in the playback although the show has just 16 patched channels.
    EXPECT_TRUE(p.e().channelTaken(100));
    EXPECT_EQ(ZLC1::channelOwner(4), 0);
}

TEST_F(SequenceFileTest, TwoUniverseFileInAOneUniverseShowLoadsTheFirstAndSaysSo) {
    FileSpec layout;
    layout.U = 2;
    layout.levels[1][5] = 77;
    layout.levels[2][515] = 88;
    const QString F = writeSeq(QStringLiteral("Two.ZSQ"), build(layout));
    Playback& p = add(1);
    // A name from before the load, to see that it is dropped: an update save under it would
    // overwrite that file with half of another cue list.
    p.e().theSequenceFilename = QStringLiteral("/somewhere/Previous.ZSQ");
    // Answers are queued before the call that asks, since the prompt comes up inside the load.
    dialogs().answer(platform::vbOK);
    p.o().loadSeqenceIntoMemory(F, 0);
    ASSERT_EQ(dialogs().texts(),
              QStringList{QStringLiteral("This Sequence cannot be played back. Please add 1 Universes")});
    // The universe that fits is loaded in full, with its levels and ownership; only the second is
    // left out.
    EXPECT_EQ(p.e().chaserValue(5, 1), 77);
    EXPECT_EQ(ZLC1::channelOwner(5), 1);
    // Neither this file nor the previous one may receive the partial cue list.
    EXPECT_TRUE(p.e().theSequenceFilename.isEmpty());
}

TEST_F(SequenceFileTest, FilesThatDoNotFitAreRefusedAndChangeNothing) {
    FileSpec layout;
    layout.levels[1][1] = 123;
    layout.levels[2][2] = 45;
    const QString good = writeSeq(QStringLiteral("Good.ZSQ"), build(layout));
    // Larger than the loaded file in steps and with a channel of its own, so a load that stopped
    // halfway would leave 6 steps or an owner for channel 7.
    FileSpec big;
    big.S = 6;
    big.levels[1][7] = 200;
    const QByteArray bigFile = build(big);
    struct Case {
        const char* name;
        QByteArray data;
        bool prompt;
    };
    // 0xFFF0 in the step count of record 1 reads as -16.
    QByteArray negative = bigFile;
    negative[516] = char(0xF0);
    negative[517] = char(0xFF);
    const Case cases[] = {
        {"truncated", bigFile.left(608 * 4 + 100), true},
        {"garbage", QByteArray(608 * 5, char(0xA5)), true},
        {"negative steps", negative, true},
        {"empty", QByteArray(), false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // Drops the playbacks of the previous case, so each case starts with one fresh playback
        // numbered 1.
        makeShow(512, 16);
        Playback& p = add(1);
        p.o().loadSeqenceIntoMemory(good, 0);
        ASSERT_EQ(p.e().maxSteps, 2);
        const QString bad = writeSeq(QStringLiteral("Bad.ZSQ"), k.data);
        // An empty file is passed over without a prompt, so no answer is queued for it; one left
        // over could be taken by a later prompt.
        if (k.prompt) dialogs().answer(platform::vbOK);
        const size_t before = dialogs().prompts().size();
        p.o().loadSeqenceIntoMemory(bad, 0);
        if (k.prompt) {
            ASSERT_EQ(dialogs().prompts().size(), before + 1);
            EXPECT_TRUE(
                dialogs().prompts().back().text.startsWith(QStringLiteral("Sequence Not Recognized ")));
        } else {
            EXPECT_EQ(dialogs().prompts().size(), before);
        }
        // The name must stay with the cue list: both belong to the good file, and a later save
        // goes by this name.
        EXPECT_EQ(p.e().theSequenceFilename, good);
        EXPECT_EQ(p.e().maxSteps, 2);
        EXPECT_EQ(p.e().chaserValue(1, 1), 123);
        EXPECT_EQ(p.e().chaserValue(2, 2), 45);
        EXPECT_EQ(ZLC1::channelOwner(7), 0);
    }
}

// The console's own programmer writes its trailers with the flag 0 and the
// inverted channels in the mask: the file loads and refreshes, and that mask
// takes nothing.
TEST_F(SequenceFileTest, TrailersWithTheFlagAtZeroLoadWithoutTheirMask) {
    FileSpec layout;
    layout.trailerFlag = 0;
    layout.levels[1][1] = 90;
    layout.levels[2][2] = 40;
    // No step has a level for channel 5, so only the mask could take it.
    layout.mask = {5};
    layout.trigger = QStringLiteral("0");
    layout.fadeFromCurrent = -1;
    const QString F = writeSeq(QStringLiteral("Console.ZSQ"), build(layout));
    Playback& p = add(1);
    p.o().loadSeqenceIntoMemory(F, 0);
    EXPECT_EQ(p.e().theSequenceFilename, F);
    EXPECT_EQ(p.e().maxSteps, 2);
    EXPECT_EQ(p.e().chaserValue(1, 1), 90);
    EXPECT_EQ(p.e().chaserValue(2, 2), 40);
    // Taken through its level in step 1, which does not depend on the trailer's flag.
    EXPECT_EQ(ZLC1::channelOwner(1), 1);
    // With a trailer flag of 0 the mask is ignored, while the trailer's trigger and fade settings
    // below are still used.
    EXPECT_EQ(ZLC1::channelOwner(5), 0);
    EXPECT_EQ(p.o().getTriggerType(), 3); // Play Trigger
    EXPECT_TRUE(p.e().fadeFromCurrentScene);
    EXPECT_FLOAT_EQ(p.e().fadeFromCurrentFadeDownTime, 1.5f);

    // Rewritten under the name the playback has loaded, because the refresh reads that file again.
    layout.levels[1][1] = 91;
    writeSeq(QStringLiteral("Console.ZSQ"), build(layout));
    p.o().refreshPlaybackChannels();
    EXPECT_EQ(p.e().chaserValue(1, 1), 91);
    EXPECT_EQ(ZLC1::channelOwner(5), 0);
}

// Every number a load takes from a text is read before the playback changes:
// one that no field can hold refuses the file, the playback keeps the file it
// had with its cue list, and its update save leaves the refused file alone.
TEST_F(SequenceFileTest, ANumberOutOfRangeInATrailerRefusesTheWholeFile) {
    // The last two cases are accepted: with a crossFade of 1 the fade-down text is not taken from
    // the file, and a trigger number too large for the mode is ignored. 1e39 fits a double but not
    // a float, whose largest value is about 3.4e38.
    struct Case {
        const char* name;
        const char* fadeDown;
        const char* trigger;
        int crossFade;
        bool refused;
    };
    const Case cases[] = {
        {"fade-down beyond a double", "1e999", "1", 0, true},
        {"fade-down below a double", "-1e999", "1", 0, true},
        {"fade-down beyond a float", "1e39", "1", 0, true},
        {"trigger beyond a double", "1.5", "1e999", 0, true},
        {"trigger below a double", "1.5", "-1E999", 0, true},
        {"fade-down the load does not take", "1e999", "0", 1, false},
        {"trigger beyond 32 bits keeps the mode", "1.5", "3e9", 0, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        makeShow(1024, 1024);
        fakes.currentPage = [] { return QStringLiteral("Page 1"); };
        FileSpec a;
        a.levels[1][1] = 123;
        // Gives trigger type 3, which differs from what "1" in the second file would set, so a
        // trigger changed too early is noticed.
        a.trigger = QStringLiteral("0");
        const QString good = writeSeq(QStringLiteral("A.ZSQ"), build(a));
        FileSpec b;
        // Two universes with a level in each, in a show large enough for both, so that nothing but
        // the number can cause a refusal.
        b.U = 2;
        b.levels[1][5] = 77;
        b.levels[2][600] = 66;
        // Needed for the load to look at the fade-down text; with 0 the bad number would not be
        // used.
        b.fadeFromCurrent = -1;
        b.fadeDownText = QString::fromLatin1(k.fadeDown);
        b.trigger = QString::fromLatin1(k.trigger);
        const QByteArray bBytes = build(b);
        const QString bad = writeSeq(QStringLiteral("B.ZSQ"), bBytes);

        Playback& p = add(1);
        p.o().loadSeqenceIntoMemory(good, 0);
        ASSERT_EQ(p.o().getTriggerType(), 3);
        const size_t before = dialogs().prompts().size();
        if (k.refused) dialogs().answer(platform::vbOK);
        p.o().loadSeqenceIntoMemory(bad, k.crossFade);
        if (!k.refused) {
            EXPECT_EQ(dialogs().prompts().size(), before);
            EXPECT_EQ(p.e().theSequenceFilename, bad);
            // The level from universe 2 proves that the whole file was loaded.
            EXPECT_EQ(p.e().chaserValue(600, 2), 66);
            // Both accepted files end at 3, one by its "0", the other by keeping the mode the
            // first file had set.
            EXPECT_EQ(p.o().getTriggerType(), 3);
            continue;
        }
        ASSERT_EQ(dialogs().prompts().size(), before + 1);
        const QString text = dialogs().prompts().back().text;
        EXPECT_TRUE(text.startsWith(QStringLiteral("Sequence Not Recognized "))) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("out of range"))) << text.toStdString();
        EXPECT_EQ(p.e().theSequenceFilename, good);
        EXPECT_EQ(p.e().maxSteps, 2);
        EXPECT_EQ(p.e().chaserValue(1, 1), 123);
        // Channel 5 has a level only in the refused file, so any trace of it would mean the
        // playback changed before the numbers were checked.
        EXPECT_EQ(p.e().chaserValue(5, 1), 0);
        EXPECT_EQ(ZLC1::channelOwner(5), 0);
        EXPECT_FALSE(p.e().fadeFromCurrentScene);
        EXPECT_EQ(p.o().getTriggerType(), 3);

        // The update save writes to the name the playback holds. Had the refusal left the new name
        // there, this would overwrite the refused file with the old cue list.
        p.o().updateSave();
        EXPECT_EQ(readFile(QStringLiteral("Sequences/Show/Page 1/B.ZSQ")), bBytes);
        platform::FieldReader in(readFile(QStringLiteral("Sequences/Show/Page 1/A.ZSQ")));
        EXPECT_EQ(zsq::readSequenceRecord(in).levelBytes[0], 123);
    }
}

// A file larger than the format allows is refused by every reader of the
// playback before it is read, with the limit in the message; the rewrites
// leave it as it is.
TEST_F(SequenceFileTest, AFileBeyondTheFormatsLargestIsRefusedBeforeItIsRead) {
    FileSpec layout;
    layout.levels[1][1] = 123;
    const QByteArray good = build(layout);
    const QString F = writeSeq(QStringLiteral("Big.ZSQ"), good);
    Playback& p = add(1);
    // Loaded while the file is still small, so that the playback holds its name when the refresh
    // and the rewrites below go back to it.
    p.o().loadSeqenceIntoMemory(F, 0);
    ASSERT_EQ(p.e().chaserValue(1, 1), 123);
    const QString other = writeSeq(QStringLiteral("Other.ZSQ"), good);
    auto makeBig = [&](const QString& path) {
        // Sparse: a start that reads as a sequence, and nothing on disk behind it.
        QFile f(path);
        // An ASSERT in a lambda returns from the lambda only; the failure is recorded and the test
        // goes on.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(good);
        // One byte over the limit. The start is a good sequence, so its content gives no reason
        // for a refusal, only its size.
        ASSERT_TRUE(f.resize(zsq::maxFileBytes + 1));
    };
    makeBig(F);
    makeBig(other);
    const QString limit = QString::number(zsq::maxFileBytes);
    // Looks at the last prompt, so it has to be called right after the operation it checks.
    auto refusedWith = [&](const QString& start) {
        ASSERT_FALSE(dialogs().prompts().empty());
        const QString text = dialogs().prompts().back().text;
        EXPECT_TRUE(text.startsWith(start)) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("too large"))) << text.toStdString();
        EXPECT_TRUE(text.contains(limit)) << text.toStdString();
    };

    // A new playback without a file, so a name left behind by the refused load would show.
    Playback& q = add(2);
    dialogs().answer(platform::vbOK);
    q.o().loadSeqenceIntoMemory(other, 0);
    refusedWith(QStringLiteral("Sequence Not Recognized "));
    EXPECT_TRUE(q.e().theSequenceFilename.isEmpty());

    dialogs().answer(platform::vbOK);
    p.o().refreshPlaybackChannels();
    refusedWith(QStringLiteral("Sequence Not Recognized "));
    EXPECT_EQ(p.e().chaserValue(1, 1), 123);

    dialogs().answer(platform::vbOK);
    // The three messages start differently, since each operation reports under its own text, but
    // all of them name the limit.
    p.o().saveUseSequenceFadetime();
    refusedWith(QStringLiteral("Error Saving Sequence: "));
    dialogs().answer(platform::vbOK);
    p.o().SaveUseSequenceFadetimeShort();
    refusedWith(QStringLiteral("ERROR IN SaveUseSequenceFadetimeShort "));
    // Neither rewrite touched the file; a whole save in its place would have made it small again.
    EXPECT_EQ(QFileInfo(F).size(), zsq::maxFileBytes + 1);

    // The queries raise no prompt for such a file: the fade status is false and the playback
    // number falls back to 1.
    const size_t prompts = dialogs().prompts().size();
    EXPECT_FALSE(p.o().getFadeStatus(false));
    EXPECT_EQ(playback::PlaybackOps::checkPlaybackNumber(F), 1);
    EXPECT_EQ(dialogs().prompts().size(), prompts);
}

TEST_F(SequenceFileTest, MissingFileWritesTheLogLineOnly) {
    Playback& p = add(1);
    p.e().theSequenceFilename = QStringLiteral("kept");
    p.o().loadSeqenceIntoMemory(seqFolder() + QStringLiteral("/Gone.ZSQ"), 0);
    // The first load ran with the folder missing as well; now the folder exists and only the file
    // does not. Both must leave the playback alone.
    QDir().mkpath(seqFolder());
    p.o().loadSeqenceIntoMemory(seqFolder() + QStringLiteral("/Gone.ZSQ"), 0);
    EXPECT_EQ(p.e().theSequenceFilename, QStringLiteral("kept"));
    EXPECT_TRUE(QString::fromLatin1(readFile(QStringLiteral("app.log")))
                    .contains(QStringLiteral("Gone.ZSQ has been renamed, deleted, or moved.")));
}

// Two ways to the same result: the first file has timing records, but record 1's flag turns them
// off; the second has the flag on, but its timing records carry no marker.
TEST_F(SequenceFileTest, MasterFadeTimeFileLoadsWithOneSecondFadesAndNoCommands) {
    FileSpec layout;
    layout.useSequenceFade = 0;
    layout.S = 3;
    const QString F = writeSeq(QStringLiteral("Master.ZSQ"), build(layout));
    FileSpec noTiming;
    // Leaves out the marker, the times and the command in every timing record.
    noTiming.timing = false;
    const QString G = writeSeq(QStringLiteral("NoTiming.ZSQ"), build(noTiming));
    for (const QString& file : {F, G}) {
        SCOPED_TRACE(file.toStdString());
        Playback& p = add(1);
        p.o().loadSeqenceIntoMemory(file, 0);
        for (long s = 1; s <= p.e().maxSteps; ++s) {
            // The first file holds 0.4 for the fades and 0.5 for the follow, so 1 and 0 can only
            // be defaults.
            EXPECT_FLOAT_EQ(p.e().fadeUpTimes(s), 1);
            EXPECT_FLOAT_EQ(p.e().fadeDownTimes(s), 1);
            EXPECT_FLOAT_EQ(p.e().followTimes(s), 0);
            EXPECT_TRUE(p.e().sceneCommands(s).isEmpty());
            EXPECT_FLOAT_EQ(ZLC1::stepFadeUpTimes(1, s), 1); // mirrored for playback 1
        }
        // p refers into this container, so it must not be used after this. Without the clear, the
        // next round would add a second playback with number 1.
        playbacks.clear();
    }
}

TEST_F(SequenceFileTest, TriggerTextSetsTheMode) {
    struct Case {
        const char* text;
        long type; // getTriggerType
        bool sequenceFade;
    };
    // "2" also switches the sequence's own fade times off, although record 1's flag asks for them.
    // "9" is no known mode and changes nothing.
    const Case cases[] = {{"TRUE ", 1, true}, {"", 3, true}, {"0", 3, true}, {"2", 2, false}, {"9", 3, true}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.text);
        FileSpec layout;
        layout.trigger = QString::fromLatin1(k.text);
        const QString F = writeSeq(QStringLiteral("T.ZSQ"), build(layout));
        Playback& p = add(1);
        // Setting and reading use different numbers for this mode: 0 goes in and getTriggerType
        // returns 3.
        p.o().setTriggerType(0); // Play Trigger before: "9" keeps it
        p.o().loadSeqenceIntoMemory(F, 0);
        EXPECT_EQ(p.o().getTriggerType(), k.type);
        EXPECT_EQ(p.e().useSequenceFadeTime, k.sequenceFade);
        playbacks.clear();
    }
}

TEST_F(SequenceFileTest, CrossFadeArgumentChoosesTheFadeFromCurrentSettings) {
    FileSpec layout;
    layout.fadeFromCurrent = 0;
    const QString F = writeSeq(QStringLiteral("X.ZSQ"), build(layout));
    Playback& p = add(1);
    p.e().fadeFromCurrentFadeUpTime = 4;
    // With 1 the fade from the current scene is switched on whatever the file says, and the
    // playback's 4 seconds stay instead of the file's 3.
    p.o().loadSeqenceIntoMemory(F, 1);
    EXPECT_TRUE(p.e().fadeFromCurrentScene);
    EXPECT_FLOAT_EQ(p.e().fadeFromCurrentFadeUpTime, 4);
    // With 0 the file decides again, and its trailer has the flag off.
    p.o().loadSeqenceIntoMemory(F, 0);
    EXPECT_FALSE(p.e().fadeFromCurrentScene);
}

// ---- save mends ----

TEST_F(SequenceFileTest, CancelAndNoSaveNothingAndKeepTheChangedFlag) {
    Playback& p = add(1);
    cueList(p, {{1}, {2}});
    ZLC1::sequenceChanged = true;
    // A null string is the file dialog's answer for Cancel.
    dialogs().answer(QString()); // the save dialog is cancelled
    EXPECT_FALSE(p.o().saveSequence(false, 0, QStringLiteral("1"), 0, QStringLiteral("New"), false));
    EXPECT_FALSE(QFileInfo::exists(seqFolder() + QStringLiteral("/New.ZSQ")));
    EXPECT_TRUE(ZLC1::sequenceChanged);

    // Not a sequence at all: a save that went ahead before the question would replace these bytes.
    const QString old = writeSeq(QStringLiteral("Old.ZSQ"), QByteArray("precious"));
    dialogs().answer(platform::vbNo);
    EXPECT_FALSE(p.o().saveSequence(true, 0, QStringLiteral("1"), 0, QStringLiteral("Old"), false));
    EXPECT_EQ(readFile(QStringLiteral("Sequences/Show/Page 1/Old.ZSQ")), QByteArray("precious"));
    // The cancelled save dialog and the question about the existing name. With true as its first
    // argument the second save opened no file dialog.
    ASSERT_EQ(dialogs().prompts().size(), 2u);
    EXPECT_EQ(
        dialogs().prompts()[1].text,
        QStringLiteral("Button Name Already Exists, would you like to replace the current Sequence Button"));
    EXPECT_TRUE(ZLC1::sequenceChanged);

    dialogs().answer(platform::vbYes);
    // The bare name ends up as Old.ZSQ in the folder of the current page.
    EXPECT_TRUE(p.o().saveSequence(true, 0, QStringLiteral("1"), 0, QStringLiteral("Old"), false));
    // Two steps in one universe: 2 + 1 + 2 + 1 = 6 records.
    EXPECT_EQ(readFile(QStringLiteral("Sequences/Show/Page 1/Old.ZSQ")).size(), 608 * 6);
    EXPECT_FALSE(ZLC1::sequenceChanged);
}

TEST_F(SequenceFileTest, FailedOrUnsafeSaveReportsAndKeepsTheFlag) {
    Playback& p = add(1);
    cueList(p, {{1}});
    ZLC1::sequenceChanged = true;
    // A folder where the file should go: the write fails, the folder stays.
    QDir().mkpath(seqFolder() + QStringLiteral("/Busy.ZSQ"));
    // The answer is for the error message; with true as the last argument the path is used as
    // given and no question about replacing comes first.
    dialogs().answer(platform::vbOK);
    EXPECT_FALSE(
        p.o().saveSequence(true, 0, QStringLiteral("1"), 0, seqFolder() + QStringLiteral("/Busy.ZSQ"), true));
    EXPECT_TRUE(ZLC1::sequenceChanged);
    EXPECT_TRUE(QFileInfo(seqFolder() + QStringLiteral("/Busy.ZSQ")).isDir());

    // A name has to be a plain file name: separators, the parent folder and a blank name are each
    // refused with one error prompt. The first would otherwise land one folder above the page.
    for (const char* name : {"../Escape", "a/b", "..", " "}) {
        SCOPED_TRACE(name);
        dialogs().answer(platform::vbOK);
        const size_t before = dialogs().prompts().size();
        EXPECT_FALSE(p.o().saveSequence(true, 0, QStringLiteral("1"), 0, QString::fromLatin1(name), false));
        ASSERT_EQ(dialogs().prompts().size(), before + 1);
        EXPECT_TRUE(dialogs().prompts().back().text.startsWith(QStringLiteral("Error Saving Sequence: ")));
    }
    EXPECT_FALSE(QFileInfo::exists(folder() + QStringLiteral("/Sequences/Show/Escape.ZSQ")));
    // Still set after five failed saves, so the console goes on treating the cue list as unsaved.
    EXPECT_TRUE(ZLC1::sequenceChanged);
}

TEST_F(SequenceFileTest, ASaveOnAFullDiskSaysSoAndKeepsTheOldFile) {
    Playback& p = add(1);
    cueList(p, {{1}});
    const QString F = seqFolder() + QStringLiteral("/Kept.ZSQ");
    // Puts a complete file of one step on disk, which the failed save below must leave as it is.
    ASSERT_TRUE(p.o().saveSequence(true, 0, QStringLiteral("1"), 0, F, true));
    QFile f(F);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray old = f.readAll();
    f.close();
    // Two steps now, so a file that was replaced after all would have 6 records instead of 4.
    cueList(p, {{1}, {2}});
    ZLC1::sequenceChanged = true;
    {
        // Makes the sync step of the write fail as a full disk would. The block keeps the fault to
        // this one save, so the checks after it run without it.
        platform::WriteFault disk(platform::WriteFault::Sync, ENOSPC);
        dialogs().answer(platform::vbOK);
        EXPECT_FALSE(p.o().saveSequence(true, 0, QStringLiteral("1"), 0, F, true));
    }
    EXPECT_EQ(dialogs().prompts().back().text,
              QStringLiteral("Error Saving Sequence: Disk full: cannot write \"") + F +
                  QStringLiteral("\" (No space left on device)"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Compares all the bytes: the old file must be neither shortened nor partly overwritten.
    EXPECT_EQ(f.readAll(), old);
    EXPECT_TRUE(ZLC1::sequenceChanged);
}

// Mode 1 keeps the pan and tilt channels, mode 2 the others, and a collection only the properties
// it lists. What is dropped is missing from the file and no longer belongs to the playback.
TEST_F(SequenceFileTest, SaveModesFilterAndReleaseChannels) {
    const char* props[] = {"pan", "panfine", "tilt", "dimmer"};
    for (long c = 1; c <= 4; ++c)
        ZLC1::channelProperty(c) = QString::fromLatin1(props[c - 1]);
    struct Case {
        long mode;
        QStringList collection;
        bool kept[4];
    };
    const Case cases[] = {{1, {}, {true, true, true, false}},
                          {2, {}, {false, false, false, true}},
                          {0, {QStringLiteral("dimmer")}, {false, false, false, true}}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.mode);
        Playback& p = add(1);
        cueList(p, {{11, 12, 13, 14}, {21, 22, 23, 24}});
        // A live value that appears nowhere in the cue list, to see whether the save touches the
        // output.
        for (long c = 1; c <= 4; ++c)
            ZLC1::dmxValues(c) = 99;
        const QString F = seqFolder() + QStringLiteral("/M.ZSQ");
        ASSERT_TRUE(p.o().saveSequence(true, 0, QString(), k.mode, F, true, k.collection));
        const QByteArray file = readFile(QStringLiteral("Sequences/Show/Page 1/M.ZSQ"));
        ASSERT_EQ(file.size(), 608 * 6);
        for (long c = 1; c <= 4; ++c) {
            // Record 2 is step 2, where channel c has 20 + c; a dropped channel is written as 0.
            EXPECT_EQ(quint8(record(file, 2)[qsizetype(c - 1)]), k.kept[c - 1] ? 20 + c : 0) << c;
            // Record 3 is the trailer, and its mask follows the same choice as the levels.
            EXPECT_EQ(quint8(record(file, 3)[qsizetype(c - 1)]), k.kept[c - 1] ? 255 : 0) << c;
            // The save changes the running playback too: dropped channels have no owner
            // afterwards.
            EXPECT_EQ(ZLC1::channelOwner(c), k.kept[c - 1] ? 1 : 0) << c;
        }
        // Only the collection darkens what it drops.
        EXPECT_EQ(ZLC1::dmxValues(1), k.collection.isEmpty() ? 99 : 0);
        EXPECT_EQ(record(file, 3).mid(578, 30).trimmed(), QByteArray("2")); // empty autoPlay: Audio
        playbacks.clear();
    }
}

TEST_F(SequenceFileTest, UpdateSaveWritesTheTriggerModeOfThePlayback) {
    Playback& p = add(1);
    // One step makes four records: the step, its trailer, the timing and the closing record. Hence
    // record 2 is the trailer below.
    cueList(p, {{5}});
    const QString F = seqFolder() + QStringLiteral("/U.ZSQ");
    ASSERT_TRUE(p.o().saveSequence(true, 0, QStringLiteral("1"), 0, F, true));
    struct Case {
        long set;
        const char* written;
    };
    // Starts with a mode other than the saved "1" and comes back to it last, so each round has to
    // change the file.
    for (const Case& k : {Case{0, "0"}, Case{2, "2"}, Case{1, "1"}}) {
        p.o().setTriggerType(k.set);
        p.o().updateSave();
        const QByteArray file = readFile(QStringLiteral("Sequences/Show/Page 1/U.ZSQ"));
        EXPECT_EQ(record(file, 2).mid(578, 30).trimmed(), QByteArray(k.written)) << k.set;
        // The first save stored a preferred playback of 0; the update save puts the playback's own
        // number there.
        EXPECT_EQ(record(file, 1).mid(578, 30).trimmed(), QByteArray("1")); // the playback's number
    }
}

TEST_F(SequenceFileTest, InPlaceRewritesUseTheFileCountsOrSaveWhole) {
    // 1024 channels make the save write two universes: 2 * (4 + 1) + 4 + 1 = 15 records.
    makeShow(1024, 16);
    fakes.currentPage = [] { return QStringLiteral("Page 1"); };
    Playback& p = add(1);
    cueList(p, {{1}, {2}, {3}, {4}});
    const QString F = seqFolder() + QStringLiteral("/R.ZSQ");
    ASSERT_TRUE(p.o().saveSequence(true, 0, QStringLiteral("1"), 0, F, true));
    const QByteArray before = readFile(QStringLiteral("Sequences/Show/Page 1/R.ZSQ"));
    ASSERT_EQ(before.size(), 608 * 15);

    // Trigger text: the last trailer, bytes 6050..6079.
    p.o().optMode = 2;
    // Rewrites nothing but the trigger text in the last trailer, record 10, at 5472 + 578 = 6050.
    p.o().SaveUseSequenceFadetimeShort();
    QByteArray after = readFile(QStringLiteral("Sequences/Show/Page 1/R.ZSQ"));
    EXPECT_EQ(after.mid(6050, 30), QByteArray("2") + QByteArray(29, ' '));
    // The old file with just these 30 bytes exchanged, so a change anywhere else makes the
    // comparison fail.
    QByteArray expected = before;
    expected.replace(6050, 30, after.mid(6050, 30));
    EXPECT_EQ(after, expected);

    // Main records in place: levels change, the timing records stay as they were.
    p.e().setChaserValue(1, 2, 222);
    p.e().fadeUpTimes(1) = 9; // not in the main records
    // Counts in file and playback still agree here, so the main records can be written over the
    // old ones.
    p.o().saveUseSequenceFadetime();
    after = readFile(QStringLiteral("Sequences/Show/Page 1/R.ZSQ"));
    EXPECT_EQ(quint8(record(after, 2)[0]), 222);
    // The main records take the first 10 of the file, so everything from byte 6080 on is timing
    // and closing record and must be unchanged, the new fade time included.
    EXPECT_EQ(after.mid(608 * 10), before.mid(608 * 10));

    // A step more in the playback: the in-place records would not line up.
    int steps = 5;
    // The count and the step tables are changed together: maxSteps alone would let the save read
    // steps the tables have no room for.
    p.e().maxSteps = 5;
    p.e().reDimForStepCount(steps);
    p.o().saveUseSequenceFadetime();
    after = readFile(QStringLiteral("Sequences/Show/Page 1/R.ZSQ"));
    // The whole file is written anew: 2 * (5 + 1) + 5 + 1 = 18 records.
    EXPECT_EQ(after.size(), 608 * zsq::recordCount(5, 2));
    platform::FieldReader in(after);
    EXPECT_EQ(zsq::readSequenceRecord(in).stepCount, 5);
}

TEST_F(SequenceFileTest, MenuLoadAsksForTheFileAndTheTriggerMode) {
    FileSpec layout;
    layout.levels[1][1] = 90;
    const QString F = writeSeq(QStringLiteral("Menu.ZSQ"), build(layout));
    QString caption;
    // Catches the caption the load gives the window, which is the file's name without folder and
    // extension.
    window.on.setCaption = [&](const QString& c) { caption = c; };
    Playback& p = add(1);
    // The first answer is for the file dialog, the second for the question about the trigger mode.
    // No selects Play Trigger, although the file itself says "1".
    dialogs().answer(F).answer(platform::vbNo);
    p.o().loadSequence();
    EXPECT_EQ(caption, QStringLiteral("Menu"));
    EXPECT_EQ(p.e().maxSteps, 2);
    EXPECT_EQ(p.o().getTriggerType(), 3); // Play Trigger
    // Unlike the plain load, the menu load starts the playback at once.
    EXPECT_TRUE(p.e().getTimerStatus());  // the fade into step 1 runs
    EXPECT_TRUE(p.e().fadingFromCurrent);
    ASSERT_EQ(dialogs().prompts().size(), 2u);
    EXPECT_EQ(dialogs().prompts()[0].text, QStringLiteral("Load Sequence File"));

    // Cancel: nothing is loaded and nothing asked.
    Playback& q = add(2);
    dialogs().answer(QString());
    q.o().loadSequence();
    EXPECT_EQ(q.e().maxSteps, 0);
    // One more than before: the file dialog alone, without the trigger question.
    EXPECT_EQ(dialogs().prompts().size(), 3u);
}

TEST_F(SequenceFileTest, QueriesReadTheFileWithoutLoadingIt) {
    FileSpec layout;
    layout.fadeFromCurrent = -1;
    const QString F = writeSeq(QStringLiteral("Q.ZSQ"), build(layout)); // preferred playback "0"
    // Record 1 holds "0", which is no playback, so the answer is 1. The calls below return 0 for a
    // path that names no sequence file to read.
    EXPECT_EQ(playback::PlaybackOps::checkPlaybackNumber(F), 1);
    EXPECT_EQ(playback::PlaybackOps::checkPlaybackNumber(seqFolder() + QStringLiteral("/Q.zsq")), 0);
    EXPECT_EQ(playback::PlaybackOps::checkPlaybackNumber(QStringLiteral("*.ZSQ")), 0);
    EXPECT_EQ(playback::PlaybackOps::checkPlaybackNumber(seqFolder() + QStringLiteral("/None.ZSQ")), 0);
    Playback& p = add(1);
    // The playback has no file yet, so there is nothing to read and the answer is false.
    EXPECT_FALSE(p.o().getFadeStatus(true));
    p.e().theSequenceFilename = F;
    // With false the answer comes from the file and the playback keeps its setting; with true, as
    // below, the setting is stored in the playback as well.
    EXPECT_TRUE(p.o().getFadeStatus(false));
    EXPECT_FALSE(p.e().fadeFromCurrentScene);
    EXPECT_TRUE(p.o().getFadeStatus(true));
    EXPECT_TRUE(p.e().fadeFromCurrentScene);
}

TEST_F(SequenceFileTest, LongCueListGrowsTheConsoleStepTablesItIsMirroredInto) {
    FileSpec layout;
    layout.S = 40; // the console's tables start at 30 steps
    const QString F = writeSeq(QStringLiteral("Long.ZSQ"), build(layout));
    Playback& p = add(1);
    p.o().loadSeqenceIntoMemory(F, 0);
    EXPECT_EQ(p.e().maxSteps, 40);
    // The second dimension counts the steps. Loading 40 of them must enlarge it first, or the
    // mirrored times would be written past its end.
    EXPECT_GE(ZLC1::stepFadeUpTimes.ubound(2), 40);
    // The last step of playback 1, the one that would be lost if the table grew too little.
    EXPECT_FLOAT_EQ(ZLC1::stepFadeUpTimes(1, 40), 0.4f);
    EXPECT_FLOAT_EQ(ZLC1::stepFollowTimes(1, 40), 0.5f);
}
