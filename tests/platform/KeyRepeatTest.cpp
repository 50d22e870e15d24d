// A held key comes up once, however the keyboard's repeats arrive: as X11
// sends them, a release and a press of the same moment, marked as repeats or,
// when the release is read before its press, unmarked.
#include "platform/KeyRepeat.h"
#include "platform/Timer.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QString>
#include <gtest/gtest.h>
#include <vector>

namespace {

// What a window would see: "down" and "up" with their time stamps.
class Heard : public QObject {
  public:
    std::vector<QString> keys;
    bool event(QEvent* e) override {
        if (e->type() != QEvent::KeyPress && e->type() != QEvent::KeyRelease) return QObject::event(e);
        const auto* k = static_cast<QKeyEvent*>(e);
        keys.push_back(
            QStringLiteral("%1%2").arg(e->type() == QEvent::KeyPress ? "down" : "up").arg(k->timestamp()));
        return true;
    }
};

struct Key {
    bool down;
    quint64 time;
    bool markedRepeat;
    quint32 scanCode = 46; // the keyboard's; 0: made by the program
};

void send(Heard& to, const Key& k) {
    QKeyEvent e(k.down ? QEvent::KeyPress : QEvent::KeyRelease, Qt::Key_L, Qt::NoModifier, k.scanCode, 0, 0,
                QStringLiteral("l"), k.markedRepeat);
    e.setTimestamp(k.time);
    QCoreApplication::sendEvent(&to, &e);
}

TEST(KeyRepeat, AHeldKeyComesUpOnceHoweverItsRepeatsArrive) {
    platform::installKeyRepeatFilter();
    struct Case {
        const char* what;
        std::vector<Key> keys;
        std::vector<QString> before; // heard before the wait runs out
        std::vector<QString> after;
    };
    const std::vector<Case> cases = {
        {"marked pairs",
         {{true, 100, false}, {false, 600, true}, {true, 600, true}, {false, 640, true}, {true, 640, true}},
         {"down100", "down600", "down640"},
         {"down100", "down600", "down640"}},
        {"an unmarked pair is a repeat too",
         {{true, 100, false}, {false, 600, false}, {true, 600, false}, {false, 640, true}, {true, 640, true}},
         {"down100", "down600", "down640"},
         {"down100", "down600", "down640"}},
        {"the real release waits for the pair it is not part of",
         {{true, 100, false}, {false, 600, false}},
         {"down100"},
         {"down100", "up600"}},
        {"a release followed by another moment's press goes first",
         {{true, 100, false}, {false, 600, false}, {true, 700, false}},
         {"down100", "up600", "down700"},
         {"down100", "up600", "down700"}},
        {"a release the program makes goes on at once",
         {{true, 100, false, 0}, {false, 600, false, 0}},
         {"down100", "up600"},
         {"down100", "up600"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Heard heard;
        for (const Key& k : c.keys)
            send(heard, k);
        EXPECT_EQ(heard.keys, c.before);
        platform::ManualTime::advance(platform::keyRepeatPairWaitMs);
        EXPECT_EQ(heard.keys, c.after);
    }
}

} // namespace
