#pragma once
// Message boxes, input boxes and file and colour dialogs. In the program they
// are Qt dialogs; under a DialogScript (tests) each prompt is recorded and
// answered from the script in order, and a prompt the script did not expect
// fails loudly.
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

// A modal message box; returns the button pressed.
int msgBox(const QString& prompt, int style = vbOKOnly, const QString& title = QString());
// A message that must not block (shown from a timer, the network or device
// input): a non-modal box with the same text.
void notify(const QString& prompt, const QString& title = QString());
// An input box; an empty text when cancelled.
QString inputBox(const QString& prompt, const QString& title = QString(),
                 const QString& defaultText = QString());
// File dialogs: filter in Qt's form ("Shows (*.ZCF)"); an empty text when cancelled.
QString openFileDialog(const QString& title, const QString& folder, const QString& filter);
QString saveFileDialog(const QString& title, const QString& folder, const QString& filter,
                       const QString& defaultName = QString());
// Colour dialog on 0x00BBGGRR values; false when cancelled.
bool colorDialog(int& colour);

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

    static DialogScript* active();
    Answer next(const Prompt& p, Answer fallback);

  private:
    std::deque<Answer> answers_;
    std::deque<Prompt> prompts_;
    int unexpected_ = 0;
};

} // namespace platform
