/*
 * Asks for a step count and two sizes and turns them into a movement shape or an effect on the
 * chase. One dialog object lives for the whole run: unload hides it, and the next instance() call
 * fills it with defaults again. The boxes are applied either by okButton_Click, which also closes
 * the dialog, or by createShape, which leaves it open. Both set the chase's step count before
 * drawing and let myLoadMode choose between the engine's circle and the generator's createFX.
 */
#include "effects/ShapeDialog.h"

#include "core/Formontop.h"
#include "core/services/Programmer.h"
#include "effects/ShapeGeneratorWin.h"
#include "effects/ShapePresets.h"
#include "platform/Numeric.h"
#include "platform/Twips.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QToolButton>

namespace effects {

namespace {
QRect twipsRect(int l, int t, int w, int h) {
    using platform::twipsToPixels;
    return QRect(twipsToPixels(l), twipsToPixels(t), twipsToPixels(w), twipsToPixels(h));
}
// Tells whether the form is filled and in use, not whether the object exists; the object outlives
// unload.
bool loaded = false;
} // namespace

myDialog& myDialog::instance() {
    static myDialog* dialog = new myDialog;
    if (!loaded) dialog->Form_Load();
    return *dialog;
}

bool myDialog::isLoaded() {
    return loaded;
}

// Builds and wires the controls but leaves the boxes and the size labels empty. Form_Load fills
// them, so that every reload starts from the same values.
myDialog::myDialog() : QWidget(nullptr, Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("myDialog"));
    setFixedSize(platform::twipsToPixels(5685), platform::twipsToPixels(1665));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#myDialog { background-color: #404040; } QLabel { color: white; }"));
    QFont f(QStringLiteral("Arial"));
    f.setPointSizeF(8.25);
    setFont(f);
    lblNumSteps = new QLabel(QStringLiteral("Number Of Steps"), this);
    lblNumSteps->setGeometry(twipsRect(120, 120, 1680, 255));
    txtSteps = new QLineEdit(this);
    txtSteps->setGeometry(twipsRect(1800, 90, 735, 315));
    stepsUp = new QToolButton(this);
    stepsUp->setArrowType(Qt::UpArrow);
    stepsUp->setGeometry(twipsRect(2550, 90, 255, 158));
    stepsDown = new QToolButton(this);
    stepsDown->setArrowType(Qt::DownArrow);
    stepsDown->setGeometry(twipsRect(2550, 248, 255, 158));
    lblX = new QLabel(this);
    lblX->setGeometry(twipsRect(120, 540, 1500, 255));
    sldrX = new QSlider(Qt::Horizontal, this);
    sldrX->setRange(0, 255);
    sldrX->setGeometry(twipsRect(1680, 510, 2700, 315));
    txtSize = new QLineEdit(this);
    txtSize->setGeometry(twipsRect(4440, 510, 735, 315));
    lblY = new QLabel(this);
    lblY->setGeometry(twipsRect(120, 960, 1500, 255));
    sldrY = new QSlider(Qt::Horizontal, this);
    sldrY->setRange(0, 255);
    sldrY->setGeometry(twipsRect(1680, 930, 2700, 315));
    txtSize1 = new QLineEdit(this);
    txtSize1->setGeometry(twipsRect(4440, 930, 735, 315));
    OKButton = new QPushButton(QStringLiteral("OK"), this);
    OKButton->setGeometry(twipsRect(3240, 90, 975, 345));
    cancelButton = new QPushButton(QStringLiteral("Cancel"), this);
    cancelButton->setGeometry(twipsRect(4290, 90, 975, 345));

    // The sliders drive the boxes, and these connections do not work the other way: a typed size
    // leaves its slider where it was. The boxes are what readBoxes reads.
    connect(sldrX, &QSlider::valueChanged, this, [this](int v) { txtSize->setText(QString::number(v)); });
    connect(sldrY, &QSlider::valueChanged, this, [this](int v) { txtSize1->setText(QString::number(v)); });
    // Setting the text fires textChanged again; the comparison ends the cycle once clamping
    // changes nothing.
    for (QLineEdit* box : {txtSize, txtSize1})
        connect(box, &QLineEdit::textChanged, this, [box](const QString& text) {
            const QString kept = clampSizeText(text);
            if (kept != text) box->setText(kept);
        });
    // The limits of 32000 here and 0 below belong to the arrows and do not restrict a typed
    // number.
    connect(stepsUp, &QToolButton::clicked, this, [this] {
        const double v = platform::val(txtSteps->text());
        if (v < 32000) txtSteps->setText(platform::numberText(v + 1));
    });
    connect(stepsDown, &QToolButton::clicked, this, [this] {
        const double v = platform::val(txtSteps->text());
        if (v > 0) txtSteps->setText(platform::numberText(v - 1));
    });
    connect(OKButton, &QPushButton::clicked, this, [this] { okButton_Click(); });
    connect(cancelButton, &QPushButton::clicked, this, [this] { unload(); });
}

void myDialog::Form_Load() {
    // Set before the controls are filled, so a call to instance() during loading does not load a
    // second time.
    loaded = true;
    // The step count reaches the playback only at OK or when a preset runs,
    // so opening the dialog and cancelling leaves the chase as it was.
    txtSteps->setText(QStringLiteral("20"));
    sldrX->setValue(128);
    sldrY->setValue(128);
    // The boxes are set directly as well, because a slider already at 128 sends no valueChanged
    // and would leave an earlier typed size standing.
    txtSize->setText(QStringLiteral("128"));
    txtSize1->setText(QStringLiteral("128"));
    // In this mode the two sizes are the upper and lower level of an effect, so the second starts
    // at 1 instead of the middle. The mode is read here, at loading, and must be set by then for
    // the labels to match.
    if (myLoadMode != 0) {
        lblX->setText(QStringLiteral("Max Value"));
        lblY->setText(QStringLiteral("Min Value"));
        sldrY->setValue(1);
        txtSize1->setText(QStringLiteral("1"));
        setWindowTitle(QStringLiteral("FX Properties"));
    } else {
        lblX->setText(QStringLiteral("Size For X"));
        lblY->setText(QStringLiteral("Size For Y"));
        setWindowTitle(QStringLiteral("Shape Properties"));
    }
}

void myDialog::unload() {
    hide();
    loaded = false;
}

void myDialog::open() {
    show();
    raise();
    Formontop::setFormOnTop(*this, Formontop::HWND_TOPMOST);
}

// All three boxes are checked before any result is stored, so a false return leaves the caller's
// values alone. Fractions round half to even: 12.5 becomes 12 and 13.5 becomes 14.
bool myDialog::readBoxes(int& steps, int& x, int& y) const {
    for (QLineEdit* box : {txtSteps, txtSize, txtSize1})
        if (!platform::isNumeric(box->text())) return false;
    steps = int(platform::roundHalfEven(platform::val(txtSteps->text())));
    x = int(platform::roundHalfEven(platform::val(txtSize->text())));
    y = int(platform::roundHalfEven(platform::val(txtSize1->text())));
    return true;
}

void myDialog::okButton_Click() {
    int steps = 0, x = 0, y = 0;
    if (!readBoxes(steps, x, y)) return; // a box that is not a number keeps the dialog open
    ShapeGeneratorWin& tool = ShapeGeneratorWin::instance();
    ChaseAccess& chase = ShapeGeneratorWin::engine().chase();
    // The step count takes effect before the sizes and the mode are checked.
    chase.setMaxSteps(steps);
    tool.updateMyStepRange();
    if (x >= 0 && y >= 0 && myLoadMode == 0) {
        chase.setMaxSteps(steps);
        tool.updateMyStepRange();
        ShapeGeneratorWin::engine().drawCircle(halfSizeFromOk(x), halfSizeFromOk(y), multiplyer, multplyer1,
                                               true);
    } else if (x >= 0 && y >= 0 && myLoadMode == 1) {
        chase.setMaxSteps(steps);
        tool.updateMyStepRange();
        // Here x is the maximum and y the minimum, passed on as typed without the halving helper
        // of the circle.
        tool.createFX(x, y, multiplyer, multplyer1, tool.Combo1->currentText());
    } else {
        // A negative size or an unknown mode draws nothing and keeps the dialog open, with the new
        // step count already set.
        return;
    }
    tool.RefreshShape_Click();
    chase.go();
    unload();
}

// The name plays no part; myLoadMode alone decides what is drawn. Unlike OK, this starts the chase
// only if it is not already running.
void myDialog::createShape(const QString& theShape) {
    (void)theShape;
    int steps = 0, x = 0, y = 0;
    if (!readBoxes(steps, x, y)) return;
    ShapeGeneratorWin& tool = ShapeGeneratorWin::instance();
    ShapeEngine& engine = ShapeGeneratorWin::engine();
    ChaseAccess& chase = engine.chase();
    // While the centre is being modified, the playback is not dedicated to movement again, and the
    // circle below does not start the chase.
    if (!engine.centerModified) chase.dedicate(QStringLiteral("Movement"), steps);
    chase.setMaxSteps(steps);
    tool.updateMyStepRange();
    if (x >= 0 && y >= 0 && myLoadMode == 0) {
        chase.setMaxSteps(steps);
        tool.updateMyStepRange();
        // The sizes go through a different helper from the one OK uses, so the two paths must be
        // checked separately when the scaling changes.
        engine.drawCircle(halfSizeFromCreate(x), halfSizeFromCreate(y), multiplyer, multplyer1, true);
        if (!chase.chasing() && !engine.centerModified) chase.go();
    } else if (x >= 0 && y >= 0 && myLoadMode == 1) {
        chase.setMaxSteps(steps);
        tool.updateMyStepRange();
        tool.createFX(x, y, multiplyer, multplyer1, tool.Combo1->currentText());
        if (!chase.chasing()) chase.go();
    }
    // Reached whenever the boxes hold numbers, even if neither branch drew anything.
    services::programmer().showClearAllState();
}

} // namespace effects
