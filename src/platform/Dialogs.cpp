#include "platform/Dialogs.h"

#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>

namespace platform {

namespace {
DialogScript* g_script = nullptr;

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

DialogScript::DialogScript() {
    g_script = this;
}
DialogScript::~DialogScript() {
    if (g_script == this) g_script = nullptr;
}
DialogScript* DialogScript::active() {
    return g_script;
}

DialogScript& DialogScript::answer(Answer a) {
    answers_.push_back(std::move(a));
    return *this;
}

QStringList DialogScript::texts() const {
    QStringList out;
    for (const auto& p : prompts_)
        out << p.text;
    return out;
}

Answer DialogScript::next(const Prompt& p, Answer fallback) {
    prompts_.push_back(p);
    if (p.kind == Prompt::Notify) return fallback;
    if (answers_.empty()) {
        ++unexpected_;
        if (onUnexpected) onUnexpected(p);
        return fallback;
    }
    Answer a = answers_.front();
    answers_.pop_front();
    return a;
}

int msgBox(const QString& prompt, int style, const QString& title) {
    if (auto* s = DialogScript::active()) {
        int fallback = (style & 7) == vbOKOnly ? vbOK : vbCancel;
        Answer a = s->next({Prompt::Message, prompt, style}, fallback);
        return std::holds_alternative<int>(a) ? std::get<int>(a) : fallback;
    }
    QMessageBox box(iconFor(style), appTitle(title), prompt, buttonsFor(style));
    return resultFor(box.exec());
}

void notify(const QString& prompt, const QString& title) {
    if (auto* s = DialogScript::active()) {
        s->next({Prompt::Notify, prompt, 0}, 0);
        return;
    }
    auto* box = new QMessageBox(QMessageBox::Information, appTitle(title), prompt, QMessageBox::Ok);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setModal(false);
    box->show();
}

QString inputBox(const QString& prompt, const QString& title, const QString& defaultText) {
    if (auto* s = DialogScript::active()) {
        Answer a = s->next({Prompt::Input, prompt, 0}, QString());
        return std::holds_alternative<QString>(a) ? std::get<QString>(a) : QString();
    }
    bool ok = false;
    QString t = QInputDialog::getText(QApplication::activeWindow(), appTitle(title), prompt,
                                      QLineEdit::Normal, defaultText, &ok);
    return ok ? t : QString();
}

QString openFileDialog(const QString& title, const QString& folder, const QString& filter) {
    if (auto* s = DialogScript::active()) {
        Answer a = s->next({Prompt::Open, title, 0}, QString());
        return std::holds_alternative<QString>(a) ? std::get<QString>(a) : QString();
    }
    return QFileDialog::getOpenFileName(QApplication::activeWindow(), title, folder, filter);
}

QString saveFileDialog(const QString& title, const QString& folder, const QString& filter,
                       const QString& defaultName) {
    if (auto* s = DialogScript::active()) {
        Answer a = s->next({Prompt::Save, title, 0}, QString());
        return std::holds_alternative<QString>(a) ? std::get<QString>(a) : QString();
    }
    QString start = defaultName.isEmpty() ? folder : folder + QLatin1Char('/') + defaultName;
    return QFileDialog::getSaveFileName(QApplication::activeWindow(), title, start, filter);
}

bool colorDialog(int& colour) {
    if (auto* s = DialogScript::active()) {
        Answer a = s->next({Prompt::Colour, QString(), 0}, -1);
        int c = std::holds_alternative<int>(a) ? std::get<int>(a) : -1;
        if (c < 0) return false;
        colour = c;
        return true;
    }
    QColor initial(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
    QColor c = QColorDialog::getColor(initial, QApplication::activeWindow());
    if (!c.isValid()) return false;
    colour = c.red() | (c.green() << 8) | (c.blue() << 16);
    return true;
}

} // namespace platform
