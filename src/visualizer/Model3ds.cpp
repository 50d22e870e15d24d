/*
 * Turns the nested chunks of a 3ds file into one mesh, and builds such a file from a mesh. Reading
 * walks down through the chunks, each held inside its parent's bounds, and appends to one mesh
 * shared by the whole walk. Writing works from the inside out, because a chunk's header holds the
 * size of its finished body.
 */
#include "visualizer/Model3ds.h"

#include "platform/Files.h"

#include <QtEndian>
#include <cstring>

namespace visualizer {

namespace {
constexpr quint16 mainChunk = 0x4D4D, editorChunk = 0x3D3D, objectChunk = 0x4000, meshChunk = 0x4100,
                  vertexChunk = 0x4110, faceChunk = 0x4120;
constexpr qint64 maxModelBytes = 64ll * 1024 * 1024;

// Refers to the caller's bytes, which must outlive it. The number readers check no bounds; their
// callers do that first.
struct Reader {
    const QByteArray& b;
    Mesh mesh;
    quint16 u16(qsizetype at) const { return qFromLittleEndian<quint16>(b.constData() + at); }
    quint32 u32(qsizetype at) const { return qFromLittleEndian<quint32>(b.constData() + at); }
    float f32(qsizetype at) const {
        const quint32 v = u32(at);
        float f;
        std::memcpy(&f, &v, 4);
        return f;
    }

    void chunks(qsizetype at, qsizetype end, int depth) {
        int base = int(mesh.vertices.size());
        while (at + 6 <= end && depth < 8) {
            const quint16 id = u16(at);
            const quint32 len = u32(at + 2);
            // The length counts the six header bytes too. A smaller one could loop forever and one
            // past the parent would read outside it, so either ends this level.
            if (len < 6 || qsizetype(len) > end - at) return;
            const qsizetype body = at + 6, stop = at + qsizetype(len);
            switch (id) {
            case mainChunk:
            case editorChunk:
                chunks(body, stop, depth + 1);
                break;
            case objectChunk: {
                qsizetype p = body;
                // The object's name ends with a zero byte and its chunks follow. Without that
                // zero, p + 1 lies past stop and the nested call reads nothing.
                while (p < stop && b[p] != '\0')
                    ++p;
                chunks(p + 1, stop, depth + 1);
                break;
            }
            case meshChunk:
                base = int(mesh.vertices.size());
                meshChunks(body, stop, base);
                break;
            default:
                break;
            }
            at = stop;
        }
    }

    // Face indexes count from the mesh's own first vertex, and base shifts them into the merged
    // list: after 8 earlier vertices, face 0, 1, 2 becomes 8, 9, 10.
    void meshChunks(qsizetype at, qsizetype end, int base) {
        while (at + 6 <= end) {
            const quint16 id = u16(at);
            const quint32 len = u32(at + 2);
            if (len < 6 || qsizetype(len) > end - at) return;
            const qsizetype body = at + 6, stop = at + qsizetype(len);
            if (id == vertexChunk && body + 2 <= stop) {
                const int n = u16(body);
                // Only whole 12-byte records are read, whatever the count says: a count of 10 in a
                // 26-byte body gives two vertices.
                for (int i = 0; i < n && body + 2 + (i + 1) * 12 <= stop; ++i) {
                    const qsizetype v = body + 2 + i * 12;
                    mesh.vertices.push_back({f32(v), f32(v + 4), f32(v + 8)});
                }
            } else if (id == faceChunk && body + 2 <= stop) {
                const int n = u16(body);
                const int count = int(mesh.vertices.size()) - base;
                for (int i = 0; i < n && body + 2 + (i + 1) * 8 <= stop; ++i) {
                    const qsizetype f = body + 2 + i * 8;
                    const int a = u16(f), c = u16(f + 2), d = u16(f + 4);
                    // An index beyond this mesh's vertices read so far drops the face, so the
                    // vertex list has to come first.
                    if (a < count && c < count && d < count)
                        mesh.faces.push_back({base + a, base + c, base + d});
                }
            }
            at = stop;
        }
    }
};

void put16(QByteArray& out, quint16 v) {
    char b[2];
    qToLittleEndian(v, b);
    out.append(b, 2);
}
void put32(QByteArray& out, quint32 v) {
    char b[4];
    qToLittleEndian(v, b);
    out.append(b, 4);
}
QByteArray chunk(quint16 id, const QByteArray& body) {
    QByteArray out;
    put16(out, id);
    put32(out, quint32(body.size() + 6));
    return out + body;
}
} // namespace

Mesh read3ds(const QByteArray& bytes) {
    Reader r{bytes, {}};
    r.chunks(0, bytes.size(), 0);
    return std::move(r.mesh);
}

Mesh load3ds(const QString& path) {
    try {
        return read3ds(platform::readWholeFile(path, maxModelBytes));
    } catch (const std::exception&) {
        return {};
    }
}

QByteArray write3ds(const Mesh& mesh) {
    QByteArray verts;
    put16(verts, quint16(mesh.vertices.size()));
    for (const auto& v : mesh.vertices)
        for (float f : v) {
            quint32 u;
            std::memcpy(&u, &f, 4);
            put32(verts, u);
        }
    QByteArray faces;
    put16(faces, quint16(mesh.faces.size()));
    for (const auto& f : mesh.faces) {
        for (int i : f)
            put16(faces, quint16(i));
        put16(faces, 0);
    }
    const QByteArray meshBody = chunk(vertexChunk, verts) + chunk(faceChunk, faces);
    // The 6 takes in the zero that ends the name, which the reader looks for.
    const QByteArray object = chunk(objectChunk, QByteArray("model", 6) + chunk(meshChunk, meshBody));
    return chunk(mainChunk, chunk(editorChunk, object));
}

} // namespace visualizer
