/*
 * Drives one kept dialog that has two uses, told apart by its height. At full height it saves:
 * showForSave notes the playback, showOnTop loads the fields through Form_Load, and
 * saveButton_Click hands the start mode, option and name to the playback routes, then updates the
 * picture, button page and configuration. Cut down by showFadeAdjust, it edits fade times, which
 * applyFadeTimes passes on as they are typed and closeEvent stores. loaded_ tells whether the
 * fields still belong to the present opening: Form_Load sets it, closing clears it, and the hide
 * of a Save leaves it set.
 */
#include "buttons/sequenceProperties.h"

#include "buttons/ButtonFiles.h"
#include "buttons/frmAssignKeyboardShortcut.h"
#include "buttons/frmSequenceShortcuts.h"
#include "core/AppLog.h"
#include "core/ErrorReport.h"
#include "core/Main.h"
#include "core/ZLC1.h"
#include "core/libParsePath.h"
#include "core/services/AppShell.h"
#include "platform/ImageFile.h"
#include "platform/Numeric.h"
#include "platform/Twips.h"
#include "platform/WidgetLook.h"
#include "playback/frame/PlaybackRouting.h"
#include "playback/frame/frmPlayBackManager.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QEvent>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

namespace {
int px(double twips) {
    return platform::twipsToPixels(twips);
}
const QString placeholder = QStringLiteral("Enter Sequence Button Name Here");

// While the name box shows its prompt, the prompt is chosen whole whenever
// the box is entered or clicked, so that the first key typed replaces it:
// kept as text, a click put the cursor inside it and the name typed landed
// in the middle of the prompt.
class PromptSelector : public QObject {
  public:
    using QObject::QObject;
    bool eventFilter(QObject* o, QEvent* e) override {
        // The cast is unchecked, so this filter may be installed on a QLineEdit only.
        auto* box = static_cast<QLineEdit*>(o);
        // A filter runs before the box handles the event, and that handling could undo a selection
        // made now, so the selection waits for the next turn of the event loop. With the box as
        // context, the call is dropped if the box is gone by then.
        if ((e->type() == QEvent::FocusIn || e->type() == QEvent::MouseButtonRelease) &&
            box->text() == placeholder)
            QTimer::singleShot(0, box, [box] {
                // Other text may have been set in the meantime, and that must not be selected.
                if (box->text() == placeholder) box->selectAll();
            });
        return false;
    }
};
} // namespace

// Made on first use without a parent and kept, so choices and flags outlive each closing;
// Form_Load has to reset what must not carry over.
sequenceProperties& sequenceProperties::instance() {
    static sequenceProperties* w = new sequenceProperties();
    return *w;
}

sequenceProperties::sequenceProperties() {
    setObjectName(QStringLiteral("sequenceProperties"));
    setWindowTitle(QStringLiteral("Sequence Properties"));
    setWindowFlags(Qt::Tool);
    setStyleSheet(QStringLiteral("sequenceProperties{background:#404040} QLabel{color:white}"));
    // The boxes' and buttons' captions white, their ticks and dots dark on
    // their white boxes (a style sheet's colour would paint both white).
    platform::setCaptionColour(this, Qt::white);
    resize(px(4860), px(6920));
    lblTitle = new QLabel(QStringLiteral("~Save Sequence Button~"), this);
    lblTitle->setAlignment(Qt::AlignCenter);
    lblTitle->setStyleSheet(QStringLiteral("background:#C00000;color:white;font:bold 12pt Arial"));
    lblTitle->setGeometry(0, 0, px(4860), px(330));
    fadeInCheck = new QCheckBox(QStringLiteral("Cross Fade In/Out "), this);
    fadeInCheck->setChecked(true);
    fadeInCheck->setGeometry(px(120), px(840), px(2600), px(285));
    txtFadeInTimeValue = new QLineEdit(QStringLiteral("01.00"), this);
    txtFadeInTimeValue->setGeometry(px(2955), px(840), px(720), px(285));
    txtFadeOutTime = new QLineEdit(QStringLiteral("01.00"), this);
    txtFadeOutTime->setGeometry(px(2955), px(1305), px(720), px(285));
    const char* saves[] = {"Default", "Pan/Tilt Only", "Color/Gobo Only"};
    const char* starts[] = {"Auto Start", "Audio", "Manual Start"};
    for (int i = 0; i < 3; ++i) {
        optSaveOption[i] = new QRadioButton(QLatin1String(saves[i]), this);
        optSaveOption[i]->setGeometry(px(120), px(2300 + i * 300), px(2400), px(285));
    }
    // Radio buttons exclude one another within the same parent. The start options need this parent
    // of their own, or choosing one would clear the save option.
    auto* startBox = new QWidget(this);
    startBox->setGeometry(px(2500), px(3400), px(2300), px(1000));
    for (int i = 0; i < 3; ++i) {
        optPlayStart[i] = new QRadioButton(QLatin1String(starts[i]), startBox);
        optPlayStart[i]->setGeometry(0, px(i * 300), px(2300), px(285));
    }
    optSaveOption[0]->setChecked(true);
    optPlayStart[0]->setChecked(true);
    chkUseMotionfade = new QCheckBox(QStringLiteral("Use Fade Scenes Setting"), this);
    // Under the start options, where its caption shows whole.
    chkUseMotionfade->setGeometry(px(120), px(4450), px(4600), px(285));
    chkSequencePreview = new QCheckBox(QStringLiteral("Enable"), this);
    chkSequencePreview->hide();
    pctSequencepreview = new QLabel(this);
    pctSequencepreview->setObjectName(QStringLiteral("pctSequencepreview"));
    pctSequencepreview->hide();
    txtButtonName = new QLineEdit(placeholder, this);
    txtButtonName->setToolTip(QStringLiteral("Enter the Button Name Here"));
    txtButtonName->setAlignment(Qt::AlignCenter);
    txtButtonName->installEventFilter(new PromptSelector(txtButtonName));
    txtButtonName->setGeometry(px(240), px(5440), px(4380), px(330));
    saveButton = new QPushButton(QStringLiteral("Save Sequence"), this);
    saveButton->setGeometry(px(240), px(5900), px(2100), px(500));
    cancelButton = new QPushButton(QStringLiteral("Cancel"), this);
    cancelButton->setGeometry(px(2520), px(5900), px(2100), px(500));
    connect(saveButton, &QPushButton::clicked, this, [this] { saveButton_Click(); });
    connect(cancelButton, &QPushButton::clicked, this, [this] { close(); });
    connect(txtFadeInTimeValue, &QLineEdit::textChanged, this, [this] { applyFadeTimes(); });
    connect(txtFadeOutTime, &QLineEdit::textChanged, this, [this] { applyFadeTimes(); });
    // textEdited fires for typing but not for setText, so the name that Form_Load fills in leaves
    // nameFromSequence_ alone.
    connect(txtButtonName, &QLineEdit::textEdited, this, [this] { nameFromSequence_ = false; });
    // clicked, unlike toggled, stays silent on setChecked, so Form_Load does not write the setting
    // back. Unticking also sets both of the playback's times to 0.
    connect(fadeInCheck, &QCheckBox::clicked, this, [this](bool on) {
        frame::PlaybackRoutes& r = frame::routes();
        r.setFadeInStatus(ZLC1::currentPlayback, on);
        if (!on) r.setfadeInStatusfadeTimes(0, 0, ZLC1::currentPlayback);
    });
    connect(chkUseMotionfade, &QCheckBox::clicked, this,
            [](bool on) { frame::routes().setUseMotionfade(ZLC1::currentPlayback, on); });
}

void sequenceProperties::Form_Load() {
    frame::PlaybackRoutes& r = frame::routes();
    const int cp = ZLC1::currentPlayback;
    loading_ = true;
    loaded_ = true;
    fadeInCheck->setChecked(r.getFadeInStatus(cp));
    chkUseMotionfade->setChecked(r.getUseMotionfade(cp));
    // The window is kept between openings; each one starts from the design's
    // "Auto Start" as a fresh dialog would, so a mode shown for one sequence
    // is never saved with the next.
    optPlayStart[r.returnGoMode(cp) ? 2 : 0]->setChecked(true);
    optSaveOption[0]->setChecked(true);
    int n = 0;
    // The name is looked up by `playback`, which showForSave sets, while the settings above are
    // those of ZLC1::currentPlayback.
    const QString loaded = r.getCurrentSequence(playback, n);
    nameFromSequence_ = !loaded.isEmpty();
    txtButtonName->setText(loaded.isEmpty() ? placeholder : libParsePath::parsePath(loaded, 4));
    if (loaded.isEmpty()) txtButtonName->selectAll();
    // Both times are read into locals before either box changes, because a setText that alters its
    // box runs applyFadeTimes, which can write the playback's times.
    float up = 0, down = 0;
    r.getfadeInStatusfadeTimes(up, down, cp);
    loading_ = false;
    txtFadeInTimeValue->setText(platform::numberTextF(up));
    txtFadeOutTime->setText(platform::numberTextF(down));
}

void sequenceProperties::applyFadeTimes() {
    if (loading_) return;
    const float in = float(platform::val(txtFadeInTimeValue->text()));
    const float out = float(platform::val(txtFadeOutTime->text()));
    // The fade-in must lie strictly between 0 and 300, and the test is written so that NaN fails
    // too. It gates both times: with 0 as fade-in, a new fade-out is not applied either.
    if (!(in > 0 && in < 300) || !fadeInCheck->isChecked()) return;
    frame::PlaybackRoutes& r = frame::routes();
    const auto apply = [&r, in, out](int p) {
        r.setfadeInStatusfadeTimes(in, out, p);
        r.setFadeInStatus(p, true);
    };
    if (!multiAdjust) {
        apply(ZLC1::currentPlayback);
        return;
    }
    // Playbacks count from 1, so the last one is `count` itself. ZLC1::currentPlayback moves along
    // with the loop and stays on the last running playback.
    const int count = frmPlayBackManager::instance().DocumentCount;
    for (int i = 1; i <= count; ++i)
        if (r.getChaserFlag(i)) {
            ZLC1::currentPlayback = qint16(i);
            apply(i);
        }
}

bool sequenceProperties::saveButton_Click() {
    // The start code is not the button's index: Auto Start (0) gives "1", Audio (1) gives "2" and
    // Manual Start (2) gives "0". The save option below does equal its index.
    const QString start = optPlayStart[0]->isChecked()   ? QStringLiteral("1")
                          : optPlayStart[2]->isChecked() ? QStringLiteral("0")
                                                         : QStringLiteral("2");
    const long option = optSaveOption[1]->isChecked() ? 1 : optSaveOption[2]->isChecked() ? 2 : 0;
    // Hidden, not closed: closeEvent does not run and loaded_ stays true, so a Save that stops
    // early can be brought back by showOnTop with its entries intact.
    hide();
    buttons::ButtonScreenModel& screen = frmSequenceShortcuts::instance().model();
    // A new show has no page yet, so a button would have nowhere to go: the
    // operator names its first page (the screen's own "new page" question)
    // before the sequence is saved; cancelled, nothing is saved.
    if (screen.pages.size() < 2 || screen.currentPage.isEmpty()) {
        screen.openPage(0);
        if (screen.pages.size() < 2) return false;
        // The page just named is taken to be the last: with two entries in the list, openPage(1)
        // opens it.
        screen.openPage(int(screen.pages.size()) - 1);
        if (screen.currentPage.isEmpty()) return false;
    }
    // The name also becomes a picture's file name, where a slash would split the path, so
    // "Red/Blue" is saved as "Red&Blue". With the prompt untouched, a page of 4 buttons gives
    // "Sequence 5".
    QString name = txtButtonName->text().trimmed();
    if (name != placeholder)
        name.replace(QLatin1Char('/'), QLatin1Char('&'));
    else
        name = QStringLiteral("Sequence ") + QString::number(screen.currentPageButtonCount + 1);
    if (!frame::routes().saveSequence(ZLC1::currentPlayback, playback, start, option, name)) return false;
    // The picture is handled only when validName gives the name back unchanged.
    if (buttons::validName(name) == name) saveSequencePreview(name, false);
    if (frmPlayBackManager::instance().isMaximized()) services::appShell().playbackMode();
    // A name loaded with the sequence and not retyped skips the flash button once; clearing the
    // flag makes a further Save without a reload set it.
    if (nameFromSequence_)
        nameFromSequence_ = false;
    else
        frmSequenceShortcuts::instance().setFlashButton();
    screen.refreshCurrentPage();
    if (Main::exists()) Main::instance().saveConfiguration(false, false, false);
    frmAssignKeyboardShortcut::assignQuillonWing(name);
    return true;
}

void sequenceProperties::checkImageComposition(const playback::EventStore& events) {
    preview.checkImageComposition(events);
    // This only ticks the box; when `enable` is false an earlier tick stays.
    if (preview.enable) chkSequencePreview->setChecked(true);
    paintPreview();
}

void sequenceProperties::paintPreview() {
    // The canvas must be drawn before it is converted, or the label would show the previous
    // picture.
    preview.paintPreview();
    pctSequencepreview->setPixmap(QPixmap::fromImage(preview.canvas()));
    pctSequencepreview->resize(preview.canvas().size());
}

// With the box unticked, a picture left by an earlier save under the same name is deleted, so the
// button does not keep an outdated one. Failures are logged and not passed on, which lets
// saveButton_Click finish its remaining steps.
void sequenceProperties::saveSequencePreview(const QString& theFileString, bool byPass) {
    try {
        const QString target =
            byPass ? theFileString + QStringLiteral(".bmp")
                   : buttons::pageFolder(frmSequenceShortcuts::instance().model().currentPage) +
                         QLatin1Char('/') + theFileString + QStringLiteral(".bmp");
        if (byPass || chkSequencePreview->isChecked()) {
            if (!platform::saveImageAtomically(preview.canvas(), target, "BMP"))
                writeAppLog(QStringLiteral("saveSequencePreview: cannot write ") + target);
        } else if (QFile::exists(target)) {
            QFile::remove(target);
        }
    } catch (const std::exception& e) {
        writeAppLog(QStringLiteral("saveSequencePreview:") + errorText(e));
    }
}

// Takes its position in twips. The height set at the end is also the mark by which closeEvent
// recognises the fade adjuster, so the two 2150 values must change together.
void sequenceProperties::showFadeAdjust(int left, int top) {
    move(px(left), px(top));
    Form_Load();
    show();
    FadeChangeMode = true;
    raise();
    lblTitle->setText(QStringLiteral("Adjust Fade In/Fade Out times"));
    resize(width(), px(2150));
}

void sequenceProperties::showOnTop() {
    if (!loaded_) Form_Load();
    // Changing a window flag hides a widget that is showing, so show() has to come after it.
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    show();
    raise();
}

// Closing comes before `playback` changes, so an open fade adjuster is dealt with first. Testing
// loaded_ as well catches a dialog that a Save only hid, and clearing it here makes showOnTop run
// Form_Load.
void sequenceProperties::showForSave(int forPlayback) {
    if (isVisible() || loaded_) close();
    loaded_ = false;
    playback = forPlayback;
    showOnTop();
}

void sequenceProperties::closeEvent(QCloseEvent* e) {
    // Closing the fade adjuster keeps the times in every running playback's file.
    if (height() == px(2150)) {
        frame::PlaybackRoutes& r = frame::routes();
        const int count = frmPlayBackManager::instance().DocumentCount;
        for (int i = 1; i <= count; ++i)
            if (r.getChaserFlag(i)) frmPlayBackManager::instance().saveUseFadetime(i);
    }
    // Full height and title return only after the height test above; resized earlier, the adjuster
    // would not be recognised and its times not stored.
    lblTitle->setText(QStringLiteral("~Save Sequence Button~"));
    resize(width(), px(6920));
    loaded_ = false;
    QWidget::closeEvent(e);
}
