/*
 * Shows one patched fixture's details in a single shared window and hands most edits to other
 * parts of the program. A caller gets the window from instance(), fills the public my... fields
 * and then calls showDetails(), which turns them into label texts and switch positions. Renaming,
 * profile editing and readdressing are forwarded at once. A new fixture number is only noted while
 * the window is open: the spin box sets a flag, and closing asks the user before
 * applyFixtureRenumber() exchanges the two fixtures' data. Closing hides the window and does not
 * delete it, so its fields and controls keep their state between uses.
 */
#include "patch/frmFixtureProperties.h"

#include "core/AppLog.h"
#include "core/ErrorReport.h"
#include "core/ZLC1.h"
#include "core/services/Programmer.h"
#include "patch/NewWhat.h"
#include "patch/PatchMap.h"
#include "platform/Colour.h"
#include "platform/Dialogs.h"
#include "platform/Numeric.h"
#include "platform/Twips.h"

#include <QCloseEvent>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

using namespace ZLC1;

namespace {

// Created by the first instance() call and then reused; exists() lets a caller test for it without
// creating it.
frmFixtureProperties* theDialog = nullptr;

// Adding 0.5 before the cut to int rounds positive sizes to the nearest pixel: at 15 twips per
// pixel, 100 twips is 6.67 and becomes 7.
int px(double twips) {
    return int(twips / platform::screenTwipsPerPixelX() + 0.5);
}

// All in twips. The width is also the distance between neighbouring switches, and the last two are
// the knob's top edge when on and when off.
constexpr int kKnobWidth = 225, kKnobHeight = 195, kKnobOn = 125, kKnobOff = 400;

} // namespace

// Builds the controls once, with the layout given in twips and converted by px(). The fixture's
// values come later, from showDetails().
frmFixtureProperties::frmFixtureProperties() : QWidget(nullptr) {
    setObjectName(QStringLiteral("frmFixtureProperties"));
    setWindowTitle(QStringLiteral("Fixture Properties"));
    setWindowFlags(Qt::Tool | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, platform::toQColor(0x404040));
    pal.setColor(QPalette::WindowText, Qt::white);
    setPalette(pal);
    setFixedSize(px(5400), px(4300));

    auto label = [this](QRect r) {
        auto* l = new QLabel(this);
        l->setGeometry(r);
        return l;
    };
    lblFixturealias = label(QRect(px(120), px(120), px(5100), px(360)));
    QFont alias(QStringLiteral("Arial"), 12);
    alias.setBold(true);
    lblFixturealias->setFont(alias);
    lblFixturealias->setToolTip(QStringLiteral("Click here to rename Fixture"));
    // A QLabel has no clicked signal, so mouse releases on the clickable labels are caught in
    // eventFilter().
    lblFixturealias->installEventFilter(this);
    lblFixtureName = label(QRect(px(120), px(540), px(5100), px(300)));
    lblFixtureName->setToolTip(QStringLiteral("Fixture Profile Definition"));
    lblFixtureName->installEventFilter(this);
    lblFixtureNumber = label(QRect(px(120), px(900), px(2400), px(300)));
    lblFixtureChannelsUsed = label(QRect(px(120), px(1260), px(2400), px(300)));

    txtNewFixtureNumber = new QLineEdit(QStringLiteral("1"), this);
    txtNewFixtureNumber->setReadOnly(true);
    txtNewFixtureNumber->setGeometry(px(2600), px(900), px(900), px(300));
    udChangeFixtureNumber = new QSpinBox(this);
    udChangeFixtureNumber->setGeometry(px(3520), px(900), px(300), px(300));
    // Until showDetails() raises the maximum to the number of fixtures, 1 is the only number that
    // can be chosen.
    udChangeFixtureNumber->setRange(1, 1);
    const QString tip =
        QStringLiteral("Change the fixture number here, will effect presets and the order in which FX "
                       "are executed. ADVANCED USERS ONLY.");
    txtNewFixtureNumber->setToolTip(tip);
    udChangeFixtureNumber->setToolTip(tip);
    connect(udChangeFixtureNumber, &QSpinBox::valueChanged, this, [this] { udChangeFixtureNumber_Change(); });

    lblStartChannel = label(QRect(px(120), px(1680), px(5100), px(330)));
    QFont start(QStringLiteral("Arial"), 11);
    start.setBold(true);
    lblStartChannel->setFont(start);
    lblStartChannel->setToolTip(QStringLiteral("Click here to Change Starting Address"));
    lblStartChannel->installEventFilter(this);
    cmdStartChannel = new QPushButton(this);
    cmdStartChannel->setGeometry(px(120), px(2100), px(5100), px(400));
    cmdStartChannel->setToolTip(lblStartChannel->toolTip());
    connect(cmdStartChannel, &QPushButton::clicked, this, [this] { cmdStartChannel_Click(); });

    frmDipSwitch = new QFrame(this);
    frmDipSwitch->setGeometry(px(120), px(2640), px(3000), px(1200));
    frmDipSwitch->setAutoFillBackground(true);
    QPalette grey = frmDipSwitch->palette();
    grey.setColor(QPalette::Window, QColor(0xC0, 0xC0, 0xC0));
    grey.setColor(QPalette::WindowText, Qt::black);
    frmDipSwitch->setPalette(grey);
    auto* on = new QLabel(QStringLiteral("On"), frmDipSwitch);
    on->setGeometry(px(2600), px(120), px(360), px(240));
    auto* off = new QLabel(QStringLiteral("Off"), frmDipSwitch);
    off->setGeometry(px(2600), px(420), px(360), px(240));
    // Entry 0 is a hidden placeholder, so that the index of each later entry equals its switch
    // number.
    switches.push_back(makeSwitch());
    for (QWidget* w : {static_cast<QWidget*>(switches[0].slot), static_cast<QWidget*>(switches[0].knob),
                       static_cast<QWidget*>(switches[0].lblDipNumber)})
        w->hide();
}

// The parts are children of frmDipSwitch, which owns them. They come back without a position, and
// the caller places and shows them.
frmFixtureProperties::DipSwitch frmFixtureProperties::makeSwitch() {
    DipSwitch s;
    s.slot = new QFrame(frmDipSwitch);
    s.slot->setStyleSheet(QStringLiteral("background-color: black; border: 1px solid grey;"));
    s.slot->resize(px(240), px(510));
    s.knob = new QFrame(frmDipSwitch);
    s.knob->setStyleSheet(QStringLiteral("background-color: white;"));
    s.knob->resize(px(kKnobWidth), px(kKnobHeight));
    s.lblDipNumber = new QLabel(frmDipSwitch);
    s.lblDipNumber->resize(px(200), px(240));
    return s;
}

frmFixtureProperties& frmFixtureProperties::instance() {
    if (!theDialog) {
        theDialog = new frmFixtureProperties;
    }
    return *theDialog;
}

bool frmFixtureProperties::exists() {
    return theDialog != nullptr;
}

// The knob's height is the only record of the switch state, so this must compare with the same
// px(kKnobOn) that showDetails() moves it to. Index 0, the placeholder, and indexes past the end
// count as off.
bool frmFixtureProperties::switchOn(int i) const {
    if (i < 1 || i >= int(switches.size())) return false;
    return switches[size_t(i)].knob->y() == px(kKnobOn);
}

// Rebuilds the nine switches and refreshes the texts from the my... fields. It replaces the
// absolute myStartChannel with the channel inside its universe, so the caller must fill in the
// absolute number again before another call.
void frmFixtureProperties::showDetails() {
    try {
        // DipSwitch holds plain pointers, so shrinking the vector would not remove the old widgets
        // from the frame. They are deleted first, and entry 0 stays.
        for (size_t i = 1; i < switches.size(); ++i) {
            delete switches[i].slot;
            delete switches[i].knob;
            delete switches[i].lblDipNumber;
        }
        switches.resize(1);
        for (int i = 1; i <= 9; ++i) {
            DipSwitch s = makeSwitch();
            // Switch 1 starts at 225 * 1 + 100 = 325 twips and switch 9 at 2125, which leaves room
            // for the On and Off labels at 2600.
            const int knobLeft = kKnobWidth * i + 100;
            s.knob->move(px(knobLeft), px(kKnobOff));
            s.slot->move(px(knobLeft - 10), px(110));
            s.lblDipNumber->move(px(knobLeft + 75), px(700));
            s.lblDipNumber->setText(QString::number(i));
            s.knob->raise();
            // Children added to a parent that is already visible stay hidden until they are shown
            // explicitly.
            for (QWidget* w : {static_cast<QWidget*>(s.slot), static_cast<QWidget*>(s.knob),
                               static_cast<QWidget*>(s.lblDipNumber)})
                w->show();
            switches.push_back(s);
        }
        // Channels count from 1, hence the - 1 before dividing. With a universeSize of 512,
        // channel 512 is universe 1 channel 512, and 513 gives u = 512 / 512 + 1 = 2 and c = 513 -
        // 512 = 1.
        const long s = myStartChannel;
        const long u = (s - 1) / patchmap::universeSize + 1;
        const long c = s - (u - 1) * patchmap::universeSize;
        displayUniverse_ = u;
        myStartChannel = c;
        lblFixturealias->setText(myFixtureName);
        lblFixtureName->setText(myFixtureProfileClass);
        const QString where = QStringLiteral("Start Channel: ") + QString::number(c) +
                              QStringLiteral("   Universe: ") + QString::number(u);
        lblStartChannel->setText(where);
        cmdStartChannel->setText(where);
        lblFixtureNumber->setText(QStringLiteral("Fixture Number:  ") + QString::number(myFixtureNumber));
        lblFixtureChannelsUsed->setText(QStringLiteral("Channels Used:  ") + myChannelUsed);
        for (int i = 1; i <= 9; ++i)
            switches[size_t(i)].knob->move(switches[size_t(i)].knob->x(),
                                           px(patchmap::dipSwitchOn(qint32(c), i) ? kKnobOn : kKnobOff));
        // Lowering the maximum can clamp the current value and emit valueChanged, which would mark
        // the fixture number as changed by the user.
        const QSignalBlocker quiet(udChangeFixtureNumber);
        udChangeFixtureNumber->setMaximum(std::max<int>(1, numberOfFixtures));
    } catch (const std::exception& e) {
        writeAppLog(QStringLiteral(" Error in showDetails: ") + errorText(e));
    }
}

void frmFixtureProperties::lblFixturealias_Click() {
    services::programmer().renamefixture_Click();
}

void frmFixtureProperties::lblFixtureName_Click() {
    services::programmer().clkEditFixtureDefinition_Click();
}

// Reached from the button and from the start channel label. It relies on showDetails() having
// split the address, because channel and universe are passed separately.
void frmFixtureProperties::cmdStartChannel_Click() {
    NewWhat& nw = NewWhat::instance();
    nw.load();
    qint32 theStart = qint32(myStartChannel);
    qint32 theEnd = theStart + platform::toInt32(platform::val(myChannelUsed));
    qint32 theUniverse = qint32(displayUniverse_);
    nw.setStartEnd(theStart, theEnd, theUniverse);
    nw.myState = 1;
    // hide() sends no close event, so Form_QueryUnload() does not run here and a chosen fixture
    // number stays pending.
    hide();
    nw.displayChannelBoxes();
    nw.show();
    nw.Form_Activate();
}

// Nothing is renumbered yet. The text box holds the number that applyFixtureRenumber() will read,
// and the flag makes closing ask; going back to the first value does not clear it.
void frmFixtureProperties::udChangeFixtureNumber_Change() {
    txtNewFixtureNumber->setText(QString::number(udChangeFixtureNumber->value()));
    fixtureNumberChanged_ = true;
}

// Exchanges fixture myFixtureNumber with the fixture that holds the chosen number, so no other
// fixture's number moves.
void frmFixtureProperties::applyFixtureRenumber() {
    try {
        const long m = myFixtureNumber;
        const long n = platform::toInt32(platform::val(txtNewFixtureNumber->text()));
        // Both numbers are checked before the first exchange, so a bad one ends in the log with no
        // array half changed.
        if (!fixtureName.inRange(m) || !fixtureName.inRange(n)) platform::raise(platform::ErrSubscript);
        if (fixtureIsMatrix(n) == QLatin1String("YesMatrix")) return;
        // A fixture finds its start channel (and from it its profile and
        // roles) by the name written there. The numbers keep their channels,
        // so the names at the two start channels change places with the
        // fixtures' names.
        const qint32 startM = fixtureStartChannel(m), startN = fixtureStartChannel(n);
        auto carriesName = [](qint32 start, const QString& name) {
            return start > 0 && channelFixtureName.inRange(start) &&
                   channelFixtureName(start).trimmed() == name.trimmed();
        };
        // Also decided before the swap, against the old names. A channel that does not carry its
        // fixture's name is left as it is.
        const bool relinkM = carriesName(startM, fixtureName(m));
        const bool relinkN = carriesName(startN, fixtureName(n));
        std::swap(fixtureName(m), fixtureName(n));
        // With 1 "Spot" at channel 1 and 3 "Wash" at channel 20, fixture 1 is now "Wash" and
        // channel 1 is given that name, while channel 20 becomes "Spot".
        if (relinkM) channelFixtureName(startM) = fixtureName(m);
        if (relinkN) channelFixtureName(startN) = fixtureName(n);
        // Icon place, layer and 3D position travel with the name, so each fixture stays where it
        // was on the plot under its new number.
        SwapArrayElements(fixtureIconX, m, n);
        SwapArrayElements(fixtureIconY, m, n);
        SwapArrayElements(fixtureLayer, m, n);
        SwapArrayElements(fixture3dX, m, n);
        SwapArrayElements(fixture3dY, m, n);
        SwapArrayElements(fixture3dZ, m, n);
        patchmap::fixtureLayout(1);
        showChanged = true;
    } catch (const std::exception& e) {
        writeAppLog(QStringLiteral("Error changing fixture number:") + errorText(e));
    }
}

// The question appears only when the number was touched. Any answer but Yes drops the change, and
// the window closes either way.
void frmFixtureProperties::Form_QueryUnload() {
    if (fixtureNumberChanged_ &&
        platform::msgBox(
            QStringLiteral("Are you sure you would like to change the current fixtures fixture number, "
                           "this will effect how FX chases work as well as Presets."),
            platform::vbYesNo) == platform::vbYes)
        applyFixtureRenumber();
    fixtureNumberChanged_ = false;
    // The renumbering has already read the text box, so it can be reset now. Without the blocker,
    // setValue(1) could set the flag just cleared; as the handler is silenced, the text is reset
    // by hand.
    const QSignalBlocker quiet(udChangeFixtureNumber);
    udChangeFixtureNumber->setValue(1);
    txtNewFixtureNumber->setText(QStringLiteral("1"));
    closing_ = true;
    hide();
    closing_ = false;
}

// The event is refused so that Form_QueryUnload() alone decides what closing does.
void frmFixtureProperties::closeEvent(QCloseEvent* e) {
    e->ignore();
    Form_QueryUnload();
}

// Acts on the release of any mouse button and still passes the event on to the label.
bool frmFixtureProperties::eventFilter(QObject* watched, QEvent* e) {
    if (e->type() == QEvent::MouseButtonRelease) {
        if (watched == lblFixturealias) lblFixturealias_Click();
        if (watched == lblFixtureName) lblFixtureName_Click();
        if (watched == lblStartChannel) cmdStartChannel_Click();
    }
    return QWidget::eventFilter(watched, e);
}
