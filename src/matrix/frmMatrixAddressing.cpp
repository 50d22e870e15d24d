/*
 * Shows the pixels of one matrix as a grid of numbered boxes and lets the user rearrange them.
 * Both ways of rearranging end in drawLayout: the drop-downs and radio buttons go through
 * applyAutoOrder, while a drag on PicMatrix goes through swapPixels. drawLayout reads the
 * positions from the fixture data and stores the cell size, and cellAt uses that same size to turn
 * a mouse position back into a cell, so drawing has to come before hit tests. The matrix name must
 * be set before the window is shown.
 */
#include "matrix/frmMatrixAddressing.h"

#include "core/ZLC1.h"
#include "matrix/MatrixLayout.h"
#include "matrix/frmVeskoMatrix.h"
#include "platform/Dialogs.h"
#include "platform/Numeric.h"

#include <QGridLayout>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace matrix {

// Created on first use and kept until the program ends, so the name, the order choices and the
// cell size survive hiding the window.
frmMatrixAddressing& frmMatrixAddressing::instance() {
    static frmMatrixAddressing* w = new frmMatrixAddressing();
    return *w;
}

frmMatrixAddressing::frmMatrixAddressing() : QWidget(nullptr, Qt::Window) {
    setObjectName(QStringLiteral("frmMatrixAddressing"));
    setWindowTitle(QStringLiteral("Matrix Addressing"));
    // The background rule selects by object name, so it stops applying if the name set above
    // changes.
    setStyleSheet(QStringLiteral(
        "QWidget#frmMatrixAddressing { background-color: #404040; } QLabel { color: white; }"));
    auto* outer = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;
    outer->addLayout(left);
    lblMatrixName = new QLabel(QStringLiteral("Matrix Name"), this);
    QFont f(QStringLiteral("Arial"), 14, QFont::Bold);
    lblMatrixName->setFont(f);
    lblMatrixName->setAlignment(Qt::AlignCenter);
    left->addWidget(lblMatrixName);
    left->addWidget(new QLabel(QStringLiteral("Horizontal Direction"), this));
    cmdLeftRight = new QPushButton(QStringLiteral("Left To Right"), this);
    auto* h = new QMenu(cmdLeftRight);
    connect(h->addAction(QStringLiteral("Left To Right")), &QAction::triggered, this,
            [this] { chooseHorizontal(true); });
    connect(h->addAction(QStringLiteral("Right To Left")), &QAction::triggered, this,
            [this] { chooseHorizontal(false); });
    cmdLeftRight->setMenu(h);
    left->addWidget(cmdLeftRight);
    left->addWidget(new QLabel(QStringLiteral("Vertical Direction"), this));
    cmdTopToBottom = new QPushButton(QStringLiteral("Top To Bottom"), this);
    auto* v = new QMenu(cmdTopToBottom);
    connect(v->addAction(QStringLiteral("Top To Bottom")), &QAction::triggered, this,
            [this] { chooseVertical(true); });
    connect(v->addAction(QStringLiteral("Bottom To Top")), &QAction::triggered, this,
            [this] { chooseVertical(false); });
    cmdTopToBottom->setMenu(v);
    left->addWidget(cmdTopToBottom);
    optHorizontalVerticle[0] = new QRadioButton(QStringLiteral("Horizontal"), this);
    optHorizontalVerticle[1] = new QRadioButton(QStringLiteral("Vertical"), this);
    optHorizontalVerticle[0]->setChecked(true);
    for (int i = 0; i < 2; ++i) {
        optHorizontalVerticle[static_cast<size_t>(i)]->setStyleSheet(QStringLiteral("color: white;"));
        connect(optHorizontalVerticle[static_cast<size_t>(i)], &QRadioButton::clicked, this,
                [this, i] { chooseByRows(i == 0); });
        left->addWidget(optHorizontalVerticle[static_cast<size_t>(i)]);
    }
    auto* help = new QLabel(
        QStringLiteral(
            "The Boxes on the right indicate each LED pixel. The number indicates the fixture or pixel "
            "number. Click on any position and drag it to the desired position. This matrix can be edited "
            "at anytime. Use the Drop down boxes for standard configurations."),
        this);
    help->setWordWrap(true);
    help->setFixedWidth(150);
    left->addWidget(help);
    left->addStretch(1);
    PicMatrix = new CellPicture(this, Qt::black);
    PicMatrix->setMinimumSize(560, 420);
    PicMatrix->onMouse = [this](QMouseEvent* e, int what) {
        int column = 0, row = 0;
        cellAt(e->position().x(), e->position().y(), column, row);
        // CellPicture sends 0 for a press and 2 for a release. Moves (1) are ignored because
        // nothing is drawn during the drag.
        if (what == 0) {
            setCursor(Qt::SizeAllCursor);
            dragFixture_ = fixtureAtCell(editMatrixName, column, row);
            dragColumn_ = column;
            dragRow_ = row;
        } else if (what == 2) {
            const long target = fixtureAtCell(editMatrixName, column, row);
            // A swap needs a pixel at both ends of the drag, so a release where fixtureAtCell
            // gives 0 changes nothing. Clearing the fields after the swap keeps a later release
            // from repeating it.
            if (dragFixture_ >= 1 && dragFixture_ <= ZLC1::numberOfFixtures && target > 0) {
                swapPixels(dragFixture_, dragColumn_, dragRow_, target);
                drawLayout();
                dragFixture_ = dragColumn_ = dragRow_ = 0;
            }
            setCursor(Qt::ArrowCursor);
        }
    };
    outer->addWidget(PicMatrix, 1);
    resize(920, 640);
}

void frmMatrixAddressing::setMatrixName(const QString& name) {
    editMatrixName = name;
}

void frmMatrixAddressing::cellAt(double x, double y, int& column, int& row) const {
    auto R = [](double v) { return static_cast<long>(platform::roundHalfEven(v)); };
    // The result is zero-based and goes by the pitch of box plus gap. A picture 560 wide with 10
    // columns and a gap of 2 has boxes of 54 and a pitch of 56, so x 120 falls in column 2. The
    // checks on cw and ch below avoid dividing by a pitch that came out as zero.
    const long cw = R(cellGap_ + cellWidth_), ch = R(cellHeight_ + cellGap_);
    column = cw > 0 ? static_cast<int>(R(x) / cw) : 0;
    row = ch > 0 ? static_cast<int>(R(y) / ch) : 0;
}

void frmMatrixAddressing::drawLayout() {
    const LayoutRange range = findMatrixDimension(editMatrixName);
    PicMatrix->clearPicture();
    cellHeight_ = (PicMatrix->height() - cellGap_ * range.height) / range.height;
    cellWidth_ = (PicMatrix->width() - cellGap_ * range.width) / range.width;
    for (long i = range.first; i <= range.last; ++i) {
        if (ZLC1::fixtureIsMatrix(i) != QLatin1String("YesMatrix") ||
            ZLC1::fixtureMatrixName(i) != editMatrixName)
            continue;
        // Stored columns and rows start at 1, the drawing at 0.
        const int c = ZLC1::fixtureMatrixColumn(i) - 1, r = ZLC1::fixtureMatrixRow(i) - 1;
        const double x = (cellGap_ + cellWidth_) * c, y = (cellGap_ + cellHeight_) * r;
        PicMatrix->fillRect(QRectF(x, y, cellWidth_, cellHeight_), QColor(0x80, 0, 0));
        // The number counts from the first fixture of the range: if that is 101, fixture 105 is
        // labelled 5.
        PicMatrix->drawText(QPointF(x, y), QString::number(i - range.first + 1), Qt::white, 5);
        PicMatrix->drawText(QPointF(x, y + 9), addressLabel(ZLC1::fixtureStartChannel(i)), Qt::white, 5);
    }
}

void frmMatrixAddressing::applyAutoOrder() {
    // The button captions hold the chosen order. A caption that differs from these four texts,
    // even in case, makes the method return without touching the layout.
    const QString horizontal = cmdLeftRight->text(), vertical = cmdTopToBottom->text();
    const bool lr = horizontal == QLatin1String("Left To Right"),
               rl = horizontal == QLatin1String("Right To Left");
    const bool tb = vertical == QLatin1String("Top To Bottom"),
               bt = vertical == QLatin1String("Bottom To Top");
    if (!(lr || rl) || !(tb || bt)) return;
    if (!autoLayout(editMatrixName, {lr, tb, optHorizontalVerticle[0]->isChecked()})) {
        platform::msgBox(QStringLiteral("The matrix has more fixture numbers than places: ") +
                         editMatrixName);
        return;
    }
    drawLayout();
}

void frmMatrixAddressing::chooseHorizontal(bool leftToRight) {
    cmdLeftRight->setText(leftToRight ? QStringLiteral("Left To Right") : QStringLiteral("Right To Left"));
    applyAutoOrder();
}

void frmMatrixAddressing::chooseVertical(bool topToBottom) {
    cmdTopToBottom->setText(topToBottom ? QStringLiteral("Top To Bottom") : QStringLiteral("Bottom To Top"));
    applyAutoOrder();
}

void frmMatrixAddressing::chooseByRows(bool byRows) {
    // The two radio buttons share a parent and exclude each other. setChecked does not emit
    // clicked, so this call does not come back here.
    optHorizontalVerticle[byRows ? 0 : 1]->setChecked(true);
    applyAutoOrder();
}

void frmMatrixAddressing::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    // setMatrixName just stores the name; the label and the boxes take it over here.
    lblMatrixName->setText(editMatrixName);
    drawLayout();
}

void frmMatrixAddressing::hideEvent(QHideEvent* e) {
    QWidget::hideEvent(e);
    // The shared cell size follows the matrix window's picture again.
    if (frmVeskoMatrix::exists() && frmVeskoMatrix::instance().isVisible())
        frmVeskoMatrix::instance().resizeMatrix();
}

void frmMatrixAddressing::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    // A resize before the window is visible is skipped, because showEvent draws the boxes anyway.
    if (isVisible()) drawLayout();
}

} // namespace matrix
