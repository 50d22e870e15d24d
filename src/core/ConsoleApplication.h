#pragma once
// The console's application object. An error that escapes the handler of an
// event (a slot, a timer, a click) stops at the event's dispatch: it is
// written to app.log in the console's form and the program goes on, with the
// output as the handler left it. Ending the program mid-show is the one thing
// such an error must never do.
#include <QApplication>
#include <exception>

class ConsoleApplication : public QApplication {
  public:
    ConsoleApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};

namespace lastresort {

// QApplication's own dispatch of the event, guarded as above; false (the
// event not handled) when an error escaped it. Any application object will
// do, so that a test can run it on its own.
bool dispatch(QApplication& app, QObject* receiver, QEvent* event);

// The app.log line for an error (null: one that is no std::exception) that
// escaped the handler of an event of that type sent to an object of that
// class, unless it is the same as the line before it: an error raised on
// every tick is logged once while it repeats.
void report(const std::exception* error, const char* receiverClass, int eventType);

} // namespace lastresort
