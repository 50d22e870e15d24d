/*
 * Builds two small tool windows and carries out the commands confirmed in them: renaming a
 * fixture, a playback label or a sequence file, and clearing a playback or a whole show. A caller
 * prepares a window with one of its set-ups, and OK later works out the request from what was left
 * behind. For Dialog that is the global dialogMode, with dialogIndex or originalName beside it;
 * for DialogConfirm it is the question text in the label. Both windows are created on first use
 * and afterwards only hidden, so their state outlives each closing. Commands work on the global
 * show state and then have the services redraw.
 */
#include "core/Dialog.h"
#include "core/services/AppShell.h"
#include "core/services/ButtonScreen.h"
#include "core/services/PaletteWindow.h"
#include "core/services/PlaybackFrame.h"
#include "core/services/PresetModel.h"
#include "core/services/Programmer.h"

#include "core/ErrorReport.h"
#include "core/Formontop.h"
#include "core/Main.h"
#include "core/ShowIO.h"
#include "core/ShowReset.h"
#include "core/WindowNames.h"
#include "core/ZLC1.h"
#include "core/libParsePath.h"
#include "core/miscGlobalFunctions.h"
#include "platform/Dialogs.h"
#include "platform/Files.h"
#include "platform/ProgramFolder.h"
#include "platform/Twips.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace ZLC1;

namespace {

// Window sizes are given in twips, 1440 to the inch. At 96 dpi that makes 15 twips a pixel, so a
// width of 6000 would come to 400 pixels.
int px(double t) {
    return platform::twipsToPixels(t);
}

void darkGrey(QWidget& w) {
    QPalette p = w.palette();
    p.setColor(QPalette::Window, QColor(64, 64, 64));
    w.setPalette(p);
    w.setAutoFillBackground(true);
}

void whiteText(QLabel& l) {
    QPalette p = l.palette();
    p.setColor(QPalette::WindowText, Qt::white);
    l.setPalette(p);
}

// Returns the pointer by reference so that instance() can fill it in. It starts as null, and
// exists() reads it without creating the window.
Dialog*& theDialog() {
    static Dialog* d = nullptr;
    return d;
}
DialogConfirm*& theConfirm() {
    static DialogConfirm* d = nullptr;
    return d;
}

} // namespace

// ---- Dialog ----

Dialog& Dialog::instance() {
    // The window has no parent and nothing here deletes it, so the reference handed out stays
    // usable after unload().
    if (!theDialog()) theDialog() = new Dialog();
    return *theDialog();
}
bool Dialog::exists() {
    return theDialog() != nullptr;
}

Dialog::Dialog() : QWidget(nullptr, Qt::Tool | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint) {
    setObjectName(QStringLiteral("Dialog"));
    setWindowTitle(QStringLiteral("Change Fixture Name"));
    setFixedSize(px(6000), px(1170));
    darkGrey(*this);
    Label1 = new QLabel(QStringLiteral("Please enter new name for fixture"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    QFont lf = Label1->font();
    lf.setPointSizeF(12);
    Label1->setFont(lf);
    whiteText(*Label1);
    Label1->setGeometry(px(120), px(60), px(4400), px(360));
    Text1 = new QLineEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    QFont tf = Text1->font();
    tf.setPointSizeF(9.75);
    tf.setBold(true);
    Text1->setFont(tf);
    Text1->setGeometry(px(120), px(480), px(4400), px(360));
    OKButton = new QPushButton(QStringLiteral("OK"), this);
    OKButton->setObjectName(QStringLiteral("OKButton"));
    OKButton->setGeometry(px(4680), px(60), px(1215), px(375));
    CancelButton = new QPushButton(QStringLiteral("Cancel"), this);
    CancelButton->setObjectName(QStringLiteral("CancelButton"));
    CancelButton->setGeometry(px(4680), px(500), px(1215), px(375));
    connect(OKButton, &QPushButton::clicked, this, [this] { OKButton_Click(); });
    connect(CancelButton, &QPushButton::clicked, this, [this] { CancelButton_Click(); });
    // Enter in the text box runs the same handler as the OK button, so both follow the same
    // checks.
    connect(Text1, &QLineEdit::returnPressed, this, [this] { OKButton_Click(); });
}

// The old name serves twice: as dialogMode it tells OK that this is a fixture rename, and it is
// also the key by which OK finds the fixture in fixtureName. The start channel is remembered in
// dialogIndex, because that is where OK writes the channel's new name.
void Dialog::setUpFixtureRename() {
    const QString name = channelFixtureName(currentStartChannel);
    dialogMode = name;
    dialogIndex = currentStartChannel;
    setWindowTitle(QStringLiteral("Change Fixture Name"));
    Label1->setText(QStringLiteral("Please enter new name for fixture"));
    Text1->setText(name);
    Text1->selectAll();
    Text1->setFocus();
}

void Dialog::setUpSequenceRename(const QString& sequencePath) {
    dialogMode = renameSequenceTag;
    // OK needs the full stored path to find the file again, since the text box shows only the bare
    // name.
    originalName = sequencePath;
    setWindowTitle(QStringLiteral("Rename Sequence File"));
    Label1->setText(QStringLiteral("Please enter new name for sequence"));
    // Only the name changes: the file keeps its folder and its extension.
    Text1->setText(libParsePath::parsePath(platform::fromStoredPath(sequencePath), 4));
}

// Hides the window and empties the box but leaves dialogMode alone. A new request must therefore
// set dialogMode before the window is shown, or OK would still act on the earlier one.
void Dialog::unload() {
    hide();
    Text1->clear();
}

void Dialog::CancelButton_Click() {
    unload();
}

// The order of the tests matters. The sequence tag is compared first, an empty dialogMode means a
// playback label, and any other text is taken as the old name of a fixture. With dialogMode "Par
// 1", for example, the last branch looks for the fixture called "Par 1".
void Dialog::OKButton_Click() {
    if (dialogMode == renameSequenceTag) {
        // Every refusal below is raised as an error, so one handler shows them all. The window
        // closes and the shortcuts are refreshed whether or not the rename worked.
        try {
            // A file of the show's own sequence folder, renamed to a bare name
            // in the folder it lies in.
            const QString from = miscGlobalFunctions::sequenceFileInShowFolder(originalName);
            if (from.isEmpty()) platform::raise(platform::ErrBadFileName, originalName);
            const QString name = Text1->text().trimmed();
            // The typed name is checked before it becomes part of a path, because the target is
            // built by plain joining.
            if (!platform::isSafeName(name)) platform::raise(platform::ErrBadFileName, name);
            // With the file "Sequences/Show/old.ZSQ" and the typed name "new", the target is
            // "new.ZSQ" in that same folder.
            const QString to =
                QFileInfo(from).absolutePath() + QLatin1Char('/') + name + QStringLiteral(".ZSQ");
            // QFile::rename would also refuse an existing target, but only by returning false;
            // testing first lets the operator read the real reason.
            if (QFileInfo::exists(to)) platform::raise(58, QStringLiteral("File already exists"));
            if (!QFile::rename(from, to))
                platform::raise(platform::ErrPathFileAccess, QStringLiteral("Path/File access error"));
        } catch (const std::exception& e) {
            platform::msgBox(QStringLiteral("Error Occured: ") + errorText(e));
        }
        unload();
        services::playbackFrame().refreshShortcuts(1, true);
    } else if (dialogMode.isEmpty()) {
        // Empty text is ignored here and the window stays open for another try.
        if (!Text1->text().isEmpty()) {
            if (playbackLabels.inRange(currentPlayback)) playbackLabels(currentPlayback) = Text1->text();
            showChanged = true;
            unload();
        }
    } else {
        const QString next = Text1->text().trimmed();
        // The duplicate test runs before anything is written. On a match the return leaves the
        // window, its text and dialogMode as they are, so the operator can correct the name and
        // press OK again.
        for (long f = fixtureName.lbound(); f <= fixtureName.ubound(); ++f) {
            if (fixtureName(f) == next) {
                platform::msgBox(
                    QStringLiteral("Each fixture must have a unique name, Please try different name, "
                                   "name already taken."));
                return;
            }
        }
        if (!Text1->text().isEmpty()) {
            if (channelFixtureName(currentStartChannel).trimmed() == dialogMode.trimmed())
                channelFixtureName(dialogIndex) = next;
            for (long j = 1; j <= fixtureName.ubound(); ++j) {
                if (fixtureName(j).trimmed() == dialogMode.trimmed()) {
                    fixtureName(j) = next;
                    // The programmer is told the fixture's number along with the new name. The
                    // loop stops at the first match, since fixture names are kept unique.
                    services::programmer().fixtureRenamed(int(j), next);
                    break;
                }
            }
        }
        dialogMode.clear();
        showChanged = true;
        unload();
    }
    // After unload() the window is already hidden, and setFormOnTop shows a window again only if
    // it was visible, so dropping the flag does not bring it back.
    Formontop::setFormOnTop(*this, Formontop::HWND_NOTOPMOST);
}

// ---- DialogConfirm ----

DialogConfirm& DialogConfirm::instance() {
    if (!theConfirm()) theConfirm() = new DialogConfirm();
    return *theConfirm();
}
bool DialogConfirm::exists() {
    return theConfirm() != nullptr;
}

DialogConfirm::DialogConfirm()
    : QWidget(nullptr, Qt::Tool | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint) {
    setObjectName(QStringLiteral("DialogConfirm"));
    setWindowTitle(QStringLiteral("Are You Sure?"));
    setFixedSize(px(6030), px(1140));
    darkGrey(*this);
    Dialoglabel = new QLabel(this);
    Dialoglabel->setObjectName(QStringLiteral("Dialoglabel"));
    Dialoglabel->setWordWrap(true);
    QFont f = Dialoglabel->font();
    f.setBold(true);
    Dialoglabel->setFont(f);
    whiteText(*Dialoglabel);
    Dialoglabel->setGeometry(px(120), px(60), px(4500), px(1000));
    OkButton = new QPushButton(QStringLiteral("OK"), this);
    OkButton->setObjectName(QStringLiteral("OkButton"));
    OkButton->setGeometry(px(4710), px(60), px(1215), px(375));
    cancelButton = new QPushButton(QStringLiteral("Cancel"), this);
    cancelButton->setObjectName(QStringLiteral("cancelButton"));
    cancelButton->setGeometry(px(4710), px(500), px(1215), px(375));
    connect(OkButton, &QPushButton::clicked, this, [this] { OkButton_Click(); });
    connect(cancelButton, &QPushButton::clicked, this, [this] { cancelButton_Click(); });
}

void DialogConfirm::setUpNewShow() {
    setWindowTitle(QStringLiteral("CorvantaDMX stage Lighting Controller"));
    Dialoglabel->setText(newShowQuestion);
}

void DialogConfirm::setUpClearPlayback() {
    setWindowTitle(QStringLiteral("Playback %1").arg(currentPlayback));
    Dialoglabel->setText(clearQuestion);
}

void DialogConfirm::unload() {
    hide();
}

void DialogConfirm::cancelButton_Click() {
    unload();
}

// The label's text decides the command, so the set-ups must use the two question constants
// unchanged; with other text OK does nothing. An error while clearing a playback skips unload(),
// which leaves the question on screen.
void DialogConfirm::OkButton_Click() {
    const QString q = Dialoglabel->text();
    try {
        if (q == newShowQuestion) {
            // clearConfig hides the window itself, so this branch has no unload().
            clearConfig(false);
        } else if (q == clearQuestion) {
            services::playbackFrame().clearSequenceInChaser(currentPlayback);
            if (Main::exists()) Main::instance().updateSequenceDetails(QString());
            services::playbackFrame().hidePlayback(currentPlayback);
            // Moves on to playback 1 only after the old number has been used to clear and hide its
            // playback. The refresh and the name lookup below then work with the new current
            // playback.
            currentPlayback = 1;
            services::buttonScreen().refreshCurrentlyPlaying();
            if (const auto name = services::programmer().returnSequenceNameForCurrentChaser();
                name && Main::exists())
                Main::instance().cmdAllPlaybacks->setText(*name);
            unload();
        }
    } catch (const std::exception& e) {
        platform::msgBox(QStringLiteral("Error clearing sequence ") + errorText(e));
    }
}

// Output of the earlier show is ended and the channels are cleared before the show state is reset.
// Saving and rebuilding the windows come after the reset, so they work from the emptied show.
void DialogConfirm::clearConfig(bool keepShowName) {
    showio::endEarlierShowsOutput();
    showio::clear(1, numberOfChannels, true);
    showreset::resetShow();
    hide();
    if (!keepShowName) {
        showFileName = QStringLiteral("newConfiguration.ZCF");
        showName = QStringLiteral("newConfiguration");
        showChanged = true;
        // A new show must not keep the path of the file loaded before it, so the path is cleared
        // along with the names.
        showio::showFilePath().clear();
    }
    // For a new show the flags are true, true, false; when the name is kept all three are false.
    showio::saveConfiguration(!keepShowName, !keepShowName, false);
    services::presetModel().makePaletteFolders();
    services::playbackFrame().refreshShortcuts(1, true);
    // The stage plot is closed and opened again after the reset, so that it is shown anew for the
    // emptied show.
    services::appShell().unloadWindow(win::stagePlot);
    services::appShell().showWindow(win::stagePlot);
    // Slots without a light class are skipped, as there is nothing to search for channels in them.
    for (long k = lightClasses.lbound(); k <= lightClasses.ubound(); ++k)
        if (!lightClasses.isEmpty(k)) lightClasses(k).findColorGoboDimmerChannels();
    services::appShell().playbackMode();
    services::appShell().programmingMode();
    services::appShell().switchSoftwareMode();
    services::programmer().newPlayback();
    miscGlobalFunctions::showStatusText(QStringLiteral("CorvantaDMX DMX Software ") + showio::versionText() +
                                        QStringLiteral(" || Show Name: ") +
                                        libParsePath::parsePath(showFileName, 4));
    services::presetModel().createPalettes();
    services::paletteWindow().showColourPage();
    // The pages of the show's buttons are deleted only when the operator says so.
    const QString pages =
        platform::findCaseInsensitive(platform::inProgramFolder(QStringLiteral("Sequences/")) + showName);
    // The question is asked only when the folder exists and holds something. With a missing or
    // empty folder the pages are deleted without asking.
    if (QFileInfo(pages).isDir() && !QDir(pages).isEmpty()) {
        const int a = platform::msgBox(QStringLiteral("Delete all sequence pages and buttons of the show ") +
                                           showName + QStringLiteral("?"),
                                       platform::vbYesNo | platform::vbQuestion);
        if (a == platform::vbYes) services::buttonScreen().deleteAllPages();
    } else {
        services::buttonScreen().deleteAllPages();
    }
    miscGlobalFunctions::writeIniValue(miscGlobalFunctions::settingsFile(), QStringLiteral("Visualizer"),
                                       QStringLiteral("Disconnect"), QStringLiteral("False"));
    unload();
}
