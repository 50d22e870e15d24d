/*
 * Lets the operator write a message in a window and posts it as one form value to the address kept
 * in the settings. open() replaces a window that is still there, and one guarded pointer shared by
 * the file is how current() finds it. The send button builds the value and the body through the
 * feedback functions, then waits in a local event loop for the reply. Success closes the window
 * and so destroys it; a failure leaves it open with its text.
 */
#include "shell/Feedback.h"

#include "core/Formontop.h"
#include "core/miscGlobalFunctions.h"
#include "platform/Colour.h"
#include "platform/Dialogs.h"
#include "playback/frame/frmPlayBackManager.h"

#include <QEvent>
#include <QEventLoop>
#include <QLineEdit>
#include <QMenu>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

namespace feedback {

QString feedbackAddress() {
    // An address of nothing but blanks comes back empty, so the sender treats it like a missing
    // one.
    return miscGlobalFunctions::readIniValue(miscGlobalFunctions::settingsFile(), QStringLiteral("Feedback"),
                                             QStringLiteral("Address"), QString())
        .trimmed();
}

// Type "Question", report "Hello", email "me" and phone "555" give " , Question , Hello,me,555":
// the value starts with a separator, and the last two commas have no blanks around them.
QString feedbackValue(const QString& type, const QString& report, const QString& email,
                      const QString& phone) {
    return QStringLiteral(" , ") + type + QStringLiteral(" , ") + report + QLatin1Char(',') + email +
           QLatin1Char(',') + phone;
}

// Encoding keeps the whole text inside the one form key: "a&b c" becomes "a%26b%20c", so an
// ampersand in the report cannot begin a second key.
QByteArray requestBody(const QString& value) {
    return QByteArrayLiteral("feedBack=") + QUrl::toPercentEncoding(value);
}

} // namespace feedback

namespace {

const QString reportPrompt = QStringLiteral("Type Question or Comments Here");
const QString emailPrompt = QStringLiteral("Optional Email Here");
const QString phonePrompt = QStringLiteral("Optional Phone Number");
// Turns null by itself when the window is deleted, on closing too, so current() gives null and not
// a dangling pointer.
QPointer<frmSendFeedBack> openWindow;

} // namespace

frmSendFeedBack* frmSendFeedBack::open() {
    if (openWindow) delete openWindow.data();
    openWindow = new frmSendFeedBack;
    // Opened over the console's top-most windows (the 3D view, the wizard),
    // as a window the operator has just asked for.
    Formontop::setFormOnTop(*openWindow, Formontop::HWND_TOPMOST);
    openWindow->show();
    return openWindow;
}

frmSendFeedBack* frmSendFeedBack::current() {
    return openWindow.data();
}

frmSendFeedBack::frmSendFeedBack() {
    setObjectName(QStringLiteral("frmSendFeedBack"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlags(Qt::Window);
    setWindowTitle(QStringLiteral("Send Us Feedback"));
    setWindowIcon(frmPlayBackManager::instance().windowIcon());
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, platform::toQColor(0x404040));
    setPalette(p);
    auto* layout = new QVBoxLayout(this);
    cmdFeedBackType = new QPushButton(QStringLiteral("Report A Bug"), this);
    feedbackTypes = new QMenu(cmdFeedBackType);
    // The choice is kept only as the button's text, which is also what gets sent as the type.
    for (const char* type : {"Report a Bug", "Feature Request", "Profile Request", "Question"}) {
        const QString t = QLatin1String(type);
        connect(feedbackTypes->addAction(t), &QAction::triggered, this,
                [this, t] { cmdFeedBackType->setText(t); });
    }
    cmdFeedBackType->setMenu(feedbackTypes);
    txtReport = new QPlainTextEdit(reportPrompt, this);
    TxtEmail = new QLineEdit(emailPrompt, this);
    txtPhoneNumber = new QLineEdit(phonePrompt, this);
    auto* contact = new QHBoxLayout;
    contact->addWidget(TxtEmail);
    contact->addWidget(txtPhoneNumber);
    cmdSendFeedback = new QPushButton(QStringLiteral("Send Feedback"), this);
    layout->addWidget(cmdFeedBackType);
    layout->addWidget(txtReport, 1);
    layout->addLayout(contact);
    layout->addWidget(cmdSendFeedback);
    // Mouse presses in the text box arrive at its viewport and not at the box itself, so the
    // filter sits there and eventFilter compares against that same object.
    for (QWidget* w : {static_cast<QWidget*>(txtReport->viewport()), static_cast<QWidget*>(TxtEmail),
                       static_cast<QWidget*>(txtPhoneNumber)})
        w->installEventFilter(this);
    connect(cmdSendFeedback, &QPushButton::clicked, this, [this] {
        if (cmdSendFeedback_Click()) close();
    });
    resize(480, 360);
}

bool frmSendFeedBack::eventFilter(QObject* watched, QEvent* e) {
    // A click into a box that still shows its prompt empties it.
    if (e->type() == QEvent::MouseButtonPress) {
        if (watched == txtReport->viewport() && txtReport->toPlainText() == reportPrompt) txtReport->clear();
        if (watched == TxtEmail && TxtEmail->text() == emailPrompt) TxtEmail->clear();
        if (watched == txtPhoneNumber && txtPhoneNumber->text() == phonePrompt) txtPhoneNumber->clear();
    }
    // The press is passed on after the clearing, so the click still sets the cursor in the box.
    return QWidget::eventFilter(watched, e);
}

bool frmSendFeedBack::cmdSendFeedback_Click() {
    const QString address = feedback::feedbackAddress();
    const QUrl url(address + QStringLiteral("/feedBack.php"));
    // The host test catches an address such as "https:", which parses with the right scheme but
    // names no server.
    if (address.isEmpty() || url.scheme() != QLatin1String("https") || url.host().isEmpty()) {
        platform::msgBox(
            address.isEmpty()
                ? QStringLiteral("Feedback cannot be sent: no feedback address is set in the settings "
                                 "([Feedback] Address in zlc.ini).")
                : QStringLiteral("Feedback is sent only over HTTPS; the feedback address \"%1\" is "
                                 "not used.")
                      .arg(address));
        return false;
    }
    const QString value = feedback::feedbackValue(cmdFeedBackType->text(), txtReport->toPlainText(),
                                                  TxtEmail->text(), txtPhoneNumber->text());
    QNetworkAccessManager net;
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::ContentTypeHeader,
                      QByteArrayLiteral("application/x-www-form-urlencoded"));
    // Redirects are followed, but not from HTTPS down to plain HTTP.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    // A transfer that stalls for 15 seconds is aborted, which also emits finished and so ends the
    // wait below.
    request.setTransferTimeout(15000);
    QNetworkReply* reply = net.post(request, feedback::requestBody(value));
    QEventLoop loop;
    connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    loop.exec();
    // Without an HTTP answer the attribute is empty and the status becomes 0, which fails the
    // range test.
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const bool sent = reply->error() == QNetworkReply::NoError && status >= 200 && status < 300;
    // Copied out as text here because the reply is given up before the message is shown.
    const QString reason = reply->error() == QNetworkReply::NoError
                               ? QStringLiteral("the server answered %1").arg(status)
                               : reply->errorString();
    reply->deleteLater();
    if (!sent) {
        platform::msgBox(QStringLiteral("Your feedback could not be sent (") + reason +
                         QStringLiteral("). It is still in the window; please try again later."));
        return false;
    }
    platform::msgBox(QStringLiteral("Thank you for helping us improve your user experience"));
    return true;
}
