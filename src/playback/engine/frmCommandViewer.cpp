/*
 * A small form that edits one step command of the current playback. open() replaces a form already
 * on screen, and formLoad splits the stored text into the type list and the three boxes. setupForm
 * captions the boxes for the chosen type, and cmdOpenFile_Click fills in a file name the executor
 * can find again. cmdSave_Click joins the fields with commas, stores the line and closes the form.
 * The row in the type list is the command's code, so the order of the list is part of the stored
 * format.
 */
#include "playback/engine/frmCommandViewer.h"

#include "core/Formontop.h"
#include "core/ZLC1.h"
#include "core/miscGlobalFunctions.h"
#include "core/services/ButtonScreen.h"
#include "platform/Dialogs.h"
#include "platform/Files.h"
#include "platform/Numeric.h"
#include "platform/ProgramFolder.h"
#include "platform/Twips.h"
#include "playback/engine/PlaybackOps.h"
#include "playback/engine/clsEventEngine.h"
#include "playback/frame/PlaybackRouting.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

int px(double twips) {
    return platform::twipsToPixels(twips);
}

// The guarded pointer turns null by itself when the form is destroyed, so current() gives null
// after a close and never a dangling pointer.
QPointer<frmCommandViewer>& openOne() {
    static QPointer<frmCommandViewer> w;
    return w;
}

// In the order of their codes.
const char* const kTypes[17] = {
    "Stop Sequence",      "Start Sequence", "Pause Sequence",   "Load/Start Sequence",  "No Command",
    "Start Schedule",     "Load Media",     "Start Media",      "Load and Start Media", "Multi Color EQ",
    "Normal EQ",          "Upside Down EQ", "Random Frequency", "Color Frequency",      "Color Flash",
    "Random Color Flash", "Level Meter"};

const QString kMediaFilter =
    QStringLiteral("Media files (*.mp3 *.mpg *.avi *.wav *.mid);;WAVE files (*.wav);;MP3 Files (*.mp3);;"
                   "All Files (*)");

void refreshDisplay() {
    frame::routes().updateDisplayData(ZLC1::currentPlayback);
}

} // namespace

frmCommandViewer* frmCommandViewer::current() {
    return openOne().data();
}

// The reference is good only until the form closes, because closing deletes it. Later users should
// ask current() instead.
frmCommandViewer& frmCommandViewer::open(const QPoint& topLeft) {
    if (frmCommandViewer* old = openOne()) {
        // Closing first lets closeEvent refresh the display; what was typed in the old form is
        // dropped. The direct delete makes it go at once rather than at the next turn of the event
        // loop.
        old->close();
        delete old;
    }
    auto* w = new frmCommandViewer();
    openOne() = w;
    w->move(topLeft);
    // Filled before it is shown, so the form never appears with an empty list.
    w->formLoad();
    w->show();
    Formontop::setFormOnTop(*w, Formontop::HWND_TOPMOST);
    return *w;
}

frmCommandViewer::frmCommandViewer()
    : QWidget(nullptr, Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("frmCommandViewer"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Command Builder"));
    QPalette back = palette();
    back.setColor(QPalette::Window, QColor(64, 64, 64));
    setPalette(back);
    setAutoFillBackground(true);
    resize(px(4200), px(4600));

    QFont labelFont(QStringLiteral("Arial"));
    labelFont.setPointSizeF(8.25);
    labelFont.setBold(true);
    QFont boxFont(QStringLiteral("Arial"));
    boxFont.setPointSizeF(8.25);
    auto* layout = new QVBoxLayout(this);
    // Adds each label to the layout as it is made, so the order of the calls is the order on
    // screen.
    auto label = [&](const QString& text, const char* name) {
        auto* l = new QLabel(text, this);
        l->setObjectName(QLatin1String(name));
        l->setFont(labelFont);
        QPalette p = l->palette();
        p.setColor(QPalette::WindowText, QColor(0xE0, 0xE0, 0xE0));
        l->setPalette(p);
        layout->addWidget(l);
        return l;
    };
    // Leaves the placing to the caller, because the first box shares a row with the file button.
    auto box = [&](const char* name) {
        auto* t = new QLineEdit(this);
        t->setObjectName(QLatin1String(name));
        t->setFont(boxFont);
        return t;
    };
    lblCommnadtype = label(QStringLiteral("Command"), "lblCommnadtype");
    cmboCommandType = new QComboBox(this);
    cmboCommandType->setObjectName(QStringLiteral("cmboCommandType"));
    cmboCommandType->setFont(boxFont);
    cmboCommandType->setPlaceholderText(QStringLiteral("Select Event Type"));
    layout->addWidget(cmboCommandType);
    lblParam1 = label(QStringLiteral("Parameter One"), "lblParam1");
    auto* row = new QHBoxLayout();
    txtParamOne = box("txtParamOne");
    cmdOpenFile = new QPushButton(QStringLiteral("..."), this);
    cmdOpenFile->setObjectName(QStringLiteral("cmdOpenFile"));
    cmdOpenFile->setFixedWidth(px(450));
    row->addWidget(txtParamOne);
    row->addWidget(cmdOpenFile);
    layout->addLayout(row);
    lblParam2 = label(QStringLiteral("Parameter Two"), "lblParam2");
    txtParam2 = box("txtParam2");
    layout->addWidget(txtParam2);
    Label2 = label(QStringLiteral("Scene Notes"), "Label2");
    txtNotes = new QPlainTextEdit(this);
    txtNotes->setObjectName(QStringLiteral("txtNotes"));
    txtNotes->setFont(boxFont);
    // The stretch of 1 gives the notes box all spare height when the form grows.
    layout->addWidget(txtNotes, 1);
    cmdSave = new QPushButton(QStringLiteral("Save Settings"), this);
    cmdSave->setObjectName(QStringLiteral("cmdSave"));
    layout->addWidget(cmdSave);

    // activated comes only from a choice by the user, not from setCurrentIndex, which is why
    // formLoad calls setupForm itself.
    connect(cmboCommandType, &QComboBox::activated, this, [this] { setupForm(); });
    connect(cmdOpenFile, &QPushButton::clicked, this, [this] { cmdOpenFile_Click(); });
    connect(cmdSave, &QPushButton::clicked, this, [this] { cmdSave_Click(); });
}

void frmCommandViewer::formLoad() {
    // The list must be filled before a row is selected below, since an index without an item
    // selects nothing.
    for (const char* t : kTypes)
        cmboCommandType->addItem(QLatin1String(t));
    const QString command = frame::routes().getSceneStringLong(ZLC1::currentPlayback, 0);
    const QString code = miscGlobalFunctions::getField(command, 1, QStringLiteral(","));
    // A code that is not a number leaves 0, so the form opens on the first type, "Stop Sequence".
    double n = 0;
    try {
        if (platform::isNumeric(code)) n = platform::roundHalfEven(platform::val(code));
    } catch (const std::exception&) {
        n = 99; // beyond the list: nothing chosen
    }
    // -1 is let through because cmdSave_Click writes it when no type is chosen; it clears the
    // selection. A code above 16 has no row and selects nothing.
    if (n >= -1 && n <= 16) {
        cmboCommandType->setCurrentIndex(int(n));
        setupForm();
    }
    // Must come after setupForm, which empties both boxes for type 9: the other way round, the
    // stored matrix name and number would be lost on opening.
    txtParamOne->setText(miscGlobalFunctions::getField(command, 2, QStringLiteral(",")));
    txtParam2->setText(miscGlobalFunctions::getField(command, 3, QStringLiteral(",")));
    txtNotes->setPlainText(miscGlobalFunctions::getField(command, 4, QStringLiteral(",")));
}

// Sets the captions only and leaves the text in the boxes, except for type 9, which empties them
// and keeps the captions of the type before.
void frmCommandViewer::setupForm() {
    const int type = cmboCommandType->currentIndex();
    QString one, two;
    switch (type) {
    case 0:
        one = QStringLiteral("Not Aplicable"), two = QStringLiteral("Playback to Stop");
        break;
    case 1:
        one = QStringLiteral("Not Aplicable"), two = QStringLiteral("Playback Number To Start");
        break;
    case 2:
        one = QStringLiteral("Not Aplicable"), two = QStringLiteral("Playback Number To Pause");
        break;
    case 3:
        one = QStringLiteral("Sequence FileName"), two = QStringLiteral("Playback To Execute On");
        break;
    case 4:
        one = QStringLiteral("Not Aplicable"), two = QStringLiteral("Step Number to GO To");
        break;
    case 5:
        one = QStringLiteral("Schedule FileName"), two = QStringLiteral("Volume");
        break;
    case 6:
        one = QStringLiteral("Load Media FileName"), two = QStringLiteral("Volume");
        break;
    case 7:
        one = QStringLiteral("Not Aplicable"), two = QStringLiteral("Volume");
        break;
    case 8:
        one = QStringLiteral("Media FileName"), two = QStringLiteral("Volume");
        break;
    case 9:
        txtParamOne->clear();
        txtParam2->clear();
        return;
    default:
        // Only -1, no selection, gets here with a value below 10. Types 10 to 16 share the general
        // captions.
        if (type < 10) return;
        one = QStringLiteral("Parameter 1"), two = QStringLiteral("Parameter 2");
        break;
    }
    lblParam1->setText(one);
    lblParam2->setText(two);
}

void frmCommandViewer::cmdOpenFile_Click() {
    const int type = cmboCommandType->currentIndex();
    if (type == 3) {
        // A sequence is named by its whole path, so one on any page can be
        // loaded; the chooser starts on the button screen's page.
        const QString chosen = platform::openFileDialog(
            QString(),
            playback::clsEventEngine::sequenceChooserFolder(services::buttonScreen().currentPage()),
            QStringLiteral("Sequences (*.ZSQ *.zsq)"));
        // A cancelled dialog returns an empty name and leaves the box as it was. The path is put
        // in its stored form here, and sequenceFileFor turns it back when the step runs.
        if (!chosen.isEmpty()) txtParamOne->setText(platform::toStoredPath(chosen));
        return;
    }
    // Schedules and media are named by their bare name, looked up when the
    // step runs in the folder their kind lives in; the dialog starts there.
    int n = 0;
    const QString running = frame::routes().getCurrentSequence(ZLC1::currentPlayback, n);
    QString folder = playback::clsEventEngine::commandFileFolder(type, running);
    QString filter = QStringLiteral("All Files (*)");
    if (type == 5)
        filter = QStringLiteral("Schedules (*.zsc *.ZSC)");
    else if (type == 6 || type == 8)
        filter = kMediaFilter;
    // Types that name no file have no folder of their own, so their dialog starts in the program
    // folder.
    if (folder.isEmpty()) folder = platform::programFolder();
    const QString chosen = platform::openFileDialog(QString(), folder, filter);
    if (chosen.isEmpty()) return;
    // Only the bare name goes into the box, and only when the executor would find this very file
    // by it. Otherwise the box stays unchanged and the user is told which folder to choose from.
    if (const auto name = playback::clsEventEngine::storableName(type, chosen, running)) {
        txtParamOne->setText(*name);
        return;
    }
    platform::msgBox(QStringLiteral("The step finds its file by name in ") +
                     QDir::toNativeSeparators(folder) +
                     QStringLiteral(". Please choose a file from that folder."));
}

// Writes the line that StepCommandText::parse reads: row 3 with "Intro.ZSQ", "2" and the note
// "soft" gives "3,Intro.ZSQ,2,soft", which loads the sequence into playback 2. With no type chosen
// the code is -1, which the executor passes over.
void frmCommandViewer::cmdSave_Click() {
    const QString text = QString::number(cmboCommandType->currentIndex()) + QLatin1Char(',') +
                         txtParamOne->text() + QLatin1Char(',') + txtParam2->text() + QLatin1Char(',') +
                         txtNotes->toPlainText();
    frame::routes().setSceneStringLong(ZLC1::currentPlayback, text, 0);
    refreshDisplay();
    // Stays last, because closing also sets off the deletion of the form.
    close();
}

// Runs for every close, be it by saving, by the title bar or by open() replacing the form, so the
// display is brought up to date in each case.
void frmCommandViewer::closeEvent(QCloseEvent* event) {
    refreshDisplay();
    QWidget::closeEvent(event);
}
