/*
 * Reads the room size from the view into three boxes and gives it back only on OK, while a chosen
 * picture goes straight into the shared wall data, so Cancel does not take it back. The row of
 * lstWalls, 0 to 5, is also the index for wallField() and the preview, so both must keep the same
 * order. OK hands over the size first, then has the visualizer window unloaded and shown again,
 * and closes the dialog last.
 */
#include "visualizer/roomSize.h"

#include "core/ShowScene.h"
#include "core/WindowNames.h"
#include "core/ZLC1.h"
#include "core/services/AppShell.h"
#include "platform/Dialogs.h"
#include "platform/Numeric.h"
#include "platform/Twips.h"
#include "visualizer/VisualizerScene.h"
#include "visualizer/yarvexVisualizerForm.h"

#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace visualizer {

namespace {
int px(int t) {
    return platform::twipsToPixels(t);
}
} // namespace

// Returns a reference into showscene::wallImages(), so assigning to the result changes the stored
// path itself. The default case takes 5 and also everything outside 0 to 4, which is why the
// callers check the range first.
QString& wallField(int i) {
    clsWallTextures& w = showscene::wallImages();
    switch (i) {
    case 0:
        return w.ceiling;
    case 1:
        return w.rightWall;
    case 2:
        return w.leftWall;
    case 3:
        return w.backWall;
    case 4:
        return w.frontWall;
    default:
        return w.floor;
    }
}

roomSize::roomSize(yarvexVisualizerForm& window) : QDialog(&window, Qt::Tool) {
    setObjectName(QStringLiteral("roomSize"));
    // close() also deletes the dialog, so whoever opens it need not keep a pointer.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Room Size"));
    setFixedSize(px(5820), px(2130));
    setStyleSheet(
        QStringLiteral("QDialog { background: #404040; } QLabel { color: white; font-weight: bold; }"));
    auto box = [this](int top, float value) {
        auto* t = new QLineEdit(platform::numberTextF(value), this);
        t->setAlignment(Qt::AlignCenter);
        t->setGeometry(px(315), px(top), px(800), px(285));
        return t;
    };
    Control3D& view = *window.view;
    txtroomWidth = box(330, view.getRoomWidth());
    txtRoomHeigth = box(735, view.getRoomHeight());
    txtRoomDepth = box(1140, view.getRoomDepth());
    int top = 375;
    for (const char* text : {"Room Width", "Room Heigth", "Room Depth"}) {
        auto* l = new QLabel(QLatin1String(text), this);
        l->setGeometry(px(1170), px(top), px(1110), px(240));
        top += 405;
    }
    lstWalls = new QListWidget(this);
    lstWalls->setGeometry(px(2535), px(120), px(1695), px(1230));
    lstWalls->addItems({QStringLiteral("Cieling"), QStringLiteral("Right Wall"), QStringLiteral("Left Wall"),
                        QStringLiteral("Back Wall"), QStringLiteral("Front Wall"), QStringLiteral("Floor")});
    // No row is chosen at the start, so currentRow() gives -1 and the texture button asks for a
    // selection first.
    lstWalls->setCurrentRow(-1);
    connect(lstWalls, &QListWidget::itemClicked, this,
            [this] { showWallTexturePreview(lstWalls->currentRow()); });
    imgWallTexturePreview = new QLabel(this);
    imgWallTexturePreview->setScaledContents(true);
    imgWallTexturePreview->setGeometry(px(4395), px(195), px(1245), px(1110));
    cmdSelectTexture = new QPushButton(QStringLiteral("Select Wall Texture for Selected Wall"), this);
    cmdSelectTexture->setGeometry(px(2535), px(1410), px(3180), px(300));
    connect(cmdSelectTexture, &QPushButton::clicked, this, [this] { cmdSelectTexture_Click(); });
    cancelButton = new QPushButton(QStringLiteral("Cancel"), this);
    cancelButton->setGeometry(px(60), px(1770), px(795), px(300));
    connect(cancelButton, &QPushButton::clicked, this, [this] { close(); });
    okButton = new QPushButton(QStringLiteral("OK"), this);
    okButton->setGeometry(px(4965), px(1785), px(795), px(300));
    connect(okButton, &QPushButton::clicked, this, [this] { okButton_Click(); });
}

void roomSize::cmdSelectTexture_Click() {
    const int index = lstWalls->currentRow();
    if (index < 0 || index > 5) {
        platform::msgBox(QStringLiteral("Please Select at least One Item in the listbox Above"),
                         platform::vbOKOnly);
        return;
    }
    const QString chosen = platform::openFileDialog(QStringLiteral("Select Wall Texture"),
                                                    wallTexturesFolder(), QStringLiteral("*.bmp"));
    // A cancelled dialog chooses nothing: the surface keeps its picture.
    if (chosen.isEmpty() || !QFileInfo(chosen).isFile()) return;
    imgWallTexturePreview->setPixmap(QPixmap(chosen));
    // Takes effect at once, without waiting for OK.
    wallField(index) = chosen;
}

void roomSize::showWallTexturePreview(int index) {
    if (index < 0 || index > 5) return;
    const QString path = wallField(index).trimmed();
    // With no path stored, or a file that is gone, the preview keeps the picture it showed before.
    if (!path.isEmpty() && QFileInfo(path).isFile()) imgWallTexturePreview->setPixmap(QPixmap(path));
}

void roomSize::okButton_Click() {
    float h = float(platform::val(txtRoomHeigth->text()));
    float w = float(platform::val(txtroomWidth->text()));
    float d = float(platform::val(txtRoomDepth->text()));
    // changeRoomSize() takes the height first, unlike the order of the boxes. With no window open
    // the values are dropped, but the steps below still run.
    if (yarvexVisualizerForm* v = yarvexVisualizerForm::current()) v->changeRoomSize(h, w, d);
    ZLC1::showChanged = true;
    // Qt destroys child widgets together with their parent. Detached, this dialog outlives the
    // unloading below, and its click handler can run to the end.
    setParent(nullptr); // the window it belongs to is built anew
    services::appShell().unloadWindow(win::visualizer);
    services::appShell().showWindow(win::visualizer);
    close();
}

} // namespace visualizer
