#pragma once
// Services of the patch and stage layout: so far the patch dialog NewWhat as
// the profile editor drives it.
#include "core/Services.h"

namespace services {

class PatchStage {
  public:
    static constexpr const char* serviceName = "patch and stage layout";
    virtual ~PatchStage() = default;

    // Loads the patch dialog (which sets myState 0 and showChanged) and unloads it.
    virtual void loadPatchDialog() { absent(serviceName); }
    virtual void unloadPatchDialog() { absent(serviceName); }
    virtual void setPatchDialogState(int state) {
        (void)state;
        absent(serviceName);
    }
    virtual void setPatchDialogEnabled(bool enabled) {
        (void)enabled;
        absent(serviceName);
    }
    virtual void setPatchDialogVisible(bool visible) {
        (void)visible;
        absent(serviceName);
    }
    // Formontop.setFormOnTop(NewWhat, -1).
    virtual void setPatchDialogOnTop() { absent(serviceName); }
    // Text of the fixture-count box Text1(1).
    virtual void setPatchDialogFixtureCount(const QString& text) {
        (void)text;
        absent(serviceName);
    }
    // The dialog's OK: patches (or, with a count of 0, offers to update) the
    // profile shown in the editor.
    virtual void newOKbutton_Click() { absent(serviceName); }
    // The patch dialog opened as a view of the channel map ("DMX Channel Configuration").
    virtual void showChannelConfiguration() { absent(serviceName); }
};

inline PatchStage& patchStage() {
    return get<PatchStage>();
}

} // namespace services
