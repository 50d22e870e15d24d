/*
 * Turns the operator's boxes, sliders and menus into calls on one shared ShapeEngine, which
 * changes the levels of the current chase. The engine's fields are the meeting point: the step
 * range arrows and the joystick write them directly, while offsets, rotation and size stay in the
 * widgets until readInputs() copies them, so that call has to precede a rotate, scale or shift.
 * Presets travel through static multipliers of myDialog, which is then either opened for the
 * operator or told to create the shape at once. The channel chase uses the fx functions, with the
 * engine's state handed over before and taken back after. instance() builds the window once and
 * runs Form_Load() whenever loaded_ is false.
 */
#include "effects/ShapeGeneratorWin.h"
#include "effects/FxChases.h"
#include "effects/FxEngineLink.h"

#include "core/Formontop.h"
#include "core/Host.h"
#include "core/ZLC1.h"
#include "core/services/Programmer.h"
#include "effects/ShapeDialog.h"
#include "effects/ShapeFile.h"
#include "effects/ShapePreviewArea.h"
#include "effects/dialogFileShapes.h"
#include "patch/fixtureList.h"
#include "platform/Error.h"
#include "platform/Numeric.h"
#include "platform/ProgramFolder.h"
#include "platform/Twips.h"
#include "platform/WidgetLook.h"

#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QToolButton>
#include <QVBoxLayout>

namespace effects {

namespace {

QRect twipsRect(int l, int t, int w, int h) {
    using platform::twipsToPixels;
    return QRect(twipsToPixels(l), twipsToPixels(t), twipsToPixels(w), twipsToPixels(h));
}

// The single window, created on first use by instance() and kept when it is hidden. exists() tests
// this pointer, so callers can ask for the window without creating it.
ShapeGeneratorWin* window_ = nullptr;

// Prefers the description carried by a platform::Error; the pointer form of dynamic_cast yields
// null for other exceptions, which then fall back to what(), read in the local 8-bit encoding.
QString describe(const std::exception& e) {
    if (auto* pe = dynamic_cast<const platform::Error*>(&e)) return pe->description();
    return QString::fromLocal8Bit(e.what());
}

// Rounds halves to the even neighbour, so 2.5 becomes 2 and 3.5 becomes 4. The arrow handlers test
// for numeric or empty text before they call this.
int boxValue(const QLineEdit* box) {
    return int(platform::roundHalfEven(platform::val(box->text())));
}

// Built from the character code, so the sign does not depend on how the source file is encoded.
// Form_Load() appends it to the two StepShift captions.
const QString kCopyright = QString(QChar(0xA9));

// Boxes whose focus means the operator types: keys then stay in the window.
class TypingWatch : public QObject {
  public:
    // The window is the QObject parent and deletes the filter, so the constructor's caller need
    // not keep the pointer. A box is watched only once installEventFilter() has been called on it;
    // being in one of these lists is not enough.
    TypingWatch(ShapeGeneratorWin& w, QList<QLineEdit*> focusBoxes, QList<QLineEdit*> digitBoxes)
        : QObject(&w), w_(w), focus_(std::move(focusBoxes)), digits_(std::move(digitBoxes)) {}
    bool eventFilter(QObject* o, QEvent* e) override {
        auto* box = qobject_cast<QLineEdit*>(o);
        if (!box) return false;
        if (e->type() == QEvent::FocusIn && focus_.contains(box)) w_.typingInBox = true;
        if (e->type() == QEvent::FocusOut && focus_.contains(box)) w_.typingInBox = false;
        // RotateTXT raises the flag on a key event instead of on focus, which is why it is missing
        // from the focus list but present in the digit list.
        if ((e->type() == QEvent::KeyPress || e->type() == QEvent::KeyRelease) && box == w_.RotateTXT)
            w_.typingInBox = true;
        if (e->type() == QEvent::KeyPress && digits_.contains(box)) {
            const QString text = static_cast<QKeyEvent*>(e)->text();
            // Keys that carry no text, such as the arrow keys or Shift, leave the box as it is.
            // The range is compared by hand so that only the ASCII digits 0 to 9 count as digits.
            if (!text.isEmpty() && !(text[0] >= QLatin1Char('0') && text[0] <= QLatin1Char('9')))
                box->clear();
        }
        // Returning false lets each event go on to its box; the filter observes and may clear, but
        // swallows nothing.
        return false;
    }

  private:
    ShapeGeneratorWin& w_;
    QList<QLineEdit*> focus_, digits_;
};

} // namespace

// ---- channel names ----

QStringList channelTypeNames() {
    // Gathers the distinct channel names of all light classes for the Combo1 list. Classes and
    // channel slots both count from 1, and an empty slot is skipped.
    QStringList names;
    bool colour = false;
    for (int lc = 1; lc <= ZLC1::lightClassCount; ++lc) {
        const ClsFixture& c = ZLC1::lightClasses(lc);
        for (int i = 1; i <= 36; ++i) {
            const QString name = c.Channel_prop(i);
            if (name.isEmpty()) continue;
            if (!names.contains(name)) names.append(name);
            // Only the comparison is trimmed; the list keeps the name as the class spells it.
            // Command2_Click() and makeFX() therefore trim again before they hand a name to the
            // engine.
            const QString t = name.trimmed();
            if (t == QLatin1String("cyan") || t == QLatin1String("red")) colour = true;
        }
    }
    // Either colour family brings in both group entries. They are added before the sort, which is
    // case sensitive, so the capitals of CMY and RGB place them ahead of lower-case names such as
    // cyan.
    if (colour) names << QStringLiteral("RGB") << QStringLiteral("CMY");
    names.sort();
    return names;
}

// Pools the names of all given fixtures and keeps those whose tally equals the number of fixtures:
// with three fixtures selected, a name found once in each is counted 3 times and stays, one found
// in two is dropped. The result keeps the order of first appearance, and no fixtures give an empty
// list.
QStringList channelsCommonTo(const QVector<int>& fixtures) {
    QStringList collected;
    for (int f : fixtures) {
        const ClsFixture& c = ZLC1::lightClasses(ZLC1::fixtureLightClass(f));
        for (int i = 1; i <= 36; ++i)
            if (const QString name = c.Channel_prop(i); !name.isEmpty()) collected.append(name);
    }
    QStringList out;
    for (const QString& name : collected)
        if (collected.count(name) == fixtures.size() && !out.contains(name)) out.append(name);
    return out;
}

// ---- the window ----

ShapeGeneratorWin& ShapeGeneratorWin::instance() {
    if (!window_) window_ = new ShapeGeneratorWin;
    // Runs on the first call and again after the Close Window menu entry, which clears loaded_.
    // Reopening in that way starts with fresh lists, the full step range and a centre of 127.
    if (!window_->loaded_) window_->Form_Load();
    return *window_;
}

bool ShapeGeneratorWin::exists() {
    return window_ != nullptr;
}

ShapeEngine& ShapeGeneratorWin::engine() {
    // Function-local statics are destroyed in reverse order, so the chase has to be declared
    // first: the engine is constructed with it and must not outlive it. Since the engine lives
    // until the program ends, the button handlers can hold a reference to it.
    static FrameChase chase;
    static ShapeEngine engine(chase);
    return engine;
}

ShapeGeneratorWin::ShapeGeneratorWin()
    : QWidget(nullptr, Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("ShapeGeneratorWin"));
    setWindowTitle(QStringLiteral("Advanced FX Tool"));
    setStyleSheet(QStringLiteral("#body { background-color: #404040; } QLabel { color: white; }"));
    platform::setCaptionColour(this, Qt::white); // the radio dots stay dark on their circles
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    menuBar = new QMenuBar(this);
    layout->addWidget(menuBar);
    auto* body = new QWidget(this);
    // The #body rule in the style sheet finds the widget by this name; under another name the dark
    // grey background would be lost.
    body->setObjectName(QStringLiteral("body"));
    body->setAttribute(Qt::WA_StyledBackground);
    body->setFixedSize(platform::twipsToPixels(6120), platform::twipsToPixels(7695));
    layout->addWidget(body);

    auto label = [body](const QString& text, QRect r) {
        auto* l = new QLabel(text, body);
        l->setGeometry(r);
        return l;
    };
    auto box = [body](const QString& text, QRect r, bool readOnly) {
        auto* b = new QLineEdit(text, body);
        b->setGeometry(r);
        b->setReadOnly(readOnly);
        return b;
    };
    // A pair of buttons stacked to the height of a text box: 158 + 158 = 316 twips beside a box of
    // 315. The meaning of a click is decided later, where the signals are connected.
    auto arrows = [body](int l, int t) {
        Arrows a;
        a.up = new QToolButton(body);
        a.up->setArrowType(Qt::UpArrow);
        a.up->setGeometry(twipsRect(l, t, 255, 158));
        a.down = new QToolButton(body);
        a.down->setArrowType(Qt::DownArrow);
        a.down->setGeometry(twipsRect(l, t + 158, 255, 158));
        return a;
    };
    auto button = [body](const QString& text, QRect r) {
        auto* b = new QPushButton(text, body);
        b->setGeometry(r);
        return b;
    };

    // top row
    label(QStringLiteral("From Step"), twipsRect(120, 90, 1000, 255));
    fromChText = box(QStringLiteral("1"), twipsRect(120, 360, 615, 315), true);
    UpdnStart = arrows(735, 360);
    label(QStringLiteral("TO"), twipsRect(1200, 90, 600, 255));
    toChText = box(QStringLiteral("1"), twipsRect(1200, 360, 615, 315), true);
    UpdnEnd = arrows(1815, 360);
    label(QStringLiteral("Fixture Offset"), twipsRect(2400, 90, 1400, 255));
    // Read-only mirror of Offsettxt. Both are written together, but readInputs() takes the fixture
    // offset from Offsettxt alone.
    Offset2 = box(QStringLiteral("1"), twipsRect(2400, 360, 615, 315), true);
    UpDown2 = arrows(3015, 360);

    // display
    Frame2 = new ShapePreviewArea(body);
    Frame2->setGeometry(twipsRect(120, 840, 2580, 2580));
    Frame2->background = QColor(0x80, 0x80, 0x80);
    Frame2->segmentColour = Qt::blue;
    Frame2->numberColour = Qt::black;
    Frame2->numberBackground = QColor(0xFF, 0xFF, 0xC0);
    Frame2->showCross = true;
    Frame2->showMarker = true;
    Frame2->setCursor(Qt::CrossCursor);
    Frame2->setToolTip(
        QStringLiteral("Move the cirle to indicate the center of where the movement shape will be created"));
    RefreshShape = button(QStringLiteral("Refresh Shape"), twipsRect(120, 3480, 2580, 375));

    // rotation
    label(QStringLiteral("Fixture Offset"), twipsRect(2880, 870, 1500, 255));
    Offsettxt = box(QStringLiteral("1"), twipsRect(4440, 840, 735, 315), false);
    UpDown1 = arrows(5175, 840);
    label(QStringLiteral("Rotate Pan"), twipsRect(2880, 1290, 1500, 255));
    RotateTXT = box(QStringLiteral("45"), twipsRect(4440, 1260, 735, 315), false);
    UpDown3 = arrows(5175, 1260);
    label(QStringLiteral("Rotate Tilt"), twipsRect(2880, 1710, 1500, 255));
    RotateYTxt = box(QStringLiteral("45"), twipsRect(4440, 1680, 735, 315), false);
    UpDown4 = arrows(5175, 1680);
    Command1 = button(QStringLiteral("Apply Rotation"), twipsRect(2880, 2100, 3000, 375));

    // size
    const char* pts[] = {"Pan", "Tilt", "Both"};
    // Radio buttons exclude each other among siblings, so this group and the movement group below
    // each need a parent widget of their own. Placed directly on the body, choosing an axis for
    // size would clear the axis chosen for movement.
    auto* sizeGroup = new QWidget(body);
    sizeGroup->setGeometry(twipsRect(2880, 2640, 3000, 285));
    for (int i = 0; i < 3; ++i) {
        Option2[i] = new QRadioButton(QLatin1String(pts[i]), sizeGroup);
        Option2[i]->setGeometry(twipsRect(960 * i, 0, 960, 285));
    }
    Option2[2]->setChecked(true);
    ShapeSize = new QSlider(Qt::Horizontal, body);
    ShapeSize->setRange(50, 150);
    ShapeSize->setValue(100);
    ShapeSize->setGeometry(twipsRect(2880, 3000, 3000, 315));
    SmallerBtn = button(QStringLiteral("smaller"), twipsRect(2880, 3480, 1440, 375));
    LargerBtn = button(QStringLiteral("larger"), twipsRect(4440, 3480, 1440, 375));

    // effects
    label(QStringLiteral("Select Channel Type"), twipsRect(120, 4020, 2580, 255));
    Combo1 = new QComboBox(body);
    Combo1->setEditable(true);
    // Typed text can be used as a channel name but is not added to the list, which keeps holding
    // only what the light classes offer.
    Combo1->setInsertPolicy(QComboBox::NoInsert);
    Combo1->setGeometry(twipsRect(120, 4260, 2580, 315));
    Combo1->setStyleSheet(QStringLiteral("QComboBox { color: white; background-color: black; }"));
    label(QStringLiteral("Step Offset"), twipsRect(2880, 4020, 1500, 255));
    ShiftTxt = box(QStringLiteral("1"), twipsRect(2880, 4260, 735, 315), true);
    UpDown5 = arrows(3615, 4260);
    label(QStringLiteral("Select Movement Type"), twipsRect(120, 4680, 2580, 255));
    auto* moveGroup = new QWidget(body);
    moveGroup->setGeometry(twipsRect(120, 4920, 2880, 285));
    for (int i = 0; i < 3; ++i) {
        Option1[i] = new QRadioButton(QLatin1String(pts[i]), moveGroup);
        Option1[i]->setGeometry(twipsRect(960 * i, 0, 960, 285));
    }
    Option1[2]->setChecked(true);
    cmdFxCreate = button(QStringLiteral("FX Create"), twipsRect(3960, 4260, 2040, 375));
    Command2 = button(QStringLiteral("Channel StepShift"), twipsRect(120, 5340, 2880, 375));
    ShiftShape = button(QStringLiteral("Movement StepShift"), twipsRect(3060, 5340, 2940, 375));
    cmdGenShape = button(QStringLiteral("Movement FX"), twipsRect(3960, 4740, 2040, 375));

    // channel chase
    label(QStringLiteral("Channel Chase EFX"), twipsRect(120, 5850, 3000, 255));
    label(QStringLiteral("EFX  Channel"), twipsRect(120, 6150, 1260, 255));
    cmbChannelList = new QComboBox(body);
    cmbChannelList->setEditable(true);
    cmbChannelList->setInsertPolicy(QComboBox::NoInsert);
    cmbChannelList->setEditText(QStringLiteral("EFX Channel"));
    cmbChannelList->setGeometry(twipsRect(1380, 6120, 2520, 315));
    label(QStringLiteral("Value 1"), twipsRect(120, 6540, 1050, 255));
    cmbValue1 = new QComboBox(body);
    cmbValue1->setEditable(true);
    cmbValue1->setInsertPolicy(QComboBox::NoInsert);
    cmbValue1->setEditText(QStringLiteral("255"));
    cmbValue1->setGeometry(twipsRect(1380, 6510, 1080, 315));
    sldrLowValue = new QSlider(Qt::Horizontal, body);
    sldrLowValue->setRange(0, 255);
    // Set before the valueChanged handlers are connected further down; otherwise building the
    // window would already run them and disable the value boxes.
    sldrLowValue->setValue(255);
    sldrLowValue->setGeometry(twipsRect(2520, 6510, 1380, 315));
    label(QStringLiteral("Value 2"), twipsRect(120, 7020, 1050, 255));
    cmbValue2 = new QComboBox(body);
    cmbValue2->setEditable(true);
    cmbValue2->setInsertPolicy(QComboBox::NoInsert);
    cmbValue2->setEditText(QStringLiteral("0"));
    cmbValue2->setGeometry(twipsRect(1380, 6990, 1080, 315));
    sldrHighValue = new QSlider(Qt::Horizontal, body);
    sldrHighValue->setRange(0, 255);
    sldrHighValue->setValue(0);
    sldrHighValue->setGeometry(twipsRect(2520, 6990, 1380, 315));
    auto preview = [body](int top) {
        auto* l = new QLabel(body);
        l->setGeometry(twipsRect(3960, top, 450, 450));
        l->setFrameShape(QFrame::Box);
        l->setStyleSheet(QStringLiteral("background-color: black;"));
        return l;
    };
    // The colour label and the picture label of each value share one spot, so whoever shows one
    // has to hide the other.
    lblPreview1 = preview(6450);
    pctPreview1 = preview(6450);
    lblPreview2 = preview(6930);
    pctPreview2 = preview(6930);
    pctPreview1->setScaledContents(true);
    pctPreview2->setScaledContents(true);
    pctPreview1->hide();
    pctPreview2->hide();
    CmdCreateChase = button(QStringLiteral("Create Chase"), twipsRect(4500, 6450, 1500, 930));

    buildMenus();

    // ---- handlers ----
    connect(Frame2, &ShapePreviewArea::joystick, this, [this](QPoint p) { joystickAt(p); });
    connect(RefreshShape, &QPushButton::clicked, this, [this] { RefreshShape_Click(); });
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(ShapeSize, &QSlider::sliderReleased, this, [this] { shapeSizeReleased(); });
    connect(LargerBtn, &QPushButton::clicked, this, [this] {
        // setValue() does not emit sliderReleased, so the handler is called by hand. The slider
        // stays at 102 afterwards, and a further click applies the same 102 again to the shape as
        // it then is.
        ShapeSize->setValue(102);
        shapeSizeReleased();
        typingInBox = false;
    });
    connect(SmallerBtn, &QPushButton::clicked, this, [this] {
        ShapeSize->setValue(98);
        shapeSizeReleased();
        typingInBox = false;
    });
    connect(ShiftShape, &QPushButton::clicked, this, [this] { ShiftShape_Click(); });
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
    // The presets open at the mouse pointer and are the same menus that hang in the menu bar, so
    // both routes end in shapeMenuEntry() or fxMenuEntry().
    connect(cmdGenShape, &QPushButton::clicked, this, [this] { preCalShapes->popup(QCursor::pos()); });
    connect(cmdFxCreate, &QPushButton::clicked, this, [this] { clkFXMenu->popup(QCursor::pos()); });
    // Tilt follows each change of the pan rotation, whether typed or made with the arrows. There
    // is no link back, so a different tilt angle has to be entered after the pan angle.
    connect(RotateTXT, &QLineEdit::textChanged, this, [this](const QString& t) { RotateYTxt->setText(t); });

    ShapeEngine& e = engine();
    // Wires one arrow pair to a box and to the engine field named by the member pointer. Both are
    // written on each click because readInputs() does not copy the step range. The upper limit is
    // asked for at click time, so it follows a chase whose length has changed.
    auto stepArrows = [this, &e](Arrows& a, QLineEdit* b, long ShapeEngine::*member) {
        connect(a.up, &QToolButton::clicked, this, [this, b, member, &e] {
            // Text that is not a number makes the click do nothing, while an empty box is let
            // through and counted from.
            if (!platform::isNumeric(b->text()) && !b->text().isEmpty()) return;
            const int v = stepRangeUp(boxValue(b), e.chase().maxSteps());
            writeBox(b, v);
            e.*member = v;
        });
        connect(a.down, &QToolButton::clicked, this, [this, b, member, &e] {
            if (!platform::isNumeric(b->text()) && !b->text().isEmpty()) return;
            const int v = stepRangeDown(boxValue(b));
            writeBox(b, v);
            e.*member = v;
        });
    };
    stepArrows(UpdnStart, fromChText, &ShapeEngine::stepStart);
    stepArrows(UpdnEnd, toChText, &ShapeEngine::stepEnd);
    // Both fixture offset pairs work on the editable Offsettxt and then copy its text to Offset2,
    // so the two boxes show the same number whichever pair is used.
    for (Arrows* a : {&UpDown1, &UpDown2}) {
        connect(a->up, &QToolButton::clicked, this, [this] {
            if (!platform::isNumeric(Offsettxt->text()) && !Offsettxt->text().isEmpty()) return;
            writeBox(Offsettxt, fixtureOffsetUp(boxValue(Offsettxt), ZLC1::numberOfFixtures));
            Offset2->setText(Offsettxt->text());
        });
        connect(a->down, &QToolButton::clicked, this, [this] {
            if (!platform::isNumeric(Offsettxt->text()) && !Offsettxt->text().isEmpty()) return;
            writeBox(Offsettxt, fixtureOffsetDown(boxValue(Offsettxt), ZLC1::numberOfFixtures));
            Offset2->setText(Offsettxt->text());
        });
    }
    // Writing RotateTXT fires its textChanged handler, so the pan arrows move the tilt box too,
    // while the tilt arrows change only their own box.
    for (auto [a, b] : {std::pair{&UpDown3, RotateTXT}, std::pair{&UpDown4, RotateYTxt}}) {
        QLineEdit* target = b;
        connect(a->up, &QToolButton::clicked, this, [this, target] {
            if (!platform::isNumeric(target->text()) && !target->text().isEmpty()) return;
            writeBox(target, rotateUp(boxValue(target)));
        });
        connect(a->down, &QToolButton::clicked, this, [this, target] {
            if (!platform::isNumeric(target->text()) && !target->text().isEmpty()) return;
            writeBox(target, rotateDown(boxValue(target)));
        });
    }
    // Unlike the step range arrows, these change only the box; the engine learns the new step
    // offset at the next readInputs().
    connect(UpDown5.up, &QToolButton::clicked, this, [this, &e] {
        if (!platform::isNumeric(ShiftTxt->text()) && !ShiftTxt->text().isEmpty()) return;
        writeBox(ShiftTxt, stepOffsetUp(boxValue(ShiftTxt), e.chase().maxSteps()));
    });
    connect(UpDown5.down, &QToolButton::clicked, this, [this, &e] {
        if (!platform::isNumeric(ShiftTxt->text()) && !ShiftTxt->text().isEmpty()) return;
        writeBox(ShiftTxt, stepOffsetDown(boxValue(ShiftTxt), e.chase().maxSteps()));
    });

    auto* watch = new TypingWatch(*this, {fromChText, toChText, Offset2, Offsettxt, RotateYTxt},
                                  {Offsettxt, RotateTXT, RotateYTxt});
    for (QLineEdit* b : {fromChText, toChText, Offset2, Offsettxt, RotateYTxt, RotateTXT})
        b->installEventFilter(watch);

    // the channel chase panel
    connect(CmdCreateChase, &QPushButton::clicked, this, [this] { createChannelChase(); });
    // activated fires for a choice by the operator and not for changes made in code, which is why
    // getCHannelsForSelectedFixtures() calls fillValueLists() itself. A new channel also releases
    // the value boxes a slider had disabled and drops previews that belonged to the old channel.
    connect(cmbChannelList, qOverload<int>(&QComboBox::activated), this, [this](int) {
        fillValueLists();
        cmbValue1->setEnabled(true);
        cmbValue2->setEnabled(true);
        for (QLabel* l : {lblPreview1, pctPreview1, lblPreview2, pctPreview2})
            l->hide();
    });
    connect(sldrLowValue, &QSlider::valueChanged, this, [this](int v) {
        cmbValue1->setEditText(QString::number(v));
        if (cmbValue2->currentText().isEmpty()) cmbValue2->setEditText(QStringLiteral("0"));
        // The enabled state is data as well as looks: createChannelChase() passes it on with the
        // text, so a number set by slider can be told from one picked or typed.
        cmbValue1->setEnabled(false);
    });
    connect(sldrHighValue, &QSlider::valueChanged, this, [this](int v) {
        cmbValue2->setEditText(QString::number(v));
        cmbValue2->setEnabled(false);
    });
    auto previewValue = [this](int n) {
        QComboBox* value = n == 1 ? cmbValue1 : cmbValue2;
        QLabel* colour = n == 1 ? lblPreview1 : lblPreview2;
        QLabel* picture = n == 1 ? pctPreview1 : pctPreview2;
        const QString text = value->currentText();
        if (text.isEmpty()) return;
        // The last four characters decide the kind of value: a leading digit means a colour
        // number, .bmp or .ico an image file, and for anything else both previews are hidden. Text
        // shorter than four characters is taken whole, and the check for empty text above makes
        // tail[0] valid.
        const QString tail = text.right(4);
        if (tail[0].isDigit() && tail[0] <= QLatin1Char('9')) {
            const double c = platform::val(text);
            // The detour through a 64-bit integer keeps values above the signed 32-bit range
            // intact before they are cut to 32 bits.
            const auto rgb = quint32(qint64(c));
            // Red sits in the lowest byte and blue in the third, the reverse of a CSS colour, so
            // the bytes are picked out one at a time. 255 gives #ff0000, 65280 gives #00ff00 and
            // 16711680 gives #0000ff. Padding to two digits keeps the string at six hex digits.
            const QString css = QStringLiteral("#%1%2%3")
                                    .arg(rgb & 0xFF, 2, 16, QLatin1Char('0'))
                                    .arg((rgb >> 8) & 0xFF, 2, 16, QLatin1Char('0'))
                                    .arg((rgb >> 16) & 0xFF, 2, 16, QLatin1Char('0'));
            platform::setStyleSheetIfChanged(
                colour, QStringLiteral("background-color: %1;%2")
                            .arg(css, n == 2 ? QStringLiteral(" color: %1;").arg(css) : QString()));
            colour->show();
            picture->hide();
        } else if (const QString ext = tail.trimmed().toLower();
                   ext == QLatin1String(".bmp") || ext == QLatin1String(".ico")) {
            picture->setPixmap(QPixmap(platform::inProgramFolder(QStringLiteral("images/") + text)));
            picture->show();
            colour->hide();
            if (ext == QLatin1String(".ico"))
                platform::setStyleSheetIfChanged(
                    value, QStringLiteral("QComboBox { color: white; background-color: white; }"));
        } else {
            colour->hide();
            picture->hide();
        }
    };
    // textActivated reports only choices by the operator, so text written by the sliders or by
    // fillValueLists() does not touch the previews.
    connect(cmbValue1, &QComboBox::textActivated, this, [previewValue] { previewValue(1); });
    connect(cmbValue2, &QComboBox::textActivated, this, [previewValue] { previewValue(2); });
}

void ShapeGeneratorWin::buildMenus() {
    shapesMenu = menuBar->addMenu(QStringLiteral("Shapes"));
    QAction* load = shapesMenu->addAction(QStringLiteral("Apply Shape ( start at step 1 )"));
    load->setObjectName(QStringLiteral("loadshape"));
    connect(load, &QAction::triggered, this, [this] { loadShapeMenu(false); });
    QAction* append = shapesMenu->addAction(QStringLiteral("Apply Shape (append to last step )"));
    append->setObjectName(QStringLiteral("loadshapeappend"));
    connect(append, &QAction::triggered, this, [this] { loadShapeMenu(true); });
    QAction* save = shapesMenu->addAction(QStringLiteral("Save Shape ( of selected fixture )"));
    save->setObjectName(QStringLiteral("saveshape"));
    connect(save, &QAction::triggered, this, [this] { saveShapeMenu(); });
    QAction* close = shapesMenu->addAction(QStringLiteral("Close Window"));
    close->setObjectName(QStringLiteral("closeWin"));
    connect(close, &QAction::triggered, this, [this] {
        hide();
        // Hiding alone would keep the old lists and step range; clearing the flag makes the next
        // instance() run Form_Load() again.
        loaded_ = false;
    });
    preCalShapes = menuBar->addMenu(QStringLiteral("Pre Calculated Shapes"));
    const QStringList shapes = shapeMenuNames();
    // The position in the menu is cast straight to the enum, so the name list has to stay in the
    // order of the ShapeKind values. The FX menu below depends on FxKind in the same way.
    for (int i = 0; i < shapes.size(); ++i)
        connect(preCalShapes->addAction(shapes[i]), &QAction::triggered, this,
                [this, i] { shapeMenuEntry(ShapeKind(i)); });
    clkFXMenu = menuBar->addMenu(QStringLiteral("fxMenu"));
    const QStringList fx = fxMenuNames();
    for (int i = 0; i < fx.size(); ++i)
        connect(clkFXMenu->addAction(fx[i]), &QAction::triggered, this,
                [this, i] { fxMenuEntry(FxKind(i)); });
}

void ShapeGeneratorWin::writeBox(QLineEdit* box, int value) {
    box->setText(QString::number(value));
}

void ShapeGeneratorWin::fillCombo1() {
    Combo1->clear();
    Combo1->addItems(channelTypeNames());
    if (Combo1->count() > 0) Combo1->setCurrentIndex(0);
}

void ShapeGeneratorWin::Form_Load() {
    // Set before the rest of the loading, so that a call to instance() made meanwhile returns the
    // window instead of starting to load it again.
    loaded_ = true;
    (void)fixtureList::instance(); // its selection is read by the generators
    fillCombo1();
    Command2->setText(QStringLiteral("Channel StepShift") + kCopyright);
    ShiftShape->setText(QStringLiteral("Movement StepShift") + kCopyright);
    ShapeEngine& e = engine();
    e.stepStart = 1;
    e.stepEnd = e.chase().maxSteps();
    updateMyStepRange();
    // Returns at once while the window is hidden, as on a first load; the lists are then filled
    // from showEvent() through Form_Activate().
    getCHannelsForSelectedFixtures();
    fillValueLists();
    // 127 is the middle of the 0 to 255 level range. The centre has to be set before
    // setCenterForAllSelected() is called.
    e.centerPan = e.centerTilt = 127;
    e.setCenterForAllSelected();
}

void ShapeGeneratorWin::showEvent(QShowEvent* ev) {
    QWidget::showEvent(ev);
    Form_Activate();
}

// The stage selection can change while another window has the focus, so the common channels are
// worked out again on return.
void ShapeGeneratorWin::focusInEvent(QFocusEvent* ev) {
    QWidget::focusInEvent(ev);
    getCHannelsForSelectedFixtures();
}

void ShapeGeneratorWin::mousePressEvent(QMouseEvent* ev) {
    if (ev->button() == Qt::RightButton) services::programmer().popupGroupMenu();
    QWidget::mousePressEvent(ev);
}

void ShapeGeneratorWin::Form_Activate() {
    activateForm();
    getCHannelsForSelectedFixtures();
}

// Each showing of the window resets the range to the whole chase, so a narrower range chosen with
// the arrows does not survive hiding and showing it.
void ShapeGeneratorWin::activateForm() {
    ShapeEngine& e = engine();
    e.stepStart = 1;
    e.stepEnd = e.chase().maxSteps();
    updateMyStepRange();
}

void ShapeGeneratorWin::updateMyStepRange() {
    fromChText->setText(QString::number(engine().stepStart));
    toChText->setText(QString::number(engine().stepEnd));
}

// Copies the widgets into the engine, whose operations take no such arguments. The step range is
// left out because its arrows write to the engine directly, and the centre because joystickAt()
// does.
void ShapeGeneratorWin::readInputs() {
    ShapeEngine& e = engine();
    e.stepOffset = platform::val(ShiftTxt->text());
    e.fixtureOffset = platform::val(Offsettxt->text());
    e.rotatePan = platform::val(RotateTXT->text());
    e.rotateTilt = platform::val(RotateYTxt->text());
    e.sizePercent = ShapeSize->value();
}

// Redraws the preview from the lowest-numbered selected fixture. The old steps are cleared before
// the test for a selection, so with nothing selected the area ends up blank. Errors are reported
// here in a message box and do not reach the callers.
void ShapeGeneratorWin::RefreshShape_Click() {
    try {
        ChaseAccess& chase = engine().chase();
        const int n = chase.maxSteps();
        int first = 0;
        for (int f = 1; f <= ZLC1::numberOfFixtures && !first; ++f)
            if (chase.stageSelected(f)) first = f;
        Frame2->clearSteps();
        if (!first) return;
        long pan = ZLC1::fixturePanChannel(first), tilt = ZLC1::fixtureTiltChannel(first);
        // Channel 0 stands for a missing one. A fixture lacking pan or tilt still hands over one
        // empty point per step, with the flag telling previewSteps() that the points are not real
        // levels.
        const bool placed = pan != 0 && tilt != 0;
        QVector<QPoint> levels;
        for (int s = 1; s <= n; ++s)
            levels.append(placed ? QPoint(chase.value(pan, s), chase.value(tilt, s)) : QPoint());
        Frame2->setSteps(previewSteps(levels, placed));
    } catch (const std::exception& ex) {
        host::msgBox(QStringLiteral("Refresh Shape ") + describe(ex));
    }
}

void ShapeGeneratorWin::joystickAt(QPoint twips) {
    // The marker is stored 125 twips left of and above the pointer, while the centre levels below
    // are computed from the pointer itself.
    Frame2->marker = QPoint(twips.x() - 125, twips.y() - 125);
    Frame2->update();
    engine().centerPan = joystickLevel(twips.x());
    engine().centerTilt = joystickLevel(twips.y());
}

namespace {
// Starts the current playback again after its levels were changed, but only if it was already
// chasing; editing a stopped chase does not set it running.
void replayWhenChasing() {
    if (ShapeGeneratorWin::engine().chase().chasing())
        services::programmer().play(ZLC1::currentPlayback, true);
}
} // namespace

void ShapeGeneratorWin::Command1_Click() {
    readInputs();
    // The order matters: the inputs must be in the engine before it rotates, and the preview must
    // read the levels after it.
    engine().rotateShape();
    RefreshShape_Click();
    replayWhenChasing();
    typingInBox = false;
}

void ShapeGeneratorWin::shapeSizeReleased() {
    readInputs();
    const bool pan = Option2[0]->isChecked(), tilt = Option2[1]->isChecked(), both = Option2[2]->isChecked();
    // "Both" is folded into each axis flag, so scaleShape() needs only two: Pan gives true, false
    // and Both gives true, true.
    if (pan || tilt || both) engine().scaleShape(pan || both, tilt || both);
    RefreshShape_Click();
    replayWhenChasing();
}

void ShapeGeneratorWin::ShiftShape_Click() {
    readInputs();
    const bool pan = Option1[0]->isChecked(), tilt = Option1[1]->isChecked(), both = Option1[2]->isChecked();
    // Here the three choices are passed on separately, unlike scaleShape(), so shiftPanTilt() can
    // treat Both as a case of its own.
    if (pan || tilt || both) engine().shiftPanTilt(pan, tilt, both);
    typingInBox = false;
}

void ShapeGeneratorWin::Command2_Click() {
    readInputs();
    const QString channel = Combo1->currentText().trimmed();
    ShapeEngine& e = engine();
    if (channel == QLatin1String("RGB"))
        for (const char* c : {"red", "blue", "green"})
            e.newShiftShape(QLatin1String(c), false);
    if (channel == QLatin1String("CMY")) {
        for (const char* c : {"cyan", "magenta", "yellow"})
            e.newShiftShape(QLatin1String(c), false);
    } else {
        e.newShiftShape(channel, false);
    }
    typingInBox = false;
}

// ---- presets ----

void ShapeGeneratorWin::makeShape(ShapeKind kind) {
    if (kind == ShapeKind::None) return;
    ShapeEngine& e = engine();
    const Multipliers m = shapeMultipliers(kind, e.chase().maxSteps(), e.random(), false);
    myDialog::multiplyer = m.mult;
    myDialog::multplyer1 = m.mult1;
    myDialog::myLoadMode = 0;
    e.panUsesSine = m.panUsesSine;
    myDialog::instance().createShape(QString());
}

namespace {
// The dialog shows the captions of the mode it is opened for.
myDialog& dialogFor(int mode) {
    // A dialog left open in the other mode is unloaded, and the new mode is stored before
    // instance() is called, so a dialog built there already finds it.
    if (myDialog::isLoaded() && myDialog::myLoadMode != mode) myDialog::instance().unload();
    myDialog::myLoadMode = mode;
    return myDialog::instance();
}
} // namespace

void ShapeGeneratorWin::shapeMenuEntry(ShapeKind kind) {
    ShapeEngine& e = engine();
    myDialog& dialog = dialogFor(0);
    // Has to come before shapeMultipliers(), which is given the engine's random source and would
    // otherwise draw from the old sequence.
    if (kind == ShapeKind::Random) e.reseed();
    // PingPong divides the step count the dialog is about to write.
    const int steps = int(platform::val(dialog.txtSteps->text()));
    const Multipliers m = shapeMultipliers(kind, steps, e.random(), true);
    myDialog::multiplyer = m.mult;
    myDialog::multplyer1 = m.mult1;
    e.panUsesSine = m.panUsesSine;
    if (kind == ShapeKind::Circle || kind == ShapeKind::Diagonal || kind == ShapeKind::PingPong ||
        kind == ShapeKind::Sine)
        typingInBox = false;
    dialog.open();
}

void ShapeGeneratorWin::fxMenuEntry(FxKind kind) {
    ShapeEngine& e = engine();
    myDialog& dialog = dialogFor(1);
    const Multipliers m = fxMultipliers(kind);
    myDialog::multiplyer = m.mult;
    myDialog::multplyer1 = m.mult1;
    // Kinds that do not set the pan function leave panUsesSine as the last shape or effect set it.
    if (m.setsPanFunction) e.panUsesSine = m.panUsesSine;
    dialog.open();
}

// Lengthens a stopped chase that has fewer steps than selected fixtures, to at least 20. With 4
// steps, 12 fixtures give 20 and 30 fixtures give 30; with 12 steps and 12 fixtures nothing
// changes. The fixtures must be counted first, and the end step moves to the new length so that
// the added steps lie in the range.
void ShapeGeneratorWin::ensureStepsForSelection() {
    ShapeEngine& e = engine();
    e.countListSelectedFixtures();
    ChaseAccess& chase = e.chase();
    if (!chase.chasing() && chase.maxSteps() < e.selectedFixtureCount) {
        chase.setMaxSteps(int(std::max<long>(e.selectedFixtureCount, 20)));
        e.stepEnd = chase.maxSteps();
        updateMyStepRange();
    }
}

// Fills only widgets. The two offsets reach the engine at the next readInputs(), so an operation
// started without it still uses the old ones.
void ShapeGeneratorWin::setSize(int x, int y, int stepOffset, int fixtureOffset) {
    myDialog& dialog = myDialog::instance();
    dialog.sldrX->setValue(x);
    dialog.sldrY->setValue(y);
    ShiftTxt->setText(QString::number(stepOffset));
    Offset2->setText(QString::number(fixtureOffset));
    Offsettxt->setText(QString::number(fixtureOffset));
}

void ShapeGeneratorWin::makeFX(FxKind kind, const QString& channelName, int theMax, int theMin,
                               int stepOffset, int fixtureOffset) {
    ShapeEngine& e = engine();
    ensureStepsForSelection();
    ShiftTxt->setText(QString::number(stepOffset));
    Offset2->setText(QString::number(fixtureOffset));
    Offsettxt->setText(QString::number(fixtureOffset));
    e.fxChannelName = channelName;
    Combo1->setCurrentText(channelName);
    myDialog::myLoadMode = 1;
    const Multipliers m = fxMultipliers(kind);
    if (m.setsPanFunction) e.panUsesSine = m.panUsesSine;
    myDialog::multiplyer = m.mult;
    myDialog::multplyer1 = m.mult1;
    myDialog& dialog = myDialog::instance();
    // The callers pass their lowest level second: it lands in Min Value.
    dialog.sldrX->setValue(theMin);
    dialog.sldrY->setValue(theMax);
    dialog.createShape(QString());
    // Brings the offsets written to the boxes at the top into the engine. It has to run before
    // newShiftShape(), which is not given them as arguments.
    readInputs();
    e.newShiftShape(e.fxChannelName.trimmed(), false);
}

void ShapeGeneratorWin::loadShapeMenu(bool append) {
    dialogFileShapes& chooser = dialogFileShapes::instance();
    // Stored on the chooser before it is shown, since the same chooser serves both menu entries
    // and would otherwise keep the choice of the previous one.
    chooser.myAppend = append;
    chooser.show();
    Formontop::setFormOnTop(chooser, Formontop::HWND_TOPMOST);
}

void ShapeGeneratorWin::saveShapeMenu() {
    // The empty name makes the save ask for a file. Cancelling, an empty selection or a failed
    // write return false, and the chooser's pictures are then left alone.
    if (saveCurrentShapeFunction(engine(), QString())) dialogFileShapes::refreshPictures();
}

// ---- the channel list and the colour and channel effects ----

void ShapeGeneratorWin::getCHannelsForSelectedFixtures() {
    if (!isVisible()) return;
    try {
        ShapeEngine& e = engine();
        QVector<int> fixtures;
        for (int f = 1; f <= ZLC1::numberOfFixtures; ++f)
            if (e.chase().stageSelected(f)) fixtures.append(f);
        // The count is refreshed along with the list, so engine code that reads it sees the
        // selection as of this call.
        e.selectedFixtureCount = fixtures.size();
        cmbChannelList->clear();
        cmbChannelList->addItems(channelsCommonTo(fixtures));
        // Adding items to an empty combo box selects the first one and overwrites the edit text,
        // so the engine's channel name is put back afterwards. fillValueLists() comes last because
        // it reads that text.
        cmbChannelList->setEditText(e.fxChannelName);
        fillValueLists();
    } catch (const std::exception& ex) {
        host::msgBox(QStringLiteral("Error in getChannelsForSelectedFixtures: ") + describe(ex));
    }
}

// The fx functions work on a state of their own: it is loaded from the engine first and handed
// back afterwards. Without the second step the engine would miss what the effect changed.
void ShapeGeneratorWin::createFX(int sizeX, int sizeY, int mult, int mult1, const QString& channelName) {
    fxStateFromEngine();
    fx::createFX(sizeX, sizeY, mult, mult1, channelName);
    fxStateToEngine();
}

// Offers the value names shared for the chosen channel and preselects the first two, so that the
// chase has two different ends. With a single name, Value 2 falls back to "0" instead of repeating
// Value 1; with none, Value 1 is left empty.
void ShapeGeneratorWin::fillValueLists() {
    const QStringList names = fx::sharedValueNames(cmbChannelList->currentText());
    cmbValue1->clear();
    cmbValue2->clear();
    cmbValue1->addItems(names);
    cmbValue2->addItems(names);
    if (!names.isEmpty()) cmbValue1->setCurrentIndex(0);
    if (names.size() < 2)
        cmbValue2->setEditText(QStringLiteral("0"));
    else
        cmbValue2->setCurrentIndex(1);
}

void ShapeGeneratorWin::createChannelChase() {
    fxStateFromEngine();
    const QString channel = cmbChannelList->currentText();
    fx::createChannelChase(channel, {cmbValue1->currentText(), cmbValue1->isEnabled()},
                           {cmbValue2->currentText(), cmbValue2->isEnabled()});
    fxStateToEngine();
    // Only after the state is back in the engine do the From and To boxes show the step range the
    // chase was created with.
    updateMyStepRange();
}

} // namespace effects
