#pragma once
// "Shortcuts Defined": a small tool window listing the console's fixed key
// commands (not the operator's own key assignments).
#include <QWidget>

class QListWidget;

class ShortcutsDefined : public QWidget {
    Q_OBJECT
  public:
    static ShortcutsDefined& instance();
    // The rows the window lists, in order.
    static QStringList rows();
    QListWidget* List1 = nullptr;

  protected:
    void closeEvent(QCloseEvent* e) override;

  private:
    ShortcutsDefined();
};
