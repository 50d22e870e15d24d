/*
 * Runs a channel effect when its button is clicked and runs it again when a level or an offset
 * changes. Control passes through runEffect, which calls the matching generator, marks the button
 * and sends an event to the current playback. Which effect is active is kept nowhere but in the
 * colour of the buttons: highlightFxButton paints it and reapplyActiveFx looks for it. setFXData
 * supplies the channel name that the generators and the event use.
 */
#include "effects/frmFX.h"

#include "core/Formontop.h"
#include "core/ZLC1.h"
#include "core/services/EffectGenerators.h"
#include "core/services/StagePlot.h"
#include "effects/EffectsUi.h"
#include "playback/frame/PlaybackRouting.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>

namespace {
// The value active is more than a look: reapplyActiveFx takes the effect button with this colour
// as the running effect, so no other effect button may be painted with it.
constexpr int dark = 0x404040, active = 0, designButton = 0x808080, designCaption = 0xC0C0C0;

QLabel* label(QWidget* parent, const QString& name, const QString& text, bool grey = false) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    l->setStyleSheet(QStringLiteral("color:%1;font:8pt Arial")
                         .arg(grey ? QStringLiteral("#a0a0a0") : QStringLiteral("white")));
    return l;
}
} // namespace

frmFX& frmFX::instance() {
    static frmFX* w = new frmFX;
    return *w;
}

frmFX::frmFX() : QWidget(nullptr, Qt::Tool) {
    setObjectName(QStringLiteral("frmFX"));
    setWindowTitle(QStringLiteral("Channel FX"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("frmFX{background:#404040}"));
    auto* grid = new QGridLayout(this);
    lstChannels = effects::ui::button(this, QStringLiteral("lstChannels"), QStringLiteral("ChannelList"));
    effects::ui::paint(lstChannels, designCaption);
    lstChannels->setMinimumHeight(28);
    grid->addWidget(lstChannels, 0, 0, 1, 6);
    // Each entry points at the member that receives the new button. The name becomes the object
    // name and is also the key that runEffect compares, so the two must agree.
    const struct {
        QPushButton** b;
        const char* name;
        const char* caption;
    } effectButtons[] = {{&cmdSine, "cmdSine", "Sine"},    {&cmdCoSine, "cmdCoSine", "Co-Sine"},
                         {&cmdWave, "cmdWave", "Wave 1"},  {&cmdWave2, "cmdWave2", "Wave 2"},
                         {&cmdChase, "cmdChase", "Chase"}, {&cmdChaseRandom, "cmdChaseRandom", "Rnd Chase"}};
    int col = 0;
    for (const auto& e : effectButtons) {
        *e.b = effects::ui::button(this, QLatin1String(e.name), QLatin1String(e.caption));
        effects::ui::paint(*e.b, designButton);
        (*e.b)->setMinimumHeight(30);
        grid->addWidget(*e.b, 1, col++);
        const QString name = QLatin1String(e.name);
        connect(*e.b, &QPushButton::clicked, this, [this, name] { runEffect(name); });
    }
    connect(cmdChase, &QPushButton::released, this, [this] { reapplyActiveFx(); });
    sldrMin = new QSlider(Qt::Horizontal, this);
    sldrMax = new QSlider(Qt::Horizontal, this);
    sldrMin->setObjectName(QStringLiteral("sldrMin"));
    sldrMax->setObjectName(QStringLiteral("sldrMax"));
    for (QSlider* s : {sldrMin, sldrMax})
        s->setRange(0, 255);
    // The starting values of sliders and offsets are set before the signals are connected, so
    // building the window runs no effect.
    sldrMax->setValue(255);
    lblMin = label(this, QStringLiteral("lblMin"), QStringLiteral("0 - MIN"));
    lblMax = label(this, QStringLiteral("lblMax"), QStringLiteral("255-MAX"));
    grid->addWidget(sldrMin, 2, 0, 1, 5);
    grid->addWidget(lblMin, 2, 5);
    grid->addWidget(sldrMax, 3, 0, 1, 5);
    grid->addWidget(lblMax, 3, 5);
    UpDown = new QSpinBox(this);
    udFixtureOffset = new QSpinBox(this);
    for (QSpinBox* s : {UpDown, udFixtureOffset}) {
        s->setRange(0, 99);
        s->setValue(1);
    }
    // The offset labels are read back as numbers by runEffect, so their first text has to match
    // the 1 set in the spin boxes.
    lblStepOffset = label(this, QStringLiteral("lblStepOffset"), QStringLiteral("1"));
    lblFixtureOffset = label(this, QStringLiteral("lblFixtureOffset"), QStringLiteral("1"));
    grid->addWidget(label(this, QString(), QStringLiteral("Step Offset")), 4, 0);
    grid->addWidget(lblStepOffset, 4, 1);
    grid->addWidget(UpDown, 4, 2);
    grid->addWidget(label(this, QString(), QStringLiteral("Fixture Offset")), 4, 3);
    grid->addWidget(lblFixtureOffset, 4, 4);
    grid->addWidget(udFixtureOffset, 4, 5);
    auto* hint =
        label(this, QStringLiteral("lblBestResults"),
              QStringLiteral("For best results create sequence first(movement, rgb chase, etc...), then "
                             "apply chase-fx last."),
              true);
    hint->setWordWrap(true);
    grid->addWidget(hint, 5, 0, 1, 6);
    connect(sldrMin, &QSlider::sliderMoved, this,
            [this](int v) { lblMin->setText(QString::number(v) + QStringLiteral("-MIN")); });
    connect(sldrMax, &QSlider::sliderMoved, this,
            [this](int v) { lblMax->setText(QString::number(v) + QStringLiteral("-MAX")); });
    // Slider tracking is on by default, so valueChanged comes throughout a drag. With an effect
    // active, each change runs it again and sends another event.
    connect(sldrMin, &QSlider::valueChanged, this, [this] { reapplyActiveFx(); });
    connect(sldrMax, &QSlider::valueChanged, this, [this] { reapplyActiveFx(); });
    connect(UpDown, &QSpinBox::valueChanged, this, [this](int v) {
        // The label must be set before the effect runs again, because runEffect takes the offset
        // from the label and not from the spin box.
        lblStepOffset->setText(QString::number(v));
        reapplyActiveFx();
    });
    connect(udFixtureOffset, &QSpinBox::valueChanged, this, [this](int v) {
        lblFixtureOffset->setText(QString::number(v));
        reapplyActiveFx();
    });
    resize(356, 222); // 5340 x 3330 twips
}

// The channel button is in this list although it starts no effect: highlightFxButton darkens it
// with the others, and reapplyActiveFx has to leave it out.
QList<QPushButton*> frmFX::buttons() const {
    return {lstChannels, cmdSine, cmdCoSine, cmdWave, cmdWave2, cmdChase, cmdChaseRandom};
}

// Only stores and shows the name. An active effect stays marked and works on the new channel from
// the next slider or offset change.
void frmFX::setFXData(const QString& theName) {
    fxChannel = theName;
    lstChannels->setText(theName);
}

// An unknown name returns before the window, the buttons or the playback are touched. The two
// levels are passed on as they stand, even when the low one is above the high one.
void frmFX::runEffect(const QString& name) {
    const int lo = sldrMin->value(), hi = sldrMax->value();
    const int s = lblStepOffset->text().toInt(), f = lblFixtureOffset->text().toInt();
    auto& fx = services::effectGenerators();
    bool topMost = true;
    if (name == QLatin1String("cmdSine")) {
        fx.makeSineFX(fxChannel, lo, hi, s, f);
    } else if (name == QLatin1String("cmdCoSine")) {
        fx.makeCoSineFX(fxChannel, lo, hi, s, f);
    } else if (name == QLatin1String("cmdWave")) {
        fx.makeWaveFX(fxChannel, lo, hi, s, f);
        topMost = false;
    } else if (name == QLatin1String("cmdWave2")) {
        fx.makeWave2FX(fxChannel, lo, hi, s, f);
        topMost = false;
    } else if (name == QLatin1String("cmdChase") || name == QLatin1String("cmdChaseRandom")) {
        // Both chases share one generator, and the last argument selects the random order. Here
        // the levels come before the channel name, unlike in the calls above.
        fx.createFxChase(lo, hi, fxChannel, s, f, name == QLatin1String("cmdChaseRandom"));
    } else {
        return;
    }
    // The two waves skip this step, which leaves the window's level and madeTopMost as the effect
    // before them set them.
    if (topMost) {
        Formontop::setFormOnTop(*this, Formontop::HWND_TOPMOST);
        madeTopMost = true;
    }
    highlightFxButton(name);
    recordFxEvent(lo, hi, s);
}

void frmFX::highlightFxButton(const QString& name) {
    for (QPushButton* b : buttons())
        effects::ui::paint(b, b->objectName() == name ? active : dark);
}

// At most one effect button has the active colour, since highlightFxButton darkens all those whose
// name differs. Before the first effect none has it, and nothing happens. The loop must end after
// the call, because runEffect repaints the buttons being searched.
void frmFX::reapplyActiveFx() {
    for (QPushButton* b : buttons())
        if (b != lstChannels && effects::ui::colourOf(b) == active) {
            runEffect(b->objectName());
            return;
        }
}

// The event has no fields of its own for levels, so they travel in the size fields: levels 20 and
// 200 with step offset 3 become theXSize 20, theYSize 200 and shapeOffset 3. The fixtures are
// those selected at the moment of the call.
void frmFX::recordFxEvent(int lo, int hi, int stepOffset) {
    playback::clsEvent e;
    e.eventStepNumber = 1;
    e.eventName = fxChannel;
    e.eventType = QStringLiteral("FX");
    e.shapeOffset = stepOffset;
    e.theXSize = lo;
    e.theYSize = hi;
    e.setEventFixtureNumbers(services::stagePlot().returnFixtureSelectList());
    frame::routes().sendEventToPlayback(ZLC1::currentPlayback, e);
}
