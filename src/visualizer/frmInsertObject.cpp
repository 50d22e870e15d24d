/*
 * Lets the operator browse the folders, preview a model in the scene and insert it. A folder click
 * refills both lists through showFolder(), a file click stores the path and asks the scene for a
 * preview, and the insert button removes the preview before it inserts the stored path with the
 * scales and colour set at that moment. g_open holds the one dialog that open() made last, and the
 * Scene given to open() must outlive it.
 */
#include "visualizer/frmInsertObject.h"

#include "platform/Dialogs.h"
#include "platform/Numeric.h"
#include "platform/Twips.h"
#include "visualizer/VisualizerScene.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace visualizer {

namespace {
frmInsertObject* g_open = nullptr;
int px(int t) {
    return platform::twipsToPixels(t);
}
} // namespace

frmInsertObject& frmInsertObject::open(Scene& scene) {
    // The earlier dialog goes first, because its destructor sets g_open to null. Only then is the
    // new pointer stored.
    closeOpen();
    g_open = new frmInsertObject(scene);
    return *g_open;
}

void frmInsertObject::closeOpen() {
    // The destructor resets g_open, so a second call deletes null, which does nothing.
    delete g_open;
}

frmInsertObject::~frmInsertObject() {
    if (g_open == this) g_open = nullptr;
}

frmInsertObject::frmInsertObject(Scene& scene) : QWidget(nullptr, Qt::Tool), scene_(scene) {
    setObjectName(QStringLiteral("frmInsertObject"));
    setWindowTitle(QStringLiteral("Insert .3ds Object From File"));
    resize(px(5340), px(3840));
    setStyleSheet(QStringLiteral(
        "frmInsertObject { background: #404040; } QLabel { color: white; font-weight: bold; }"));
    auto* folders = new QLabel(QStringLiteral("Folders"), this);
    folders->move(px(165), px(120));
    auto* files = new QLabel(QStringLiteral(".3ds Files"), this);
    files->move(px(2895), px(120));
    dirList = new QListWidget(this);
    dirList->setGeometry(px(105), px(405), px(2400), px(2250));
    fl3dsFilelist = new QListWidget(this);
    fl3dsFilelist->setGeometry(px(2880), px(405), px(2355), px(2175));
    fl3dsFilelist->setStyleSheet(QStringLiteral("background: #000040; color: white;"));
    auto* scaleText = new QLabel(QStringLiteral("Scale Model"), this);
    scaleText->setGeometry(px(210), px(2985), px(1605), px(225));
    const int lefts[3] = {240, 780, 1305};
    for (int i = 0; i < 3; ++i) {
        txtScale[i] = new QLineEdit(QStringLiteral("100"), this);
        txtScale[i]->setGeometry(px(lefts[i]), px(3435), px(435), px(285));
        QLineEdit* t = txtScale[i];
        // setText() fires textChanged again from inside this handler. The nested call sees "0",
        // which checkedScale() returns unchanged, so it ends there. Typing "1000" turns into "0"
        // at once.
        connect(t, &QLineEdit::textChanged, this, [t] {
            const QString checked = checkedScale(t->text());
            if (checked != t->text()) t->setText(checked);
        });
    }
    cmdSelectColor = new QPushButton(QStringLiteral("Select Color"), this);
    cmdSelectColor->setGeometry(px(2040), px(3135), px(1335), px(615));
    connect(cmdSelectColor, &QPushButton::clicked, this, [this] {
        // The picker works on a copy, so colour keeps its value unless colorDialog() returns true.
        int c = colour;
        if (platform::colorDialog(c)) colour = c;
    });
    CmdInsertCurrentModel = new QPushButton(QStringLiteral("Insert Current Object"), this);
    CmdInsertCurrentModel->setGeometry(px(3420), px(3135), px(1815), px(615));
    connect(CmdInsertCurrentModel, &QPushButton::clicked, this, [this] { insertCurrentModel(); });
    // toString() yields a string of its own. showFolder() needs that, since its clear() deletes
    // the clicked item while the path is still in use.
    connect(dirList, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { showFolder(item->data(Qt::UserRole).toString()); });
    connect(fl3dsFilelist, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { fileClicked(item->text()); });
    QDir().mkpath(objectsFolder());
    showFolder(objectsFolder());
}

void frmInsertObject::showFolder(const QString& folder) {
    // Only folders inside the objects folder are offered.
    if (Scene::storedModelPath(folder + QStringLiteral("/x")).isEmpty()) return;
    // Set only after the check above, so a refused folder leaves the path and both lists as they
    // were.
    folder_ = folder;
    dirList->clear();
    const QDir here(folder);
    // Both sides are cleaned so that two spellings of one path compare equal. The top folder gets
    // no ".." entry.
    if (QDir::cleanPath(folder) != QDir::cleanPath(objectsFolder())) {
        auto* up = new QListWidgetItem(QStringLiteral(".."), dirList);
        up->setData(Qt::UserRole, QDir::cleanPath(folder + QStringLiteral("/..")));
    }
    for (const QString& d : here.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        auto* item = new QListWidgetItem(d, dirList);
        item->setData(Qt::UserRole, here.filePath(d));
    }
    fl3dsFilelist->clear();
    for (const QString& f : here.entryList(QDir::Files | QDir::Hidden, QDir::Name))
        if (f.endsWith(QLatin1String(".3ds"), Qt::CaseInsensitive)) fl3dsFilelist->addItem(f);
}

void frmInsertObject::fileClicked(const QString& name) {
    currentModelPath = folder_ + QLatin1Char('/') + name;
    scene_.previewObject(currentModelPath);
}

void frmInsertObject::insertCurrentModel() {
    // The preview leaves the scene before the real object enters it.
    scene_.control.removeObject(previewObjectNumber);
    scene_.control.refresh();
    scene_.insertObject(currentModelPath, colour, float(platform::val(txtScale[0]->text())),
                        float(platform::val(txtScale[1]->text())), float(platform::val(txtScale[2]->text())));
}

QString frmInsertObject::checkedScale(const QString& text) {
    const double v = platform::val(text);
    return v > 0 && v < 1000 ? text : QStringLiteral("0");
}

} // namespace visualizer
