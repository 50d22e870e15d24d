#include "showcontrol/scheduler/Scheduler.h"

#include "core/MidiService.h"

#include "core/ZLC1.h"
#include "core/services/ButtonScreen.h"
#include "platform/Colour.h"
#include "platform/Dialogs.h"
#include "platform/ProgramFolder.h"
#include "showcontrol/scheduler/ScheduleRunner.h"
#include "showcontrol/scheduler/SchedulerService.h"

#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QTableWidget>
#include <QUrl>
#include <QVBoxLayout>

namespace showcontrol {

namespace {
const char* kHeaders[] = {"Event Type", "Event To Execute ", "Trigger", "Day", "Start", "Length", "Playback"};
const double kWidths[] = {0.15, 0.35, 0.10, 0.10, 0.10, 0.095, 0.095};

QString cell(const ScheduleRow& r, int column) {
    const QString* cells[] = {&r.eventType, &r.eventToExecute, &r.trigger, &r.day,
                              &r.start,     &r.length,         &r.playback};
    return *cells[column];
}

void colour(QPushButton* b, int bgr) {
    QPalette p = b->palette();
    p.setColor(QPalette::Button, platform::toQColor(bgr));
    // A caption on the black button stays readable.
    p.setColor(QPalette::ButtonText, bgr == 0 ? Qt::white : Qt::black);
    b->setPalette(p);
    b->setAutoFillBackground(true);
}
} // namespace

Scheduler::Scheduler(ScheduleRunner& runner, QWidget* parent) : QWidget(parent), runner_(runner) {
    setWindowTitle(QStringLiteral("Scheduler"));
    setAcceptDrops(true);
    resize(900, 420);
    grid_ = new QTableWidget(this);
    grid_->setColumnCount(7);
    for (int c = 0; c < 7; ++c)
        grid_->setHorizontalHeaderItem(c, new QTableWidgetItem(QString::fromLatin1(kHeaders[c])));
    grid_->verticalHeader()->hide();
    grid_->setAcceptDrops(false);
    connect(grid_, &QTableWidget::cellClicked, this, &Scheduler::cellClicked);
    connect(grid_, &QTableWidget::cellChanged, this, &Scheduler::cellEdited);
    grid_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(grid_, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        QMenu edit;
        edit.addAction(QStringLiteral("Insert Event"),
                       [this] { runner_.insertRowBelow(grid_->currentRow() + 1); });
        edit.addAction(QStringLiteral("Add Event"), [this] { runner_.addRow(); });
        edit.addAction(QStringLiteral("Remove Event"),
                       [this] { runner_.removeRow(grid_->currentRow() + 1); });
        edit.exec(grid_->viewport()->mapToGlobal(at));
    });

    auto* side = new QWidget(this);
    side->setObjectName(QStringLiteral("frmButtons"));
    auto* form = new QGridLayout(side);
    const char* captions[] = {"System Day:", "System Time:", "Relative Time:", "Media Time:", "", "Status:"};
    // The labels in the order the clocks are read: day, time, relative, media, its fraction, status.
    for (int i = 0; i < 6; ++i) {
        if (captions[i][0]) form->addWidget(new QLabel(QString::fromLatin1(captions[i]), side), i, 0);
        labels_[i] = new QLabel(side);
        form->addWidget(labels_[i], i, 1);
    }
    auto button = [&](const QString& text, int row, int col, auto fn) {
        auto* b = new QPushButton(text, side);
        connect(b, &QPushButton::clicked, this, fn);
        form->addWidget(b, row, col);
        return b;
    };
    start_ = button(QStringLiteral("Start"), 6, 0, [this] { runner_.start(); });
    stop_ = button(QStringLiteral("Stop"), 6, 1, [this] {
        runner_.stop();
        if (timeCodeDevice_ >= 0) chooseTimeCodeDevice(timeCodeDevice_);
    });
    pause_ = button(QStringLiteral("Pause"), 7, 0, [this] { runner_.pause(); });
    record_ = button(QStringLiteral("Manual GO"), 7, 1, [this] { runner_.toggleRecord(); });
    back_ = button(QStringLiteral("<"), 8, 0, [this] { runner_.step(-1); });
    forward_ = button(QStringLiteral(">"), 8, 1, [this] { runner_.step(1); });
    file_ = button(QStringLiteral("Exit"), 9, 0, [this] {
        QMenu menu;
        menu.addAction(QStringLiteral("Open Schedule"), [this] { openSchedule(); });
        menu.addAction(QStringLiteral("Save Schedule"), [this] { saveSchedule(); });
        menu.addAction(QStringLiteral("Exit Scheduler"), [this] { close(); });
        QMenu* midi = menu.addMenu(QStringLiteral("Midi TimeCode Enabled"));
        const QStringList devices = services::midi().inputDevices();
        if (devices.isEmpty()) midi->addAction(QStringLiteral("No MIDI Devices Found"));
        for (int i = 0; i < devices.size(); ++i) {
            QAction* a = midi->addAction(devices[i], [this, i] { chooseTimeCodeDevice(i); });
            a->setCheckable(true);
            a->setChecked(i == timeCodeDevice_);
        }
        menu.exec(file_->mapToGlobal(QPoint(0, file_->height())));
    });
    runner_.onChanged = [this] { refresh(); };
    runner_.onUnload = [this] { hide(); };
    colour(stop_, 0);
    colour(start_, 0x0000FF);
    refresh();
}

Scheduler& Scheduler::instance() {
    static Scheduler* w = new Scheduler(SchedulerService::service().runner());
    return *w;
}

void Scheduler::layoutGrid() {
    QWidget* side = findChild<QWidget*>(QStringLiteral("frmButtons"));
    const int sideWidth = 260;
    grid_->setGeometry(10, 10, std::max(100, width() - sideWidth - 40), int(height() * 0.9));
    side->setGeometry(width() - sideWidth - 20, 10, sideWidth, int(height() * 0.9));
    const int w = grid_->viewport()->width();
    for (int c = 0; c < 7; ++c)
        grid_->setColumnWidth(c, int(std::lround(w * kWidths[c])));
}

void Scheduler::resizeEvent(QResizeEvent*) {
    layoutGrid();
}

void Scheduler::refresh() {
    refreshing_ = true;
    // The table holds the schedule's rows, never more.
    const auto& rows = runner_.rows();
    grid_->setRowCount(int(rows.size()));
    for (int r = 0; r < int(rows.size()); ++r)
        for (int c = 0; c < 7; ++c) {
            const QString text = cell(rows[size_t(r)], c);
            QTableWidgetItem* item = grid_->item(r, c);
            if (!item) grid_->setItem(r, c, item = new QTableWidgetItem);
            if (item->text() != text) item->setText(text);
        }
    if (runner_.rowSel() >= 1 && runner_.rowSel() <= int(rows.size()))
        grid_->setCurrentCell(runner_.rowSel() - 1, 0);
    labels_[0]->setText(runner_.weekdayText());
    labels_[1]->setText(runner_.systemTimeText());
    labels_[2]->setText(runner_.relativeClockText());
    labels_[3]->setText(runner_.mediaTimeText());
    labels_[4]->setText(runner_.mediaFractionText());
    labels_[5]->setText(runner_.statusText());
    colour(start_, runner_.paused() ? 0xE0E0E0 : runner_.running() ? 0x00FF00 : 0x0000FF);
    colour(pause_, runner_.paused() ? 0x0000FF : 0x0080FF);
    colour(record_, runner_.recording() ? 0x0000FF : 0xE0E0E0);
    refreshing_ = false;
}

void Scheduler::cellClicked(int gridRow, int column) {
    // While the schedule runs a click plays its row at once.
    if (runner_.running()) {
        runner_.executeRow(gridRow + 1);
        return;
    }
    if (column != 1 || gridRow < 0 || gridRow >= int(runner_.rows().size())) return;
    const QString type = runner_.rows()[size_t(gridRow)].eventType.trimmed();
    QString path;
    if (type == QLatin1String("Load Schedule"))
        path = platform::openFileDialog(QStringLiteral("Select Schedule File"), platform::programFolder(),
                                        QStringLiteral("(*.zsc) Schedule files|*.zsc|"));
    else if (type == QLatin1String("Start Media File"))
        path = platform::openFileDialog(
            QStringLiteral("Select Media File"),
            platform::inProgramFolder(QStringLiteral("Palettes/") + ZLC1::showName +
                                      QStringLiteral("/Misc3")),
            QStringLiteral(
                "(*.mp3,*.wav,*.avi,*.mid,*.mpg,*.mp4) Media files|*.mp3;*.mpg;*.avi;*.wav;*.mid;*.mp4;*.mov|"
                "(*.wav) WAVE files|*.wav|(*.mp3) MP3 Files|*.mp3|(*.*) All Files|*.*"));
    else
        return;
    // A cancelled dialog keeps what the cell held.
    if (path.isEmpty()) return;
    ZLC1::currentFilePath = path;
    runner_.setCell(gridRow + 1, 1, path);
    if (type == QLatin1String("Load Schedule")) grid_->setToolTip(path);
}

void Scheduler::cellEdited(int gridRow, int column) {
    if (refreshing_) return;
    runner_.setCell(gridRow + 1, column, grid_->item(gridRow, column)->text());
}

void Scheduler::openSchedule() {
    const QString path = platform::openFileDialog(QStringLiteral("Open Schedule File"),
                                                  platform::programFolder(), QStringLiteral("(*.ZSC)|*.ZSC"));
    if (!path.isEmpty()) runner_.loadSchedule(path);
}

void Scheduler::saveSchedule() {
    const QString folder =
        platform::inProgramFolder(QStringLiteral("Sequences/") + ZLC1::showName + QLatin1Char('/') +
                                  services::buttonScreen().currentPage());
    const QString path = platform::saveFileDialog(QStringLiteral("Save Schedule File"), folder,
                                                  QStringLiteral("(*.ZSC)|*.ZSC"));
    if (!path.isEmpty()) runner_.saveSchedule(path);
}

void Scheduler::dragEnterEvent(QDragEnterEvent* e) {
    if (e->mimeData()->hasUrls()) e->acceptProposedAction();
}

void Scheduler::dropEvent(QDropEvent* e) {
    QStringList files;
    for (const QUrl& u : e->mimeData()->urls())
        if (u.isLocalFile()) files << u.toLocalFile();
    runner_.dropFiles(files);
    e->acceptProposedAction();
}

void Scheduler::chooseTimeCodeDevice(int index) {
    if (index == timeCodeDevice_) {
        timeCodeDevice_ = -1;
        runner_.useTimeCode(false);
        services::midi().closeTimeCodeInput();
        grid_->setEnabled(true);
        return;
    }
    timeCodeDevice_ = index;
    runner_.useTimeCode(true, [] { return services::midi().timeCodeText(); });
    services::midi().openTimeCodeInput(index);
    // No editing while time code drives the schedule.
    grid_->setEnabled(false);
}

void Scheduler::closeEvent(QCloseEvent* e) {
    if (timeCodeDevice_ >= 0) chooseTimeCodeDevice(timeCodeDevice_);
    if (runner_.timeCodeOn()) runner_.useTimeCode(false);
    if (runner_.scheduleChanged()) {
        if (platform::msgBox(
                QStringLiteral("Changes have been made to the schedule, Would you like to save them?"),
                platform::vbYesNo) == platform::vbYes)
            saveSchedule();
        else
            runner_.setScheduleChanged(false);
    }
    e->accept();
}

} // namespace showcontrol
