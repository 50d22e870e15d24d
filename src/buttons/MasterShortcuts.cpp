/*
 * Runs a single window whose buttons mirror the show's sequence list and start the sequence they
 * hold. Form_Load copies each list entry into its button's tooltip, and presses and colouring then
 * read the tooltip, so a change to the list takes effect here only after another Form_Load; reload
 * does that and raises the window. Mouse, keyboard and event presses all meet in
 * ShortcutCommand_MouseDown. Layout is reckoned in twips and placed in pixels, and does nothing
 * until the first load has finished.
 */
#include "buttons/MasterShortcuts.h"

#include "buttons/MasterShortcutList.h"
#include "core/ErrorReport.h"
#include "core/Formontop.h"
#include "core/Main.h"
#include "core/ZLC1.h"
#include "core/libParsePath.h"
#include "core/miscGlobalFunctions.h"
#include "core/services/Programmer.h"
#include "core/services/Scheduler.h"
#include "platform/BinaryIO.h"
#include "platform/Colour.h"
#include "platform/Dialogs.h"
#include "platform/Files.h"
#include "platform/InputCodes.h"
#include "platform/Numeric.h"
#include "platform/ProgramFolder.h"
#include "platform/Twips.h"
#include "platform/WidgetLook.h"
#include "playback/engine/PlaybackShortcutFrame.h"
#include "playback/engine/SequenceFile.h"
#include "playback/engine/frmPlayBackControl.h"
#include "playback/engine/frmShowPresetData.h"
#include "playback/frame/PlaybackRouting.h"
#include "playback/frame/frmPlayBackManager.h"

#include <QDir>
#include <QDropEvent>
#include <QFileInfo>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPushButton>
#include <QShowEvent>
#include <QSlider>
#include <QUrl>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace {

using buttons::master::buttonCount;

// Red sits in the low byte: 0x80FF is the orange of an assigned button, 0xFF0000 the blue of a
// running one.
constexpr int kTemplate = 0xC0C0C0, kAssigned = 0x80FF, kRunning = 0xFF0000;
constexpr double kTemplateWidth = 1785, kTemplateHeight = 570;
// A top position above the area. Buttons that should not be seen are moved there instead of being
// hidden, so they keep their left position.
constexpr double kOutOfView = -1000;
// Pixels a window manager's title bar takes beside the title: the window's
// icon, its three buttons and the margins.
constexpr int titleBarRoom = 150;

int px(double twips) {
    return platform::twipsToPixels(twips);
}
double tw(int pixels) {
    return platform::pixelsToTwips(pixels);
}

// A button's colour follows its sequence running: each of its few faces is
// made once.
void setBack(platform::LookButton* b, int colour) {
    b->setProperty("backColor", colour);
    b->showLook({platform::toQColor(colour), Qt::black, QColor(0x20, 0x20, 0x20), 1});
}

QString settings() {
    return miscGlobalFunctions::settingsFile();
}

QString sequencesFolder() {
    return platform::findCaseInsensitive(platform::inProgramFolder(QStringLiteral("Sequences")));
}

// A list entry to its file; empty for one that leaves "Sequences".
QString entryFile(const QString& entry) {
    try {
        return platform::findCaseInsensitive(platform::resolveInside(sequencesFolder(), entry.trimmed()));
    } catch (const std::exception&) {
        return {};
    }
}

// The stored and native forms of a path below "Sequences" compare alike.
bool samePath(const QString& a, const QString& b) {
    return platform::fromStoredPath(a.trimmed()) == platform::fromStoredPath(b.trimmed());
}

// The preferred playback's text of a sequence file, as a number.
double playbackText(const QString& file) {
    platform::FieldReader in(zsq::readFile(file));
    return platform::val(zsq::readSequenceRecord(in).playbackTextText());
}

// The show's list counts from 1 and the QStringList from 0, so element n + 1, which belongs to
// button n, lands at index n.
QStringList listElements() {
    QStringList l;
    auto& list = ZLC1::shortcutSequences;
    for (long i = 1; i <= list.ubound(); ++i)
        l << list(i);
    return l;
}

// Writes back in place and stops at the shorter of the two lists; the show's list keeps its size.
void storeList(const QStringList& l) {
    auto& list = ZLC1::shortcutSequences;
    for (long i = 1; i <= list.ubound() && i - 1 < l.size(); ++i)
        list(i) = l[int(i - 1)];
}

// Button n reads element n + 1, so button 511 needs element 512. A list too short for that reads
// as unassigned.
QString entryOf(int button) {
    auto& list = ZLC1::shortcutSequences;
    return list.inRange(button + 1) ? list(button + 1).trimmed() : QString();
}

MasterShortcuts* g_window = nullptr;

} // namespace

// The pointer is set before Form_Load runs, so a call back into instance() during the load finds
// this window and does not build a second one.
MasterShortcuts& MasterShortcuts::instance() {
    if (!g_window) {
        g_window = new MasterShortcuts;
        g_window->Form_Load();
    }
    return *g_window;
}

// Lets a caller ask for the window without creating it, which instance() would do.
bool MasterShortcuts::exists() {
    return g_window != nullptr;
}

// Builds the menu, the slider and the hidden template only; buttons 1 to 511 are made by the first
// Form_Load, which instance() calls right after.
MasterShortcuts::MasterShortcuts() : QWidget(nullptr, Qt::Window) {
    setObjectName(QStringLiteral("Shortcuts"));
    setWindowTitle(QLatin1String(title));
    QPalette back = palette();
    back.setColor(QPalette::Window, platform::toQColor(0x404040));
    setPalette(back);
    setAutoFillBackground(true);
    setFocusPolicy(Qt::StrongFocus);

    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(0);
    menuBar = new QMenuBar(this);
    box->setMenuBar(menuBar);
    area_ = new QWidget(this);
    area_->setObjectName(QStringLiteral("buttonArea"));
    box->addWidget(area_, 1);

    QMenu* menu = menuBar->addMenu(QStringLiteral("Menu"));
    auto item = [&](QMenu* m, const char* name, const char* caption, auto handler) {
        QAction* a = m->addAction(QLatin1String(caption));
        a->setObjectName(QLatin1String(name));
        connect(a, &QAction::triggered, this, handler);
        return a;
    };
    item(menu, "arrangeAlpha", "Arrange Buttons Alphabetically", [this] { arrangeAlpha_Click(); });
    item(menu, "arrangeChaser", "Arrange buttons by Chaser", [this] { arrangeChaser_Click(); });
    QMenu* font = menu->addMenu(QStringLiteral("Change Font Size"));
    font->setObjectName(QStringLiteral("ChangeFont"));
    item(font, "increseFont", "Increase Font Size", [this] { changeFontSize(1); });
    item(font, "reduceFont", "Decrease Font Size", [this] { changeFontSize(-1); });
    showNumbers = item(menu, "showSeqeuenceNumberClick", "Show Seqeunce Numbers",
                       [this] { showSeqeuenceNumberClick_Click(); });
    showNumbers->setCheckable(true);
    item(menu, "clkDragDrop", "View Sequence Folder (Drag & Drop)", [this] { clkDragDrop_Click(); });

    // The template has to be the first entry of buttons_, so that a button's index there is also
    // its number. Form_Load copies its size to the others, and its position anchors the rows in
    // scrolled.
    auto* model = new platform::LookButton(QStringLiteral("Shortcut"), area_);
    model->setObjectName(QStringLiteral("ShortcutCommand"));
    setBack(model, kTemplate);
    model->resize(px(kTemplateWidth), px(kTemplateHeight));
    model->hide();
    buttons_.push_back(model);

    Slider1 = new QSlider(Qt::Vertical, area_);
    Slider1->setObjectName(QStringLiteral("Slider1"));
    // The slider's value is the number of the topmost button shown.
    Slider1->setRange(1, 500);
    Slider1->resize(px(255), px(3000));
    connect(Slider1, &QSlider::valueChanged, this, [this] { scrolled(); });

    setGeometry(px(9660), px(630), px(2310), px(3900));
}

double MasterShortcuts::leftTwips(int i) const {
    return tw(ShortcutCommand(i)->x());
}

double MasterShortcuts::topTwips(int i) const {
    return tw(ShortcutCommand(i)->y());
}

void MasterShortcuts::place(int i, double left, double top) {
    ShortcutCommand(i)->move(px(left), px(top));
}

// A missing setting gives 8, while a stored size of 0 or less, or of 30 or more, gives 10.
int MasterShortcuts::fontSize() const {
    const double s = platform::val(miscGlobalFunctions::readIniValue(
        settings(), QStringLiteral("Windows"), QStringLiteral("ShortcutsFont"), QStringLiteral("8")));
    return s <= 0 || s >= 30 ? 10 : int(s);
}

// Runs at creation, on every reload and on each show by the program, so it must stand repeating:
// buttons are created once and afterwards only refreshed from the list.
void MasterShortcuts::Form_Load() {
    const int size = fontSize();
    // The saved position is applied on the first load only, so a reload leaves the window where
    // the operator moved it. If it cannot be read, the constructor's geometry stays.
    if (!loaded_) {
        try {
            miscGlobalFunctions::saveOrRestoreFormPosition(*this, QStringLiteral("GET"));
        } catch (const std::exception&) {
        }
    }
    QPushButton* model = ShortcutCommand(0);
    // A zero in either size means none is set. The defaults go into the globals because the layout
    // steps its rows by buttonHeight and scrolled divides by it.
    if (ZLC1::buttonWidth != 0 && ZLC1::buttonHeight != 0) {
        model->resize(px(ZLC1::buttonWidth), px(ZLC1::buttonHeight));
    } else {
        ZLC1::buttonWidth = 1800;
        ZLC1::buttonHeight = 465;
    }
    showSequenceNumbers = miscGlobalFunctions::readIniValue(settings(), QStringLiteral("Shortcuts"),
                                                            QStringLiteral("ShowNumbers"),
                                                            QStringLiteral("0")) == QLatin1String("1");
    showNumbers->setChecked(showSequenceNumbers);
    for (int n = 1; n <= buttonCount; ++n) {
        if (size_t(n) >= buttons_.size()) {
            auto* b = new platform::LookButton(area_);
            b->setObjectName(QStringLiteral("ShortcutCommand"));
            b->setFocusPolicy(Qt::StrongFocus);
            b->setAcceptDrops(true);
            b->installEventFilter(this);
            buttons_.push_back(b);
        }
        platform::LookButton* b = ShortcutCommand(n);
        b->resize(model->size());
        // Each button starts out of view; layoutButtons then brings in those that have a place.
        b->move(b->x(), px(kOutOfView));
        const QString tip = entryOf(n);
        // The tooltip is more than a hint: ShortcutCommand_MouseDown and checkActivePlaybacks take
        // the button's file from it.
        b->setToolTip(tip);
        b->setText(QStringLiteral("Sequence %1").arg(n));
        setBack(b, kTemplate);
        if (!tip.isEmpty()) {
            setBack(b, kAssigned);
            QString caption = libParsePath::parsePath(platform::fromStoredPath(tip), 4);
            if (showSequenceNumbers) caption += QStringLiteral("-%1").arg(n);
            b->setText(caption);
        }
        QFont f = b->font();
        f.setPointSize(size);
        b->setFont(f);
        b->show();
    }
    // Has to be set before the layout, which returns at once while it is false.
    loaded_ = true;
    layoutButtons();
}

void MasterShortcuts::layoutButtons() {
    if (!loaded_ || laying_) return;
    // The resize further down can send a resize event straight back into this method; the flag
    // stops that inner call.
    laying_ = true;
    const double H = tw(area_->height()), W = tw(width());
    const double h0 = tw(ShortcutCommand(0)->height()), w0 = tw(ShortcutCommand(0)->width());
    if (H >= 600) {
        Slider1->resize(Slider1->width(), px(H - 600));
        Slider1->show();
    }
    // Rows per column, never fewer than one. An area 3900 twips high with buttons of 465 gives
    // 8.39 - 1.5 = 6.89, so 7 rows.
    const int c = std::max(1, int(platform::roundHalfEven(H / h0 - 0.5 - 1)));
    for (int i = 0; i < int(buttons_.size()); ++i) {
        // Distance between columns: a button 1800 wide gives (1800 + 25) * 1.02, rounded to 1862.
        const double d = platform::roundHalfEven((tw(ShortcutCommand(i)->width()) + 25) * 1.02);
        // The first column. The template, i = 0, lands one row above button 1, which is the anchor
        // scrolled counts from.
        if (i <= c) {
            place(i, 120, double(i - 1) * ZLC1::buttonHeight + 100);
            continue;
        }
        // Later columns take their height from the button c places earlier, so the order of the
        // loop matters. With 7 rows, button 8 starts column 1 at button 1's height and button 15
        // starts column 2 at button 8's. The column number only grows, so the first one past the
        // window's right edge ends the loop.
        const int j = (i - 1) / c;
        if (j > 15 || w0 * j >= W) break;
        place(i, j * d + 120, topTwips(i - c));
        // A third column needs no scrolling, so the slider goes.
        if (j > 1) Slider1->hide();
    }
    const double sw = tw(Slider1->width());
    // One column is also as wide as the title bar needs for the window's
    // title beside its icon and buttons, so that the title reads whole.
    QFont bold = font();
    bold.setBold(true);
    const double oneColumn =
        std::max(sw + ZLC1::buttonWidth + 300,
                 tw(QFontMetrics(bold).horizontalAdvance(QLatin1String(title)) + titleBarRoom));
    // Too narrow for more than one column: the window is set to exactly that width and the slider
    // stands beside the buttons, paging by one column.
    if (oneColumn >= W) {
        Slider1->setPageStep(c);
        Slider1->move(px(ZLC1::buttonWidth + 200), Slider1->y());
        Slider1->show();
        resize(px(oneColumn), height());
        // The slider covers where a second column would start: the buttons
        // below the first column wait out of view until it scrolls to them.
        for (int i = c + 1; i <= buttonCount; ++i)
            place(i, leftTwips(i), kOutOfView);
    }
    laying_ = false;
}

// Shows one column beginning with the button the slider names. An area of 3900 with buttons of 465
// gives c = 7, so value 10 shows buttons 10 to 17; near the end the column stops at 511.
void MasterShortcuts::scrolled() {
    if (!loaded_) return;
    const int v = Slider1->value();
    const int c = int(platform::roundHalfEven(tw(area_->height()) / ZLC1::buttonHeight - 1));
    // Everything leaves the view first, otherwise buttons from the previous slider position would
    // stay among the new ones.
    for (int n = 1; n <= buttonCount; ++n)
        place(n, leftTwips(n), kOutOfView);
    // Continues from the template's row: at a height of 465 it stands near -365, which puts the
    // first button near 120.
    double top = topTwips(0) + ZLC1::buttonHeight + 20;
    for (int n = v; n <= std::min(buttonCount, v + c); ++n) {
        place(n, 120, top);
        top += ZLC1::buttonHeight + 20;
    }
}

// Form_Load is called directly because show() sends no show event to a window that is already
// visible.
void MasterShortcuts::reload() {
    Form_Load();
    show();
    Formontop::setFormOnTop(*this, true);
}

// Shown again after the list changed elsewhere (a cleared show, the
// console's assign and remove commands), the buttons follow the list.
void MasterShortcuts::showEvent(QShowEvent* e) {
    // Spontaneous shows come from the window system, such as a restore after minimizing, and need
    // no refresh.
    if (!e->spontaneous()) Form_Load();
    QWidget::showEvent(e);
}

void MasterShortcuts::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    layoutButtons();
}

// Stores the position that the first Form_Load of a later run reads back. Closing only hides the
// window, so g_window stays valid.
void MasterShortcuts::closeEvent(QCloseEvent* e) {
    miscGlobalFunctions::saveOrRestoreFormPosition(*this, QStringLiteral("SET"));
    QWidget::closeEvent(e);
}

int MasterShortcuts::buttonFor(const QString& file) const {
    // A blank name would match the first unassigned button, so it is turned away here.
    if (file.trimmed().isEmpty()) return 0;
    for (int n = 1; n <= buttonCount; ++n)
        if (samePath(entryOf(n), file)) return n;
    return 0;
}

void MasterShortcuts::ShortcutCommand_MouseDown(int index, int button, int shift, double x, double) {
    if (index < 1 || index > buttonCount) return;
    if (!loaded_) Form_Load();
    const QString tip = ShortcutCommand(index)->toolTip().trimmed();
    if (button == 2) {
        if (shift != 0) return;
        ZLC1::dialogIndex = index;
        frmShowPresetData::instance().myFilename = tip;
        ZLC1::showChanged = true;
        return;
    }
    if (button != 1) return;
    // The comparison is exact because event callers pass the constant itself. Key presses pass 0
    // and so count as the operator's.
    const bool byEvent = x == pressedByEvent;
    // An operator's press stops a running schedule; an event's press must not, since it may come
    // from that very schedule.
    if (!byEvent && services::scheduler().relativeTimeGo()) services::scheduler().stopSchedule();
    const QString file = tip.isEmpty() ? QString() : entryFile(tip);
    // An empty button, an entry that leads out of "Sequences" and a missing file all end here.
    if (file.isEmpty() || !Main::FileExists(file)) {
        // An event press must not stop the tick with questions: it reports
        // and leaves the assignment for the operator.
        if (byEvent) {
            platform::notify(QStringLiteral("Sequence File Does Not Exits: ") + tip);
            return;
        }
        platform::msgBox(
            QStringLiteral("Sequence File Does Not Exits, Removing Sequence Shortcut Assignment."));
        // removepath_Click takes no argument, so the button number is left in dialogIndex
        // beforehand. Form_Load then brings the tooltips in line with the list.
        ZLC1::dialogIndex = index;
        services::programmer().removepath_Click();
        Form_Load();
        return;
    }
    try {
        PlaybackShortcutFrame::loadShortcutSequence(file);
    } catch (const std::exception& e) {
        platform::notify(QStringLiteral("Error loadind Sequence ") + errorText(e));
        return;
    }
    // Colours change only after a load that did not throw: first this window's buttons, then the
    // frame of the current playback, if there is one.
    checkActivePlaybacks(tip);
    if (frmPlayBackControl* p = frmPlayBackManager::instance().findPlayback(ZLC1::currentPlayback))
        PlaybackShortcutFrame::of(*p).checkActivePlaybacks(tip);
}

// Recolours from the tooltips. An empty or stopped file marks nothing blue, but the call still
// returns buttons of ended sequences to orange.
void MasterShortcuts::checkActivePlaybacks(const QString& file) {
    if (!loaded_) return;
    frame::PlaybackRoutes& routes = frame::routes();
    int chaser = 0;
    const bool runs = !file.trimmed().isEmpty() && routes.returnIfFilenameIsRunning(file, chaser);
    for (int n = 1; n <= buttonCount; ++n) {
        platform::LookButton* b = ShortcutCommand(n);
        const QString tip = b->toolTip();
        if (tip.isEmpty()) continue;
        // Every button holding the file turns blue, so an entry assigned twice is marked twice.
        if (runs && samePath(tip, file)) {
            setBack(b, kRunning);
            continue;
        }
        int c = 0;
        // A button whose other sequence still runs keeps the colour it has.
        if (!routes.returnIfFilenameIsRunning(platform::fromStoredPath(tip), c)) setBack(b, kAssigned);
    }
}

void MasterShortcuts::dropFiles(int index, const QStringList& files) {
    try {
        auto& list = ZLC1::shortcutSequences;
        const QString folder = QDir::cleanPath(platform::inProgramFolder(QStringLiteral("Sequences")));
        for (int k = 0; k < files.size(); ++k) {
            const QString f = QDir::fromNativeSeparators(files[k]);
            if (libParsePath::parsePath(f, 5).toUpper() != QLatin1String(".ZSQ")) {
                platform::msgBox(QStringLiteral(
                    "File type cannot be assigned to a Sequence Shortcut, must have a 'ZSQ' extension."));
                continue;
            }
            // Three files dropped on button 5 go to elements 6, 7 and 8, which are buttons 5, 6
            // and 7. A refused file still uses up its place, so its button keeps its old entry.
            const long element = index + k + 1;
            if (!list.inRange(element)) break;
            const QFileInfo info(f);
            // A file directly in "Sequences" is stored by its bare name, one in a subfolder by its
            // relative path.
            list(element) = QDir::cleanPath(info.absolutePath()).toLower() == folder.toLower()
                                ? info.fileName()
                                : platform::toStoredPath(buttons::master::extractFolderAndSequence(f));
        }
        reload();
    } catch (const std::exception& e) {
        platform::msgBox(QStringLiteral("Error in dropping file ") + errorText(e));
    }
}

// The console's own key commands get every key of this window from the
// application's key filter; here the keys only type and press numbers.
void MasterShortcuts::Form_KeyDown(int keyCode, int) {
    // Focus moves from the button to the window, and the window's title holds the number typed so
    // far between keys.
    setFocus();
    QString caption = windowTitle();
    const auto r =
        buttons::master::typedKeyDown(caption, QLatin1String(title), keyCode, ZLC1::numberOfChannels);
    setWindowTitle(caption);
    if (r.pressTyped && r.press > 0) ShortcutCommand_MouseDown(r.press, 1, 0, 0, 0);
}

void MasterShortcuts::keyPressEvent(QKeyEvent* e) {
    Form_KeyDown(platform::keyCodeOf(e), platform::shiftOf(e->modifiers()));
}

// Takes over the input of buttons 1 to 511. Returning true keeps the event from the button, whose
// own click handling would otherwise run as well.
bool MasterShortcuts::eventFilter(QObject* watched, QEvent* event) {
    int index = -1;
    for (int n = 1; n < int(buttons_.size()); ++n)
        if (buttons_[size_t(n)] == watched) index = n;
    if (index < 0) return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto* m = static_cast<QMouseEvent*>(event);
        ShortcutCommand_MouseDown(index, platform::buttonOf(m->button()), platform::shiftOf(m->modifiers()),
                                  tw(int(m->position().x())), tw(int(m->position().y())));
        return true;
    }
    case QEvent::MouseButtonRelease:
    // Qt reports the second press of a double click as this event, so a double click presses the
    // sequence once.
    case QEvent::MouseButtonDblClick:
        return true;
    case QEvent::KeyPress: {
        // The window sees every key first; the space bar then presses the
        // focused button as well.
        auto* k = static_cast<QKeyEvent*>(event);
        const int code = platform::keyCodeOf(k);
        Form_KeyDown(code, platform::shiftOf(k->modifiers()));
        if (code == platform::keycode::Space) ShortcutCommand_MouseDown(index, 1, 0, 0, 0);
        return true;
    }
    case QEvent::KeyRelease:
        return true;
    case QEvent::DragEnter: {
        auto* d = static_cast<QDragEnterEvent*>(event);
        // Without accepting here, Qt would never deliver the drop.
        if (d->mimeData()->hasUrls()) d->acceptProposedAction();
        return true;
    }
    case QEvent::Drop: {
        auto* d = static_cast<QDropEvent*>(event);
        QStringList files;
        for (const QUrl& u : d->mimeData()->urls())
            if (u.isLocalFile()) files << u.toLocalFile();
        d->acceptProposedAction();
        if (!files.isEmpty()) dropFiles(index, files);
        return true;
    }
    default:
        return QWidget::eventFilter(watched, event);
    }
}

void MasterShortcuts::arrangeAlpha_Click() {
    storeList(buttons::master::arrangeAlphabetically(listElements()));
    reload();
}

void MasterShortcuts::arrangeChaser_Click() {
    storeList(buttons::master::arrangeByPlayback(listElements(), [](const QString& entry) {
        // An entry without a usable path counts as playback 0. A file that cannot be read throws,
        // and arrangeByPlayback turns that into 0 too.
        const QString f = entryFile(entry);
        return f.isEmpty() ? 0.0 : playbackText(f);
    }));
    reload();
}

// Steps every button from its own current size, never below 1 point, and saves button 1's size for
// fontSize to read at the next load.
void MasterShortcuts::changeFontSize(int by) {
    for (int n = 1; n <= buttonCount && n < int(buttons_.size()); ++n) {
        QFont f = ShortcutCommand(n)->font();
        f.setPointSize(std::max(1, f.pointSize() + by));
        ShortcutCommand(n)->setFont(f);
    }
    if (buttons_.size() > 1)
        miscGlobalFunctions::writeIniValue(settings(), QStringLiteral("Windows"),
                                           QStringLiteral("ShortcutsFont"),
                                           QString::number(ShortcutCommand(1)->font().pointSize()));
}

void MasterShortcuts::showSeqeuenceNumberClick_Click() {
    showSequenceNumbers = !showSequenceNumbers;
    // The setting has to be written before the reload, because Form_Load reads the flag back from
    // the file.
    miscGlobalFunctions::writeIniValue(settings(), QStringLiteral("Shortcuts"), QStringLiteral("ShowNumbers"),
                                       showSequenceNumbers ? QStringLiteral("1") : QStringLiteral("0"));
    showNumbers->setChecked(showSequenceNumbers);
    reload();
}

void MasterShortcuts::clkDragDrop_Click() {
    platform::openFolderInBrowser(platform::inProgramFolder(QStringLiteral("Sequences")));
}
