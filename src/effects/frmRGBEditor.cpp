/*
 * Edits an ordered colour list with a step count and two offsets, and turns them into a chase on
 * the current playback. A list change is made in colorList first and shown by redrawColorList,
 * which rebuilds the swatches, the strip and the step slider. User moves of the sliders reach the
 * scroll handlers, which copy the value into a label and a field; code that sets a slider has to
 * call those handlers itself. Building a chase takes the step count from its field but both
 * offsets from their labels. executeRGBProfile loads a profile, builds its chase and sends the
 * matching event in one call.
 */
#include "effects/frmRGBEditor.h"

#include "core/AppLog.h"
#include "core/ZLC1.h"
#include "core/libParsePath.h"
#include "core/services/PaletteWindow.h"
#include "core/services/PlaybackFrame.h"
#include "core/services/StagePlot.h"
#include "effects/EffectsUi.h"
#include "effects/RgbChase.h"
#include "effects/RgbProfileFile.h"
#include "platform/Colour.h"
#include "platform/Dialogs.h"
#include "platform/Error.h"
#include "platform/ImageFile.h"
#include "platform/ProgramFolder.h"
#include "playback/frame/PlaybackRouting.h"

#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QSlider>
#include <algorithm>
#include <exception>

using namespace ZLC1;

namespace {
// Colour numbers carry red in the lowest byte: 255 is full red, and 32768 is 128 x 256, a
// half-strength green.
constexpr int green = 32768, redColour = 255;
constexpr int swatchW = 63, swatchH = 26; // 945 x 390 twips
constexpr int stripW = 65, stripH = 40;   // 975 x 600 twips

QLabel* title(QWidget* parent, const QString& text) {
    auto* l = new QLabel(text, parent);
    l->setStyleSheet(QStringLiteral("color:white;background:black;font:bold 9.75pt Arial"));
    l->setAlignment(Qt::AlignCenter);
    return l;
}
QLabel* value(QWidget* parent, const QString& name) {
    // The "1" is a placeholder; the scroll handlers called at the end of the constructor replace
    // it.
    auto* l = new QLabel(QStringLiteral("1"), parent);
    l->setObjectName(name);
    l->setStyleSheet(QStringLiteral("color:white;font:bold 18pt Arial"));
    l->setAlignment(Qt::AlignCenter);
    return l;
}
QSlider* hslider(QWidget* parent, const QString& name) {
    auto* s = new QSlider(Qt::Horizontal, parent);
    s->setObjectName(name);
    // A slider that takes no focus leaves key presses with whichever widget had them.
    s->setFocusPolicy(Qt::NoFocus);
    return s;
}
QString folder(const char* relative) {
    const QString path = platform::inProgramFolder(QLatin1String(relative));
    // mkpath also makes missing parent folders and succeeds when the folder is already there, so
    // this can run before every dialog or save.
    QDir().mkpath(path);
    return path;
}
long selectedCount() {
    long n = 0;
    for (int f = 1; f <= numberOfFixtures; ++f)
        if (services::stagePlot().isSelected(f)) ++n;
    return n;
}
} // namespace

frmRGBEditor& frmRGBEditor::instance() {
    // Built on first use and held by pointer, so the widget is not destroyed during static
    // cleanup, when the QApplication may already be gone.
    static frmRGBEditor* w = new frmRGBEditor;
    return *w;
}

frmRGBEditor::frmRGBEditor() : QWidget(nullptr, Qt::Window) {
    setObjectName(QStringLiteral("frmRGBEditor"));
    setWindowTitle(QStringLiteral("L.E.D. / RGB Editor"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("frmRGBEditor{background:#404040}"));
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(6, 2, 6, 6);
    menu = new QMenuBar(this);
    connect(menu->addAction(QStringLiteral("Clear Profile")), &QAction::triggered, this,
            [this] { clearProfile(); });
    connect(menu->addAction(QStringLiteral("Load Profile ")), &QAction::triggered, this,
            [this] { openRGBShortcut(QString()); });
    connect(menu->addAction(QStringLiteral("Save Profile To Palette")), &QAction::triggered, this,
            [this] { saveRGBShortcut(); });
    grid->setMenuBar(menu);

    grid->addWidget(title(this, QStringLiteral("Color List")), 0, 0, 1, 2);
    Frame1 = new QWidget(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setFixedSize(stripW, 263);
    Frame1->setAttribute(Qt::WA_StyledBackground);
    Frame1->setStyleSheet(QStringLiteral("background:black"));
    VSlider1 = new QSlider(Qt::Vertical, this);
    VSlider1->setObjectName(QStringLiteral("VSlider1"));
    VSlider1->setRange(0, 0);
    connect(VSlider1, &QSlider::valueChanged, this, [this] { scrollSwatches(); });
    grid->addWidget(Frame1, 1, 0, 4, 1);
    grid->addWidget(VSlider1, 1, 1, 4, 1);

    Picture1 = new QLabel(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setFixedSize(stripW, stripH);
    grid->addWidget(Picture1, 0, 2, 2, 1, Qt::AlignCenter);

    // The label and slider pointers are taken by reference so that each call fills in the member
    // fields, which the connections below rely on.
    auto frame = [&](int row, const QString& caption, QLabel*& number, QSlider*& slider,
                     const QString& labelName, const QString& sliderName) {
        auto* box = new QWidget(this);
        box->setAttribute(Qt::WA_StyledBackground);
        box->setStyleSheet(QStringLiteral("background:#303030;border-radius:6px"));
        auto* v = new QVBoxLayout(box);
        v->setContentsMargins(4, 2, 4, 2);
        v->addWidget(title(box, caption));
        number = value(box, labelName);
        v->addWidget(number);
        slider = hslider(box, sliderName);
        v->addWidget(slider);
        grid->addWidget(box, row, 2);
    };
    frame(2, QStringLiteral("Fixture Offset"), lblFixtureOffset, hsldrFixtureOffset,
          QStringLiteral("lblFixtureOffset"), QStringLiteral("hsldrFixtureOffset"));
    frame(3, QStringLiteral("Phase Offset"), lblPahseOffsetNumber, hsldrPhaseOffset,
          QStringLiteral("lblPahseOffsetNumber"), QStringLiteral("hsldrPhaseOffset"));
    frame(4, QStringLiteral("Number Of Steps"), lblSteps, hsldrNumberOfSteps, QStringLiteral("lblSteps"),
          QStringLiteral("hsldrNumberOfSteps"));
    cmdAddColor = effects::ui::button(this, QStringLiteral("cmdAddColor"), QStringLiteral("+ COLOR"));
    cmdCreateChase =
        effects::ui::button(this, QStringLiteral("cmdCreateChase"), QStringLiteral("Create Chase"));
    for (QPushButton* b : {cmdAddColor, cmdCreateChase}) {
        effects::ui::paint(b, green);
        b->setMinimumHeight(30);
    }
    grid->addWidget(cmdAddColor, 5, 0, 1, 2);
    grid->addWidget(cmdCreateChase, 5, 2);
    connect(cmdAddColor, &QPushButton::clicked, this, [this] { cmdAddColor_Click(); });
    connect(cmdCreateChase, &QPushButton::clicked, this, [this] { cmdCreateChase_Click(); });
    // Scrolling is the slider being dragged or stepped by the user; the
    // change of the step slider is its value settling (released or set).
    connect(hsldrFixtureOffset, &QSlider::actionTriggered, this, [this] {
        // actionTriggered arrives before the slider's value is updated, while sliderPosition
        // already holds the new place. Committing it here lets the handler read the new number
        // through value().
        hsldrFixtureOffset->setValue(hsldrFixtureOffset->sliderPosition());
        fixtureOffsetScroll();
    });
    connect(hsldrPhaseOffset, &QSlider::actionTriggered, this, [this] {
        hsldrPhaseOffset->setValue(hsldrPhaseOffset->sliderPosition());
        phaseOffsetScroll();
    });
    connect(hsldrNumberOfSteps, &QSlider::actionTriggered, this, [this] {
        hsldrNumberOfSteps->setValue(hsldrNumberOfSteps->sliderPosition());
        stepsScroll();
    });
    // stepsChange also resets the limits of both offset sliders, so it waits for the end of a
    // drag.
    connect(hsldrNumberOfSteps, &QSlider::sliderReleased, this, [this] { stepsChange(); });
    // The 12 is the grid's left and right margins, 6 each, so the menu titles fit on one row.
    setMinimumWidth(menu->sizeHint().width() + 12);
    const QImage empty = stripImage();
    Picture1->setPixmap(QPixmap::fromImage(empty));
    // These calls bring labels and fields in line with the sliders. The two offset handlers paint
    // the button red, so the green paint has to follow them.
    stepsScroll();
    phaseOffsetScroll();
    fixtureOffsetScroll();
    effects::ui::paint(cmdCreateChase, green);
    setSliderRanges();
}

void frmRGBEditor::markChanged() {
    // Red means the settings differ from the chase last built; cmdCreateChase_Click turns the
    // button green again.
    effects::ui::paint(cmdCreateChase, redColour);
}

void frmRGBEditor::addColorToList(qint32 colour) {
    // Touches the list only, so that a caller adding many colours, as openRGBShortcut does, can
    // redraw once at the end.
    colorList.push_back(colour);
}

void frmRGBEditor::removeColor(int position) {
    // Removals from a click arrive queued, so the list may have become shorter since the position
    // was worked out; a position that no longer exists is ignored.
    if (position < 1 || position > int(colorList.size())) return;
    colorList.erase(colorList.begin() + (position - 1));
    redrawColorList();
    markChanged();
}

void frmRGBEditor::clearColorList() {
    colorList.clear();
}

void frmRGBEditor::clearProfile() {
    clearColorList();
    // The offsets are zeroed before applySettingsToSliders, which reads them. stepCount is not
    // reset here.
    phaseOffset = 0;
    fixtureOffset = 0;
    applySettingsToSliders();
    redrawColorList();
}

QImage frmRGBEditor::stripImage() const {
    QImage img(stripW, stripH, QImage::Format_RGB32);
    img.fill(Qt::black);
    QPainter p(&img);
    const int count = int(colorList.size());
    const int t = effects::zcp::bandThickness(count);
    for (int i = 1; i <= count; ++i) {
        // Band i is a line t pixels wide centred at (i - 1) x 8 x t twips.
        const double centre = (i - 1) * 8.0 * t / 15.0;
        // Centres lie 8t / 15 apart, a little over half a band, so each band covers almost half of
        // the one before it. With t = 15 the centres are 0, 8 and 16, and the upper half of the
        // first band falls outside the image. The bands end near x = 53, leaving a black margin on
        // the right.
        p.fillRect(QRectF(-3, centre - t / 2.0, 56.3, t), platform::toQColor(colorList[size_t(i - 1)]));
    }
    return img;
}

QImage frmRGBEditor::previewImage() const {
    // The crop ends at x = 40, inside the bands, so the strip's black margin stays out of the
    // preview.
    return stripImage().copy(0, 0, 40, 40);
}

void frmRGBEditor::redrawColorList() {
    // Frame1 owns the labels but outlives them, so the old ones must be deleted here before their
    // pointers are dropped.
    for (QLabel* l : lblColor)
        delete l;
    lblColor.clear();
    const int count = int(colorList.size());
    for (int i = 1; i <= count; ++i) {
        auto* l = new QLabel(Frame1);
        l->setObjectName(QStringLiteral("lblColor%1").arg(i));
        l->setFixedSize(swatchW, swatchH);
        l->setStyleSheet(QStringLiteral("background:%1;border:1px solid #808080")
                             .arg(platform::toQColor(colorList[size_t(i - 1)]).name()));
        l->installEventFilter(this);
        // A child added to a parent that is already visible stays hidden until it is shown
        // explicitly.
        l->show();
        lblColor.push_back(l);
    }
    Picture1->setPixmap(QPixmap::fromImage(stripImage()));
    // Five scroller steps per colour move the list 500 twips, about 33 pixels, which is more than
    // a swatch's 26. Three colours give a range of 0 to 15.
    VSlider1->setRange(0, 5 * count);
    // setRange signals a change only if it had to clamp the value, so the new labels are placed
    // explicitly.
    scrollSwatches();
    auto& frame = services::playbackFrame();
    // A playback already flagged as a chaser dictates the step count: slider, limit and stepCount
    // all take its length.
    if (frame.getChaserFlag(currentPlayback)) {
        const int steps = frame.getMaxSteps(currentPlayback);
        hsldrNumberOfSteps->setMaximum(steps);
        hsldrNumberOfSteps->setValue(steps);
        stepCount = steps;
    } else {
        // Two steps per colour: three colours set the slider to 6. Setting it in code does not
        // raise actionTriggered, so the label and stepCount keep their old numbers until
        // stepsScroll runs.
        hsldrNumberOfSteps->setMaximum(2 * count);
        hsldrNumberOfSteps->setValue(hsldrNumberOfSteps->maximum());
    }
}

void frmRGBEditor::scrollSwatches() {
    // 100 twips per scroller step, about 7 pixels.
    const int top = -VSlider1->value() * 100 / 15;
    for (size_t i = 0; i < lblColor.size(); ++i)
        lblColor[i]->move(1, top + int(i) * swatchH);
}

void frmRGBEditor::fixtureOffsetScroll() {
    // The label is more than display: the chase builders parse the offset back from its text.
    lblFixtureOffset->setText(QString::number(hsldrFixtureOffset->value()));
    fixtureOffset = hsldrFixtureOffset->value();
    markChanged();
}

void frmRGBEditor::phaseOffsetScroll() {
    lblPahseOffsetNumber->setText(QString::number(hsldrPhaseOffset->value()));
    phaseOffset = hsldrPhaseOffset->value();
    markChanged();
}

// Takes the slider's number as it stands, without the lower limit of 20 that stepsChange applies,
// and leaves the button's colour alone.
void frmRGBEditor::stepsScroll() {
    lblSteps->setText(QString::number(hsldrNumberOfSteps->value()));
    stepCount = hsldrNumberOfSteps->value();
}

void frmRGBEditor::stepsChange() {
    lblSteps->setText(QString::number(hsldrNumberOfSteps->value()));
    // The count used can exceed the one shown: with the slider at 6 the label says 6 and stepCount
    // becomes 20.
    stepCount = std::max(20, hsldrNumberOfSteps->value());
    // Lowering a maximum pulls the slider down with it, but the offset's label and field keep
    // their number, because only the scroll handlers copy it.
    hsldrFixtureOffset->setMaximum(int(selectedCount() / 2));
    hsldrPhaseOffset->setMaximum(int(2 * colorList.size()));
    markChanged();
}

void frmRGBEditor::applySettingsToSliders() {
    // A loaded profile's offsets are kept even where the sliders' ranges,
    // set for the previous list, are narrower.
    if (hsldrFixtureOffset->maximum() < fixtureOffset) hsldrFixtureOffset->setMaximum(int(fixtureOffset));
    if (hsldrPhaseOffset->maximum() < phaseOffset) hsldrPhaseOffset->setMaximum(int(phaseOffset));
    // setValue clamps to the range and the handlers below read the sliders back into the fields.
    // Under a maximum of 8, an offset of 12 would come back as 8 had the maximum not been raised
    // first.
    hsldrFixtureOffset->setValue(int(fixtureOffset));
    if (hsldrNumberOfSteps->maximum() < stepCount) hsldrNumberOfSteps->setMaximum(int(stepCount));
    hsldrNumberOfSteps->setValue(int(stepCount));
    hsldrPhaseOffset->setValue(int(phaseOffset));
    fixtureOffsetScroll();
    stepsScroll();
    phaseOffsetScroll();
}

void frmRGBEditor::setSliderRanges() {
    hsldrFixtureOffset->setMaximum(int(2 * selectedCount()));
    hsldrPhaseOffset->setMaximum(int(2 * colorList.size()));
    // With no colours yet the step slider still gets a range, up to 20.
    hsldrNumberOfSteps->setMaximum(colorList.empty() ? 20 : int(colorList.size()));
}

void frmRGBEditor::showEvent(QShowEvent* e) {
    // The fixture selection can change while the window is hidden, so the limits are worked out
    // again at each show.
    setSliderRanges();
    QWidget::showEvent(e);
}

void frmRGBEditor::cmdAddColor_Click() {
    int colour = lastColour_;
    // A colour is added whatever the dialog returns. When it returns false, the previous choice is
    // repeated, or 0 if there was none.
    if (platform::colorDialog(colour)) lastColour_ = colour;
    addColorToList(lastColour_);
    redrawColorList();
    markChanged();
}

void frmRGBEditor::cmdCreateChase_Click() {
    // Picks up a slider value that redrawColorList may have set without updating stepCount.
    stepsScroll();
    auto& frame = services::playbackFrame();
    // An existing chase is not shortened. With the slider at 6 and 24 steps present, the maximum
    // is raised to 24 first, since setValue would otherwise clamp, and stepCount ends at 24.
    if (frame.getChaserFlag(currentPlayback) && stepCount < frame.getMaxSteps(currentPlayback)) {
        stepCount = frame.getMaxSteps(currentPlayback);
        hsldrNumberOfSteps->setMaximum(int(stepCount));
        hsldrNumberOfSteps->setValue(int(stepCount));
        stepsChange();
    }
    effects::rgb::buildColorChase(
        currentPlayback, colorList,
        {stepCount, lblPahseOffsetNumber->text().toLong(), lblFixtureOffset->text().toLong()});
    effects::ui::paint(cmdCreateChase, green);
}

void frmRGBEditor::saveToFile(const QString& name, bool noRefresh) {
    const QString dir = folder("images/RGB");
    if (!platform::saveImageAtomically(previewImage(), dir + QLatin1Char('/') + name + QStringLiteral(".bmp"),
                                       "BMP"))
        platform::raise(platform::ErrPathFileAccess, name + QStringLiteral(".bmp"));
    // With noRefresh set, the bitmap is written but the palette window is not told.
    if (!noRefresh) services::paletteWindow().cmdRGB_Click();
}

void frmRGBEditor::saveRGBShortcut() {
    try {
        const QString dir = folder("RGB");
        QString path = platform::saveFileDialog(QStringLiteral("Save RGB Profile"), dir,
                                                QStringLiteral("(*.ZCP) (*.ZCP)"), QStringLiteral("*.ZCP"));
        // An empty path means the dialog was cancelled; the bare filter pattern coming back as the
        // name is treated the same way.
        if (path.isEmpty() || QFileInfo(path).fileName() == QLatin1String("*.ZCP")) return;
        // Only a name with no suffix is extended: "Warm" becomes "Warm.ZCP", while "Warm.v2" stays
        // as it is.
        if (QFileInfo(path).suffix().isEmpty()) path += QStringLiteral(".ZCP");
        effects::zcp::writeFile(path,
                                {colorList, qint32(stepCount), qint32(phaseOffset), qint32(fixtureOffset)});
        // The preview takes the profile's name up to the last dot, so "Warm.ZCP" gets "Warm.bmp".
        saveToFile(QFileInfo(path).completeBaseName(), false);
    } catch (const std::exception& e) {
        platform::msgBox(QStringLiteral("Error Saiving RGB Profile:") + QString::fromUtf8(e.what()));
    }
}

void frmRGBEditor::openRGBShortcut(const QString& given) {
    try {
        const QString dir = folder("RGB");
        QString path = given;
        if (path.isEmpty()) {
            path = platform::openFileDialog(QStringLiteral("Open RGB Profile"), dir,
                                            QStringLiteral("(*.ZCP) (*.ZCP)"));
            if (path.isEmpty() || QFileInfo(path).fileName() == QLatin1String("*.ZCP")) return;
        }
        // Cleared only after the cancel check, so cancelling keeps the present list. If reading
        // then throws, the list stays empty and the window is still redrawn below.
        clearColorList();
        const effects::zcp::RgbProfile p = effects::zcp::readFile(path);
        auto& frame = services::playbackFrame();
        for (qint32 c : p.colours)
            addColorToList(c);
        // A profile without colours leaves the offsets and step count as they were.
        if (!p.colours.empty()) {
            phaseOffset = p.phaseOffset;
            fixtureOffset = p.fixtureOffset;
            stepCount =
                frame.getChaserFlag(currentPlayback) ? frame.getMaxSteps(currentPlayback) : p.stepCount;
        }
    } catch (const std::exception& e) {
        platform::msgBox(QStringLiteral("openRGBShortcut:") + QString::fromUtf8(e.what()));
    }
    applySettingsToSliders();
    redrawColorList();
}

void frmRGBEditor::executeRGBProfile(const QString& path) {
    // The undo entry has to be taken before anything below alters the playback.
    frame::routes().addUndo(currentPlayback);
    openRGBShortcut(path);
    auto& frame = services::playbackFrame();
    if (frame.getChaserFlag(currentPlayback)) {
        stepCount = frame.getMaxSteps(currentPlayback);
        hsldrNumberOfSteps->setMaximum(std::max<int>(hsldrNumberOfSteps->maximum(), int(stepCount)));
        hsldrNumberOfSteps->setValue(int(stepCount));
    }
    // stepsScroll refreshes the label and stepCount, then stepsChange raises the count to at least
    // 20 and narrows the offset limits.
    stepsScroll();
    stepsChange();
    // Reading the labels keeps the loaded offsets intact. For a fixture offset of 6 with four
    // fixtures selected, stepsChange has just clamped the slider to 2, but the label still says 6.
    effects::rgb::buildColorChase(
        currentPlayback, colorList,
        {stepCount, lblPahseOffsetNumber->text().toLong(), lblFixtureOffset->text().toLong()});
    playback::clsEvent event;
    event.eventName = libParsePath::parsePath(path, 4);
    event.eventStepNumber = 1;
    event.eventType = QStringLiteral("RGB-fx");
    event.shapeOffset = qint32(phaseOffset);
    // Every number is followed by a comma, the last one too: fixtures 1, 4 and 7 give "1,4,7,".
    QString fixtures;
    for (int f = 1; f <= numberOfFixtures; ++f)
        if (services::stagePlot().isSelected(f)) fixtures += QString::number(f) + QLatin1Char(',');
    event.setEventFixtureNumbers(fixtures);
    frame::routes().sendEventToPlayback(currentPlayback, event);
}

bool frmRGBEditor::eventFilter(QObject* o, QEvent* e) {
    if (e->type() == QEvent::MouseButtonPress) {
        // Any mouse button on a swatch removes its colour. The third swatch is at index 2 and
        // gives position 3; the position is captured, not the label, because the label may be
        // deleted before the queued call runs.
        const auto it = std::find(lblColor.begin(), lblColor.end(), o);
        if (it != lblColor.end()) {
            const int position = int(it - lblColor.begin()) + 1;
            // The swatches are rebuilt by the removal: leave the event first.
            QMetaObject::invokeMethod(
                this, [this, position] { removeColor(position); }, Qt::QueuedConnection);
            return true;
        }
    }
    return QWidget::eventFilter(o, e);
}
