/*
 * Lets the user choose between backup and restore, then pick a place and, for a restore, an
 * archive, and hands the result to showbackup. The first window opens the second in the chosen
 * mode and closes. In the second, choosePlace refills the list of archives, showChosen arms or
 * disarms the restore, and cmdOK_Click acts on that state. The OK button's colour is part of the
 * state: a restore runs only while it has the blue theme and armed_ holds a path.
 */
#include "shell/frmBackupRestore.h"
#include "shell/WindowPlacement.h"

#include "core/Formontop.h"
#include "platform/Colour.h"
#include "shell/ShowBackup.h"
#include "shell/TopBarGeometry.h"
#include "shell/frmTop.h"

#include <QDir>
#include <QFileInfo>
#include <QListWidget>
#include <QPushButton>
#include <QStorageInfo>

using topbar::px;

namespace {

constexpr int redTheme = 255;
constexpr int greenTheme = 65280;
constexpr int blueTheme = 16711680;

const QString findCaption =
    QStringLiteral("Find the CorvantaDMXBackup folder and double click on the show Name");
// The backup roots a restore accepts; a backup always writes the first.
const QStringList roots = {showbackup::backupRoot, QStringLiteral("QuillonBackup"),
                           QStringLiteral("VeskoBackup")};

void darkWindow(QWidget* w) {
    w->setAutoFillBackground(true);
    QPalette p = w->palette();
    p.setColor(QPalette::Window, platform::toQColor(0x404040));
    w->setPalette(p);
}

std::vector<frmDriveDir::Place> mountedPlaces() {
    // Home comes first, so it is the place preselected when the drive window opens.
    std::vector<frmDriveDir::Place> out{{QDir::homePath(), QStringLiteral("Home")}};
    for (const QStorageInfo& s : QStorageInfo::mountedVolumes()) {
        const QString root = s.rootPath();
        if (!s.isValid() || !s.isReady() || s.isReadOnly()) continue;
        // Only volumes mounted under these folders count as drives: /media/usb is offered, while /
        // and /boot are not.
        if (!(root.startsWith(QStringLiteral("/media/")) || root.startsWith(QStringLiteral("/mnt/")) ||
              root.startsWith(QStringLiteral("/run/media/"))))
            continue;
        out.push_back({root, s.displayName()});
    }
    return out;
}

} // namespace

std::function<std::vector<frmDriveDir::Place>()> frmDriveDir::places = mountedPlaces;
QPointer<frmDriveDir> frmDriveDir::open_;

frmBackupRestore& frmBackupRestore::open() {
    static QPointer<frmBackupRestore> w;
    // Without WA_DeleteOnClose, closing merely hides the window, so it is reused on the next call.
    if (!w) w = new frmBackupRestore;
    w->show();
    Formontop::setFormOnTop(*w, Formontop::HWND_TOPMOST);
    return *w;
}

frmBackupRestore::frmBackupRestore() {
    setObjectName(QStringLiteral("frmBackupRestore"));
    setWindowTitle(QStringLiteral("Backup and Restore"));
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setProperty(shell::startsCentred, true);
    darkWindow(this);
    setFixedSize(px(4200), px(2400));
    cmdBackup = new QPushButton(QStringLiteral("Backup Current Show"), this);
    cmdRestore = new QPushButton(QStringLiteral("Restore Show"), this);
    cmdBackup->setGeometry(px(150), px(150), px(3900), px(950));
    cmdRestore->setGeometry(px(150), px(1250), px(3900), px(950));
    connect(cmdBackup, &QPushButton::clicked, this, [this] {
        frmDriveDir::open(frmDriveDir::Mode::backup);
        close();
    });
    connect(cmdRestore, &QPushButton::clicked, this, [this] {
        frmDriveDir::open(frmDriveDir::Mode::restore);
        close();
    });
}

frmDriveDir& frmDriveDir::open(Mode mode) {
    // Deleted at once and not just closed, so the old window and its armed archive are gone before
    // the new one is built.
    if (open_) delete open_.data();
    open_ = new frmDriveDir(mode);
    open_->show();
    Formontop::setFormOnTop(*open_, Formontop::HWND_TOPMOST);
    return *open_;
}

frmDriveDir* frmDriveDir::current() {
    return open_.data();
}

frmDriveDir::frmDriveDir(Mode mode) : myMode(mode) {
    setObjectName(QStringLiteral("frmDriveDir"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setProperty(shell::startsCentred, true);
    darkWindow(this);
    setFixedSize(px(7200), px(5400));
    setWindowTitle(QStringLiteral("Select Drive for Backup Files Below"));

    auto* header = new QPushButton(QStringLiteral("Select Drive"), this);
    header->setGeometry(px(120), px(120), px(2200), px(450));
    cmdDrive.push_back(header);
    // The places are copied at opening; a drive mounted later appears when the window is opened
    // again.
    places_ = places();
    for (size_t i = 0; i < places_.size(); ++i) {
        auto* b = new QPushButton(places_[i].caption, this);
        b->setToolTip(places_[i].folder);
        // Stacked directly under the previous button: in twips the header spans 120 to 570, the
        // first place starts at 570 and the second at 1020.
        b->setGeometry(px(120), cmdDrive.back()->y() + cmdDrive.back()->height(), px(2200), px(450));
        // The header takes slot 0 of cmdDrive, so place i belongs to button i + 1, and that number
        // is what choosePlace expects.
        const int index = int(i) + 1;
        connect(b, &QPushButton::clicked, this, [this, index] { choosePlace(index); });
        cmdDrive.push_back(b);
    }
    Dir1 = new QListWidget(this);
    Dir1->setGeometry(px(2440), px(120), px(4640), px(4300));
    QPalette lp = Dir1->palette();
    lp.setColor(QPalette::Base, platform::toQColor(0xC0C0C0));
    Dir1->setPalette(lp);
    connect(Dir1, &QListWidget::currentRowChanged, this, [this](int row) { showChosen(row); });
    // The first press of a double click already selects the row and arms it through showChosen, so
    // the OK handler finds an archive.
    connect(Dir1, &QListWidget::itemDoubleClicked, this, [this] { cmdOK_Click(); });
    cmdOK = new QPushButton(this);
    cmdOK->setGeometry(px(120), px(4560), px(6960), px(700));
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    frmTop::setTheme(cmdOK, greenTheme);
    if (myMode == Mode::restore) {
        cmdOK->setText(findCaption);
        setWindowTitle(findCaption);
    } else {
        cmdOK->setText(QStringLiteral("Backup to Selected Drive"));
        Dir1->setEnabled(false);
    }
    // Has to come last, as choosePlace uses the buttons, the list and cmdOK.
    if (!places_.empty()) choosePlace(1);
}

void frmDriveDir::choosePlace(int index) {
    // Refuses 0, the header, as well as numbers past the last place. Index 2 means button
    // cmdDrive[2] and places_[1].
    if (index < 1 || index > int(places_.size())) return;
    chosen_ = index - 1;
    for (QPushButton* b : cmdDrive)
        frmTop::setTheme(b, redTheme);
    frmTop::setTheme(cmdDrive[size_t(index)], greenTheme);
    // The list shows the shows backed up on this place.
    const QSignalBlocker block(Dir1);
    // Signals are blocked while the list is rebuilt, so passing row changes cannot arm an archive;
    // the closing showChosen(-1) disarms explicitly for that reason.
    Dir1->clear();
    const QString folder = places_[size_t(chosen_)].folder;
    for (const QString& root : roots) {
        const QDir dir(folder + QLatin1Char('/') + root);
        // A root folder missing on this place simply yields no entries.
        for (const QFileInfo& f : dir.entryInfoList({QStringLiteral("*.zip")}, QDir::Files, QDir::Name)) {
            // The root stays in the row's text to tell equal show names apart: tour.v2.zip in
            // QuillonBackup reads QuillonBackup/tour.v2. The full path travels in UserRole.
            auto* item = new QListWidgetItem(root + QLatin1Char('/') + f.completeBaseName(), Dir1);
            item->setData(Qt::UserRole, f.absoluteFilePath());
        }
    }
    showChosen(-1);
}

// In backup mode the OK button keeps its caption and theme. In restore mode armed_, caption and
// theme change together, and row -1 clears the choice.
void frmDriveDir::showChosen(int row) {
    if (myMode != Mode::restore) return;
    QListWidgetItem* item = row >= 0 ? Dir1->item(row) : nullptr;
    if (item) {
        armed_ = item->data(Qt::UserRole).toString();
        cmdOK->setText(QStringLiteral("Restore: ") + QFileInfo(armed_).completeBaseName());
        frmTop::setTheme(cmdOK, blueTheme);
    } else {
        armed_.clear();
        cmdOK->setText(findCaption);
        frmTop::setTheme(cmdOK, greenTheme);
    }
}

void frmDriveDir::cmdOK_Click() {
    if (myMode == Mode::backup) {
        if (chosen_ < 0) return;
        showbackup::backUp(places_[size_t(chosen_)].folder);
        close();
        return;
    }
    // The button is green until a row is chosen, so an early click does nothing and leaves the
    // window open.
    if (frmTop::theme(cmdOK) != blueTheme || armed_.isEmpty()) return;
    // close() schedules this window's deletion, so the path is copied out first and no member is
    // used afterwards.
    const QString archive = armed_;
    close();
    showbackup::restore(archive);
}
