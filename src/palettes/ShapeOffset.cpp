/*
 * Reads and rewrites the last three bytes of a shape file: a step offset, then a group size with
 * its low byte first. Both functions load through contents, which answers a missing, unreadable,
 * too short or too long file with no value. A write changes the bytes in memory and then replaces
 * the whole file.
 */
#include "palettes/ShapeOffset.h"

#include "platform/Files.h"

#include <QFileInfo>

namespace palettes {

namespace {

constexpr qint64 trailer = 3;
// A shape file is small; a larger one is not read.
constexpr qint64 maxShapeBytes = 4 + 4 * 32767 + trailer;

std::optional<QByteArray> contents(const QString& path) {
    const QFileInfo info(path);
    if (!info.isFile() || info.size() < trailer || info.size() > maxShapeBytes) return std::nullopt;
    try {
        return platform::readWholeFile(path, maxShapeBytes);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

} // namespace

std::optional<quint8> readShapeOffset(const QString& path) {
    const auto bytes = contents(path);
    if (!bytes || bytes->size() < trailer) return std::nullopt;
    return quint8(bytes->at(bytes->size() - trailer));
}

bool writeShapeOffset(const QString& path, long value, qint16 groupSize) {
    if (value < 0 || value > 255) return false;
    auto bytes = contents(path);
    if (!bytes || bytes->size() < 2 + trailer) return false;
    // The casts to quint8 keep a low byte of 0x80 or more from spreading its sign into the high
    // byte.
    const qint16 steps = qint16(quint8(bytes->at(0)) | (quint8(bytes->at(1)) << 8));
    // Two count bytes, four per step and the trailer: 20 steps must give 2 + 80 + 3 = 85 bytes.
    if (steps < 0 || bytes->size() != 2 + 4 * qint64(steps) + trailer) return false;
    const qsizetype at = bytes->size() - trailer;
    (*bytes)[at] = char(quint8(value));
    (*bytes)[at + 1] = char(quint16(groupSize) & 0xFF);
    (*bytes)[at + 2] = char(quint16(groupSize) >> 8);
    try {
        platform::writeFileAtomically(path, *bytes);
    } catch (const std::exception&) {
        return false;
    }
    return true;
}

} // namespace palettes
