// The inserted 3D objects and the fixtures' places read back from the view.
#include "core/Host.h"
#include "core/ShowScene.h"
#include "core/ZLC1.h"
#include "platform/Error.h"
#include "platform/Files.h"
#include "platform/Numeric.h"
#include "platform/ProgramFolder.h"
#include "visualizer/VisualizerScene.h"

#include <QDir>
#include <QFileInfo>

using namespace ZLC1;

namespace visualizer {

// ---- placement ----

void Scene::storeFixtureRotations() {
    for (long f = 1; f <= numberOfFixtures; ++f) {
        // Fixtures outside the view keep their stored values. Asking View3D for an unknown number
        // would also add a default fixture to it.
        if (!inView(f)) continue;
        // Rotations are kept as whole hundredths of a degree, so 45 about y becomes 4500; x is
        // first lowered by 0.03.
        fixture3dX(f) = platform::toInt32((double(control.getFixtureRotationX(int(f))) - 0.03) * 100);
        fixture3dY(f) = platform::toInt32(double(control.getFixtureRotationY(int(f))) * 100);
        fixture3dZ(f) = platform::toInt32(double(control.getFixtureRotationZ(int(f))) * 100);
    }
}

void Scene::storeFixturePositions() {
    for (long f = 1; f <= numberOfFixtures; ++f) {
        if (!inView(f)) continue;
        const float x = control.getFixturePositionX(int(f));
        const float z = control.getFixturePositionZ(int(f));
        const float y = control.getFixturePositionY(int(f));
        const qint32 height = platform::toInt32(double(y) * 100);
        // This array receives the height, not an angle, in hundredths of a room unit: 7.5 becomes
        // 750. It is written whether or not the view is detached.
        fixture3dRotation(f) = height;
        if (!detachedFromLayout) {
            // The axes cross: the room's x goes to fixtureIconY and its z to fixtureIconX. While
            // detached, the places go to their own lists and the stage plot stays as it is.
            fixtureIconY(f) = placement::iconLeftFromRoomX(x, halfScreenTwips);
            fixtureIconX(f) = placement::iconTopFromRoomZ(z);
        } else if (f <= DetachedPlaces::count) {
            DetachedPlaces& d = detachedPlaces();
            d.width[size_t(f)] = placement::detachedWidthFromRoomX(x);
            d.depth[size_t(f)] = placement::detachedDepthFromRoomZ(z);
            d.height[size_t(f)] = height;
        }
        // A detached fixture past the stored lists keeps its stage-plot place.
    }
}

// ---- objects ----

float Scene::scaleSent(float percent) {
    // A stored scale of 0 (what an out-of-range box left) draws at 100 %.
    if (!(percent > 0)) percent = 100;
    // The result is the divisor that View3D::objectMatrix() expects: 200 % is sent as 16.65, and
    // 33.3 / 16.65 draws at double size.
    return float(33.3 / double(percent) * 100.0);
}

void Scene::colourFractions(qint32 colour, float& red, float& green, float& blue) {
    // Red sits in the lowest byte, so 0x0000FF gives (1, 0, 0) and 0xFF0000 gives pure blue.
    red = float(colour & 0xFF) / 255.0f;
    green = float((colour >> 8) & 0xFF) / 255.0f;
    blue = float((colour >> 16) & 0xFF) / 255.0f;
}

// Turns a stored path with backslashes into a full one, or an empty string when it leaves the
// objects folder or resolving it throws.
QString Scene::modelPathFor(const QString& stored) {
    try {
        QString rel = stored.trimmed();
        rel.replace(QLatin1Char('\\'), QLatin1Char('/'));
        while (rel.startsWith(QLatin1Char('/')))
            rel.remove(0, 1);
        const QString full = platform::resolveInside(platform::programFolder(), rel);
        // The slash added to the prefix keeps out a sibling folder whose name merely begins the
        // same.
        if (!full.startsWith(QDir::cleanPath(objectsFolder()) + QLatin1Char('/'))) return {};
        return platform::findCaseInsensitive(full);
    } catch (const std::exception&) {
        return {};
    }
}

QString Scene::storedModelPath(const QString& full) {
    const QString clean = QDir::cleanPath(full.trimmed());
    const QString folder = QDir::cleanPath(objectsFolder()) + QLatin1Char('/');
    if (!clean.startsWith(folder) || clean.size() == folder.size()) return {};
    // Cutting only the program folder's length keeps the leading separator: with the program in
    // /p, /p/3dObjects/a.3ds becomes \3dObjects\a.3ds. modelPathFor() strips it again.
    QString rel = clean.mid(QDir::cleanPath(platform::programFolder()).size());
    rel.replace(QLatin1Char('/'), QLatin1Char('\\'));
    return rel;
}

void Scene::sendAllObjects() {
    const auto& list = showscene::objectList();
    const int count = int(list.size());
    // An object's number is its list position plus one. A model that cannot be read is left out of
    // the view, but the numbers after it still match the list.
    for (int i = 1; i <= count; ++i) {
        const clsThreeDObject& o = *list[size_t(i - 1)];
        float r, g, b;
        colourFractions(o.ObjectColor, r, g, b);
        control.addObject(o.x, o.Y, o.z, o.xRotation, o.yRotation, o.zRotation, scaleSent(o.ScaleX),
                          scaleSent(o.ScaleY), scaleSent(o.Scalez), r, g, b, modelPathFor(o.fileNamePath),
                          o.fileNamePath + QStringLiteral(" %1").arg(i), i, true);
    }
}

// An n outside the list, such as 0, gives every object its own colour back.
void Scene::highlightObject(int n) {
    const auto& list = showscene::objectList();
    for (int i = 1; i <= int(list.size()); ++i) {
        if (i == n) {
            control.setObjectColour(i, 1, 0, 0);
        } else {
            float r, g, b;
            colourFractions(list[size_t(i - 1)]->ObjectColor, r, g, b);
            control.setObjectColour(i, r, g, b);
        }
    }
}

void Scene::highlightFixture(long n) {
    for (long f = 1; f <= numberOfFixtures; ++f)
        control.setFixtureHighlight(int(f), f == n ? 255 : 0);
}

void Scene::refreshObjectCollection() {
    auto& list = showscene::objectList();
    // The view is emptied while the list still has its old length. After deleting the second of
    // three, the third is sent again as number 2, and the old number 3 would otherwise remain.
    for (int i = 1; i <= int(list.size()); ++i)
        control.removeObject(i);
    if (editedObject >= 1 && editedObject <= int(list.size())) list.erase(list.begin() + (editedObject - 1));
    sendAllObjects();
}

void Scene::deleteEditedObject() {
    if (editedObject > 0) {
        // The preview model is not in the list: nothing of the show goes.
        if (editedObject <= int(showscene::objectList().size())) refreshObjectCollection();
        // Cleared because the number now belongs to the next object in the list.
        editedObject = 0;
    }
    control.refresh();
}

bool Scene::previewObject(const QString& path) {
    control.removeObject(previewObjectNumber);
    control.refresh();
    // The trip through the stored form and back applies the same folder check as an insertion. The
    // old preview is already gone if it fails.
    const QString full = modelPathFor(storedModelPath(path));
    if (full.isEmpty()) return false;
    control.addObject(0, 0, 0, 0, 0, 0, 40, 40, 40, 1, 0, 0, full,
                      QStringLiteral(" %1").arg(previewObjectNumber), previewObjectNumber, true);
    return true;
}

bool Scene::insertObject(const QString& path, qint32 colour, float sx, float sy, float sz) {
    if (path.trimmed().isEmpty()) return false;
    const QString stored = storedModelPath(path);
    const QString full = modelPathFor(stored);
    if (stored.isEmpty() || full.isEmpty()) {
        host::msgBox(QStringLiteral("Only models in the 3dObjects folder can be inserted."));
        return false;
    }
    for (float s : {sx, sy, sz}) {
        // Written as a negated range so that NaN is refused too.
        if (!(s > 0 && s < 1000)) {
            host::msgBox(QStringLiteral("Please enter a scale above 0 and below 1000."));
            return false;
        }
    }
    auto& list = showscene::objectList();
    // Must equal the position the object gets from push_back() below, since later edits find it by
    // that number.
    const int number = int(list.size()) + 1;
    float r, g, b;
    colourFractions(colour, r, g, b);
    const QString answer =
        control.addObject(0, 0, 0, 0, 0, 0, scaleSent(sx), scaleSent(sy), scaleSent(sz), r, g, b, full,
                          QStringLiteral("object%1").arg(number), number, true);
    control.refresh();
    auto o = std::make_shared<clsThreeDObject>();
    o->fileNamePath = stored;
    o->objectAlias = stored;
    o->ObjectColor = colour;
    o->ScaleX = sx;
    o->ScaleY = sy;
    o->Scalez = sz;
    // The list grows only after the view took the model, so a failed load leaves nothing to be
    // saved with the show.
    if (answer != QLatin1String("Success!")) {
        host::msgBox(answer);
        return false;
    }
    list.push_back(o);
    return true;
}

void Scene::objectPicked(float x, float y, float z, float rx, float ry, float rz, int object) {
    editingFixture = false;
    editingObject = true;
    highlightFixture(0);
    auto& list = showscene::objectList();
    const bool listed = object >= 1 && object <= int(list.size());
    // The preview is no object of the show: none of them turns red.
    highlightObject(listed ? object : 0);
    // Set for the preview as well, whose number lies outside the list; code that uses it must
    // check the range first.
    editedObject = object;
    showChanged = true;
    if (!listed) return;
    clsThreeDObject& o = *list[size_t(object - 1)];
    o.x = x;
    o.Y = y;
    o.z = z;
    o.xRotation = rx;
    o.yRotation = ry;
    o.zRotation = rz;
}

void Scene::fixturePicked(int fixture) {
    editingFixture = true;
    editingObject = false;
    highlightFixture(fixture);
}

bool Scene::applyObjectTransform(const std::array<float, 6>& v) {
    auto& list = showscene::objectList();
    // Refuses both no selection (0) and the preview. The same six values then go to the view and
    // the list, so a later sendAllObjects() puts the object back in this place.
    if (editedObject < 1 || editedObject > int(list.size())) return false;
    control.setObjectTransform(editedObject, v[0], v[1], v[2], v[3], v[4], v[5]);
    clsThreeDObject& o = *list[size_t(editedObject - 1)];
    o.x = v[0];
    o.Y = v[1];
    o.z = v[2];
    o.xRotation = v[3];
    o.yRotation = v[4];
    o.zRotation = v[5];
    return true;
}

} // namespace visualizer
