#include "core/ShowFile.h"

#include "platform/BinaryIO.h"
#include "platform/Error.h"

namespace showfile {

const char* const footerMarker = "New Multi Universe Version";
const char* const extraMarker = "more that 25 Light Classes";

namespace {

using platform::ErrBadFormat;
using platform::raise;

constexpr int nameField = 255;
constexpr int iconField = 512;
constexpr int wallField = 256;

[[noreturn]] void bad(const QString& why) {
    raise(ErrBadFormat, why);
}

// Reads items in file order; a read past the end of the items is a bad file.
class In {
  public:
    In(const QByteArray& bytes, qsizetype end) : r_(bytes), end_(end) {}
    qsizetype pos() const { return r_.pos(); }
    qsizetype left() const { return end_ - r_.pos(); }
    void need(qsizetype bytes, const char* what) {
        if (bytes < 0 || bytes > left())
            bad(QStringLiteral("the file ends inside %1").arg(QLatin1String(what)));
    }
    bool boolean(const char* what) {
        need(2, what);
        return r_.boolFlag();
    }
    int16_t i16(const char* what) {
        need(2, what);
        return int16_t(r_.i16());
    }
    int32_t i32(const char* what) {
        need(4, what);
        return r_.i32();
    }
    float single(const char* what) {
        need(4, what);
        return r_.f32();
    }
    int byte(const char* what) {
        need(1, what);
        return r_.u8();
    }
    QString text(const char* what) {
        need(2, what);
        qsizetype at = r_.pos();
        uint16_t count = r_.u16();
        r_.seek(at);
        need(2 + qsizetype(count), what);
        return r_.varText();
    }
    QString fixed(int width, const char* what) {
        need(width, what);
        return r_.fixedText(width);
    }
    void skip(int bytes, const char* what) {
        need(bytes, what);
        r_.skip(bytes);
    }

  private:
    platform::FieldReader r_;
    qsizetype end_;
};

void readBools(In& in, std::vector<bool>& v, size_t n, const char* what) {
    v.assign(n, false);
    for (size_t i = 0; i < n; ++i)
        v[i] = in.boolean(what);
}
template <typename T, typename F> void readList(std::vector<T>& v, size_t n, F one) {
    v.resize(n);
    for (size_t i = 0; i < n; ++i)
        v[i] = one();
}

void checkByte(int value, const char* what) {
    if (value < 0 || value > 255)
        raise(platform::ErrOverflow,
              QStringLiteral("%1 %2 does not fit a byte").arg(QLatin1String(what)).arg(value));
}

} // namespace

void ShowFileData::resize(long n) {
    channels = n;
    auto sz = static_cast<size_t>(n);
    for (auto* v : {&channelFade, &channelInvert, &channelSync, &dmxPilotEnabled, &strobeIntensityChannel,
                    &strobeRateChannel})
        v->assign(sz, false);
    channelSyncTo.assign(sz, 1);
    for (auto* v :
         {&dmxPilotMin, &dmxPilotMax, &dmxPilotStep, &areaPanMax, &areaTiltMax, &areaPanMin, &areaTiltMin})
        v->assign(sz, 0);
    for (auto* v : {&strobeRateHigh, &strobeRateLow, &fixtureIconX, &fixtureIconY, &fixture3dX, &fixture3dY,
                    &fixture3dZ, &fixture3dRotation, &fixtureMatrixColumn, &fixtureMatrixRow})
        v->assign(sz, 0);
    channelProperty.assign(sz, QStringLiteral("none"));
    channelFixtureType.assign(sz, QStringLiteral("none"));
    for (auto* v : {&channelFixtureName, &dmxPilotFiles, &shortcutSequences, &fixtureName, &channelSpareText,
                    &fixtureLayer, &viewNames, &fixtureIsMatrix, &fixtureMatrixName})
        v->assign(sz, QString());
    for (auto* v : {&detachedLayoutY, &detachedLayoutX, &detachedLayoutRotation})
        v->assign(fixedTableSize, 0);
    for (auto* v : {&groupMembers, &groupNames, &scheduleShortcutNames, &multiChaseNames})
        v->assign(fixedTableSize, QString());
    playbackLabels.assign(playbackLabelCount, QString());
    if (lightClasses.size() < slotTableSize) lightClasses.resize(slotTableSize);
}

long footerChannels(const QByteArray& file, bool* marker) {
    bool has = false;
    long n = channelsPerUniverse;
    if (file.size() >= footerSize) {
        platform::FieldReader r(file);
        r.seek(file.size() - footerSize);
        int32_t count = r.i32();
        r.skip(24);
        has = r.fixedText(255).trimmed() == QLatin1String(footerMarker);
        if (has) n = count;
    }
    if (marker) *marker = has;
    return n;
}

ShowFileData read(const QByteArray& file) {
    if (file.size() < footerSize) bad(QStringLiteral("the file is too short to be a show file"));

    // The footer first: it gives the sizes of everything else.
    bool marker = false;
    long n = footerChannels(file, &marker);
    long objectCount = 0;
    qsizetype itemsEnd = file.size();
    if (marker) {
        platform::FieldReader f(file);
        f.seek(file.size() - footerSize + 4);
        int32_t universes = f.i32();
        objectCount = f.i32();
        if (n < channelsPerUniverse || n % channelsPerUniverse != 0 || n > maxUniverses * channelsPerUniverse)
            bad(QStringLiteral("its channel count %1 is not 512 to %2 in steps of 512")
                    .arg(n)
                    .arg(maxUniverses * channelsPerUniverse));
        if (universes != n / channelsPerUniverse)
            bad(QStringLiteral("its universe count %1 does not match %2 channels").arg(universes).arg(n));
        if (objectCount < 0) bad(QStringLiteral("its 3D object count %1 is negative").arg(objectCount));
        itemsEnd = file.size() - footerSize;
    }
    // Without the marker the last bytes are whatever the file holds: they may
    // be items of an older file, so the items may run to the very end, and
    // the object count there means nothing (none are read).

    ShowFileData s;
    s.hasFooterMarker = marker;
    s.channels = n;
    const auto sz = static_cast<size_t>(n);
    In in(file, itemsEnd);

    // The smallest size of items 1..62 for n channels, so a file that is far
    // too short is refused before any list is built.
    const qsizetype minimum =
        90 * qsizetype(n) + 169514 - footerSize + qsizetype(objectCount) * objectRecordSize;
    if (in.left() < minimum)
        bad(QStringLiteral("it is %1 bytes long, too short for a show of %2 channels")
                .arg(file.size())
                .arg(n));

    readBools(in, s.channelFade, sz, "the channel fades");
    readList(s.channelProperty, sz, [&] { return in.text("the channel attributes"); });
    readBools(in, s.channelInvert, sz, "the channel inverts");
    readBools(in, s.channelSync, sz, "the channel syncs");
    readList(s.channelSyncTo, sz, [&] { return in.i16("the channel syncs"); });
    readBools(in, s.dmxPilotEnabled, sz, "the VAZ-Ezezo settings");
    readList(s.strobeRateHigh, sz, [&] { return in.i32("the strobe tables"); });
    readList(s.strobeRateLow, sz, [&] { return in.i32("the strobe tables"); });
    readBools(in, s.strobeIntensityChannel, sz, "the strobe tables");
    readBools(in, s.strobeRateChannel, sz, "the strobe tables");
    readList(s.channelFixtureName, sz, [&] { return in.text("the fixture names"); });
    readList(s.channelFixtureType, sz, [&] { return in.text("the fixture types"); });
    readList(s.dmxPilotMin, sz, [&] { return in.i16("the VAZ-Ezezo settings"); });
    readList(s.dmxPilotMax, sz, [&] { return in.i16("the VAZ-Ezezo settings"); });
    readList(s.fixtureIconX, sz, [&] { return in.i32("the stage-plot positions"); });
    readList(s.fixtureIconY, sz, [&] { return in.i32("the stage-plot positions"); });
    readList(s.dmxPilotFiles, sz, [&] { return in.text("the VAZ-Ezezo files"); });
    readList(s.shortcutSequences, sz, [&] { return in.text("the shortcut sequences"); });
    readList(s.fixtureName, sz, [&] { return in.text("the fixture names"); });
    readList(s.channelSpareText, sz, [&] { return in.text("the channel texts"); });
    readList(s.dmxPilotStep, sz, [&] { return in.i16("the VAZ-Ezezo settings"); });
    readList(s.detachedLayoutY, fixedTableSize, [&] { return in.i32("the 3D layout"); });
    readList(s.detachedLayoutX, fixedTableSize, [&] { return in.i32("the 3D layout"); });
    readList(s.detachedLayoutRotation, fixedTableSize, [&] { return in.i32("the 3D layout"); });
    s.numberOfFixtures = in.i16("the fixture count");
    s.lightClassCount = in.i32("the fixture type count");
    s.strobeRateMinimum = in.i16("the strobe settings");
    s.strobeIntensityMinimum = in.i16("the strobe settings");

    s.lightClasses.resize(slotTableSize);
    auto& lc = s.lightClasses;
    for (int k = 0; k < slotTableSize; ++k)
        lc[k].taken = in.boolean("the fixture types");
    for (int k = 0; k < slotTableSize; ++k)
        lc[k].name = in.text("the fixture types");
    for (int k = 0; k < slotTableSize; ++k)
        lc[k].channelsUsed = in.byte("the fixture types");
    for (int k = 0; k < slotTableSize; ++k)
        lc[k].iconPath = in.text("the fixture types");
    for (int c = 0; c < storedChannels; ++c)
        for (int k = 0; k < slotTableSize; ++k)
            lc[k].channelProp[c] = in.text("the fixture type channels");
    constexpr int ranges = storedChannels * storedRanges;
    for (int p = 0; p < ranges; ++p)
        for (int k = 0; k < slotTableSize; ++k)
            lc[k].rangeName[p] = in.text("the fixture type ranges");
    for (int p = 0; p < ranges; ++p)
        for (int k = 0; k < slotTableSize; ++k)
            lc[k].rangeFrom[p] = in.byte("the fixture type ranges");
    for (int p = 0; p < ranges; ++p)
        for (int k = 0; k < slotTableSize; ++k)
            lc[k].rangeTo[p] = in.byte("the fixture type ranges");

    readList(s.groupMembers, fixedTableSize, [&] { return in.text("the groups"); });
    readList(s.groupNames, fixedTableSize, [&] { return in.text("the groups"); });
    readList(s.playbackLabels, playbackLabelCount, [&] { return in.text("the playback labels"); });
    readList(s.scheduleShortcutNames, fixedTableSize, [&] { return in.text("the schedule names"); });
    readList(s.multiChaseNames, fixedTableSize, [&] { return in.text("the multi chase names"); });
    readList(s.areaPanMax, sz, [&] { return in.i16("the movement areas"); });
    readList(s.areaTiltMax, sz, [&] { return in.i16("the movement areas"); });
    readList(s.areaPanMin, sz, [&] { return in.i16("the movement areas"); });
    readList(s.areaTiltMin, sz, [&] { return in.i16("the movement areas"); });
    for (int k = 0; k < slotTableSize; ++k)
        lc[k].panRange = in.i16("the fixture types");
    for (int k = 0; k < slotTableSize; ++k)
        lc[k].tiltRange = in.i16("the fixture types");
    for (int k = 0; k < slotTableSize; ++k)
        lc[k].beamAngle = in.i16("the fixture types");
    for (int k = 0; k < slotTableSize; ++k)
        lc[k].fixtureType = in.text("the fixture types");
    readList(s.fixture3dX, sz, [&] { return in.i32("the 3D positions"); });
    readList(s.fixture3dY, sz, [&] { return in.i32("the 3D positions"); });
    readList(s.fixture3dZ, sz, [&] { return in.i32("the 3D positions"); });
    readList(s.fixture3dRotation, sz, [&] { return in.i32("the 3D positions"); });
    s.roomWidth = in.single("the room size");
    s.roomHeight = in.single("the room size");
    s.roomLength = in.single("the room size");

    in.need(qsizetype(objectCount) * objectRecordSize, "the 3D objects");
    s.objects.resize(static_cast<size_t>(objectCount));
    for (auto& o : s.objects) {
        o.objectAlias = in.fixed(nameField, "the 3D objects");
        o.fileNamePath = in.fixed(nameField, "the 3D objects").trimmed();
        o.objectColor = in.i32("the 3D objects");
        in.skip(4, "the 3D objects");
        o.x = in.single("the 3D objects");
        o.y = in.single("the 3D objects");
        o.z = in.single("the 3D objects");
        o.xRotation = in.single("the 3D objects");
        o.yRotation = in.single("the 3D objects");
        o.zRotation = in.single("the 3D objects");
        o.scaleX = in.single("the 3D objects");
        o.scaleY = in.single("the 3D objects");
        o.scaleZ = in.single("the 3D objects");
        in.skip(4, "the 3D objects");
    }
    s.walls.ceiling = in.fixed(wallField, "the wall textures").trimmed();
    s.walls.leftWall = in.fixed(wallField, "the wall textures").trimmed();
    s.walls.rightWall = in.fixed(wallField, "the wall textures").trimmed();
    s.walls.backWall = in.fixed(wallField, "the wall textures").trimmed();
    s.walls.frontWall = in.fixed(wallField, "the wall textures").trimmed();
    s.walls.floor = in.fixed(wallField, "the wall textures").trimmed();
    in.skip(wallRecordSize - 6 * wallField, "the wall textures");

    readList(s.fixtureLayer, sz, [&] { return in.text("the fixture views"); });
    readList(s.viewNames, sz, [&] { return in.text("the view names"); });
    readList(s.fixtureIsMatrix, sz, [&] { return in.text("the matrix tables"); });
    readList(s.fixtureMatrixColumn, sz, [&] { return in.i32("the matrix tables"); });
    readList(s.fixtureMatrixRow, sz, [&] { return in.i32("the matrix tables"); });
    readList(s.fixtureMatrixName, sz, [&] { return in.text("the matrix tables"); });

    // The extra light classes; without them these bytes belong to the footer.
    bool extra = false;
    int32_t highest = 0;
    const qsizetype afterItems = in.pos();
    {
        platform::FieldReader r(file);
        if (file.size() - afterItems >= markerSize + 4) {
            r.seek(afterItems);
            QString text = r.fixedText(markerSize).trimmed();
            highest = r.i32();
            extra = text == QLatin1String(extraMarker) && highest > slotTableSize;
        }
    }
    if (extra) {
        in.skip(markerSize + 4, "the fixture type marker");
        qsizetype records = qsizetype(highest) - slotTableSize;
        if (records > in.left() / extraClassRecordSize)
            bad(QStringLiteral("it names %1 fixture types, more than the file holds").arg(highest));
        s.lightClasses.resize(static_cast<size_t>(highest));
        for (long k = slotTableSize; k < highest; ++k) {
            auto& c = s.lightClasses[static_cast<size_t>(k)];
            c.taken = in.boolean("the fixture types");
            c.name = in.fixed(nameField, "the fixture types").trimmed();
            c.channelsUsed = in.byte("the fixture types");
            c.iconPath = in.fixed(iconField, "the fixture types").trimmed();
            for (int ch = 0; ch < storedChannels; ++ch)
                c.channelProp[ch] = in.fixed(nameField, "the fixture types").trimmed();
            for (int p = 0; p < ranges; ++p)
                c.rangeName[p] = in.fixed(nameField, "the fixture types").trimmed();
            for (int p = 0; p < ranges; ++p)
                c.rangeFrom[p] = in.byte("the fixture types");
            for (int p = 0; p < ranges; ++p)
                c.rangeTo[p] = in.byte("the fixture types");
        }
    }
    if (marker && in.left() != 0)
        bad(QStringLiteral("%1 bytes before its footer do not belong to any item").arg(in.left()));
    // Without the marker the items end the file, or a footer does.
    if (!marker && in.left() != 0 && in.left() != footerSize)
        bad(QStringLiteral("%1 bytes after its items are no footer").arg(in.left()));

    // The per-fixture lists have one entry per channel.
    if (s.numberOfFixtures < 0 || s.numberOfFixtures > n)
        bad(QStringLiteral("its fixture count %1 is outside 0 to %2").arg(s.numberOfFixtures).arg(n));
    return s;
}

QByteArray write(const ShowFileData& s) {
    const auto sz = static_cast<size_t>(s.channels);
    auto sized = [&](const auto& v, size_t count, const char* what) {
        if (v.size() != count)
            raise(platform::ErrSubscript, QStringLiteral("%1 has %2 entries, not %3")
                                              .arg(QLatin1String(what))
                                              .arg(v.size())
                                              .arg(count));
    };
    for (const auto& c : s.lightClasses) {
        checkByte(c.channelsUsed, "a fixture type's channel count");
        for (int v : c.rangeFrom)
            checkByte(v, "a range value");
        for (int v : c.rangeTo)
            checkByte(v, "a range value");
    }
    if (s.lightClasses.size() < slotTableSize)
        raise(platform::ErrSubscript, QStringLiteral("fewer than 25 light classes"));

    platform::FieldWriter w;
    auto bools = [&](const std::vector<bool>& v, const char* what) {
        sized(v, sz, what);
        for (bool b : v)
            w.boolFlag(b);
    };
    auto texts = [&](const std::vector<QString>& v, size_t count, const char* what) {
        sized(v, count, what);
        for (const auto& t : v)
            w.varText(t);
    };
    auto i16s = [&](const std::vector<int16_t>& v, size_t count, const char* what) {
        sized(v, count, what);
        for (auto x : v)
            w.i16(x);
    };
    auto i32s = [&](const std::vector<int32_t>& v, size_t count, const char* what) {
        sized(v, count, what);
        for (auto x : v)
            w.i32(x);
    };

    bools(s.channelFade, "channelFade");
    texts(s.channelProperty, sz, "channelProperty");
    bools(s.channelInvert, "channelInvert");
    bools(s.channelSync, "channelSync");
    i16s(s.channelSyncTo, sz, "channelSyncTo");
    bools(s.dmxPilotEnabled, "dmxPilotEnabled");
    i32s(s.strobeRateHigh, sz, "strobeRateHigh");
    i32s(s.strobeRateLow, sz, "strobeRateLow");
    bools(s.strobeIntensityChannel, "strobeIntensityChannel");
    bools(s.strobeRateChannel, "strobeRateChannel");
    texts(s.channelFixtureName, sz, "channelFixtureName");
    texts(s.channelFixtureType, sz, "channelFixtureType");
    i16s(s.dmxPilotMin, sz, "dmxPilotMin");
    i16s(s.dmxPilotMax, sz, "dmxPilotMax");
    i32s(s.fixtureIconX, sz, "fixtureIconX");
    i32s(s.fixtureIconY, sz, "fixtureIconY");
    texts(s.dmxPilotFiles, sz, "dmxPilotFiles");
    texts(s.shortcutSequences, sz, "shortcutSequences");
    texts(s.fixtureName, sz, "fixtureName");
    texts(s.channelSpareText, sz, "channelSpareText");
    i16s(s.dmxPilotStep, sz, "dmxPilotStep");
    i32s(s.detachedLayoutY, fixedTableSize, "detachedLayoutY");
    i32s(s.detachedLayoutX, fixedTableSize, "detachedLayoutX");
    i32s(s.detachedLayoutRotation, fixedTableSize, "detachedLayoutRotation");
    w.i16(s.numberOfFixtures);
    w.i32(s.lightClassCount);
    w.i16(s.strobeRateMinimum);
    w.i16(s.strobeIntensityMinimum);

    const auto& lc = s.lightClasses;
    for (int k = 0; k < slotTableSize; ++k)
        w.boolFlag(lc[k].taken);
    for (int k = 0; k < slotTableSize; ++k)
        w.varText(lc[k].name);
    for (int k = 0; k < slotTableSize; ++k)
        w.u8(lc[k].channelsUsed);
    for (int k = 0; k < slotTableSize; ++k)
        w.varText(lc[k].iconPath);
    for (int c = 0; c < storedChannels; ++c)
        for (int k = 0; k < slotTableSize; ++k)
            w.varText(lc[k].channelProp[c]);
    constexpr int ranges = storedChannels * storedRanges;
    for (int p = 0; p < ranges; ++p)
        for (int k = 0; k < slotTableSize; ++k)
            w.varText(lc[k].rangeName[p]);
    for (int p = 0; p < ranges; ++p)
        for (int k = 0; k < slotTableSize; ++k)
            w.u8(lc[k].rangeFrom[p]);
    for (int p = 0; p < ranges; ++p)
        for (int k = 0; k < slotTableSize; ++k)
            w.u8(lc[k].rangeTo[p]);

    texts(s.groupMembers, fixedTableSize, "groupMembers");
    texts(s.groupNames, fixedTableSize, "groupNames");
    texts(s.playbackLabels, playbackLabelCount, "playbackLabels");
    texts(s.scheduleShortcutNames, fixedTableSize, "scheduleShortcutNames");
    texts(s.multiChaseNames, fixedTableSize, "multiChaseNames");
    i16s(s.areaPanMax, sz, "areaPanMax");
    i16s(s.areaTiltMax, sz, "areaTiltMax");
    i16s(s.areaPanMin, sz, "areaPanMin");
    i16s(s.areaTiltMin, sz, "areaTiltMin");
    for (int k = 0; k < slotTableSize; ++k)
        w.i16(lc[k].panRange);
    for (int k = 0; k < slotTableSize; ++k)
        w.i16(lc[k].tiltRange);
    for (int k = 0; k < slotTableSize; ++k)
        w.i16(lc[k].beamAngle);
    for (int k = 0; k < slotTableSize; ++k)
        w.varText(lc[k].fixtureType);
    i32s(s.fixture3dX, sz, "fixture3dX");
    i32s(s.fixture3dY, sz, "fixture3dY");
    i32s(s.fixture3dZ, sz, "fixture3dZ");
    i32s(s.fixture3dRotation, sz, "fixture3dRotation");
    w.f32(s.roomWidth);
    w.f32(s.roomHeight);
    w.f32(s.roomLength);

    for (const auto& o : s.objects) {
        w.fixedText(o.objectAlias, nameField);
        w.fixedText(o.fileNamePath.trimmed(), nameField);
        w.i32(o.objectColor);
        w.raw(QByteArray(4, '\0'));
        for (float f : {o.x, o.y, o.z, o.xRotation, o.yRotation, o.zRotation, o.scaleX, o.scaleY, o.scaleZ})
            w.f32(f);
        w.raw(QByteArray(4, '\0'));
    }
    for (const QString* t : {&s.walls.ceiling, &s.walls.leftWall, &s.walls.rightWall, &s.walls.backWall,
                             &s.walls.frontWall, &s.walls.floor})
        w.fixedText(*t, wallField);
    w.raw(QByteArray(wallRecordSize - 6 * wallField, '\0'));

    texts(s.fixtureLayer, sz, "fixtureLayer");
    texts(s.viewNames, sz, "viewNames");
    texts(s.fixtureIsMatrix, sz, "fixtureIsMatrix");
    i32s(s.fixtureMatrixColumn, sz, "fixtureMatrixColumn");
    i32s(s.fixtureMatrixRow, sz, "fixtureMatrixRow");
    texts(s.fixtureMatrixName, sz, "fixtureMatrixName");

    if (lc.size() > slotTableSize) {
        w.fixedText(QLatin1String(extraMarker), markerSize);
        w.i32(int32_t(lc.size()));
        for (size_t k = slotTableSize; k < lc.size(); ++k) {
            const auto& c = lc[k];
            w.boolFlag(c.taken);
            w.fixedText(c.name, nameField);
            w.u8(c.channelsUsed);
            w.fixedText(c.iconPath, iconField);
            for (const auto& t : c.channelProp)
                w.fixedText(t, nameField);
            for (const auto& t : c.rangeName)
                w.fixedText(t, nameField);
            for (int v : c.rangeFrom)
                w.u8(v);
            for (int v : c.rangeTo)
                w.u8(v);
        }
    }

    w.i32(int32_t(s.channels));
    w.i32(int32_t(s.channels / channelsPerUniverse));
    w.i32(int32_t(s.objects.size()));
    w.raw(QByteArray(16, '\0'));
    w.fixedText(QLatin1String(footerMarker), 255);
    w.raw(QByteArray(2 * 255, '\0'));
    return w.bytes;
}

} // namespace showfile
