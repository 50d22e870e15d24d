#include "dmxio/frmDmxInput.h"

#include "core/AppLog.h"
#include "core/ZLC1.h"
#include "core/services/PlaybackEngine.h"
#include "dmxio/DmxMain.h"
#include "dmxio/clsKestromDongle.h"
#include "platform/Colour.h"
#include "platform/Dialogs.h"
#include "platform/Error.h"
#include "platform/Files.h"
#include "platform/Numeric.h"
#include "platform/ProgramFolder.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {
const char* kTypes[] = {"Patch 1 To 1", "Sequence Shortcut", "Start Media File", "Submaster",
                        "Sub & Bump Go"};
const QString kFilter = QStringLiteral("DMX input profiles (*.ZDI)");
QColor grey() {
    return QColor(224, 224, 224);
}
} // namespace

frmDmxInput& frmDmxInput::instance() {
    static frmDmxInput* w = new frmDmxInput;
    return *w;
}

frmDmxInput::frmDmxInput() : QWidget(nullptr) {
    setObjectName(QStringLiteral("frmDmxInput"));
    setWindowTitle(QStringLiteral("Dmx Input"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, platform::toQColor(0x404040));
    setPalette(pal);
    auto* lay = new QVBoxLayout(this);
    menuBar = new QMenuBar(this);
    lay->setMenuBar(menuBar);
    QMenu* file = menuBar->addMenu(QStringLiteral("File"));
    file->addAction(QStringLiteral("Open Dmx Input Profile"), this,
                    [this] { loadDmxInputProfile(QString()); });
    file->addAction(QStringLiteral("Save Dmx Input Profile"), this, [this] { saveDmxInputProfile(); });
    file->addAction(QStringLiteral("Close DMX input"), this, [this] { close(); });
    QMenu* edit = menuBar->addMenu(QStringLiteral("Edit"));
    edit->addAction(QStringLiteral("Insert Event"), QKeySequence(QStringLiteral("Ctrl+I")), this,
                    [this] { mnuInsertEvent_Click(); });
    edit->addAction(QStringLiteral("Add Event"), QKeySequence(QStringLiteral("Ctrl+A")), this,
                    [this] { mnuAddEvent_Click(); });
    edit->addAction(QStringLiteral("Remove Event"), QKeySequence(Qt::Key_Delete), this,
                    [this] { mnuRemoveEvent_Click(); });
    edit->addAction(QStringLiteral("Clear All"), this, [this] { mnuClearAll_Click(); });

    lstDmxDevices = new QListWidget(this);
    lstDmxDevices->setSelectionMode(QAbstractItemView::MultiSelection);
    lstDmxDevices->setStyleSheet(QStringLiteral("background:#808080; font: bold 8.25pt Arial;"));
    lay->addWidget(lstDmxDevices);
    lblInstuctions =
        new QLabel(QStringLiteral("Select the interface(s) To use as input devices above and press "
                                  "the start DMX input button."),
                   this);
    lblInstuctions->setStyleSheet(QStringLiteral("color:white; font-style:italic;"));
    lay->addWidget(lblInstuctions);
    cmdActivate = new QPushButton(QStringLiteral("Start DMX Input"), this);
    cmdActivate->setAutoFillBackground(true);
    lay->addWidget(cmdActivate);
    connect(cmdActivate, &QPushButton::clicked, this, [this] { cmdActivate_Click(); });
    flxgrdScheduleGrid = new QTableWidget(1, 5, this);
    flxgrdScheduleGrid->verticalHeader()->hide();
    flxgrdScheduleGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lay->addWidget(flxgrdScheduleGrid);
    connect(flxgrdScheduleGrid, &QTableWidget::cellClicked, this,
            [this](int r, int c) { flxgrdScheduleGrid_Click(r + 1, c); });
    Text1 = new QLineEdit(flxgrdScheduleGrid->viewport());
    Text1->hide();
    connect(Text1, &QLineEdit::textEdited, this, [this](const QString& t) { Text1_Change(t); });
    connect(Text1, &QLineEdit::returnPressed, this, [this] { Text1_Enter(); });
    Combo1 = new QComboBox(flxgrdScheduleGrid->viewport());
    Combo1->hide();
    connect(Combo1, &QComboBox::activated, this, [this](int i) { Combo1_Click(Combo1->itemText(i)); });
    tmrDmxInput.setInterval(33);
    tmrDmxInput.setEnabled(false);
    tmrDmxInput.onTick = [this] { tmrDmxInput_Timer(); };
    resize(603, 299); // 9045 by 4485 twips
    setHeadings(false);
    QPalette bp = cmdActivate->palette();
    bp.setColor(QPalette::Button, grey());
    cmdActivate->setPalette(bp);
    Form_Load();
}

void frmDmxInput::setHeadings(bool patch) {
    const QStringList normal = {QStringLiteral("Event Type"), QStringLiteral("Event To Execute "),
                                QStringLiteral("Threshold"), QStringLiteral("Channel"),
                                QStringLiteral("Playback")};
    const QStringList patchSet = {QStringLiteral("Event Type"), QStringLiteral("Not Apllicable "),
                                  QStringLiteral("Start Channel"), QStringLiteral("End Channel"),
                                  QStringLiteral("Input Start")};
    const int normalW[] = {2000, 3850, 1000, 900, 1000};
    const int patchW[] = {2000, 3550, 1075, 1075, 1050};
    flxgrdScheduleGrid->setHorizontalHeaderLabels(patch ? patchSet : normal);
    for (int c = 0; c < 5; ++c)
        flxgrdScheduleGrid->setColumnWidth(c, (patch ? patchW[c] : normalW[c]) / 15);
}

void frmDmxInput::fillDeviceList() {
    lstDmxDevices->clear();
    for (const auto& d : DmxMain::dmxDongleCollection())
        lstDmxDevices->addItem(QStringLiteral("Serial Number: ") + d->mySerialNumber +
                               QStringLiteral("      Universe") + QString::number(d->myUniverseNumber));
}

void frmDmxInput::Form_Load() {
    fillDeviceList();
    setHeadings(false);
    if (lstDmxDevices->count() == 0) {
        DmxMain::clkKestromDmxDongle_Click();
        fillDeviceList();
    }
}

void frmDmxInput::switchSelected(bool toInput) {
    if (toInput) {
        switched_.clear();
        for (int k = 0; k < lstDmxDevices->count(); ++k)
            if (lstDmxDevices->item(k)->isSelected()) switched_.push_back(k);
    }
    for (int k : switched_) {
        clsKestromDongle* d = DmxMain::dongleAt(k + 1);
        if (!d) continue;
        DmxMain::currentDmxClass = d;
        d->Class_Terminate();
        d->openPort(k);
        if (toInput) {
            d->pleaseSleep(2000);
            d->switchToReadMode();
            lstDmxDevices->item(k)->setText(
                QStringLiteral("Serial Number:") + d->mySerialNumber + QStringLiteral("      Universe:") +
                QString::number(d->myUniverseNumber) + QStringLiteral("     In DMX Record Mode"));
        } else {
            d->myReadMode = false;
            lstDmxDevices->item(k)->setText(
                QStringLiteral("Serial Number:") + d->mySerialNumber + QStringLiteral("       Universe:") +
                QString::number(d->myUniverseNumber) + QStringLiteral("     In DMX Output Mode"));
        }
    }
}

void frmDmxInput::cmdActivate_Click() {
    QPalette bp = cmdActivate->palette();
    if (!running_) {
        switchSelected(true);
        tmrDmxInput.setEnabled(true);
        bp.setColor(QPalette::Button, Qt::red);
        running_ = true;
    } else {
        switchSelected(false);
        tmrDmxInput.setEnabled(false);
        bp.setColor(QPalette::Button, grey());
        running_ = false;
    }
    cmdActivate->setPalette(bp);
}

void frmDmxInput::tmrDmxInput_Timer() {
    for (int k = 0; k < lstDmxDevices->count(); ++k) {
        if (!lstDmxDevices->item(k)->isSelected()) continue;
        clsKestromDongle* d = DmxMain::dongleAt(k + 1);
        if (!d) continue;
        DmxMain::currentDmxClass = d;
        d->readBuffer(inputFrame);
        d->purgeData();
    }
    if (!dmxFrameChanged(inputFrame, previousInputFrame)) return;
    try {
        const auto skipped = evaluateDmxTriggers(
            rows(), inputFrame, [](const QString& name, const QString& playback, const QString& arg) {
                services::playbackEngine().callEvent(name, playback, arg);
            });
        if (!skipped.empty()) {
            QStringList nums;
            for (int r : skipped)
                nums << QString::number(r);
            const QString text =
                QStringLiteral(
                    "DMX input rows with channels outside 1 to 512 or numbers out of range are skipped: ") +
                nums.join(QStringLiteral(", "));
            if (text != lastSkipped_) platform::notify(text);
            lastSkipped_ = text;
        } else {
            lastSkipped_.clear();
        }
    } catch (const std::exception& e) {
        writeAppLog(QStringLiteral("Dmx Input: ") + QString::fromLocal8Bit(e.what()));
    }
    for (long i = 1; i <= showlimits::channelsPerUniverse; ++i)
        previousInputFrame(i) = inputFrame(i);
}

std::vector<DmxTriggerRow> frmDmxInput::rows() const {
    std::vector<DmxTriggerRow> out;
    for (int r = 0; r < flxgrdScheduleGrid->rowCount(); ++r) {
        DmxTriggerRow row;
        for (int c = 0; c < 5; ++c) {
            const QTableWidgetItem* it = flxgrdScheduleGrid->item(r, c);
            row.cells[static_cast<size_t>(c)] = it ? it->text() : QString();
        }
        out.push_back(row);
    }
    return out;
}

void frmDmxInput::setRows(const std::vector<DmxTriggerRow>& rows) {
    flxgrdScheduleGrid->setRowCount(static_cast<int>(rows.size()));
    for (int r = 0; r < static_cast<int>(rows.size()); ++r)
        for (int c = 0; c < 5; ++c)
            flxgrdScheduleGrid->setItem(
                r, c, new QTableWidgetItem(rows[static_cast<size_t>(r)].cells[static_cast<size_t>(c)]));
}

void frmDmxInput::openEditor(int row, int col) {
    curRow_ = row;
    curCol_ = col;
    QTableWidgetItem* it = flxgrdScheduleGrid->item(row - 1, col);
    if (!it) {
        it = new QTableWidgetItem;
        flxgrdScheduleGrid->setItem(row - 1, col, it);
    }
    const QRect cell = flxgrdScheduleGrid->visualItemRect(it);
    const QString type =
        flxgrdScheduleGrid->item(row - 1, 0) ? flxgrdScheduleGrid->item(row - 1, 0)->text() : QString();
    if (col == 0 || col == 1) {
        Text1->hide();
        Combo1->clear();
        if (col == 0) {
            for (const char* t : kTypes)
                Combo1->addItem(QString::fromLatin1(t));
        } else if (type == QLatin1String("Sequence Shortcut")) {
            for (long i = 1; i <= std::min<long>(511, ZLC1::shortcutSequences.ubound()); ++i)
                if (ZLC1::shortcutSequences.inRange(i) && !ZLC1::shortcutSequences(i).trimmed().isEmpty())
                    Combo1->addItem(ZLC1::shortcutSequences(i));
            setHeadings(false);
        } else if (type == QLatin1String("Start Media File")) {
            Combo1->hide();
            const QString path = platform::openFileDialog(
                QStringLiteral("Select Media File"), platform::programFolder(),
                QStringLiteral("Media files (*.mp3 *.mpg *.avi *.wav *.mid);;WAVE files (*.wav);;MP3 Files "
                               "(*.mp3);;All Files (*.*)"));
            if (!path.isEmpty()) {
                flxgrdScheduleGrid->setItem(row - 1, 1, new QTableWidgetItem(path));
                ZLC1::currentFilePath = path;
            }
            setHeadings(false);
            return;
        } else {
            Combo1->addItem(QStringLiteral("Not Applicable"));
        }
        Combo1->setGeometry(cell);
        Combo1->setCurrentIndex(0);
        Combo1->show();
        Combo1->setFocus();
    } else {
        Combo1->hide();
        Text1->setText(it->text());
        Text1->setGeometry(cell);
        Text1->show();
        Text1->setFocus();
    }
}

void frmDmxInput::flxgrdScheduleGrid_Click(int row, int col) {
    if (row < 1 || row > flxgrdScheduleGrid->rowCount() || col < 0 || col > 4) return;
    openEditor(row, col);
}

void frmDmxInput::Combo1_Click(const QString& text) {
    const int r = curRow_ - 1;
    auto cell = [&](int c) {
        return flxgrdScheduleGrid->item(r, c) ? flxgrdScheduleGrid->item(r, c)->text() : QString();
    };
    if (cell(0) == QLatin1String("Sequence Shortcut")) {
        flxgrdScheduleGrid->setItem(r, 2, new QTableWidgetItem(QStringLiteral("128")));
        flxgrdScheduleGrid->setItem(r, 4, new QTableWidgetItem(QStringLiteral("1")));
    }
    flxgrdScheduleGrid->setItem(r, curCol_, new QTableWidgetItem(text));
    setHeadings(cell(0) == QLatin1String("Patch 1 To 1"));
    Combo1->hide();
}

void frmDmxInput::Text1_Change(const QString& text) {
    const double v = platform::val(text);
    if (v > 0 && v < 513) {
        flxgrdScheduleGrid->setItem(curRow_ - 1, curCol_, new QTableWidgetItem(text));
    } else if (!text.isEmpty()) {
        Text1->clear();
        platform::msgBox(QStringLiteral("Please enter numberical value above 0 or below 512"));
    }
}

void frmDmxInput::Text1_Enter() {
    if (curCol_ == 4) {
        flxgrdScheduleGrid->setRowCount(flxgrdScheduleGrid->rowCount() + 1);
        openEditor(curRow_ + 1, 0);
    } else {
        openEditor(curRow_, curCol_ + 1);
    }
}

void frmDmxInput::mnuAddEvent_Click() {
    flxgrdScheduleGrid->setRowCount(flxgrdScheduleGrid->rowCount() + 1);
    Combo1->hide();
}

void frmDmxInput::mnuInsertEvent_Click() {
    const int at = std::max(1, flxgrdScheduleGrid->currentRow() + 1);
    flxgrdScheduleGrid->insertRow(at - 1);
}

void frmDmxInput::mnuRemoveEvent_Click() {
    const int r = flxgrdScheduleGrid->currentRow() + 1;
    if (r <= 1)
        platform::msgBox(QStringLiteral(" First Row cannot be removed"));
    else
        flxgrdScheduleGrid->removeRow(r - 1);
    Combo1->hide();
}

void frmDmxInput::mnuClearAll_Click() {
    if (flxgrdScheduleGrid->rowCount() > 0) {
        flxgrdScheduleGrid->clearContents();
        flxgrdScheduleGrid->setRowCount(1);
    }
    Combo1->hide();
}

void frmDmxInput::saveDmxInputProfile() {
    try {
        const QString name =
            platform::saveFileDialog(QStringLiteral("Save DmxInput Profile"), platform::programFolder(),
                                     kFilter, QStringLiteral("*.ZDI"));
        if (name.isEmpty()) platform::raise(platform::ErrBadFileName, QStringLiteral("No file chosen"));
        ZLC1::currentFilePath = name;
        ZLC1::sequenceChanged = false;
        platform::writeFileAtomically(name, DmxInputProfileFile::encode(rows()));
    } catch (const platform::Error& e) {
        platform::msgBox(QStringLiteral("Error saving file ") +
                         (e.description().isEmpty() ? platform::describeError(e.number()) : e.description()));
    }
}

void frmDmxInput::loadDmxInputProfile(const QString& fileName) {
    try {
        QString name = fileName;
        if (name.isEmpty()) {
            name = platform::openFileDialog(QStringLiteral("Open Dmx Input Profile"),
                                            platform::programFolder(), kFilter);
            if (name.isEmpty()) return;
        }
        ZLC1::currentFilePath = name;
        ZLC1::sequenceChanged = false;
        const auto loaded = DmxInputProfileFile::readFile(name);
        if (!loaded.empty()) setRows(loaded);
    } catch (const platform::Error&) {
        // A profile that cannot be read leaves the grid as it was.
    }
}

void frmDmxInput::Form_Unload() {
    // Interfaces switched to input go back to output with the window.
    if (running_) cmdActivate_Click();
    tmrDmxInput.setEnabled(false);
}

void frmDmxInput::closeEvent(QCloseEvent* e) {
    Form_Unload();
    QWidget::closeEvent(e);
}
