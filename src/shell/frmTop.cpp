// The top bar's window, its load, its command buttons and menus, blackout,
// the clock and the control-wing light. The software modes and the layout
// over the displays are in frmTopModes.cpp, the view buttons in frmTopViews.cpp.
#include "shell/frmTop.h"
#include "buttons/frmSequenceShortcuts.h"
#include "core/services/ButtonScreen.h"
#include "core/services/PaletteWindow.h"
#include "effects/frmFogControl.h"
#include "palettes/frmPalettes.h"
#include "shell/WindowRouter.h"
#include "shell/frmSequenceWizard.h"

#include "core/Dialog.h"
#include "core/Formontop.h"
#include "core/Main.h"
#include "core/MidiService.h"
#include "core/ShowIO.h"
#include "core/WindowNames.h"
#include "core/ZLC1.h"
#include "core/libParsePath.h"
#include "core/miscGlobalFunctions.h"
#include "core/services/AppShell.h"
#include "core/services/PlaybackFrame.h"
#include "patch/fixture.h"
#include "platform/Colour.h"
#include "platform/Dialogs.h"
#include "platform/Files.h"
#include "platform/InputCodes.h"
#include "platform/ProgramFolder.h"
#include "platform/Twips.h"
#include "platform/WidgetLook.h"
#include "playback/frame/PlaybackRouting.h"
#include "shell/ConsoleMenus.h"
#include "shell/Feedback.h"
#include "shell/TopBarGeometry.h"
#include "shell/UpdateCheck.h"
#include "shell/frmAbout.h"
#include "shell/frmBackupRestore.h"
#include "shell/frmPreferences.h"

#include <QAction>
#include <QDateTime>
#include <QDesktopServices>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QUrl>

using namespace topbar;

namespace {

// The one bar of the program. Only instance() sets it and nothing here puts it back to null, so
// once the bar is built exists() stays true.
frmTop* theBar = nullptr;

// Right clicks on a view button reach the bar as a mouse-up with button 2.
class RightClickFilter : public QObject {
  public:
    // The bar is the filter's QObject parent, so the filter is deleted along with it and needs no
    // owner of its own.
    RightClickFilter(frmTop* bar, int index) : QObject(bar), bar_(bar), index_(index) {}
    // Returning true swallows both the right press and the right release, so the button itself
    // never sees them; the action runs on the release alone. Left clicks return false here and
    // reach cmdLayers_MouseUp through the button's clicked signal, with button 1.
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() != QEvent::MouseButtonRelease && e->type() != QEvent::MouseButtonPress) return false;
        auto* m = static_cast<QMouseEvent*>(e);
        if (m->button() != Qt::RightButton) return false;
        if (e->type() == QEvent::MouseButtonRelease) bar_->cmdLayers_MouseUp(index_, 2);
        return true;
    }

  private:
    frmTop* bar_;
    int index_;
};

// Mouse-down on a bar button with the button pressed (1 left, 2 right).
class MouseDownFilter : public QObject {
  public:
    // One filter is made for each command button, and it carries the same index that cmdTop_Click
    // gets. As a child of the bar it is deleted with the bar.
    MouseDownFilter(frmTop* bar, int index) : QObject(bar), bar_(bar), index_(index) {}
    // The result is always false, so the button still handles the press and sends its click
    // afterwards. A left click on a command button therefore reaches the bar twice: first
    // cmdTop_MouseDown, then cmdTop_Click. Any button other than the right one is passed on as 1.
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::MouseButtonPress)
            bar_->cmdTop_MouseDown(index_, static_cast<QMouseEvent*>(e)->button() == Qt::RightButton ? 2 : 1);
        return false;
    }

  private:
    frmTop* bar_;
    int index_;
};

const QString productSite = QStringLiteral("https://corvanta.example.org/");
const QString helpFolder = QStringLiteral("Help");

} // namespace

// The bar is built on the first call. The pointer is stored before Form_Load runs, so code that
// Form_Load reaches can call instance() and gets this same bar. The constructor runs before that,
// so it must not call instance(), or it would start building a second bar.
frmTop& frmTop::instance() {
    if (!theBar) {
        theBar = new frmTop;
        theBar->Form_Load();
    }
    return *theBar;
}

// Lets a caller ask for the bar without building it, which instance() would do; resetShow below
// depends on that.
bool frmTop::exists() {
    return theBar != nullptr;
}

// Paints the button in a packed colour and keeps that colour in the "themecolor" property, where
// theme() reads it back. The blackout button uses this stored colour as its state, so its colour
// must change through here and not through a palette. A null button is skipped.
void frmTop::setTheme(QPushButton* b, int colour) {
    if (!b) return;
    // The panel sets its buttons' themes on every refresh and at presses and
    // beats: the button draws its flat face itself, so a change only repaints.
    b->setProperty("themecolor", colour);
    // Red is in the lowest byte, then green, then blue: 255 is pure red, not blue.
    const int r = colour & 0xFF, g = (colour >> 8) & 0xFF, bl = (colour >> 16) & 0xFF;
    // Weighted brightness, with weights that add up to 1000, so the limit is 128 out of 255. Pure
    // red gives 255 * 299 = 76245, which is dark and gets white text; pure green gives 255 * 587 =
    // 149685 and gets black text.
    const bool dark = r * 299 + g * 587 + bl * 114 < 128000;
    platform::LookButton::Look look(platform::toQColor(colour), dark ? Qt::white : Qt::black,
                                    QColor(0x20, 0x20, 0x20), 1, QColor(0x7a, 0x7a, 0x7a));
    // "Tools" lies over the right half of the wider patch button: its
    // caption starts at the left so the whole word shows.
    if (b->property("captionFromLeft").toBool()) look.captionIndent = 6;
    platform::setFlatFace(b, look);
}

// Reads back what setTheme stored. A null button, or one that never had a theme, gives 0, which is
// also the packed value of black.
int frmTop::theme(const QPushButton* b) {
    return b ? b->property("themecolor").toInt() : 0;
}

// Builds the widgets at fixed design positions, with their signals and menus. Form_Load then fits
// them to the screen, so a widget added here also needs its place in the row settled there, or it
// keeps its design height and top.
frmTop::frmTop() : QWidget(nullptr) {
    setObjectName(QStringLiteral("frmTop"));
    setWindowFlags(Qt::FramelessWindowHint);
    setFocusPolicy(Qt::StrongFocus);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::black);
    setPalette(pal);
    setAutoFillBackground(true);
    resize(px(14760), px(1110));

    QFont big(QStringLiteral("Arial"), 12);
    big.setBold(true);
    cmdPlaybackMode = new QPushButton(QStringLiteral("Playback Mode"), this);
    cmdPlaybackMode->setObjectName(QStringLiteral("cmdPlaybackMode"));
    cmdPlaybackMode->setToolTip(QStringLiteral("Show sceen that shows the programmed buttons"));
    cmdPlaybackMode->setGeometry(px(30), px(45), px(7455), px(450));
    cmdProgramingMode = new QPushButton(QStringLiteral("Programming Mode"), this);
    cmdProgramingMode->setObjectName(QStringLiteral("cmdProgramingMode"));
    cmdProgramingMode->setToolTip(
        QStringLiteral("Go to screen that allows the programming of a button or live scene manipulation"));
    cmdProgramingMode->setGeometry(px(7530), px(60), px(7185), px(450));
    for (QPushButton* b : {cmdPlaybackMode, cmdProgramingMode}) {
        b->setFont(big);
        setTheme(b, grey);
    }
    connect(cmdPlaybackMode, &QPushButton::clicked, this, [this] { cmdPlaybackMode_Click(); });
    connect(cmdProgramingMode, &QPushButton::clicked, this, [this] { cmdProgramingMode_Click(); });

    struct Command {
        int index;
        int left, width;
        const char* caption;
        const char* tip;
    };
    // The index is the command's number in cmdTop_Click, not its place from left to right: "Patch"
    // is the third button but number 5. The table must hold each number from 0 to 9 once, since
    // Form_Load goes through cmdTop without testing for null. Its order also decides which of two
    // overlapping buttons lies on top.
    for (const Command& c :
         {Command{0, 45, 780, "Close", "Close Program"}, Command{2, 810, 780, "New", "New Light Show"},
          Command{5, 1590, 780, "Patch", "Patch and add FIxtures"}, Command{1, 2355, 780, "Tools", "Tools"},
          Command{3, 3120, 690, "Load", "Load light show/Configuration from LOCAL file"},
          Command{4, 3810, 690, "Save", "Save Current Light Show/Configuration to LOCAL File"},
          Command{7, 4485, 780, "Backup", "Backup Current Show"}, Command{6, 5250, 780, "3D", "3D Viewer"},
          Command{8, 6030, 780, "Settings", "Settings "}, Command{9, 6795, 645, "Help", "Help Options"}}) {
        auto* b = new QPushButton(QLatin1String(c.caption), this);
        b->setObjectName(QStringLiteral("cmdTop%1").arg(c.index));
        b->setToolTip(QLatin1String(c.tip));
        b->setGeometry(px(c.left), px(555), px(c.width), px(450));
        // Must come before setTheme, which reads this property while it builds the look; set
        // later, the caption would stay centred until the next theme change.
        if (c.index == 5) b->setProperty("captionFromLeft", true);
        setTheme(b, darkGrey);
        // The click comes long after the table is gone, so the lambda holds its own copy of the
        // number.
        const int index = c.index;
        connect(b, &QPushButton::clicked, this, [this, index] { cmdTop_Click(index); });
        b->installEventFilter(new MouseDownFilter(this, index));
        cmdTop[size_t(c.index)] = b;
    }

    // This first view button is the pattern for the other twenty: Form_Load copies its tooltip and
    // geometry, and gives all of them, this one included, their theme and click handling.
    cmdLayers[0] = new QPushButton(QStringLiteral("View 1"), this);
    cmdLayers[0]->setObjectName(QStringLiteral("cmdLayers0"));
    cmdLayers[0]->setToolTip(QStringLiteral("Layer for Fixture Layout"));
    cmdLayers[0]->setGeometry(px(7530), px(555), px(900), px(450));

    struct Tool {
        // Address of the bar's own member, so that the loop can store each new button in the right
        // one.
        QPushButton** button;
        const char* name;
        const char* caption;
        const char* tip;
        int left;
    };
    for (const Tool& t :
         {Tool{&cmdClealAll, "cmdClealAll", "Clear All", "Keyboard Shortcut is Escape + SHift Button", 7560},
          Tool{&cmdReleasePage, "cmdReleasePage", "Release Page", "Release all buttons on this page", 8460},
          Tool{&cmdCreateButtonGroup, "cmdCreateButtonGroup", "Group Buttons",
               "Create a button group by clicking this button and then drawing the group on the page below. "
               "This will allow you to create a visual cue list.",
               9360},
          Tool{&cmdResetPage, "cmdResetPage", "Reset Page",
               "Reset all button positions and delete button groups on this page.", 10260},
          Tool{&cmdButtonMode, "cmdButtonMode", "Default Mode",
               "This changes the button mode when pressed, three modes are available. Default, Release "
               "always, "
               "and Stack always.",
               11160},
          Tool{&cmdButtonWizard, "cmdButtonWizard", "Button Wizard", "", 12060},
          Tool{&cmdMasterPause, "cmdMasterPause", "Master Pause",
               "Use your Pause/Break key as Keyboard Shortcut.", 12960}}) {
        auto* b = new QPushButton(QLatin1String(t.caption), this);
        b->setObjectName(QLatin1String(t.name));
        if (*t.tip) b->setToolTip(QLatin1String(t.tip));
        b->setGeometry(px(t.left), px(555), px(900), px(450));
        setTheme(b, darkGrey);
        // The tools share the right half of the row with the view buttons (the first tool starts
        // at 7560, the views at 7530), so they start hidden.
        b->hide();
        *t.button = b;
    }
    // Button groups and page modes are not on the button screen yet: those
    // three tools stay off.
    for (QPushButton* b : {cmdCreateButtonGroup, cmdResetPage, cmdButtonMode})
        b->setEnabled(false);
    connect(cmdClealAll, &QPushButton::clicked, this, [] {
        // Presses the console's own button, so whatever is connected to that button runs here too,
        // and nothing happens while that button is disabled. Without a console the click is
        // ignored.
        if (Main::exists()) Main::instance().cmdCreateNew[2]->click();
    });
    connect(cmdReleasePage, &QPushButton::clicked, this,
            [] { frmSequenceShortcuts::instance().model().releaseAllAndCreateNew(true); });
    connect(cmdButtonWizard, &QPushButton::clicked, this, [this] { cmdButtonWizard_Click(); });
    connect(cmdMasterPause, &QPushButton::clicked, this, [this] { cmdMasterPause_Click(); });

    // Created without a caption on purpose: an empty caption together with the white theme means
    // "no blackout", and showBlackoutFace and cmdBlackOut_Click each read one of the two.
    cmdBlackOut = new QPushButton(this);
    cmdBlackOut->setObjectName(QStringLiteral("cmdBlackOut"));
    cmdBlackOut->setToolTip(QStringLiteral("Blackout (Delete key on your keyboard)"));
    cmdBlackOut->setGeometry(px(13650), px(555), px(1050), px(495));
    setTheme(cmdBlackOut, white);
    // Comes after setGeometry because the picture is drawn to the button's size; Form_Load calls
    // it again once it has resized the button.
    showBlackoutFace();
    connect(cmdBlackOut, &QPushButton::clicked, this, [this] { cmdBlackOut_Click(); });

    // The time in the caption only fills the label until showTime writes the real one.
    lblDateTime = new QLabel(QStringLiteral("12:20 PM"), this);
    lblDateTime->setObjectName(QStringLiteral("lblDateTime"));
    lblDateTime->setAlignment(Qt::AlignCenter);
    QFont clock(QStringLiteral("Arial"));
    clock.setPointSizeF(11.25);
    clock.setBold(true);
    lblDateTime->setFont(clock);
    lblDateTime->setAutoFillBackground(true);
    QPalette cp = lblDateTime->palette();
    cp.setColor(QPalette::Window, platform::toQColor(darkGrey));
    cp.setColor(QPalette::WindowText, Qt::white);
    lblDateTime->setPalette(cp);
    lblDateTime->setGeometry(px(13770), px(555), px(885), px(255));
    lblDateTime->hide();

    // The incoming MIDI time code, kept below the visible area.
    txtMidiTimeIn = new QLabel(this);
    txtMidiTimeIn->setObjectName(QStringLiteral("txtMidiTimeIn"));
    txtMidiTimeIn->hide();

    // Gets no geometry here: printStatus sizes and places it for each text.
    lblStatus = new QLabel(this);
    lblStatus->setObjectName(QStringLiteral("lblStatus"));
    QPalette sp = lblStatus->palette();
    sp.setColor(QPalette::WindowText, platform::toQColor(grey));
    lblStatus->setPalette(sp);
    QFont sf = lblStatus->font();
    sf.setBold(true);
    lblStatus->setFont(sf);
    lblStatus->hide();

    buildMenus();
}

// Builds the menus once, as children of the bar. cmdTop_Click opens the patch and help menus. Only
// the "Delete View" action is kept in a member, because setSaveControlsEnabled has to switch it
// later.
void frmTop::buildMenus() {
    clkPatchMenu = new QMenu(QStringLiteral("Patch Menu"), this);
    connect(clkPatchMenu->addAction(QStringLiteral("Load / Patch New Fixture")), &QAction::triggered, this,
            [] { shell::Fixture_Editor_Click(); });
    connect(clkPatchMenu->addAction(QStringLiteral("Edit Fixture")), &QAction::triggered, this,
            [] { shell::editFixtureFromLibrary(); });
    connect(clkPatchMenu->addAction(QStringLiteral("Create New Fixture Profile")), &QAction::triggered, this,
            [] { shell::createNewFixtureProfile(); });

    clkHelp = new QMenu(QStringLiteral("Help Menu"), this);
    connect(clkHelp->addAction(QStringLiteral("Send Us Feedback/Bug Reports/Questions/Profile Request")),
            &QAction::triggered, this, [] { frmSendFeedBack::open(); });
    connect(clkHelp->addAction(QStringLiteral("Product Website (Requires Internet Connection)")),
            &QAction::triggered, this, [] { QDesktopServices::openUrl(QUrl(productSite)); });
    connect(clkHelp->addAction(QStringLiteral("Help")), &QAction::triggered, this, [] {
        // The help pages are not part of a fresh data folder; without a word
        // on screen the entry would seem dead (the desktop's opener only
        // complains on stderr).
        const QString page = platform::findCaseInsensitive(
            platform::inProgramFolder(helpFolder + QStringLiteral("/Help.htm")));
        // Is false for a folder of that name as well as for a missing file, so both end in the
        // message.
        if (!QFileInfo(page).isFile()) {
            platform::msgBox(QStringLiteral("There is no help page on this console: ") + page +
                                 QStringLiteral(" is missing. Put the help pages (Help.htm and the files it "
                                                "links to) into the Help folder of the data folder."),
                             platform::vbOKOnly, QStringLiteral("Help"));
            return;
        }
        if (!QDesktopServices::openUrl(QUrl::fromLocalFile(page)))
            platform::msgBox(QStringLiteral("The help page ") + page +
                                 QStringLiteral(" could not be opened: this computer has no program set to "
                                                "open web pages."),
                             platform::vbOKOnly, QStringLiteral("Help"));
    });
    connect(clkHelp->addAction(QStringLiteral("Credits")), &QAction::triggered, this, [] { About::open(); });
    connect(clkHelp->addAction(QStringLiteral("Check For Update")), &QAction::triggered, this,
            [] { updatecheck::checkForUpdate(false); });

    ClkLayerMenu = new QMenu(QStringLiteral("layerMenu"), this);
    connect(ClkLayerMenu->addAction(QStringLiteral("Add View")), &QAction::triggered, this,
            [this] { clkAddView_Click(); });
    connect(ClkLayerMenu->addAction(QStringLiteral("Rename View")), &QAction::triggered, this,
            [this] { clkRenameView_Click(); });
    clkDeleteView = ClkLayerMenu->addAction(QStringLiteral("Delete View"));
    connect(clkDeleteView, &QAction::triggered, this, [this] { clkDeleteView_Click(); });
}

// Asks the widget that is placed on the screen, which need not be the bar itself; Form_Load gives
// both the same size.
int frmTop::barHeightPx() const {
    return placedOf(this)->height();
}

// Fits the bar to the screen. The order matters: the mode buttons set the top of the second row,
// the command buttons take that top, and the view buttons copy it from the first command button.
// Form_Activate later places the clock from the results.
void frmTop::Form_Load() {
    const QSizeF screen = screenTwips();
    // Only the exact text "True" selects the console layout; a missing entry or another spelling,
    // such as "true", gives the normal bar.
    const bool console = miscGlobalFunctions::readIniValue(
                             miscGlobalFunctions::settingsFile(), QStringLiteral("InterfaceType"),
                             QStringLiteral("oneConsole"), QStringLiteral("False")) == QLatin1String("True");
    // On a console the bar takes 14 percent of the screen height: 16200 twips give 2268. Otherwise
    // it is 1110 whatever the screen.
    const double height = console ? 0.14 * screen.height() : 1110;
    placedOf(this)->setGeometry(0, 0, px(0.995 * screen.width()), px(height));
    resize(placedOf(this)->size());
    // Two rows of 42 percent each leave the rest for the gaps. With a height of 1110 a row is
    // about 466: the first runs from 45 to 511, the second from 551 to 1017.
    const int h = px(0.42 * height);
    // Half the screen less 200, starting at 30, ends 170 twips before the middle, where the
    // programming button begins.
    cmdPlaybackMode->setGeometry(cmdPlaybackMode->x(), cmdPlaybackMode->y(), px(screen.width() / 2 - 200), h);
    cmdProgramingMode->setGeometry(px(screen.width() / 2), cmdProgramingMode->y(),
                                   px(screen.width() / 2 - 200), h);
    // Read back from the button just resized, so the second row follows the first at any bar
    // height.
    const int rowTop = cmdPlaybackMode->y() + cmdPlaybackMode->height() + px(40);
    for (QPushButton* b : cmdTop)
        b->setGeometry(b->x(), rowTop, b->width(), h);
    // The second view button marks that the copies exist. A repeated load then only places things
    // again; without the test it would add a second set of buttons, and view 0 would answer each
    // click twice.
    if (!cmdLayers[1]) {
        // With the pattern button this makes 21 views, numbered 0 to 20. The copies stay hidden at
        // first.
        for (int k = 1; k <= 20; ++k) {
            auto* b = new QPushButton(this);
            b->setObjectName(QStringLiteral("cmdLayers%1").arg(k));
            b->setToolTip(cmdLayers[0]->toolTip());
            b->setGeometry(cmdLayers[0]->geometry());
            b->hide();
            cmdLayers[size_t(k)] = b;
        }
        // Starts at 0 so that the pattern button is wired too. A left click comes in as a mouse-up
        // with button 1 and a right click, through the filter, with button 2, so cmdLayers_MouseUp
        // handles both.
        for (int k = 0; k <= 20; ++k) {
            QPushButton* b = cmdLayers[size_t(k)];
            setTheme(b, lightGrey);
            connect(b, &QPushButton::clicked, this, [this, k] { cmdLayers_MouseUp(k, 1); });
            b->installEventFilter(new RightClickFilter(this, k));
        }
    }
    // MIDI is started by the console's start-up, which the bar's load precedes.
    cmdBlackOut->setGeometry(px(screen.width()) - cmdBlackOut->width() - px(200), rowTop,
                             cmdBlackOut->width(), h);
    showBlackoutFace();
    // The view buttons all get the same spot at the middle of the screen and keep their width;
    // only the row's top and height are settled here. The command buttons must already be in
    // place, since the top comes from the first of them.
    for (QPushButton* b : cmdLayers)
        b->setGeometry(px(screen.width() / 2), cmdTop[0]->y(), b->width(), h);
    placePageTools();
    // Doubles the patch button from 780 to 1560, so it runs from 1590 to 3150 and lies under
    // "Tools", which starts at 2355. Tools stays on top because it is created after Patch, and Qt
    // stacks later children above earlier ones.
    cmdTop[5]->resize(px(1560), cmdTop[5]->height());
}

void frmTop::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    Form_Activate();
}

// Runs at each showing and puts the clock's right edge 400 twips left of the blackout button,
// using the label's present width. showTime keeps that edge when it widens the label.
void frmTop::Form_Activate() {
    lblDateTime->move(cmdBlackOut->x() - lblDateTime->width() - px(400),
                      cmdPlaybackMode->y() + cmdPlaybackMode->height() + px(100));
}

// Closes MIDI only. The bar object lives on, and exists() still answers true.
void frmTop::Form_Unload() {
    services::midi().closeMidi();
}

// Put together at the moment of the call, so callers ask for it after the load or save, when the
// show name is the current one.
QString frmTop::statusAfterLoadOrSave() {
    return QStringLiteral("Version:") + showio::versionText() + QStringLiteral(" || Show Name: ") +
           libParsePath::parsePath(ZLC1::showFileName, 4);
}

// Runs one command by its number from the constructor's table. The commands that open a menu go
// through the Main::popupMenu hook and do nothing while it is not set.
void frmTop::cmdTop_Click(int index) {
    Main& console = Main::instance();
    auto colourPage = [] { services::paletteWindow().showColourPage(); };
    switch (index) {
    case 0:
        console.closeProgram(true, QString());
        break;
    case 2:
        colourPage();
        shell::clearall_Click();
        break;
    case 5:
        if (Main::popupMenu) Main::popupMenu(clkPatchMenu);
        break;
    case 1:
        if (Main::popupMenu) Main::popupMenu(console.Prefrences);
        break;
    case 3:
        platform::msgBox(
            QStringLiteral("This function is only meant for loading a show from THIS Computer. Use "
                           "backup to move the show to another computer."),
            platform::vbOKOnly | platform::vbCritical);
        colourPage();
        console.LOADCONFIG_Click();
        // Must follow the load, otherwise the status would name the show that was open before.
        miscGlobalFunctions::showStatusText(statusAfterLoadOrSave());
        break;
    case 4:
        platform::msgBox(QStringLiteral("This function is only meant for saving a show to THIS Computer. Use "
                                        "backup/restore to move this show to another computer."),
                         platform::vbOKOnly | platform::vbCritical);
        console.saveConfiguration(true, true, true);
        miscGlobalFunctions::showStatusText(statusAfterLoadOrSave());
        break;
    case 7:
        frmBackupRestore::open();
        break;
    case 6:
        services::appShell().showWindow(win::visualizer);
        break;
    case 9:
        if (Main::popupMenu) Main::popupMenu(clkHelp);
        break;
    default: // 8: the preferences open on the mouse-down
        break;
    }
}

// Gets the press of each command button, but only number 8 acts on it. cmdTop_Click then leaves 8
// alone, so the preferences are not opened a second time by the click that follows.
void frmTop::cmdTop_MouseDown(int index, int button) {
    // "Settings" opens the preferences on a left mouse-down.
    if (index == 8 && button == 1) frmPreferences::open();
}

namespace {

// The blackout button's picture while the rig is lit: a lamp crossed out
// and the word, dark on the white button, so that it reads as what it does.
QIcon blackoutPicture(QSize size) {
    // Starts transparent, so the button's own colour shows around the drawing.
    QPixmap pm(size);
    pm.fill(Qt::transparent);
    QPainter g(&pm);
    g.setRenderHint(QPainter::Antialiasing);
    const QColor ink(0x30, 0x30, 0x30);
    // The lamp is at most a third of the width, so that the word has room. For a picture of 62 by
    // 25 pixels it is min(21, 20) = 20 wide; the word then starts at 25 and has 37 pixels.
    const int lamp = std::min(size.height() - 4, size.width() / 3);
    const QRectF bulb(2, (size.height() - lamp) / 2.0, lamp, lamp);
    g.setPen(QPen(ink, 2));
    g.drawEllipse(bulb.adjusted(2, 2, -2, -2));
    g.drawLine(bulb.bottomLeft(), bulb.topRight());
    QFont f(QStringLiteral("Arial"));
    f.setBold(true);
    f.setPixelSize(std::max(6, size.height() / 2));
    const QRectF words(bulb.right() + 3, 0, size.width() - bulb.right() - 3, size.height());
    // Shrinks the word by a pixel at a time until it fits. The floor of 6 ends the loop even on a
    // button too narrow for it and keeps the size a valid one.
    while (f.pixelSize() > 6 &&
           QFontMetricsF(f).horizontalAdvance(QStringLiteral("Blackout")) > words.width())
        f.setPixelSize(f.pixelSize() - 1);
    g.setFont(f);
    g.drawText(words, Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Blackout"));
    // Painting is ended before the pixmap goes into the icon, so the icon takes the finished
    // picture.
    g.end();
    return QIcon(pm);
}

} // namespace

// Chooses between picture and caption by the caption itself, so the text must be set before this
// is called. It must also be called again after a resize, as the picture is drawn for one size.
void frmTop::showBlackoutFace() {
    // Lit, the button has no caption: its picture names it.
    const bool lit = cmdBlackOut->text().isEmpty();
    // Leaves four pixels free on each side for the button's edge.
    const QSize inner = cmdBlackOut->size() - QSize(8, 8);
    cmdBlackOut->setIconSize(inner);
    cmdBlackOut->setIcon(lit ? blackoutPicture(inner) : QIcon());
}

void frmTop::cmdBlackOut_Click() {
    // The button's colour is the state: white is no blackout.
    const bool turningOn = theme(cmdBlackOut) == white;
    // The state was read above, before this call, so the new look follows from what the button
    // showed when it was pressed.
    shell::lblBlackout_Click();
    setTheme(cmdBlackOut, turningOn ? black : white);
    cmdBlackOut->setText(turningOn ? QStringLiteral("BLACKOUT") : QString());
    showBlackoutFace();
    // Passes on the colour and caption just stored, so the page's blackout button shows the same
    // state as this one; it has to stay last.
    services::playbackFrame().setPageBlackoutButton(theme(cmdBlackOut), cmdBlackOut->text());
}

void frmTop::cmdMasterPause_Click() {
    frame::routes().setPause(0, true);
}

void frmTop::cmdButtonWizard_Click() {
    // A disabled button sends no click, but this method can also be called directly. The test
    // makes the lock set by setSaveControlsEnabled hold for such calls as well.
    if (!cmdButtonWizard->isEnabled()) return;
    // The wizard start window: a sequence, multi or auto-pilot button.
    frmSequenceShortcuts::instance().model().releaseAllAndCreateNew(false);
}

// Shows the clock in playback mode only and hides it while programming. Nothing here starts a
// timer: the time moves on only when showTime is called again.
void frmTop::showTime() {
    if (programingMode) {
        lblDateTime->hide();
        return;
    }
    lblDateTime->show();
    const QTime now = QTime::currentTime();
    // Hours 0 and 12 both show as 12, the others as the remainder: 00:07 becomes "12:07" and 13:05
    // becomes "01:05".
    const int hour12 = now.hour() % 12 == 0 ? 12 : now.hour() % 12;
    // The words come from the user's locale, so their length varies; that is why the label's width
    // is checked below.
    const QString designator = now.hour() < 12 ? QLocale().amText() : QLocale().pmText();
    const QString text = QStringLiteral("%1:%2 %3")
                             .arg(hour12, 2, 10, QLatin1Char('0'))
                             .arg(now.minute(), 2, 10, QLatin1Char('0'))
                             .arg(designator);
    // Calls within the same minute leave the label untouched.
    if (lblDateTime->text() != text) lblDateTime->setText(text);
    // The whole time shows, the label keeping its right edge.
    const int need = lblDateTime->fontMetrics().horizontalAdvance(text) + px(120);
    if (lblDateTime->width() < need) {
        const QRect g = lblDateTime->geometry();
        // QRect::right() is the last pixel inside, hence the + 1. A label at x 100 and 59 wide has
        // right() 158; if 70 are needed it moves to 158 + 1 - 70 = 89 and still ends at 158. The
        // label only grows here and does not shrink again.
        lblDateTime->setGeometry(g.right() + 1 - need, g.y(), need, g.height());
    }
}

// Only the name "autogo" has a light here; other names are ignored. The on and off messages carry
// the same numbers, and a change to one must be made to the other.
void frmTop::switchWingButton(const QString& name, bool onState) {
    if (name != QLatin1String("autogo")) return;
    if (onState)
        services::midi().sendWingNoteOn(1, 45, 64);
    else
        services::midi().sendWingNoteOff(1, 45, 64);
}

void frmTop::setGroupButtonText(const QString& theText) {
    cmdCreateButtonGroup->setText(theText);
}

void frmTop::printStatus(const QString& text) {
    lblStatus->setText(text);
    // The size is fitted first, because the next line centres the label by its height, 250 twips
    // above the bar's bottom.
    lblStatus->adjustSize();
    lblStatus->move(px(150), height() - px(250) - lblStatus->height() / 2);
    lblStatus->show();
    // At that height the text falls in the row of the command buttons, so it is raised above them
    // to be seen.
    lblStatus->raise();
}

// The bar can take the keyboard focus, so it hands its keys to the button screen; otherwise the
// shortcuts would stop working after a click on the bar. The last argument is true for a press and
// false for a release.
void frmTop::keyPressEvent(QKeyEvent* e) {
    services::buttonScreen().buttonScreenKey(platform::keyCodeOf(e), platform::shiftOf(e->modifiers()), true);
    QWidget::keyPressEvent(e);
}

// The release has to be passed on as well as the press, so that the button screen learns when a
// key is let go.
void frmTop::keyReleaseEvent(QKeyEvent* e) {
    services::buttonScreen().buttonScreenKey(platform::keyCodeOf(e), platform::shiftOf(e->modifiers()),
                                             false);
    QWidget::keyReleaseEvent(e);
}

// Locks or frees the commands that change or store the show. In the top row these are Tools, New,
// Load, Save, Patch and Backup; Close, 3D, Settings and Help stay usable.
void frmTop::setSaveControlsEnabled(bool enable) {
    for (int i : {1, 2, 3, 4, 5, 7})
        cmdTop[size_t(i)]->setEnabled(enable);
    clkDeleteView->setEnabled(enable);
    cmdButtonWizard->setEnabled(enable);
    // The deleting commands of the button screen and the palette window, and
    // the fog controller's lock.
    frmSequenceShortcuts& screen = frmSequenceShortcuts::instance();
    // The actions are found by object name, so renaming one in its window silently takes it out of
    // the lock: a name that is not found is skipped.
    for (const char* name : {"clkDeleteShortcut", "clkDeletePage", "clkDeleteGroup"})
        if (auto* a = screen.findChild<QAction*>(QLatin1String(name))) a->setEnabled(enable);
    // "clkDeleteGroup" appears in both lists, but this search is in the palette window, so it is a
    // different action.
    for (const char* name : {"clkDeletePreset", "clkDeleteGroup"})
        if (auto* a = palettes::frmPalettes::instance().findChild<QAction*>(QLatin1String(name)))
            a->setEnabled(enable);
    // The sense is reversed: enabling the save controls unlocks the fog controller.
    frmFogControl::instance().lockControl(!enable);
}

namespace {

// Lets the rest of the program reach the shell through the AppShell interface without knowing the
// windows. It holds no state of its own and looks up the bar at each call, so a call that goes
// through frmTop::instance() builds the bar if there is none yet.
class Service final : public services::AppShell {
  public:
    // Answers false while there is no console, instead of creating one just to ask.
    bool oneConsole() override { return Main::exists() && Main::instance().oneConsole; }
    void printOnTopBar(const QString& text) override { frmTop::instance().printStatus(text); }
    // The wing flag is kept by the MIDI service: it sees the wing arrive and leave.
    bool quillonControlWing() override { return services::midi().quillonControlWing(); }
    void setQuillonControlWing(bool on) override { services::midi().setQuillonControlWing(on); }
    void changeButtonColors(const QString& layer) override { frmTop::instance().changeButtonColors(layer); }
    void refreshCurrentLayer() override { frmTop::instance().refreshCurrentLayer(); }
    void cmdProgramingMode_Click() override { frmTop::instance().cmdProgramingMode_Click(); }
    void loadWindow(const QString& name) override { shell::loadWindow(name); }
    void showWindow(const QString& name) override { shell::showWindow(name); }
    void unloadWindow(const QString& name) override { shell::unloadWindow(name); }
    // Resets only what already exists; a show reset must not build the bar or the update window as
    // a side effect.
    void resetShow() override {
        if (frmAutoUpdate::exists()) frmAutoUpdate::instance().reset();
        if (frmTop::exists()) frmTop::instance().resetViewSelection();
    }
    QWidget* windowByName(const QString& name) override { return shell::hostedWindow(name); }
    bool dualMode() override { return frmTop::instance().getDualMode(); }
    void programmingMode() override { frmTop::instance().cmdProgramingMode_Click(); }
    void playbackMode() override { frmTop::instance().cmdPlaybackMode_Click(); }
    void switchSoftwareMode() override { frmTop::instance().switchSoftwareMode(); }
    void switchMyDualMode() override { frmTop::instance().switchMyDualMode(); }
    bool sequenceWizardActive() override { return shell::frmSequenceWizard::instance().wizardActive; }
    // The state is the number of the wizard page to show.
    void sequenceWizardStateChange(long state) override {
        shell::frmSequenceWizard::instance().recieveStateChange(state);
    }
    void setProgrammingModeEnabled(bool on) override { frmTop::instance().cmdProgramingMode->setEnabled(on); }
    void setSaveControlsEnabled(bool on) override { frmTop::instance().setSaveControlsEnabled(on); }
    // Gives an empty rectangle when the palette window is not there, so callers have to test for
    // that before they place anything by it.
    QRect paletteWindowTwips() override {
        QWidget* palette = shell::hostedWindow(win::palettes);
        if (!palette) return QRect();
        QWidget* placed = placedOf(palette);
        // Pixels are turned into twips and cut to whole numbers: at 15 twips to the pixel, an x of
        // 100 becomes 1500.
        return QRect(int(placed->x() * tpp()), int(placed->y() * tpp()), int(placed->width() * tpp()),
                     int(placed->height() * tpp()));
    }
    // Needs no null test, unlike the palette window's rectangle, because instance() always returns
    // a bar.
    QRect topBarTwips() override {
        QWidget* bar = placedOf(&frmTop::instance());
        return QRect(int(bar->x() * tpp()), int(bar->y() * tpp()), int(bar->width() * tpp()),
                     int(bar->height() * tpp()));
    }
    void cmdBlackOut_Click() override { frmTop::instance().cmdBlackOut_Click(); }
    void cmdMasterPause_Click() override { frmTop::instance().cmdMasterPause_Click(); }
    bool programingMode() override { return frmTop::instance().programingMode; }
    void stepLayer(bool forward) override { frmTop::instance().stepLayer(forward); }
    void switchLayers(const QString& note) override { frmTop::instance().switchLayers(note); }
    void showTime() override { frmTop::instance().showTime(); }
    // The schedule window reads the time code itself while it follows it.
    void showTimeCode(const QString& text) override { frmTop::instance().txtMidiTimeIn->setText(text); }
    void splashStatus(const QString& text) override { frmCorvantaSplash::showStatus(text); }
    void closeSplash() override { frmCorvantaSplash::closeSplash(); }
};

} // namespace

// Made on the first call and kept until the program ends; callers get a reference and must not
// delete it. Fetching the service does not build the bar yet.
services::AppShell& frmTop::service() {
    static Service s;
    return s;
}
