// The snapshot a view hands to another thread to draw: it keeps what was seen
// when it was taken, and the next one sees every change since, the models'
// included (they are shared between snapshots until one changes).
#include "visualizer/Model3ds.h"
#include "visualizer/SoftRenderer.h"

#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

namespace {

using visualizer::View3D;

// A view whose mouse can be played from the test.
class Mousable : public visualizer::SoftRenderer {
  public:
    using View3D::dragTo;
    using View3D::pressAt;
    using View3D::release;
};

// Writes a flat square, two triangles in the plane z = -1, as a model file in dir and returns its
// path. The file is deleted with dir, so dir must outlive each addObject that reads it.
QString cubeFile(const QTemporaryDir& dir) {
    visualizer::Mesh m;
    m.vertices = {{-1, -1, -1}, {1, -1, -1}, {1, 1, -1}, {-1, 1, -1}};
    m.faces = {{0, 1, 2}, {0, 2, 3}};
    const QString path = dir.filePath(QStringLiteral("quad.3ds"));
    QFile f(path);
    if (f.open(QIODevice::WriteOnly)) f.write(visualizer::write3ds(m));
    return path;
}

} // namespace

// Table-driven: change alters a view, seen reduces a snapshot to one number, and before and after
// are what that number must be in the snapshots taken on either side of the change.
TEST(ViewSnapshot, KeepsWhatWasSeenWhenTakenAndTheNextOneSeesEachChange) {
    QTemporaryDir dir;
    const QString model = cubeFile(dir);
    struct Case {
        const char* name;
        std::function<void(Mousable&)> change;
        std::function<double(const View3D::Snapshot&)> seen;
        double before, after;
    };
    // Gives null once model 1 is gone, so the cases that dereference the result must leave it in
    // place; the removal case counts the models instead. The table captures this lambda by
    // reference.
    auto object = [](const View3D::Snapshot& s) -> const View3D::Object* {
        auto it = s.objects->find(1);
        return it == s.objects->end() ? nullptr : &it->second;
    };
    const std::vector<Case> cases = {
        {"a fixture's level", [](Mousable& v) { v.setFixtureIntensity(1, 200); },
         [](const View3D::Snapshot& s) { return double(s.fixtures.at(1).intensity); }, 0, 200},
        {"the camera", [](Mousable& v) { v.setCameraAngleY(30); },
         [](const View3D::Snapshot& s) { return double(s.azimuth); }, 0, 30},
        {"a model moved", [](Mousable& v) { v.setObjectTransform(1, 5, 0, 0, 0, 0, 0); },
         [&](const View3D::Snapshot& s) { return double(object(s)->pos[0]); }, 0, 5},
        {"a model recoloured", [](Mousable& v) { v.setObjectColour(1, 0.25f, 0, 0); },
         [&](const View3D::Snapshot& s) { return double(object(s)->colour[0]); }, 1, 0.25},
        {"a model removed", [](Mousable& v) { v.removeObject(1); },
         [](const View3D::Snapshot& s) { return double(s.objects->size()); }, 1, 0},
        {"a model added",
         [&](Mousable& v) { v.addObject(2, 0, 0, 0, 0, 0, 40, 40, 40, 1, 1, 1, model, QString(), 2, true); },
         [](const View3D::Snapshot& s) { return double(s.objects->size()); }, 1, 2},
        {"a model dragged",
         [](Mousable& v) {
             // The fixture stands far from the model, so the press takes
             // the model.
             QPointF p;
             // A failed ASSERT here leaves only this lambda; the loop below still goes on to its
             // expectations.
             ASSERT_TRUE(v.project({0, 0, 0}, p));
             v.pressAt(p);
             // How far 40 pixels carry the model depends on the camera, so the case only asks
             // whether x passed 0.5, as 0 or 1.
             v.dragTo(p + QPointF(40, 0), true);
             v.release();
         },
         [&](const View3D::Snapshot& s) { return double(object(s)->pos[0] > 0.5f); }, 0, 1},
    };
    for (const Case& c : cases) {
        // A new view for each case, so no change reaches the next one.
        Mousable v;
        v.resize(800, 600);
        v.addFixture(0, 18, -9, 0, 0, 1, QString(), 540, 270, 1, 1, 1, true, 1);
        ASSERT_EQ(v.addObject(0, 0, 0, 0, 0, 0, 40, 40, 40, 1, 1, 1, model, QString(), 1, true),
                  QStringLiteral("Success!"));
        const View3D::Snapshot taken = v.snapshot();
        const View3D::Snapshot again = v.snapshot();
        EXPECT_EQ(taken.objects, again.objects) << c.name << ": unchanged models are shared";
        c.change(v);
        const View3D::Snapshot next = v.snapshot();
        // The old snapshot is read only after the change. Had it shared the changed state with the
        // view, "a model moved" would give 5 here instead of 0.
        EXPECT_DOUBLE_EQ(c.seen(taken), c.before) << c.name << ": the snapshot taken before";
        EXPECT_DOUBLE_EQ(c.seen(next), c.after) << c.name << ": the snapshot taken after";
    }
}
