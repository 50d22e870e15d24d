#include "dmxio/frmDmxTiming.h"

#include "dmxio/clsKestromDongle.h"
#include "platform/Dialogs.h"
#include "platform/Error.h"
#include "platform/Numeric.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QSpinBox>

namespace {
long boxValue(const QLineEdit* box) {
    const double v = platform::roundHalfEven(platform::val(box->text()));
    return static_cast<long>(std::clamp(v, -2147483648.0, 2147483647.0));
}
} // namespace

frmDmxTiming::frmDmxTiming(long activePort, clsKestromDongle* interfaceCls, QWidget* parent)
    : QWidget(parent, Qt::Window), myActivePort(activePort), myInterfaceCls(interfaceCls) {
    setObjectName(QStringLiteral("frmDmxTiming"));
    setWindowTitle(QStringLiteral("DMX512 Timing "));
    setAttribute(Qt::WA_DeleteOnClose);
    setStyleSheet(QStringLiteral("font: 8.25pt Arial;"));
    auto* grid = new QGridLayout(this);
    struct Row {
        QLineEdit** box;
        QSpinBox** ud;
        const char* label;
        int labelIndex;
        int step;
    } rows[] = {{&txtStartCode, &udStartCode, "Start Code (0)", 1, 1},
                {&txtBreakToBreak, &udBreaktoBreak, "us. Break to Break Time (1204)", 0, 2},
                {&txtBreakTime, &udBreakTime, "us. Break Time (176)", 2, 2},
                {&txtMarkAfterBreak, &udMarkAfterBreak, "us. Mark After Break (20)", 3, 2},
                {&txtInterByteDelay, &udInterByteDelay, "us. InterByte Delay (20)", 4, 1}};
    int r = 0;
    for (const auto& row : rows) {
        *row.box = new QLineEdit(QStringLiteral("1"), this);
        (*row.box)->setMinimumWidth(48);
        *row.ud = new QSpinBox(this);
        (*row.ud)->setRange(-100000, 100000);
        (*row.ud)->setSingleStep(row.step);
        (*row.ud)->setButtonSymbols(QAbstractSpinBox::UpDownArrows);
        (*row.ud)->setFixedWidth(18);
        lblArray[row.labelIndex] = new QLabel(QString::fromLatin1(row.label), this);
        grid->addWidget(*row.box, r, 0);
        grid->addWidget(*row.ud, r, 1);
        grid->addWidget(lblArray[row.labelIndex], r, 2);
        ++r;
    }
    chkUseDefaults = new QCheckBox(QStringLiteral("Use DMX Standard Default Settings"), this);
    chkSetNewDefauts = new QCheckBox(QStringLiteral("Use Interbyte Delay Factory Settings"), this);
    chkSetNewDefauts->setToolTip(QStringLiteral(
        "This helps problems seen with lower cost dmx devices that do not conform to the DMX standard"));
    grid->addWidget(chkUseDefaults, r++, 0, 1, 3);
    grid->addWidget(chkSetNewDefauts, r++, 0, 1, 3);
    resize(225, 173); // 3375 by 2595 twips

    connect(chkSetNewDefauts, &QCheckBox::clicked, this, [this] { chkSetNewDefauts_Click(); });
    connect(chkUseDefaults, &QCheckBox::clicked, this, [this] { chkUseDefaults_MouseUp(); });
    connect(udStartCode, &QSpinBox::valueChanged, this, [this] { udStartCode_Change(); });
    connect(udBreaktoBreak, &QSpinBox::valueChanged, this, [this] { udBreaktoBreak_Change(); });
    connect(udBreakTime, &QSpinBox::valueChanged, this, [this] { udBreakTime_Change(); });
    connect(udMarkAfterBreak, &QSpinBox::valueChanged, this, [this] { udMarkAfterBreak_Change(); });
    connect(udInterByteDelay, &QSpinBox::valueChanged, this, [this] { udInterByteDelay_Change(); });
    Form_Load();
}

frmDmxTiming::~frmDmxTiming() = default;

clsKestromDongle& frmDmxTiming::dongle() {
    if (myInterfaceCls) return *myInterfaceCls;
    if (!own_) own_ = std::make_unique<clsKestromDongle>();
    return *own_;
}

void frmDmxTiming::showSet(long start, long btb, long brk, long mab, long ibd) {
    txtStartCode->setText(QString::number(start));
    txtBreakToBreak->setText(QString::number(btb));
    txtBreakTime->setText(QString::number(brk));
    txtMarkAfterBreak->setText(QString::number(mab));
    txtInterByteDelay->setText(QString::number(ibd));
}

bool frmDmxTiming::writeConfiguration() {
    try {
        dongle().setMyConfigurationData(false);
        return true;
    } catch (const platform::Error&) {
        platform::msgBox(QStringLiteral("The timing value is outside what the interface can take."));
        return false;
    }
}

void frmDmxTiming::Form_Load() {
    loading_ = true;
    clsKestromDongle& d = dongle();
    // The handed-over interface is opened as its own device (held, so only the
    // rest of the open sequence runs); it never switches to another device.
    d.openPort(myInterfaceCls ? std::max(0L, myActivePort - 1) : 0);
    d.getMyConfigurationSettings();
    d.getMyConfigurationSettings();
    showSet(d.myStartCode, d.myBreakToBreakTime, d.myBreakTime, d.myMarkAfterBreak, d.myInterByteDelay);
    if (d.doNotUseConfigData) {
        chkUseDefaults->setChecked(true);
        setStandardDefaults();
    } else {
        chkUseDefaults->setChecked(false);
    }
    loading_ = false;
}

void frmDmxTiming::setStandardDefaults() {
    showSet(0, 1204, 176, 20, 0);
    writeConfiguration();
}

void frmDmxTiming::setFactoryTiming() {
    showSet(0, 1204, 176, 20, 20);
    clsKestromDongle& d = dongle();
    d.myInterByteDelay = boxValue(txtInterByteDelay);
    d.myStartCode = boxValue(txtStartCode);
    d.myBreakToBreakTime = boxValue(txtBreakToBreak);
    d.myBreakTime = boxValue(txtBreakTime);
    d.myMarkAfterBreak = boxValue(txtMarkAfterBreak);
    d.doNotUseConfigData = false;
    writeConfiguration();
}

void frmDmxTiming::chkSetNewDefauts_Click() {
    if (!chkSetNewDefauts->isChecked()) return;
    chkUseDefaults->setChecked(false);
    setFactoryTiming();
}

void frmDmxTiming::chkUseDefaults_MouseUp() {
    clsKestromDongle& d = dongle();
    if (chkUseDefaults->isChecked()) {
        d.doNotUseConfigData = true;
        chkSetNewDefauts->setChecked(false);
        setStandardDefaults();
    } else {
        d.doNotUseConfigData = false;
    }
    writeConfiguration();
    Form_Load();
}

void frmDmxTiming::leaveStandardDefaults() {
    if (!chkUseDefaults->isChecked()) return;
    chkUseDefaults->setChecked(false);
    chkUseDefaults_MouseUp();
}

void frmDmxTiming::arrowChanged(QLineEdit* box, QSpinBox* ud, long& property, int) {
    if (loading_) return;
    // The arrows step the number in the box by their own movement.
    const int moved = ud->value();
    {
        QSignalBlocker block(ud);
        ud->setValue(0);
    }
    if (moved != 0) box->setText(QString::number(boxValue(box) + moved));
    const long before = property;
    property = boxValue(box);
    if (!writeConfiguration()) {
        property = before;
        box->setText(QString::number(before));
        return;
    }
    leaveStandardDefaults();
}

void frmDmxTiming::udStartCode_Change() {
    arrowChanged(txtStartCode, udStartCode, dongle().myStartCode, 1);
}
void frmDmxTiming::udBreaktoBreak_Change() {
    arrowChanged(txtBreakToBreak, udBreaktoBreak, dongle().myBreakToBreakTime, 2);
}
void frmDmxTiming::udBreakTime_Change() {
    arrowChanged(txtBreakTime, udBreakTime, dongle().myBreakTime, 2);
}
void frmDmxTiming::udMarkAfterBreak_Change() {
    arrowChanged(txtMarkAfterBreak, udMarkAfterBreak, dongle().myMarkAfterBreak, 2);
}
void frmDmxTiming::udInterByteDelay_Change() {
    arrowChanged(txtInterByteDelay, udInterByteDelay, dongle().myInterByteDelay, 1);
}
