#pragma once
// The "Working....... Please Wait." box long operations show while they keep
// the user-interface thread busy (fixture removal, palette regeneration,
// show backup and restore). It is borderless, top-most and centred on the
// screen; its text is repainted at once when it changes.
#include <QWidget>

class QLabel;

class frmWorkingDialog : public QWidget {
    Q_OBJECT
  public:
    // The box while it is loaded, or nullptr.
    static frmWorkingDialog* current();
    // Loads (when needed) and shows the box with the text, top-most.
    static frmWorkingDialog& showWith(const QString& text);
    // Unloads the box; nothing when it is not loaded.
    static void unload();

    // Sets the text and repaints at once, so that it shows while the caller
    // keeps the event loop from running.
    void setCaption(const QString& text);

    QLabel* Label1 = nullptr;

  signals:
    // Each text the box showed, for whoever watches the work.
    void captionChanged(const QString& text);

  private:
    frmWorkingDialog();
};

// Shows the box for the life of the guard, or until done() is called.
class WorkingBox {
  public:
    explicit WorkingBox(const QString& text) { frmWorkingDialog::showWith(text); }
    ~WorkingBox() { done(); }
    WorkingBox(const WorkingBox&) = delete;
    WorkingBox& operator=(const WorkingBox&) = delete;
    void setCaption(const QString& text) {
        if (frmWorkingDialog* w = frmWorkingDialog::current()) w->setCaption(text);
    }
    void done() {
        if (open_) frmWorkingDialog::unload();
        open_ = false;
    }

  private:
    bool open_ = true;
};
