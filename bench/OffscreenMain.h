#pragma once

// The main() of a benchmark that needs widgets but no screen: the offscreen
// platform, a throw-away program folder, what the benchmark prepares in it,
// then every registered benchmark.
#include "platform/ProgramFolder.h"

#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <functional>

namespace benchsupport {

inline int runOffscreen(int argc, char** argv,
                        const std::function<void(const QString& folder)>& prepare = {}) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    platform::setProgramFolder(dir.path());
    if (prepare) prepare(dir.path());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

} // namespace benchsupport
