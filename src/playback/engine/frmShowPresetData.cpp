/*
 * Lists the step events of a sequence in a grid, where the user can delete them, jump to a step
 * and save on closing. updateGridData does the filling: it takes the list from a file or from the
 * current playback, puts a newly found list into playback::eventCollection() and draws it. The
 * edit handlers change that shared collection, set dataChanged and refill the grid. closeEvent
 * asks about saving while myFilename still names the sequence, and clears the name and the flag
 * afterwards.
 */
#include "playback/engine/frmShowPresetData.h"

#include "core/ErrorReport.h"
#include "core/Formontop.h"
#include "core/Main.h"
#include "core/ZLC1.h"
#include "core/libParsePath.h"
#include "core/miscGlobalFunctions.h"
#include "platform/Colour.h"
#include "platform/Dialogs.h"
#include "platform/Error.h"
#include "platform/Numeric.h"
#include "platform/ProgramFolder.h"
#include "platform/Twips.h"
#include "playback/frame/PlaybackRouting.h"
#include "playback/frame/frmPlayBackManager.h"

#include <QCloseEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenuBar>
#include <QTableWidget>

namespace {

int px(double twips) {
    return platform::twipsToPixels(twips);
}

// Returns the static pointer by reference, so that instance() can store the new window through it
// while exists() merely looks.
frmShowPresetData*& theWindow() {
    static frmShowPresetData* w = nullptr;
    return w;
}

// The order is fixed by the texts array in updateGridData, and gridMouseUp reads the step from
// column 3. A column moved here has to move in both places.
const char* const kHeaders[12] = {"Event #", "Preset Name", "Preset Type ", "Step #",
                                  "Speed",   "Offset",      "Direction",    "CenterX",
                                  "CenterY", "SizeX",       "SizeY",        "Fixtures Selelected"};

} // namespace

frmShowPresetData& frmShowPresetData::instance() {
    if (!theWindow()) theWindow() = new frmShowPresetData();
    return *theWindow();
}

// Lets a caller ask for the window without building it, which instance() would do.
bool frmShowPresetData::exists() {
    return theWindow() != nullptr;
}

frmShowPresetData::frmShowPresetData()
    : QWidget(nullptr, Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("frmShowPresetData"));
    setWindowTitle(QStringLiteral("Edit Preset Data For Current Sequence"));
    QPalette back = palette();
    back.setColor(QPalette::Window, QColor(64, 64, 64));
    setPalette(back);
    setAutoFillBackground(true);
    menu = new QMenuBar(this);
    clkClearDataStep = menu->addAction(QStringLiteral("Clear Event Data for Current Step"));
    menu->addAction(QString())->setEnabled(false); // the spacer
    clkClearEventDataAll = menu->addAction(QStringLiteral("Clear Event Data for All Steps"));
    connect(clkClearEventDataAll, &QAction::triggered, this, [this] { clkClearEventDataAll_Click(); });
    msfgShowStepProperties = new QTableWidget(2, 12, this);
    msfgShowStepProperties->setObjectName(QStringLiteral("msfgShowStepProperties"));
    msfgShowStepProperties->horizontalHeader()->hide();
    msfgShowStepProperties->verticalHeader()->hide();
    msfgShowStepProperties->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Keys arrive at the table but mouse releases at its viewport, so eventFilter has to watch
    // both objects.
    msfgShowStepProperties->installEventFilter(this);
    msfgShowStepProperties->viewport()->installEventFilter(this);
    resize(px(12000), px(3500));
}

// Three cases: a name with fromSequence loads the file, fromSequence false takes the current
// playback's list, and an empty name with fromSequence true draws the list already held without
// clearing first.
bool frmShowPresetData::updateGridData(bool fromSequence) {
    QTableWidget* g = msfgShowStepProperties;
    // Blanks the header row along with the events. Cells without an item are skipped, since the
    // cell helper creates items when they are first needed.
    auto clearTexts = [g] {
        for (int r = 0; r < g->rowCount(); ++r)
            for (int c = 0; c < g->columnCount(); ++c)
                if (QTableWidgetItem* it = g->item(r, c)) it->setText(QString());
    };
    if (!myFilename.isEmpty() && fromSequence) {
        // myFilename has to be the bare name here: "Demo" becomes the path of Demo.USF under
        // Sequences/. It then stays a full path, which saveEvents relies on, so set a bare name
        // again before another fill from the file.
        myFilename =
            platform::inProgramFolder(QStringLiteral("Sequences/")) + myFilename + QStringLiteral(".USF");
        try {
            events = std::make_shared<playback::EventStore>(
                playback::uqf::readFile(playback::uqf::eventFileOf(myFilename)));
        } catch (const std::exception&) {
            // When reading throws, the sequence is shown with an empty list instead of the events
            // of the one before.
            events = std::make_shared<playback::EventStore>();
        }
        // The window and the shared collection now hold the same object, so a later delete or
        // clear works on exactly the list that is shown.
        playback::eventCollection() = events;
        clearTexts();
    } else if (!fromSequence) {
        // Without the chaser flag the list already held in events stays, and the code below draws
        // it again.
        if (frame::routes().getChaserFlag(ZLC1::currentPlayback)) {
            events = frame::routes().getMyEventCollection(ZLC1::currentPlayback);
            if (!events) events = std::make_shared<playback::EventStore>();
            playback::eventCollection() = events;
        }
        clearTexts();
    }
    const int n = int(events->size());
    // One row more than there are events, because row 0 carries the headers: 5 events need 6 rows.
    // An empty list keeps the old row count, with the texts blanked above.
    if (n > 0) g->setRowCount(n + 1);
    auto cell = [g](int r, int c) {
        QTableWidgetItem* it = g->item(r, c);
        if (!it) g->setItem(r, c, it = new QTableWidgetItem());
        return it;
    };
    // True on the first fill and again after clearTexts has blanked row 0, so the headers come
    // back after a clear.
    if (cell(0, 0)->text() != QLatin1String("Event #")) {
        for (int c = 0; c < 12; ++c)
            cell(0, c)->setText(QLatin1String(kHeaders[c]));
        g->setColumnWidth(1, px(2200));
        g->setColumnWidth(2, px(1400));
        g->setColumnWidth(3, px(800));
        // Allows 75 twips a character, so 20 characters ask for 1500 twips. A column that is
        // already wider keeps its width.
        g->setColumnWidth(11, std::max(g->columnWidth(11), px(75.0 * fixtureColumnChars_)));
    }
    // Grid row i shows list index i - 1; gridKeyDown turns a row back into an index in the same
    // way.
    for (int i = 1; i <= n; ++i) {
        const playback::clsEvent& e = *(*events)[size_t(i - 1)];
        const QString texts[12] = {QStringLiteral("Event ") + QString::number(i),
                                   e.eventName,
                                   e.eventType,
                                   QString::number(e.eventStepNumber),
                                   QString::number(e.shapeSpeed),
                                   QString::number(e.shapeOffset),
                                   QString::number(e.shapeDirection),
                                   QString::number(e.xCenter),
                                   QString::number(e.yCenter),
                                   QString::number(e.theXSize),
                                   QString::number(e.theYSize),
                                   e.eventFixtureNumbers()};
        for (int c = 0; c < 12; ++c)
            if (cell(i, c)->text() != texts[c]) cell(i, c)->setText(texts[c]);
        // A colour preset is named by its colour number: the cell shows the colour.
        QTableWidgetItem* name = cell(i, 1);
        const QString t = name->text();
        // The length test comes first because it makes size - 4 a valid index. "16711680" has a
        // digit fourth from the end and is numeric, so it counts as a colour; "255" is too short
        // and stays a readable name.
        if (t.size() >= 4 && t.at(t.size() - 4).isDigit() && platform::isNumeric(t)) {
            const QColor colour = platform::toQColor(int(platform::val(t)));
            name->setBackground(colour);
            // Text in the background's own colour hides the number while the cell keeps it as its
            // text.
            name->setForeground(colour);
        } else {
            // Items are reused between fills, so a row that showed a colour before must get its
            // default brushes back.
            name->setBackground(QBrush());
            name->setForeground(QBrush());
        }
        fixtureColumnChars_ = int(e.eventFixtureNumbers().size());
    }
    return n > 0;
}

// Empties the list in place, so every holder of the same pointer sees it empty, and the refill
// finds it empty if it is also the playback's own list.
void frmShowPresetData::clkClearEventDataAll_Click() {
    auto& working = playback::eventCollection();
    if (!working) working = std::make_shared<playback::EventStore>();
    while (!working->empty())
        working->pop_back();
    events = working;
    dataChanged = true;
    updateGridData(false);
}

// Runs for each key pressed in the grid. Whatever the key, the shared list becomes the shown one,
// dataChanged is set and the grid is refilled.
void frmShowPresetData::gridKeyDown(int key) {
    auto& working = playback::eventCollection();
    try {
        if (key == Qt::Key_Delete) {
            const int row = msfgShowStepProperties->currentRow();
            // Row 0 is the header and the events take rows 1 to size. A missing list, no current
            // row (-1) or a blank row left below the events raises the error, which the handler
            // reports without erasing anything.
            if (!working || row < 1 || row > int(working->size())) platform::raise(platform::ErrSubscript);
            // The grid row counts from 1 and the list from 0: row 3 erases index 2.
            working->erase(working->begin() + (row - 1));
        }
    } catch (const std::exception& e) {
        platform::msgBox(QStringLiteral("Cannot delete event ") + errorText(e));
    }
    if (!working) working = std::make_shared<playback::EventStore>();
    events = working;
    dataChanged = true;
    updateGridData(false);
}

// Reads the step back from the text in column 3. The header row and cells without an item are
// ignored, and a step outside 1 to the playback's step count leaves the playback where it is.
void frmShowPresetData::gridMouseUp() {
    const int row = msfgShowStepProperties->currentRow();
    QTableWidgetItem* it = row >= 1 ? msfgShowStepProperties->item(row, 3) : nullptr;
    if (!it) return;
    const double step = platform::val(it->text());
    if (step >= 1 && step <= frmPlayBackManager::instance().getMaxSteps(ZLC1::currentPlayback))
        frame::routes().setCurrentStep(ZLC1::currentPlayback, int32_t(step));
}

bool frmShowPresetData::eventFilter(QObject* watched, QEvent* event) {
    if (watched == msfgShowStepProperties && event->type() == QEvent::KeyPress) {
        // Any key marks the list changed; other keys still move the cursor.
        const int key = static_cast<QKeyEvent*>(event)->key();
        gridKeyDown(key);
        // Delete is consumed here because the grid was just refilled. For other keys false lets
        // the table do its own handling.
        return key == Qt::Key_Delete;
    }
    if (watched == msfgShowStepProperties->viewport() && event->type() == QEvent::MouseButtonRelease) {
        // The press has already set the current row by the time the release arrives. The event
        // then goes on to the table as usual.
        gridMouseUp();
    }
    return QWidget::eventFilter(watched, event);
}

void frmShowPresetData::showEvent(QShowEvent* event) {
    setWindowTitle(QStringLiteral("View Preset Data for ") + libParsePath::parsePath(myFilename, 4) +
                   QStringLiteral(" Sequence"));
    Formontop::setFormOnTop(*this, Formontop::HWND_TOPMOST);
    if (Main::exists()) {
        const Main& console = Main::instance();
        // QRect::bottom() is top + height - 1, hence the + 1 below: a console at top 0 and 800
        // high puts this window at 800 plus the gap.
        const QRect c(console.mapToGlobal(QPoint(0, 0)), console.size());
        move(c.left(), c.bottom() + 1 + px(300));
        resize(c.width(), height());
    }
    // Showing refills with fromSequence false, so a current playback with the chaser flag set
    // replaces the list held until then.
    updateGridData(false);
    QWidget::showEvent(event);
}

void frmShowPresetData::resizeEvent(QResizeEvent* event) {
    const int top = menu->sizeHint().height();
    menu->setGeometry(0, 0, width(), top);
    // The max with 0 keeps the grid's size from going negative when the window is smaller than the
    // menu and the margin.
    msfgShowStepProperties->setGeometry(0, top, std::max(0, width() - px(200)),
                                        std::max(0, height() - top - px(200)));
    QWidget::resizeEvent(event);
}

// Writes the shared list to the event file that belongs to myFilename, and a missing list as an
// empty one. A failure is shown in a message and goes no further, so closing continues.
void frmShowPresetData::saveEvents() {
    try {
        const int steps = frmPlayBackManager::instance().getMaxSteps(ZLC1::currentPlayback);
        auto& working = playback::eventCollection();
        playback::uqf::writeFile(playback::uqf::eventFileOf(myFilename),
                                 working ? *working : playback::EventStore(), std::max(0, steps));
        // Reached when the write has succeeded; if it throws, the shared collection stays. The
        // window's own events pointer is not touched.
        working.reset();
    } catch (const std::exception& e) {
        platform::msgBox(QStringLiteral("Error Saving File ") + errorText(e));
    }
}

// The question appears when a sequence file is named and something was changed. Saving has to come
// before myFilename is cleared, because the target path is derived from it.
void frmShowPresetData::closeEvent(QCloseEvent* event) {
    if (!myFilename.isEmpty() && dataChanged) {
        if (platform::msgBox(QStringLiteral("Would you like to save changes to Sequence Preset Data"),
                             platform::vbYesNo) == platform::vbYes)
            saveEvents();
    }
    myFilename.clear();
    dataChanged = false;
    if (!(x() == px(45000) && y() == px(45000)))
        miscGlobalFunctions::saveOrRestoreFormPosition(*this, QStringLiteral("SET"));
    QWidget::closeEvent(event);
}
