/*
 * Shows a runner's schedule as a table with clocks and run buttons beside it, and turns clicks,
 * edits and dropped files into calls on that runner. The rows live in the runner: edits go to it
 * through setCell, and its onChanged callback leads to refresh, which copies rows, clocks and
 * button colours back into the widgets. The table counts data rows from 0 and the runner from 1,
 * so row numbers gain one on the way out and lose one on the way in. A click notes its cell in
 * editRow_ and editColumn_, and the chooser and time picker laid over the table commit to that
 * cell later. The flags refreshing_ and settingPicker_ keep values written by the code from being
 * taken for operator edits.
 */
#include "showcontrol/scheduler/Scheduler.h"

#include "core/AppLog.h"
#include "core/MidiService.h"

#include "core/ZLC1.h"
#include "core/services/ButtonScreen.h"
#include "platform/Colour.h"
#include "platform/Dialogs.h"
#include "platform/Error.h"
#include "platform/Files.h"
#include "platform/ProgramFolder.h"
#include "showcontrol/scheduler/ScheduleEditing.h"
#include "showcontrol/scheduler/ScheduleRunner.h"
#include "showcontrol/scheduler/SchedulerService.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QTableWidget>
#include <QUrl>
#include <QVBoxLayout>

namespace showcontrol {

namespace {
// The order must match cell() and the column numbers given to setCell: 0 is the event type, 4 the
// start, 6 the playback.
const char* kHeaders[] = {"Event Type", "Event To Execute ", "Trigger", "Day", "Start", "Length", "Playback"};
// Shares of the table's inner width, in header order. They add up to 0.99, so at 1000 pixels the
// columns take 990 and no horizontal scroll bar is needed.
const double kWidths[] = {0.15, 0.35, 0.10, 0.10, 0.10, 0.095, 0.095};

// Picks the field by position in the array, so column must lie in 0 to 6; nothing checks it here.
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

// The runner is kept by reference and its two callbacks capture this window, so the runner has to
// outlive it, and a second window on the same runner would take the callbacks over.
Scheduler::Scheduler(ScheduleRunner& runner, QWidget* parent) : QWidget(parent), runner_(runner) {
    setWindowTitle(QStringLiteral("Scheduler"));
    setAcceptDrops(true);
    // Qt holds back the resize event of a hidden widget until it is shown, so layoutGrid does not
    // run before the table and side panel exist.
    resize(900, 420);
    grid_ = new QTableWidget(this);
    grid_->setColumnCount(7);
    for (int c = 0; c < 7; ++c)
        grid_->setHorizontalHeaderItem(c, new QTableWidgetItem(QString::fromLatin1(kHeaders[c])));
    grid_->verticalHeader()->hide();
    // With drops refused by the table, Qt offers files dragged over it to the window, whose
    // dropEvent handles them.
    grid_->setAcceptDrops(false);
    connect(grid_, &QTableWidget::cellClicked, this, &Scheduler::cellClicked);
    // This signal also fires when refresh writes a cell, which is why cellEdited tests refreshing_
    // first.
    connect(grid_, &QTableWidget::cellChanged, this, &Scheduler::cellEdited);
    grid_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(grid_, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        QMenu edit;
        // In these actions the editors are hidden before the rows change, because an open editor
        // would otherwise lie over a different row than the one it was opened for. With no current
        // cell currentRow() is -1, which becomes 0, the header in the runner's count.
        edit.addAction(QStringLiteral("Insert Event"), [this] {
            hideEditors();
            runner_.insertRowBelow(grid_->currentRow() + 1);
        });
        edit.addAction(QStringLiteral("Add Event"), [this] {
            hideEditors();
            runner_.addRow();
        });
        edit.addAction(QStringLiteral("Remove Event"), [this] {
            hideEditors();
            runner_.removeRow(grid_->currentRow() + 1);
        });
        edit.exec(grid_->viewport()->mapToGlobal(at));
    });

    // The cell editors lie over the grid, hidden until a cell is clicked.
    chooser_ = new QComboBox(this);
    chooser_->setObjectName(QStringLiteral("Combo1"));
    chooser_->hide();
    chooser_->installEventFilter(this);
    // The activated signal comes from a choice by the operator, not from setCurrentIndex, so
    // filling the list commits nothing.
    connect(chooser_, &QComboBox::activated, this, &Scheduler::commitChoice);
    picker_ = new QDateTimeEdit(this);
    picker_->setObjectName(QStringLiteral("DTPicker1"));
    // The two digits in the year's place hold the hundredths of a second.
    picker_->setDisplayFormat(QStringLiteral("HH:mm:ss.yy"));
    // The years 2000 to 2099 stand for hundredths 00 to 99. A start of 12:30:05.25 is held as
    // 12:30:05 on 1 January 2025.
    picker_->setDateTimeRange(QDateTime(QDate(2000, 1, 1), QTime(0, 0)),
                              QDateTime(QDate(2099, 1, 1), QTime(23, 59, 59)));
    picker_->setDateTime(QDateTime(QDate(2000, 1, 1), QTime(0, 0)));
    picker_->hide();
    picker_->installEventFilter(this);
    connect(picker_, &QDateTimeEdit::dateTimeChanged, this, [this] {
        if (!settingPicker_) pickerChanged();
    });

    auto* side = new QWidget(this);
    // layoutGrid finds the panel by this name and uses the result without a null test, so both
    // strings must change together.
    side->setObjectName(QStringLiteral("frmButtons"));
    auto* form = new QGridLayout(side);
    // The clocks on the left, the buttons beside them: the window lies along
    // a strip of the screen under the button screen, too low for one column.
    form->setContentsMargins(4, 2, 4, 2);
    form->setVerticalSpacing(2);
    const char* captions[] = {"System Day:", "System Time:", "Relative Time:", "Media Time:", "", "Status:"};
    // The labels in the order the clocks are read: day, time, relative, media, its fraction, status.
    for (int i = 0; i < 6; ++i) {
        if (captions[i][0]) {
            auto* caption = new QLabel(QString::fromLatin1(captions[i]), side);
            // Kept because chooseTimeCodeDevice renames this caption when the clock source
            // changes.
            if (i == 2) clockCaption_ = caption;
            form->addWidget(caption, i, 0);
        }
        labels_[i] = new QLabel(side);
        form->addWidget(labels_[i], i, 1);
    }
    auto button = [&](const QString& text, int row, int col, auto fn) {
        auto* b = new QPushButton(text, side);
        connect(b, &QPushButton::clicked, this, fn);
        form->addWidget(b, row, col);
        return b;
    };
    start_ = button(QStringLiteral("Start"), 0, 2, [this] {
        picker_->hide();
        runner_.start();
    });
    stop_ = button(QStringLiteral("Stop"), 0, 3, [this] {
        picker_->hide();
        runner_.stop();
        // Passing the device already in use takes the switch-off branch, so Stop also ends time
        // code and makes the table usable again.
        if (timeCodeDevice_ >= 0) chooseTimeCodeDevice(timeCodeDevice_);
    });
    pause_ = button(QStringLiteral("Pause"), 1, 2, [this] { runner_.pause(); });
    record_ = button(QStringLiteral("Manual GO"), 1, 3, [this] { runner_.toggleRecord(); });
    back_ = button(QStringLiteral("<"), 2, 2, [this] { runner_.step(-1); });
    forward_ = button(QStringLiteral(">"), 2, 3, [this] { runner_.step(1); });
    // The menu is built anew on each click, so the MIDI devices and the tick reflect the present
    // state. Picking the ticked device switches time code off.
    file_ = button(QStringLiteral("Exit"), 3, 2, [this] {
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
    // Hiding sends no close event, so a failed execution brings up no question about saving and
    // leaves time code as it is.
    runner_.onUnload = [this] { hide(); };
    // Set once here; refresh recolours Start, Pause and Manual GO but not Stop.
    colour(stop_, 0);
    colour(start_, 0x0000FF);
    refresh();
}

namespace {
// Stays null until instance() has finished building the window, so existing() can be asked without
// creating one.
Scheduler* made = nullptr;
}

Scheduler& Scheduler::instance() {
    static Scheduler* w = made = new Scheduler(SchedulerService::service().runner());
    return *w;
}

Scheduler* Scheduler::existing() {
    return made;
}

// Offers the current page's sequence files in the chooser and sets the edited row's playback to 1.
// The range test is needed because editRow_ keeps its value when rows are removed or another
// schedule is loaded.
void Scheduler::listButtonsForCurrentPage() {
    using namespace editing;
    fillChooser(
        pageButtonItems(ZLC1::showName, services::buttonScreen().currentPage(), QStringLiteral("*.zsq")));
    if (editRow_ >= 1 && editRow_ <= int(runner_.rows().size()))
        runner_.setCell(editRow_, playback, QStringLiteral("1"));
}

// Places the panel at a fixed width on the right and gives the table the rest. At 900 pixels the
// table is 900 - 440 - 40 = 420 wide and ends at 430, and the panel starts at 440. Below 580 the
// table stays at 100 and the panel begins to cover it.
void Scheduler::layoutGrid() {
    QWidget* side = findChild<QWidget*>(QStringLiteral("frmButtons"));
    const int sideWidth = 440;
    grid_->setGeometry(10, 10, std::max(100, width() - sideWidth - 40), int(height() * 0.9));
    side->setGeometry(width() - sideWidth - 20, 10, sideWidth, int(height() * 0.9));
    // Read after setGeometry, since the inner width follows from the size just set.
    const int w = grid_->viewport()->width();
    for (int c = 0; c < 7; ++c)
        grid_->setColumnWidth(c, int(std::lround(w * kWidths[c])));
}

void Scheduler::resizeEvent(QResizeEvent*) {
    layoutGrid();
}

// The columns share the grid's width from the first showing on, whatever
// size the window was given before it.
void Scheduler::showEvent(QShowEvent*) {
    layoutGrid();
}

void Scheduler::refresh() {
    // Set before the first write, because Qt reports cell changes while setText is still running.
    // A new early return would have to clear it too, or later typing in the table would be
    // ignored.
    refreshing_ = true;
    // The table holds the schedule's rows, never more.
    const auto& rows = runner_.rows();
    grid_->setRowCount(int(rows.size()));
    for (int r = 0; r < int(rows.size()); ++r)
        for (int c = 0; c < 7; ++c) {
            const QString text = cell(rows[size_t(r)], c);
            QTableWidgetItem* item = grid_->item(r, c);
            // Rows just added by setRowCount have no items yet. Existing items are reused and
            // written only when the text differs, which keeps frequent refreshes cheap.
            if (!item) grid_->setItem(r, c, item = new QTableWidgetItem);
            if (item->text() != text) item->setText(text);
        }
    // The runner's selection counts from 1; 0 or a row past the end leaves the table's current
    // cell alone.
    if (runner_.rowSel() >= 1 && runner_.rowSel() <= int(rows.size()))
        grid_->setCurrentCell(runner_.rowSel() - 1, 0);
    labels_[0]->setText(runner_.weekdayText());
    labels_[1]->setText(runner_.systemTimeText());
    labels_[2]->setText(runner_.relativeClockText());
    labels_[3]->setText(runner_.mediaTimeText());
    labels_[4]->setText(runner_.mediaFractionText());
    labels_[5]->setText(runner_.statusText());
    // Paused is tested first because it is a separate flag from running: a run that is held shows
    // the paused colour, not the running one.
    colour(start_, runner_.paused() ? 0xE0E0E0 : runner_.running() ? 0x00FF00 : 0x0000FF);
    colour(pause_, runner_.paused() ? 0x0000FF : 0x0080FF);
    colour(record_, runner_.recording() ? 0x0000FF : 0xE0E0E0);
    refreshing_ = false;
}

void Scheduler::cellClicked(int gridRow, int column) {
    // While the schedule runs a click plays its row at once, and edits nothing.
    if (runner_.running()) {
        runner_.executeRow(gridRow + 1);
        return;
    }
    if (gridRow < 0 || gridRow >= int(runner_.rows().size())) return;
    const int row = gridRow + 1;
    // Worked out before editRow_ and editColumn_ are overwritten; afterwards each click would look
    // like a second click on the same cell.
    const bool sameCell = chooser_->isVisible() && editRow_ == row && editColumn_ == column;
    editRow_ = row;
    editColumn_ = column;
    placeOverCell(chooser_, gridRow, column, 10);
    // A second click on the cell hides the chooser again.
    chooser_->setVisible(!sameCell);
    using namespace editing;
    switch (column) {
    case eventType:
        picker_->hide();
        fillChooser(chooserItems(eventType));
        // Written on the click itself, before a type is picked, and it replaces whatever playback
        // the row had.
        runner_.setCell(row, playback, QStringLiteral("1"));
        break;
    case eventToExecute:
        picker_->hide();
        openEventToExecute(gridRow);
        break;
    case trigger:
    case day:
        picker_->hide();
        fillChooser(chooserItems(column));
        break;
    case start: {
        chooser_->hide();
        placeOverCell(picker_, gridRow, column, 0);
        // Text that does not parse as a start time leaves the picker at its previous value.
        if (const auto f = startFields(runner_.rows()[size_t(gridRow)].start)) {
            // Without the flag, loading the picker would come back through pickerChanged as an
            // edit, and merely clicking the cell could let the row fire again.
            settingPicker_ = true;
            picker_->setDateTime(
                QDateTime(QDate(2000 + f->hundredths, 1, 1), QTime(f->hours, f->minutes, f->seconds)));
            settingPicker_ = false;
        }
        picker_->show();
        picker_->raise();
        // The picker needs the focus so that Enter and Delete reach eventFilter.
        picker_->setFocus();
        break;
    }
    // Neither editor serves this column; the length is typed into the table cell itself and
    // arrives through cellEdited.
    case length:
        chooser_->hide();
        picker_->hide();
        break;
    case playback:
        picker_->hide();
        chooser_->show();
        fillChooser(chooserItems(playback));
        break;
    default:
        break;
    }
    if (chooser_->isVisible()) chooser_->raise();
}

// Prepares the choice that fits the row's event type: button files of the current page, a file
// dialog, a volume from 1 to 100, or a single "Not Applicable". The caller has already checked
// gridRow. For button rows it also fills an empty playback and trigger, leaving values already
// there untouched.
void Scheduler::openEventToExecute(int gridRow) {
    using namespace editing;
    const int row = gridRow + 1;
    const ScheduleRow& r = runner_.rows()[size_t(gridRow)];
    const QString type = r.eventType.trimmed();
    const bool sequence = type == QLatin1String("Sequence Button");
    if (sequence || type == QLatin1String("Multi Button")) {
        // The blank first entry is what the chooser opens on, so no button appears chosen before
        // the operator picks one.
        QStringList items{QString()};
        items << pageButtonItems(ZLC1::showName, services::buttonScreen().currentPage(),
                                 sequence ? QStringLiteral("*.zsq") : QStringLiteral("*.mul"));
        fillChooser(items);
        if (r.playback.isEmpty())
            runner_.setCell(row, playback, sequence ? QStringLiteral("1") : QStringLiteral("N/A"));
        // The row is looked up again rather than read through r, so the test sees its state after
        // the setCell above.
        if (runner_.rows()[size_t(gridRow)].trigger.isEmpty())
            runner_.setCell(row, trigger, defaultTrigger(runner_.rows(), row));
    } else if (type == QLatin1String("Load Schedule") || type == QLatin1String("Start Media File")) {
        chooser_->hide();
        chooseFile(gridRow, type);
    } else if (type == QLatin1String("Set Volume Level")) {
        QStringList items;
        for (int i = 1; i <= 100; ++i)
            items << QString::number(i);
        fillChooser(items);
    } else {
        fillChooser({QStringLiteral("Not Applicable")});
    }
}

void Scheduler::chooseFile(int gridRow, const QString& type) {
    QString path;
    if (type == QLatin1String("Load Schedule"))
        path = platform::openFileDialog(QStringLiteral("Select Schedule File"), platform::programFolder(),
                                        QStringLiteral("(*.zsc) Schedule files|*.zsc|"));
    else
        path = platform::openFileDialog(
            QStringLiteral("Select Media File"),
            platform::inProgramFolder(QStringLiteral("Palettes/") + ZLC1::showName +
                                      QStringLiteral("/Misc3")),
            QStringLiteral(
                "(*.mp3,*.wav,*.avi,*.mid,*.mpg,*.mp4) Media files|*.mp3;*.mpg;*.avi;*.wav;*.mid;*.mp4;*.mov|"
                "(*.wav) WAVE files|*.wav|(*.mp3) MP3 Files|*.mp3|(*.*) All Files|*.*"));
    // A cancelled dialog keeps what the cell held.
    if (path.isEmpty()) return;
    ZLC1::currentFilePath = path;
    // Must come before the measuring: the callback there compares this cell with the path and
    // drops the length when they differ.
    runner_.setCell(gridRow + 1, 1, path);
    if (type == QLatin1String("Load Schedule")) {
        grid_->setToolTip(path);
        return;
    }
    measureMediaLength(gridRow + 1, path);
}

// Asks a player for the file's length and fills in length and playback when the answer comes,
// which may be after this method has returned. If the player refuses the file, both cells keep
// their contents and a log line is written.
void Scheduler::measureMediaLength(int row, const QString& path) {
    using namespace editing;
    ScheduleActions& actions = runner_.actions();
    // Player 1 unless it is busy and player 2 is free: a playing show is not cut.
    const int player = actions.mediaPlaying(1) && !actions.mediaPlaying(2) ? 2 : 1;
    // Row and path are captured by value because the answer can come late. The row number may by
    // then be past the end or belong to another event, so both are tested before writing.
    const bool loaded = actions.measureMedia(player, path, [this, row, path](double seconds) {
        // The operator may have chosen another file meanwhile.
        if (row > int(runner_.rows().size()) || runner_.rows()[size_t(row - 1)].eventToExecute != path)
            return;
        runner_.setCell(row, length, mediaLengthText(seconds));
        runner_.setCell(row, playback, QStringLiteral("1"));
    });
    if (!loaded)
        writeAppLog(
            QStringLiteral("Scheduler: the length of %1 is not known: no media player can open it here")
                .arg(path));
}

void Scheduler::fillChooser(const QStringList& items) {
    chooser_->clear();
    chooser_->addItems(items);
    chooser_->setCurrentIndex(0);
}

// The editors are children of the window, not of the table, so the cell's corner is mapped from
// viewport to window coordinates. A cell 90 wide with narrower 10 gives 80, but an editor whose
// size hint is 100 gets 100; the height is at least 20.
void Scheduler::placeOverCell(QWidget* editor, int gridRow, int column, int narrower) {
    const QRect cell = grid_->visualRect(grid_->model()->index(gridRow, column));
    const QPoint at = grid_->viewport()->mapTo(this, cell.topLeft());
    // Never so narrow that the editor's own text is cut.
    const int width = std::max(cell.width() - narrower, editor->sizeHint().width());
    editor->setGeometry(at.x(), at.y(), width, std::max(20, cell.height()));
}

void Scheduler::commitChoice(int index) {
    using namespace editing;
    if (editRow_ < 1 || editRow_ > int(runner_.rows().size()) || editColumn_ < 0) return;
    const QString text = chooser_->itemText(index);
    const ScheduleRow& r = runner_.rows()[size_t(editRow_ - 1)];
    // For this type the length is worked out from the chosen file and stored ahead of the name. If
    // it cannot be determined, the old length stays.
    if (r.eventType == QLatin1String("Sequence Shortcut") && editColumn_ == eventToExecute) {
        try {
            ZLC1::currentFilePath =
                platform::resolveInside(platform::inProgramFolder(QStringLiteral("Sequences")), text);
        } catch (const platform::Error&) {
            // A name that leads out of the folder is no sequence of this show.
        }
        // Only the file is read: a playback that is running keeps its steps.
        if (const auto len = sequenceShortcutLength(text)) runner_.setCell(editRow_, length, *len);
    }
    // Stored before the chooser hides, because losing the focus runs eventFilter, which reads the
    // row's event type: after picking Loop as the type, the trigger becomes Loop as well.
    runner_.setCell(editRow_, editColumn_, text);
    chooser_->hide();
}

// Turns the picker's value back into start text, taking the hundredths from the year: 2025 % 100
// gives 25. The column test keeps a late change from being written once another column has been
// clicked.
void Scheduler::pickerChanged() {
    if (editColumn_ != editing::start || editRow_ < 1) return;
    const QDateTime t = picker_->dateTime();
    editing::StartFields f{t.time().hour(), t.time().minute(), t.time().second(), t.date().year() % 100};
    // A new Start lets the row fire again.
    runner_.setCell(editRow_, editing::start, editing::startText(f));
}

void Scheduler::hideEditors() {
    chooser_->hide();
    picker_->hide();
}

// Watches both editors. When the chooser loses the focus on a Loop row the trigger is forced to
// Loop, replacing another trigger picked there. Keys in the picker are seen before the picker
// handles them; returning true swallows the key, and the rest go on to the base class.
bool Scheduler::eventFilter(QObject* watched, QEvent* e) {
    if (watched == chooser_ && e->type() == QEvent::FocusOut) {
        if (editRow_ >= 1 && editRow_ <= int(runner_.rows().size()) &&
            runner_.rows()[size_t(editRow_ - 1)].eventType == QLatin1String("Loop"))
            runner_.setCell(editRow_, editing::trigger, QStringLiteral("Loop"));
    } else if (watched == picker_ && e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        // Stores the time as it stands before the key takes effect, so Enter on an untouched
        // picker still writes its value to the row.
        pickerChanged();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (platform::msgBox(QStringLiteral("Would you like to add a new Row"), platform::vbYesNo) ==
                platform::vbYes) {
                hideEditors();
                runner_.addRow();
            } else {
                picker_->hide();
            }
            return true;
        }
        if (key == Qt::Key_Delete) {
            // The change signal of the picker carries this reset to 00:00:00.00 into the row.
            picker_->setDateTime(QDateTime(QDate(2000, 1, 1), QTime(0, 0)));
            return true;
        }
    }
    return QWidget::eventFilter(watched, e);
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
    QString path = platform::saveFileDialog(QStringLiteral("Save Schedule File"), folder,
                                            QStringLiteral("(*.ZSC)|*.ZSC"));
    // A cancelled dialog writes nothing and leaves the schedule marked as changed.
    if (path.isEmpty()) return;
    // Timeline buttons, the Open dialog and the timeline view find schedules
    // by their ".ZSC": a name typed without it gets it, and a file of that
    // name is replaced only when the operator says so (the dialog asked
    // about the name as typed).
    if (!path.endsWith(QLatin1String(".ZSC"), Qt::CaseInsensitive)) {
        // "evening" becomes "evening.ZSC" and "evening.txt" becomes "evening.txt.ZSC", while
        // "evening.zsc" is kept, as case is ignored.
        path += QStringLiteral(".ZSC");
        if (QFileInfo::exists(path) &&
            platform::msgBox(QFileInfo(path).fileName() +
                                 QStringLiteral(" already exists.\nDo you want to replace it?"),
                             platform::vbYesNo) != platform::vbYes)
            return;
    }
    runner_.saveSchedule(path);
}

void Scheduler::dragEnterEvent(QDragEnterEvent* e) {
    if (e->mimeData()->hasUrls()) e->acceptProposedAction();
}

void Scheduler::dropEvent(QDropEvent* e) {
    QStringList files;
    // Links to places other than local files are dropped here; the runner then ignores files that
    // are not audio.
    for (const QUrl& u : e->mimeData()->urls())
        if (u.isLocalFile()) files << u.toLocalFile();
    runner_.dropFiles(files);
    e->acceptProposedAction();
}

// Works as a toggle: the device in use is switched off, another index is switched on. Callers that
// mean to switch off pass timeCodeDevice_ and first check that it is not negative, since -1 stands
// for none.
void Scheduler::chooseTimeCodeDevice(int index) {
    if (index == timeCodeDevice_) {
        timeCodeDevice_ = -1;
        clockCaption_->setText(QStringLiteral("Relative Time:"));
        clockCaption_->setToolTip(QStringLiteral("Time From the start of 'play'"));
        // The runner goes back to its own clock before the input closes, so no scan reads time
        // code from a closed device.
        runner_.useTimeCode(false);
        services::midi().closeTimeCodeInput();
        grid_->setEnabled(true);
        return;
    }
    timeCodeDevice_ = index;
    clockCaption_->setText(QStringLiteral("MTC/SMPTE:"));
    clockCaption_->setToolTip(QStringLiteral("MIDI TIME CODE"));
    runner_.useTimeCode(true, [] { return services::midi().timeCodeText(); });
    services::midi().openTimeCodeInput(index);
    // No editing while time code drives the schedule.
    grid_->setEnabled(false);
}

// Ends time code, then offers to save. The close goes ahead whatever the answer, and it does not
// stop a running schedule. Answering No just clears the changed mark, as the rows stay in the
// runner; cancelling the save dialog keeps the mark, so the next close asks again.
void Scheduler::closeEvent(QCloseEvent* e) {
    if (timeCodeDevice_ >= 0) chooseTimeCodeDevice(timeCodeDevice_);
    // Covers time code that was switched on at the runner without a device chosen in this window.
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
