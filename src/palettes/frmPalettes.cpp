/*
 * Drives a control window whose sixteen tabs show either a canvas of preset buttons read from a
 * show folder or one of five hosted pages, above a bottom row that acts on the selected fixtures.
 * A tab click greys all tabs, paints its own red, stores the page name in paletteCurrentlyActive
 * and then fills the page; later code reads both the red tab and that name to choose its
 * behaviour. Pressing a preset button stores its index and file, which the preset menu handlers
 * use afterwards, then applies the preset to the current playback, and the release refreshes
 * frames and wheels. The Service class at the end passes calls from the rest of the program to the
 * single window instance.
 */
#include "palettes/frmPalettes.h"
#include "palettes/PaletteFaderPage.h"
#include "palettes/PaletteGroupPages.h"

#include "core/Formontop.h"
#include "core/Main.h"
#include "core/MidiService.h"
#include "core/WindowNames.h"
#include "core/ZLC1.h"
#include "core/frmWorkingDialog.h"
#include "core/libParsePath.h"
#include "core/miscGlobalFunctions.h"
#include "core/services/AppShell.h"
#include "core/services/ButtonAutomation.h"
#include "core/services/ButtonScreen.h"
#include "core/services/FixtureList.h"
#include "core/services/LedMatrix.h"
#include "core/services/MediaPlayer.h"
#include "core/services/PlaybackFrame.h"
#include "core/services/Programmer.h"
#include "core/services/StagePlot.h"
#include "palettes/ColourMixing.h"
#include "palettes/PaletteFolders.h"
#include "palettes/PresetModelService.h"
#include "palettes/ProgrammingTools.h"
#include "palettes/ShapePanel.h"
#include "palettes/frmAddPreset.h"
#include "platform/Colour.h"
#include "platform/Dialogs.h"
#include "platform/Files.h"
#include "platform/InputCodes.h"
#include "platform/MediaControl.h"
#include "platform/Numeric.h"
#include "platform/Twips.h"
#include "platform/WidgetLook.h"
#include "playback/frame/PlaybackRouting.h"

#include <QCloseEvent>
#include <QCursor>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QLinearGradient>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QSlider>
#include <QSpinBox>
#include <QStackedWidget>
#include <algorithm>
#include <cmath>
#include <functional>

namespace palettes {

namespace {

// Colours are packed with red in the low byte and blue in the high one, so 255 is pure red,
// 0x00FFFF is yellow and 4194304 (0x400000) is a dark blue. Red is also a state: the tab whose
// ThemeColor equals it counts as the active one.
constexpr int red = 255, grey = 4210752, frameGrey = 0x808080, frameGreen = 0x00FF00, frameWhite = 0xFFFFFF,
              wingYellow = 0x00FFFF, releaseSelected = 4194304;

// Layout is reckoned in twips. px() converts just before a widget call, and tw() brings widget
// sizes and pointer positions back, so a raw pixel value must not be mixed into the twip sums.
int px(double twips) {
    return platform::twipsToPixels(twips);
}
double tw(int pixels) {
    return platform::pixelsToTwips(pixels);
}

// The position in the table decides the place on screen: index / 8 is the row and index % 8 the
// column. Moving an entry moves its tab.
struct TabDesign {
    // Becomes the button's object name, by which tab(), onPage() and the click handlers find it.
    const char* name;
    const char* caption;
    // Left edge in twips for a tab 900 twips wide; layoutTypeButtons() shifts it by the difference
    // for wider or narrower tabs.
    int baseLeft;
};
// Two rows of eight; the base lefts of a row repeat in the other.
constexpr TabDesign tabDesign[frmPalettes::tabCount] = {
    {"cmdColor", "Color", 195},     {"cmdGobo", "Gobo", 1155},         {"cmdShutter", "Shutter", 2085},
    {"cmdBeam", "Beam...", 3015},   {"cmdFunction", "Function", 3960}, {"cmdRotation", "Rotation", 4905},
    {"cmdSpeed", "Speed", 5850},    {"cmdPosition", "Position", 6795}, {"cmdGroups", "Groups", 195},
    {"cmdMovements", "M FX", 1155}, {"cmdRGB", "RGB FX", 2085},        {"cmdUser", "Faders", 3015},
    {"cmdMisc1", "Joystick", 3960}, {"cmdMisc2", "Matrix", 4905},      {"cmdMisc3", "Media", 5850},
    {"cmdMisc4", "LIVE!", 6795},
};
// The first row ends at 40 + 420 = 460 and the second at 480 + 420 = 900, which leaves 50 twips
// before the page area at 950. A taller tab needs all these values changed together.
constexpr int rowTop[2] = {40, 480};
constexpr int tabHeight = 420;
constexpr int pageTop = 950;
constexpr int bottomRowHeight = 450;

// The tab of a page that the preset menus treat as a user page.
bool isUserTab(const QString& t) {
    // An empty name, which buildPresetPage() passes when no tab is red, gives false.
    return t == QLatin1String("cmdMisc3") || t == QLatin1String("cmdMisc4");
}

// The page area that turns the pointer into the move and the window's menus.
class PageCanvas : public QWidget {
  public:
    // Without tracking, Qt reports moves only while a button is held, but a preset that is being
    // moved follows the pointer with no button down.
    explicit PageCanvas(frmPalettes& owner) : owner_(owner) { setMouseTracking(true); }

  protected:
    void paintEvent(QPaintEvent* e) override {
        QWidget::paintEvent(e);
        QPainter p(this);
        QFont f = p.font();
        f.setBold(true);
        f.setPointSize(9);
        p.setFont(f);
        p.setPen(Qt::white);
        // Starts at 1 because button 0 creates presets and has no wing number. The numbers are
        // painted on the canvas itself, 30 twips below each button, so they need a canvas update
        // when they change.
        for (int i = 1; i < owner_.presetButtonCount(); ++i) {
            const int n = owner_.wingNumberOf(i);
            const PresetButtonWidget* b = owner_.presetButton(i);
            if (n <= 0 || !b || b->isHidden()) continue;
            const QRect r = b->geometry();
            p.drawText(QRect(r.left(), r.bottom() + px(30), r.width(), px(240)),
                       Qt::AlignHCenter | Qt::AlignTop, QString::number(n));
        }
    }
    void mouseMoveEvent(QMouseEvent* e) override {
        // Sent for each pointer move; dragPresetButton() ignores it unless a move is in progress.
        owner_.dragPresetButton(tw(e->position().toPoint().x()), tw(e->position().toPoint().y()));
    }
    void mousePressEvent(QMouseEvent* e) override {
        // Button codes here are 1 for left and 2 for any other button, so a middle press acts like
        // a right one.
        owner_.pageMouseDown(e->button() == Qt::LeftButton ? 1 : 2, tw(e->position().toPoint().x()),
                             tw(e->position().toPoint().y()));
    }

  private:
    frmPalettes& owner_;
};

// Sends a right press to the window for the tab menu and leaves the left press to the normal click
// handling.
class TabButton : public QPushButton {
  public:
    TabButton(frmPalettes& owner, const QString& name, QWidget* parent) : QPushButton(parent), owner_(owner) {
        setObjectName(name);
    }

  protected:
    void mousePressEvent(QMouseEvent* e) override {
        if (e->button() == Qt::RightButton) {
            // Returning without the base call leaves the event accepted. QPushButton would ignore
            // a right press, and it would travel on to the parent widget.
            owner_.tabMouseDown(objectName(), 2);
            return;
        }
        QPushButton::mousePressEvent(e);
    }

  private:
    frmPalettes& owner_;
};

// A bottom-row button whose press acts, with the mouse button that pressed it.
class PressButton : public QPushButton {
  public:
    using QPushButton::QPushButton;
    // Receives 1 for left and 2 for any other button. A right press does not emit clicked(), so a
    // button that must react to it needs this callback; left empty, the button behaves as an
    // ordinary one.
    std::function<void(int)> onPress;

  protected:
    void mousePressEvent(QMouseEvent* e) override {
        QPushButton::mousePressEvent(e);
        if (onPress) onPress(e->button() == Qt::LeftButton ? 1 : 2);
    }
};

// The hue strip of the Color page, drawn here rather than taken from a picture.
QPixmap hueStrip(int width, int height) {
    // A pixmap of zero width or height is null and cannot be painted on, so each side is at least
    // one pixel.
    QPixmap pm(std::max(1, width), std::max(1, height));
    QPainter p(&pm);
    QLinearGradient g(0, 0, pm.width(), 0);
    // Seven stops lie 60 degrees of hue apart. The last one, 360 % 360 = 0, is red again, so both
    // ends of the strip have the same hue.
    for (int i = 0; i <= 6; ++i)
        g.setColorAt(i / 6.0, QColor::fromHsv((i * 60) % 360, 255, 255));
    p.fillRect(pm.rect(), g);
    // A second gradient from fully transparent to black at alpha 200 darkens the hues downwards,
    // without reaching full black at the bottom.
    QLinearGradient shade(0, 0, 0, pm.height());
    shade.setColorAt(0, QColor(255, 255, 255, 0));
    shade.setColorAt(1, QColor(0, 0, 0, 200));
    p.fillRect(pm.rect(), shade);
    return pm;
}

// Lives until the program ends; the frame it is hosted in owns it then.
frmPalettes*& holder() {
    // Returning a reference to the pointer lets instance() store the window here, while exists()
    // can test it without creating anything.
    static frmPalettes* w = nullptr;
    return w;
}

} // namespace

// ---------------------------------------------------------------- buttons

PresetButtonWidget::PresetButtonWidget(frmPalettes& owner, int index, QWidget* parent)
    : QWidget(parent), owner_(owner), index_(index) {
    // The widget is 50 twips larger than the button face. placeAt() takes off half of that, 25, on
    // the left and top, so the two numbers must change together.
    resize(px(page::buttonSize + 50), px(page::buttonSize + 50));
    // A preset button is the console's label and picture: it scrolls.
    setProperty("scrollKind", QStringLiteral("image"));
}

// Takes the place of the face, not of the widget: placeAt(1000, 500) keeps 1000 and 500 but moves
// the widget to 975 and 475 twips, which leaves room for the frame around the face.
void PresetButtonWidget::placeAt(int leftTwips, int topTwips) {
    left_ = leftTwips;
    top_ = topTwips;
    move(px(leftTwips - 25), px(topTwips - 25));
}

// Paints in layers: the frame colour over the whole widget, black inside it, then the face, the
// create text for button 0 and last the caption strip. A later layer covers an earlier one, so the
// order counts.
void PresetButtonWidget::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // frameWidth is not used as a pixel count: 4 or more gives a border of 3 pixels, less gives 2.
    // A preset marked green (4) therefore looks thicker than a grey one (3).
    const int border = frameWidth >= 4 ? 3 : 2;
    p.fillRect(rect(), platform::toQColor(frameColour));
    const QRect inner = rect().adjusted(border, border, -border, -border);
    p.fillRect(inner, Qt::black);
    QColor text = Qt::white;
    switch (face.kind) {
    case page::Face::colour:
        p.fillRect(inner, platform::toQColor(face.colourValue));
        break;
    case page::Face::image:
        // White goes down before the picture so that its transparent parts show white instead of
        // the black laid earlier.
        if (face.whiteBack) p.fillRect(inner, Qt::white);
        if (showsPicture()) p.drawPixmap(inner, QPixmap(face.picture));
        break;
    case page::Face::text:
        p.setPen(Qt::white);
        p.drawText(inner.adjusted(2, 2, -2, -2), Qt::AlignCenter | Qt::TextWordWrap, data.representation);
        break;
    default:
        break;
    }
    if (index_ == 0) {
        p.setPen(Qt::white);
        QFont f = p.font();
        f.setPointSize(7);
        p.setFont(f);
        p.drawText(inner, Qt::AlignCenter | Qt::TextWordWrap, QStringLiteral("Create New Preset"));
    }
    if (!caption.isEmpty()) {
        QFont f = p.font();
        f.setPointSize(6);
        p.setFont(f);
        // The strip lies inside the face and is partly transparent (alpha 140 of 255), so the
        // colour or picture below stays recognisable.
        const QRect foot(inner.left(), inner.bottom() - 12, inner.width(), 12);
        p.fillRect(foot, QColor(0, 0, 0, 140));
        p.setPen(text);
        p.drawText(foot, Qt::AlignCenter, caption);
    }
}

// Packs the modifiers into a bit mask with Shift as 1, Ctrl as 2 and Alt as 4, so Shift with Alt
// arrives as 5.
void PresetButtonWidget::mousePressEvent(QMouseEvent* e) {
    const int button = e->button() == Qt::LeftButton ? 1 : 2;
    int shift = 0;
    if (e->modifiers() & Qt::ShiftModifier) shift |= 1;
    if (e->modifiers() & Qt::ControlModifier) shift |= 2;
    if (e->modifiers() & Qt::AltModifier) shift |= 4;
    // A picture covers its label: a press on it is the picture's.
    if (showsPicture())
        owner_.pressPresetPicture(index_, button, shift);
    else
        owner_.pressPresetLabel(index_, button, shift);
}

void PresetButtonWidget::mouseReleaseEvent(QMouseEvent* e) {
    // Qt sends the release to the widget that took the press even when the pointer has left it, so
    // the white frame set by the press can be taken back here.
    owner_.releasePreset(index_, e->button() == Qt::LeftButton ? 1 : 2);
}

// ---------------------------------------------------------------- frame

frmPalettes& frmPalettes::instance() {
    // The pointer is stored only after the constructor has returned. While it runs, exists() is
    // still false, so nothing called from the constructor may use instance(), which would start
    // building a second window.
    if (!holder()) holder() = new frmPalettes;
    return *holder();
}

bool frmPalettes::exists() {
    return holder() != nullptr;
}

// Filled once, on the first call, from tabDesign, so the order of the names is that of the tabs.
const std::array<const char*, frmPalettes::tabCount>& frmPalettes::tabNames() {
    static const std::array<const char*, tabCount> names = [] {
        std::array<const char*, tabCount> n{};
        for (int i = 0; i < tabCount; ++i)
            n[size_t(i)] = tabDesign[i].name;
        return n;
    }();
    return names;
}

// The build order matters: the tabs come before the click connections, which look them up by name;
// the tabs, the bottom row, the pages and the live controls come before the layout that places
// them; the colour page is shown last because it fills the canvas.
frmPalettes::frmPalettes() {
    setObjectName(QStringLiteral("frmPalettes"));
    setWindowTitle(QStringLiteral("Control Palette"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(32, 32, 32));
    pal.setColor(QPalette::WindowText, Qt::white);
    setPalette(pal);
    resize(px(8560), px(7000));
    // The media wheels keep their levels in the current step: its first
    // three fields, then the levels.
    wheels_.onMediaLevels = [](bool cleared, const QString& levels) {
        // Rewrites the step's comma-separated text in place: the first three fields are read back
        // and kept, and what follows them is replaced. With "a,b,c,10,20" stored and levels
        // "30,40", the step becomes "a,b,c,30,40".
        frame::PlaybackRoutes& r = frame::routes();
        const int p = int(ZLC1::currentPlayback);
        if (cleared) r.setSceneStringLong(p, QString(), 1);
        // A playback with the chaser flag keeps its text under step 1, any other under step 0. The
        // read and the write below must use the same step.
        const long step = r.getChaserFlag(p) ? 1 : 0;
        const QString old = r.getSceneStringLong(p, step);
        QString text;
        for (int f = 1; f <= 3; ++f)
            text += miscGlobalFunctions::getField(old, f, QStringLiteral(",")) + QLatin1Char(',');
        r.setSceneStringLong(p, text + levels, step);
    };

    for (int i = 0; i < tabCount; ++i) {
        auto* b = new TabButton(*this, QLatin1String(tabDesign[i].name), this);
        b->setText(QLatin1String(tabDesign[i].caption));
        // Kept as a property because layoutTypeButtons() needs the design value again at each
        // resize. The width of 945 set below lasts only until the first layout.
        b->setProperty("baseLeft", tabDesign[i].baseLeft);
        b->setGeometry(px(tabDesign[i].baseLeft), px(rowTop[i / 8]), px(945), px(tabHeight));
        setThemeColor(b, grey);
        tabs_[size_t(i)] = b;
    }
    // Connects by object name. A name that is not in tabDesign finds no button, and Qt then
    // refuses the connection with a warning, so names here and in the table must agree.
    auto on = [this](const char* name, void (frmPalettes::*handler)()) {
        connect(tab(QLatin1String(name)), &QPushButton::clicked, this,
                [this, handler] { (this->*handler)(); });
    };
    on("cmdColor", &frmPalettes::cmdColor_Click);
    on("cmdGobo", &frmPalettes::cmdGobo_Click);
    on("cmdShutter", &frmPalettes::cmdShutter_Click);
    on("cmdBeam", &frmPalettes::cmdBeam_Click);
    on("cmdFunction", &frmPalettes::cmdFunction_Click);
    on("cmdRotation", &frmPalettes::cmdRotation_Click);
    on("cmdSpeed", &frmPalettes::cmdSpeed_Click);
    on("cmdPosition", &frmPalettes::cmdPosition_Click);
    on("cmdGroups", &frmPalettes::cmdGroups_Click);
    on("cmdMovements", &frmPalettes::cmdMovements_Click);
    on("cmdRGB", &frmPalettes::cmdRGB_Click);
    on("cmdUser", &frmPalettes::cmdUser_Click);
    on("cmdMisc1", &frmPalettes::cmdMisc1_Click);
    on("cmdMisc2", &frmPalettes::cmdMisc2_Click);
    on("cmdMisc3", &frmPalettes::cmdMisc3_Click);
    on("cmdMisc4", &frmPalettes::cmdMisc4_Click);

    // The canvas is added first, which makes it the page shown until a hosted page is chosen.
    pages_ = new QStackedWidget(this);
    // The preset page is the page area itself: its buttons scroll by moving
    // over it, with the window's own bars.
    canvas_ = new PageCanvas(*this);
    canvas_->setAutoFillBackground(true);
    canvas_->setPalette(pal);
    pages_->addWidget(canvas_);
    // The page area holds the window's own controls: the scroller measures
    // them at their places in the window, not in the area below the tabs.
    pages_->setProperty("windowPlaces", true);
    canvas_->setProperty("windowPlaces", true);
    // The group, shape, RGB-effect, fader and joystick pages are built into
    // these containers by their own classes.
    for (const char* name : {"Groups", "m-fx", "rgb-fx", "Faders", "Joystick Shape"}) {
        auto* slot = new QWidget(pages_);
        slot->setObjectName(QStringLiteral("page ") + QLatin1String(name));
        slot->setProperty("windowPlaces", true);
        pages_->addWidget(slot);
        // pageSlot() compares these names exactly with the page name a tab handler passes to
        // showSlot(), so "m-fx" here must be spelt as in cmdMovements_Click().
        slots_.emplace_back(QLatin1String(name), slot);
    }

    VScroll1 = new QScrollBar(Qt::Vertical, this);
    VScroll1->setObjectName(QStringLiteral("VScroll1"));
    HScroll1 = new QScrollBar(Qt::Horizontal, this);
    HScroll1->setObjectName(QStringLiteral("HScroll1"));
    for (QScrollBar* bar : {VScroll1, HScroll1}) {
        bar->resize(px(255), px(255));
        // Change and Scroll both move the page's controls.
        connect(bar, &QScrollBar::valueChanged, this, [this] {
            // The bars are connected before the scroller is created, hence the test for null.
            if (pageScroller) pageScroller->pScrollForm(this, VScroll1, HScroll1);
        });
    }
    pageScroller = std::make_unique<platform::clsScrolling>();
    pageScroller->initializeMe(this, VScroll1, HScroll1, true, 0);

    pctColorPalette_ = new QLabel(canvas_);
    pctColorPalette_->setObjectName(QStringLiteral("pctColorPalette"));
    // A picture box: it keeps its place when the page scrolls.
    pctColorPalette_->setProperty("scrollKind", QStringLiteral("picture"));
    // Strip and mode button stay hidden until layoutColorStrip() finds the Color tab active.
    pctColorPalette_->hide();
    btnChangeColorMode_ = new QPushButton(QStringLiteral("Hue"), canvas_);
    btnChangeColorMode_->setObjectName(QStringLiteral("btnChangeColorMode"));
    btnChangeColorMode_->hide();

    // Makes each button of the bottom row a PressButton, though only the release button is given
    // an onPress callback.
    auto bottom = [this](const char* name, const char* caption) {
        auto* b = new PressButton(QLatin1String(caption), this);
        b->setObjectName(QLatin1String(name));
        setThemeColor(b, grey);
        return b;
    };
    Init = bottom("Init", "Initialize All Selected Fixtures");
    release = bottom("release", "Release Fixture");
    btnReleaseToInit = bottom("btnReleaseToInit", "UNDO");
    LampOn = bottom("LampOn", "Lamp On");
    LampOff = bottom("LampOff", "Lamp Off");
    connect(Init, &QPushButton::clicked, this, &frmPalettes::Init_Click);
    // The cast holds because bottom() creates a PressButton. The handler needs to know which mouse
    // button was used, which clicked() does not tell.
    static_cast<PressButton*>(release)->onPress = [this](int button) { release_MouseDown(button); };
    connect(btnReleaseToInit, &QPushButton::clicked, this, &frmPalettes::btnReleaseToInit_Click);
    connect(LampOn, &QPushButton::clicked, this, &frmPalettes::LampOn_Click);
    connect(LampOff, &QPushButton::clicked, this, &frmPalettes::LampOff_Click);

    presetMenu_ = new QMenu(QStringLiteral("Preset Menu Button"), this);
    // The object name identifies the action independently of its caption, so that it can be found
    // and triggered by name.
    auto item = [this](QMenu* m, const char* name, const QString& caption, void (frmPalettes::*handler)()) {
        QAction* a = m->addAction(caption);
        a->setObjectName(QLatin1String(name));
        connect(a, &QAction::triggered, this, [this, handler] { (this->*handler)(); });
    };
    item(presetMenu_, "clkDeletePreset", QStringLiteral("Delete Preset"), &frmPalettes::clkDeletePreset);
    item(presetMenu_, "clkPresetCurrentLook", QStringLiteral("Update / Save Preset USING Current Look"),
         &frmPalettes::clkPresetCurrentLook);
    item(presetMenu_, "clkChangePresetrepresetation", QStringLiteral("Change/Edit  Preset Representation"),
         &frmPalettes::clkChangePresetrepresetation);
    item(presetMenu_, "clkCreateButtonFromPreset", QStringLiteral("Create Button From This Preset"),
         &frmPalettes::clkCreateButtonFromPreset);
    item(presetMenu_, "clkMovePresetPosition", QStringLiteral("Move Preset Position"),
         &frmPalettes::clkMovePresetPosition);
    item(presetMenu_, "clkResetPresetPositions", QStringLiteral("Reset Preset Button Positions"),
         &frmPalettes::clkResetPresetPositions);
    item(presetMenu_, "clkRegenPresets",
         QStringLiteral("Auto Regenerate All Presets from Fixture Profile Information"),
         &frmPalettes::clkRegenPresets);
    rgbMenu_ = new QMenu(QStringLiteral("RGB Menu"), this);
    item(rgbMenu_, "clkDeleteRGBProfile", QStringLiteral("Delete RGB Profile"),
         &frmPalettes::clkDeleteRGBProfile);
    item(rgbMenu_, "clkEditRGBProfile", QStringLiteral("Edit RGB Profile"), &frmPalettes::clkEditRGBProfile);
    item(rgbMenu_, "clkShowRGBEditor", QStringLiteral("View RGD Editor"), &frmPalettes::clkShowRGBEditor);
    groupsMenu_ = new QMenu(QStringLiteral("Groups Menu"), this);
    item(groupsMenu_, "clkDeleteGroup", QStringLiteral("Delete Group"), &frmPalettes::clkDeleteGroup);
    item(groupsMenu_, "clkRenameGroup", QStringLiteral("Rename Group"), &frmPalettes::clkRenameGroup);
    item(groupsMenu_, "clkCreateGroupFromSelectedFixtures",
         QStringLiteral("Create Group From Selected Fixtures"),
         &frmPalettes::clkCreateGroupFromSelectedFixtures);
    shapesMenu_ = new QMenu(QStringLiteral("Shapes Menu"), this);
    item(shapesMenu_, "clkDeleteShapeShortcut", QStringLiteral("Delete Shape Shortcut"),
         &frmPalettes::clkDeleteShapeShortcut);
    // Left empty here; rebuildFixtureMenu() fills it at a left press on the page.
    fixtureListMenu_ = new QMenu(QStringLiteral("FixturList"), this);
    tabMenu_ = new QMenu(QStringLiteral("Tab Menu"), this);
    item(tabMenu_, "clkRenameTab", QStringLiteral("Rename Tab"), &frmPalettes::clkRenameTab);

    // This container stays hidden as built, so the speed slider inside it is not on the screen and
    // starts in the middle of its range of 0 to 100.
    auto* frmNewFX = new QWidget(this);
    frmNewFX->setObjectName(QStringLiteral("frmNewFX"));
    frmNewFX->hide();
    sldrSpeed = new QSlider(Qt::Horizontal, frmNewFX);
    sldrSpeed->setObjectName(QStringLiteral("sldrSpeed"));
    sldrSpeed->setRange(0, 100);
    sldrSpeed->setValue(50);

    // Must come before layoutTypeButtons(), which ends by calling layoutLiveControls().
    buildLiveControls();
    buildHostedPages();
    readTabCaptions();
    layoutTypeButtons();
    showColourPageQuietly();
}

// A depth of 3 is shown as "UNDO:3".
void frmPalettes::showUndoDepth(int depth) {
    btnReleaseToInit->setText(QStringLiteral("UNDO:") + QString::number(depth));
}

// The undo step is taken before anything changes, so that the state before the press can be
// brought back. The release handler keeps the same order.
void frmPalettes::Init_Click() {
    showUndoDepth(frame::routes().addUndo(ZLC1::currentPlayback));
    // The number travels through a local int because the current playback is stored in 16 bits.
    // Whatever the variable holds after the call becomes the current playback.
    int playback = ZLC1::currentPlayback;
    frame::routes().setPlaybackAlias(QStringLiteral("Init"), playback, QStringLiteral("Init"));
    ZLC1::currentPlayback = qint16(playback);
    turnOnLights(false);
}

// A left press only releases the channels; any other button releases them and then turns the
// lights on again with the argument true, where Init passes false.
void frmPalettes::release_MouseDown(int button) {
    showUndoDepth(frame::routes().addUndo(ZLC1::currentPlayback));
    releaseSelectedChannels();
    // Any other button brings the fixtures straight back on, centred.
    if (button != 1) turnOnLights(true);
}

void frmPalettes::btnReleaseToInit_Click() {
    // The returned value is shown as the new depth, in the same way as the one from addUndo().
    showUndoDepth(frame::routes().undo(ZLC1::currentPlayback));
}

void frmPalettes::LampOn_Click() {
    applyRangeNameToSelection(QStringLiteral("lamp on"));
}

void frmPalettes::LampOff_Click() {
    // Any answer other than Yes leaves the lamps as they are.
    if (platform::msgBox(
            QStringLiteral("Are you sure you would like to Lamp Off Selected Fixtures, you will not "
                           "be able to re-strike them for at least 5 minutes?"),
            platform::vbYesNo) != platform::vbYes)
        return;
    applyRangeNameToSelection(QStringLiteral("lamp off"));
}

// While quiet_ is set, showPresetPage() leaves the page empty when the folder is missing instead
// of opening a message box. The flag must be cleared again, or later tab clicks would stay silent
// too.
void frmPalettes::showColourPageQuietly() {
    quiet_ = true;
    cmdColor_Click();
    quiet_ = false;
}

// Gives null for an unknown name. The test of b lets it be called before all tabs have been
// created.
QPushButton* frmPalettes::tab(const QString& name) const {
    for (QPushButton* b : tabs_)
        if (b && b->objectName() == name) return b;
    return nullptr;
}

// Returns the first red tab, or null when none is red, as between applyThemeToTypeButtons() and
// markTab(). Callers have to allow for null.
QPushButton* frmPalettes::activeTab() const {
    for (QPushButton* b : tabs_)
        if (themeColor(b) == red) return b;
    return nullptr;
}

// Answers 0 for a null button or one without the property. Since 0 is not red, onPage() is false
// for a tab name that does not exist.
int frmPalettes::themeColor(const QPushButton* b) {
    return b ? b->property("ThemeColor").toInt() : 0;
}

// The number in the property is what the program reads back; the style sheet only shows it.
// Colouring a tab in another way would not make it the active one.
void frmPalettes::setThemeColor(QPushButton* b, int colour) {
    if (!b) return;
    b->setProperty("ThemeColor", colour);
    const QColor c = platform::toQColor(colour);
    // Weighs the channels by perceived brightness. The weights add up to 1000, so 128000 is a
    // brightness of 128 out of 255. Red gives 255 * 299 = 76245 and the tab grey 64 * 1000 =
    // 64000; both are below it and get white text.
    const bool dark = c.red() * 299 + c.green() * 587 + c.blue() * 114 < 128000;
    // The widened Joystick tab lies under the Matrix tab: its caption starts at its left.
    const QString align = b->objectName() == QLatin1String("cmdMisc1")
                              ? QStringLiteral(" text-align: left; padding-left: 12px;")
                              : QString();
    platform::setStyleSheetIfChanged(
        b, QStringLiteral("QPushButton { background-color: %1; color: %2; border: 1px solid #202020;%3 }")
               .arg(c.name(), dark ? QStringLiteral("white") : QStringLiteral("black"), align));
}

// Exact comparison; a name without a container gives null.
QWidget* frmPalettes::pageSlot(const QString& pageName) const {
    for (const auto& [name, w] : slots_)
        if (name == pageName) return w;
    return nullptr;
}

QWidget* frmPalettes::currentPage() const {
    return pages_->currentWidget();
}

// Run after the page's contents have changed, so that the scroll ranges fit the new buttons. The
// bars are raised afterwards to stay above their sibling widgets.
void frmPalettes::remeasurePage(int lessAmount) {
    if (!pageScroller) return;
    pageScroller->initializeMe(this, VScroll1, HScroll1, false, lessAmount);
    pageScroller->formResize(this, VScroll1, HScroll1);
    VScroll1->raise();
    HScroll1->raise();
}

// Before the canvas has a width of its own, the window's width is used, so callers do not compute
// with zero.
int frmPalettes::pageWidthTwips() const {
    return int(tw(canvas_->width() > 0 ? canvas_->width() : width()));
}

// Asks the tab colour, not paletteCurrentlyActive. The two use different names: tab "cmdMovements"
// belongs to page "m-fx".
bool frmPalettes::onPage(const QString& tabName) const {
    return themeColor(tab(tabName)) == red;
}

// The resize() in the constructor happens before the tabs exist. Qt holds back the resize event of
// a widget not yet shown, so the layout here finds them all.
void frmPalettes::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    layoutTypeButtons();
    if (paletteCurrentlyActive == QLatin1String("Joystick Shape")) layoutJoystickPage();
}

// Docks on the first showing only, so a place chosen later survives hiding and showing again.
void frmPalettes::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    if (docked_) return;
    docked_ = true;
    dock();
}

// Places the window at the left edge, directly under the top bar, with 49.5 % of the screen's
// width and half its height: about 950 by 540 pixels on a 1920 by 1080 screen. Inside a parent,
// the parent is placed and the window takes over its size.
void frmPalettes::dock() {
    const QRect bar = services::appShell().topBarTwips();
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Without a screen, a size of 1024 by 768 is assumed.
    const QSize size = screen ? screen->geometry().size() : QSize(1024, 768);
    const double W = tw(size.width()), H = tw(size.height());
    QWidget* placed = parentWidget() ? parentWidget() : this;
    placed->setGeometry(0, px(bar.y() + bar.height()), px(W - W * 0.505), px(H - H * 0.5));
    if (placed != this) resize(placed->size());
}

void frmPalettes::layoutTypeButtons() {
    const double W = tw(width());
    // Example: a window 8560 twips wide gives (8560 - 1000) / 8 = 945 per tab. Column 1 then
    // starts at 1155 + 45 = 1200, and column 0 ends at 195 + 945 = 1140, which leaves a gap of 60.
    const int w = int(platform::roundHalfEven((W - 1000) / 8));
    for (int i = 0; i < tabCount; ++i) {
        QPushButton* b = tabs_[size_t(i)];
        const int p = i % 8;
        const int left = b->property("baseLeft").toInt() + (w - 900) * p;
        int width = w;
        // The Joystick tab spans the Matrix tab's place as well.
        if (b->objectName() == QLatin1String("cmdMisc1")) width = 2 * w + 50;
        b->setGeometry(px(left), px(rowTop[i / 8]), px(width), px(tabHeight));
    }
    // The Matrix tab stays reachable above the widened Joystick tab.
    tab(QStringLiteral("cmdMisc2"))->raise();

    const double H = tw(height());
    const double bottomTop = H - bottomRowHeight;
    // The shares are 40, 20, 20, 10 and 10 % of the window's width, in the order of the buttons in
    // row. Both arrays must be changed together.
    const double widths[5] = {W / 2.5, W / 5, W / 5, W / 10, W / 10};
    QPushButton* row[5] = {Init, release, btnReleaseToInit, LampOn, LampOff};
    double left = 30;
    for (int i = 0; i < 5; ++i) {
        row[i]->setGeometry(px(left), px(bottomTop), px(widths[i]), px(bottomRowHeight));
        left += widths[i];
    }
    // The page area takes the space between tabs and bottom row. In a window lower than 950 + 450
    // = 1400 twips the difference is negative, so it is held at zero.
    pages_->setGeometry(0, px(pageTop), width(), std::max(0, px(bottomTop - pageTop)));
    layoutLiveControls();
}

// Replaces the design captions "LIVE!" and "Media" with what readTabCaption() returns;
// clkRenameTab() writes through its counterpart.
void frmPalettes::readTabCaptions() {
    tab(QStringLiteral("cmdMisc4"))
        ->setText(page::readTabCaption(QStringLiteral("cmdMisc4"), QStringLiteral("Misc 4")));
    tab(QStringLiteral("cmdMisc3"))
        ->setText(page::readTabCaption(QStringLiteral("cmdMisc3"), QStringLiteral("Misc 3")));
}

// Leaves no tab active, so markTab() has to follow before onPage() or activeTab() is asked.
void frmPalettes::applyThemeToTypeButtons() {
    for (QPushButton* b : tabs_)
        setThemeColor(b, grey);
    // Through the bar's change the page's controls go back to their places.
    if (VScroll1) VScroll1->setValue(0);
}

// Expects the other tabs to be grey already. With two red tabs, activeTab() would answer with the
// first in table order.
void frmPalettes::markTab(const QString& tabName) {
    setThemeColor(tab(tabName), red);
}

void frmPalettes::clearPalettePage() {
    // A press can rebuild the page under its own button.
    for (PresetButtonWidget* b : buttons_) {
        // Deletion waits until control is back in the event loop, so the button is hidden at once
        // to vanish from the page.
        b->hide();
        b->deleteLater();
    }
    // Dropping the pointers right away makes presetButton() answer null for old indexes, although
    // the widgets still live for a moment.
    buttons_.clear();
    pctColorPalette_->hide();
    btnChangeColorMode_->hide();
    // The index referred to a button that is gone, so a move in progress ends here.
    movingButtonIndex = 0;
}

// Brings the shown page up to date with the fixture selection, with a different method for each
// kind of page. Does nothing while the window is hidden.
void frmPalettes::refreshButtons() {
    if (!isVisible()) return;
    const QString& p = paletteCurrentlyActive;
    if (p == QLatin1String("Groups")) {
        groupsPage_->markSelectedGroups();
    } else if (p == QLatin1String("m-fx") || p == QLatin1String("rgb-fx")) {
        // Nothing on these pages depends on the selection.
    } else if (p == QLatin1String("Faders")) {
        faderPage_->readInFadersForCurrentFixture(false);
    } else if (p == QLatin1String("Joystick Shape")) {
        loadAllSelectedFixturePositions(true);
    } else if (p == QLatin1String("Misc3") || p == QLatin1String("Misc4")) {
        buildPresetPage();
        remeasurePage(0);
    } else {
        buildPresetPage();
        updateCurrentActivePalettePreset();
        remeasurePage(0);
    }
    // With at least one fixture selected, the release and undo buttons turn blue; otherwise they
    // are grey like the rest of the row.
    const int colour = services::stagePlot().returnSelectCount() > 0 ? releaseSelected : grey;
    setThemeColor(release, colour);
    setThemeColor(btnReleaseToInit, colour);
    setWheelValuesFromValuemem();
}

// Moves the window back under the top bar but, unlike dock(), keeps the size of its frame.
void frmPalettes::changeTODualView() {
    const QRect bar = services::appShell().topBarTwips();
    QWidget* placed = parentWidget() ? parentWidget() : this;
    placed->move(0, px(bar.y() + bar.height()));
    if (placed != this) resize(placed->size());
    layoutTypeButtons();
}

// Joins the names and splits them again, taking at most ten fields. Empty and repeated names are
// dropped, so "A;A;B" yields A and B.
void frmPalettes::enumerateInputDevices() {
    const QString list = platform::videoInputNames().join(QLatin1Char(';'));
    videoInputCollection.clear();
    for (int i = 1; i <= 10; ++i) {
        const QString name = miscGlobalFunctions::getField(list, i, QStringLiteral(";"));
        if (name.isEmpty() || videoInputCollection.contains(name)) continue;
        videoInputCollection << name;
    }
}

void frmPalettes::dismissProgramWarning() {
    // On the Groups tab the warning stays open.
    if (onPage(QStringLiteral("cmdGroups"))) return;
    services::appShell().unloadWindow(win::programWarning);
}

void frmPalettes::Form_Unload() {
    QWidget* placed = parentWidget() ? parentWidget() : this;
    // A frame at 45000, 45000 twips is parked off the screen. Saving that place would bring the
    // window back out of sight. Rounding absorbs the fractions of the pixel conversion.
    if (int(std::lround(tw(placed->x()))) == 45000 && int(std::lround(tw(placed->y()))) == 45000) return;
    // Kept under the window's own name, whatever frame hosts it.
    QWidget place;
    // A temporary widget, not shown, carries the window's name together with the frame's geometry,
    // because the saving function takes both from the widget it is given.
    place.setObjectName(objectName());
    place.setGeometry(placed->geometry());
    miscGlobalFunctions::saveOrRestoreFormPosition(place, QStringLiteral("SET"));
}

void frmPalettes::closeEvent(QCloseEvent* e) {
    Form_Unload();
    QWidget::closeEvent(e);
}

bool frmPalettes::event(QEvent* e) {
    // Watches for activation here and still passes the event on, since QWidget::event() does the
    // normal dispatch.
    if (e->type() == QEvent::WindowActivate) dismissProgramWarning();
    return QWidget::event(e);
}

// Keys typed on the palette go to the button screen's shortcuts and on to
// the stage plot's command line, so the operator can type a command without
// clicking there first.
void frmPalettes::keyPressEvent(QKeyEvent* e) {
    // The shortcuts see each key, while only keys that produce text reach the command line; an
    // arrow key stops at the shortcuts.
    services::buttonAutomation().shortcutsKeyDown(platform::keyCodeOf(e), platform::shiftOf(e->modifiers()));
    if (!e->text().isEmpty()) services::stagePlot().appendToCommandLine(e->text());
}

// Both receivers get the release, whether or not the key produced text.
void frmPalettes::keyReleaseEvent(QKeyEvent* e) {
    const int key = platform::keyCodeOf(e), shift = platform::shiftOf(e->modifiers());
    services::buttonAutomation().shortcutsKeyUp(key, shift);
    services::stagePlot().formKeyUp(key, shift);
}

// ---------------------------------------------------------------- pages

void frmPalettes::showPresetCategory(const QString& tabName, const QString& pageName,
                                     const QString& category) {
    // Not from a destructor: an error of the wheels' update would end the
    // program there instead of reaching the caller's report.
    showPresetPage(tabName, pageName, category);
    // Runs after each normal return of showPresetPage(), also when that left the page empty for
    // want of a folder.
    afterPageShown();
}

// Marks the tab, sets the page name, works out the folder and builds the buttons from it. The tab
// and the name must be set before buildPresetPage(), which reads both.
void frmPalettes::showPresetPage(const QString& tabName, const QString& pageName, const QString& category) {
    // The fader page is switched off before another page takes over. The pointer is tested because
    // pages can be shown before the hosted ones exist.
    if (faderPage_) faderPage_->setActive(false);
    applyThemeToTypeButtons();
    markTab(tabName);
    QString fragment;
    if (!category.isEmpty()) fragment = paletteModel().setFilenameToLoadPresets(category);
    paletteCurrentlyActive = pageName;
    pages_->setCurrentWidget(canvas_);
    const QString show = showPaletteFolder();
    // Backslashes are removed so that the fragment can be joined with a forward slash: "\Color"
    // would become "Color".
    fragment.remove(QLatin1Char('\\'));
    // An empty fragment, as on the Matrix tab, means the show's palette folder itself. The search
    // ignores case so that a folder written differently is also found where file names are
    // case-sensitive.
    QString folder =
        show.isEmpty()
            ? QString()
            : platform::findCaseInsensitive(fragment.isEmpty() ? show : show + QLatin1Char('/') + fragment);
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) {
        const QString description = QStringLiteral("Path not found");
        // Without a show there is nothing to make: the page stays empty.
        if (ZLC1::showFileName.isEmpty() || quiet_) {
            listFolder_.clear();
            clearPalettePage();
            return;
        }
        // Only the Color tab offers to generate the presets. OK creates the directories first,
        // then the properties, then the files that go into those directories.
        if (tabName == QLatin1String("cmdColor")) {
            const int answer = platform::msgBox(
                description +
                    QStringLiteral("  Show file not Found, Trying to Create Directories and Presets"),
                platform::vbOKCancel);
            if (answer == platform::vbOK) {
                clsPalettePreset::makePalleteDirectories();
                paletteModel().addPropertiesToCollection();
                paletteModel().createPaletteFiles();
                // Only a folder that now exists is tried again.
                if (QFileInfo(platform::findCaseInsensitive(show + QStringLiteral("/Color"))).isDir())
                    cmdColor_Click();
            }
            return;
        }
        platform::msgBox(description + QStringLiteral("  Show file not Found, Regenerating Directories"));
        clsPalettePreset::makePalleteDirectories();
        return;
    }
    // Remembered because later rebuilds through refreshButtons() list the same folder without
    // working it out again.
    listFolder_ = folder;
    buildPresetPage();
}

// Shows a hosted page. The preset buttons are removed first, and the caller then fills the slot
// through the class that owns it. The category goes to the preset model and may differ from the
// page name.
void frmPalettes::showSlot(const QString& tabName, const QString& pageName, const QString& category) {
    if (faderPage_) faderPage_->setActive(false);
    applyThemeToTypeButtons();
    markTab(tabName);
    paletteModel().setFilenameToLoadPresets(category);
    paletteCurrentlyActive = pageName;
    clearPalettePage();
    pages_->setCurrentWidget(pageSlot(pageName));
    afterPageShown();
}

void frmPalettes::cmdColor_Click() {
    showPresetCategory(QStringLiteral("cmdColor"), QStringLiteral("Color"), QStringLiteral("Color"));
}
void frmPalettes::cmdGobo_Click() {
    showPresetCategory(QStringLiteral("cmdGobo"), QStringLiteral("Gobo"), QStringLiteral("Gobo"));
}
void frmPalettes::cmdShutter_Click() {
    showPresetCategory(QStringLiteral("cmdShutter"), QStringLiteral("Shutter"), QStringLiteral("Shutter"));
}
void frmPalettes::cmdBeam_Click() {
    showPresetCategory(QStringLiteral("cmdBeam"), QStringLiteral("Beam"), QStringLiteral("Beam"));
}
void frmPalettes::cmdFunction_Click() {
    showPresetCategory(QStringLiteral("cmdFunction"), QStringLiteral("Function"), QStringLiteral("Function"));
}
void frmPalettes::cmdRotation_Click() {
    showPresetCategory(QStringLiteral("cmdRotation"), QStringLiteral("Rotation"), QStringLiteral("Rotation"));
}
void frmPalettes::cmdSpeed_Click() {
    showPresetCategory(QStringLiteral("cmdSpeed"), QStringLiteral("Speed"), QStringLiteral("Speed"));
}
void frmPalettes::cmdPosition_Click() {
    showPresetCategory(QStringLiteral("cmdPosition"), QStringLiteral("Position"), QStringLiteral("Position"));
}
// The slot is brought up before its owner fills it. The handlers for M FX, RGB FX, Faders and
// Joystick keep the same order.
void frmPalettes::cmdGroups_Click() {
    showSlot(QStringLiteral("cmdGroups"), QStringLiteral("Groups"), QStringLiteral("Groups"));
    groupsPage_->cmdGroups_Click();
}
// Three names are in play: the tab "cmdMovements", the page "m-fx" that selects the slot, and the
// category "ShapeShortCuts" for the preset model.
void frmPalettes::cmdMovements_Click() {
    showSlot(QStringLiteral("cmdMovements"), QStringLiteral("m-fx"), QStringLiteral("ShapeShortCuts"));
    shapePage_->buildShapePage();
}
void frmPalettes::cmdRGB_Click() {
    showSlot(QStringLiteral("cmdRGB"), QStringLiteral("rgb-fx"), QStringLiteral("RGBProfiles"));
    rgbPage_->buildRgbEffectPage();
}
void frmPalettes::cmdUser_Click() {
    showSlot(QStringLiteral("cmdUser"), QStringLiteral("Faders"), QStringLiteral("Faders"));
    faderPage_->cmdUser_Click();
}
// The joystick page shares the category "Position" with the Position tab, and clkAddPreset()
// treats the two tabs alike.
void frmPalettes::cmdMisc1_Click() {
    showSlot(QStringLiteral("cmdMisc1"), QStringLiteral("Joystick Shape"), QStringLiteral("Position"));
    layoutJoystickPage();
}
void frmPalettes::cmdMisc2_Click() {
    // No category: the Matrix page lists the show's palette folder itself.
    showPresetCategory(QStringLiteral("cmdMisc2"), QStringLiteral("Matrix"), QString());
    // Showing the page can open a message box, and other events run while it is open. The matrix
    // is therefore shown only if its page and its tab are still the current ones.
    if (paletteCurrentlyActive == QLatin1String("Matrix") && onPage(QStringLiteral("cmdMisc2")))
        services::ledMatrix().showFirstMatrix(services::stagePlot().currentFixtureLayer());
}
void frmPalettes::cmdMisc3_Click() {
    showPresetCategory(QStringLiteral("cmdMisc3"), QStringLiteral("Misc3"), QStringLiteral("Misc3"));
}
void frmPalettes::cmdMisc4_Click() {
    showPresetCategory(QStringLiteral("cmdMisc4"), QStringLiteral("Misc4"), QStringLiteral("Misc4"));
}

// The Joystick, Matrix and LIVE! tabs have the rename menu; presses on others are ignored. Matrix
// and LIVE! are also brought to the front first.
void frmPalettes::tabMouseDown(const QString& tabName, int button) {
    if (tabName != QLatin1String("cmdMisc1") && tabName != QLatin1String("cmdMisc2") &&
        tabName != QLatin1String("cmdMisc4"))
        return;
    if (tabName == QLatin1String("cmdMisc2")) cmdMisc2_Click();
    if (tabName == QLatin1String("cmdMisc4")) cmdMisc4_Click();
    // Stored before the menu opens, because clkRenameTab() reads it to learn which tab is meant.
    menuTabButtonName = tabName;
    if (button == 2) popUp(tabMenu_);
}

// ---------------------------------------------------------------- preset page

void frmPalettes::buildPresetPage() {
    // A nested call would clear the button list while the outer one is filling it, so it returns
    // at once.
    if (building_) return;
    building_ = true;
    // Keeps presses away until the list is complete. setEnabled(true) at the end must be reached
    // on each way out after this line.
    setEnabled(false);
    clearPalettePage();
    page::PageInput in;
    in.folder = listFolder_;
    in.pageName = paletteCurrentlyActive;
    in.colourPage = onPage(QStringLiteral("cmdColor"));
    in.windowWidth = pageWidthTwips();
    in.fixtureCount = ZLC1::numberOfFixtures;
    in.selected = [](int f) { return services::stagePlot().isSelected(f); };
    in.colourMixer = [](int f) {
        // A fixture number above the array's upper bound counts as not colour mixing, which avoids
        // reading past the end.
        return f <= ZLC1::fixtureIsColorMixer.ubound() && ZLC1::fixtureIsColorMixer(f);
    };
    const std::vector<page::PresetButton> list = page::buildPresetPage(in);

    // The create button always takes index 0. Presets therefore start at 1, and loops elsewhere
    // skip the first entry.
    auto* create = new PresetButtonWidget(*this, 0, canvas_);
    create->placeAt(page::createLeft, page::createTop);
    create->setToolTip(QStringLiteral("Create New  Preset"));
    create->show();
    buttons_.push_back(create);
    // Channel captions are left out on the Position, Matrix, Media and LIVE! pages.
    const bool captions = paletteCurrentlyActive != QLatin1String("Position") &&
                          paletteCurrentlyActive != QLatin1String("Matrix") &&
                          !isUserTab(activeTab() ? activeTab()->objectName() : QString());
    for (const page::PresetButton& b : list) {
        // The list's current size is the new button's index, so the index a widget reports on a
        // press finds the same widget in buttons_.
        auto* w = new PresetButtonWidget(*this, int(buttons_.size()), canvas_);
        w->data = b;
        w->face = page::faceOf(b.representation);
        // Comes after faceOf(), because a thumbnail that is found replaces the face chosen there.
        if (paletteCurrentlyActive == QLatin1String("Misc3")) showVideoThumbnail(*w);
        if (captions) w->caption = b.channelName;
        w->setToolTip(b.name);
        w->placeAt(b.left, b.top);
        // A preset not to be shown still gets a widget and uses up an index; the wing numbering
        // later passes over it.
        w->setVisible(b.shown);
        buttons_.push_back(w);
    }
    // The strip is placed after the buttons exist so that raising it puts it above them. The wing
    // numbers come last because they depend on which buttons are hidden.
    layoutColorStrip();
    updateCurrentActivePalettePreset();
    drawPresetCaptions();
    setEnabled(true);
    building_ = false;
}

// 0 means no number, and is also the answer for an index without a button.
int frmPalettes::wingNumberOf(int index) const {
    const PresetButtonWidget* b = presetButton(index);
    return b ? b->property("wingNumber").toInt() : 0;
}

// Numbers the shown presets from 1 and lights one wing note for each of the first 16. With three
// shown, they get 1 to 3, notes 0 to 2 go on and notes 3 to 15 go off. From the 17th on, a preset
// has a number but no light.
void frmPalettes::drawPresetCaptions() {
    const bool wing = services::midi().quillonControlWing();
    int n = 0;
    for (size_t i = 1; i < buttons_.size(); ++i) {
        PresetButtonWidget* b = buttons_[i];
        // isHidden() tells whether the button itself was hidden. isVisible() would also be false
        // whenever the whole window is not on the screen.
        if (!wing || b->isHidden()) {
            b->setProperty("wingNumber", 0);
            continue;
        }
        b->setProperty("wingNumber", n + 1);
        if (n < 16) services::midi().sendWingNoteOn(1, n, 127);
        ++n;
    }
    if (wing)
        for (int k = n; k <= 15; ++k)
            services::midi().sendWingNoteOff(1, k, 0);
    // The numbers are drawn by the canvas, not by the buttons, so the canvas has to be repainted.
    canvas_->update();
}

// The colour set of a mode, painted at that size (frmPalettesLive.cpp).
QPixmap colourSetPictureFor(int mode, int width, int height);

void frmPalettes::layoutColorStrip() {
    if (!onPage(QStringLiteral("cmdColor"))) {
        btnChangeColorMode_->hide();
        pctColorPalette_->hide();
        return;
    }
    // The strip starts 100 twips right of the create button and leaves 2500 for that button and
    // the mode button: a page of 8560 gives 6060. In a narrow page it keeps at least 900.
    const int W = pageWidthTwips();
    const int left = page::createLeft + page::buttonSize + 100, top = page::createTop - 50;
    const int width = std::max(900, W - 2500), height = page::buttonSize + 100;
    pctColorPalette_->setGeometry(px(left), px(top), px(width), px(height));
    // Mode 0 shows the continuous hue strip; any other mode shows the colour set of that number at
    // the same size.
    pctColorPalette_->setPixmap(colorPickerMode == 0
                                    ? hueStrip(px(width), px(height))
                                    : colourSetPictureFor(colorPickerMode, px(width), px(height)));
    pctColorPalette_->show();
    btnChangeColorMode_->setGeometry(px(left + width + 100), px(top), px(800), px(height));
    btnChangeColorMode_->show();
    // The picture and its button stand above the preset buttons, which pass
    // beneath them when the page scrolls.
    pctColorPalette_->raise();
    btnChangeColorMode_->raise();
}

// Checks the range, so an index kept from before a rebuild gives null or whichever button now has
// that number. Callers must test the result.
PresetButtonWidget* frmPalettes::presetButton(int index) const {
    return index >= 0 && index < int(buttons_.size()) ? buttons_[size_t(index)] : nullptr;
}

// Frames in green the presets that the current step of the current playback contains, matched by
// name. It works in programming mode and on the six tabs listed below; elsewhere the frames are
// left alone.
void frmPalettes::updateCurrentActivePalettePreset() {
    if (!services::appShell().programingMode()) return;
    bool marked = false;
    for (const char* t : {"cmdColor", "cmdGobo", "cmdBeam", "cmdFunction", "cmdPosition", "cmdMisc3"})
        marked = marked || onPage(QLatin1String(t));
    if (!marked) return;
    for (size_t i = 1; i < buttons_.size(); ++i) {
        PresetButtonWidget* b = buttons_[i];
        // A yellow frame is not reset to grey, but a match further down still turns it green.
        if (b->frameColour != wingYellow) {
            b->frameColour = frameGrey;
            b->frameWidth = 3;
        }
    }
    const int playback = ZLC1::currentPlayback;
    const auto events = frame::routes().getMyEventCollection(playback);
    const int step = frame::routes().returnCurrentStep(playback);
    if (events) {
        for (const auto& e : *events) {
            // Empty entries and events of other steps do not count. Several buttons can be marked,
            // since a step may hold several events and the search does not stop at the first
            // match.
            if (!e || e->eventStepNumber != step) continue;
            for (size_t i = 1; i < buttons_.size(); ++i)
                if (e->eventName == buttons_[i]->data.name) {
                    buttons_[i]->frameColour = frameGreen;
                    buttons_[i]->frameWidth = 4;
                }
        }
    }
    for (PresetButtonWidget* b : buttons_)
        b->update();
}

namespace {
// What a preset is applied by: the file's own base name, so that the file
// the folder listed is the one applied.
QString presetKey(const PresetButtonWidget& b) {
    // Only the last suffix is cut off: "Red.v2.txt" gives "Red.v2", so a preset name may contain
    // dots.
    return QFileInfo(b.data.path).completeBaseName();
}
} // namespace

// Press on a button without a picture. It notes the button for the menus, offers the level
// adjuster, takes an undo step, and then either opens the menu or applies the preset.
void frmPalettes::pressPresetLabel(int index, int button, int shift) {
    (void)shift;
    PresetButtonWidget* b = presetButton(index);
    if (!b) return;
    // Index and file are kept because the menu handlers run later, without arguments.
    pressedButtonIndex = index;
    pressedPresetFile = b->data.path;
    movingButtonIndex = 0;
    if (index == 0) {
        clkAddPreset();
        return;
    }
    const bool userPage = onPage(QStringLiteral("cmdMisc3")) || onPage(QStringLiteral("cmdMisc4"));
    // On the Media and LIVE! pages a right press only opens the menu, without the adjuster.
    if (!userPage || button == 1) showPresetAdjuster(index);
    // Taken before the preset is applied, so that undo returns to the state before the press. It
    // happens for a right press too.
    const int undo = frame::routes().addUndo(ZLC1::currentPlayback);
    btnReleaseToInit->setText(QStringLiteral("UNDO:") + QString::number(undo));
    if (button != 1) {
        popUp(presetMenu_);
        return;
    }
    const bool misc4 = onPage(QStringLiteral("cmdMisc4"));
    const bool user = misc4 || onPage(QStringLiteral("cmdMisc3"));
    // White shows the press; releasePreset() looks for exactly this colour to take it back.
    b->frameColour = frameWhite;
    b->update();
    int playback = ZLC1::currentPlayback;
    frame::routes().setPlaybackAlias(b->data.name, playback, paletteCurrentlyActive);
    ZLC1::currentPlayback = qint16(playback);
    QString key = presetKey(*b);
    // Passes -1 where stepPresetOffset() passes a chosen level. The last argument is false on the
    // Media and LIVE! pages and true on the others.
    paletteModel().executePreset(key, -1, !user);
    if (onPage(QStringLiteral("cmdMisc3"))) startVideoPreset(b->data.representation);
    // Follows the preset, so that what it has just set is there to be recorded.
    frame::routes().pressRecordInLiveMode(ZLC1::currentPlayback);
    if (!misc4) services::programmer().showClearAllState();
}

// Shows spinner, slider and two labels at the pressed button. Returns false for the create button,
// on the Position page, or when the preset has no range to adjust.
bool frmPalettes::showPresetAdjuster(int index) {
    PresetButtonWidget* b = presetButton(index);
    if (!b || index < 1 || onPage(QStringLiteral("cmdPosition"))) return false;
    // One set of controls is created at first use and shared by all presets; the "tag" property
    // tells which button it currently serves.
    if (!udOffset) {
        udOffset = new QSpinBox(canvas_);
        udOffset->setObjectName(QStringLiteral("udOffset"));
        vsldrAdjust = new QSlider(Qt::Horizontal, canvas_);
        vsldrAdjust->setObjectName(QStringLiteral("vsldrAdjust"));
        lblPercentage = new QLabel(canvas_);
        lblPropertyName = new QLabel(canvas_);
        for (QLabel* l : {lblPercentage, lblPropertyName})
            l->setStyleSheet(QStringLiteral("color:#C0C0C0; font: 8pt Arial"));
        // The arrows and the slider apply the preset at the level they show.
        connect(udOffset, &QSpinBox::valueChanged, this, [this](int v) {
            // Setting the range or the value from code also emits valueChanged. The flag keeps
            // that from applying a preset nobody has stepped.
            if (udOffset->property("applying").toBool()) return;
            stepPresetOffset(v);
        });
        // sliderMoved comes from dragging, so the setValue() calls made from code here do not lead
        // back into stepPresetOffset().
        connect(vsldrAdjust, &QSlider::sliderMoved, this, [this](int v) { stepPresetOffset(v); });
        // A pointer over the slider names it for the mouse wheel.
        vsldrAdjust->setMouseTracking(true);
        vsldrAdjust->installEventFilter(this);
    }
    QString key = QFileInfo(b->data.path).completeBaseName();
    const auto range = paletteModel().mouseWheelProperties(key);
    udOffset->setProperty("tag", index);
    vsldrAdjust->setProperty("tag", index);
    // Less than one whole level between the limits leaves nothing to adjust: with both at 10 the
    // controls are hidden.
    if (!range || range->MAX - range->min < 1) {
        for (QWidget* w : {static_cast<QWidget*>(udOffset), static_cast<QWidget*>(vsldrAdjust),
                           static_cast<QWidget*>(lblPercentage), static_cast<QWidget*>(lblPropertyName)})
            w->hide();
        return false;
    }
    // A new range can pull the spinner's old value inside its limits and emit a change, hence the
    // flag around it.
    udOffset->setProperty("applying", true);
    udOffset->setRange(int(range->min), int(range->MAX));
    udOffset->setProperty("applying", false);
    const QRect at = b->geometry();
    udOffset->setGeometry(at.x() + px(50), at.y() + px(650), px(900), px(285));
    udOffset->show();
    udOffset->raise();
    vsldrAdjust->setRange(udOffset->minimum(), udOffset->maximum());
    vsldrAdjust->setValue(udOffset->value());
    // Below the spinner, which reaches past a small button's face.
    vsldrAdjust->setGeometry(at.x(), std::max(at.bottom(), udOffset->geometry().bottom()) + 1,
                             std::max(at.width(), udOffset->width()), px(240));
    lblPercentage->setGeometry(at.x(), vsldrAdjust->geometry().bottom() + 1, px(600), px(240));
    lblPropertyName->setGeometry(lblPercentage->geometry().right() + 1, lblPercentage->y(),
                                 std::max(at.width() - px(600), px(600)), px(240));
    // Comes after the range is set, because a slider clamps a value to the range it has at that
    // moment.
    setAdjusterToChannelValue(b->data.channelName);
    lblPropertyName->setText(b->data.name);
    for (QWidget* w : {static_cast<QWidget*>(vsldrAdjust), static_cast<QWidget*>(lblPercentage),
                       static_cast<QWidget*>(lblPropertyName)}) {
        w->show();
        w->raise();
    }
    showAdjusterPercent();
    return true;
}

// Moves the slider to the present level of the named channel, taken from the first selected
// fixture that has it. Without a match the slider keeps its value.
void frmPalettes::setAdjusterToChannelValue(const QString& channelName) {
    if (!vsldrAdjust) return;
    for (long f = 1; f <= ZLC1::numberOfFixtures; ++f) {
        if (!services::stagePlot().isSelected(int(f))) continue;
        const long start = ZLC1::fixtureStartChannel(f);
        const long used = ZLC1::lightClasses(ZLC1::fixtureLightClass(f)).ChannelsUsed;
        for (long j = 1; j <= used; ++j) {
            // Channels count from 1 within a fixture: with a start at 101, the third channel is
            // 101 + 3 - 1 = 103.
            const long c = start + j - 1;
            const QString name = ZLC1::channelProperty(c).trimmed();
            // Unnamed channels are skipped, so an empty channelName matches nothing.
            if (name.isEmpty() || name != channelName) continue;
            const QSignalBlocker quiet(vsldrAdjust);
            vsldrAdjust->setValue(ZLC1::dmxValues(c));
            return;
        }
    }
}

// Gives the position within the range, not the raw level: 191 in a range of 128 to 255 is 63 /
// 127, shown as 50%. A range of zero width shows 0% and avoids the division.
void frmPalettes::showAdjusterPercent() {
    const int lo = vsldrAdjust->minimum(), hi = vsldrAdjust->maximum(), value = vsldrAdjust->value();
    const int percent = hi > lo ? int(platform::roundHalfEven(double(value - lo) / (hi - lo) * 100)) : 0;
    lblPercentage->setText(QString::number(percent) + QLatin1Char('%'));
}

// Common end of spinner and slider: both are set to the value, the percentage is redrawn and the
// preset is applied at that level.
void frmPalettes::stepPresetOffset(int value) {
    PresetButtonWidget* b = presetButton(udOffset->property("tag").toInt());
    if (!b) return;
    {
        // Without the flag, setting the spinner would call this method again through valueChanged.
        udOffset->setProperty("applying", true);
        udOffset->setValue(value);
        udOffset->setProperty("applying", false);
    }
    if (vsldrAdjust->value() != value) vsldrAdjust->setValue(value);
    showAdjusterPercent();
    // A hidden spinner means the preset has no range, so there is no level to apply.
    if (udOffset->isHidden()) return;
    QString key = QFileInfo(b->data.path).completeBaseName();
    paletteModel().executePreset(key, value, false);
}

// Press on a button that shows a picture. It goes the way of a label press without the adjuster,
// and names the playback after the representation instead of the preset name.
void frmPalettes::pressPresetPicture(int index, int button, int shift) {
    (void)shift;
    PresetButtonWidget* b = presetButton(index);
    if (!b) return;
    pressedButtonIndex = index;
    pressedPresetFile = b->data.path;
    if (index == 0) {
        // A right press on the create button does nothing.
        if (button == 1) clkAddPreset();
        return;
    }
    if (button != 1) {
        popUp(presetMenu_);
        return;
    }
    // Set white as for a label, and turned back by the same release handler.
    b->frameColour = frameWhite;
    b->update();
    int playback = ZLC1::currentPlayback;
    frame::routes().setPlaybackAlias(b->data.representation, playback, paletteCurrentlyActive);
    ZLC1::currentPlayback = qint16(playback);
    QString key = presetKey(*b);
    paletteModel().executePreset(key, -1, false);
    if (onPage(QStringLiteral("cmdMisc3"))) startVideoPreset(b->data.representation);
    frame::routes().pressRecordInLiveMode(ZLC1::currentPlayback);
    services::programmer().showClearAllState();
}

namespace {
// The show's video folder, and a media file's thumbnail in it.
QString videoFolder() {
    // Empty when there is no palette folder, which callers test first. Otherwise it ends in a
    // slash, so a file name can be appended directly.
    const QString folder = showPaletteFolder();
    return folder.isEmpty() ? QString() : folder + QStringLiteral("/Misc3/");
}
// "clip.mp4" leads to "clip.bmp" in the VideoThumbnails folder.
QString thumbnailOf(const QString& mediaName) {
    return videoFolder() + QStringLiteral("VideoThumbnails/") + QFileInfo(mediaName).completeBaseName() +
           QStringLiteral(".bmp");
}
} // namespace

// Gives a Media button its thumbnail. A representation that names no file in the video folder
// leaves the face as it was.
void frmPalettes::showVideoThumbnail(PresetButtonWidget& button) {
    const QString name = libParsePath::parsePath(button.data.representation.trimmed(), 6);
    if (name.isEmpty() || videoFolder().isEmpty() || !QFileInfo(videoFolder() + name).isFile()) return;
    const QString thumb = thumbnailOf(name);
    if (!QFileInfo(thumb).isFile()) {
        // Made from a frame of the file; the page shows it when next built.
        services::mediaPlayer().returnPreview(name);
        return;
    }
    button.face.kind = page::Face::image;
    button.face.picture = thumb;
    button.face.whiteBack = false;
}

// Returns false, with nothing started, when the representation names no existing file or there is
// no video folder.
bool frmPalettes::startVideoPreset(const QString& representation) {
    const QString name = libParsePath::parsePath(representation.trimmed(), 6);
    if (name.isEmpty() || videoFolder().isEmpty()) return false;
    const QString media = videoFolder() + name;
    if (!QFileInfo(media).isFile()) return false;
    // Turns the grand master's percentage into an opacity of 0 to 255: 50 gives 127.5, rounded to
    // 128.
    const int alpha = int(std::lround(services::playbackFrame().grandMaster() / 100.0 * 255));
    services::mediaPlayer().setPresetMedia(
        media, services::playbackFrame().sequenceFileOf(ZLC1::currentPlayback), alpha);
    if (!QFileInfo(thumbnailOf(name)).isFile()) services::mediaPlayer().returnPreview(name);
    return true;
}

// Undoes the pressed look and brings frames and wheels up to date. A right release on a label does
// nothing; on a picture it refreshes the frames and numbers but not the wheels.
void frmPalettes::releasePreset(int index, int button) {
    PresetButtonWidget* b = presetButton(index);
    if (!b || index == 0) return;
    const bool picture = b->showsPicture();
    if (!picture && button != 1) return;
    // Must come before the update below, which can then turn the same button green if its preset
    // is now in the step.
    if (button == 1 && b->frameColour == frameWhite) {
        b->frameColour = frameGrey;
        b->frameWidth = 3;
        b->update();
    }
    updateCurrentActivePalettePreset();
    drawPresetCaptions();
    // The wheels show the levels the press just set.
    if (picture && button != 1) return;
    // On the Media page a button with a picture skips the wheel attributes and values; the wheels
    // are still shown.
    if (!onPage(QStringLiteral("cmdMisc3")) || !picture) {
        setWheelAttributesForPalette();
        setWheelValuesFromValuemem();
    }
    showEncoderWheels(true);
}

void frmPalettes::stepPresetOffsetDown(int index) {
    (void)index;
    // Applies the level the spinner now shows. The button is found through the spinner's tag, not
    // through index, and before the adjuster exists nothing happens.
    if (udOffset) stepPresetOffset(udOffset->value());
}

void frmPalettes::stepPresetOffsetUp(int index) {
    (void)index;
    if (udOffset) stepPresetOffset(udOffset->value());
}

// Disabled buttons let the mouse through to the canvas beneath, which needs the moves and the
// final press while a preset is being placed. The create button is not affected.
void frmPalettes::setPresetButtonsEnabled(bool enabled) {
    for (size_t i = 1; i < buttons_.size(); ++i)
        buttons_[i]->setAttribute(Qt::WA_TransparentForMouseEvents, !enabled);
}

// Moves the chosen button with the pointer in steps of the grid. Positions beyond the canvas's
// right or bottom edge are ignored, so the button stays at its last place.
void frmPalettes::dragPresetButton(double x, double y) {
    PresetButtonWidget* b = movingButtonIndex > 0 ? presetButton(movingButtonIndex) : nullptr;
    if (!b || x >= tw(canvas_->width()) || y >= tw(canvas_->height())) return;
    const page::Snapped s = page::snapToGrid(x, y, 0.05);
    b->placeAt(s.left, s.top);
}

// A left press drops a button that is being moved or, near the bottom of the window, opens the
// fixture menu. Any other button opens the group menu, except on the LIVE! page.
void frmPalettes::pageMouseDown(int button, double x, double y) {
    (void)x;
    const bool misc4 = onPage(QStringLiteral("cmdMisc4"));
    if (button != 1) {
        // Any other button offers the show's groups.
        if (!misc4 && Main::popupMenu) Main::popupMenu(Main::instance().groupselect);
        return;
    }
    // Rebuilt at each left press so that the menu follows the present number and names of the
    // fixtures.
    rebuildFixtureMenu();
    if (movingButtonIndex > 0) {
        PresetButtonWidget* b = presetButton(movingButtonIndex);
        // Buttons take the mouse again even if the moved one no longer exists.
        setPresetButtonsEnabled(true);
        // The top comes before the left in this call, the reverse of placeAt().
        if (b) page::saveButtonPosition(paletteCurrentlyActive, b->data.name, b->topTwips(), b->leftTwips());
        movingButtonIndex = 0;
        return;
    }
    // The pointer's height is converted from the canvas to the window, since the limit refers to
    // the whole window: at a height of 7000 twips the menu opens below 5600.
    const double windowY = tw(canvas_->mapTo(this, QPoint(0, px(y))).y());
    if (!misc4 && windowY > 0.8 * tw(height())) popUp(fixtureListMenu_);
}

// clear() also deletes the old actions, as the menu owns them. The number in each object name is
// the fixture number, with 0 for the heading entry.
void frmPalettes::rebuildFixtureMenu() {
    fixtureListMenu_->clear();
    auto entry = [this](int i, const QString& caption) {
        QAction* a = fixtureListMenu_->addAction(caption);
        a->setObjectName(QStringLiteral("clkFixture%1").arg(i));
        connect(a, &QAction::triggered, this, [this, i] { clkFixture(i); });
    };
    entry(0, QStringLiteral("Fixture List"));
    for (int i = 1; i <= ZLC1::numberOfFixtures; ++i)
        entry(i, ZLC1::fixtureName(i));
}

void frmPalettes::clkFixture(int index) {
    // Other rows are deselected first so that the chosen fixture ends up alone. Fixtures count
    // from 1 and rows from 0, so fixture 3 is row 2.
    for (long row = 0; row < ZLC1::numberOfFixtures; ++row)
        services::fixtureList().fixtureListSetSelected(row, false);
    services::programmer().listselect(true, index - 1);
}

// ---------------------------------------------------------------- menus

void frmPalettes::popUp(QMenu* menu) {
    // Tests answer menus by triggering their actions.
    if (QGuiApplication::platformName() == QLatin1String("offscreen")) {
        // Without a real screen exec() would wait for a choice nobody makes, so the openings are
        // just counted in a property.
        menu->setProperty("opened", menu->property("opened").toInt() + 1);
        return;
    }
    menu->exec(QCursor::pos());
}

// Prepares a fresh dialog for the current page, moves the window to the fader page and opens the
// dialog beneath it.
void frmPalettes::clkAddPreset() {
    frmAddPreset::unload();
    // Highlight is ended before the dialog opens, because a preset stores the levels present at
    // that time.
    services::stagePlot().releaseAllHighlight(0);
    services::stagePlot().getOutOfHighLightForPresetSave();
    frmAddPreset& dialog = frmAddPreset::instance();
    clsPalettePreset& model = paletteModel();
    if (onPage(QStringLiteral("cmdMisc1")) || onPage(QStringLiteral("cmdPosition"))) {
        model.currentTypeName = QStringLiteral("Position");
        dialog.panAndTiltMode = true;
        // Opens the Position page also when coming from the Joystick tab, so that the count taken
        // below is that of the Position presets.
        cmdPosition_Click();
    } else {
        static const std::pair<const char*, const char*> modes[] = {
            {"cmdColor", "color"},       {"cmdGobo", "gobo"},       {"cmdBeam", "beam"},
            {"cmdRotation", "rotation"}, {"cmdShutter", "shutter"}, {"cmdFunction", "function"}};
        for (const auto& [t, mode] : modes)
            if (onPage(QLatin1String(t))) dialog.otherMode = QLatin1String(mode);
    }
    // Must be read before cmdUser_Click(), which clears the preset buttons.
    dialog.pagePresetCount = presetButtonCount();
    // Showing the fader page passes the category "Faders" to the model. The type name is saved
    // before and put back after, so that the new preset keeps its palette type.
    const QString saved = model.currentTypeName;
    dialog.myPalleteToSave = saved;
    // The look is set on the fader page.
    cmdUser_Click();
    model.currentTypeName = saved;
    dialog.open();
    const QWidget* placed = parentWidget() ? parentWidget() : this;
    // Moved after opening, to sit directly below the frame that hosts the palette.
    dialog.move(dialog.x(), placed->y() + placed->height());
    Formontop::setFormOnTop(dialog, -1);
}

void frmPalettes::clkDeletePreset() {
    // Index 0 is the create button, which has no file. The same guard starts the other handlers
    // that work on a file.
    if (pressedButtonIndex < 1 || pressedPresetFile.isEmpty()) return;
    miscGlobalFunctions::deleteToRecycleBin(pressedPresetFile, this, false);
    // Rebuilt at once, so the button goes and the remaining ones get new indexes.
    buildPresetPage();
}

void frmPalettes::clkPresetCurrentLook() {
    if (pressedButtonIndex < 1 || pressedPresetFile.isEmpty()) return;
    frmAddPreset& dialog = frmAddPreset::instance();
    // The dialog builds its check boxes when it opens, so it must be open before any of them can
    // be ticked.
    dialog.open();
    const QString name = libParsePath::parsePath(pressedPresetFile, 4);
    dialog.setPresetName(name);
    dialog.setRepresentation(name);
    dialog.setCreateCaption(QStringLiteral("Save Changes"));
    QString file = pressedPresetFile;
    QStringList channels;
    // Fetches the channels belonging to the preset's file, so that the ticked boxes match what it
    // already holds.
    paletteModel().returnCheckBoxCollection(file, channels);
    for (const QString& c : channels)
        dialog.checkPresetChkIfFound(c);
}

void frmPalettes::clkChangePresetrepresetation() {
    if (pressedButtonIndex < 1 || pressedPresetFile.isEmpty()) return;
    frmAddPreset& dialog = frmAddPreset::instance();
    dialog.open();
    QString name = libParsePath::parsePath(pressedPresetFile, 4);
    dialog.setPresetName(name);
    dialog.setRepresentation(name);
    // Applies the preset before it is saved again, so that the levels present are its own;
    // clkPresetCurrentLook() leaves this out and takes the look as it stands.
    paletteModel().executePreset(name, -1, false);
    dialog.setCreateCaption(QStringLiteral("Save Changes"));
    dialog.tickCategory(paletteModel().currentTypeName);
}

void frmPalettes::clkCreateButtonFromPreset() {
    if (pressedButtonIndex < 1 || pressedPresetFile.isEmpty()) return;
    // The button is made in playback 1, whose steps are emptied for it.
    ZLC1::currentPlayback = 1;
    frame::routes().clearSequenceInChaser(1);
    // Acts as a left press on the stored button, with the same undo step and playback name.
    // Playback 1 must be chosen and emptied before it, and the recording follows it.
    pressPresetLabel(pressedButtonIndex, 1, 0);
    frame::routes().pressRecord(ZLC1::currentPlayback, true);
    services::buttonScreen().openSequencePropertiesFor(ZLC1::currentPlayback);
}

// Only starts the move: the button then follows the pointer over the canvas, and the next left
// press there drops it and saves its place.
void frmPalettes::clkMovePresetPosition() {
    if (pressedButtonIndex < 1) return;
    movingButtonIndex = pressedButtonIndex;
    setPresetButtonsEnabled(false);
}

void frmPalettes::clkResetPresetPositions() {
    if (platform::msgBox(
            QStringLiteral("Are you sure you want to Reset the Preset Button Positions. This action "
                           "will reset all button positions."),
            platform::vbOKCancel) != platform::vbOK)
        return;
    // Resets the positions of the page now shown, not of the others.
    page::resetButtonPositions(paletteCurrentlyActive);
    refreshButtons();
}

void frmPalettes::clkRegenPresets() {
    const int answer = platform::msgBox(
        QStringLiteral(
            " Press 'Yes' to DELETE All current presets And regenrate presets from curretly loaded "
            "Fixture Profiles. To ONLY REFRESH Current Presets Press 'No' "),
        platform::vbYesNoCancel);
    // The answer is handed on as text because createPalletes() takes its argument that way.
    createPalletes(QString::number(answer));
}

// Cancel changes nothing. Yes deletes the palette directories first; otherwise they are kept. In
// both cases the directories are made if needed and the files generated before the Color page is
// shown again.
void frmPalettes::createPalletes(const QString& theArg) {
    const int answer = theArg.trimmed().toInt();
    if (answer == platform::vbCancel) return;
    WorkingBox working(QStringLiteral("Working....... Please Wait"));
    // Forgets the listed folder, which may be about to be deleted; the Color page sets it again at
    // the end.
    listFolder_.clear();
    clsPalettePreset& model = paletteModel();
    if (answer == platform::vbYes) clsPalettePreset::deletePalleteDirectories();
    clsPalettePreset::makePalleteDirectories();
    model.addPropertiesToCollection();
    model.createPaletteFiles();
    cmdColor_Click();
    working.done();
}

void frmPalettes::clkRenameTab() {
    const QString name =
        platform::inputBox(QStringLiteral("Please enter name for Current TAB"), QStringLiteral("Rename Tab"));
    // An empty entry keeps the present name.
    if (name.isEmpty()) return;
    if (QPushButton* b = tab(menuTabButtonName)) b->setText(name);
    // Stored under the tab's object name, so a new caption does not change how the tab is found.
    page::writeTabCaption(menuTabButtonName, name);
}

// ---------------------------------------------------------------- service

namespace {

// Holds no state of its own. Most calls do nothing or give an empty or false answer while no
// window exists, so a query does not create one.
class Service : public services::PaletteWindow {
  public:
    // Creates the window if there is none; the refresh itself then stops at once as long as the
    // window is hidden.
    void refreshButtons() override { frmPalettes::instance().refreshButtons(); }
    void updateCurrentActivePalettePreset() override {
        if (frmPalettes::exists()) frmPalettes::instance().updateCurrentActivePalettePreset();
    }
    bool userPageShown() override {
        return frmPalettes::exists() &&
               frmPalettes::instance().paletteCurrentlyActive == QLatin1String("Faders");
    }
    bool miscPageShown() override {
        return frmPalettes::exists() &&
               frmPalettes::instance().paletteCurrentlyActive == QLatin1String("Joystick Shape");
    }
    // The fader page, the wheels and the control wing fill their slots.
    void readInFadersForCurrentFixture(bool noLoad) override {
        // The page itself is tested as well as the window, because faderPage() can be null.
        if (frmPalettes::exists() && frmPalettes::instance().faderPage())
            frmPalettes::instance().faderPage()->readInFadersForCurrentFixture(noLoad);
    }
    void refreshwheels() override {
        if (frmPalettes::exists()) frmPalettes::instance().refreshwheels();
    }
    void setWheelValuesFromValuemem() override {
        if (frmPalettes::exists()) frmPalettes::instance().setWheelValuesFromValuemem();
    }
    // Creates the window when needed and shows the Color page without asking about a missing
    // folder.
    void showColourPage() override { frmPalettes::instance().showColourPageQuietly(); }
    void enumerateInputDevices() override { frmPalettes::instance().enumerateInputDevices(); }
    void changeTODualView() override {
        if (frmPalettes::exists()) frmPalettes::instance().changeTODualView();
    }
    void cmdRGB_Click() override { frmPalettes::instance().cmdRGB_Click(); }
    bool palettesRecieveMidiNote(const QString& channel, const QString& note,
                                 const QString& velocity) override {
        // Without a window the note counts as not handled, and the caller gets false.
        return frmPalettes::exists() && frmPalettes::instance().recieveMidiNote(channel, note, velocity);
    }
    void updateDMXValueDisplay(bool firstTime) override {
        if (frmPalettes::exists() && frmPalettes::instance().faderPage())
            frmPalettes::instance().faderPage()->updateDMXValueDisplay(firstTime);
    }
    bool palettesLiveMode() override { return frmPalettes::exists() && frmPalettes::instance().liveMode; }
    void loadAllSelectedFixturePositions(bool loadTheIcons) override {
        if (frmPalettes::exists()) frmPalettes::instance().loadAllSelectedFixturePositions(loadTheIcons);
    }
    // An empty name means that there is no window.
    QString getpaletteCurrentlyActive() override {
        return frmPalettes::exists() ? frmPalettes::instance().paletteCurrentlyActive : QString();
    }
    // Without the palette window there is no panel to show the shape in.
    void loadShapeDataFromPreset(const playback::clsEvent& event, bool withPositions) override {
        if (!frmPalettes::exists()) return;
        if (ShapePanel* panel = frmPalettes::instance().shapePanel())
            panel->loadShapeDataFromPreset(event, withPositions);
    }
    // Works without the window too; live mode then counts as off.
    void setFixtureColor(long colour, long hold) override {
        palettes::setFixtureColor(colour, hold, frmPalettes::exists() && frmPalettes::instance().liveMode);
    }
    bool movementsPageShown() override {
        return frmPalettes::exists() && frmPalettes::instance().shownPageKey() == wingpage::movements;
    }
    void positionFixtureMFX(int pan, int tilt, int fixture) override {
        if (frmPalettes::exists()) frmPalettes::instance().positionFixtureMFX(pan, tilt, fixture);
    }
};

} // namespace

// Made at the first call and kept until the program ends, so the reference may be stored.
services::PaletteWindow& frmPalettes::service() {
    static Service s;
    return s;
}

} // namespace palettes
