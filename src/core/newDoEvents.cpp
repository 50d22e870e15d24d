/*
 * Runs one pass of Qt's waiting events on request, with a shared flag that turns nested requests
 * into no-ops.
 */
#include "core/newDoEvents.h"

#include <QCoreApplication>

namespace newDoEvents {

namespace {
bool running = false;
} // namespace

void doEventsIfPending() {
    if (running || !QCoreApplication::instance()) return;
    running = true;
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    running = false;
}

bool pumping() {
    return running;
}

} // namespace newDoEvents
