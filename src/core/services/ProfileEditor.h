#pragma once
// Services of the fixture profile editor.
#include "core/Services.h"

#include <QString>

namespace services {

class ProfileEditor {
  public:
    static constexpr const char* serviceName = "profile editor";
    virtual ~ProfileEditor() = default;

    // The profile editor opened on a profile file.
    virtual void loadFixtureInEditor(const QString& file) {
        (void)file;
        absent(serviceName);
    }
};

inline ProfileEditor& profileEditor() {
    return get<ProfileEditor>();
}

} // namespace services
