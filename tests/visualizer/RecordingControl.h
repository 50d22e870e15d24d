/*
 * Replaces the 3D view in tests: operations are appended to calls as text, in the order made, so
 * that a test can compare them as plain strings. Setters for fixture places and the room also
 * store their value, and the matching getters answer from that store without recording anything.
 * rec() builds the text and the n() overloads format its numbers, so expected strings in the tests
 * depend on their exact output.
 */
#pragma once
// A 3D view that writes down every operation as text ("setFixturePan(1,65280)")
// and keeps what the read-backs answer: fixture places and the room.
#include "visualizer/Control3D.h"

#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <array>
#include <map>

namespace vistest {

class RecordingControl : public visualizer::Control3D {
  public:
    QStringList calls;
    // Keyed by fixture number; a test may fill it directly to play a fixture that was moved in the
    // view.
    std::map<int, std::array<float, 6>> places; // x, y, z, rotation x, y, z
    float room[3] = {0, 0, 0};                  // width, height, depth
    QString addObjectAnswer = QStringLiteral("Success!");

    // The calls whose text starts with `prefix`.
    QStringList named(const QString& prefix) const { return calls.filter(QRegularExpression("^" + prefix)); }
    // Empties the log only; places, room and addObjectAnswer keep their values.
    void clear() { calls.clear(); }

    // Seven significant digits hide float noise: 45.03f widened to double prints as 45.03, and
    // 1.0f as 1.
    static QString n(double v) { return QString::number(v, 'g', 7); }
    static QString n(float v) { return QString::number(double(v), 'g', 7); }
    // Integers need their own overloads: a colour such as 16777215 has eight digits, and the
    // seven-digit form above would turn it into exponent notation.
    static QString n(long v) { return QString::number(v); }
    static QString n(int v) { return QString::number(v); }
    void rec(const QString& op, std::initializer_list<QString> args) {
        // No space follows a comma and strings go in unquoted; an empty list still gives the
        // brackets, as in resetView().
        calls << op + QLatin1Char('(') + QStringList(args).join(QLatin1Char(',')) + QLatin1Char(')');
    }

    void resetView() override { rec("resetView", {}); }
    QString addFixture(float x, float height, float z, float a, float b, int f, const QString& name, long pan,
                       long tilt, float s1, float s2, float s3, bool on, int model) override {
        rec("addFixture", {n(x), n(height), n(z), n(a), n(b), n(f), name, n(pan), n(tilt), n(s1), n(s2),
                           n(s3), on ? "true" : "false", n(model)});
        // The starting rotation is zero: a and b appear in the recorded text but not in places.
        // Adding the same number again overwrites its entry.
        places[f] = {x, height, z, 0, 0, 0};
        return {};
    }
    void setFixtureScale(int f, float x, float y, float z) override {
        rec("setFixtureScale", {n(f), n(x), n(y), n(z)});
    }
    void setFixturePan(int f, long v) override { rec("setFixturePan", {n(f), n(v)}); }
    void setFixtureTilt(int f, long v) override { rec("setFixtureTilt", {n(f), n(v)}); }
    void setFixtureIntensity(int f, int v) override { rec("setFixtureIntensity", {n(f), n(v)}); }
    void setFixtureShutter(int f, int v) override { rec("setFixtureShutter", {n(f), n(v)}); }
    void setFixtureBeamAngle(int f, int v) override { rec("setFixtureBeamAngle", {n(f), n(v)}); }
    QString getFixtureText(int f) override {
        rec("getFixtureText", {n(f)});
        return {};
    }
    void setFixtureColour(int f, long v) override { rec("setFixtureColour", {n(f), n(v)}); }
    // operator[] creates a zeroed entry for a number not seen yet, so an unknown fixture reads as
    // 0 instead of failing.
    float getFixturePositionX(int f) override { return places[f][0]; }
    float getFixturePositionY(int f) override { return places[f][1]; }
    float getFixturePositionZ(int f) override { return places[f][2]; }
    float getFixtureRotationX(int f) override { return places[f][3]; }
    float getFixtureRotationY(int f) override { return places[f][4]; }
    float getFixtureRotationZ(int f) override { return places[f][5]; }
    // Shared by the position and rotation setters below; i follows the order of places, 0 to 2 for
    // position and 3 to 5 for rotation, and must stay in that range.
    void setPlace(const char* op, int f, int i, float v) {
        rec(op, {n(f), n(v)});
        places[f][size_t(i)] = v;
    }
    void setFixturePositionX(int f, float v) override { setPlace("setFixturePositionX", f, 0, v); }
    void setFixturePositionY(int f, float v) override { setPlace("setFixturePositionY", f, 1, v); }
    void setFixturePositionZ(int f, float v) override { setPlace("setFixturePositionZ", f, 2, v); }
    void setFixtureRotationX(int f, float v) override { setPlace("setFixtureRotationX", f, 3, v); }
    void setFixtureRotationY(int f, float v) override { setPlace("setFixtureRotationY", f, 4, v); }
    void setFixtureRotationZ(int f, float v) override { setPlace("setFixtureRotationZ", f, 5, v); }
    void setCameraAngleX(float v) override { rec("setCameraAngleX", {n(v)}); }
    void setCameraAngleY(float v) override { rec("setCameraAngleY", {n(v)}); }
    void setCameraAngleZ(float v) override { rec("setCameraAngleZ", {n(v)}); }
    void setRoomDepth(float v) override {
        rec("setRoomDepth", {n(v)});
        // Index 2, since room is ordered width, height, depth while these setters are not.
        room[2] = v;
    }
    void setRoomWidth(float v) override {
        rec("setRoomWidth", {n(v)});
        room[0] = v;
    }
    void setRoomHeight(float v) override {
        rec("setRoomHeight", {n(v)});
        room[1] = v;
    }
    float getRoomDepth() override { return room[2]; }
    float getRoomWidth() override { return room[0]; }
    float getRoomHeight() override { return room[1]; }
    QString addObject(float x, float y, float z, float rx, float ry, float rz, float sx, float sy, float sz,
                      float r, float g, float b, const QString& path, const QString& name, int o,
                      bool on) override {
        rec("addObject", {n(x), n(y), n(z), n(rx), n(ry), n(rz), n(sx), n(sy), n(sz), n(r), n(g), n(b), path,
                          name, n(o), on ? "true" : "false"});
        // A test can change this answer beforehand to play a refused object; the object itself is
        // not kept.
        return addObjectAnswer;
    }
    void setObjectColour(int o, float r, float g, float b) override {
        rec("setObjectColour", {n(o), n(r), n(g), n(b)});
    }
    void setFixtureHighlight(int f, long v) override { rec("setFixtureHighlight", {n(f), n(v)}); }
    bool removeObject(int o) override {
        rec("removeObject", {n(o)});
        // Reports success for any number, added or not.
        return true;
    }
    void setObjectTransform(int o, float x, float y, float z, float rx, float ry, float rz) override {
        rec("setObjectTransform", {n(o), n(x), n(y), n(z), n(rx), n(ry), n(rz)});
    }
    void setGoboRotation(int f, float v) override { rec("setGoboRotation", {n(f), n(v)}); }
    void loadTexture(const QString& p) override { rec("loadTexture", {p}); }
    void setFixtureGobo(int f, int t) override { rec("setFixtureGobo", {n(f), n(t)}); }
    void setBeamQuality(int f, int q) override { rec("setBeamQuality", {n(f), n(q)}); }
    bool setSurfaceTexture(int s, int t) override {
        rec("setSurfaceTexture", {n(s), n(t)});
        return true;
    }
    void setShadows(int on) override { rec("setShadows", {n(on)}); }
    // Recorded with a capital R, unlike the other names, so expected text must spell it Refresh().
    void refresh() override { rec("Refresh", {}); }
    void toggleViewMode() override { rec("toggleViewMode", {}); }
};

} // namespace vistest
