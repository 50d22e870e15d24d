#pragma once
// Services of the application shell: the top bar and the console mode.
#include "core/Services.h"

namespace services {

class AppShell {
  public:
    static constexpr const char* serviceName = "application shell";
    virtual ~AppShell() = default;

    // Console mode ([InterfaceType] oneConsole).
    virtual bool oneConsole() {
        absent(serviceName);
        return false;
    }
    // Clears the top bar and draws text in bold grey (RGB 128,128,128) at
    // x = 150 twips, y = the bar's inner height - 250 twips.
    virtual void printOnTopBar(const QString& text) {
        (void)text;
        absent(serviceName);
    }
};

inline AppShell& appShell() {
    return get<AppShell>();
}

} // namespace services
