#pragma once
// Services of the patch and stage layout: so far the patch dialog NewWhat as
// the profile editor drives it.
#include "core/Services.h"

namespace services {

class AbsentPatchStage;

class PatchStage {
  public:
    using Absent = AbsentPatchStage;
    static constexpr const char* serviceName = "patch and stage layout";
    virtual ~PatchStage() = default;

    // Loads the patch dialog (which sets myState 0 and showChanged) and unloads it.
    virtual void loadPatchDialog() = 0;
    virtual void unloadPatchDialog() = 0;
    virtual void setPatchDialogState(int state) = 0;
    virtual void setPatchDialogEnabled(bool enabled) = 0;
    virtual void setPatchDialogVisible(bool visible) = 0;
    // Formontop.setFormOnTop(NewWhat, -1).
    virtual void setPatchDialogOnTop() = 0;
    // Text of the fixture-count box Text1(1).
    virtual void setPatchDialogFixtureCount(const QString& text) = 0;
    // The dialog's OK: patches (or, with a count of 0, offers to update) the
    // profile shown in the editor.
    virtual void newOKbutton_Click() = 0;
    // The patch dialog opened as a view of the channel map ("DMX Channel Configuration").
    virtual void showChannelConfiguration() = 0;
};

// The patch and stage layout absent: what the console answers before installAllSeams()
// and in tests that start below the windows.
class AbsentPatchStage : public PatchStage {
  public:
    void loadPatchDialog() override {}
    void unloadPatchDialog() override {}
    void setPatchDialogState(int state) override { (void)state; }
    void setPatchDialogEnabled(bool enabled) override { (void)enabled; }
    void setPatchDialogVisible(bool visible) override { (void)visible; }
    void setPatchDialogOnTop() override {}
    void setPatchDialogFixtureCount(const QString& text) override { (void)text; }
    void newOKbutton_Click() override {}
    void showChannelConfiguration() override {}
};

inline PatchStage& patchStage() {
    return get<PatchStage>();
}

} // namespace services
