/*
 * Runs the page of group submasters: a grand master and a blackout button, then up to ten columns
 * of faders, transport buttons and sequence names. Column 0 is a hidden template whose places and
 * fonts columns 1 to 10 copy. Mouse input arrives through Qt signals and the event filter, MIDI
 * through the two receive methods, and both lead to the same handlers. These act on the button
 * screen service and, through calls_, on the frame's playbacks. loadNewSubmaster places a column
 * and showAllSubmasters reveals it. learnTarget holds the control that the MIDI menu would assign.
 */
#include "playback/frame/frmPageSubmasters.h"
#include "core/services/ButtonScreen.h"

#include "core/LookPictures.h"
#include "core/Main.h"
#include "core/MidiService.h"
#include "core/ZLC1.h"
#include "core/libParsePath.h"
#include "core/services/AppShell.h"
#include "core/services/ButtonAutomation.h"
#include "core/services/Programmer.h"
#include "platform/Colour.h"
#include "platform/Dialogs.h"
#include "platform/InputCodes.h"
#include "platform/Numeric.h"
#include "platform/Twips.h"
#include "platform/WidgetLook.h"
#include "playback/engine/PlaybackOps.h"
#include "playback/engine/frmKeyPad.h"
#include "playback/frame/PlaybackRouting.h"

#include <QCursor>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QSlider>
#include <cmath>

namespace {

constexpr int kWhite = 0xFFFFFF;
constexpr int kButtonBack = 0x404040;

int px(double twips) {
    return int(std::lround(twips / 15.0));
}

int toInt(const QString& s) {
    return int(platform::val(s));
}

// The wing's controller values as a fader takes them.
int wingValue(int velocity) {
    // Scales 0 to 127 onto 0 to 100: 64 gives 50.4, so 50, and 127 gives 99.9, so 100.
    return int(std::nearbyint(velocity * 0.787));
}

int wingFadeTime(int velocity) {
    // The time grows with the square of the distance from 128: velocity 0 gives 5160, 64 gives
    // 1290 and 127 gives 0.3. Results below 10 become 11, so the top of the control never yields a
    // zero time.
    const double c = std::abs(velocity - 128);
    const int t = int(std::nearbyint(c * (c / 127.0) * 40.0));
    return t < 10 ? 11 : t;
}

void setBack(QWidget* w, int vbColour) {
    // The colour goes into three palette roles because widget kinds take their background from
    // different ones. The backColor property keeps the raw number, which updateCrossFadeTime reads
    // back from the GO button.
    QPalette p = w->palette();
    p.setColor(QPalette::Base, platform::toQColor(vbColour));
    p.setColor(QPalette::Window, platform::toQColor(vbColour));
    p.setColor(QPalette::Button, platform::toQColor(vbColour));
    platform::setPaletteIfChanged(w, p);
    w->setAutoFillBackground(true);
    w->setProperty("backColor", vbColour);
}

} // namespace

// The page is built on the first call, so a QApplication must exist by then. Form_Load runs inside
// the initialiser, so a caller cannot get a page without its columns.
frmPageSubmasters& frmPageSubmasters::instance() {
    static frmPageSubmasters* w = [] {
        auto* p = new frmPageSubmasters();
        p->Form_Load();
        return p;
    }();
    return *w;
}

frmPageSubmasters::frmPageSubmasters() : QWidget(nullptr, Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("frmPageSubmasters"));
    setWindowTitle(QStringLiteral("Group Submaster"));
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0x40, 0x40, 0x40));
    pal.setColor(QPalette::WindowText, Qt::white);
    setPalette(pal);
    setAutoFillBackground(true);
    setFont(QFont(QStringLiteral("Arial"), 8));
    resize(px(designWidth), px(designHeight));

    sldrGrandMaster = new QSlider(Qt::Vertical, this);
    sldrGrandMaster->setObjectName(QStringLiteral("sldrGrandMaster"));
    sldrGrandMaster->setRange(0, 100);
    // The value is set before valueChanged is connected further down, so building the page sends
    // nothing to the frame.
    sldrGrandMaster->setValue(100);
    sldrGrandMaster->setToolTip(QStringLiteral("Grand Master"));
    placeTw(sldrGrandMaster, QRect(120, 660, 945, 2700));
    cmdBlackOut = new QPushButton(this);
    cmdBlackOut->setObjectName(QStringLiteral("cmdBlackOut"));
    cmdBlackOut->setToolTip(QStringLiteral("Blackout"));
    setBack(cmdBlackOut, kButtonBack);
    setHighlight(cmdBlackOut, kWhite);
    placeTw(cmdBlackOut, QRect(120, 60, 915, 540));
    paintFader(sldrGrandMaster);

    connect(sldrGrandMaster, &QSlider::valueChanged, this, [this] { sldrGrandMaster_Scroll(); });
    connect(sldrGrandMaster, &QSlider::sliderPressed, this,
            [this] { learnTarget = QStringLiteral("GrandMMAASSTTEERR,0"); });
    connect(cmdBlackOut, &QPushButton::pressed, this,
            [this] { learnTarget = QStringLiteral("BlackOOUUTT,0"); });
    connect(cmdBlackOut, &QPushButton::clicked, this, [this] { cmdBlackOut_Click(); });
    sldrGrandMaster->installEventFilter(this);
    cmdBlackOut->installEventFilter(this);

    // The action reads learnTarget when it fires, so a handler has to store the target before it
    // calls popUpMenu.
    clkMenu = new QMenu(this);
    clkAssignMidiNote = clkMenu->addAction(QStringLiteral("Assign/Delete Midi Note"));
    // Learns a note for the control touched last.
    connect(clkAssignMidiNote, &QAction::triggered, this,
            [this] { services::buttonAutomation().assignMidiTarget(learnTarget); });
}

// Main::popupMenu is a hook that may be unset; then no menu opens, but the focus still moves. A
// null focusAfter leaves the focus alone.
void frmPageSubmasters::popUpMenu(QWidget* focusAfter) {
    if (Main::popupMenu) Main::popupMenu(clkMenu);
    if (focusAfter) focusAfter->setFocus();
}

// The FrameCalls methods ask frame::routes() again at the time of each call, so no reference to it
// is kept here.
bool frmPageSubmasters::FrameCalls::returnIfFilenameIsLoaded(const QString& file, int& playback) {
    return frame::routes().returnIfFilenameIsLoaded(file, playback);
}
void frmPageSubmasters::FrameCalls::setfadeInStatusfadeTimes(float up, float down, int playback) {
    frame::routes().setfadeInStatusfadeTimes(up, down, playback);
}
void frmPageSubmasters::FrameCalls::setFadeInStatus(int playback, bool status) {
    frame::routes().setFadeInStatus(playback, status);
}
void frmPageSubmasters::FrameCalls::setLiveCrossFadeFlag(bool status, const QString& name, float time) {
    frame::routes().setLiveCrossFadeFlag(status, name, time);
}
void frmPageSubmasters::FrameCalls::setCrossFade(float position, const QString& name) {
    frame::routes().setCrossFade(position, name);
}
void frmPageSubmasters::FrameCalls::setPause(int playback, bool all) {
    frame::routes().setPause(playback, all);
}
void frmPageSubmasters::FrameCalls::adjustGranmaster() {
    frame::routes().adjustGranmaster();
}
void frmPageSubmasters::FrameCalls::setFadeTimeSliderValue(int playback, int value) {
    frame::routes().setFadeTimeSliderValue(playback, value);
}

void frmPageSubmasters::placeTw(QWidget* w, const QRect& tw) {
    // twips_ remembers the exact layout units, since reading them back from pixel geometry would
    // bring in rounding. The widget is held to at least 1 pixel each way, but the recorded
    // rectangle keeps its own size.
    twips_[w] = tw;
    w->setGeometry(px(tw.x()), px(tw.y()), std::max(1, px(tw.width())), std::max(1, px(tw.height())));
}

QRect frmPageSubmasters::twips(const QWidget* w) const {
    auto it = twips_.find(w);
    return it == twips_.end() ? QRect() : it->second;
}

void frmPageSubmasters::Form_Load() {
    // A second run would create the template controls again and leave the first set as orphans on
    // the page.
    if (loaded_) return;
    loaded_ = true;
    Column& t = columns_[0];
    t.sldrGroupSubMaster = new QSlider(Qt::Vertical, this);
    t.sldrGroupSubMaster->setRange(0, 100);
    t.sldrGroupSubMaster->setValue(100);
    placeTw(t.sldrGroupSubMaster, QRect(1260, 1455, 945, 1920));
    t.cmdGo = new QPushButton(QStringLiteral("GO"), this);
    t.cmdGo->setFont(QFont(QStringLiteral("Arial"), 20, QFont::Bold));
    t.cmdGo->setToolTip(QStringLiteral("Go button"));
    placeTw(t.cmdGo, QRect(1245, 720, 975, 690));
    t.CmdPreviousSequence = new QPushButton(QStringLiteral("<"), this);
    t.CmdPreviousSequence->setFont(QFont(QStringLiteral("Arial"), 24, QFont::Bold));
    t.CmdPreviousSequence->setToolTip(QStringLiteral("Previous Button in group"));
    placeTw(t.CmdPreviousSequence, QRect(1245, 75, 480, 600));
    t.cmdNextSequence = new QPushButton(QStringLiteral(">"), this);
    t.cmdNextSequence->setFont(QFont(QStringLiteral("Arial"), 24, QFont::Bold));
    t.cmdNextSequence->setToolTip(QStringLiteral("Next Button in group"));
    placeTw(t.cmdNextSequence, QRect(1755, 75, 480, 600));
    t.pctGroupName = new QLabel(this);
    t.pctGroupName->setFont(QFont(QStringLiteral("Arial"), 10, QFont::Bold));
    t.pctGroupName->setToolTip(QStringLiteral("Click here to Change crossfade Time"));
    setBack(t.pctGroupName, kWhite);
    placeTw(t.pctGroupName, QRect(2265, 60, 420, 3315));
    t.txtSequence = new QLineEdit(QStringLiteral("Sequence"), this);
    t.txtSequence->setToolTip(QStringLiteral("Next Sequence Name"));
    placeTw(t.txtSequence, QRect(2715, 45, 825, 300));
    t.crossFader = new QSlider(Qt::Vertical, this);
    t.crossFader->setRange(0, 100);
    t.crossFader->setToolTip(QStringLiteral("Manual Crossfader"));
    placeTw(t.crossFader, QRect(2715, 360, 825, 2625));
    t.txtCurrentSequence = new QLineEdit(QStringLiteral("Current\n"), this);
    t.txtCurrentSequence->setReadOnly(true);
    t.txtCurrentSequence->setToolTip(QStringLiteral("Current Sequence Name, Also Used as a Bump Button"));
    placeTw(t.txtCurrentSequence, QRect(2715, 3000, 825, 375));
    // The controls whose places the page scales with its size.
    for (QWidget* w : {static_cast<QWidget*>(sldrGrandMaster), static_cast<QWidget*>(cmdBlackOut),
                       static_cast<QWidget*>(t.sldrGroupSubMaster), static_cast<QWidget*>(t.cmdGo),
                       static_cast<QWidget*>(t.CmdPreviousSequence), static_cast<QWidget*>(t.cmdNextSequence),
                       static_cast<QWidget*>(t.txtSequence), static_cast<QWidget*>(t.crossFader),
                       static_cast<QWidget*>(t.txtCurrentSequence)})
        w->setProperty("Tag", QStringLiteral("Size"));
    // At this point the template and the two master controls are placed and tagged, and columns 1
    // to 10 do not exist yet. Those carry no tag and get their places from loadNewSubmaster.
    sizer_.GetLocation(*this);
    createGroupColumns();
}

int frmPageSubmasters::masterColumnPx(int pageWidthPx) {
    return int(std::nearbyint(double(pageWidthPx) * masterColumnWidth / designWidth));
}

// Builds ten columns up front, hidden, so that loading a page only has to move and show widgets.
// With index 0 taken by the template, group number and array index are the same.
void frmPageSubmasters::createGroupColumns() {
    const Column& t = columns_[0];
    for (int i = 1; i <= 10; ++i) {
        Column& c = columns_[size_t(i)];
        c.sldrGroupSubMaster = new QSlider(Qt::Vertical, this);
        c.sldrGroupSubMaster->setRange(0, 100);
        c.sldrGroupSubMaster->setValue(100);
        c.cmdGo = new QPushButton(QStringLiteral("GO"), this);
        c.cmdGo->setFont(t.cmdGo->font());
        c.cmdGo->setToolTip(t.cmdGo->toolTip());
        c.CmdPreviousSequence = new QPushButton(QStringLiteral("<"), this);
        c.CmdPreviousSequence->setFont(t.CmdPreviousSequence->font());
        c.cmdNextSequence = new QPushButton(QStringLiteral(">"), this);
        c.cmdNextSequence->setFont(t.cmdNextSequence->font());
        c.pctGroupName = new QLabel(this);
        c.pctGroupName->setFont(t.pctGroupName->font());
        c.pctGroupName->setToolTip(t.pctGroupName->toolTip());
        c.txtSequence = new QLineEdit(QStringLiteral("Sequence"), this);
        c.crossFader = new QSlider(Qt::Vertical, this);
        c.crossFader->setRange(0, 100);
        c.txtCurrentSequence = new QLineEdit(QStringLiteral("Current"), this);
        c.txtCurrentSequence->setReadOnly(true);
        for (QPushButton* b : {c.cmdGo, c.CmdPreviousSequence, c.cmdNextSequence}) {
            setBack(b, kButtonBack);
            setHighlight(b, kButtonBack);
            // The palette is read after setBack so that this write keeps the back colour and
            // changes the text role alone.
            QPalette p = b->palette();
            p.setColor(QPalette::ButtonText, Qt::white);
            b->setPalette(p);
        }
        for (QLineEdit* e : {c.txtSequence, c.txtCurrentSequence}) {
            e->setAlignment(Qt::AlignCenter);
            e->setFrame(false);
            QPalette p = e->palette();
            p.setColor(QPalette::Text, Qt::white);
            e->setPalette(p);
        }
        setBack(c.txtSequence, 0x00404000);
        setBack(c.txtCurrentSequence, 0);
        placeTw(c.sldrGroupSubMaster, twips(t.sldrGroupSubMaster));
        placeTw(c.cmdGo, twips(t.cmdGo));
        placeTw(c.CmdPreviousSequence, twips(t.CmdPreviousSequence));
        placeTw(c.cmdNextSequence, twips(t.cmdNextSequence));
        placeTw(c.pctGroupName, twips(t.pctGroupName));
        placeTw(c.txtSequence, twips(t.txtSequence));
        placeTw(c.crossFader, twips(t.crossFader));
        placeTw(c.txtCurrentSequence, twips(t.txtCurrentSequence));
        for (QWidget* w :
             {static_cast<QWidget*>(c.sldrGroupSubMaster), static_cast<QWidget*>(c.cmdGo),
              static_cast<QWidget*>(c.CmdPreviousSequence), static_cast<QWidget*>(c.cmdNextSequence),
              static_cast<QWidget*>(c.pctGroupName), static_cast<QWidget*>(c.txtSequence),
              static_cast<QWidget*>(c.crossFader), static_cast<QWidget*>(c.txtCurrentSequence)}) {
            // columnOf reads this property to find a widget's column in the event filter.
            w->setProperty("groupColumn", i);
            w->hide();
        }
        c.txtCurrentSequence->installEventFilter(this);
        c.pctGroupName->installEventFilter(this);
        c.cmdGo->installEventFilter(this);
        c.cmdNextSequence->installEventFilter(this);
        c.CmdPreviousSequence->installEventFilter(this);
        c.sldrGroupSubMaster->installEventFilter(this);
        paintFader(c.sldrGroupSubMaster);

        QSlider* sub = c.sldrGroupSubMaster;
        connect(sub, &QSlider::valueChanged, this, [this, i] { sldrGroupSubMaster_Change(i); });
        connect(sub, &QSlider::sliderPressed, this,
                [this, i] { learnTarget = QStringLiteral("Sub,%1").arg(i); });
        connect(sub, &QSlider::sliderReleased, this, [i] { services::buttonScreen().placeButtonInGroup(i); });
        QSlider* x = c.crossFader;
        connect(x, &QSlider::sliderPressed, this, [this, i] { crossFader_MouseDown(i); });
        // The cross fader listens to sliderMoved, which Qt sends for a drag but not for a setValue
        // on a fader that is not held. The MIDI code therefore calls crossFader_Scroll itself
        // after setting the value.
        connect(x, &QSlider::sliderMoved, this, [this, i] { crossFader_Scroll(i); });
        connect(x, &QSlider::sliderReleased, this, [this, i] { crossFader_MouseUp(i); });
    }
    for (QWidget* w : {static_cast<QWidget*>(t.sldrGroupSubMaster), static_cast<QWidget*>(t.cmdGo),
                       static_cast<QWidget*>(t.CmdPreviousSequence), static_cast<QWidget*>(t.cmdNextSequence),
                       static_cast<QWidget*>(t.pctGroupName), static_cast<QWidget*>(t.txtSequence),
                       static_cast<QWidget*>(t.crossFader), static_cast<QWidget*>(t.txtCurrentSequence)})
        w->hide();
}

int frmPageSubmasters::columnOf(const QObject* o) const {
    // 0 means no column: the master controls and the template lack the property, and the event
    // filter passes on events for values outside 1 to 10.
    const QVariant v = o->property("groupColumn");
    return v.isValid() ? v.toInt() : 0;
}

// While the mouse holds a fader it shows a lighter groove.
static void setHeldLook(QSlider* s, bool held) {
    if (s->property("held").toBool() == held) return;
    s->setProperty("held", held);
    QPalette p = s->palette();
    p.setColor(QPalette::Window,
               held ? QColor(0xC0, 0xC0, 0xC0) : s->parentWidget()->palette().color(QPalette::Window));
    s->setAutoFillBackground(held);
    s->setPalette(p);
}

// Returning true ends the event here; otherwise the widget handles it as usual. Group faders need
// their left presses to be draggable, while presses and releases on a column's buttons and text
// fields are swallowed once their handler has run.
bool frmPageSubmasters::eventFilter(QObject* watched, QEvent* e) {
    const bool rightPress =
        e->type() == QEvent::MouseButtonPress && static_cast<QMouseEvent*>(e)->button() == Qt::RightButton;
    if (auto* fader = qobject_cast<QSlider*>(watched)) {
        if (e->type() == QEvent::MouseButtonPress) setHeldLook(fader, true);
        if (e->type() == QEvent::MouseButtonRelease) setHeldLook(fader, false);
    }
    // A left press goes on to the slider so that the drag can start. A right press is kept back,
    // since it opens the menu and must not move the fader.
    if (watched == sldrGrandMaster && e->type() == QEvent::MouseButtonPress) {
        learnTarget = QStringLiteral("GrandMMAASSTTEERR,0");
        if (!rightPress) return QWidget::eventFilter(watched, e);
        popUpMenu(sldrGrandMaster);
        return true;
    }
    if (rightPress && watched == cmdBlackOut) {
        learnTarget = QStringLiteral("BlackOOUUTT,0");
        popUpMenu(sldrGrandMaster);
        return true;
    }
    const int i = columnOf(watched);
    if (i < 1 || i > 10) return QWidget::eventFilter(watched, e);
    Column& c = columns_[size_t(i)];
    const bool down = e->type() == QEvent::MouseButtonPress;
    const bool up = e->type() == QEvent::MouseButtonRelease;
    if (!down && !up && e->type() != QEvent::MouseButtonDblClick) return QWidget::eventFilter(watched, e);
    // The return above leaves only press, release and double click, so the cast is valid. Right
    // becomes 2 and other buttons 1, the numbering the mouse handlers expect.
    const int button = static_cast<QMouseEvent*>(e)->button() == Qt::RightButton ? 2 : 1;
    if (e->type() == QEvent::MouseButtonDblClick) return watched == c.txtCurrentSequence;
    if (watched == c.sldrGroupSubMaster) {
        if (down) learnTarget = QStringLiteral("Sub,%1").arg(i);
        if (!(down && button == 2)) return QWidget::eventFilter(watched, e);
        popUpMenu(c.sldrGroupSubMaster);
        return true;
    }
    // The read-only text field works as a bump button. A right press runs MouseDown too, since
    // that is where learnTarget is set before the menu opens.
    if (watched == c.txtCurrentSequence) {
        down ? txtCurrentSequence_MouseDown(i) : txtCurrentSequence_MouseUp(i);
        if (down && button == 2) popUpMenu(c.sldrGroupSubMaster);
        return true;
    }
    if (watched == c.pctGroupName) {
        if (up) pctGroupName_MouseUp(i);
        return true;
    }
    // GO acts on the press, not on the release. A hidden button gets no menu, because
    // cmdGo_MouseDown returned before it stored a learn target.
    if (watched == c.cmdGo) {
        down ? cmdGo_MouseDown(i, button) : cmdGo_MouseUp(i);
        if (down && button == 2 && !c.cmdGo->isHidden()) popUpMenu(c.cmdGo);
        return true;
    }
    if (watched == c.cmdNextSequence) {
        down ? cmdNextSequence_MouseDown(i, button) : cmdNextSequence_MouseUp(i);
        if (down && button == 2) popUpMenu(c.cmdNextSequence);
        return true;
    }
    if (watched == c.CmdPreviousSequence) {
        down ? CmdPreviousSequence_MouseDown(i, button) : CmdPreviousSequence_MouseUp(i);
        if (down && button == 2) popUpMenu(nullptr);
        return true;
    }
    return QWidget::eventFilter(watched, e);
}

void frmPageSubmasters::redrawBackground() {
    // Inside the frame it is the page's sub-window that is minimised.
    if (isMinimized() || (parentWidget() && parentWidget()->isMinimized())) return;
    // The sheet is stretched once into a picture of the page's size, so the
    // page repaints from it without scaling again.
    QPixmap drawn(size());
    QPainter painter(&drawn);
    painter.drawPixmap(drawn.rect(), look::sheet());
    painter.end();
    QPalette pal = palette();
    pal.setBrush(QPalette::Window, QBrush(drawn));
    setPalette(pal);
    update();
}

void frmPageSubmasters::resizeEvent(QResizeEvent* e) {
    // The order matters: ResizeControls moves the controls first, and the loop at the end then
    // records their new pixel places in twips_.
    QWidget::resizeEvent(e);
    sizer_.ResizeControls(*this);
    redrawBackground();
    // The columns built later copy the first column's places as they are now.
    const double tx = platform::screenTwipsPerPixelX(), ty = platform::screenTwipsPerPixelY();
    for (auto& [w, tw] : twips_)
        if (w->property("Tag").toString() == QLatin1String("Size"))
            tw = QRect(int(std::lround(w->x() * tx)), int(std::lround(w->y() * ty)),
                       int(std::lround(w->width() * tx)), int(std::lround(w->height() * ty)));
}

// ---------------------------------------------------------------------------
// Layout

int frmPageSubmasters::returnFaderWidth() const {
    // Adds a fixed 285 twips to three widths of the template. At the design places that is 825 +
    // 945 + 285 + 420 = 2475, or 165 pixels.
    const Column& t = columns_[0];
    return twips(t.crossFader).width() + twips(t.sldrGroupSubMaster).width() + 285 +
           twips(t.pctGroupName).width();
}

void frmPageSubmasters::paintStrip(int i, const QString& second, int endColour) {
    Column& c = columns_[size_t(i)];
    // One cLogo, made on first use, paints the strips of the columns in turn. Box and captions
    // must be set before the colours, because a setter that sees a new colour draws at once. The
    // closing Draw covers the case where the colour equals the last one used and the setters do
    // nothing.
    if (!logo_) logo_ = new cLogo();
    logo_->setDrawingObject(c.pctGroupName);
    logo_->Caption = c.groupName;
    logo_->secondCaption = second;
    logo_->setStartColor(0);
    logo_->setEndColor(endColour);
    logo_->Draw();
}

// Columns must be loaded from 1 upwards: from the second on, a column takes its x from its left
// neighbour, and pageSubmasterCount simply becomes the last index loaded. Nothing is shown here.
void frmPageSubmasters::loadNewSubmaster(int index, int colour, const QString& name) {
    if (index < 1 || index > 10) platform::raise(platform::ErrSubscript);
    Column& c = columns_[size_t(index)];
    const Column& t = columns_[0];
    const int H = height() * 15;
    pageSubmasterCount = index;

    QRect strip = twips(c.pctGroupName);
    // QRect::setTop moves the top edge alone and so changes the height; setHeight has to follow
    // it.
    strip.setTop(20);
    strip.setHeight(H - 40);
    placeTw(c.pctGroupName, strip);
    c.groupName = name;
    c.crossfadeTime = 0;

    setBack(c.txtSequence, colour);
    setHighlight(c.CmdPreviousSequence, colour);
    setHighlight(c.cmdNextSequence, colour);
    setBack(c.crossFader, 0);
    setHighlight(c.cmdGo, colour);

    // The text fields' places are read before they move, and the cross fader is fitted between
    // them. At the design places its top is 45 + 300 = 345 and its height 3000 - 345 + 40 = 2695.
    const QRect next0 = twips(c.txtSequence);
    const QRect current0 = twips(c.txtCurrentSequence);
    QRect cross = twips(c.crossFader);
    cross.moveTop(next0.y() + next0.height());
    cross.setHeight(current0.y() - cross.y() + 40);

    QRect sub = twips(c.sldrGroupSubMaster);
    QRect go = twips(c.cmdGo);
    QRect back = twips(c.CmdPreviousSequence);
    QRect fwd = twips(c.cmdNextSequence);
    // Column 1 starts at the template's x. Later ones start 200 twips past the cross fader on
    // their left. At design sizes that fader is at 2715 and 825 wide, so column 2 has its
    // submaster at 3740, GO and Previous at 3710 and Next at 3710 + 480 = 4190.
    if (index < 2) {
        sub.moveLeft(twips(t.sldrGroupSubMaster).x());
        go.moveLeft(twips(t.cmdGo).x());
        fwd.moveLeft(twips(t.cmdNextSequence).x());
        back.moveLeft(go.x());
    } else {
        const QRect prevCross = twips(columns_[size_t(index - 1)].crossFader);
        sub.moveLeft(cross.width() + prevCross.x() + 200);
        go.moveLeft(sub.x() - 30);
        back.moveLeft(go.x());
        fwd.moveLeft(back.x() + back.width());
    }
    // From here the x places build on each other, so the order counts. In column 1 the strip lands
    // at 1260 + 945 + 70 = 2275 and the text fields and cross fader at 2275 + 420 + 20 = 2715.
    strip.moveLeft(sub.x() + sub.width() + 70);
    QRect next = next0;
    next.moveLeft(strip.x() + strip.width() + 20);
    cross.moveLeft(next.x());
    QRect current = current0;
    current.moveLeft(next.x());
    current.moveTop(H - current.height() - 20);
    next.moveTop(20);
    // With GO ending at 720 + 690 = 1410 the height is H - 1510, so a fader starting at 1455 ends
    // 55 twips above the page's lower edge.
    sub.setHeight(H - (go.y() + go.height()) - 100);

    placeTw(c.sldrGroupSubMaster, sub);
    placeTw(c.cmdGo, go);
    placeTw(c.CmdPreviousSequence, back);
    placeTw(c.cmdNextSequence, fwd);
    placeTw(c.pctGroupName, strip);
    placeTw(c.txtSequence, next);
    placeTw(c.crossFader, cross);
    placeTw(c.txtCurrentSequence, current);
    // Painted last because Draw makes its pixmap from the label's current size.
    paintStrip(index, QStringLiteral("Xtime"), colour);
}

// Hides the column's widgets but keeps them, so the column can be loaded again. pageSubmasterCount
// is left as it is, so showAllSubmasters would still show this column. Unlike loadNewSubmaster,
// index 0 is accepted.
void frmPageSubmasters::unloadNewSubmaster(int index) {
    try {
        if (index < 0 || index > 10) platform::raise(platform::ErrSubscript);
        Column& c = columns_[size_t(index)];
        for (QWidget* w :
             {static_cast<QWidget*>(c.sldrGroupSubMaster), static_cast<QWidget*>(c.cmdGo),
              static_cast<QWidget*>(c.CmdPreviousSequence), static_cast<QWidget*>(c.cmdNextSequence),
              static_cast<QWidget*>(c.pctGroupName), static_cast<QWidget*>(c.txtSequence),
              static_cast<QWidget*>(c.crossFader), static_cast<QWidget*>(c.txtCurrentSequence)})
            w->hide();
    } catch (const std::exception& e) {
        platform::msgBox(QStringLiteral("error unloading faders") + QString::fromUtf8(e.what()));
    }
}

void frmPageSubmasters::showAllSubmasters() {
    for (int i = 1; i <= pageSubmasterCount && i <= 10; ++i) {
        Column& c = columns_[size_t(i)];
        for (QWidget* w :
             {static_cast<QWidget*>(c.sldrGroupSubMaster), static_cast<QWidget*>(c.cmdGo),
              static_cast<QWidget*>(c.CmdPreviousSequence), static_cast<QWidget*>(c.cmdNextSequence),
              static_cast<QWidget*>(c.pctGroupName), static_cast<QWidget*>(c.txtSequence),
              static_cast<QWidget*>(c.crossFader), static_cast<QWidget*>(c.txtCurrentSequence)})
            w->show();
    }
}

// at() throws std::out_of_range for a group outside the array; a negative number becomes huge in
// the cast and throws too.
void frmPageSubmasters::updateNextSequence(int group, const QString& name) {
    columns_.at(size_t(group)).txtSequence->setText(name);
}

void frmPageSubmasters::setGroupsCurrrentSequence(int group, const QString& name) {
    columns_.at(size_t(group)).txtCurrentSequence->setText(name);
}

void frmPageSubmasters::resetNextandPreviousSequence() {
    for (int i = 1; i <= 10; ++i) {
        Column& c = columns_[size_t(i)];
        // isHidden looks at the widget's own flag, so loaded columns are reset even while the page
        // itself is not on screen.
        if (c.sldrGroupSubMaster->isHidden()) continue;
        c.txtSequence->setText(QStringLiteral("Next"));
        c.txtCurrentSequence->setText(QStringLiteral("current"));
    }
}

void frmPageSubmasters::updateCrossFadeTime(int group, float time) {
    Column& c = columns_.at(size_t(group));
    // Kept for the next GO. The strip shows it with two decimals and a leading zero, so 2.5 reads
    // 02.50 and 12 reads 12.00.
    c.crossfadeTime = time;
    paintStrip(group, QString::asprintf("%05.2f", double(time)), c.cmdGo->property("backColor").toInt());
}

void frmPageSubmasters::pctGroupName_MouseUp(int i) {
    frmKeyPad::openFor(QStringLiteral("crossFade"), i, QCursor::pos());
}

// ---------------------------------------------------------------------------
// Faders

int frmPageSubmasters::faderGrey(const QSlider* s) {
    // Maps 0 to 100 onto 0 to 250, so the grey stays inside one colour byte; 50 gives 125.
    const int g = int(std::nearbyint(s->value() * 2.5));
    return platform::rgb(g, g, g);
}

void frmPageSubmasters::paintFader(QSlider* s) {
    setBack(s, faderGrey(s));
}

int frmPageSubmasters::grandMaster() const {
    return sldrGrandMaster->value();
}

void frmPageSubmasters::sldrGrandMaster_Scroll() {
    paintFader(sldrGrandMaster);
    calls_->adjustGranmaster();
}

void frmPageSubmasters::setGrandMaster(int value) {
    // setValue sends no signal when the value is unchanged, so that case calls the slot directly
    // and the frame is told even when the same level is set again.
    if (sldrGrandMaster->value() == value)
        sldrGrandMaster_Scroll();
    else
        sldrGrandMaster->setValue(value);
}

void frmPageSubmasters::sldrGroupSubMaster_Change(int i) {
    QSlider* s = columns_.at(size_t(i)).sldrGroupSubMaster;
    services::buttonScreen().adjustCurrentPageGroup(i, s->value());
    paintFader(s);
}

void frmPageSubmasters::txtCurrentSequence_MouseDown(int i) {
    Column& c = columns_.at(size_t(i));
    // The level is saved before the fader jumps to full, and txtCurrentSequence_MouseUp puts it
    // back. The MIDI bump keys use the same slot.
    savedSubmasterValues.at(size_t(i)) = c.sldrGroupSubMaster->value();
    c.sldrGroupSubMaster->setValue(100);
    learnTarget = QStringLiteral("BumpP,%1").arg(i);
}

void frmPageSubmasters::txtCurrentSequence_MouseUp(int i) {
    columns_.at(size_t(i)).sldrGroupSubMaster->setValue(savedSubmasterValues.at(size_t(i)));
}

// ---------------------------------------------------------------------------
// Sequences of a group

QString frmPageSubmasters::sequenceFile(const QString& name) const {
    // Builds the file name that playbackRunning looks up. Its parts are joined by backslashes, so
    // sequence Intro on page Main ends in Main\Intro.ZSQ.
    const QString show = libParsePath::parsePath(ZLC1::showFileName, 4);
    return show + QLatin1Char('\\') + services::buttonScreen().currentPage() + QLatin1Char('\\') + name +
           QStringLiteral(".ZSQ");
}

// 0 means that the sequence is not loaded; crossFader_MouseDown and pressPause test for it.
int frmPageSubmasters::playbackRunning(const QString& sequenceName) {
    int n = 0;
    if (calls_->returnIfFilenameIsLoaded(sequenceFile(sequenceName), n)) return n;
    return 0;
}

void frmPageSubmasters::crossFader_MouseDown(int i) {
    Column& c = columns_.at(size_t(i));
    // Set before the early returns, so crossFader_Scroll also passes on moves when no new fade was
    // started here.
    crossfadeActive = true;
    const QString current = c.txtCurrentSequence->text();
    if (c.txtSequence->text() == current) return;
    const int playback = playbackRunning(current);
    if (playback == 0) return;
    calls_->setfadeInStatusfadeTimes(1, 1, playback);
    calls_->setLiveCrossFadeFlag(true, c.crossFaderTag, 0);
    // crossFaderTag names the outgoing sequence from here on. crossFader_Scroll and
    // crossFader_MouseUp steer it together with the one named in txtSequence.
    c.crossFaderTag = current;
    services::buttonScreen().pressGoFromSubmaster(i, 1, 0, 0);
    calls_->setLiveCrossFadeFlag(true, c.crossFaderTag, 0);
}

void frmPageSubmasters::crossFader_Scroll(int i) {
    if (!crossfadeActive) return;
    Column& c = columns_.at(size_t(i));
    const float position = float(c.crossFader->value()) / 100.0f;
    calls_->setCrossFade(position, c.txtSequence->text());
    calls_->setCrossFade(position, c.crossFaderTag);
}

void frmPageSubmasters::crossFader_MouseUp(int i) {
    Column& c = columns_.at(size_t(i));
    crossfadeActive = false;
    // Letting go completes the fade from wherever the fader stood: both sequences are sent to 1,
    // the next becomes the current one, and then the live flags are cleared.
    calls_->setCrossFade(1, c.txtSequence->text());
    calls_->setCrossFade(1, c.crossFaderTag);
    c.txtCurrentSequence->setText(c.txtSequence->text());
    calls_->setLiveCrossFadeFlag(false, c.txtSequence->text(), 0);
    calls_->setLiveCrossFadeFlag(false, c.crossFaderTag, 0);
    // The fader returns to 0 for the next fade with its signals blocked, so the reset is not taken
    // for a move.
    QSignalBlocker quiet(c.crossFader);
    c.crossFader->setValue(0);
}

// ---------------------------------------------------------------------------
// Transport

int frmPageSubmasters::highlight(const QPushButton* b) {
    return b->property("highlight").toInt();
}

void frmPageSubmasters::setHighlight(QPushButton* b, int colour) {
    b->setProperty("highlight", colour);
}

void frmPageSubmasters::lightButton(QPushButton* b) {
    // One remembered colour serves the whole page, so a button must be restored before another is
    // lit. cmdGo_MouseDown may light and restore Next in between, which leaves Next's colour here.
    // That still suits GO because loadNewSubmaster gives both the same highlight.
    rememberedHighlight_ = highlight(b);
    setHighlight(b, kWhite);
}

void frmPageSubmasters::restoreButton(QPushButton* b) {
    setHighlight(b, rememberedHighlight_);
}

void frmPageSubmasters::cmdGo_MouseDown(int group, int button) {
    // Range and visibility are checked here because MIDI can name a column that is not on the
    // page.
    if (group < 1 || group > 10) return;
    Column& c = columns_[size_t(group)];
    if (c.cmdGo->isHidden()) return;
    learnTarget = QStringLiteral("GO,%1").arg(group);
    lightButton(c.cmdGo);
    if (button == 2) return;
    const float time = c.crossfadeTime;
    // If the next sequence is already the current one, GO first steps on, as if Next had been
    // pressed and released.
    if (c.txtSequence->text() == c.txtCurrentSequence->text()) {
        cmdNextSequence_MouseDown(group, 1);
        cmdNextSequence_MouseUp(group);
    }
    const int crossfade = time > 0 ? 1 : 0;
    // Compared again, since the step may have found nothing new. When the names differ, a
    // crossfade time above 0 is given to the outgoing sequence before GO starts the incoming one,
    // and its name is kept for the cross fader handlers.
    if (c.txtSequence->text() != c.txtCurrentSequence->text()) {
        const int playback = playbackRunning(c.txtCurrentSequence->text());
        if (time > 0) {
            calls_->setFadeInStatus(playback, true);
            calls_->setfadeInStatusfadeTimes(time, time, playback);
        }
        c.crossFaderTag = c.txtCurrentSequence->text();
    }
    services::buttonScreen().pressGoFromSubmaster(group, crossfade, time, 0);
    c.txtCurrentSequence->setText(c.txtSequence->text());
}

void frmPageSubmasters::cmdGo_MouseUp(int group) {
    if (group < 1 || group > 10) return;
    restoreButton(columns_[size_t(group)].cmdGo);
}

void frmPageSubmasters::cmdNextSequence_MouseDown(int group, int button) {
    Column& c = columns_.at(size_t(group));
    lightButton(c.cmdNextSequence);
    learnTarget = QStringLiteral("Fwd,%1").arg(group);
    if (button == 2) return;
    try {
        // This only chooses what comes next; GO plays it. An empty result leaves the shown name as
        // it was.
        if (auto sequence = services::buttonScreen().highlightNextButtonInGroup(group))
            c.txtSequence->setText(*sequence);
    } catch (const std::exception& e) {
        platform::msgBox(QStringLiteral("error Moving Place ") + QString::fromUtf8(e.what()));
    }
}

void frmPageSubmasters::cmdNextSequence_MouseUp(int group) {
    restoreButton(columns_.at(size_t(group)).cmdNextSequence);
}

void frmPageSubmasters::CmdPreviousSequence_MouseDown(int group, int button) {
    Column& c = columns_.at(size_t(group));
    lightButton(c.CmdPreviousSequence);
    // Only a right press stores a learn target here, while cmdNextSequence_MouseDown stores one
    // for a left press as well.
    if (button == 2) {
        learnTarget = QStringLiteral("Bwd,%1").arg(group);
        return;
    }
    try {
        if (auto sequence = services::buttonScreen().highlightPreviousButtonInGroup(group))
            c.txtSequence->setText(*sequence);
    } catch (const std::exception&) {
        platform::msgBox(QStringLiteral("error Moving Place"));
    }
}

void frmPageSubmasters::CmdPreviousSequence_MouseUp(int group) {
    restoreButton(columns_.at(size_t(group)).CmdPreviousSequence);
}

void frmPageSubmasters::pressPause(int group) {
    if (group < 1 || group > 10) return;
    const int playback = playbackRunning(columns_[size_t(group)].txtCurrentSequence->text());
    if (playback != 0) calls_->setPause(playback, false);
}

void frmPageSubmasters::cmdBlackOut_Click() {
    auto toggle = [] { services::programmer().lblBlackout_Click(); };
    services::MidiService& midi = services::midi();
    // The highlight is the state: it starts white, and clicks switch it between 0 and white. The
    // wing gets a note on when it turns 0 and a note off when it turns white, for the same note
    // 119 whose release recieveMidiNote takes as a click.
    if (highlight(cmdBlackOut) == kWhite) {
        toggle();
        setHighlight(cmdBlackOut, 0);
        if (midi.quillonControlWing()) midi.sendWingNoteOn(1, 119, 64);
    } else {
        setHighlight(cmdBlackOut, 0);
        toggle();
        setHighlight(cmdBlackOut, kWhite);
        if (midi.quillonControlWing()) midi.sendWingNoteOff(1, 119, 0);
    }
}

// ---------------------------------------------------------------------------
// MIDI

bool frmPageSubmasters::recieveMidiNote(const QString& noteText, const QString& channelText,
                                        const QString& velocityText) {
    services::MidiService& midi = services::midi();
    // The result tells whether the message was used. On channel 33 the velocity is a control's
    // position; on channel 1 it is a key, with 0 as the release.
    if (!midi.quillonControlWing()) return false;
    bool used = false;
    try {
        const int note = toInt(noteText);
        const int channel = toInt(channelText);
        const int velocity = toInt(velocityText);
        const int count = pageSubmasterCount;
        if (channel == 33) {
            services::AppShell& bar = services::appShell();
            // Notes 16 to 45 except 39 and 40 click the programing mode button if that mode is
            // off, without counting as used.
            if (!bar.programingMode() && note > 15 && note < 46 && note != 39 && note != 40)
                bar.cmdProgramingMode_Click();
            if (note == 2) {
                // This control has two jobs: while note 120 is held it moves the cross fader of
                // the loaded columns, otherwise it sets the fade time, and then the result stays
                // false.
                if (!midiCrossfadeHeld) {
                    calls_->setFadeTimeSliderValue(0, wingFadeTime(velocity));
                } else {
                    for (int i = 1; i <= count && i <= 10; ++i) {
                        Column& c = columns_[size_t(i)];
                        if (c.crossFader->isHidden()) continue;
                        c.crossFader->setValue(wingValue(velocity));
                        crossFader_Scroll(i);
                    }
                    used = true;
                }
            } else if (note > 47 && note < 84) {
                // Five notes belong to a column and the first is its fader: 48 is column 1, 53
                // column 2 and 83 column 8.
                if ((note - 48) % 5 == 0) {
                    const int k = (note - 48) / 5 + 1;
                    if (k <= count) {
                        savedSubmasterValues[size_t(k)] = columns_[size_t(k)].sldrGroupSubMaster->value();
                        columns_[size_t(k)].sldrGroupSubMaster->setValue(wingValue(velocity));
                        used = true;
                    }
                }
            } else if (note == 1) {
                setGrandMaster(wingValue(velocity));
                used = true;
            }
        } else if (channel == 1) {
            bool toCrossfadeKey = false;
            // Note 47 is a shift key. The MIDI service keeps its state, and recieveMidiGO reads
            // it.
            if (note == 47) midi.setMidiShiftHeld(velocity > 0);
            // Blackout acts on the release of note 119; the press does nothing.
            if (note == 119 && velocity == 0) {
                cmdBlackOut_Click();
                used = true;
            } else if (note > 47 && note < 84) {
                // k is the column and e the key within its five: 0 bump, 1 GO, 2 previous, 3 next,
                // 4 pause. Note 55 gives k = 2 and e = 2, the Previous key of column 2.
                const int k = (note - 48) / 5 + 1;
                const int e = (note - 48) % 5;
                // The bump and GO keys are also let through for the column just after the last one
                // loaded. The test on 10 keeps k inside the arrays.
                const bool refused = count == 0 || k > count + 1 || (e >= 2 && k > count) || k > 10;
                if (!refused) {
                    Column& c = columns_[size_t(k)];
                    if (velocity > 0) {
                        if (e == 0) {
                            savedSubmasterValues[size_t(k)] = c.sldrGroupSubMaster->value();
                            c.sldrGroupSubMaster->setValue(100);
                            services::buttonScreen().placeButtonInGroup(k);
                            used = true;
                        } else if (e == 1) {
                            // A GO press stays unused here, since the flag has an effect only for
                            // note 120; recieveMidiGO starts it. The release further down restores
                            // the button.
                            toCrossfadeKey = true;
                        } else if (e == 2 || e == 3) {
                            if (midi.checkRepeatedValue(note)) {
                                toCrossfadeKey = true;
                            } else {
                                if (e == 2) {
                                    // Press and release are run together, so the button's
                                    // highlight is back at once and the key's own release has
                                    // nothing left to do.
                                    CmdPreviousSequence_MouseDown(k, 1);
                                    CmdPreviousSequence_MouseUp(k);
                                } else {
                                    cmdNextSequence_MouseDown(k, 1);
                                    cmdNextSequence_MouseUp(k);
                                }
                                used = true;
                            }
                        } else {
                            pressPause(k);
                            used = true;
                        }
                    } else if (note == 48) {
                        columns_[1].sldrGroupSubMaster->setValue(savedSubmasterValues[1]);
                        used = true;
                    } else if (e == 0) {
                        c.sldrGroupSubMaster->setValue(savedSubmasterValues[size_t(k)]);
                        used = true;
                    } else if (e == 1) {
                        cmdGo_MouseUp(k);
                        used = true;
                    } else {
                        toCrossfadeKey = true;
                    }
                }
            } else {
                toCrossfadeKey = true;
            }
            if (toCrossfadeKey && note == 120) {
                for (int i = 1; i <= count && i <= 10; ++i) {
                    Column& c = columns_[size_t(i)];
                    if (c.crossFader->isHidden()) continue;
                    // A velocity of 2 or more starts the fade (2 * 0.787 = 1.57), 0 ends it and 1
                    // does neither. crossFader_MouseDown comes first because crossFader_Scroll
                    // ignores moves until crossfadeActive is set.
                    if (velocity * 0.787 > 1) {
                        crossFader_MouseDown(i);
                        c.crossFader->setValue(wingValue(velocity));
                        crossFader_Scroll(i);
                        midiCrossfadeHeld = true;
                        used = true;
                    } else if (velocity == 0) {
                        crossFader_MouseUp(i);
                        midiCrossfadeHeld = false;
                        used = true;
                    }
                }
            }
        }
    } catch (const std::exception& e) {
        platform::msgBox(QStringLiteral("Error Recieveing MIDI Note:") + QString::fromUtf8(e.what()));
    }
    return used;
}

bool frmPageSubmasters::recieveMidiGO(const QString& noteText, const QString& channelText,
                                      const QString& velocityText) {
    // Returns true for the press of a GO key and false otherwise; the release is handled in
    // recieveMidiNote.
    if (toInt(channelText) != 1) return false;
    const int note = toInt(noteText);
    const int velocity = toInt(velocityText);
    services::MidiService& midi = services::midi();
    if (note == 47) midi.setMidiShiftHeld(velocity > 0);
    if (!(velocity > 0)) return false;
    // For a GO key the sum is the column plus 0.4: note 54 gives 1.2 + 1.2 = 2.4, so 2. The next
    // test turns away the other keys, and notes below 48 too, since their remainder is never
    // positive.
    const int group = int(std::nearbyint((note - 48) / 5.0 + 1.2));
    if ((note - 48) % 5 != 1) return false;
    // With shift held, the key calls releaseAllOnPage for its column's button instead of starting
    // anything.
    if (midi.midiShiftHeld()) {
        auto& buttons = services::buttonScreen();
        buttons.releaseAllOnPage(buttons.returnButtonIndexForGroup(group));
    } else {
        cmdGo_MouseDown(group, 1);
    }
    return true;
}

// ---------------------------------------------------------------------------
// Keys go to the button screen, so shortcuts work while the page has the focus.

namespace {

// Packs the modifiers into bits: Shift 1, Ctrl 2, Alt 4, so Shift with Alt gives 5.
int shiftMask(const QKeyEvent* e) {
    const auto m = e->modifiers();
    return (m & Qt::ShiftModifier ? 1 : 0) | (m & Qt::ControlModifier ? 2 : 0) |
           (m & Qt::AltModifier ? 4 : 0);
}

} // namespace

// The base handler is not called, so the key event stays accepted and is not passed on to a parent
// widget.
void frmPageSubmasters::keyPressEvent(QKeyEvent* e) {
    services::buttonScreen().buttonScreenKey(platform::keyCodeOf(e), shiftMask(e), true);
}

void frmPageSubmasters::keyReleaseEvent(QKeyEvent* e) {
    services::buttonScreen().buttonScreenKey(platform::keyCodeOf(e), shiftMask(e), false);
}
