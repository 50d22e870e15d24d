#pragma once
// The triangles of a .3ds model: every mesh of the file's objects, merged.
// Only what the view draws is read (vertex and face lists); other chunks are
// passed over. A damaged file gives what was read before the damage.
#include <QByteArray>
#include <QString>
#include <array>
#include <vector>

namespace visualizer {

struct Mesh {
    std::vector<std::array<float, 3>> vertices;
    std::vector<std::array<int, 3>> faces; // indexes into vertices
    bool empty() const { return faces.empty(); }
};

Mesh read3ds(const QByteArray& bytes);
// An unreadable or over-large file is an empty mesh.
Mesh load3ds(const QString& path);

// A file of one mesh, for tests and for the default model of a fixture.
QByteArray write3ds(const Mesh& mesh);

} // namespace visualizer
