#pragma once
// Services of the fixture profile editor.
#include "core/Services.h"

#include <QString>

namespace services {

class AbsentProfileEditor;

class ProfileEditor {
  public:
    using Absent = AbsentProfileEditor;
    static constexpr const char* serviceName = "profile editor";
    virtual ~ProfileEditor() = default;

    // The profile editor opened on a profile file.
    virtual void loadFixtureInEditor(const QString& file) = 0;
};

// The profile editor absent: what the console answers before installAllSeams()
// and in tests that start below the windows.
class AbsentProfileEditor : public ProfileEditor {
  public:
    void loadFixtureInEditor(const QString& file) override { (void)file; }
};

inline ProfileEditor& profileEditor() {
    return get<ProfileEditor>();
}

} // namespace services
