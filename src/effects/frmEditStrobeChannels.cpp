/*
 * Shows and edits the strobe settings of the current fixture's channels, writing each edit
 * straight into the strobe tables. displayStrobeChannels scans the fixture's channels and fills
 * the two lists, the two add menus and a vector of channel numbers beside each list. Every step
 * that turns a list row back into a channel relies on list and vector having the same order, so
 * both must change together. A click on a rate row sets selectedRateChannel, and the spin boxes
 * write their value to that channel. Typed text reaches the tables through the spin boxes too.
 */
#include "effects/frmEditStrobeChannels.h"

#include "core/ZLC1.h"
#include "core/services/StagePlot.h"
#include "platform/Dialogs.h"
#include "platform/InputCodes.h"
#include "platform/Numeric.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QSpinBox>
#include <QToolButton>
#include <exception>

using namespace ZLC1;

namespace {
// Compared with the result of platform::keyCodeOf, not with QKeyEvent::key(), where Qt::Key_Delete
// has a different value.
constexpr int deleteKey = 46;

QLabel* caption(QWidget* parent, const QString& text) {
    auto* l = new QLabel(text, parent);
    l->setStyleSheet(QStringLiteral("color:white;font:bold 8pt Arial"));
    return l;
}
} // namespace

// The window is created on the first call and kept through a plain pointer, so no destructor runs
// for it after the application object has gone at exit.
frmEditStrobeChannels& frmEditStrobeChannels::instance() {
    static frmEditStrobeChannels* w = new frmEditStrobeChannels;
    return *w;
}

frmEditStrobeChannels::frmEditStrobeChannels() : QWidget(nullptr, Qt::Tool) {
    setObjectName(QStringLiteral("frmEditStrobeChannels"));
    setWindowTitle(QStringLiteral("Strobe Properties For Fixture"));
    // A QWidget subclass paints the background of its style sheet only with this attribute set.
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("frmEditStrobeChannels{background:#404040}QListWidget,QLineEdit,QSpinBox,"
                                 "QToolButton{font:bold 8pt Arial}"));
    auto* grid = new QGridLayout(this);
    auto* explain =
        caption(this, QStringLiteral("The settings below show what channels will be affected by the "
                                     "Strobe Controller on the Main Controller Page"));
    explain->setObjectName(QStringLiteral("lblExplain"));
    explain->setWordWrap(true);
    explain->setAlignment(Qt::AlignCenter);
    explain->setFrameStyle(QFrame::Box);
    grid->addWidget(explain, 0, 0, 1, 4);
    grid->addWidget(caption(this, QStringLiteral("Strobe Rate Channels")), 1, 0, 1, 2);
    grid->addWidget(caption(this, QStringLiteral("Strobe Intensity Channels")), 1, 2, 1, 2);
    lstStrobeRate = new QListWidget(this);
    lstStrobeRate->setObjectName(QStringLiteral("lstStrobeRate"));
    lstStrobeIntensity = new QListWidget(this);
    lstStrobeIntensity->setObjectName(QStringLiteral("lstStrobeIntensity"));
    grid->addWidget(lstStrobeRate, 2, 0, 1, 2);
    grid->addWidget(lstStrobeIntensity, 2, 2, 3, 2);
    grid->addWidget(caption(this, QStringLiteral("Min.")), 3, 0);
    grid->addWidget(caption(this, QStringLiteral("Max.")), 3, 1);
    txtLow = new QLineEdit(QStringLiteral("0"), this);
    txtHigh = new QLineEdit(QStringLiteral("0"), this);
    UpDown1 = new QSpinBox(this);
    UpDown2 = new QSpinBox(this);
    txtLow->setObjectName(QStringLiteral("txtLow"));
    txtHigh->setObjectName(QStringLiteral("txtHigh"));
    for (QSpinBox* s : {UpDown1, UpDown2}) {
        s->setRange(0, 255);
        s->setButtonSymbols(QAbstractSpinBox::UpDownArrows);
        s->setMaximumWidth(18);
        // Hides the spin box's own editor so that only the arrows remain; the number is typed in
        // the text box beside them.
        s->findChild<QLineEdit*>()->setVisible(false);
    }
    auto* low = new QHBoxLayout;
    low->addWidget(txtLow);
    low->addWidget(UpDown1);
    auto* high = new QHBoxLayout;
    high->addWidget(txtHigh);
    high->addWidget(UpDown2);
    grid->addLayout(low, 4, 0);
    grid->addLayout(high, 4, 1);
    cmdAddRate = new QToolButton(this);
    cmdAddRate->setText(QStringLiteral("Add Rate Channel"));
    cmdAddIntensity = new QToolButton(this);
    cmdAddIntensity->setText(QStringLiteral("Add Intensity Chan."));
    rateMenu_ = new QMenu(this);
    intensityMenu_ = new QMenu(this);
    cmdAddRate->setMenu(rateMenu_);
    cmdAddIntensity->setMenu(intensityMenu_);
    for (QToolButton* b : {cmdAddRate, cmdAddIntensity}) {
        b->setPopupMode(QToolButton::InstantPopup);
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }
    grid->addWidget(cmdAddRate, 5, 0, 1, 2);
    grid->addWidget(cmdAddIntensity, 5, 2, 1, 2);
    connect(lstStrobeRate, &QListWidget::itemClicked, this, [this] { lstStrobeRate_Click(); });
    // textEdited comes only from typing, not from setText, so the code that fills the boxes for a
    // channel does not write the same numbers back.
    connect(txtLow, &QLineEdit::textEdited, this, [this] { rangeTyped(false); });
    connect(txtHigh, &QLineEdit::textEdited, this, [this] { rangeTyped(true); });
    connect(UpDown1, &QSpinBox::valueChanged, this, [this](int v) {
        // selectedRateChannel starts at 0, which is no channel, so the arrows write nothing until
        // a rate row has been chosen.
        if (selectedRateChannel >= 1 && selectedRateChannel <= numberOfChannels)
            strobeRateLow(selectedRateChannel) = v;
    });
    connect(UpDown2, &QSpinBox::valueChanged, this, [this](int v) {
        if (selectedRateChannel >= 1 && selectedRateChannel <= numberOfChannels)
            strobeRateHigh(selectedRateChannel) = v;
    });
    lstStrobeRate->installEventFilter(this);
    lstStrobeIntensity->installEventFilter(this);
    resize(360, 300);
    // Comes last because it fills the menus, lists and text boxes created above.
    displayStrobeChannels();
}

// Lists and number vectors are emptied together and refilled in one pass, so row n of a list
// stands for entry n of its vector. Clearing the menus also deletes their old actions, and with
// them the connections to the previous fixture's channels.
void frmEditStrobeChannels::displayStrobeChannels() {
    rateMenu_->clear();
    intensityMenu_->clear();
    lstStrobeRate->clear();
    lstStrobeIntensity->clear();
    rateChannelNumbers.clear();
    intensityChannelNumbers.clear();
    try {
        const long f = currentFixtureNumber;
        // Ends in the handler below, which shows the message; the lists and menus are already
        // empty by then and stay so.
        if (f < 1 || f > numberOfFixtures) platform::raise(platform::ErrSubscript);
        const long first = fixtureStartChannel(f);
        // The last channel is inclusive: a fixture starting at 11 that uses 4 channels covers 11
        // to 14. With no channels used, last lies below first and the loop does not run.
        const long last = first + lightClasses(fixtureLightClass(f)).ChannelsUsed - 1;
        for (long c = first; c <= last; ++c) {
            const QString name = channelProperty(c);
            connect(rateMenu_->addAction(name), &QAction::triggered, this,
                    [this, c, name] { addChannel(true, c, name); });
            connect(intensityMenu_->addAction(name), &QAction::triggered, this,
                    [this, c, name] { addChannel(false, c, name); });
            if (strobeRateChannel(c)) {
                lstStrobeRate->addItem(name);
                rateChannelNumbers.push_back(c);
                txtLow->setText(QString::number(strobeRateLow(c)));
                txtHigh->setText(QString::number(strobeRateHigh(c)));
            }
            if (strobeIntensityChannel(c)) {
                lstStrobeIntensity->addItem(name);
                intensityChannelNumbers.push_back(c);
            }
        }
        if (lstStrobeRate->count() > 0) {
            lstStrobeRate->setCurrentRow(0);
            lstStrobeRate->setCurrentRow(lstStrobeRate->count() - 1);
            // setCurrentRow does not emit itemClicked, so the handler is called directly. It makes
            // the last rate channel the selected one and shows its range.
            lstStrobeRate_Click();
        }
    } catch (const platform::Error& e) {
        platform::msgBox(QStringLiteral("Error Displaying Strobe Channels: ") + e.description() +
                         QLatin1Char(' ') + QString::number(e.number()));
    }
}

// Turns the current row into a channel through rateChannelNumbers. The check covers row -1, which
// means no current row, and a row without an entry in the vector.
void frmEditStrobeChannels::lstStrobeRate_Click() {
    const int n = lstStrobeRate->currentRow();
    if (n < 0 || n >= int(rateChannelNumbers.size())) return;
    selectedRateChannel = rateChannelNumbers[size_t(n)];
    txtLow->setText(QString::number(strobeRateLow(selectedRateChannel)));
    txtHigh->setText(QString::number(strobeRateHigh(selectedRateChannel)));
}

// Appends to the list and its vector in step, then sets the flag that displayStrobeChannels reads.
// The new row stands at the end until the next refill, which puts the rows in channel order.
void frmEditStrobeChannels::addChannel(bool rate, long channel, const QString& name) {
    QListWidget* list = rate ? lstStrobeRate : lstStrobeIntensity;
    list->addItem(name);
    (rate ? rateChannelNumbers : intensityChannelNumbers).push_back(channel);
    list->setCurrentRow(list->count() - 1);
    if (rate)
        strobeRateChannel(channel) = true;
    else
        strobeIntensityChannel(channel) = true;
}

void frmEditStrobeChannels::listKey(bool rate, int keyCode) {
    QListWidget* list = rate ? lstStrobeRate : lstStrobeIntensity;
    auto& numbers = rate ? rateChannelNumbers : intensityChannelNumbers;
    const int n = list->currentRow();
    if (keyCode == deleteKey && n >= 0 && n < int(numbers.size())) {
        // The channel number has to be read before its entry is erased below.
        const long c = numbers[size_t(n)];
        if (rate) {
            strobeRateLow(c) = 0;
            strobeRateHigh(c) = 0;
            strobeRateChannel(c) = false;
        } else {
            strobeIntensityChannel(c) = false;
        }
        strobePending(c) = false;
        numbers.erase(numbers.begin() + n);
        // takeItem only detaches the row and leaves its ownership to the caller, hence the delete.
        // The same index n was erased from the vector just before.
        delete list->takeItem(n);
    }
    displayStrobeChannels();
}

void frmEditStrobeChannels::rangeTyped(bool high) {
    // Fractions round half to even, so 12.5 gives 12 and 13.5 gives 14. A value of 0 is turned
    // away by the next test, while 0.3 passes it and rounds to 0.
    const double v = platform::val((high ? txtHigh : txtLow)->text());
    if (!(v > 0 && v < 256)) return;
    const long rounded = long(platform::roundHalfEven(v));
    // 255.5 and above round past the arrows' range and change nothing.
    if (rounded > 255) return;
    QSpinBox* arrows = high ? UpDown2 : UpDown1;
    // A spin box emits valueChanged only when its value changes, and choosing another rate row
    // does not move the arrows. If they still hold 40 from one channel and 40 is typed for the
    // next, the signal is sent by hand so that the second channel is written as well.
    if (arrows->value() == rounded) {
        emit arrows->valueChanged(int(rounded));
    } else {
        arrows->setValue(int(rounded));
    }
}

void frmEditStrobeChannels::showAtStagePlot() {
    const QRect stage = services::stagePlot().screenRect();
    // With an empty stage rectangle the window keeps its present position and is still shown.
    if (!stage.isEmpty()) move(stage.topLeft());
    show();
    raise();
}

bool frmEditStrobeChannels::eventFilter(QObject* o, QEvent* e) {
    if (e->type() == QEvent::KeyPress && (o == lstStrobeRate || o == lstStrobeIntensity)) {
        const auto* k = static_cast<QKeyEvent*>(e);
        listKey(o == lstStrobeRate, platform::keyCodeOf(k));
        // Delete is finished here and kept from the list; other keys go on to it after listKey has
        // run.
        return k->key() == Qt::Key_Delete;
    }
    return QWidget::eventFilter(o, e);
}
