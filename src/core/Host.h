#pragma once
// What the show state, the file codecs and the engine ask of the windows above
// them: message boxes, input boxes and file and colour dialogs. The windows
// register the real host (shell's WindowHost); until then, and in tests that
// start below the windows, a test's DialogScript answers, and without one the
// prompt goes to app.log and gets the answer a cancelled dialog gives.
#include "core/Services.h"
#include "platform/DialogScript.h"

#include <QString>

namespace services {

class AbsentHost;

class Host {
  public:
    using Absent = AbsentHost;
    static constexpr const char* serviceName = "windows";
    virtual ~Host() = default;

    virtual int msgBox(const QString& prompt, int style, const QString& title) = 0;
    virtual void notify(const QString& prompt, const QString& title) = 0;
    virtual QString inputBox(const QString& prompt, const QString& title, const QString& defaultText) = 0;
    virtual QString openFileDialog(const QString& title, const QString& folder, const QString& filter) = 0;
    virtual QString saveFileDialog(const QString& title, const QString& folder, const QString& filter,
                                   const QString& defaultName) = 0;
    virtual bool colorDialog(int& colour) = 0;
};

// No windows: a test's DialogScript answers, else the prompt goes to app.log
// and gets the answer a cancelled dialog gives.
class AbsentHost : public Host {
  public:
    int msgBox(const QString& prompt, int style, const QString& title) override;
    void notify(const QString& prompt, const QString& title) override;
    QString inputBox(const QString& prompt, const QString& title, const QString& defaultText) override;
    QString openFileDialog(const QString& title, const QString& folder, const QString& filter) override;
    QString saveFileDialog(const QString& title, const QString& folder, const QString& filter,
                           const QString& defaultName) override;
    bool colorDialog(int& colour) override;
};

inline Host& host() {
    return get<Host>();
}

} // namespace services

namespace host {

using platform::vbAbort, platform::vbAbortRetryIgnore, platform::vbCancel, platform::vbCritical,
    platform::vbExclamation, platform::vbIgnore, platform::vbInformation, platform::vbNo, platform::vbOK,
    platform::vbOKCancel, platform::vbOKOnly, platform::vbQuestion, platform::vbRetry,
    platform::vbRetryCancel, platform::vbYes, platform::vbYesNo, platform::vbYesNoCancel;

inline int msgBox(const QString& prompt, int style = vbOKOnly, const QString& title = QString()) {
    return services::host().msgBox(prompt, style, title);
}
inline void notify(const QString& prompt, const QString& title = QString()) {
    services::host().notify(prompt, title);
}
inline QString inputBox(const QString& prompt, const QString& title = QString(),
                        const QString& defaultText = QString()) {
    return services::host().inputBox(prompt, title, defaultText);
}
inline QString openFileDialog(const QString& title, const QString& folder, const QString& filter) {
    return services::host().openFileDialog(title, folder, filter);
}
inline QString saveFileDialog(const QString& title, const QString& folder, const QString& filter,
                              const QString& defaultName = QString()) {
    return services::host().saveFileDialog(title, folder, filter, defaultName);
}
inline bool colorDialog(int& colour) {
    return services::host().colorDialog(colour);
}

} // namespace host
