/*
 * Answers the console's prompts when no windows are there. An active DialogScript replies first;
 * otherwise the prompt is logged and the caller gets a cancelling or empty answer at once, so
 * nothing waits for an operator.
 */
#include "core/Host.h"

#include "core/AppLog.h"

namespace services {

namespace {
// Without windows nobody can answer: the prompt is kept in app.log so that
// what the console wanted to say is not lost.
void logPrompt(const QString& text) {
    writeAppLog(QStringLiteral("Unanswered prompt: ") + text);
}
} // namespace

int AbsentHost::msgBox(const QString& prompt, int style, const QString&) {
    if (platform::DialogScript::active()) return platform::scripted::msgBox(prompt, style);
    logPrompt(prompt);
    // The low three bits of style hold the button set. For vbYesNo with vbQuestion, 36 & 7 is 4,
    // so the answer is vbCancel even though that box has no Cancel button. Callers that test for
    // vbYes take it as a refusal.
    return (style & 7) == platform::vbOKOnly ? platform::vbOK : platform::vbCancel;
}

void AbsentHost::notify(const QString& prompt, const QString&) {
    if (platform::DialogScript::active()) return platform::scripted::notify(prompt);
    logPrompt(prompt);
}

QString AbsentHost::inputBox(const QString& prompt, const QString&, const QString&) {
    if (platform::DialogScript::active()) return platform::scripted::inputBox(prompt);
    logPrompt(prompt);
    return QString();
}

QString AbsentHost::openFileDialog(const QString& title, const QString& folder, const QString&) {
    if (platform::DialogScript::active()) return platform::scripted::openFileDialog(title, folder);
    logPrompt(title);
    return QString();
}

QString AbsentHost::saveFileDialog(const QString& title, const QString& folder, const QString&,
                                   const QString& defaultName) {
    if (platform::DialogScript::active())
        return platform::scripted::saveFileDialog(title, folder, defaultName);
    logPrompt(title);
    return QString();
}

bool AbsentHost::colorDialog(int& colour) {
    if (platform::DialogScript::active()) return platform::scripted::colorDialog(colour);
    logPrompt(QStringLiteral("colour"));
    // On this path colour keeps the caller's value.
    return false;
}

} // namespace services
