#include "platform/Dialogs.h"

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
#include <QScreen>
#include <QUrl>
#include <algorithm>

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
} // namespace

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
    const int limit = std::min(int(screenWidth * 0.6), boxLimit - beside);
    int longest = 0;
    for (const QString& line : box.text().split(QLatin1Char('\n')))
        longest = std::max(longest, label->fontMetrics().horizontalAdvance(line));
    const int width = std::min(limit, longest + 2 * label->margin() + 4);
    label->setWordWrap(longest > width);
    label->setMinimumWidth(width);
    label->setMinimumHeight(label->heightForWidth(width));
    box.adjustSize();
}

int msgBox(const QString& prompt, int style, const QString& title) {
    if (UnattendedDialogs::active()) return UnattendedDialogs::answer(prompt, style);
    if (DialogScript::active()) return scripted::msgBox(prompt, style);
    QMessageBox box(iconFor(style), appTitle(title), prompt, buttonsFor(style));
    sizeToText(box);
    return resultFor(box.exec());
}

void notify(const QString& prompt, const QString& title) {
    if (UnattendedDialogs::active()) return UnattendedDialogs::tell(prompt);
    if (DialogScript::active()) return scripted::notify(prompt);
    auto* box = new QMessageBox(QMessageBox::Information, appTitle(title), prompt, QMessageBox::Ok);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setModal(false);
    sizeToText(*box);
    box->show();
}

QString inputBox(const QString& prompt, const QString& title, const QString& defaultText) {
    if (UnattendedDialogs::active()) {
        UnattendedDialogs::tell(prompt);
        return QString();
    }
    if (DialogScript::active()) return scripted::inputBox(prompt);
    bool ok = false;
    QString t = QInputDialog::getText(QApplication::activeWindow(), appTitle(title), prompt,
                                      QLineEdit::Normal, defaultText, &ok);
    return ok ? t : QString();
}

QString openFileDialog(const QString& title, const QString& folder, const QString& filter) {
    if (UnattendedDialogs::active()) {
        UnattendedDialogs::tell(title);
        return QString();
    }
    if (DialogScript::active()) return scripted::openFileDialog(title, folder);
    return QFileDialog::getOpenFileName(QApplication::activeWindow(), title, fileDialogStart(folder).folder,
                                        filter);
}

QString saveFileDialog(const QString& title, const QString& folder, const QString& filter,
                       const QString& defaultName) {
    if (UnattendedDialogs::active()) {
        UnattendedDialogs::tell(title);
        return QString();
    }
    if (DialogScript::active()) return scripted::saveFileDialog(title, folder, defaultName);
    const FileDialogStart start = fileDialogStart(folder, defaultName);
    const QString at = start.name.isEmpty() ? start.folder : start.folder + QLatin1Char('/') + start.name;
    return QFileDialog::getSaveFileName(QApplication::activeWindow(), title, at, filter);
}

bool colorDialog(int& colour) {
    if (UnattendedDialogs::active()) return false;
    if (DialogScript::active()) return scripted::colorDialog(colour);
    QColor initial(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
    QColor c = QColorDialog::getColor(initial, QApplication::activeWindow());
    if (!c.isValid()) return false;
    colour = c.red() | (c.green() << 8) | (c.blue() << 16);
    return true;
}

bool fontDialog(QFont& font) {
    if (UnattendedDialogs::active()) return false;
    if (DialogScript::active()) return false;
    bool ok = false;
    const QFont chosen = QFontDialog::getFont(&ok, font, QApplication::activeWindow());
    if (ok) font = chosen;
    return ok;
}

void openFolderInBrowser(const QString& folder) {
    if (DialogScript::active()) return;
    QDesktopServices::openUrl(QUrl::fromLocalFile(folder));
}

} // namespace platform
