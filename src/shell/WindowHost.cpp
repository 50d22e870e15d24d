/*
 * Passes each prompt and each file or colour dialog call of services::Host straight on to the
 * platform function of the same name, so code that knows just the interface reaches the Qt dialogs
 * with no state kept in between.
 */
#include "shell/WindowHost.h"

#include "platform/Dialogs.h"

namespace shell {

namespace {
class WindowHost final : public services::Host {
  public:
    int msgBox(const QString& prompt, int style, const QString& title) override {
        return platform::msgBox(prompt, style, title);
    }
    void notify(const QString& prompt, const QString& title) override { platform::notify(prompt, title); }
    QString inputBox(const QString& prompt, const QString& title, const QString& defaultText) override {
        return platform::inputBox(prompt, title, defaultText);
    }
    QString openFileDialog(const QString& title, const QString& folder, const QString& filter) override {
        return platform::openFileDialog(title, folder, filter);
    }
    QString saveFileDialog(const QString& title, const QString& folder, const QString& filter,
                           const QString& defaultName) override {
        return platform::saveFileDialog(title, folder, filter, defaultName);
    }
    bool colorDialog(int& colour) override { return platform::colorDialog(colour); }
};
} // namespace

// Built on the first call and shared by all callers, who must not delete it.
services::Host& windowHost() {
    static WindowHost h;
    return h;
}

} // namespace shell
