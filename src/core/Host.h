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

class Host {
  public:
    static constexpr const char* serviceName = "windows";
    virtual ~Host() = default;

    virtual int msgBox(const QString& prompt, int style, const QString& title);
    virtual void notify(const QString& prompt, const QString& title);
    virtual QString inputBox(const QString& prompt, const QString& title, const QString& defaultText);
    virtual QString openFileDialog(const QString& title, const QString& folder, const QString& filter);
    virtual QString saveFileDialog(const QString& title, const QString& folder, const QString& filter,
                                   const QString& defaultName);
    virtual bool colorDialog(int& colour);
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
