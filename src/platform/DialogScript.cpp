/*
 * Answers the console's prompts without a user, through scoped objects that register in a global
 * pointer while they exist: a test's script, an unattended scope and a scope that turns prompts
 * into notices. The scripted functions look for a notices scope first, and otherwise record the
 * prompt and take the next queued answer. fileDialogStart works out where a file dialog opens, for
 * scripted and real dialogs alike. The pointers are plain globals, so scopes and prompts belong on
 * one thread.
 */
#include "platform/DialogScript.h"
#include "platform/PromptCount.h"

#include "platform/Files.h"
#include "platform/ProgramFolder.h"

#include <QDir>
#include <QFileInfo>

namespace platform {

namespace {
DialogScript* g_script = nullptr;
} // namespace

DialogScript::DialogScript() {
    g_script = this;
}
DialogScript::~DialogScript() {
    // A script made later has taken the pointer over, and the end of an older one must not clear
    // it.
    if (g_script == this) g_script = nullptr;
}
DialogScript* DialogScript::active() {
    return g_script;
}

// One queue serves all kinds of prompt, so answers must be queued in the order the prompts come,
// each with the type its prompt reads.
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

namespace {
int g_promptsAsked = 0;
} // namespace

int promptsAsked() {
    return g_promptsAsked;
}

void notePromptAsked() {
    ++g_promptsAsked;
}

// The answer is taken after the hook has run, so the hook can still queue it, and a prompt raised
// from the hook takes the front answer before the outer one. A notice is recorded but uses up no
// answer.
Answer DialogScript::next(const Prompt& p, Answer fallback) {
    prompts_.push_back(p);
    if (p.kind != Prompt::Notify) notePromptAsked();
    if (whileShown && p.kind != Prompt::Notify && !inWhileShown_) {
        // A prompt raised from inside the hook is answered without it.
        inWhileShown_ = true;
        whileShown(p);
        inWhileShown_ = false;
    }
    if (p.kind == Prompt::Notify) return fallback;
    if (answers_.empty()) {
        ++unexpected_;
        if (onUnexpected) onUnexpected(p);
        return fallback;
    }
    Answer a = std::move(answers_.front());
    answers_.pop_front();
    return a;
}

// With /c as the data folder, "Shows" gives /c/Shows, made if missing. A proposed "/x/a.dat" with
// an existing /x gives folder /x and name a.dat, whatever folder was passed.
FileDialogStart fileDialogStart(const QString& folder, const QString& proposedName) {
    const QString data = QDir::cleanPath(QDir(programFolder()).absolutePath());
    FileDialogStart start;
    QString wanted = folder;
    start.name = proposedName;
    const QFileInfo proposed(proposedName);
    if (proposed.isAbsolute()) {
        // A proposed path names its own folder.
        wanted = proposed.path();
        start.name = proposed.fileName();
    } else if (proposedName.contains(QLatin1Char('/'))) {
        // A name typed with a slash ("RGB/W Par") is no folder of it: a file
        // name cannot hold one.
        start.name = QString(proposedName).replace(QLatin1Char('/'), QLatin1Char('-'));
    }
    if (wanted.trimmed().isEmpty()) wanted = data;
    if (QFileInfo(wanted).isRelative()) wanted = QDir(data).filePath(wanted);
    wanted = QDir::cleanPath(wanted);
    // The added slash keeps /c2 from counting as inside /c. cleanPath has already resolved any
    // ".." in wanted, which a comparison of prefixes needs.
    const auto inside = [&data](const QString& path) {
        return path == data || path.startsWith(data + QLatin1Char('/'));
    };
    const QString found = findCaseInsensitive(wanted);
    if (QFileInfo(found).isDir()) {
        start.folder = found;
        return start;
    }
    if (inside(wanted) && QDir().mkpath(wanted)) {
        start.folder = wanted;
        return start;
    }
    // The climb starts at or below the data folder, so it ends there at the latest: if /c/a/b
    // cannot be made but /c/a exists, it stops at /c/a.
    QString up = inside(wanted) ? wanted : data;
    while (up != data && !QFileInfo(up).isDir())
        up = QFileInfo(up).path();
    start.folder = up;
    return start;
}

namespace scripted {

namespace {
QString textOr(const Answer& a) {
    return std::holds_alternative<QString>(a) ? std::get<QString>(a) : QString();
}
} // namespace

int msgBox(const QString& prompt, int style) {
    if (PromptsAsNotices::active()) {
        if (PromptsAsNotices::show(prompt)) notify(prompt);
        return answerThatChangesNothing(style);
    }
    // This differs from answerThatChangesNothing: an unexpected Yes/No box, say style 36 (4 + 32),
    // answers vbCancel here and not vbNo. An answer of the wrong type is used up and gives the
    // same fallback.
    const int fallback = (style & 7) == vbOKOnly ? vbOK : vbCancel;
    const Answer a = DialogScript::active()->next({Prompt::Message, prompt, style}, fallback);
    return std::holds_alternative<int>(a) ? std::get<int>(a) : fallback;
}

void notify(const QString& prompt) {
    DialogScript::active()->next({Prompt::Notify, prompt, 0}, 0);
}

QString inputBox(const QString& prompt) {
    if (PromptsAsNotices::active()) {
        if (PromptsAsNotices::show(prompt)) notify(prompt);
        return QString();
    }
    return textOr(DialogScript::active()->next({Prompt::Input, prompt, 0}, QString()));
}

QString openFileDialog(const QString& title, const QString& folder) {
    if (PromptsAsNotices::active()) {
        if (PromptsAsNotices::show(title)) notify(title);
        return QString();
    }
    const FileDialogStart start = fileDialogStart(folder);
    return textOr(DialogScript::active()->next({Prompt::Open, title, 0, start.folder}, QString()));
}

QString saveFileDialog(const QString& title, const QString& folder, const QString& proposedName) {
    if (PromptsAsNotices::active()) {
        if (PromptsAsNotices::show(title)) notify(title);
        return QString();
    }
    const FileDialogStart start = fileDialogStart(folder, proposedName);
    return textOr(
        DialogScript::active()->next({Prompt::Save, title, 0, start.folder, start.name}, QString()));
}

bool colorDialog(int& colour) {
    if (PromptsAsNotices::active()) return false;
    // A negative number or a text answer means cancelled, and colour then keeps its value.
    const Answer a = DialogScript::active()->next({Prompt::Colour, QString(), 0}, -1);
    const int c = std::holds_alternative<int>(a) ? std::get<int>(a) : -1;
    if (c < 0) return false;
    colour = c;
    return true;
}

} // namespace scripted

namespace {
UnattendedDialogs* g_unattended = nullptr;
} // namespace

UnattendedDialogs::UnattendedDialogs(std::function<void(const QString&)> onPrompt)
    : onPrompt_(std::move(onPrompt)), outer_(g_unattended) {
    g_unattended = this;
}

UnattendedDialogs::~UnattendedDialogs() {
    // Scopes nest like a stack, so the inner one must end first; only the innermost hears the
    // prompts.
    g_unattended = outer_;
}

bool UnattendedDialogs::active() {
    return g_unattended != nullptr;
}

void UnattendedDialogs::tell(const QString& prompt) {
    if (g_unattended && g_unattended->onPrompt_) g_unattended->onPrompt_(prompt);
}

int UnattendedDialogs::answer(const QString& prompt, int style) {
    tell(prompt);
    return answerThatChangesNothing(style);
}

// The low three bits are the button set and the icon lies above them: 52 is 4 + 48, Yes/No with an
// exclamation mark, and answers vbNo.
int answerThatChangesNothing(int style) {
    switch (style & 7) {
    case vbOKCancel:
    case vbYesNoCancel:
    case vbRetryCancel:
        return vbCancel;
    case vbYesNo:
        return vbNo;
    case vbAbortRetryIgnore:
        return vbIgnore;
    default:
        return vbOK;
    }
}

namespace {
PromptsAsNotices* g_notices = nullptr;
QString g_lastNotice; // the text last shown while its cause repeats
} // namespace

PromptsAsNotices::PromptsAsNotices() : outer_(g_notices) {
    g_notices = this;
}

PromptsAsNotices::~PromptsAsNotices() {
    g_notices = outer_;
    // After a scope has shown "Disk full", the next scope with that text stays silent; a scope
    // without prompts clears it, and the one after shows it again. An inner scope adds its count
    // to the outer one, which then does not pass for quiet.
    if (prompts_ == 0 && !outer_) g_lastNotice.clear();
    if (outer_) outer_->prompts_ += prompts_;
}

bool PromptsAsNotices::active() {
    return g_notices != nullptr;
}

bool PromptsAsNotices::show(const QString& prompt) {
    if (!g_notices) return false;
    ++g_notices->prompts_;
    if (prompt == g_lastNotice) return false;
    g_lastNotice = prompt;
    return true;
}

} // namespace platform
