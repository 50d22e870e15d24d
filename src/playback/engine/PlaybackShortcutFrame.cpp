/*
 * Lays out, colours and answers the sequence buttons inside a playback window. A rebuild drops the
 * old buttons, asks each candidate file which playback it prefers, and gives the matching ones a
 * button whose tooltip holds the stored path below "Sequences". That tooltip is the link back to
 * the file: playing, searching, marking, deleting and renaming start from it. Mouse and focus
 * events arrive through one event filter, which turns the watched button into its index in
 * buttons_. Index 0 is the hidden template that supplies font and position, so real buttons start
 * at 1.
 */
#include "playback/engine/PlaybackShortcutFrame.h"

#include "core/AppLog.h"
#include "core/Dialog.h"
#include "core/ErrorReport.h"
#include "core/Formontop.h"
#include "core/Main.h"
#include "core/ZLC1.h"
#include "core/libParsePath.h"
#include "core/miscGlobalFunctions.h"
#include "platform/BinaryIO.h"
#include "platform/Colour.h"
#include "platform/Dialogs.h"
#include "platform/Files.h"
#include "platform/Numeric.h"
#include "platform/ProgramFolder.h"
#include "platform/Twips.h"
#include "platform/WidgetLook.h"
#include "playback/engine/PlaybackOps.h"
#include "playback/engine/SequenceFile.h"
#include "playback/engine/frmPlayBackControl.h"
#include "playback/frame/PlaybackRouting.h"
#include "playback/frame/frmPlayBackManager.h"

#include <QCursor>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>

namespace {

int px(double twips) {
    return platform::twipsToPixels(twips);
}

// Sizes and places are in twips, as doubles; px() converts them only when a widget's geometry is
// set.
constexpr double kButtonWidth = 900, kButtonHeight = 690;
constexpr double kTemplateLeft = 75, kTemplateTop = 60;
// Red sits in the lowest byte and blue in the highest, so 0x80FF is orange and 0xFF0000 is blue.
constexpr int kIdle = 0x80FF, kRunning = 0xFF0000;

// A button's colour changes at presses: each of its few faces is made once.
void setBack(platform::LookButton* b, int colour) {
    b->setProperty("backColor", colour);
    b->showLook({platform::toQColor(colour), Qt::black, {}});
}

QString sequencesFolder() {
    return platform::findCaseInsensitive(platform::inProgramFolder(QStringLiteral("Sequences")));
}

// A path below "Sequences" as stored (backslashes) to the file; raises for
// one that leaves the folder.
QString sequenceFile(const QString& belowSequences) {
    return platform::findCaseInsensitive(platform::resolveInside(sequencesFolder(), belowSequences));
}

// Paths below "Sequences" compare alike in their stored and native forms.
bool samePath(const QString& a, const QString& b) {
    return platform::fromStoredPath(a) == platform::fromStoredPath(b);
}

} // namespace

// Empty slots are skipped. A window without a shortcut frame gets one here, because of() makes it
// on demand.
void PlaybackShortcutFrame::refreshShortcuts(int playback, bool all) {
    frmPlayBackManager& frame = frmPlayBackManager::instance();
    for (int i = 1; i <= frame.DocumentCount; ++i)
        if (frmPlayBackControl* p = frame.slot(i); p && (all || p->myPlaybackNumber == playback)) {
            of(*p).loadShortcutsOnFrame();
            // Without all, the first window carrying the number ends the search.
            if (!all) break;
        }
}

PlaybackShortcutFrame& PlaybackShortcutFrame::of(frmPlayBackControl& playback) {
    if (auto* f = playback.findChild<PlaybackShortcutFrame*>(QString(), Qt::FindDirectChildrenOnly))
        return *f;
    // The constructor passes the window as Qt parent, so the next findChild finds this frame and
    // the window deletes it.
    return *new PlaybackShortcutFrame(playback);
}

// Unlike of(), this makes no frame. The pointers are borrowed and end with their playback windows.
std::vector<PlaybackShortcutFrame*> PlaybackShortcutFrame::all() {
    std::vector<PlaybackShortcutFrame*> frames;
    const frmPlayBackManager& f = frmPlayBackManager::instance();
    for (int i = 1; i <= f.DocumentCount; ++i)
        if (frmPlayBackControl* p = f.slot(i))
            if (auto* s = p->findChild<PlaybackShortcutFrame*>(QString(), Qt::FindDirectChildrenOnly))
                frames.push_back(s);
    return frames;
}

PlaybackShortcutFrame::PlaybackShortcutFrame(frmPlayBackControl& playback) : QFrame(&playback), p_(playback) {
    setObjectName(QStringLiteral("frmShorstcuts"));
    setToolTip(QString());
    setFrameShape(QFrame::NoFrame);
    QPalette back = palette();
    back.setColor(QPalette::Window, platform::toQColor(0x404040));
    setPalette(back);
    setAutoFillBackground(true);
    setGeometry(px(3885), px(45), px(width_), px(height_));

    auto* model = new platform::LookButton(QStringLiteral("ShortCut   "), this);
    model->setObjectName(QStringLiteral("cmdShortcut"));
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(8.25);
    model->setFont(font);
    setBack(model, kIdle);
    model->hide();
    // The template must be entry 0 before place(0) and before addButton, which copies its font and
    // its position.
    buttons_.push_back({model, kTemplateLeft, kTemplateTop});
    place(0);

    VScroll1 = new QScrollBar(Qt::Vertical, this);
    VScroll1->setObjectName(QStringLiteral("VScroll1"));
    VScroll1->setRange(0, 10000);
    VScroll1->setSingleStep(50);
    VScroll1->setPageStep(700);
    HScroll1 = new QScrollBar(Qt::Horizontal, this);
    HScroll1->setObjectName(QStringLiteral("HScroll1"));
    HScroll1->setEnabled(false);
    // Needs both scroll bars to exist, since it sets their geometry too.
    setSizeTwips(width_, height_);
    scroller.initializeMe(this, VScroll1, HScroll1, true, 0);
    // A drag changes the value at every step, so the buttons follow it.
    connect(VScroll1, &QScrollBar::valueChanged, this, [this] { scrolled(); });
    connect(HScroll1, &QScrollBar::valueChanged, this,
            [this] { scroller.pScrollFormSpecial(this, VScroll1, HScroll1); });

    clkButtonMenu = new QMenu(QStringLiteral("Button Mneu"), this);
    clkDeleteSequenceFile = clkButtonMenu->addAction(QStringLiteral("Delete Sequence File"));
    clkRenameSequenceFile = clkButtonMenu->addAction(QStringLiteral("Rename Sequence File"));
    clkMoveShortcut = clkButtonMenu->addAction(QStringLiteral("Move Sequence Shortcut"));
    clkMoveShortcut->setVisible(false);
    connect(clkDeleteSequenceFile, &QAction::triggered, this, [this] { clkDeleteSequenceFile_Click(); });
    connect(clkRenameSequenceFile, &QAction::triggered, this, [this] { clkRenameSequenceFile_Click(); });
    connect(clkMoveShortcut, &QAction::triggered, this, [this] { clkMoveShortcut_Click(); });
    hide();
}

// A new width changes perRow() for buttons added afterwards; those already made keep their places
// until the next rebuild. The max calls keep a very small frame from giving a bar a negative
// length: height 80 gives 0, not -20.
void PlaybackShortcutFrame::setSizeTwips(double width, double height) {
    width_ = width;
    height_ = height;
    resize(px(width), px(height));
    VScroll1->setGeometry(px(width - 270), px(15), px(240), px(std::max(0.0, height - 100)));
    // The top edge equals the frame's own height, so this bar lies just below the visible area.
    HScroll1->setGeometry(px(45), px(height), px(std::max(0.0, width - 270)), px(225));
}

int PlaybackShortcutFrame::perRow() const {
    // A frame narrower than half a button still holds one per row.
    return std::max(1, int(platform::roundHalfEven(width_ / kButtonWidth)));
}

void PlaybackShortcutFrame::place(int i) {
    const Shortcut& s = buttons_.at(size_t(i));
    // A button made while the frame is scrolled starts where the scroller's
    // moves would have taken it.
    s.button->setGeometry(px(s.left) - px(scroller.lastHorizontalValue),
                          px(s.top) - px(scroller.lastVerticalValue), px(kButtonWidth), px(kButtonHeight));
}

void PlaybackShortcutFrame::scrolled() {
    scroller.pScrollFormSpecial(this, VScroll1, HScroll1);
    HScroll1->hide();
}

// Appends one button to the right of the last one or at the start of a new row. With eight per row
// the first takes the template's place (75, 60), the second lies at left 975, and the ninth opens
// row two at 9 / 8 * 690 = 776.25. The seventeenth opens row three at 17 / 8 * 690 = 1466.25.
void PlaybackShortcutFrame::addButton(const QString& caption, const QString& path) {
    // The template is not counted, so made is the number of real buttons so far and also the index
    // of the last one.
    const int made = count() - 1;
    const int d = made + 1;
    // This reference points into buttons_ and may dangle after the push_back below, so all use of
    // it must come before that.
    Shortcut& model = buttons_[0];
    auto* b = new platform::LookButton(caption, this);
    b->setObjectName(QStringLiteral("cmdShortcut"));
    b->setFont(model.button->font());
    b->setFocusPolicy(Qt::StrongFocus);
    // The scroller moves only buttons with this tag; without it the button would stay put while
    // the others scroll.
    b->setProperty("tag", QStringLiteral("Shortcut"));
    // More than a hint for the user: the other methods read the path back from here, so it must
    // keep the stored form.
    b->setToolTip(path);
    setBack(b, kIdle);
    b->installEventFilter(this);
    Shortcut s{b, model.left, model.top};
    if (made > 0) {
        if (made % perRow() != 0) {
            s.left = buttons_[size_t(made)].left + kButtonWidth;
        } else {
            // A new row: real division, so the second row of eight lies at 776.25.
            s.top = double(d) / perRow() * kButtonHeight;
            s.left = model.left;
            // The template's top carries the current row to the buttons that follow, which is why
            // a rebuild has to reset it.
            model.top = s.top;
        }
    }
    buttons_.push_back(s);
    place(d);
    b->show();
}

// Master list entries come first, then files of the show's folder that the list does not name. The
// template survives, and its position is put back to the start so that the layout begins again at
// the first row.
void PlaybackShortcutFrame::loadShortcutsOnFrame() {
    show();
    for (size_t i = 1; i < buttons_.size(); ++i)
        delete buttons_[i].button;
    buttons_.resize(1);
    buttons_[0].left = kTemplateLeft;
    buttons_[0].top = kTemplateTop;
    const int me = p_.myPlaybackNumber;
    // An exception while reading the file's number also counts as "not mine", so one bad entry
    // does not end the rebuild.
    auto prefersMe = [me](const QString& belowSequences) {
        try {
            return playback::PlaybackOps::checkPlaybackNumber(sequenceFile(belowSequences)) == me;
        } catch (const std::exception&) {
            return false; // a path that leaves "Sequences"
        }
    };
    const auto& master = ZLC1::shortcutSequences;
    for (long i = 2; i <= std::min<long>(512, master.ubound()); ++i) {
        const QString entry = master(i);
        if (entry.isEmpty() || !prefersMe(entry)) continue;
        addButton(libParsePath::parsePath(platform::fromStoredPath(entry), 4), entry);
    }
    try {
        const QString show = libParsePath::parsePath(ZLC1::showFileName, 4);
        const QString folder = platform::findCaseInsensitive(sequencesFolder() + QLatin1Char('/') + show);
        if (platform::isSafeName(show) && QFileInfo(folder).isDir()) listFolder_ = folder;
        // No show folder has been found so far, so the buttons from the master list are all there
        // is.
        if (listFolder_.isEmpty()) return;
        // Qt matches these filters without regard to case, and the trailing star also admits
        // longer endings such as "a.zsq1".
        const QStringList names =
            QDir(listFolder_)
                .entryList({QStringLiteral("*.zsq*")}, QDir::Files, QDir::Name | QDir::IgnoreCase);
        for (const QString& name : names) {
            // Built with a backslash like the stored entries, so that it can be compared with them
            // directly and a listed file does not get a second button.
            const QString tip = show + QLatin1Char('\\') + name;
            bool listed = false;
            for (long k = 1; k <= std::min<long>(511, master.ubound()); ++k)
                listed = listed || (!master(k).isEmpty() && master(k) == tip);
            if (listed || !prefersMe(tip)) continue;
            addButton(libParsePath::parsePath(name, 4), tip);
        }
    } catch (const std::exception&) {
        return; // the buttons made so far stay
    }
    scroller.initializeMe(this, VScroll1, HScroll1, true, 0);
    // The bar signals only a real change, so scrolled() runs here only if the value was not 0
    // already.
    VScroll1->setValue(0);
}

// Playing goes through the same handler as releasing the button. True means that a button was
// found, not that its sequence loaded, because the handler reports a failure itself and returns
// normally.
bool PlaybackShortcutFrame::checkForShortcut(const QString& shortcutName, bool playIfFound) {
    if (shortcutName.isEmpty()) return false;
    for (int i = 0; i < count(); ++i) {
        if (!samePath(cmdShortcut(i)->toolTip(), shortcutName)) continue;
        if (playIfFound) cmdShortcut_MouseUp(i);
        return true;
    }
    return false;
}

// All buttons go back to idle first, so at most one is marked, and none if the sequence is not
// running or has no button here.
void PlaybackShortcutFrame::checkActivePlaybacks(const QString& theSequence) {
    for (int i = 1; i < count(); ++i)
        setBack(cmdShortcut(i), kIdle);
    int chaser = 0;
    if (!frame::routes().returnIfFilenameIsRunning(theSequence, chaser)) return;
    for (int i = 1; i < count(); ++i)
        if (samePath(cmdShortcut(i)->toolTip(), theSequence)) {
            setBack(cmdShortcut(i), kRunning);
            return;
        }
}

// Anything that is not a real button goes straight to the base class. Apart from a right press,
// handled events are passed on as well, so the button still reacts to them itself.
bool PlaybackShortcutFrame::eventFilter(QObject* watched, QEvent* event) {
    int index = -1;
    for (int i = 1; i < count(); ++i)
        if (cmdShortcut(i) == watched) index = i;
    if (index < 0) return QFrame::eventFilter(watched, event);
    auto* b = cmdShortcut(index);
    switch (event->type()) {
    case QEvent::FocusIn:
    case QEvent::FocusOut: {
        QFont f = b->font();
        // Bold type marks the button that has the keyboard focus.
        f.setBold(event->type() == QEvent::FocusIn);
        b->setFont(f);
        break;
    }
    case QEvent::MouseButtonPress: {
        const Qt::MouseButton button = static_cast<QMouseEvent*>(event)->button();
        cmdShortcut_MouseDown(index, button);
        // The button's menu is the whole of a right click: the playback
        // window beneath must not open its own menu as well.
        if (button == Qt::RightButton) return true;
        break;
    }
    case QEvent::MouseButtonRelease:
        cmdShortcut_MouseUp(index);
        break;
    default:
        break;
    }
    return QFrame::eventFilter(watched, event);
}

void PlaybackShortcutFrame::cmdShortcut_MouseDown(int index, Qt::MouseButton button) {
    if (button != Qt::RightButton) return;
    // Must be set before the menu opens, because the menu's actions look up their button by this
    // index.
    selectedShortcut = index;
    // A popupMenu function, when set, replaces the menu's own blocking exec.
    if (Main::popupMenu)
        Main::popupMenu(clkButtonMenu);
    else
        clkButtonMenu->exec(QCursor::pos());
}

// A path that leaves "Sequences" and a file that cannot be read end in the same message box, and
// the shortcut marks are then not refreshed.
void PlaybackShortcutFrame::cmdShortcut_MouseUp(int index) {
    try {
        loadShortcutSequence(sequenceFile(cmdShortcut(index)->toolTip()));
    } catch (const std::exception& e) {
        platform::msgBox(QStringLiteral("Error loadind Sequence ") + errorText(e));
        return;
    }
    playback::opsOf(p_).refreshPlaybackStatusOnShortcuts();
}

// Reads the first record for the preferred playback and its fade choices, opens that playback,
// then loads the file into it. An empty path or a missing file is passed over silently.
void PlaybackShortcutFrame::loadShortcutSequence(const QString& path) {
    if (path.isEmpty() || path == QLatin1String("*.ZSQ") || !Main::FileExists(path)) return;
    platform::FieldReader in(zsq::readFile(path));
    const zsq::SequenceRecord first = zsq::readSequenceRecord(in);
    const double wanted = platform::val(first.playbackTextText());
    // The number is stored as text: "12" gives 12, while "0", a negative number or "40000" gives
    // 1.
    ZLC1::currentPlayback = wanted > 0 && wanted < 32000 ? platform::toInt16(wanted) : qint16(1);
    // A fraction such as 0.4 passes the range test above but becomes 0 as a whole number; n is
    // then 1.
    int n = ZLC1::currentPlayback > 0 ? ZLC1::currentPlayback : 1;
    frame::PlaybackRoutes& routes = frame::routes();
    // Only -1 counts as set for these two flags; any other value, 1 included, turns the fade off.
    routes.setUseSequenceFadetime(ZLC1::currentPlayback, first.fadeFlag == -1);
    routes.setUseMotionfade(ZLC1::currentPlayback, first.motionFadeFlag == -1);
    frmPlayBackManager& frame = frmPlayBackManager::instance();
    frame.clkAddPlaybackControl(n, false, false, false);
    frame.loadSequenceInDoc(n, path, false, false, 0, 0);
    ZLC1::currentPlayback = qint16(miscGlobalFunctions::getSequencePlaybackNumber(path));
}

// The frame is rebuilt even after Cancel. Index 0 means no selection, and the upper bound guards
// against an index left from a longer list.
void PlaybackShortcutFrame::clkDeleteSequenceFile_Click() {
    if (platform::msgBox(QStringLiteral("Would you like to delete the Sequence file?"),
                         platform::vbOKCancel) == platform::vbOK) {
        const QString tip = selectedShortcut > 0 && selectedShortcut < count()
                                ? cmdShortcut(selectedShortcut)->toolTip()
                                : QString();
        // Only a file of the show's own sequence folder is ever deleted.
        const QString file = miscGlobalFunctions::sequenceFileInShowFolder(tip);
        // A refused path is only written to the log; the user sees no message.
        if (file.isEmpty())
            writeAppLog(QStringLiteral("Not deleted, not a sequence of the show: ") + tip);
        else if (Main::FileExists(file))
            miscGlobalFunctions::deleteToRecycleBin(file, window(), false);
    }
    loadShortcutsOnFrame();
}

// The shared dialog is set up without a name, shown, and then set up again with the chosen path.
// Without a valid selection the second step is left out and the dialog stays open as first set up.
void PlaybackShortcutFrame::clkRenameSequenceFile_Click() {
    Dialog& d = Dialog::instance();
    d.setUpSequenceRename(QString());
    d.show();
    Formontop::setFormOnTop(d, Formontop::HWND_TOPMOST);
    const QString tip = selectedShortcut > 0 && selectedShortcut < count()
                            ? cmdShortcut(selectedShortcut)->toolTip()
                            : QString();
    if (tip.isEmpty()) return;
    d.setUpSequenceRename(tip);
}

void PlaybackShortcutFrame::clkMoveShortcut_Click() {
    // 0xFF is red in this byte order. The mark lasts until the buttons are next coloured or
    // rebuilt.
    if (selectedShortcut > 0 && selectedShortcut < count()) setBack(cmdShortcut(selectedShortcut), 0xFF);
}
