#pragma once
// The answers a test gives the console's prompts. While a DialogScript exists,
// every message box, input box and file or colour dialog is recorded and
// answered from it in order instead of being shown; a prompt the script did
// not expect is counted as a failure. Widget-free, so that code below the
// windows can answer through it too.
#include <QString>
#include <QStringList>
#include <deque>
#include <functional>
#include <variant>

namespace platform {

// Button sets and answers keep the console's numeric values.
enum MsgStyle : int {
    vbOKOnly = 0,
    vbOKCancel = 1,
    vbAbortRetryIgnore = 2,
    vbYesNoCancel = 3,
    vbYesNo = 4,
    vbRetryCancel = 5,
    vbCritical = 16,
    vbQuestion = 32,
    vbExclamation = 48,
    vbInformation = 64,
};
enum MsgResult : int { vbOK = 1, vbCancel = 2, vbAbort = 3, vbRetry = 4, vbIgnore = 5, vbYes = 6, vbNo = 7 };

// What a prompt was, as the script records it.
struct Prompt {
    enum Kind { Message, Notify, Input, Open, Save, Colour } kind;
    QString text;  // prompt or title
    int style = 0; // message box style
};

// Answers for the next prompt. int: a MsgResult (message boxes) or a colour;
// QString: an input-box text or a file path ("" = cancelled).
using Answer = std::variant<int, QString>;

// While one exists, every prompt is answered from it instead of a dialog.
class DialogScript {
  public:
    DialogScript();
    ~DialogScript();
    DialogScript(const DialogScript&) = delete;
    DialogScript& operator=(const DialogScript&) = delete;

    // Queue the answer for the next prompt of that kind.
    DialogScript& answer(Answer a);
    // Every prompt in order.
    const std::deque<Prompt>& prompts() const { return prompts_; }
    QStringList texts() const;
    // True when every queued answer was used.
    bool exhausted() const { return answers_.empty(); }
    // Called when a prompt has no queued answer; by default it records the
    // failure and message boxes answer OK/Cancel, files and inputs "".
    std::function<void(const Prompt&)> onUnexpected;
    int unexpectedCount() const { return unexpected_; }
    // Runs while each prompt is up, before it is answered: what the rest of
    // the console does while a real dialog's own event loop runs.
    std::function<void(const Prompt&)> whileShown;

    static DialogScript* active();
    Answer next(const Prompt& p, Answer fallback);

  private:
    std::deque<Answer> answers_;
    std::deque<Prompt> prompts_;
    int unexpected_ = 0;
    bool inWhileShown_ = false;
};

// The answers of the active script (only while DialogScript::active()).
namespace scripted {
int msgBox(const QString& prompt, int style);
void notify(const QString& prompt);
QString inputBox(const QString& prompt);
QString openFileDialog(const QString& title);
QString saveFileDialog(const QString& title);
bool colorDialog(int& colour);
} // namespace scripted

} // namespace platform
