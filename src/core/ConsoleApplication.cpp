/*
 * Passes the application's events through one guard: notify hands each to dispatch, which runs
 * Qt's own delivery and turns an escaping exception into a call of report. The last line logged is
 * the only state kept between errors.
 */
#include "core/ConsoleApplication.h"

#include "core/AppLog.h"
#include "core/ErrorReport.h"
#include "platform/Error.h"

#include <QEvent>
#include <QMetaEnum>

ConsoleApplication::ConsoleApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool ConsoleApplication::notify(QObject* receiver, QEvent* event) {
    return lastresort::dispatch(*this, receiver, event);
}

namespace lastresort {

namespace {
QString& lastLine() {
    static QString line;
    return line;
}

QString where(const char* receiverClass, int eventType) {
    // valueToKey gives null for a type without a name in the enum, such as a custom event; its
    // number is logged instead.
    const char* type = QMetaEnum::fromType<QEvent::Type>().valueToKey(eventType);
    return QString::fromLatin1(receiverClass ? receiverClass : "?") + QStringLiteral(", event ") +
           (type ? QString::fromLatin1(type) : QString::number(eventType));
}
} // namespace

void report(const std::exception* error, const char* receiverClass, int eventType) {
    int number = 0;
    QString description = QStringLiteral("an error of an unknown kind");
    if (error) {
        description = errorText(*error);
        // Other exceptions carry no number and are logged as error 0.
        if (auto* pe = dynamic_cast<const platform::Error*>(error)) number = pe->number();
    }
    const QString line = QStringLiteral("Error %1 (%2) in %3: stopped there, the console goes on")
                             .arg(number)
                             .arg(description, where(receiverClass, eventType));
    // Only the line just before is compared: errors A, A, B, A are logged as A, B, A.
    if (line == lastLine()) return;
    lastLine() = line;
    writeAppLog(line);
}

bool dispatch(QApplication& app, QObject* receiver, QEvent* event) {
    // Read before the handler runs: it may have deleted the receiver by the
    // time its error arrives here.
    const char* receiverClass = receiver ? receiver->metaObject()->className() : nullptr;
    const int eventType = event ? int(event->type()) : 0;
    try {
        // The qualified call bypasses the override; a plain app.notify would come back here
        // endlessly.
        return app.QApplication::notify(receiver, event);
    } catch (const std::exception& e) {
        report(&e, receiverClass, eventType);
    } catch (...) {
        report(nullptr, receiverClass, eventType);
    }
    return false;
}

} // namespace lastresort
