#include "platform/DialogScript.h"

namespace platform {

namespace {
DialogScript* g_script = nullptr;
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
    Answer a = answers_.front();
    answers_.pop_front();
    return a;
}

namespace scripted {

namespace {
QString textOr(const Answer& a) {
    return std::holds_alternative<QString>(a) ? std::get<QString>(a) : QString();
}
} // namespace

int msgBox(const QString& prompt, int style) {
    const int fallback = (style & 7) == vbOKOnly ? vbOK : vbCancel;
    const Answer a = DialogScript::active()->next({Prompt::Message, prompt, style}, fallback);
    return std::holds_alternative<int>(a) ? std::get<int>(a) : fallback;
}

void notify(const QString& prompt) {
    DialogScript::active()->next({Prompt::Notify, prompt, 0}, 0);
}

QString inputBox(const QString& prompt) {
    return textOr(DialogScript::active()->next({Prompt::Input, prompt, 0}, QString()));
}

QString openFileDialog(const QString& title) {
    return textOr(DialogScript::active()->next({Prompt::Open, title, 0}, QString()));
}

QString saveFileDialog(const QString& title) {
    return textOr(DialogScript::active()->next({Prompt::Save, title, 0}, QString()));
}

bool colorDialog(int& colour) {
    const Answer a = DialogScript::active()->next({Prompt::Colour, QString(), 0}, -1);
    const int c = std::holds_alternative<int>(a) ? std::get<int>(a) : -1;
    if (c < 0) return false;
    colour = c;
    return true;
}

} // namespace scripted

} // namespace platform
