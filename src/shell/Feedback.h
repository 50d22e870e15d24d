#pragma once
// The feedback window: a type, a message and optional contact details, sent
// to the maker's feedback server as one HTTPS POST. The operator is thanked
// only when the server took it.
#include <QByteArray>
#include <QString>
#include <QWidget>

class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;

namespace feedback {
// [Feedback] "Address" of zlc.ini: the feedback server's base address; empty
// (the default) means feedback cannot be sent.
QString feedbackAddress();
// The value of the one key "feedBack", from the window's fields in order.
QString feedbackValue(const QString& type, const QString& report, const QString& email, const QString& phone);
// The POST body: "feedBack=" and the value percent-encoded (UTF-8).
QByteArray requestBody(const QString& value);
} // namespace feedback

class frmSendFeedBack : public QWidget {
  public:
    static frmSendFeedBack* open();
    static frmSendFeedBack* current();
    // Sends; true when the server answered with success.
    bool cmdSendFeedback_Click();

    QPushButton* cmdFeedBackType = nullptr;
    QMenu* feedbackTypes = nullptr;
    QPlainTextEdit* txtReport = nullptr;
    QLineEdit* TxtEmail = nullptr;
    QLineEdit* txtPhoneNumber = nullptr;
    QPushButton* cmdSendFeedback = nullptr;

  protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

  private:
    frmSendFeedBack();
};
