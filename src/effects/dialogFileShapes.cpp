/*
 * Lists the shape files, previews the chosen one, applies it to the current playback and keeps a
 * bitmap of each shape it can draw. A file's points go through readShapeFile into the preview
 * arrays, and drawShapePreview turns those into the steps of Picture1. saveShapePicture then saves
 * what Picture1 holds under the name of the current row, so selecting, reading, drawing and saving
 * must happen in that order. The window is made once and hidden rather than destroyed, which lets
 * the static functions do picture work without showing it.
 */
#include "effects/dialogFileShapes.h"

#include "core/Host.h"
#include "core/MainState.h"
#include "core/ZLC1.h"
#include "core/services/Programmer.h"
#include "effects/ShapeFile.h"
#include "effects/ShapeGeneratorWin.h"
#include "effects/ShapePreviewArea.h"
#include "platform/Error.h"
#include "platform/ImageFile.h"
#include "platform/ProgramFolder.h"
#include "platform/Twips.h"
#include "platform/WidgetLook.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>

namespace effects {

namespace {
QRect twipsRect(int l, int t, int w, int h) {
    using platform::twipsToPixels;
    return QRect(twipsToPixels(l), twipsToPixels(t), twipsToPixels(w), twipsToPixels(h));
}
dialogFileShapes* chooser_ = nullptr;

// The result includes the dot and is empty for a name without one; the last dot counts, so
// "a.b.ZSH" gives ".ZSH".
QString extensionOf(const QString& name) {
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : name.mid(dot);
}
QString withoutExtension(const QString& name) {
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? name : name.left(dot);
}
} // namespace

dialogFileShapes& dialogFileShapes::instance() {
    if (!chooser_) chooser_ = new dialogFileShapes;
    return *chooser_;
}

bool dialogFileShapes::exists() {
    return chooser_ != nullptr;
}

QString dialogFileShapes::picturesFolder() {
    return platform::inProgramFolder(QStringLiteral("Images/Shapes"));
}

// "Star.ZSH" maps to "Star.bmp" in the pictures folder. Files that differ only in their extension
// share one picture.
QString dialogFileShapes::picturePath(const QString& fileName) {
    return picturesFolder() + QLatin1Char('/') + withoutExtension(fileName) + QStringLiteral(".bmp");
}

dialogFileShapes::dialogFileShapes()
    : QWidget(nullptr, Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("dialogFileShapes"));
    setWindowTitle(QStringLiteral("Load New Shape"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#dialogFileShapes { background-color: #404040; }"));
    platform::setCaptionColour(this, Qt::white); // the ticks stay dark on their boxes
    // The menu bar takes 24 pixels on top of the converted height, and the body starts below it,
    // so the controls keep their places in twips.
    setFixedSize(platform::twipsToPixels(5730), platform::twipsToPixels(3525) + 24);
    auto* menu = new QMenuBar(this);
    menu->setGeometry(0, 0, width(), 24);
    QAction* groups = menu->addAction(QStringLiteral("Select Fixtures by Groups"));
    groups->setObjectName(QStringLiteral("selectFixtures"));
    connect(groups, &QAction::triggered, this, [] { services::programmer().popupGroupMenu(); });
    auto* body = new QWidget(this);
    body->setGeometry(0, 24, width(), platform::twipsToPixels(3525));
    File1 = new QListWidget(body);
    File1->setGeometry(twipsRect(60, 60, 2730, 2430));
    QFont f(QStringLiteral("MS Sans Serif"));
    f.setPointSizeF(9.75);
    f.setBold(true);
    File1->setFont(f);
    Picture1 = new ShapePreviewArea(body);
    Picture1->setGeometry(twipsRect(2880, 60, 2580, 2580));
    btnOk = new QPushButton(QStringLiteral("Apply Selected Shape"), body);
    btnOk->setGeometry(twipsRect(60, 2580, 2730, 375));
    btnCancel = new QPushButton(QStringLiteral("Close"), body);
    btnCancel->setGeometry(twipsRect(60, 3030, 1200, 375));
    chkKeepWindowOpen = new QCheckBox(QStringLiteral("Keep this window Open"), body);
    chkKeepWindowOpen->setGeometry(twipsRect(1320, 3030, 2400, 375));
    connect(File1, &QListWidget::currentTextChanged, this,
            [this](const QString& name) { fileClicked(name); });
    connect(btnOk, &QPushButton::clicked, this, [this] { applySelectedShape(); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { hide(); });
    // Must follow the creation of File1, which it fills.
    refreshList();
}

void dialogFileShapes::refreshList() {
    // Clearing the list changes the current row, which would otherwise call fileClicked and read a
    // file. The refreshed list has no current row, so applying or saving does nothing until one is
    // chosen.
    const QSignalBlocker quiet(File1);
    File1->clear();
    QDir dir(shapesFolder());
    // Made when missing, so later saves find the folder and the listing below is just empty.
    if (!dir.exists()) QDir().mkpath(dir.path());
    QStringList names;
    for (const QString& n : dir.entryList(QDir::Files, QDir::Name | QDir::IgnoreCase))
        if (n.contains(QStringLiteral(".zsh"), Qt::CaseInsensitive) &&
            extensionOf(n).startsWith(QStringLiteral(".zsh"), Qt::CaseInsensitive))
            names.append(n);
    File1->addItems(names);
}

void dialogFileShapes::fileClicked(const QString& name) {
    if (extensionOf(name) != QLatin1String(".ZSH")) return;
    try {
        readShapeFile(shapesFolder() + QLatin1Char('/') + name);
        drawShapePreview();
    } catch (const std::exception&) {
        // A file that vanished or cannot be read shows no preview.
        previewStepCount = 0;
        Picture1->clearSteps();
    }
}

// A blank path keeps the path loaded before. The arrays are changed only after the file has been
// read, so a read that throws leaves them whole too.
void dialogFileShapes::readShapeFile(const QString& path) {
    if (path.trimmed().isEmpty()) return;
    // The qualifier is needed: inside the class the plain name means this method.
    const MovementShape shape = effects::readShapeFile(path);
    previewStepCount = int(shape.points.size());
    // One slot more than there are points, because steps count from 1 here while shape.points
    // counts from 0; slot 0 is unused.
    previewPan = QVector<int>(previewStepCount + 1, 0);
    previewTilt = QVector<int>(previewStepCount + 1, 0);
    for (int i = 1; i <= previewStepCount; ++i) {
        previewPan[i] = shape.points[i - 1].pan;
        previewTilt[i] = shape.points[i - 1].tilt;
    }
}

void dialogFileShapes::drawShapePreview() {
    QVector<QPoint> levels;
    for (int i = 1; i <= previewStepCount; ++i)
        levels.append(QPoint(previewPan[i], previewTilt[i]));
    Picture1->setSteps(previewSteps(levels, true));
}

void dialogFileShapes::saveShapePicture() {
    // The current row supplies just the file name; the image comes from Picture1 as last drawn, so
    // the caller has to keep the two in step.
    QListWidgetItem* item = File1->currentItem();
    if (!item) return;
    QDir().mkpath(picturesFolder());
    platform::saveImageAtomically(Picture1->renderImage(), picturePath(item->text()), "BMP");
}

void dialogFileShapes::updateShapePictures() {
    // Thick segments and numbers black on black: the bitmaps show the path only.
    Picture1->numberColour = Qt::black;
    Picture1->segmentWidth = 6;
    // Starts from the files now on disk and with no current row, so selecting row 0 below counts
    // as a change.
    refreshList();
    for (int i = 0; i < File1->count(); ++i) {
        // saveShapePicture takes its name from this row. The change also runs fileClicked, which
        // reads and draws the file once already.
        File1->setCurrentRow(i);
        const QString name = File1->item(i)->text();
        if (extensionOf(name) != QLatin1String(".ZSH")) continue;
        try {
            // Read again because fileClicked swallows a failure. Here the exception skips the
            // save, so no bitmap is written from an empty preview.
            readShapeFile(shapesFolder() + QLatin1Char('/') + name);
            drawShapePreview();
            saveShapePicture();
        } catch (const std::exception&) {
            // An unreadable file gets no bitmap.
        }
    }
    Picture1->segmentWidth = 3;
    // Without this the step numbers would stay black on black in the window as well.
    Picture1->numberColour = Qt::white;
}

// Tests the picture of the first file alone and takes it as the answer for the whole folder. An
// empty list is raised as an error, shown in a message box and answered with false.
bool dialogFileShapes::checkIfDirecotoryWasCreated() {
    try {
        if (File1->count() == 0) platform::raise(platform::ErrInvalidCall);
        File1->setCurrentRow(0);
        return MainState::FileExists(picturePath(File1->item(0)->text()));
    } catch (const platform::Error& e) {
        host::msgBox(QStringLiteral("Error Creating Shapes Images Directory") + e.description());
        return false;
    }
}

// Redraws the pictures without first testing whether they exist, unlike checkShapeFolders.
void dialogFileShapes::refreshPictures() {
    dialogFileShapes& c = instance();
    c.refreshList();
    c.updateShapePictures();
    c.hide();
}

void dialogFileShapes::checkShapeFolders() {
    dialogFileShapes& c = instance();
    c.refreshList();
    // Nothing to draw in an empty folder: start-up stays quiet about it.
    if (c.File1->count() == 0) return;
    // The pictures are redrawn only when the first one is missing, which spares start-up from
    // reading all the shape files each time.
    if (!c.checkIfDirecotoryWasCreated()) {
        c.refreshList();
        c.updateShapePictures();
    }
    c.hide();
}

// With no file chosen nothing happens and the window stays open.
void dialogFileShapes::applySelectedShape() {
    QListWidgetItem* item = File1->currentItem();
    if (!item) return;
    const QString path = shapesFolder() + QLatin1Char('/') + item->text();
    // The shape goes to the one engine shared with the Advanced FX Tool, and the playback starts
    // only if the generator reports success.
    if (ShapeGenerator(ShapeGeneratorWin::engine(), myAppend, false, path, 0, 0, 0, 0, false))
        services::programmer().play(ZLC1::currentPlayback, true);
    // Runs after a failed generation too: the tick box alone decides whether the window stays.
    if (!chkKeepWindowOpen->isChecked()) hide();
}

} // namespace effects
