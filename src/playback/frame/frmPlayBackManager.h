#pragma once
// The console's frame window: a main window with a multiple-document area that
// hosts every child window of the console.
#include <QMainWindow>
#include <QMdiArea>

class frmPlayBackManager : public QMainWindow {
    Q_OBJECT
public:
    static frmPlayBackManager& instance();
    QMdiArea* mdiArea() const { return mdi_; }

private:
    frmPlayBackManager();
    QMdiArea* mdi_;
};
