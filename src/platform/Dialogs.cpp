/*
 * Shows the console's message boxes, notices and input, file, colour and font dialogs, or has them
 * answered without a window. A prompt looks for an unattended scope first, then a test's script,
 * then a notices scope, and only then builds a real dialog; a notice itself skips the notices
 * scope. An application-wide event filter numbers windows as they come to the front, and
 * topmostWindow reads these numbers to pick the window a new dialog belongs to. dismissOpenDialogs
 * closes the modal dialogs that are still waiting.
 */
#include "platform/Dialogs.h"
#include "platform/PromptCount.h"

#include <QAbstractButton>
#include <QApplication>
#include <QColorDialog>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFontDialog>
#include <QGuiApplication>
#include <QInputDialog>
#include <QLabel>
#include <QLayout>
#include <QMessageBox>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QUrl>
#include <QWindow>
#include <algorithm>
#include <utility>

namespace platform {

namespace {
QMessageBox::StandardButtons buttonsFor(int style) {
    switch (style & 7) {
    case vbOKCancel:
        return QMessageBox::Ok | QMessageBox::Cancel;
    case vbAbortRetryIgnore:
        return QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore;
    case vbYesNoCancel:
        return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    case vbYesNo:
        return QMessageBox::Yes | QMessageBox::No;
    case vbRetryCancel:
        return QMessageBox::Retry | QMessageBox::Cancel;
    default:
        return QMessageBox::Ok;
    }
}

// Whatever is no known button counts as Cancel.
int resultFor(int button) {
    switch (button) {
    case QMessageBox::Ok:
        return vbOK;
    case QMessageBox::Cancel:
        return vbCancel;
    case QMessageBox::Abort:
        return vbAbort;
    case QMessageBox::Retry:
        return vbRetry;
    case QMessageBox::Ignore:
        return vbIgnore;
    case QMessageBox::Yes:
        return vbYes;
    case QMessageBox::No:
        return vbNo;
    default:
        return vbCancel;
    }
}

QMessageBox::Icon iconFor(int style) {
    // Compared as a whole field, not bit by bit: vbExclamation (48) contains the bits of both
    // vbCritical (16) and vbQuestion (32).
    switch (style & 0x70) {
    case vbCritical:
        return QMessageBox::Critical;
    case vbQuestion:
        return QMessageBox::Question;
    case vbExclamation:
        return QMessageBox::Warning;
    case vbInformation:
        return QMessageBox::Information;
    default:
        return QMessageBox::NoIcon;
    }
}

QString appTitle(const QString& title) {
    return title.isEmpty() ? QCoreApplication::applicationName() : title;
}

// When each window last came to the front (shown, raised or activated), in
// the order it happened: the window system keeps its stack to itself.
constexpr const char* frontOrder = "frontOrder";

// A box of this layer (a question, a message or a notice): it stays over
// every window of the console until it is answered.
constexpr const char* aboveAll = "aboveAllWindows";

// Numbers top-level windows by their latest move to the front, and lifts the visible boxes back
// over an operator window that was just shown or activated. It only watches: the filter returns
// false, so each event goes on to its receiver.
class FrontOrder : public QObject {
  public:
    using QObject::QObject;
    bool eventFilter(QObject* o, QEvent* e) override {
        switch (e->type()) {
        case QEvent::Show:
        case QEvent::ZOrderChange:
        case QEvent::WindowActivate:
            if (o->isWidgetType() && static_cast<QWidget*>(o)->isWindow()) {
                auto* w = static_cast<QWidget*>(o);
                // Setting the property sends a change event through this same filter, where the
                // default branch lets it pass, so there is no loop.
                w->setProperty(frontOrder, ++count_);
                // Boxes and plain restacking are left out, as the raise() that follows would
                // otherwise set off the next one.
                if (e->type() != QEvent::ZOrderChange && !w->property(aboveAll).toBool() &&
                    isOperatorWindowKind(w))
                    // A window that keeps itself on top lands over the boxes
                    // of the same layer once the window manager has mapped
                    // it: they follow it up.
                    raiseBoxesSoon(e->type() == QEvent::Show ? 100 : 0);
            }
            break;
        default:
            break;
        }
        return false;
    }

  private:
    void raiseBoxesSoon(int ms) {
        // Requests made while one is waiting join it, so a burst of window events gives one round
        // of raises.
        if (pending_) return;
        pending_ = true;
        QTimer::singleShot(ms, this, [this] {
            pending_ = false;
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->isVisible() && w->property(aboveAll).toBool()) w->raise();
        });
    }
    qulonglong count_ = 0;
    bool pending_ = false;
};

} // namespace

// Used both for lifting the boxes and for choosing a dialog's owner, so a kind added here changes
// both.
bool isOperatorWindowKind(const QWidget* w) {
    switch (w->windowType()) {
    case Qt::Popup:
    case Qt::ToolTip:
    case Qt::SplashScreen:
    case Qt::Desktop:
        return false;
    default:
        return true;
    }
}

namespace {

// The filter is a child of the application and goes with it; a process without a QApplication gets
// none.
void trackFrontOrder() {
    if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance()))
        app->installEventFilter(new FrontOrder(app));
}

bool canOwnDialogs(const QWidget* w) {
    if (!isOperatorWindowKind(w)) return false;
    // A frameless window is the video output or a banner: a box must not
    // open on the projector.
    return w->isVisible() && !w->isMinimized() && !(w->windowFlags() & Qt::FramelessWindowHint);
}
} // namespace

// From the moment the application exists, so the first box knows the order.
Q_COREAPP_STARTUP_FUNCTION(trackFrontOrder)

QWidget* topmostWindow(const QWidget* except) {
    // A window that stays on top outranks the others whatever its number: (true, 3) beats (false,
    // 9). A window not yet numbered counts as 0.
    auto rank = [](const QWidget* w) {
        return std::pair(w->windowFlags().testFlag(Qt::WindowStaysOnTopHint),
                         w->property(frontOrder).toULongLong());
    };
    QWidget* best = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w != except && canOwnDialogs(w) && (!best || rank(w) > rank(best))) best = w;
    return best;
}

// Must run before the dialog is shown, because changing a window flag hides a visible widget. Only
// the transient parent is set, not the widget parent, so the owner does not delete the dialog.
void openAboveAll(QWidget& dialog) {
    QWidget* owner = topmostWindow(&dialog);
    dialog.setProperty(aboveAll, true);
    dialog.setWindowFlag(Qt::WindowStaysOnTopHint, true);
    // Creates the native window now; before the first show windowHandle() would otherwise be null
    // and there would be nothing to set the transient parent on. It comes after the flag, so that
    // the window is created with it.
    dialog.winId();
    if (QWindow* handle = dialog.windowHandle())
        handle->setTransientParent(owner ? owner->windowHandle() : nullptr);
    // A window that asked to be raised before the dialog opened (from its
    // own show) is raised from the dialog's event loop: the dialog follows.
    QPointer<QWidget> guard(&dialog);
    QTimer::singleShot(0, &dialog, [guard] {
        if (!guard || !guard->isVisible()) return;
        guard->raise();
        guard->activateWindow();
    });
}

// Widens Qt's own text label to the longest line as far as the screen allows, and wraps only
// beyond that. The label is found by Qt's internal object name; if it is not there, the box keeps
// its default size.
void sizeToText(QMessageBox& box) {
    auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    if (!label) return;
    const QScreen* screen = box.screen() ? box.screen() : QGuiApplication::primaryScreen();
    const int screenWidth = screen ? screen->availableGeometry().width() : 1024;
    // The box itself grows no wider than the screen less 480 pixels, and no
    // wider than 1000 (on a screen of 1024 or less: the screen): the label
    // and the icon beside it must fit in that.
    int beside = 0;
    if (const auto* icon = box.findChild<QLabel*>(QStringLiteral("qt_msgboxex_icon_label")))
        beside += icon->sizeHint().width();
    if (const QLayout* layout = box.layout()) {
        const QMargins m = layout->contentsMargins();
        beside += m.left() + m.right() + 2 * std::max(0, layout->spacing()) + 12;
    }
    const int boxLimit = screenWidth <= 1024 ? screenWidth : std::min(screenWidth - 480, 1000);
    // On a screen 1920 wide boxLimit is 1000; with 100 beside the label the limit is min(1152,
    // 900) = 900. A longest line of 400 with no margin then gives a width of 404 without wrapping,
    // one of 1500 gives 900 with wrapping.
    const int limit = std::min(int(screenWidth * 0.6), boxLimit - beside);
    int longest = 0;
    for (const QString& line : box.text().split(QLatin1Char('\n')))
        longest = std::max(longest, label->fontMetrics().horizontalAdvance(line));
    const int width = std::min(limit, longest + 2 * label->margin() + 4);
    // Wrapping is set before the height is asked for, as heightForWidth() depends on it.
    label->setWordWrap(longest > width);
    label->setMinimumWidth(width);
    label->setMinimumHeight(label->heightForWidth(width));
    box.adjustSize();
}

// The script is asked before the notices scope, and scripted::msgBox looks after that scope
// itself, so PromptsAsNotices::show counts a prompt once.
int msgBox(const QString& prompt, int style, const QString& title) {
    notePromptAsked();
    if (UnattendedDialogs::active()) return UnattendedDialogs::answer(prompt, style);
    if (DialogScript::active()) return scripted::msgBox(prompt, style);
    if (PromptsAsNotices::active()) {
        if (PromptsAsNotices::show(prompt)) notify(prompt, title);
        return answerThatChangesNothing(style);
    }
    QMessageBox box(iconFor(style), appTitle(title), prompt, buttonsFor(style));
    sizeToText(box);
    openAboveAll(box);
    return resultFor(box.exec());
}

void notify(const QString& prompt, const QString& title) {
    if (UnattendedDialogs::active()) return UnattendedDialogs::tell(prompt);
    if (DialogScript::active()) return scripted::notify(prompt);
    // On the heap because show() returns at once: the box outlives this call and deletes itself
    // when it is closed.
    auto* box = new QMessageBox(QMessageBox::Information, appTitle(title), prompt, QMessageBox::Ok);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setModal(false);
    sizeToText(*box);
    openAboveAll(*box);
    box->show();
}

QString inputBox(const QString& prompt, const QString& title, const QString& defaultText) {
    notePromptAsked();
    if (UnattendedDialogs::active()) {
        UnattendedDialogs::tell(prompt);
        return QString();
    }
    if (DialogScript::active()) return scripted::inputBox(prompt);
    if (PromptsAsNotices::active()) {
        if (PromptsAsNotices::show(prompt)) notify(prompt, title);
        return QString();
    }
    bool ok = false;
    QString t =
        QInputDialog::getText(topmostWindow(), appTitle(title), prompt, QLineEdit::Normal, defaultText, &ok);
    // Cancel and an empty text both come back as an empty string, so a caller cannot tell them
    // apart.
    return ok ? t : QString();
}

namespace {
// Qt's own file dialog opens too narrow for its size and date columns: it is
// given room for all four, within the screen it opens on.
QString runFileDialog(const QString& title, const QString& at, const QString& filter, bool save) {
    QFileDialog d(topmostWindow(), title, at, filter);
    d.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    d.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    const QScreen* screen = d.parentWidget() ? d.parentWidget()->screen() : QGuiApplication::primaryScreen();
    const QRect room = screen ? screen->availableGeometry() : QRect(0, 0, 1280, 800);
    // At most nine tenths of the available screen area: 1280 x 800 allows 1152 x 720.
    d.resize(std::min(fileDialogSize.width(), room.width() * 9 / 10),
             std::min(fileDialogSize.height(), room.height() * 9 / 10));
    if (d.exec() != QDialog::Accepted) return QString();
    return d.selectedFiles().value(0);
}
} // namespace

QString openFileDialog(const QString& title, const QString& folder, const QString& filter) {
    notePromptAsked();
    if (UnattendedDialogs::active()) {
        UnattendedDialogs::tell(title);
        return QString();
    }
    if (DialogScript::active()) return scripted::openFileDialog(title, folder);
    if (PromptsAsNotices::active()) {
        if (PromptsAsNotices::show(title)) notify(title, QString());
        return QString();
    }
    return runFileDialog(title, fileDialogStart(folder).folder, filter, false);
}

QString saveFileDialog(const QString& title, const QString& folder, const QString& filter,
                       const QString& defaultName) {
    notePromptAsked();
    if (UnattendedDialogs::active()) {
        UnattendedDialogs::tell(title);
        return QString();
    }
    if (DialogScript::active()) return scripted::saveFileDialog(title, folder, defaultName);
    if (PromptsAsNotices::active()) {
        if (PromptsAsNotices::show(title)) notify(title, QString());
        return QString();
    }
    const FileDialogStart start = fileDialogStart(folder, defaultName);
    // A path with a name makes the dialog open the folder and propose that name; the folder alone
    // leaves the name blank.
    const QString at = start.name.isEmpty() ? start.folder : start.folder + QLatin1Char('/') + start.name;
    return runFileDialog(title, at, filter, true);
}

bool colorDialog(int& colour) {
    if (UnattendedDialogs::active()) return false;
    if (DialogScript::active()) return scripted::colorDialog(colour);
    // There is no prompt text to show as a notice, so the dialog only answers as cancelled.
    if (PromptsAsNotices::active()) return false;
    QColor initial(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
    QColor c = QColorDialog::getColor(initial, topmostWindow());
    if (!c.isValid()) return false;
    colour = c.red() | (c.green() << 8) | (c.blue() << 16);
    return true;
}

bool fontDialog(QFont& font) {
    if (UnattendedDialogs::active()) return false;
    // A script's answers are ints and texts and cannot supply a font, so the dialog counts as
    // cancelled and is not recorded.
    if (DialogScript::active() || PromptsAsNotices::active()) return false;
    bool ok = false;
    const QFont chosen = QFontDialog::getFont(&ok, font, topmostWindow());
    if (ok) font = chosen;
    return ok;
}

void openFolderInBrowser(const QString& folder) {
    if (DialogScript::active()) return;
    QDesktopServices::openUrl(QUrl::fromLocalFile(folder));
}

void dismissOpenDialogs() {
    // Each closed box hides at once and hands the modal stack to the one
    // under it; the bound only guards against one that refuses to close.
    for (int guard = 0; guard < 32; ++guard) {
        QWidget* top = QApplication::activeModalWidget();
        if (!top) return;
        // This test must come first: a QMessageBox is a QDialog too and would be rejected without
        // a button being pressed.
        if (auto* box = qobject_cast<QMessageBox*>(top)) {
            QAbstractButton* leave = nullptr;
            // The first button present wins: Yes/No/Cancel leaves by Cancel, Yes/No by No,
            // Abort/Retry/Ignore by Ignore. These match answerThatChangesNothing, and the click
            // makes exec() report that button to the code waiting on it.
            for (auto b : {QMessageBox::Cancel, QMessageBox::No, QMessageBox::Ignore, QMessageBox::Ok})
                if (!leave) leave = box->button(b);
            if (leave)
                leave->click();
            else
                box->reject();
        } else if (auto* dialog = qobject_cast<QDialog*>(top)) {
            dialog->reject();
        } else {
            top->close();
        }
        // The same widget still on top means it did not close, so the loop gives up instead of
        // asking again.
        if (QApplication::activeModalWidget() == top) return;
    }
}

} // namespace platform
