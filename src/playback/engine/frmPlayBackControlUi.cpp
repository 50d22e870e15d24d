// The playback window's controls and menus, at their design places in twips.
#include "core/Main.h"
#include "core/services/Programmer.h"
#include "platform/Colour.h"
#include "platform/Twips.h"
#include "playback/engine/CueListModel.h"
#include "playback/engine/PlaybackOps.h"
#include "playback/engine/PlaybackShortcutFrame.h"
#include "playback/engine/PlaybackWindowSettings.h"
#include "playback/engine/frmPlayBackControl.h"
#include "playback/frame/frmPlayBackManager.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFontMetrics>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTableView>

namespace {

// Design places are in twips, and left, top, width and height are converted separately. The right
// edge is the converted left plus the converted width, so neighbouring controls can differ by a
// pixel of rounding from the twip layout.
QRect pixels(int left, int top, int width, int height) {
    return {platform::twipsToPixels(left), platform::twipsToPixels(top), platform::twipsToPixels(width),
            platform::twipsToPixels(height)};
}

// Labels, check boxes and radio buttons draw their text with WindowText, push buttons with
// ButtonText, so both roles are set and one helper serves them all. A plain QFrame draws its
// border in WindowText too, which is how the unfilled shapes get their colour.
void setTextColour(QWidget* w, int colour) {
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, platform::toQColor(colour));
    p.setColor(QPalette::ButtonText, platform::toQColor(colour));
    w->setPalette(p);
}

} // namespace

// Creates the child widgets at fixed places, gives them their starting values, and only then
// connects the handlers, so the starting values never reach the engine. cueList_ must exist before
// this runs, because the grid takes it as its model. The engine operations are looked up when a
// handler fires, not here.
void frmPlayBackControl::buildControls() {
    // The design font is 8.25 points; the fonts that stand in for it on Linux
    // run wider, so the window's texts are set a little smaller to fit their places.
    QFont base(QStringLiteral("MS Sans Serif"));
    base.setPointSizeF(7);
    base.setBold(true);
    // Children inherit the window's font, so controls that set none of their own show this bold
    // face, and label() starts from it before changing family or size.
    setFont(base);
    // The object name is the control's member name, which makes the widget findable by name. The
    // name is copied into a QString here, so a temporary buffer is enough for the caller.
    auto place = [this](QWidget* w, const char* name, QRect r, const QString& tip = {}) {
        w->setObjectName(QLatin1String(name));
        w->setGeometry(r);
        if (!tip.isEmpty()) w->setToolTip(tip);
        return w;
    };
    auto button = [&](const char* name, const QString& text, QRect r, const QString& tip = {}) {
        auto* b = new QPushButton(text, this);
        place(b, name, r, tip);
        // Without a focus policy a click leaves the keyboard focus where it was, so pressing a
        // button does not pull the keys away from the window or the grid.
        b->setFocusPolicy(Qt::NoFocus);
        return b;
    };
    // A size of 0 or a null family keeps the inherited value: lblStep stays at the base 7 points,
    // while lblStepNumber becomes 10 point Arial and is still bold.
    auto label = [&](const char* name, const QString& text, QRect r, double size = 0,
                     const char* family = nullptr) {
        auto* l = new QLabel(text, this);
        place(l, name, r);
        QFont f = l->font();
        if (family) f.setFamily(QLatin1String(family));
        if (size > 0) f.setPointSizeF(size);
        l->setFont(f);
        setTextColour(l, 0xFFFFFF);
        return l;
    };
    auto shape = [&](const char* name, QRect r, bool filled) {
        auto* f = new QFrame(this);
        place(f, name, r);
        if (filled) {
            // A child widget does not paint its Window colour by default; without the auto fill
            // the colour set below would not show.
            f->setAutoFillBackground(true);
            QPalette p = f->palette();
            p.setColor(QPalette::Window, platform::toQColor(0xC0));
            f->setPalette(p);
        } else {
            f->setFrameStyle(QFrame::Box | QFrame::Plain);
            f->setLineWidth(2);
            setTextColour(f, 0xC0C0C0);
        }
        // Shapes are decoration behind the controls. Some are made after controls they overlap,
        // and would otherwise lie on top of them and take their clicks.
        f->lower();
        return f;
    };
    auto slider = [&](const char* name, QRect r, int maximum) {
        auto* s = new QSlider(Qt::Vertical, this);
        place(s, name, r);
        // The range has to come before any setValue: QSlider starts with 0 to 99 and clamps, so a
        // dimmer value of 100 would become 99 and a fade time of 1000 would too.
        s->setRange(0, maximum);
        return s;
    };

    cmdGo = button("cmdGo", QStringLiteral("GO"), pixels(90, 120, 885, 645));
    cmdPause = button("cmdPause", QStringLiteral("Pause"), pixels(1965, 120, 885, 645));
    cmdClear = button("cmdClear", QStringLiteral("Clear"), pixels(2895, 120, 885, 645));
    // The frame spans 1020 to 1920 twips across, filling the gap between GO, which ends at 975,
    // and Pause, which starts at 1965. The step caption and number sit inside it.
    Shape2 = shape("Shape2", pixels(1020, 135, 900, 615), false);
    lblStep = label("lblStep", QStringLiteral("Scene"), pixels(1065, 180, 810, 240));
    lblStep->setAlignment(Qt::AlignCenter);
    lblStepNumber = label("lblStepNumber", QStringLiteral("0"), pixels(1050, 420, 825, 255), 10, "Arial");
    lblStepNumber->setAlignment(Qt::AlignCenter);
    cmdBack = button("cmdBack", QStringLiteral("Back"), pixels(90, 855, 885, 495));
    cmdFoward = button("cmdFoward", QStringLiteral("Forward"), pixels(1035, 855, 885, 495));
    cmdRecordScene = button("cmdRecordScene", QStringLiteral("Record"), pixels(1995, 855, 885, 495));
    cmdRecordandAddscene =
        button("cmdRecordandAddscene", QStringLiteral("Rec + Add"), pixels(2910, 855, 885, 495));

    // The group makes the three buttons exclusive and gives each its mode index as id. The table
    // runs in screen order, not index order: "Play Trigger" stands last, at 2625, but is index 1
    // and lands in optMode[1].
    auto* modes = new QButtonGroup(this);
    const struct {
        int index;
        const char* caption;
        QRect r;
    } options[] = {{0, "Auto Trigger", pixels(105, 1425, 1470, 210)},
                   {2, "Audio", pixels(1590, 1425, 1050, 195)},
                   {1, "Play Trigger", pixels(2625, 1425, 1170, 195)}};
    for (const auto& o : options) {
        auto* r = new QRadioButton(QLatin1String(o.caption), this);
        // The buffer behind qPrintable lives until the end of this statement, which is long enough
        // because place() copies the name.
        place(r, qPrintable(QStringLiteral("optMode%1").arg(o.index)), o.r);
        setTextColour(r, 0xFFFFFF);
        r->setFocusPolicy(Qt::NoFocus);
        QFont f = r->font();
        f.setPointSizeF(6.5);
        r->setFont(f);
        optMode[size_t(o.index)] = r;
        modes->addButton(r, o.index);
    }
    // The group has no handler yet, and idClicked reports clicks only, so this sets the mark
    // without touching the engine's mode.
    optMode[0]->setChecked(true);

    Shape3 = shape("Shape3", pixels(75, 1680, 3705, 525), true);
    cmdBlackOut = button("cmdBlackOut", QStringLiteral("B/O"), pixels(90, 1680, 630, 540),
                         QStringLiteral("Black Out all Fixtures controlled By This Playback"));
    lblCalcBpm = label("lblCalcBpm", QStringLiteral("BPM's"), pixels(795, 1680, 900, 540));
    lblCalcBpm->setFrameStyle(QFrame::Box | QFrame::Plain);
    lblCalcBpm->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    // The number lies inside the box of lblCalcBpm, whose caption is aligned to the top to leave
    // room: the box covers 1680 to 2220 twips down and the number 1875 to 2205. It is made after
    // the box so that it is stacked above it.
    lblBPM = label("lblBPM", QStringLiteral("60"), pixels(1065, 1875, 600, 330), 11);
    ckForceFadeTime = new QCheckBox(QStringLiteral("Use Fadetime"), this);
    place(ckForceFadeTime, "ckForceFadeTime", pixels(1785, 1710, 1275, 210));
    chkUseMotionfade = new QCheckBox(QStringLiteral("Motionfade"), this);
    place(chkUseMotionfade, "chkUseMotionfade", pixels(1785, 1950, 1275, 240));
    chkUseMotionfade->setChecked(true);
    // The check boxes are made without a helper, so they get their text colour, smaller font and
    // focus policy here.
    for (QCheckBox* c : {ckForceFadeTime, chkUseMotionfade}) {
        setTextColour(c, 0xFFFFFF);
        c->setFocusPolicy(Qt::NoFocus);
        QFont f = c->font();
        f.setPointSizeF(6.5);
        c->setFont(f);
    }
    cmbBeatSync = button("cmbBeatSync", QStringLiteral("Tap"), pixels(3165, 1695, 595, 510),
                         QStringLiteral("Tap to the Tempo to change Fadetimes for Active Playback"));

    sliderDimmer = slider("sliderDimmer", pixels(75, 2295, 630, 2340), 100);
    sliderDimmer->setValue(100);
    lblDimmer = label("lblDimmer", QStringLiteral("PlayBack Dimmer"), pixels(60, 4605, 705, 390), 5.5);
    lblDimmer->setWordWrap(true);
    lblDimmer->setAlignment(Qt::AlignCenter);
    lblFollowStatus =
        label("lblFollowStatus", QStringLiteral("Follow Status:"), pixels(1065, 2325, 1710, 225));
    lblStatusValue = label("lblStatusValue", QStringLiteral("100%"), pixels(2190, 2325, 525, 225), 7.5);
    Shape1 = shape("Shape1", pixels(780, 2475, 2325, 2430), false);
    // The four progress sliders start with a maximum of 0, which pins them to 0 until a real
    // length is set as their range.
    pbFadeIn = slider("pbFadeIn", pixels(945, 2565, 315, 1800), 0);
    pbFadeOut = slider("pbFadeOut", pixels(1500, 2565, 315, 1800), 0);
    pbDelayIn = slider("pbDelayIn", pixels(2025, 2565, 315, 1800), 0);
    pbDelayOut = slider("pbDelayOut", pixels(2565, 2565, 345, 1800), 0);
    const char* captions[4] = {"FadeUp", "FadeDwn", "DelayDwn", "DelayUP"};
    const int lefts[4] = {825, 1380, 1905, 2445};
    // Caption, left edge and slider are paired by position: 0 fade in, 1 fade out, 2 delay in, 3
    // delay out. Each label starts 120 twips left of its slider, for example 825 against 945, so
    // moving a slider means changing lefts as well.
    for (int i = 0; i < 4; ++i) {
        lblFadeDelay[size_t(i)] =
            label(qPrintable(QStringLiteral("lblFadeDelay%1").arg(i)), QLatin1String(captions[i]),
                  pixels(lefts[i], 4425, 585, 225), 5.5, "Arial");
        lblFadeDelay[size_t(i)]->setAlignment(Qt::AlignCenter);
    }
    // Set to 1000 before the handler is connected, so building the window does not run the fade
    // time code.
    vsliderFadeTime = slider("vsliderFadeTime", pixels(3150, 2280, 630, 2340), 5000);
    vsliderFadeTime->setValue(1000);
    lblMasterFadetime =
        label("lblMasterFadetime", QStringLiteral("Master FadeTime"), pixels(3135, 4605, 705, 390), 5.5);
    lblMasterFadetime->setWordWrap(true);
    lblMasterFadetime->setAlignment(Qt::AlignCenter);
    txtSceneName = new QLineEdit(QStringLiteral("Text1"), this);
    place(txtSceneName, "txtSceneName", pixels(120, 4185, 570, 240));
    // An explicit hide stays in force when the window itself is shown; without it the editor would
    // appear with the other children.
    txtSceneName->hide();

    // The shortcut frame and the cue-list grid share nearly the same area, starting at 3885 twips,
    // just right of the main controls, which end at about 3780. Both are hidden at the end of the
    // setup, and showing both at once would put one over the other.
    frmShorstcuts = &PlaybackShortcutFrame::of(*this);
    place(frmShorstcuts, "frmShorstcuts", pixels(3885, 45, 7605, 4890));
    frmShorstcuts->setToolTip(QStringLiteral("Playback Shortcuts"));
    msfgSequenceDetail = new QTableView(this);
    place(msfgSequenceDetail, "msfgSequenceDetail", pixels(3885, 105, 7545, 4830));
    // The model must be set before the column widths below, since the header has no sections to
    // size until a model supplies its columns. The view does not take ownership of the model.
    msfgSequenceDetail->setModel(cueList_);
    msfgSequenceDetail->verticalHeader()->hide();
    msfgSequenceDetail->setSelectionMode(QAbstractItemView::SingleSelection);
    // Typing on a cell or pressing the edit key opens its editor; a double click does not. Single
    // clicks go to msfgSequenceDetail_Click.
    msfgSequenceDetail->setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    for (int c = 0; c < playback::CueListModel::columns; ++c)
        msfgSequenceDetail->setColumnWidth(
            c, platform::twipsToPixels(playback::CueListModel::columnWidthTwips(c)));
    // Mouse events over the cells are delivered to the viewport, not to the table view, so a
    // filter on the view itself would miss them.
    msfgSequenceDetail->viewport()->installEventFilter(this);
    {
        QFont f(QStringLiteral("MS Sans Serif"));
        f.setPointSizeF(6.5);
        msfgSequenceDetail->setFont(f);
        msfgSequenceDetail->horizontalHeader()->setFont(f);
        msfgSequenceDetail->verticalHeader()->setDefaultSectionSize(platform::twipsToPixels(240));
        msfgSequenceDetail->setWordWrap(false);
        // A heading wider than its column ("Fade Down", "Delay Down") goes
        // on two lines; on one it was cut at both ends ("ade Dow").
        QHeaderView* head = msfgSequenceDetail->horizontalHeader();
        // The default alignment is passed on as text flags when a heading is drawn. TextWordWrap
        // is a text flag and not an alignment value, hence the cast.
        head->setDefaultAlignment(Qt::AlignCenter | Qt::Alignment(Qt::TextWordWrap));
        const QFontMetrics fm(f);
        // Room for two lines of the heading font plus 6 pixels: with a line spacing of 11 that is
        // 28.
        head->setMinimumHeight(2 * fm.lineSpacing() + 6);
    }
    {
        QPalette p = msfgSequenceDetail->palette();
        p.setColor(QPalette::Text, Qt::white);
        msfgSequenceDetail->setPalette(p);
    }
    frmShorstcuts->hide();
    msfgSequenceDetail->hide();

    // ---- handlers ----
    auto ops = [this]() -> playback::PlaybackOps& { return playback::opsOf(*this); };
    // Run after an operation that may change the step or its times, so the window and the
    // console's panel agree. Like ops, it holds nothing but this and is captured by value in the
    // handlers, because these locals are gone once buildControls returns.
    auto after = [this] {
        refreshControls();
        showFadetimeOnMain();
    };
    connect(cmdGo, &QPushButton::clicked, this, [this, after] {
        cmdGo_Click();
        after();
    });
    connect(cmdPause, &QPushButton::clicked, this, [this, after] {
        setTimerStatus();
        after();
    });
    connect(cmdClear, &QPushButton::clicked, this, [ops, after] {
        ops().cmdClear_Click();
        after();
    });
    connect(cmdBack, &QPushButton::clicked, this, [ops, after] {
        ops().cmdBack_Click();
        after();
    });
    connect(cmdFoward, &QPushButton::clicked, this, [ops, after] {
        ops().cmdFoward_Click();
        after();
    });
    // Record passes false and Rec + Add passes true. The grid is rebuilt before the controls are
    // refreshed, so it already holds the recorded step.
    connect(cmdRecordScene, &QPushButton::clicked, this, [this, ops, after] {
        ops().recordScene(false);
        displaySequenceData();
        after();
    });
    connect(cmdRecordandAddscene, &QPushButton::clicked, this, [this, ops, after] {
        ops().recordScene(true);
        displaySequenceData();
        after();
    });
    connect(cmdBlackOut, &QPushButton::clicked, this, [ops] { ops().cmdBlackOut_Click(); });
    connect(cmbBeatSync, &QPushButton::clicked, this, [ops, after] {
        ops().cmbBeatSync_Click();
        after();
    });
    // A right press holds the chase and its release restarts it on the beat;
    // the button itself ignores the right button, which would otherwise reach
    // the window and open its menu.
    cmbBeatSync->installEventFilter(this);
    // Ids 0 (Auto Trigger) and 2 (Audio) let the playback advance by itself; id 1 (Play Trigger)
    // turns autoAdvance off. The two values are kept in step here, so code that changes the mode
    // elsewhere has to set both.
    connect(modes, &QButtonGroup::idClicked, this, [this, ops](int id) {
        ops().optMode = id;
        autoAdvance = id != 1;
    });
    // clicked fires for the operator's click and not for setChecked, so mirroring the engine into
    // the box does not run the handler.
    connect(chkUseMotionfade, &QCheckBox::clicked, this, [this] { chkUseMotionfade_Click(); });
    // valueChanged also fires when code sets the slider. While refreshing_ is set the change came
    // from the engine, and passing it back would apply it a second time.
    connect(sliderDimmer, &QSlider::valueChanged, this, [this, ops](int v) {
        if (refreshing_) return;
        ops().changeDimmerValue(v);
    });
    // The scroll handler takes no argument, so the slider's value is stored in the operations
    // first. It leaves the tempo text in ops().lblBPM, which is then copied to the label.
    connect(vsliderFadeTime, &QSlider::valueChanged, this, [this, ops](int v) {
        if (refreshing_) return;
        ops().fadeTimeSlider = v;
        ops().vsliderFadeTime_Scroll();
        lblBPM->setText(ops().lblBPM);
        showFadetimeOnMain();
    });
    // The index is the bar's role and is captured by value. This handler sees every change of
    // value, whether from the tick or from a drag.
    QSlider* progress[4] = {pbFadeIn, pbFadeOut, pbDelayIn, pbDelayOut};
    for (int bar = 0; bar < 4; ++bar)
        connect(progress[bar], &QSlider::valueChanged, this, [this, bar](int v) { progressChanged(bar, v); });
    // Events of the two fade sliders pass through eventFilter first; the delay sliders are handled
    // by their signals alone.
    for (QSlider* s : {pbFadeIn, pbFadeOut})
        s->installEventFilter(this);
    // sliderMoved fires only while the operator holds the handle. The tick moves these sliders
    // through their values, so playing progress is never taken for a drag.
    connect(pbFadeIn, &QSlider::sliderMoved, this, [this](int at) { pbFadeIn_Scroll(at); });
    connect(pbFadeOut, &QSlider::sliderMoved, this, [this](int at) { pbFadeOut_Scroll(at); });
    connect(pbDelayIn, &QSlider::sliderMoved, this, [this](int at) { pbDelayIn_Scroll(at); });
    connect(pbDelayOut, &QSlider::sliderMoved, this, [this](int at) { pbDelayOut_Scroll(at); });
    connect(msfgSequenceDetail, &QTableView::clicked, this, [this] { msfgSequenceDetail_Click(); });
    // Emitted on Enter and on loss of focus, so one edit may report twice. The first report hides
    // the field, and a later one stops at the visibility test.
    connect(txtSceneName, &QLineEdit::editingFinished, this, [this] {
        if (!txtSceneName->isVisible()) return;
        long step = gridCurrentStep();
        // gridCurrentStep gives 0 when no row is current; then nothing is stored and the editor
        // only closes.
        if (step >= 1 && step <= maxSteps) {
            // The cell shows "[s] name"; the step keeps the name alone.
            QString name = txtSceneName->text();
            const QString prefix = QLatin1Char('[') + QString::number(step) + QStringLiteral("] ");
            // For step 3 the prefix is "[3] ", so "[3] Blue" is stored as "Blue". Text without
            // exactly this prefix is kept whole, so the operator may also type the bare name.
            if (name.startsWith(prefix)) name = name.mid(prefix.size());
            setSceneNameForPlayback(step, name);
            displaySequenceData();
        }
        txtSceneName->hide();
    });
}

// Builds the menus and their actions without showing any. Sub-menus are finished before
// clkWindowMenu, which collects them at the end. The handlers run long after this returns, so they
// capture only this, copies of small lambdas and plain values.
void frmPlayBackControl::buildMenus() {
    // The menu owns the action. Using the window as the connection's context ends the connection
    // when the window is destroyed.
    auto entry = [this](QMenu* m, const char* name, const QString& caption, auto handler) {
        QAction* a = m->addAction(caption);
        a->setObjectName(QLatin1String(name));
        connect(a, &QAction::triggered, this, handler);
        return a;
    };
    auto ops = [this]() -> playback::PlaybackOps& { return playback::opsOf(*this); };

    clkMenu = new QMenu(QStringLiteral("Menu"), this);
    clkMenu->setObjectName(QStringLiteral("clkMenu"));
    // Loading replaces the steps, so the grid is filled again before the controls show the current
    // step.
    clkLoadSeqence = entry(clkMenu, "clkLoadSeqence", QStringLiteral("Load Seqence Cuelist"), [this, ops] {
        ops().loadSequence();
        displaySequenceData();
        refreshControls();
    });
    clkStartnewSequence = entry(clkMenu, "clkStartnewSequence",
                                QStringLiteral("Clear Current Sequence/ Start New Sequence"), [this] {
                                    services::programmer().clearsequence_Click();
                                    displaySequenceData();
                                });
    // The cue list is saved as a button through the sequence properties
    // dialog, which offers the name of the file it came from.
    clkSaveChangesToSequence =
        entry(clkMenu, "clkSaveChangesToSequence", QStringLiteral("Save Changes to current Sequence Cuelist"),
              [ops] { ops().clkSaveChangesToSequence_Click(); });
    // The alias entry and the exit entry stand in the menu and do nothing:
    // the alias is the "Name" key of the window's settings section, and the
    // program ends with the top bar's Close.
    clkNamePlayback = entry(clkMenu, "clkNamePlayback", QStringLiteral("Rename/Name Playback Alias"), [] {});
    clkClosePlaybackControl =
        entry(clkMenu, "clkClosePlaybackControl", QStringLiteral("Hide Playback Control"),
              [this] { clkClosePlaybackControl_Click(); });
    clkExitProgram = entry(clkMenu, "clkExitProgram", QStringLiteral("Exit Program"), [] {});

    clkRemoteMenu = new QMenu(QStringLiteral("RemoteMenu"), this);
    clkRemoteMenu->setObjectName(QStringLiteral("clkRemoteMenu"));
    clkRemoteLoadSeq =
        entry(clkRemoteMenu, "clkRemoteLoadSeq", QStringLiteral("Load Sequence Cuelist"), [this, ops] {
            ops().loadSequence();
            displaySequenceData();
            refreshControls();
        });
    // Play and Stop run the same operations as the GO and Clear buttons, but refresh only this
    // window and not the console's panel.
    clkPlay = entry(clkRemoteMenu, "clkPlay", QStringLiteral("Play"), [this] {
        cmdGo_Click();
        refreshControls();
    });
    clkStop = entry(clkRemoteMenu, "clkStop", QStringLiteral("Stop"), [this, ops] {
        ops().cmdClear_Click();
        refreshControls();
    });

    // The edit entries answer their shortcut keys wherever the window has the focus.
    clkEditMain = new QMenu(QStringLiteral("Edit "), this);
    clkEditMain->setObjectName(QStringLiteral("clkEditMain"));
    // Wraps each edit operation so that the grid and controls are redrawn afterwards; an entry
    // added through this needs no refresh of its own. The handler is copied into the action.
    auto edit = [&](const char* name, const QString& caption, const QKeySequence& key, auto handler) {
        QAction* a = entry(clkEditMain, name, caption, [this, handler] {
            handler();
            displaySequenceData();
            refreshControls();
        });
        // An empty key sequence, as for Insert Scene After, gives a menu entry without a shortcut.
        if (!key.isEmpty()) {
            a->setShortcut(key);
            // The key works only while the focus is in this window or one of its children. Several
            // playbacks can be open, each with its own Ctrl+C, and a wider context would make the
            // key ambiguous.
            a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
            // A shortcut is matched against the widgets its action belongs to. The window must
            // hold the action as well as the menu, or the key would not work while the menu is
            // closed.
            addAction(a);
        }
        return a;
    };
    clkCopyScene = edit("clkCopyScene", QStringLiteral("Copy Scene"), QKeySequence(QStringLiteral("Ctrl+C")),
                        [ops] { ops().clkCopyScene_Click(); });
    clkPasteScene = edit("clkPasteScene", QStringLiteral("Paste Scene"),
                         QKeySequence(QStringLiteral("Ctrl+V")), [ops] { ops().clkPasteScene_Click(); });
    // The first argument chooses the side: false inserts before the current scene, true after it.
    clkInsertScene = edit("clkInsertScene", QStringLiteral("Insert Scene Before"),
                          QKeySequence(QStringLiteral("Ctrl+I")), [ops] { ops().insertscene(false, false); });
    clkInsertSceneAfter = edit("clkInsertSceneAfter", QStringLiteral("Insert Scene After"), QKeySequence(),
                               [ops] { ops().insertscene(true, false); });
    clkDeleteScene = edit("clkDeleteScene", QStringLiteral("Delete Scene"), QKeySequence(Qt::Key_Delete),
                          [ops] { ops().clkDeleteScene_Click(); });

    clkView = new QMenu(QStringLiteral("View"), this);
    clkView->setObjectName(QStringLiteral("clkView"));
    // The list of loaded playbacks is brought up to date each time the menu is about to open,
    // since playbacks come and go while this window lives.
    connect(clkView, &QMenu::aboutToShow, this, [this] { clkView_Click(); });
    clkshowPlaybacks = clkView->addMenu(QStringLiteral("Show Loaded Playbacks"));
    clkshowPlaybacks->setObjectName(QStringLiteral("clkshowPlaybacks"));
    clkShowMain = entry(clkView, "clkShowMain", QStringLiteral("Show Main Window"), [] {
        // Tested before instance() is used, so the entry does nothing when there is no main
        // window.
        if (!Main::exists()) return;
        Main& m = Main::instance();
        // The wrapper is shown first, because a child stays invisible while its parent is hidden.
        // Focus comes last, once the window can take it.
        if (QWidget* sub = m.parentWidget()) sub->show();
        m.show();
        m.setFocus();
    });
    clkAutoArrange1 = entry(clkView, "clkAutoArrange1", QStringLiteral("Auto Arrange Windows Cascade"),
                            [] { frmPlayBackManager::instance().cascadePlaybacks(); });
    clkAutoArrange2 = entry(clkView, "clkAutoArrange2", QStringLiteral("Auto Arrange Windows Best Fit"),
                            [] { frmPlayBackManager::instance().tilePlaybacks(); });
    clkShowShortcuts =
        entry(clkView, "clkShowShortcuts", QStringLiteral("Show Playback Sequence Shortcuts"), [this] {
            // Chosen from the menu, the mark has flipped already.
            clkShowShortcuts->setChecked(!clkShowShortcuts->isChecked());
            // Qt toggles a checkable action before triggered is emitted. With that undone, the
            // handler finds the mark as it was before the click, the same as when it is called
            // directly. setChecked does not emit triggered, so this cannot loop.
            clkShowShortcuts_Click();
            // As with the other views, the window stays open in its new view.
            showPlaybackWindow();
        });
    clkDisplaySequence =
        entry(clkView, "clkDisplaySequence", QStringLiteral("Display Sequence/Cuelist Data"), [this] {
            // Undoes Qt's own toggle, as for the shortcuts entry, so the click handler starts from
            // the old state.
            clkDisplaySequence->setChecked(!clkDisplaySequence->isChecked());
            clkDisplaySequence_Click();
            showPlaybackWindow();
        });
    // In the view entries the mode is set before the window is shown, because a parked window
    // takes the size of its view when it opens.
    clkDefaultView = entry(clkView, "clkDefaultView", QStringLiteral("Default View"), [this] {
        setViewMode(playback::window::DefaultView);
        showPlaybackWindow();
    });
    clkCompactView = entry(clkView, "clkCompactView", QStringLiteral("Compact View"), [this] {
        setViewMode(playback::window::CompactView);
        showPlaybackWindow();
    });
    clkMicroViewMode = entry(clkView, "clkMicroViewMode", QStringLiteral("Micro Mode"), [this] {
        setViewMode(playback::window::MicroView);
        showPlaybackWindow();
    });
    // The five entries are in no action group, so Qt does not clear one mark when another is set;
    // the code that changes the view has to keep them consistent.
    for (QAction* a :
         {clkShowShortcuts, clkDisplaySequence, clkDefaultView, clkCompactView, clkMicroViewMode})
        a->setCheckable(true);

    clkPlaybackPriority = new QMenu(QStringLiteral("Playback Priority"), this);
    clkPlaybackPriority->setObjectName(QStringLiteral("clkPlaybackPriority"));
    clkReleaseChannels = entry(clkPlaybackPriority, "clkReleaseChannels",
                               QStringLiteral("Release All channels Controlled By This Playback"),
                               [this, ops] { ops().clkReleaseChannels_Click(); });
    const struct {
        const char* name;
        const char* caption;
        int level;
    } priorities[] = {
        {"clkHighPiority", "High Prority - 10", 10}, {"clkOtherPriority", "Level - 9", 9},
        {"clkMovementPriority", "Level - 8", 8},     {"clkGoboPriority", "Level - 7", 7},
        {"clkColorPriority", "Level - 6", 6},        {"clkDefaultPriority", "Default Priority - 5", 5},
        {"clkLow4Priority", "Low - 4", 4},           {"clkLow3Priority", "Low - 3", 3},
        {"clkLow2Priority", "Low - 2", 2},           {"clkLow1Priority", "Low - 1 ", 1}};
    // The level is copied for the handler because the table is local to this method. It is also
    // the array index: levels 1 to 10 fill entries 1 to 10, and entry 0 stays null, so a loop over
    // priorityEntry must skip it.
    for (const auto& p : priorities) {
        const int level = p.level;
        QAction* a = entry(clkPlaybackPriority, p.name, QLatin1String(p.caption), [this, level] {
            setPriority(level);
            showFadetimeOnMain();
        });
        a->setCheckable(true);
        priorityEntry[size_t(level)] = a;
    }

    // A right click on the background: the menus no other gesture reaches.
    clkWindowMenu = new QMenu(this);
    clkWindowMenu->setObjectName(QStringLiteral("clkWindowMenu"));
    // Adding an existing menu inserts its entry without changing its owner: the three menus still
    // belong to the window, and their actions and handlers are the same ones wherever they are
    // opened.
    clkWindowMenu->addMenu(clkView);
    clkWindowMenu->addMenu(clkEditMain);
    clkWindowMenu->addMenu(clkPlaybackPriority);
    clkAddPlaybackControl =
        entry(clkWindowMenu, "clkAddPlaybackControl", QStringLiteral("Add New Playback Control"),
              [] { frmPlayBackManager::instance().clkAddPlaybackControl(0, false, false, false); });
}
