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
    QString text;     // prompt or title
    int style = 0;    // message box style
    QString folder{}; // file dialogs: the folder it opens in (fileDialogStart)
    QString name{};   // save dialogs: the file name it proposes
};

// Where a file dialog opens, from the folder and proposed name its caller
// gives: a proposed full path opens in its own folder (a slash in a proposed
// bare name becomes "-"); an
// empty or relative folder is taken in the data folder; a missing folder of
// the data folder is made (a folder that cannot be, and one outside the data
// folder that is missing, give the nearest that exists inside it), so the
// dialog never falls back to the process's working directory.
struct FileDialogStart {
    QString folder; // absolute, existing
    QString name;   // the proposed file name without a folder
};
FileDialogStart fileDialogStart(const QString& folder, const QString& proposedName = QString());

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

// While one exists (a shutdown nobody is there to answer), no dialog is
// shown and none reaches a test's script: a message box answers the button
// that changes nothing (No, Cancel, Ignore, or OK when it has only that),
// input boxes and file and colour dialogs answer as cancelled, and a notice
// is not shown. Each prompt is handed to onPrompt, for the log.
class UnattendedDialogs {
  public:
    explicit UnattendedDialogs(std::function<void(const QString&)> onPrompt);
    ~UnattendedDialogs();
    UnattendedDialogs(const UnattendedDialogs&) = delete;
    UnattendedDialogs& operator=(const UnattendedDialogs&) = delete;
    static bool active();
    // The answer a message box of that style gets, after onPrompt has its text.
    static int answer(const QString& prompt, int style);
    static void tell(const QString& prompt);

  private:
    std::function<void(const QString&)> onPrompt_;
    UnattendedDialogs* outer_ = nullptr;
};

// While one exists (work that came from the network, which nobody at the
// console is waiting on), no prompt waits for an answer: a message box is
// shown as a notice with the same text and answers the button that changes
// nothing, and the other dialogs show their prompt as a notice and answer as
// cancelled. The text last shown so is not shown again until a scope ends
// without any prompt, so a cause that repeats gives one notice.
class PromptsAsNotices {
  public:
    PromptsAsNotices();
    ~PromptsAsNotices();
    PromptsAsNotices(const PromptsAsNotices&) = delete;
    PromptsAsNotices& operator=(const PromptsAsNotices&) = delete;
    static bool active();
    // Counts the prompt; true when its text is to be shown.
    static bool show(const QString& prompt);

  private:
    PromptsAsNotices* outer_ = nullptr;
    int prompts_ = 0;
};

// The button of a message box of that style that changes nothing: No,
// Cancel, Ignore, or OK when it has only that.
int answerThatChangesNothing(int style);

// The answers of the active script (only while DialogScript::active()).
namespace scripted {
int msgBox(const QString& prompt, int style);
void notify(const QString& prompt);
QString inputBox(const QString& prompt);
QString openFileDialog(const QString& title, const QString& folder = QString());
QString saveFileDialog(const QString& title, const QString& folder = QString(),
                       const QString& proposedName = QString());
bool colorDialog(int& colour);
} // namespace scripted

} // namespace platform
