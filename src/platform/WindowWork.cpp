#include "platform/WindowWork.h"

#include <QCoreApplication>
#include <QTimer>
#include <exception>

namespace platform {

namespace {
bool g_holding = false;
bool g_posted = false;
} // namespace

std::vector<WindowWork::Item>& WindowWork::queue() {
    static std::vector<Item> q;
    return q;
}

void WindowWork::later(QObject* owner, int part, std::function<void()> work) {
    auto& q = queue();
    if (!g_holding) {
        // Older work of the same part still waiting (a pumped tick's) would
        // run after this and put back what this replaces.
        std::erase_if(q, [&](const Item& i) { return i.key == owner && i.part == part; });
        work();
        return;
    }
    for (Item& i : q)
        if (i.key == owner && i.part == part) {
            i.work = std::move(work);
            return;
        }
    q.push_back(Item{owner, owner, part, std::move(work)});
    if (!g_posted && QCoreApplication::instance()) {
        g_posted = true;
        QTimer::singleShot(0, QCoreApplication::instance(), [] {
            g_posted = false;
            if (g_holding) return; // a dialog's loop inside the tick: the tick runs it
            try {
                run();
            } catch (const std::exception&) {
                // What a window failed to show it shows at its next change;
                // nothing of the show depends on it.
            }
        });
    }
}

void WindowWork::setHolding(bool on) {
    g_holding = on;
}

bool WindowWork::holding() {
    return g_holding;
}

void WindowWork::run() {
    std::vector<Item> due;
    due.swap(queue());
    // One window's failure leaves the others their work; the first is told.
    std::exception_ptr first;
    for (Item& i : due) {
        if (!i.owner) continue;
        try {
            i.work();
        } catch (...) {
            if (!first) first = std::current_exception();
        }
    }
    if (first) std::rethrow_exception(first);
}

} // namespace platform
