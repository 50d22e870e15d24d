/*
 * Builds a small numeric window and turns what is entered on it into a time for another part of
 * the console. Whoever needs a time calls openFor, which stores the target's name and index in the
 * one shared window and shows it. Button clicks and key presses both end in the same click
 * handlers, which edit the text, and each change of the text passes through a limit check. Enter
 * parses and rounds the text and hands it to deliver, which picks the receiver by the stored name.
 * A failure on that path is thrown, caught in the Enter handler and reported, so the window closes
 * only after a delivery that did not throw.
 */
#include "playback/engine/frmKeyPad.h"

#include "core/Formontop.h"
#include "core/Main.h"
#include "core/ZLC1.h"
#include "platform/Dialogs.h"
#include "platform/Error.h"
#include "platform/Numeric.h"
#include "platform/Twips.h"
#include "playback/engine/frmPlayBackControl.h"
#include "playback/frame/PlaybackRouting.h"
#include "playback/frame/frmPageSubmasters.h"
#include "playback/frame/frmPlayBackManager.h"

#include <QAbstractItemView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>

namespace {

int px(double twips) {
    return platform::twipsToPixels(twips);
}

// The pointer sits behind a function so that exists can test it without creating the window; only
// instance fills it.
frmKeyPad*& theKeyPad() {
    static frmKeyPad* k = nullptr;
    return k;
}

// Shown for every exception caught on Enter, so also when the target refuses the value.
const QString kNotANumber = QStringLiteral("Not a numerical Value, Please Try Again");

} // namespace

frmKeyPad& frmKeyPad::instance() {
    if (!theKeyPad()) theKeyPad() = new frmKeyPad();
    return *theKeyPad();
}

bool frmKeyPad::exists() {
    return theKeyPad() != nullptr;
}

frmKeyPad& frmKeyPad::openFor(const QString& target, int index, const QPoint& topLeft) {
    frmKeyPad& k = instance();
    k.textBoxName = target;
    k.theTxtIndex = index;
    // The corner is the keypad's own area's: a move would place the window
    // manager's frame there once the keypad has been shown, and the keypad
    // would open somewhere else each time.
    k.setGeometry(QRect(topLeft, k.size()));
    k.show();
    k.raise();
    Formontop::setFormOnTop(k, Formontop::HWND_TOPMOST);
    // The keys typed next are the keypad's, also when it was open already
    // behind the window clicked.
    k.activateWindow();
    k.cmdEnter->setFocus();
    return k;
}

frmKeyPad::frmKeyPad()
    : QWidget(nullptr,
              Qt::Tool | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("frmKeyPad"));
    setWindowTitle(QStringLiteral("Enter Time"));
    setFixedSize(px(1635), px(2535));
    QPalette back = palette();
    back.setColor(QPalette::Window, QColor(64, 64, 64));
    setPalette(back);
    setAutoFillBackground(true);

    txtValue = new QLineEdit(this);
    txtValue->setObjectName(QStringLiteral("txtValue"));
    txtValue->setGeometry(px(75), px(45), px(1530), px(315));
    QPalette tp = txtValue->palette();
    tp.setColor(QPalette::Base, Qt::black);
    tp.setColor(QPalette::Text, Qt::white);
    txtValue->setPalette(tp);
    QFont tf(QStringLiteral("Arial"));
    tf.setPointSizeF(9.75);
    tf.setBold(true);
    txtValue->setFont(tf);
    connect(txtValue, &QLineEdit::textChanged, this, [this] { txtValue_Change(); });

    QFont digit(QStringLiteral("Arial"));
    digit.setPointSizeF(9.75);
    digit.setBold(true);
    QFont small(QStringLiteral("Arial"));
    small.setPointSizeF(6.75);
    QFont smallBold = small;
    smallBold.setBold(true);
    // Takes its rectangle in twips. The event filter goes on every button because a focused button
    // would otherwise handle keys itself, Space for example pressing it.
    auto button = [this](const QString& caption, const char* name, QRect twips, const QFont& font) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(QLatin1String(name));
        b->setGeometry(px(twips.x()), px(twips.y()), px(twips.width()), px(twips.height()));
        b->setFont(font);
        b->installEventFilter(this);
        return b;
    };
    // The digits 1..9 in three rows from the bottom up, then "." and "0".
    const int rowTop[3] = {1245, 810, 390};
    const int left[3] = {45, 585, 1110};
    // i / 3 picks the row and i % 3 the column: i = 4 is the digit 5, at top 810 and left 585. The
    // digits 2 and 3 sit at 1230, slightly above the 1245 of the digit 1.
    for (int i = 0; i < 9; ++i) {
        const int top = i == 1 || i == 2 ? 1230 : rowTop[i / 3];
        cmdButton[size_t(i)] =
            button(QString::number(i + 1), "cmdButton", {left[i % 3], top, 510, 405}, digit);
    }
    cmdButton[9] = button(QStringLiteral("0"), "cmdButton", {585, 1665, 510, 405}, digit);
    cmdButton[10] = button(QStringLiteral("."), "cmdButton", {45, 1665, 510, 405}, digit);
    // The slot number, not the digit, is what each click passes on, so slot 9 stands for "0" and
    // slot 10 for the point.
    for (int i = 0; i <= 10; ++i) {
        cmdButton[size_t(i)]->setProperty("index", i);
        connect(cmdButton[size_t(i)], &QPushButton::clicked, this, [this, i] { cmdButton_Click(i); });
    }
    cmdBackSpace = button(QStringLiteral("Back"), "cmdBackSpace", {1125, 1665, 510, 405}, small);
    cmdClear = button(QStringLiteral("Clear"), "cmdClear", {45, 2085, 510, 405}, smallBold);
    cmdEnter = button(QStringLiteral("Enter"), "cmdEnter", {585, 2085, 1035, 405}, smallBold);
    connect(cmdBackSpace, &QPushButton::clicked, this, [this] { cmdBackSpace_Click(); });
    connect(cmdClear, &QPushButton::clicked, this, [this] { cmdClear_Click(); });
    connect(cmdEnter, &QPushButton::clicked, this, [this] { cmdEnter_Click(); });
    txtValue->installEventFilter(this);
}

// Appends at the end of the text, wherever the cursor stands. Focus then returns to Enter, as it
// does after Back and Clear.
void frmKeyPad::cmdButton_Click(int index) {
    const QString add = index == 9    ? QStringLiteral("0")
                        : index == 10 ? QStringLiteral(".")
                                      : QString::number(index + 1);
    txtValue->setText((txtValue->text() + add).trimmed());
    cmdEnter->setFocus();
}

void frmKeyPad::cmdBackSpace_Click() {
    const QString t = txtValue->text();
    if (!t.isEmpty()) txtValue->setText(t.left(t.size() - 1));
    cmdEnter->setFocus();
}

void frmKeyPad::cmdClear_Click() {
    txtValue->clear();
    cmdEnter->setFocus();
}

// Runs on every change of the text, typed or set by code. 1000 is still accepted, but typing 1
// after "100" gives 1001 and the text becomes "0". That setText enters this handler once more,
// where 0 passes and the recursion ends.
void frmKeyPad::txtValue_Change() {
    double v = 0;
    try {
        v = platform::val(txtValue->text());
    } catch (const platform::Error&) {
        v = 1e308; // beyond any time
    }
    if (v > 1000) txtValue->setText(QStringLiteral("0"));
}

void frmKeyPad::cmdEnter_Click() {
    try {
        const QString x = txtValue->text();
        if (!platform::isNumeric(x)) platform::raise(platform::ErrTypeMismatch);
        // Rounds to hundredths, ties going to the even digit: 2.347 becomes 2.35, while 0.125
        // gives 12.5, then 12, and so 0.12.
        deliver(platform::roundHalfEven(platform::val(x) * 100.0) / 100.0);
    } catch (const std::exception&) {
        platform::msgBox(kNotANumber);
        return;
    }
    // Reached only when deliver has returned normally; after an error the text stays for
    // correction. Clearing here lets the next opening start empty.
    txtValue->clear();
    hide();
}

// Expects a value already rounded. It throws when a known target cannot take the value; a name
// matching no branch falls through, and Enter then closes the keypad as usual.
void frmKeyPad::deliver(double r) {
    if (textBoxName == QLatin1String("txtfadeTime")) {
        Main& console = Main::instance();
        if (theTxtIndex < 0 || theTxtIndex >= int(console.txtfadeTime.size()))
            platform::raise(platform::ErrSubscript);
        console.txtfadeTime[size_t(theTxtIndex)]->setText(platform::numberText(r));
        // Box 0 takes box 1 along with it, while an entry for box 1 leaves box 0 alone.
        if (theTxtIndex == 0) console.txtfadeTime[1]->setText(platform::numberText(r));
        frame::PlaybackRoutes& routes = frame::routes();
        const int current = ZLC1::currentPlayback;
        // While Record and Add stands on the last step, the times are for the
        // step recorded next (the record takes them from the boxes): the
        // step just recorded keeps its own.
        frmPlayBackControl* p = frmPlayBackManager::instance().findPlayback(current);
        // With the flag set, step 4 of 4 holds the times back and step 3 of 4 does not. Without a
        // playback window the result is false and the times are sent.
        const bool forNextRecord = p && routes.getRecordPlusLast(current) && p->currentStep >= p->maxSteps;
        if (!forNextRecord) routes.SendMefadeTimeFromMain(current, false);
        // A chaser gets the time on all its steps, with index 0 again carrying index 1 along.
        if (routes.getChaserFlag(current)) {
            routes.setAllStepsFadeTime(current, theTxtIndex);
            if (theTxtIndex == 0) routes.setAllStepsFadeTime(current, 1);
        }
    } else if (textBoxName == QLatin1String("theGrid")) {
        // The grid's model takes the cell and writes the current step's row back.
        QMdiSubWindow* sub = frmPlayBackManager::instance().mdiArea()->currentSubWindow();
        // Null when no sub-window is current or it holds another kind of widget; the check below
        // turns that into an error.
        auto* playbackWindow = sub ? qobject_cast<frmPlayBackControl*>(sub->widget()) : nullptr;
        auto* grid = playbackWindow
                         ? playbackWindow->findChild<QAbstractItemView*>(QStringLiteral("msfgSequenceDetail"))
                         : nullptr;
        if (!grid || !grid->model() || !grid->currentIndex().isValid())
            platform::raise(platform::ErrObjectNotSet);
        QAbstractItemModel* model = grid->model();
        // Only the column comes from the opener. The row is the grid's current one at the moment
        // of Enter, so moving the selection while the keypad is open moves the target.
        const QModelIndex cell = model->index(grid->currentIndex().row(), theTxtIndex);
        if (!cell.isValid() || !model->setData(cell, r, Qt::EditRole))
            platform::raise(platform::ErrInvalidCall);
    } else if (textBoxName == QLatin1String("crossFade")) {
        frmPageSubmasters::instance().updateCrossFadeTime(theTxtIndex, float(r));
    }
}

// Focus goes to Enter first, even for a key that is not handled. Both callers ignore the result
// and swallow the key either way.
bool frmKeyPad::formKeyDown(const QKeyEvent& key) {
    cmdEnter->setFocus();
    const bool keypad = key.modifiers() & Qt::KeypadModifier;
    const int k = key.key();
    if (keypad && k >= Qt::Key_0 && k <= Qt::Key_9) {
        // Key_5 - Key_1 is 4, the slot of the digit 5; Key_0 would give -1 and so is mapped to
        // slot 9 by hand.
        cmdButton_Click(k == Qt::Key_0 ? 9 : k - Qt::Key_1);
    } else if (keypad && (k == Qt::Key_Period || k == Qt::Key_Comma)) {
        // Some keyboard layouts send a comma from the numeric keypad's decimal key; both enter a
        // point.
        cmdButton_Click(10);
    } else if (k == Qt::Key_Return || k == Qt::Key_Enter) {
        cmdEnter_Click();
    } else if (k == Qt::Key_Backspace) {
        cmdBackSpace_Click();
    } else if (k == Qt::Key_Delete) {
        cmdClear_Click();
    } else {
        return false;
    }
    return true;
}

// Only key presses are held back. Mouse events pass, so text can still arrive through the edit's
// context menu, which is why Enter checks that it is numeric.
bool frmKeyPad::eventFilter(QObject* watched, QEvent* event) {
    // The form sees every key before its controls; none reaches them, so the
    // main keyboard's digits never reach the text.
    if (event->type() == QEvent::KeyPress) {
        formKeyDown(*static_cast<QKeyEvent*>(event));
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// Covers keys that arrive while the window itself has the focus. The base class is not called, so
// the event stays accepted and goes no further.
void frmKeyPad::keyPressEvent(QKeyEvent* event) {
    formKeyDown(*event);
}
