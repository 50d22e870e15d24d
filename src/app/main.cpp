#include "playback/frame/frmPlayBackManager.h"

#include <QApplication>
#include <cstdio>
#include <cstdlib>

namespace {
bool haveDisplay() {
    const char* qpa = std::getenv("QT_QPA_PLATFORM");
    if (qpa && *qpa) return true;
    auto set = [](const char* v) { return std::getenv(v) && *std::getenv(v); };
    return set("DISPLAY") || set("WAYLAND_DISPLAY");
}
} // namespace

int main(int argc, char** argv) {
    if (!haveDisplay()) {
        std::fprintf(stderr, "corvanta: no display found (neither DISPLAY nor WAYLAND_DISPLAY is set).\n"
                             "Start Corvanta from a desktop session, or under a virtual display such as "
                             "xvfb-run.\n");
        return 2;
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("corvanta"));
    frmPlayBackManager::instance().showMaximized();
    return app.exec();
}
