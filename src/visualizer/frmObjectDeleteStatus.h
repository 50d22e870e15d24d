#pragma once
// The small notice shown while an inserted 3D object is deleted and the
// view's objects are sent again. It has no behaviour of its own.
#include <QWidget>

class QLabel;

namespace visualizer {

class frmObjectDeleteStatus : public QWidget {
    Q_OBJECT
  public:
    // Created on first use and kept.
    static frmObjectDeleteStatus& instance();
    QLabel* lblStatus = nullptr;

  private:
    frmObjectDeleteStatus();
};

} // namespace visualizer
