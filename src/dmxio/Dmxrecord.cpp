/*
 * Builds the one DMX recording window and turns its edits into the ZLC1 recording settings. An
 * accepted channel edit goes into ZLC1 and then through Form_Load, which refills the fields and
 * the offset list from there, so ZLC1 holds the values and the widgets show them. loading_ keeps
 * that refill from coming back in as user edits. Command1_MouseDown switches the interfaces
 * between input and output, and ZLC1::recordStopped tells which is in force.
 */
#include "dmxio/Dmxrecord.h"

#include "core/ZLC1.h"
#include "core/services/PlaybackFrame.h"
#include "dmxio/DmxMain.h"
#include "dmxio/clsKestromDongle.h"
#include "platform/Dialogs.h"
#include "platform/Numeric.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace {
void setTick(bool on) {
    services::playbackFrame().setTickEnabled(on);
}
// The flag is stored inverted: 0 while recording runs, 1 when it is stopped.
void setRecording(bool on) {
    ZLC1::recordStopped = on ? 0 : 1;
}
} // namespace

// Made on first use and kept from then on; the QApplication must exist before the first call.
Dmxrecord& Dmxrecord::instance() {
    static Dmxrecord* w = new Dmxrecord;
    return *w;
}

Dmxrecord::Dmxrecord() : QWidget(nullptr, Qt::Tool | Qt::MSWindowsFixedSizeDialogHint) {
    setObjectName(QStringLiteral("Dmxrecord"));
    setWindowTitle(QStringLiteral("DMX Record"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::black);
    setPalette(pal);
    auto* grid = new QGridLayout(this);
    const char* texts[] = {"Start Recording at Channel", "Stop Recording at Channel",
                           "Offset record at channel?", "Record Start Channel w/ offset     = ", ""};
    for (int i = 0; i < 5; ++i) {
        Label1[i] = new QLabel(QString::fromLatin1(texts[i]), this);
        Label1[i]->setStyleSheet(
            i == 0 || i == 2 ? QStringLiteral("color: palette(highlighted-text); background: red;")
                             : QStringLiteral("color: palette(highlighted-text); background: black;"));
    }
    // Set before the signals are connected, so this text starts no Text1_Change; Form_Load puts in
    // the ZLC1 value at the end.
    Text1[0] = new QLineEdit(QStringLiteral("1"), this);
    Text1[0]->setToolTip(QStringLiteral("Start recording from this dmx channel."));
    Text1[1] = new QLineEdit(QStringLiteral("512"), this);
    Text1[1]->setToolTip(QStringLiteral("The last channel to record."));
    offsetlist = new QListWidget(this);
    offsetlist->addItem(QStringLiteral("0"));
    offsetlist->setToolTip(QStringLiteral("Where to offset the dmx data. For example, say you start "
                                          "recording from channel 20 to 30. The offset of "
                                          "-19 would move the data from channel 1 to 10."));
    Command1 = new QPushButton(QStringLiteral("Start Recording"), this);
    Command1->setToolTip(QStringLiteral("Start Recording Data."));
    Command1->setAutoFillBackground(true);
    Command2 = new QPushButton(QStringLiteral("Close"), this);
    Command2->setToolTip(QStringLiteral("Stop Recording and close window."));
    grid->addWidget(Label1[0], 0, 0);
    grid->addWidget(Text1[0], 0, 1);
    grid->addWidget(Label1[1], 1, 0);
    grid->addWidget(Text1[1], 1, 1);
    grid->addWidget(Label1[2], 2, 0);
    grid->addWidget(offsetlist, 2, 1);
    grid->addWidget(Label1[3], 3, 0);
    grid->addWidget(Label1[4], 3, 1);
    grid->addWidget(Command1, 4, 0);
    grid->addWidget(Command2, 4, 1);
    resize(265, 179); // 3975 by 2685 twips
    for (int i = 0; i < 2; ++i)
        connect(Text1[i], &QLineEdit::textChanged, this, [this, i](const QString& t) { Text1_Change(i, t); });
    connect(offsetlist, &QListWidget::itemClicked, this, [this] { offsetlist_Click(); });
    connect(offsetlist, &QListWidget::currentRowChanged, this, [this] { offsetlist_Click(); });
    connect(Command1, &QPushButton::pressed, this, [this] { Command1_MouseDown(); });
    connect(Command2, &QPushButton::clicked, this, [this] { close(); });
    Form_Load();
}

bool Dmxrecord::recording() const {
    return ZLC1::recordStopped == 0;
}

void Dmxrecord::showOffset() {
    Label1[4]->setText(QString::number(ZLC1::recordOffset + ZLC1::recordStartChannel));
}

// Offers only offsets that keep the range within the channels. With start 20, stop 30 and 512
// channels the list holds 0, -1 to -19 and 1 to 482, since 20 - 19 = 1 and 30 + 482 = 512.
void Dmxrecord::Form_Load() {
    // setText() and setCurrentItem() emit signals bound to this window's handlers; without the
    // flag the refill would call itself again through Text1_Change.
    loading_ = true;
    offsetlist->clear();
    offsetlist->addItem(QStringLiteral("0"));
    for (long i = 1; i <= ZLC1::recordStartChannel - 1; ++i)
        offsetlist->addItem(QString::number(-i));
    for (long i = 1; i <= ZLC1::numberOfChannels - ZLC1::recordStopChannel; ++i)
        offsetlist->addItem(QString::number(i));
    Text1[0]->setText(QString::number(ZLC1::recordStartChannel));
    Text1[1]->setText(QString::number(ZLC1::recordStopChannel));
    const auto found = offsetlist->findItems(QString::number(ZLC1::recordOffset), Qt::MatchExactly);
    if (!found.isEmpty()) offsetlist->setCurrentItem(found.first());
    showOffset();
    loading_ = false;
}

void Dmxrecord::offsetlist_Click() {
    if (loading_) return;
    QListWidgetItem* it = offsetlist->currentItem();
    if (!it || it->text().isEmpty()) return;
    ZLC1::recordOffset = platform::checkedInt16(static_cast<long long>(platform::val(it->text())));
    showOffset();
}

void Dmxrecord::Text1_Change(int index, const QString& text) {
    if (loading_) return;
    // Command1_MouseDown is a toggle, so this stops a running recording, even when the new text is
    // then rejected.
    if (recording()) Command1_MouseDown();
    const double v = platform::val(text);
    // Each keystroke comes through here, so unfinished numbers are passed over without a message.
    // With start 20, typing 30 into the stop field first gives 3, which is not above 20; only 30
    // is stored.
    const bool inRange = index == 0 ? (v > 0 && v < 513) : (v > 0 && v < 513 && v > ZLC1::recordStartChannel);
    if (!inRange) return;
    // Catches values that are in range but not whole, such as 1.5.
    if (!platform::isNumeric(text) || v != std::floor(v)) {
        platform::msgBox(QStringLiteral("Please Enter a valid Channel Number"));
        return;
    }
    if (index == 0)
        ZLC1::recordStartChannel = static_cast<qint32>(v);
    else
        ZLC1::recordStopChannel = static_cast<qint32>(v);
    Form_Load();
}

void Dmxrecord::Command1_MouseDown() {
    QPalette bp = Command1->palette();
    auto& interfaces = DmxMain::dmxDongleCollection();
    // Stopping clears the recording flag before the interfaces are reopened; starting sets it
    // after they have been switched.
    if (recording()) {
        bp.setColor(QPalette::Button, palette().color(QPalette::Button));
        Command1->setPalette(bp);
        Command1->setText(QStringLiteral("Start Recording"));
        setRecording(false);
        // The interfaces go back to output with the end of the recording.
        for (size_t k = 0; k < interfaces.size(); ++k) {
            clsKestromDongle* d = interfaces[k].get();
            DmxMain::currentDmxClass = d;
            d->Class_Terminate();
            // The index passed here counts from 0, unlike dongleAt(), which counts from 1.
            d->openPort(static_cast<long>(k));
            d->myReadMode = false;
        }
        return;
    }
    // Declared before the tick is switched off, so the tick comes back on however the function is
    // left, also when an interface throws. The tick is therefore held only for the switch-over
    // below.
    struct TickBack {
        ~TickBack() { setTick(true); }
    } tickBack;
    setTick(false);
    bp.setColor(QPalette::Button, Qt::red);
    Command1->setPalette(bp);
    Command1->setText(QStringLiteral("Stop Recording"));
    for (size_t k = 0; k < interfaces.size(); ++k) {
        clsKestromDongle* d = interfaces[k].get();
        DmxMain::currentDmxClass = d;
        d->Class_Terminate();
        d->openPort(static_cast<long>(k));
        d->pleaseSleep(2000);
        d->switchToReadMode();
    }
    // Reached only when no interface threw, so recording() does not turn true after a switch-over
    // that was broken off.
    setRecording(true);
}
