/*
 * Carries out the commands behind the console window's menus, labels and boxes.
 * installConsoleMenus connects them once per window; from then on a click runs one of the free
 * functions here, which looks up its windows and services afresh through their instances and hands
 * the work over. The menus are of two kinds: fixed ones built once, and lists of playbacks and
 * layers that are cleared and filled again from the present state. Playback, step and toolbar
 * numbers count from 1, and a step of 0 stands for the current step.
 */
#include "shell/ConsoleMenus.h"
#include "core/frmWorkingDialog.h"
#include "core/services/AppShell.h"
#include "core/services/PaletteWindow.h"
#include "core/services/PresetModel.h"

#include "core/Dialog.h"
#include "core/ErrorReport.h"
#include "core/Formontop.h"
#include "core/Main.h"
#include "core/Progress.h"
#include "core/WindowNames.h"
#include "core/ZLC1.h"
#include "core/services/PlaybackFrame.h"
#include "core/services/Programmer.h"
#include "core/services/Scheduler.h"
#include "core/services/StagePlot.h"
#include "dmxio/DmxMain.h"
#include "dmxio/frmDmxTiming.h"
#include "dmxio/outdll.h"
#include "fixtures/Light_Editor.h"
#include "platform/Colour.h"
#include "platform/Dialogs.h"
#include "platform/Error.h"
#include "platform/ProgramFolder.h"
#include "platform/Twips.h"
#include "playback/engine/frmCommandViewer.h"
#include "playback/engine/frmKeyPad.h"
#include "playback/engine/frmPlayBackControl.h"
#include "playback/engine/frmShowPresetData.h"
#include "playback/frame/frmPlayBackManager.h"
#include "programmer/Colorpick.h"
#include "shell/WindowRouter.h"
#include "shell/frmTop.h"

#include <QAction>
#include <QCursor>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <algorithm>

using namespace ZLC1;

namespace shell {

namespace {
// The pointer to member picks which question the one shared dialog asks, so the set-up has to run
// before the dialog appears. show() returns at once: code after a call to this cannot assume an
// answer, and the work belongs to the dialog's own handlers.
void showConfirm(void (DialogConfirm::*setUp)()) {
    DialogConfirm& d = DialogConfirm::instance();
    (d.*setUp)();
    d.show();
    d.raise();
    Formontop::setFormOnTop(d, Formontop::HWND_TOPMOST);
}
} // namespace

void clearall_Click() {
    showConfirm(&DialogConfirm::setUpNewShow);
}

void clearsequence_Click() {
    // The programmed events go only when the operator confirms (the dialog's OK).
    showConfirm(&DialogConfirm::setUpClearPlayback);
}

// Works in stages: collect the names of the matrix's fixtures, ask, remove them by name, refresh,
// then wipe the matrix fields from fixtures that still carry the name. An exception ends it where
// it stands, so fixtures already removed stay removed and matrixToDelete keeps its value.
void ClkDeleteMatrix_Click() {
    Main& console = Main::instance();
    try {
        const QString matrix = console.matrixToDelete;
        // The names are gathered before anything is removed, so the removal loop depends neither
        // on fixture indexes nor on numberOfFixtures staying as they were.
        QStringList pixels;
        for (long i = 1; i <= numberOfFixtures; ++i)
            if (fixtureMatrixName(i) == matrix && fixtureIsMatrix(i) == QLatin1String("YesMatrix"))
                pixels << fixtureName(i);
        // Even a show of one fixture is cleared only after the question.
        if (platform::msgBox(QStringLiteral("ARE YOU SURE YOU WANT TO REMOVE CURRENT MATRIX: ") +
                                 matrix.trimmed(),
                             platform::vbYesNo) != platform::vbYes)
            return;
        // With one fixture or none, the whole configuration is cleared instead of a removal by
        // name, and the function ends before it reaches the programmer.
        if (numberOfFixtures < 2) {
            DialogConfirm::instance().clearConfig(true);
            console.matrixToDelete.clear();
            return;
        }
        auto& programmer = services::programmer();
        // One successful removal is enough to set this. In the loop the call stands to the left of
        // ||, so it is made for every name; with the operands swapped, the first success would
        // short-circuit the rest and leave those pixels in the show.
        bool removed = false;
        for (const QString& name : pixels)
            removed = programmer.removeAFixture(name) || removed;
        // When nothing was removed, the refresh and the wiping are skipped and matrixToDelete
        // stays set.
        if (!removed) return; // the removal comes with the programmer
        programmer.refreshAfterRemoveAFixture();
        // The count is read again here because the removals may have changed it. What this finds
        // are fixtures left in the list under the matrix's name, such as one whose removal
        // returned false; they become ordinary fixtures with no matrix, column or row.
        for (long i = 1; i <= numberOfFixtures; ++i) {
            if (fixtureMatrixName(i).trimmed() != matrix.trimmed()) continue;
            fixtureIsMatrix(i).clear();
            fixtureMatrixName(i).clear();
            fixtureMatrixColumn(i) = 0;
            fixtureMatrixRow(i) = 0;
        }
        console.matrixToDelete.clear();
    } catch (const std::exception& e) {
        // Unloaded before the message box opens, so that an interrupted removal does not leave the
        // working dialog standing behind the error.
        frmWorkingDialog::unload();
        platform::msgBox(QStringLiteral("remove Fixture: ") + errorText(e));
    }
}

// The two questions differ in weight: No to the backup goes on to the second question, while No to
// the second ends the command. A backup made after the first Yes remains even if the regeneration
// is then declined.
void clkRefreshSequences_Click() {
    if (platform::msgBox(QStringLiteral("Would you like to Backup current show before you alter sequences?"),
                         platform::vbYesNo) == platform::vbYes)
        Main::instance().backUpConfiguration(false);
    if (platform::msgBox(
            QStringLiteral("Are you sure you would like to Regenerate All assigned Sequences with "
                           "Palette Preset Data."),
            platform::vbYesNo) != platform::vbYes)
        return;
    // The master tick runs again however the regeneration ends.
    struct TickBack {
        // Runs on each way out of the function from here on. It switches the tick on outright and
        // does not restore an earlier state, which is why the object is declared only after both
        // questions: declining must leave the tick untouched.
        ~TickBack() {
            if (Progress* p = progress) p->hide();
            services::playbackFrame().setTickEnabled(true);
        }
        // Stays null until the window has been fetched, and turns null again if that window is
        // destroyed during the run; in both cases the destructor skips the hide and still starts
        // the tick.
        QPointer<Progress> progress;
    } tickBack;
    Progress& progress = Progress::instance();
    tickBack.progress = &progress;
    // Entries above 512 are not looked at. With an upper bound of 40 the loops cover 1 to 40, with
    // 1000 they stop at 512.
    const long top = std::min<long>(512, shortcutSequences.ubound());
    int assigned = 0;
    for (long j = 1; j <= top; ++j)
        if (!shortcutSequences(j).isEmpty()) ++assigned;
    // With three assigned entries the maximum is 4 and the bar ends at 3. The extra one also
    // matters when none is assigned: the maximum is then 1, where a range of 0 to 0 would make Qt
    // show a busy indicator.
    progress.ProgressBar1->setMaximum(assigned + 1);
    progress.ProgressBar1->setValue(0);
    progress.show();
    services::playbackFrame().setTickEnabled(false);
    // The try encloses the whole loop, so the first sequence that throws ends the run: files
    // before it stay altered, those after it are not reached.
    try {
        for (long j = 1; j <= top; ++j) {
            const QString entry = shortcutSequences(j);
            if (entry.isEmpty()) continue;
            // The last four characters are cut as the extension, whatever they are: "Chase.abc"
            // gives Sequences/Chase.UQF. An entry without a dot and three-letter ending would lose
            // part of its name. The path goes into the shared currentFilePath, which still holds
            // the last file's path after the run.
            currentFilePath = platform::inProgramFolder(QStringLiteral("Sequences/")) +
                              entry.left(entry.size() - 4) + QStringLiteral(".UQF");
            services::presetModel().alterSequenceFileUsingPresetData(currentFilePath);
            progress.ProgressBar1->setValue(progress.ProgressBar1->value() + 1);
            progress.Label1->setText(QStringLiteral("Updating the Sequence Information... Please Wait."));
        }
    } catch (const std::exception& e) {
        platform::msgBox(QStringLiteral("Error Regenerating Sequences: ") + errorText(e));
    }
}

void Fixture_Editor_Click() {
    // The visualizer is unloaded before the editor comes up. Editing a library fixture and
    // creating a profile both start through this function, so the same holds for them.
    services::appShell().unloadWindow(win::visualizer);
    Light_Editor& editor = Light_Editor::instance();
    editor.setEnabled(true);
    editor.show();
    editor.raise();
    editor.activateWindow();
    editor.setFocus();
}

void editFixtureFromLibrary() {
    // The editor has to be up and enabled first; its own command then runs on that same instance.
    Fixture_Editor_Click();
    Light_Editor::instance().Edit_Fixture_Click();
}

void createNewFixtureProfile() {
    Fixture_Editor_Click();
    Light_Editor::instance().clkCreateNewFixtureProfile_Click();
}

// The blackout state is read from the label's BackStyle property, 1 meaning on. A property that
// was never set converts to 0, so it counts as not blacked out, and so does a console that does
// not exist, for which instance() is not called.
bool consoleBlackedOut() {
    return Main::exists() && Main::instance().lblBlackout->property("BackStyle").toInt() == 1;
}

void lblBlackout_Click() {
    try {
        QLabel* label = Main::instance().lblBlackout;
        // The new state is the opposite of what the label holds, so whatever else changes
        // BackStyle also changes what the next click does.
        const bool blackOut = !consoleBlackedOut();
        // Opaque shows the label's red back colour: the grand blackout is on.
        label->setProperty("BackStyle", blackOut ? 1 : 0);
        label->setAutoFillBackground(blackOut);
        QPalette p = label->palette();
        // These colour numbers carry red in the lowest byte: 0xC0 is red 192, and 0x80FF is red
        // 255 with green 128, an orange text.
        p.setColor(QPalette::Window, platform::toQColor(0xC0));
        p.setColor(QPalette::WindowText, platform::toQColor(blackOut ? 0x80FF : 0xFFFFFF));
        label->setPalette(p);
        services::playbackFrame().blackOutPlaybacks(blackOut);
        services::scheduler().recordEvent(QStringLiteral("Not Apllicable"),
                                          blackOut ? QStringLiteral("Blackout Playback")
                                                   : QStringLiteral("Restore Blackout"));
    } catch (const std::exception&) {
    }
}

void showDmxTiming() {
    // The dialog deletes itself on closing, and the QPointer then turns null, so a later call does
    // not touch a dead window. One still open is closed and replaced, which makes the new dialog
    // take the interface that is first in the collection now.
    static QPointer<frmDmxTiming> open;
    if (open) open->close();
    auto& interfaces = DmxMain::dmxDongleCollection();
    clsKestromDongle* first = interfaces.empty() ? nullptr : interfaces.front().get();
    auto* dialog = new frmDmxTiming(first ? 1 : 0, first);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    open = dialog;
    dialog->show();
    Formontop::setFormOnTop(*dialog, Formontop::HWND_TOPMOST);
}

void rebuildLayerList() {
    QMenu* list = Main::instance().clkLayerList;
    // clear() deletes the actions the menu owns, and their connections go with them, so repeated
    // rebuilding does not pile up handlers.
    list->clear();
    const QString shown = services::stagePlot().currentFixtureLayer();
    // The helper may capture by reference because it is used only during this call. The triggered
    // handler outlives it and therefore holds its own copy of the caption.
    auto add = [&](const QString& caption) {
        QAction* a = list->addAction(caption);
        a->setCheckable(true);
        a->setChecked(caption == shown);
        QObject::connect(a, &QAction::triggered, list,
                         [caption] { frmTop::instance().clkLayerList_Click(caption); });
    };
    add(QStringLiteral("View 1"));
    for (long k = 1; k <= viewNames.ubound(); ++k)
        if (!viewNames(k).trimmed().isEmpty()) add(viewNames(k));
}

// Writes only to a step that exists: with three steps, step 4 is ignored, as is an unknown
// playback or a current step below 1. The scene-name box calls this with step 0 on textChanged,
// which Qt also emits when code sets the text, not just when the operator types.
void setSceneName(int playbackNumber, int stepNumber, const QString& name) {
    frmPlayBackControl* p = frmPlayBackManager::instance().findPlayback(playbackNumber);
    if (!p) return;
    const int step = stepNumber == 0 ? p->returnMyCurrentStep() : stepNumber;
    if (step < 1 || step > p->giveMeMaxStep() || !p->sceneNames.inRange(step)) return;
    p->sceneNames(step) = name;
}

void txtfadeTime_Click(int box) {
    Main& console = Main::instance();
    frmKeyPad& pad = frmKeyPad::instance();
    // The keypad is placed back from the console's bottom right corner. At 15 twips per pixel the
    // margins of 650 and 350 twips come to about 43 and 23 pixels, on top of the keypad's own
    // size.
    const QPoint corner = console.mapToGlobal(QPoint(console.width(), console.height()));
    QPoint at = corner - QPoint(platform::twipsToPixels(650) + pad.width(),
                                platform::twipsToPixels(350) + pad.height());
    // A console strip lower than the keypad would have it over the blackout:
    // then the keypad stands on the strip, clear of all its controls.
    const QRect blackout(console.cmdBlackout->mapToGlobal(QPoint(0, 0)), console.cmdBlackout->size());
    if (QRect(at, pad.size()).intersects(blackout)) {
        const QRect screen = console.screen()->availableGeometry();
        // The height of the title bar, which is 0 as long as the keypad has no window frame yet.
        // It is added to the screen's top as the lower limit for y, so that moving the keypad
        // above the console does not push its title bar off the screen.
        const int title = pad.geometry().top() - pad.frameGeometry().top();
        at.setY(std::max(console.mapToGlobal(QPoint(0, 0)).y() - pad.height() - 2, screen.top() + title));
    }
    frmKeyPad::openFor(QStringLiteral("txtfadeTime"), box, at);
}

namespace {
// A click on a time box of the console opens the keypad for that box.
class TimeBoxClicks : public QObject {
  public:
    using QObject::QObject;
    // Matches the sender by pointer, and its index in the array becomes the box number for the
    // keypad. The event is passed on afterwards, so the edit box still handles the release itself.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::MouseButtonRelease) {
            const auto& boxes = Main::instance().txtfadeTime;
            for (size_t i = 0; i < boxes.size(); ++i)
                if (boxes[i] == watched) txtfadeTime_Click(int(i));
        }
        return QObject::eventFilter(watched, event);
    }
};
} // namespace

// The Advanced menu's list of every playback (hidden ones too): choosing
// one opens its window.
void addPlaybackWindowsMenu(Main& console) {
    QMenu* list = console.Prefrences->addMenu(QStringLiteral("Playback Windows"));
    list->setObjectName(QStringLiteral("clkPlaybackWindows"));
    // Filled each time the menu is about to open, so playbacks added, removed or renamed since the
    // last time show correctly.
    QObject::connect(list, &QMenu::aboutToShow, list, [list] {
        list->clear();
        const frmPlayBackManager& frame = frmPlayBackManager::instance();
        for (int i = 1; i <= frame.DocumentCount; ++i) {
            frmPlayBackControl* p = frame.slot(i);
            // A slot may hold no playback, so the count is an upper limit for the loop and not the
            // number of entries.
            if (!p) continue;
            const int n = p->myPlaybackNumber;
            QAction* a = list->addAction(QStringLiteral("Playback ") + QString::number(n) +
                                         QStringLiteral(" (") + p->PlaybackAlias + QLatin1Char(')'));
            // The handler keeps the number, not the pointer: the playback may be gone when the
            // entry is chosen, and the fresh lookup then finds nothing and does nothing.
            QObject::connect(a, &QAction::triggered, list, [n] {
                if (frmPlayBackControl* q = frmPlayBackManager::instance().findPlayback(n))
                    q->showPlaybackWindow();
            });
        }
    });
}

// The port-mapped DMX card's maintenance: a file loaded into its memory, or
// its memory erased.
void addPortCardMenu(Main& console) {
    QMenu* card = console.Prefrences->addMenu(QStringLiteral("Port DMX Card"));
    card->setObjectName(QStringLiteral("clkPortCard"));
    // Runs again for each command, so a changed setting or card is noticed without rebuilding the
    // menu. The port access has to be set from the settings before detection; a result below 256
    // counts as no card. The handlers copy this lambda because they outlive the function.
    auto found = [] {
        outdll::usePortAccessFromSettings();
        if (outdll::detectPortCard() >= 256) return true;
        platform::msgBox(QStringLiteral("No port DMX card was found."));
        return false;
    };
    QAction* upload = card->addAction(QStringLiteral("Upload Card File..."));
    upload->setObjectName(QStringLiteral("clkUploadCardFile"));
    QObject::connect(upload, &QAction::triggered, card, [found] {
        if (!found()) return;
        const QString path = platform::openFileDialog(
            QStringLiteral("Upload Card File"), platform::programFolder(), QStringLiteral("All Files (*)"));
        if (path.isEmpty()) return;
        try {
            outdll::uploadCardFile(path);
        } catch (const platform::Error& e) {
            platform::msgBox(QStringLiteral("Error uploading card file: ") + e.description());
        }
    });
    QAction* erase = card->addAction(QStringLiteral("Erase Card Memory"));
    erase->setObjectName(QStringLiteral("clkEraseCard"));
    QObject::connect(erase, &QAction::triggered, card, [found] {
        if (!found()) return;
        if (platform::msgBox(QStringLiteral("Erase the memory of the port DMX card?"), platform::vbYesNo) !=
            platform::vbYes)
            return;
        outdll::eraseAll();
    });
}

// The console's Scheduler command: the schedule window on top, under the
// button screen, across the screen.
void schedulerclick_Click() {
    frmTop::instance().cmdPlaybackMode_Click();
    services::appShell().showWindow(win::scheduler);
    QWidget* w = windowByName(win::scheduler);
    if (!w) return;
    Formontop::setFormOnTop(*w, -1);
    const QRect screen = w->screen() ? w->screen()->geometry() : QRect(0, 0, 1024, 768);
    // The fallback when there is no button screen: the window then starts at the top of the screen
    // instead of below the buttons.
    int top = screen.top();
    if (QWidget* buttons = windowByName(win::buttonScreen))
        top = buttons->mapToGlobal(QPoint(0, 0)).y() + buttons->height();
    const int left = Main::instance().mapToGlobal(QPoint(0, 0)).x();
    // On a screen of 1920 by 1080 at 15 twips per pixel this gives 1920 - 6 = 1914 wide and 248
    // high. The left edge is the console's, not the screen's.
    w->setGeometry(left, top, screen.width() - int(100 / platform::screenTwipsPerPixelX()),
                   int(0.23 * screen.height()));
}

namespace {
// The console's hidden toolbar, reached from the top bar's Tools menu: each
// entry is one of its buttons, handed on through the frame as a toolbar click.
void addToolbarMenu(Main& console) {
    QMenu* bar = console.Prefrences->addMenu(QStringLiteral("Console Toolbar"));
    bar->setObjectName(QStringLiteral("clkToolbar1"));
    // The list counts from 0 and the toolbar's buttons from 1, so the first entry is named
    // Toolbar1_1 and forwards button 1.
    for (int i = 0; i < console.Toolbar1.size(); ++i) {
        QAction* a = bar->addAction(console.Toolbar1[i]);
        a->setObjectName(QStringLiteral("Toolbar1_%1").arg(i + 1));
        QObject::connect(a, &QAction::triggered, bar,
                         [button = i + 1] { frmPlayBackManager::instance().forwardToolbarClick(button); });
    }
}
} // namespace

void installConsoleMenus() {
    Main& console = Main::instance();
    // The mark sits on the window itself, so a newly created console gets its own connections.
    // Without it a second call would connect everything twice, and one click would run its command
    // twice.
    if (console.property("shellMenus").toBool()) return; // connected once per window
    console.setProperty("shellMenus", true);
    // Looks the action up by object name and skips it silently if the console has none, so
    // renaming an action disconnects its command without an error. The console is the connection's
    // context, which ends the connection when the window is destroyed.
    auto on = [&console](const char* name, void (*command)()) {
        if (auto* a = console.findChild<QAction*>(QLatin1String(name)))
            QObject::connect(a, &QAction::triggered, &console, [command] { command(); });
    };
    on("clearall", clearall_Click);
    on("clearsequence", clearsequence_Click);
    on("Fixture_Editor", Fixture_Editor_Click);
    on("clkRefreshSequences", clkRefreshSequences_Click);
    on("clkDmxTiming", showDmxTiming);
    if (auto* a = console.findChild<QAction*>(QStringLiteral("schedulerclick"))) {
        a->setEnabled(true);
        QObject::connect(a, &QAction::triggered, &console, [] { schedulerclick_Click(); });
    }
    addPlaybackWindowsMenu(console);
    addToolbarMenu(console);
    addPortCardMenu(console);
    QObject::connect(console.ClkDeleteMatrix, &QAction::triggered, &console, [] { ClkDeleteMatrix_Click(); });
    // The matrix window, shown and top-most.
    if (auto* a = console.findChild<QAction*>(QStringLiteral("clkViewVeskoPixel"))) {
        a->setEnabled(true);
        QObject::connect(a, &QAction::triggered, &console, [] {
            services::appShell().showWindow(win::matrixWindow);
            if (QWidget* w = windowByName(win::matrixWindow)) Formontop::setFormOnTop(*w, -1);
        });
    }
    // The colour picker on the fixture's mixing channels: red, green and
    // blue where it has them, else cyan, magenta and yellow.
    {
        QAction* pick = console.editfixture->addAction(QStringLiteral("Color Pallette"));
        pick->setObjectName(QStringLiteral("clkColorPick"));
        QObject::connect(pick, &QAction::triggered, &console, [] {
            // The mode has to be set before captionsForMode, and is worked out on each click
            // because the current fixture may have changed.
            programmer::colorPickMode() = programmer::colorPickModeForCurrentFixture();
            programmer::Colorpick& w = programmer::Colorpick::instance();
            w.captionsForMode();
            services::appShell().showWindow(win::colorPicker);
            w.raise();
        });
    }
    // The step events of the running current playback, when it has any.
    if (auto* a = console.findChild<QAction*>(QStringLiteral("clkShowPresetData"))) {
        a->setEnabled(true);
        QObject::connect(a, &QAction::triggered, &console, [] {
            frmShowPresetData& w = frmShowPresetData::instance();
            if (w.updateGridData(false)) w.show();
        });
    }
    // CMD edits the command of the current playback's current step.
    QObject::connect(console.cmdShowProperties, &QPushButton::clicked, &console, [] {
        if (frmPlayBackManager::instance().findPlayback(currentPlayback))
            frmCommandViewer::open(QCursor::pos());
    });
    // One filter serves all the time boxes, and the console owns it as its parent.
    auto* clicks = new TimeBoxClicks(&console);
    for (QLineEdit* box : console.txtfadeTime)
        box->installEventFilter(clicks);
    // The scene-name box names the current step of the current playback.
    QObject::connect(console.txtSequenceDetails, &QLineEdit::textChanged, &console,
                     [](const QString& text) { setSceneName(currentPlayback, 0, text); });
}

} // namespace shell
