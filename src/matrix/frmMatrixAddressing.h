#pragma once
// The pixel layout editor: the pixels of one matrix as boxes labelled with
// their pixel number and DMX address, laid out by a standard order or by
// dragging one pixel onto another.
#include <QWidget>
#include <array>

class QLabel;
class QPushButton;
class QRadioButton;

namespace matrix {

class CellPicture;

class frmMatrixAddressing : public QWidget {
  public:
    static frmMatrixAddressing& instance();
    // Does not redraw an open window.
    void setMatrixName(const QString& name);
    QString editMatrixName;
    void drawLayout();
    // The orders of the two drop-downs and the option buttons.
    void applyAutoOrder();
    void chooseHorizontal(bool leftToRight);
    void chooseVertical(bool topToBottom);
    void chooseByRows(bool byRows);

    QLabel* lblMatrixName = nullptr;
    QPushButton* cmdLeftRight = nullptr;
    QPushButton* cmdTopToBottom = nullptr;
    std::array<QRadioButton*, 2> optHorizontalVerticle{};
    CellPicture* PicMatrix = nullptr;

  protected:
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

  private:
    frmMatrixAddressing();
    void cellAt(double x, double y, int& column, int& row) const;
    double cellWidth_ = 0, cellHeight_ = 0, cellGap_ = 2;
    long dragFixture_ = 0;
    int dragColumn_ = 0, dragRow_ = 0;
};

} // namespace matrix
