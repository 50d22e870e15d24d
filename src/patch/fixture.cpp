/*
 * Runs the stage plot window: it draws the fixtures' icons, feeds mouse and key events to the
 * Form_ handlers and keeps the icon list in step with the fixture data in ZLC1. layoutIcons brings
 * the list to the right length, then setFixturePosition computes the scale and places the icons of
 * the current layer; matrix fixtures open pctMatrix instead. Changed icons are gathered by
 * iconChanged and repainted in one queued pass, while StageCanvas draws through paintPlot. Places
 * and mouse points are in twips, and px() turns them into pixels for Qt.
 */
#include "patch/fixture.h"

#include "core/services/AppShell.h"
#include "core/services/ButtonAutomation.h"
#include "core/services/PlaybackFrame.h"
#include "platform/InputCodes.h"

#include "core/ErrorReport.h"
#include "core/Formontop.h"
#include "core/ZLC1.h"
#include "core/libParsePath.h"
#include "core/miscGlobalFunctions.h"
#include "platform/Colour.h"
#include "platform/Dialogs.h"
#include "platform/Files.h"
#include "platform/Numeric.h"
#include "platform/ProgramFolder.h"
#include "platform/Twips.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QImageReader>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QToolTip>
#include <algorithm>

namespace {

double tpp() {
    return platform::screenTwipsPerPixelX();
}
// The horizontal ratio serves both directions. At 15 twips a pixel, 8790 twips are 586 pixels.
int px(double twips) {
    return static_cast<int>(platform::roundHalfEven(twips / tpp()));
}
int32_t nearest(double v) {
    return platform::toInt32(v);
}

QString iniFile() {
    return miscGlobalFunctions::settingsFile();
}
const QString kSection = QStringLiteral("Fixture Window");

using platform::buttonOf;
using platform::buttonsOf;
using platform::keyCodeOf;
using platform::shiftOf;

} // namespace

// ---- matrix box ----

MatrixBox::MatrixBox(QWidget* parent) : QWidget(parent) {
    // Calls the base class directly, so visible_ keeps its initial value.
    QWidget::setVisible(false);
    setAutoFillBackground(false);
}

void MatrixBox::place(int left, int top, int width, int height) {
    left_ = left;
    top_ = top;
    width_ = width;
    height_ = height;
    // The twips are kept unrounded in the members; the widget itself gets at least one pixel each
    // way, even for a size of 0.
    setGeometry(px(left), px(top), std::max(1, px(width)), std::max(1, px(height)));
}

void MatrixBox::setVisible(bool on) {
    // Remembers what was asked for. QWidget's own isVisible() would also be false while the window
    // around the box is hidden.
    visible_ = on;
    QWidget::setVisible(on);
}

void MatrixBox::paintCell(long column, long row, int32_t colour, bool selected, const QRect& twips) {
    // Keyed by column and row, so painting a cell again replaces its former entry.
    cells_[{column, row}] = Cell{colour, selected, twips};
    update();
}

void MatrixBox::clearCells() {
    cells_.clear();
    update();
}

void MatrixBox::paintEvent(QPaintEvent*) {
    QPainter g(this);
    g.fillRect(rect(), platform::toQColor(0x404040));
    for (const auto& [key, c] : cells_) {
        // Fractions of a pixel are kept here, so rounding does not add up across the grid.
        QRectF r(c.twips.left() / tpp(), c.twips.top() / tpp(), c.twips.width() / tpp(),
                 c.twips.height() / tpp());
        g.fillRect(r, platform::toQColor(c.colour));
        if (c.selected)
            g.fillRect(QRectF(r.left(), r.top(), r.width(), 24 / tpp()), platform::toQColor(0x0000FF));
    }
}

void MatrixBox::mousePressEvent(QMouseEvent* e) {
    // The handler is optional, and its point is in twips from the box's own corner, not from the
    // plot's.
    if (onMouseDown)
        onMouseDown(buttonOf(e->button()), shiftOf(e->modifiers()), float(e->position().x() * tpp()),
                    float(e->position().y() * tpp()));
}

void MatrixBox::mouseReleaseEvent(QMouseEvent* e) {
    if (onMouseUp)
        onMouseUp(buttonOf(e->button()), shiftOf(e->modifiers()), float(e->position().x() * tpp()),
                  float(e->position().y() * tpp()));
}

// ---- command line box ----

void CommandLineBox::keyReleaseEvent(QKeyEvent* e) {
    QLineEdit::keyReleaseEvent(e);
    // A held key sends repeated releases; skipping them reports the key once, when it is really
    // let go.
    if (onKeyUp && !e->isAutoRepeat()) onKeyUp(keyCodeOf(e), shiftOf(e->modifiers()));
}

void CommandLineBox::mousePressEvent(QMouseEvent* e) {
    QLineEdit::mousePressEvent(e);
    if (onClick) onClick();
}

// ---- the window ----

fixture::fixture() : QWidget(nullptr) {
    setObjectName(QStringLiteral("fixture"));
    setWindowFlags(Qt::FramelessWindowHint);
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(false);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, platform::toQColor(0x404040));
    setPalette(pal);
    setAutoFillBackground(true);
    // The window is still hidden, so Qt holds the resize event back until it is shown. resizeEvent
    // therefore does not run here, before plotArea_ and txtCommandLine exist.
    resize(px(8790), px(6300));

    // The icons lie on a plot of the window's size below a banner it keeps
    // free (reserveTop).
    plotArea_ = new QScrollArea(this);
    plotArea_->setObjectName(QStringLiteral("plotArea"));
    plotArea_->setFrameShape(QFrame::NoFrame);
    plotArea_->setFocusPolicy(Qt::NoFocus);
    // The canvas is not stretched by the scroll area; setScaleValues gives it its size.
    plotArea_->setWidgetResizable(false);
    plotArea_->setGeometry(rect());
    canvas_ = new StageCanvas(*this);
    // The scroll area takes ownership of the canvas here.
    plotArea_->setWidget(canvas_);
    {
        QPalette dark = plotArea_->viewport()->palette();
        dark.setColor(QPalette::Window, platform::toQColor(0x404040));
        plotArea_->viewport()->setPalette(dark);
    }

    // Keeps slot numbers equal to fixture numbers: fixture 1 sits in slot 1, and iconCount() is
    // the number of fixtures plus one.
    Flable.push_back(newIcon()); // the hidden template
    Flable[0]->move(1365, 1185);

    pctMatrix = new MatrixBox(this);
    pctMatrix->setObjectName(QStringLiteral("pctMatrix"));
    pctMatrix->onMouseDown = [this](int b, int s, float x, float y) { pctMatrix_MouseDown(b, s, x, y); };
    pctMatrix->onMouseUp = [this](int b, int s, float x, float y) { pctMatrix_MouseUp(b, s, x, y); };

    txtCommandLine = new CommandLineBox(this);
    txtCommandLine->setObjectName(QStringLiteral("txtCommandLine"));
    QFont f(QStringLiteral("Arial"));
    f.setPointSizeF(9.75);
    f.setBold(true);
    txtCommandLine->setFont(f);
    txtCommandLine->setToolTip(
        QStringLiteral("Command Line to Select and Set Fixtures to Intensity. ex. \"1 thru 5 @ 90\""));
    txtCommandLine->resize(px(1830), px(270));
    txtCommandLine->onKeyUp = [this](int k, int s) { txtCommandLine_KeyUp(k, s); };
    txtCommandLine->onClick = [this] { txtCommandLine_Click(); };

    Simulation_timer.setInterval(65);
    Simulation_timer.onTick = [this] { Simulation_timer_Timer(); };

    sldrSize = new QSlider(Qt::Vertical, this);
    sldrSize->setObjectName(QStringLiteral("sldrSize"));
    sldrSize->setRange(1, 300);
    sldrSize->setValue(100);
    sldrSize->resize(px(330), px(1485));
    sldrSize->hide();
    // Connected after the range and the start value are set, so those do not run changesize().
    connect(sldrSize, &QSlider::valueChanged, this, [this] { changesize(); });

    menu = new QMenu(QStringLiteral("Menu"), this);
    menu->addAction(QStringLiteral("Show Beams Only"))->setVisible(false);
    menu->addAction(QStringLiteral("Show Beams and Gobos"))->setVisible(false);
    menu->addAction(QStringLiteral("Background"), this, [this] { background_Click(); });
    menu->addAction(QStringLiteral("Clear Background Image"), this, [this] { clearBackgroundImage_Click(); });
    menu->addAction(QStringLiteral("Change Text Background "), this,
                    [this] { changeTextBackground_Click(); });
    menu->addAction(QStringLiteral("Change Text Color"), this, [this] { changeTextColor_Click(); });
    menu->addAction(QStringLiteral("Close Window"), this, [this] { closeWindow_Click(); });

    groupmenu = new QMenu(QStringLiteral("Groups"), this);
    groupmenu->addAction(QStringLiteral("Create New Group"), this, [this] { creategroup_Click(); });
    groupmenu->addAction(QStringLiteral("Edit Existing Group"), this, [this] { editexistgroup_Click(); });
    groupmenu->addAction(QStringLiteral("Delete Group"), this, [this] { deletegroupclick_Click(); });
    groupmenu->addAction(QStringLiteral("Save Changes to Group"), this,
                         [this] { savechagestogroup_Click(); });

    windowstatusmenu = new QMenu(QStringLiteral("Window"), this);
    keepWindowOnTop = windowstatusmenu->addAction(QStringLiteral("Keep Window On Top"));
    keepWindowOnTop->setCheckable(true);
    // Uses triggered, which setChecked() does not send. Form_Load can therefore set the check mark
    // without running the click handler and writing the setting.
    connect(keepWindowOnTop, &QAction::triggered, this, [this] { keepWindowOnTop_Click(); });

    clkMatrix = new QMenu(QStringLiteral("Matrix"), this);
    clkMatrix->addAction(QStringLiteral("Edit Matrix"), this, [this] { clkEditMatrix_Click(); });
    clkMatrix->addAction(QStringLiteral("Delete Matrix"), this, [this] { ClkDeleteMatrix_Click(); });
}

fixture::~fixture() {
    Simulation_timer.setEnabled(false);
}

namespace {
fixture* thePlot = nullptr;
}

fixture& fixture::instance() {
    static fixture* w = [] {
        auto* f = new fixture;
        // Set before Form_Load, so exists() is already true while the window loads. Nothing that
        // Form_Load calls may come back to instance(), because the static is still being
        // initialised.
        thePlot = f;
        f->Form_Load();
        return f;
    }();
    return *w;
}

bool fixture::exists() {
    return thePlot != nullptr;
}

void fixture::showFirstViewForNewShow() {
    pctMatrix->setVisible(false);
    pctMatrix->clearCells();
    // Sets the name alone; the icons follow at the next setFixturePosition.
    currentFixtureLayer = QStringLiteral("View 1");
}

FixtureIcon* fixture::newIcon() {
    auto* ic = new FixtureIcon(this);
    ic->controlWingAttached = [] { return services::appShell().quillonControlWing(); };
    ic->anyFixturesHiglighted = [this] { return anyFixturesHiglighted(); };
    // The first callback queues a repaint of the icon. The second keeps wingHighlighted_ as a
    // running count of highlighted icons, so each icon must report on and off in pairs.
    ic->setHost([this](FixtureIcon& changed) { iconChanged(changed); },
                [this](bool on) { wingHighlighted_ += on ? 1 : -1; });
    return ic;
}

FixtureIcon& fixture::addIcon() {
    Flable.push_back(newIcon());
    return *Flable.back();
}

void fixture::deleteLastIcon() {
    FixtureIcon* ic = Flable.back();
    Flable.pop_back();
    // An icon deleted while highlighted is taken off the count here, or wingHighlighted_ would
    // stay one too high.
    if (ic->isWingHighLight()) --wingHighlighted_;
    // shownRect is where the icon was last drawn; that place has to be painted again without it. A
    // null rectangle means it is not on the canvas.
    if (!ic->shownRect.isNull()) canvas_->update(ic->shownRect);
    delete ic;
}

int fixture::iconTopInWindow(long f) const {
    // Gives 0 for a number without an icon, where icon() would raise.
    if (f < 1 || f >= iconCount()) return 0;
    // Mapping through the canvas takes in both the scroll position and the banner above the plot.
    return canvas_->mapTo(this, QPoint(0, px(icon(f).Top()))).y();
}

QPointF fixture::twipsOnPlot(const QWidget* from, QPointF pixels) const {
    // Points from another widget are first shifted to the canvas. With a banner of 40 pixels and
    // no scrolling, y = 100 in the window is 60 on the plot, or 900 twips at 15 a pixel.
    const QPointF onPlot = from == canvas_ ? pixels : canvas_->mapFrom(from, pixels);
    return onPlot * tpp();
}

void fixture::iconChanged(FixtureIcon& ic) {
    // The flag keeps an icon from being listed twice, however many of its properties change before
    // the pass.
    if (!ic.repaintPending) {
        ic.repaintPending = true;
        changedIcons_.emplace_back(&ic);
    }
    // The queued call runs once control is back in the event loop, so a loop that changes 200
    // icons costs one pass.
    if (!repaintQueued_) {
        repaintQueued_ = true;
        QMetaObject::invokeMethod(
            this, [this] { repaintChangedIcons(); }, Qt::QueuedConnection);
    }
}

void fixture::repaintChangedIcons() {
    repaintQueued_ = false;
    // On a hidden canvas this is empty and nothing is marked for repainting, but shownRect and
    // shownLook are still brought up to date. Qt paints the canvas anyway when it is shown.
    const QRect inView = canvas_->isVisible() ? canvas_->visibleRegion().boundingRect() : QRect();
    std::vector<QRect> dirty;
    auto add = [&](const QRect& r) {
        if (r.intersects(inView)) dirty.push_back(r & inView);
    };
    for (const QPointer<FixtureIcon>& p : changedIcons_) {
        // The icon may have been deleted since it was listed; its QPointer is null then.
        if (!p) continue;
        FixtureIcon& ic = *p;
        ic.repaintPending = false;
        const QRect now = ic.Visible() ? ic.pixelRect() : QRect();
        const FixtureIcon::Look look = ic.look();
        // A moved, shown or hidden icon needs its old and its new place painted. One that stayed
        // put needs painting only if its look differs from what is on screen.
        if (now != ic.shownRect) {
            add(ic.shownRect);
            add(now);
            ic.shownRect = now;
        } else if (!now.isNull() && look != ic.shownLook) {
            add(now);
        }
        ic.shownLook = look;
    }
    changedIcons_.clear();
    // Past a few dozen, one rectangle is cheaper for the window system than
    // a region of many.
    if (dirty.size() > 48) {
        QRect all;
        for (const QRect& r : dirty)
            all |= r;
        canvas_->update(all);
    } else {
        for (const QRect& r : dirty)
            canvas_->update(r);
    }
}

void fixture::paintPlot(QPainter& g, const QRegion& area) {
    const QRect bounds = area.boundingRect();
    // The canvas is marked opaque, so Qt does not clear it; without this fill old icons would
    // remain where nothing is drawn.
    g.fillRect(bounds, platform::toQColor(0x404040));
    if (!background_.isNull()) g.drawPixmap(0, 0, background_);
    // In number order, so the higher number lies on top as the hit test finds it.
    for (long i = 1; i < iconCount(); ++i) {
        FixtureIcon& ic = *Flable[size_t(i)];
        if (!ic.Visible()) continue;
        const QRect r = ic.pixelRect();
        // The cheap test against the bounding rectangle comes first. The region test then drops
        // icons that lie between separate dirty parts.
        if (!r.intersects(bounds) || !area.intersects(r)) continue;
        g.drawPixmap(r.topLeft(), ic.picture(canvas_->devicePixelRatioF()));
        // Records what is now on screen, which repaintChangedIcons compares with later.
        ic.shownRect = r;
        ic.shownLook = ic.look();
    }
    if (!band_.isNull()) {
        QPen pen(platform::toQColor(0x00C000));
        pen.setStyle(Qt::DotLine);
        g.setPen(pen);
        g.setBrush(Qt::NoBrush);
        // A band dragged up or to the left has a negative width or height; normalized() turns it
        // the right way round.
        QRectF r = band_.normalized();
        g.drawRect(QRectF(r.left() / tpp(), r.top() / tpp(), r.width() / tpp(), r.height() / tpp()));
    }
}

void fixture::scrollToIcon(long f) {
    const QRect r = icon(f).pixelRect();
    // Half the icon plus 8 pixels on each side, so the whole icon comes into view with a small
    // rim.
    plotArea_->ensureVisible(r.center().x(), r.center().y(), r.width() / 2 + 8, r.height() / 2 + 8);
}

void fixture::bandChanged(const QRectF& before) {
    // Only the outline moves: its four edges are drawn again, not the icons inside.
    auto edges = [this](const QRectF& band) {
        if (band.isNull()) return;
        const QRectF n = band.normalized();
        const QRect r = QRectF(n.left() / tpp(), n.top() / tpp(), n.width() / tpp(), n.height() / tpp())
                            .toAlignedRect()
                            .adjusted(-2, -2, 2, 2);
        canvas_->update(QRect(r.left(), r.top(), r.width(), 4));
        canvas_->update(QRect(r.left(), r.bottom() - 3, r.width(), 4));
        canvas_->update(QRect(r.left(), r.top(), 4, r.height()));
        canvas_->update(QRect(r.right() - 3, r.top(), 4, r.height()));
    };
    // Clears the old outline and draws the new one, so band_ must already hold the new band when
    // this is called.
    edges(before);
    edges(band_);
}

FixtureIcon& fixture::icon(long i) const {
    // Slot 0, the template, is allowed here; loops over fixtures have to start at 1 themselves.
    if (i < 0 || i >= iconCount()) platform::raise(platform::ErrSubscript);
    return *Flable[static_cast<size_t>(i)];
}

int32_t fixture::labelColour() const {
    return platform::toInt32(platform::val(ZLC1::fixtureWindowBackColor));
}

double fixture::windowWidthTwips() const {
    return width() * tpp();
}
double fixture::windowHeightTwips() const {
    // Without the banner's height, so that sizes worked out from it fit the plot below the banner.
    return (height() - reservedTop_) * tpp();
}

void fixture::reserveTop(int pixels) {
    if (pixels == reservedTop_) return;
    reservedTop_ = pixels;
    plotArea_->setGeometry(rect().adjusted(0, reservedTop_, 0, 0));
    // The window's own size has not changed, so no resize event comes and the new layout is
    // started by hand.
    Form_Resize();
}

void fixture::Form_Load() {
    Simulation_timer.setEnabled(ZLC1::numberOfFixtures > 0);
    QString onTop = miscGlobalFunctions::readIniValue(iniFile(), kSection, QStringLiteral("On Top"),
                                                      QStringLiteral("False"));
    if (onTop.compare(QStringLiteral("True"), Qt::CaseInsensitive) == 0) {
        // -1 stands for on top and 0 for not; any setting other than "True", in whichever case,
        // counts as not on top.
        windowOnTop_ = -1;
        Formontop::setFormOnTop(*this, Formontop::HWND_TOPMOST);
        keepWindowOnTop->setChecked(true);
    } else {
        windowOnTop_ = 0;
        Formontop::setFormOnTop(*this, Formontop::HWND_NOTOPMOST);
        keepWindowOnTop->setChecked(false);
    }
    services::appShell().changeButtonColors(QStringLiteral("View 1"));
    txtCommandLine->show();
    placeWindowDefault();
}

void fixture::layoutIcons(long firstFixture) {
    long n = ZLC1::numberOfFixtures;
    // Removes from the end, so the remaining icons keep their numbers. The template in slot 0 is
    // not reached.
    while (iconCount() > n + 1)
        deleteLastIcon();
    // Icons before firstFixture keep their name, colours and picture. firstFixture may be at most
    // iconCount(), as one pass adds at most one icon and icon(i) would otherwise raise.
    for (long i = std::max(1L, firstFixture); i <= n; ++i) {
        if (i >= iconCount()) Flable.push_back(newIcon());
        FixtureIcon& ic = icon(i);
        ic.setFixtureName(ZLC1::fixtureName(i), QString::number(i));
        ic.setBackcolor(labelColour());
        ic.setNameTextColour(platform::toInt32(platform::val(ZLC1::fixtureWindowForeColor)));
        if (ZLC1::fixtureIsMatrix(i) == QLatin1String("YesMatrix")) ic.placeInMatrixPixelMode(0, 0);
        long cls = ZLC1::fixtureLightClass(i);
        // A fixture without a light class keeps the picture its icon already has.
        if (cls > 0)
            ic.setFixtureIcon(platform::programFolder() + QStringLiteral("/images/") +
                              ZLC1::lightClasses(cls).iconpath);
    }
    txtCommandLine->raise();
    // Comes last because it places icons only when the list has its full length, and it places all
    // of them, not just those from firstFixture on.
    setFixturePosition();
}

bool fixture::isCurrentLayerMatrix() const {
    // A layer is a matrix when at least one matrix fixture carries the layer's name as its matrix
    // name.
    for (long i = 1; i <= ZLC1::numberOfFixtures; ++i)
        if (ZLC1::fixtureIsMatrix(i) == QLatin1String("YesMatrix") &&
            ZLC1::fixtureMatrixName(i) == currentFixtureLayer)
            return true;
    return false;
}

void fixture::setScaleValues() {
    const long n = ZLC1::numberOfFixtures;
    auto x = [](long i) { return int32_t(ZLC1::fixtureIconX(i)); };
    auto y = [](long i) { return int32_t(ZLC1::fixtureIconY(i)); };
    // The places shrink to the plot's room only where the layout no longer
    // fits it; the icons keep the size the slider gave them, so a drag moves
    // one icon and never resizes or spreads the others.
    const QSize plot(width(), std::max(0, height() - reservedTop_));
    scale_ = stagelayout::computeScale(n, x, y, plot.height() * tpp(), plot.width() * tpp());
    // Resized only on a real change, which spares a full repaint each time icons are placed.
    if (canvas_->size() != plot) canvas_->resize(plot);
}

void fixture::setFixturePosition() {
    if (currentFixtureLayer.isEmpty()) currentFixtureLayer = QStringLiteral("View 1");
    long n = ZLC1::numberOfFixtures;
    if (n > 0) iconShutterOpen_.redim(1, n);
    setScaleValues();
    if (services::playbackFrame().getChaserFlag(ZLC1::currentPlayback)) ZLC1::currentLightClass = 0;
    // The list does not match the fixtures until layoutIcons has run: 12 fixtures need 13 entries.
    // Placing now would reach for icons that do not exist or leave extra ones standing.
    if (iconCount() != n + 1) return;
    try {
        for (long i = 1; i <= n; ++i) {
            FixtureIcon& ic = icon(i);
            const QString& layer = ZLC1::fixtureLayer(i);
            // A fixture without a layer belongs to "View 1".
            bool belongs = (layer.isEmpty() && currentFixtureLayer == QLatin1String("View 1")) ||
                           layer == currentFixtureLayer;
            if (!belongs) {
                ic.setVisible(false);
            } else if (ZLC1::fixtureIsMatrix(i) == QLatin1String("YesMatrix")) {
                // The first matrix fixture of the layer opens the box and the others find it open.
                // It takes two thirds of the room, centred: a width of 9000 gives a box of 6000
                // starting at 1500.
                if (!pctMatrix->Visible()) {
                    int w = nearest(windowWidthTwips() / 1.5);
                    int h = nearest(windowHeightTwips() / 1.5);
                    pctMatrix->place(nearest((windowWidthTwips() - w) / 2),
                                     nearest((windowHeightTwips() - h) / 2), w, h);
                    pctMatrix->setVisible(true);
                }
            } else {
                // The axes are crossed: the stored Y gives the left edge and the stored X the top.
                ic.move(stagelayout::screenLeft(scale_, ZLC1::fixtureIconY(i)),
                        stagelayout::screenTop(scale_, ZLC1::fixtureIconX(i)));
                ic.setVisible(true);
            }
        }
    } catch (const std::exception&) {
        // A placement that fails part-way leaves the icons placed so far.
    }
}

void fixture::changeFixtureLayer(const QString& theLayer) {
    // Hidden before the icons are placed, because setFixturePosition sizes and centres the box
    // only when it finds it hidden. The cells of the former layer must go too.
    pctMatrix->setVisible(false);
    pctMatrix->clearCells();
    currentFixtureLayer = theLayer;
    services::appShell().changeButtonColors(theLayer);
    setFixturePosition();
    auto [columns, rows] = findMatrixBounds(theLayer);
    // Runs after setFixturePosition, since the cell sizes come from the box's new width and
    // height. Bounds of 0 must not reach the division in cellSize.
    if (columns > 0 && rows > 0) {
        cellWidth_ = stagelayout::cellSize(pctMatrix->Width(), columns);
        cellHeight_ = stagelayout::cellSize(pctMatrix->Height(), rows);
    }
    // Entering a matrix layer selects its own pixels and drops every other selection. Entering an
    // ordinary view leaves the selection as it was.
    if (isCurrentLayerMatrix()) {
        for (long i = 1; i <= ZLC1::numberOfFixtures; ++i) {
            if (ZLC1::fixtureIsMatrix(i) != QLatin1String("YesMatrix")) {
                icon(i).setIsSelected(false);
                icon(i).setBackcolor(labelColour());
            } else {
                icon(i).setIsSelected(ZLC1::fixtureMatrixName(i) == theLayer);
            }
        }
    }
}

void fixture::refreshIcons() {
    // The first failure ends the loop: icons before it have their new picture, those after it keep
    // the old one.
    try {
        for (long i = 1; i < iconCount(); ++i) {
            auto& cls = ZLC1::lightClasses(ZLC1::fixtureLightClass(i));
            icon(i).setFixtureIcon(platform::programFolder() + QStringLiteral("/images/") + cls.iconpath);
        }
    } catch (const std::exception& e) {
        platform::msgBox(QStringLiteral("Error showing new Icon:") + errorText(e));
    }
}

void fixture::changeTextBackground_Click() {
    int colour = 0;
    if (!platform::colorDialog(colour)) return;
    ZLC1::fixtureWindowBackColor = QString::number(colour);
    // 255 and 0 are neither saved nor applied to the icons. The stored value then falls back to
    // 16777215 below, with a message for 255 but silently for 0.
    if (colour != 255 && colour != 0) {
        miscGlobalFunctions::writeIniValue(iniFile(), kSection, QStringLiteral("BackColor"),
                                           QString::number(colour));
        for (long i = 1; i <= ZLC1::numberOfFixtures && i < iconCount(); ++i)
            icon(i).setBackcolor(colour);
    }
    if (colour == 255) platform::msgBox(QStringLiteral("Sorry this is a reserved color"));
    if (colour == 255 || colour == 0) ZLC1::fixtureWindowBackColor = QStringLiteral("16777215");
}

void fixture::changeTextColor_Click() {
    int colour = 0;
    if (!platform::colorDialog(colour)) return;
    // No icon is touched here; the new text colour reaches them at the next layoutIcons.
    ZLC1::fixtureWindowForeColor = QString::number(colour);
    miscGlobalFunctions::writeIniValue(iniFile(), kSection, QStringLiteral("ForeColor"),
                                       QString::number(colour));
}

void fixture::background_Click() {
    QString images = platform::findCaseInsensitive(platform::programFolder() + QStringLiteral("/Images"));
    QString chosen = platform::openFileDialog(QStringLiteral("Select Background File"), images,
                                              QStringLiteral("Bitmaps (*.BMP *.bmp);;JPEG (*.JPG *.jpg)"));
    QString name = libParsePath::parsePath(chosen, 6);
    // An empty name ends the command with the old background kept.
    if (name.isEmpty()) return;
    // The picture is looked up by name in the images folder, and the settings also get the name
    // without a folder.
    QString path = platform::findCaseInsensitive(images + QLatin1Char('/') + name);
    QImageReader reader(path);
    QImage img = reader.read();
    if (img.isNull()) {
        platform::msgBox(QStringLiteral("File Format not recognized ") + reader.errorString(),
                         platform::vbExclamation, QStringLiteral("Error"));
        return;
    }
    background_ = QPixmap::fromImage(img);
    // Width in HiMetric (1/100 mm); large pictures size the window to them.
    double dpi = img.dotsPerMeterX() > 0 ? img.dotsPerMeterX() * 0.0254 : 96.0;
    double himetricW = img.width() / dpi * 2540.0;
    double himetricH =
        img.height() / (img.dotsPerMeterY() > 0 ? img.dotsPerMeterY() * 0.0254 : 96.0) * 2540.0;
    if (himetricW > 7680) resize(std::max(1, px(himetricW / 1.7)), std::max(1, px(himetricH / 1.45)));
    miscGlobalFunctions::writeIniValue(iniFile(), kSection, QStringLiteral("Filename"), name);
    canvas_->update();
}

void fixture::setBackgroundPicture(const QString& path) {
    // An empty path clears the background; a picture that cannot be loaded leaves the former one
    // in place.
    if (path.isEmpty()) {
        background_ = QPixmap();
    } else {
        QPixmap p;
        if (p.load(platform::findCaseInsensitive(path))) background_ = p;
    }
    canvas_->update();
}

void fixture::removeIcon(long f) {
    if (f < 1 || f >= iconCount()) return;
    // Only the last slot can go without shifting later icons to wrong fixture numbers; one in the
    // middle is hidden instead.
    if (f == iconCount() - 1) {
        deleteLastIcon();
    } else {
        // Later icons keep their numbers until the layout is rebuilt.
        icon(f).setVisible(false);
    }
}

void fixture::clearBackgroundImage_Click() {
    background_ = QPixmap();
    miscGlobalFunctions::writeIniValue(iniFile(), kSection, QStringLiteral("Filename"), QString());
    canvas_->update();
}

void fixture::keepWindowOnTop_Click() {
    // Decides by windowOnTop_, not by the check mark, which Qt has already flipped when this runs.
    // setChecked then brings the mark into line with the state.
    if (windowOnTop_ == -1) {
        Formontop::setFormOnTop(*this, Formontop::HWND_NOTOPMOST);
        keepWindowOnTop->setChecked(false);
        windowOnTop_ = 0;
    } else if (windowOnTop_ == 0) {
        Formontop::setFormOnTop(*this, Formontop::HWND_TOPMOST);
        keepWindowOnTop->setChecked(true);
        windowOnTop_ = -1;
    } else {
        return;
    }
    miscGlobalFunctions::writeIniValue(iniFile(), kSection, QStringLiteral("On Top"),
                                       windowOnTop_ == -1 ? QStringLiteral("True") : QStringLiteral("False"));
}

void fixture::closeWindow_Click() {
    // The window is only hidden, so its icons and selection remain; the timer stays off until
    // something enables it again.
    Simulation_timer.setEnabled(false);
    hide();
}

void fixture::placeWindowDefault() {
    QScreen* s = QGuiApplication::primaryScreen();
    if (!s) return;
    QRect g = s->geometry();
    // Under the top bar, in the frame's coordinates.
    int topBarBottom = 0;
    {
        const QRect t = services::appShell().topBarTwips();
        // The bar's place comes in twips and is turned into pixels to match the screen geometry.
        topBarBottom = px(t.y() + t.height());
    }
    double w = g.width(), h = g.height();
    // When the plot sits inside a frame, the frame is moved and not the plot within it.
    QWidget* placed = parentWidget() ? parentWidget() : this;
    // The right half of the screen and half its height: on 1920 x 1080 at 15 twips a pixel, left
    // is 960, the width 953 and the height 540.
    placed->setGeometry(int(w - w * 0.5), topBarBottom, std::max(1, int(w - w * 0.5 - 100 / tpp())),
                        std::max(1, int(h - h * 0.5)));
}

void fixture::Form_Resize() {
    // The scale depends on the window's size, so the icons are placed anew before the command line
    // is centred at the lower edge.
    setFixturePosition();
    txtCommandLine->move(width() / 2 - txtCommandLine->width() / 2, height() - txtCommandLine->height());
}

void fixture::Form_KeyDown(int KeyCode, int Shift) {
    services::buttonAutomation().shortcutsKeyDown(KeyCode, Shift);
}

void fixture::Form_KeyUp(int KeyCode, int Shift) {
    services::buttonAutomation().shortcutsKeyUp(KeyCode, Shift);
    if (KeyCode == 33 || KeyCode == 34) {
        // Set before the selection moves, because icons ask this flag through controlWingAttached.
        // Key 33 steps back and key 34 forward, after the shortcuts have seen the key.
        services::appShell().setQuillonControlWing(true);
        if (KeyCode == 33)
            selectPreviousFixture();
        else
            selectNextFixture();
    }
}

// ---- Qt events into the console's handlers ----

// ---- the plot ----

StageCanvas::StageCanvas(fixture& plot) : QWidget(nullptr), plot_(plot) {
    setObjectName(QStringLiteral("stagePlot"));
    // Promises Qt that each paint covers its whole area, which paintPlot keeps by filling the
    // background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::NoFocus);
    setMouseTracking(false);
}

void StageCanvas::paintEvent(QPaintEvent* e) {
    QPainter g(this);
    plot_.paintPlot(g, e->region());
}

void StageCanvas::mousePressEvent(QMouseEvent* e) {
    const QPointF t = plot_.twipsOnPlot(this, e->position());
    plot_.Form_MouseDown(buttonOf(e->button()), shiftOf(e->modifiers()), float(t.x()), float(t.y()));
}

void StageCanvas::mouseMoveEvent(QMouseEvent* e) {
    const QPointF t = plot_.twipsOnPlot(this, e->position());
    // A move event names no single button, so the set of held buttons is passed on instead.
    plot_.Form_MouseMove(buttonsOf(e->buttons()), shiftOf(e->modifiers()), float(t.x()), float(t.y()));
}

void StageCanvas::mouseReleaseEvent(QMouseEvent* e) {
    const QPointF t = plot_.twipsOnPlot(this, e->position());
    plot_.Form_MouseUp(buttonOf(e->button()), shiftOf(e->modifiers()), float(t.x()), float(t.y()));
}

void StageCanvas::mouseDoubleClickEvent(QMouseEvent*) {
    // Qt sends the second press of a double click here instead of to mousePressEvent, while its
    // release still reaches Form_MouseUp.
    plot_.Form_DblClick();
}

bool StageCanvas::event(QEvent* e) {
    if (e->type() == QEvent::ToolTip) {
        // The icons are no widgets of their own: the tip is the one of the icon under the pointer.
        auto* help = static_cast<QHelpEvent*>(e);
        const QPointF t = help->pos() * platform::screenTwipsPerPixelX();
        const long f = plot_.fixtureAtPoint(float(t.x()), float(t.y()));
        const QString tip = f >= 1 ? plot_.icon(f).toolTip() : QString();
        // Hides a tip left over from another icon when the pointer is over empty plot.
        if (tip.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), tip, this);
        return true;
    }
    return QWidget::event(e);
}

void fixture::mousePressEvent(QMouseEvent* e) {
    // Points above the canvas come out negative: y = 10 under a banner of 40 pixels is -450 twips
    // at 15 a pixel.
    const QPointF t = twipsOnPlot(this, e->position());
    Form_MouseDown(buttonOf(e->button()), shiftOf(e->modifiers()), float(t.x()), float(t.y()));
}

void fixture::mouseMoveEvent(QMouseEvent* e) {
    const QPointF t = twipsOnPlot(this, e->position());
    Form_MouseMove(buttonsOf(e->buttons()), shiftOf(e->modifiers()), float(t.x()), float(t.y()));
}

void fixture::mouseReleaseEvent(QMouseEvent* e) {
    const QPointF t = twipsOnPlot(this, e->position());
    Form_MouseUp(buttonOf(e->button()), shiftOf(e->modifiers()), float(t.x()), float(t.y()));
}

void fixture::mouseDoubleClickEvent(QMouseEvent*) {
    Form_DblClick();
}

void fixture::keyPressEvent(QKeyEvent* e) {
    Form_KeyDown(keyCodeOf(e), shiftOf(e->modifiers()));
}

void fixture::keyReleaseEvent(QKeyEvent* e) {
    // Repeats of a held key are dropped, so holding a key steps the selection once, on release.
    // Presses do repeat.
    if (!e->isAutoRepeat()) Form_KeyUp(keyCodeOf(e), shiftOf(e->modifiers()));
}

void fixture::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    // The scroll area gets the same room that setScaleValues then gives the canvas, so the two
    // stay equal in size.
    plotArea_->setGeometry(rect().adjusted(0, reservedTop_, 0, 0));
    Form_Resize();
}

void fixture::changeEvent(QEvent* e) {
    QWidget::changeEvent(e);
    // Acts when the visible window loses activation; gaining it, or losing it while hidden, does
    // nothing.
    if (e->type() == QEvent::ActivationChange && !isActiveWindow() && isVisible())
        miscGlobalFunctions::saveOrRestoreFormPosition(*this, QStringLiteral("SET"));
}
