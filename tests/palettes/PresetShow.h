/*
 * Gives each test an empty show named Club in a temporary program folder and the means to fill it.
 * Profiles go into light-class slots, patched fixtures refer to a slot by number, and presets are
 * written and read through the real file format. The code under test meets this through the
 * program's global state, so SetUp resets that state first, and a derived SetUp must call this one
 * before it patches anything. The stage plot fake reads and changes the selected set, and the
 * frame fake appends to writes, which tests then compare.
 */
#pragma once
// A small show for the preset model: profiles in light-class slots, fixtures
// patched at start channels, a selection on a fake stage plot and a frame
// whose calls the test records.
#include "core/ZLC1.h"
#include "fixtures/ClsFixture.h"
#include "palettes/PresetFile.h"
#include "support/FrameCalls.h"
#include "support/StageCalls.h"
#include "support/TestEnv.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>
#include <memory>
#include <set>
#include <vector>

namespace presettest {

using namespace ZLC1;

// The fields stand in the order of the recieveChaserValueData arguments, so an expected call can
// be written as {2, 2, 40, 3, true}.
struct Write {
    long channel, step;
    int value;
    long playback;
    bool fromPreset;
    bool operator==(const Write&) const = default;
};

class PresetShow : public testsupport::ProgramFolderTest {
  protected:
    // The globals outlive a test, so they are reset before the values below are set; the other way
    // round the reset could undo them.
    void SetUp() override {
        ProgramFolderTest::SetUp();
        ZLC1::resetToEmpty();
        ZLC1::initialiseForStartup();
        // The path in palette() relies on this name: Club.ZCF leads to Palettes/Club.
        showFileName = QStringLiteral("Club.ZCF");
        numberOfFixtures = 0;
        lightClassCount = 0;
        currentPlayback = 1;
        // The set is read at the moment of the call, so a test may assign a new selection at any
        // time.
        plot.isSelected = [this](int f) { return selected.count(f) > 0; };
        plot.setSelected = [this](int f, bool on) {
            if (on)
                selected.insert(f);
            else
                selected.erase(f);
        };
        frame.recieveChaserValueData = [this](long c, long s, int v, long p, bool fromPreset) {
            writes.push_back({c, s, v, p, fromPreset});
        };
    }

    // A profile whose channels 1.. carry the attributes, in light-class slot `slot`.
    ClsFixture& profile(int slot, const QStringList& attributes) {
        auto p = std::make_shared<ClsFixture>();
        for (int c = 0; c < attributes.size(); ++c)
            p->setChannel_prop(c + 1, attributes[c]);
        // Attributes set later do not raise this count; a test that adds channels by hand has to
        // set it as well.
        p->ChannelsUsed = qint16(attributes.size());
        p->taken = true;
        // The slot shares the object, so ranges added through the returned reference are seen by
        // the code under test.
        lightClasses.set(slot, p);
        lightClassCount = std::max<qint32>(lightClassCount, slot);
        return *p;
    }
    // Range r of profile channel `channel` (kept in range column channel + 1).
    static void range(ClsFixture& p, int channel, int r, const QString& name, int from, int too) {
        // Column 1 therefore belongs to no channel.
        p.setProperties(r, channel + 1, name);
        p.setFrom(r, channel + 1, qint16(from));
        p.setToo(r, channel + 1, qint16(too));
    }
    // Fixture numbers start at 1 and follow the order of the calls. Neither the slot nor the start
    // channel is checked, so a test can patch past the last channel.
    int patch(int slot, int start) {
        const int n = ++numberOfFixtures;
        fixtureLightClass(n) = qint16(slot);
        fixtureStartChannel(n) = qint16(start);
        fixtureName(n) = QStringLiteral("Fixture %1").arg(n);
        return n;
    }

    QString palette(const QString& relative) const {
        return file(QStringLiteral("Palettes/Club/") + relative);
    }
    palettes::usf::Preset preset(const QString& relative) const {
        // Reading with the exact count makes a preset whose count does not fit its size fail the
        // test.
        return palettes::usf::readFile(palette(relative), palettes::usf::Count::exact);
    }
    void writePreset(const QString& relative, const std::vector<palettes::usf::Entry>& entries,
                     const QString& fixtures = QString()) {
        palettes::usf::Preset p;
        p.entries = entries;
        // Color/Red.USF gets the name Red.
        p.name = QFileInfo(relative).completeBaseName();
        p.fixtureList = fixtures;
        writeFile(QStringLiteral("Palettes/Club/") + relative, palettes::usf::encode(p));
    }
    static palettes::usf::Entry entry(int fixture, const QString& channelName, const QString& rangeName,
                                      int value = 0) {
        palettes::usf::Entry e;
        e.fixtureNumber = fixture;
        e.channelName = channelName;
        e.rangeName = rangeName;
        e.value = value;
        return e;
    }

    testsupport::StagePlotFake plot;
    testsupport::FrameCalls frame;
    std::set<int> selected;
    std::vector<Write> writes;
};

} // namespace presettest
