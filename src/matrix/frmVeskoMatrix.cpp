/*
 * Builds the matrix window, turns its five pages into frames and exchanges those frames with the
 * steps of the current playback. A control changes a setting and usually calls preview, which asks
 * page for the lit page button, builds the frames and hands them to transferFramesToPlayback. Two
 * stores share the work: effectFrames for text and colour steps, pictureFrames for the rest and
 * for painting by hand. The lit state of the buttons is real state that decides which store is
 * sent. The audio page has no frames and stores a command text in the step instead.
 */
#include "matrix/frmVeskoMatrix.h"

#include "core/AppLog.h"
#include "core/Formontop.h"
#include "core/ZLC1.h"
#include "core/services/ButtonScreen.h"
#include "core/services/PlaybackFrame.h"
#include "core/services/Programmer.h"
#include "matrix/frmMatrixAddressing.h"
#include "platform/Dialogs.h"
#include "platform/Error.h"
#include "platform/Files.h"
#include "platform/Numeric.h"
#include "platform/WidgetLook.h"
#include "playback/frame/PlaybackRouting.h"
#include "playback/frame/frmPlayBackManager.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace matrix {

namespace {

const QString noMatrix = QStringLiteral("Select Matrix Here");
// isLit accepts the value lit and nothing else. The idle values just pick a background for each
// group of buttons, so they may change freely as long as none becomes 255.
constexpr int lit = 255, pageIdle = 0x808080, effectIdle = 16512, directionIdle = 16576;

// Red sits in the lowest byte of a packed colour: 255 is pure red, 65280 green and 16711680 blue.
QColor colourOf(int c) {
    const RgbParts p = splitColor(c);
    return QColor(p.red, p.green, p.blue);
}

// Read again on each call, so a button connected once in build acts on the playback that is
// current when it is clicked.
int cp() {
    return ZLC1::currentPlayback;
}

// Lets exists answer without creating the window, which a call to instance would do.
frmVeskoMatrix* theWindow = nullptr;

// The current playback's steps, through the frame.
class PlaybackSteps : public StepTable {
  public:
    // The playback is looked up for each value, so the current playback must stay the same for the
    // whole of a transfer or the steps end up split between two.
    void write(long channel, long step, int value) override {
        frame::routes().recieveChaserValueData(channel, step, value, cp(), false);
    }
    int read(long channel, long step) override {
        return frame::routes().sendChaserValueFromPlayback(channel, step, cp());
    }
};

void swatch(QPushButton* b, int colour) {
    platform::setStyleSheetIfChanged(b, QStringLiteral("background-color: %1;").arg(colourOf(colour).name()));
}

// A list of library pictures that takes files dropped from the desktop.
class LibraryList : public QListWidget {
  public:
    LibraryList(QWidget* parent, std::function<void(const QString&)> dropped)
        : QListWidget(parent), dropped_(std::move(dropped)) {
        setViewMode(QListView::IconMode);
        setIconSize(QSize(50, 50));
        setAcceptDrops(true);
        setResizeMode(QListView::Adjust);
        // Without this policy the list does not emit customContextMenuRequested, and the delete
        // menus of the image and GIF pages would not open.
        setContextMenuPolicy(Qt::CustomContextMenu);
    }

  protected:
    void dragEnterEvent(QDragEnterEvent* e) override {
        if (e->mimeData()->hasUrls()) e->acceptProposedAction();
    }
    // Moves are accepted here as well as the entry, because the base list judges a drag by its own
    // item formats and could refuse files from the desktop.
    void dragMoveEvent(QDragMoveEvent* e) override {
        if (e->mimeData()->hasUrls()) e->acceptProposedAction();
    }
    void dropEvent(QDropEvent* e) override {
        const QList<QUrl> urls = e->mimeData()->urls();
        if (!urls.isEmpty()) dropped_(urls.first().toLocalFile()); // only the first file
        e->acceptProposedAction();
    }

  private:
    std::function<void(const QString&)> dropped_;
};

} // namespace

void setLit(QPushButton* b, int highlight) {
    // The property is the state that isLit reads; the style sheet below is just its look.
    // Colouring a button without setting the property would leave page and the choice of store
    // unchanged.
    b->setProperty("highlight", highlight);
    const QColor c = colourOf(highlight);
    platform::setStyleSheetIfChanged(
        b, QStringLiteral("QPushButton { background-color: %1; color: white; }").arg(c.name()));
}

bool isLit(const QPushButton* b) {
    // A null button or one that has not been through setLit counts as not lit, since a missing
    // property converts to 0.
    return b && b->property("highlight").toInt() == lit;
}

// ---- the cell picture ----

CellPicture::CellPicture(QWidget* parent, QColor background) : QWidget(parent), background_(background) {
    setMinimumSize(200, 200);
    // Drawing goes into this image and paintEvent copies it to the screen. That lets other code
    // paint single cells at any moment, outside a paint event, and keeps them until clearPicture.
    canvas_ = QImage(size(), QImage::Format_RGB32);
    canvas_.fill(background_);
}

void CellPicture::clearPicture() {
    canvas_.fill(background_);
    update();
}

void CellPicture::fillRect(const QRectF& r, QColor c) {
    QPainter p(&canvas_);
    p.fillRect(r, c);
    update();
}

void CellPicture::drawText(const QPointF& at, const QString& text, QColor c, int pointSize) {
    QPainter p(&canvas_);
    QFont f = font();
    f.setPointSize(pointSize);
    p.setFont(f);
    p.setPen(c);
    // QPainter places text by its baseline. Adding the ascent lets callers pass the top left
    // corner of the cell, and the extra pixel keeps the text off its edge.
    p.drawText(at + QPointF(1, QFontMetrics(f).ascent()), text);
    update();
}

void CellPicture::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.drawImage(0, 0, canvas_);
}

void CellPicture::resizeEvent(QResizeEvent*) {
    // The old picture is kept at the top left and is not scaled. The cells still have their former
    // size until the owner works out a new one and draws again.
    QImage grown(size(), QImage::Format_RGB32);
    grown.fill(background_);
    QPainter p(&grown);
    p.drawImage(0, 0, canvas_);
    canvas_ = grown;
}

void CellPicture::mousePressEvent(QMouseEvent* e) {
    // The second argument tells the handler what happened: 0 for a press, 1 for a move, 2 for a
    // release. Both matrix windows depend on these numbers.
    if (onMouse) onMouse(e, 0);
}
void CellPicture::mouseMoveEvent(QMouseEvent* e) {
    if (onMouse) onMouse(e, 1);
}
void CellPicture::mouseReleaseEvent(QMouseEvent* e) {
    if (onMouse) onMouse(e, 2);
}

// ---- the gradient bar ----

// The bar runs from 360 to 4360 twips of the original layout: here 24 to
// 290 pixels, position 0 to 100.
namespace {
constexpr double barLeft = 24, barWidth = 266;
}

GradientBar::GradientBar(QWidget* parent) : QWidget(parent) {
    setFixedSize(320, 70);
}

double GradientBar::xOf(double position) const {
    // Position 50 lies at 24 + 133 = 157. mouseMoveEvent does the reverse calculation, so the two
    // must change together.
    return barLeft + barWidth * position / 100.0;
}

int GradientBar::pointerAt(QPoint p) const {
    if (!stops) return -1;
    // Searches from the end because later stops are painted over earlier ones, so the click goes
    // to the one seen on top. A negative position marks the spare, which waits at x 300, just
    // right of the bar's end at 290; paintEvent uses the same place.
    for (int i = static_cast<int>(stops->size()) - 1; i >= 0; --i) {
        const GradientStop& s = (*stops)[static_cast<size_t>(i)];
        const double x = s.position < 0 ? 300 : xOf(s.position);
        if (QRectF(x - 5, 38, 11, 20).contains(p)) return i;
    }
    return -1;
}

void GradientBar::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), QColor(0x40, 0x40, 0x40));
    p.drawImage(QRectF(barLeft, 4, barWidth, 30), example);
    p.setPen(QColor(200, 200, 200));
    // Twenty intervals give 21 ticks, 13.3 pixels apart. The test on snapLines keeps a value of
    // zero from reaching the division.
    for (int i = 0; i <= snapLines && snapLines > 0; ++i) {
        const double x = barLeft + barWidth * i / snapLines;
        p.drawLine(QPointF(x, 34), QPointF(x, 38));
    }
    if (!stops) return;
    for (size_t i = 0; i < stops->size(); ++i) {
        const GradientStop& s = (*stops)[i];
        const double x = s.position < 0 ? 300 : xOf(s.position);
        const bool sel = selected && *selected == static_cast<int>(i);
        p.setPen(sel ? QColor(255, 255, 255) : QColor(0, 0, 0));
        p.setBrush(colourOf(s.colour));
        p.drawRect(QRectF(x - 4, 40, 8, 14));
        QPolygonF tip;
        tip << QPointF(x - 4, 40) << QPointF(x, 36) << QPointF(x + 4, 40);
        p.drawPolygon(tip);
    }
}

void GradientBar::mousePressEvent(QMouseEvent* e) {
    const int i = pointerAt(e->pos());
    if (i < 0 || !stops) return;
    if (e->button() == Qt::RightButton) {
        // The spare is the last entry of the list. It is the source of new stops, so it cannot be
        // deleted.
        if (i == static_cast<int>(stops->size()) - 1) return; // not the spare
        if (selected) *selected = i;
        QMenu menu(this);
        QAction* del = menu.addAction(QStringLiteral("Delete"));
        if (menu.exec(e->globalPosition().toPoint()) == del) {
            // With four entries, deleting one leaves three, and the selection goes to index 1, the
            // last stop before the spare.
            stops->erase(stops->begin() + i);
            // The selection passes to the last real stop, or the spare.
            if (selected) *selected = std::max(0, static_cast<int>(stops->size()) - 2);
            if (stops->size() == 1 && selected) *selected = 0;
            if (onChanged) onChanged();
        }
        return;
    }
    // Set before onSelect, so the moves that follow act on this stop until the release sets the
    // index back to -1.
    dragging_ = i;
    if (onSelect) onSelect(i);
    update();
}

void GradientBar::mouseMoveEvent(QMouseEvent* e) {
    // Needs a press that hit a stop and a left button that is still down; other moves are ignored.
    if (dragging_ < 0 || !stops || !(e->buttons() & Qt::LeftButton)) return;
    const double x = e->position().x();
    GradientStop& s = (*stops)[static_cast<size_t>(dragging_)];
    const bool spare = dragging_ == static_cast<int>(stops->size()) - 1;
    if (x < barLeft) {
        s.position = 0;
    } else if (x > barLeft + barWidth) {
        s.position = 100;
    } else {
        // The position is written before push_back, which may move the stops in memory and leave s
        // pointing at freed storage. An x of 157 gives (157 - 24) / 266 * 100 = 50.
        s.position = static_cast<float>((x - barLeft) / barWidth * 100.0);
        // The spare dragged into the bar becomes a stop and a new spare appears.
        if (spare) stops->push_back({0, -1});
    }
    update();
}

void GradientBar::mouseReleaseEvent(QMouseEvent*) {
    // onChanged waits for the release, so the example strip is redrawn once per drag and not for
    // each move. A plain click on a stop also ends here.
    if (dragging_ >= 0 && onChanged) onChanged();
    dragging_ = -1;
}

// ---- the window ----

frmVeskoMatrix& frmVeskoMatrix::instance() {
    // The static is initialised once by this lambda. theWindow is set before build, so exists
    // already answers true while the pages are being made. Code reached from build must not call
    // instance, because the static is still being initialised then.
    static frmVeskoMatrix* w = [] {
        auto* created = new frmVeskoMatrix();
        theWindow = created;
        created->build();
        return created;
    }();
    return *w;
}

bool frmVeskoMatrix::exists() {
    return theWindow != nullptr;
}

frmVeskoMatrix::frmVeskoMatrix() : QWidget(nullptr, Qt::Window) {
    setObjectName(QStringLiteral("frmVeskoMatrix"));
    // Closing just hides the window. The pointers held by instance and theWindow would otherwise
    // point at a deleted object.
    setAttribute(Qt::WA_DeleteOnClose, false);
}

void frmVeskoMatrix::build() {
    auto* outer = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;
    auto* right = new QVBoxLayout;
    outer->addLayout(left, 3);
    outer->addLayout(right, 2);

    auto* pageRow = new QHBoxLayout;
    // The order of the captions, the order in which the pages are added to the stack below and the
    // numbers tested in preview, showPage and transferFramesToPlayback must agree: 0 image, 1 GIF,
    // 2 colour, 3 text, 4 audio.
    const char* captions[] = {"Image", "GIF", "Color", "Text   ", "Audio"};
    for (int i = 0; i < 5; ++i) {
        pageButtons[static_cast<size_t>(i)] = new QPushButton(QString::fromLatin1(captions[i]), this);
        setLit(pageButtons[static_cast<size_t>(i)], pageIdle);
        connect(pageButtons[static_cast<size_t>(i)], &QPushButton::clicked, this, [this, i] { showPage(i); });
        pageRow->addWidget(pageButtons[static_cast<size_t>(i)]);
    }
    left->addLayout(pageRow);
    pages = new QStackedWidget(this);
    pages->addWidget(buildImagePage());
    pages->addWidget(buildGifPage());
    pages->addWidget(buildColourPage());
    pages->addWidget(buildTextPage());
    pages->addWidget(buildAudioPage());
    left->addWidget(pages, 1);
    frmRotateandScroll = buildMotionOptions();
    left->addWidget(frmRotateandScroll);

    auto* bottom = new QHBoxLayout;
    auto* cmdEditMatrix = new QPushButton(QStringLiteral("Edit Matrix"), this);
    connect(cmdEditMatrix, &QPushButton::clicked, this, [this] {
        frmMatrixAddressing& editor = frmMatrixAddressing::instance();
        // The editor takes the name from the button caption and draws when it is shown, so the
        // name is passed first.
        editor.setMatrixName(cmboMatrixList->text());
        editor.show();
        Formontop::setFormOnTop(editor, -1);
    });
    bottom->addWidget(cmdEditMatrix);
    bottom->addWidget(new QLabel(QStringLiteral("Chase Speed"), this));
    HSsldVelocity = new QSlider(Qt::Horizontal, this);
    HSsldVelocity->setRange(0, 99);
    // sliderMoved comes from dragging by the user and not from setValue, so code may place the
    // slider without sending a new time.
    connect(HSsldVelocity, &QSlider::sliderMoved, this, [this] { applyChaseSpeed(); });
    connect(HSsldVelocity, &QSlider::sliderPressed, this, [] {
        if (frame::routes().getChaserFlag(cp())) services::programmer().setUseFadetime(true);
    });
    bottom->addWidget(HSsldVelocity, 1);
    lblChaseFadeTIme = new QLabel(QStringLiteral("1.00"), this);
    bottom->addWidget(lblChaseFadeTIme);
    auto* cmdPreview = new QPushButton(QStringLiteral("Preview"), this);
    connect(cmdPreview, &QPushButton::clicked, this, [this] { preview(); });
    bottom->addWidget(cmdPreview);
    auto* cmdCreatePreset = new QPushButton(QStringLiteral("Create Button"), this);
    connect(cmdCreatePreset, &QPushButton::clicked, this, [this] {
        // The audio page keeps its command in the step itself and has no frames. Sending the
        // stores from there would put frames in its place.
        if (!isLit(pageButtons[4])) transferFramesToPlayback(false);
        services::programmer().setUseFadetime(false);
        services::buttonScreen().showSequenceProperties();
    });
    bottom->addWidget(cmdCreatePreset);
    left->addLayout(bottom);

    // The matrix, its size and the preview.
    auto* top = new QHBoxLayout;
    cmboMatrixList = new QPushButton(noMatrix, this);
    auto* menu = new QMenu(cmboMatrixList);
    cmboMatrixList->setMenu(menu);
    // The menu is filled again each time it opens, so matrices added since the last time are
    // listed.
    connect(menu, &QMenu::aboutToShow, this, [this] { fillMatrixList(); });
    top->addWidget(cmboMatrixList, 1);
    top->addWidget(new QLabel(QStringLiteral("X"), this));
    txtX = new QSpinBox(this);
    txtY = new QSpinBox(this);
    // The value is set before the connection because resizeMatrix needs PicMatrix, which is
    // created further down. The lower limit of 1 keeps zero out of its divisions. With keyboard
    // tracking off, typing 12 resizes once for 12 and not first for 1.
    for (QSpinBox* box : {txtX, txtY}) {
        box->setRange(1, 32767);
        box->setValue(10);
        box->setKeyboardTracking(false);
        connect(box, &QSpinBox::valueChanged, this, [this] { resizeMatrix(); });
        top->addWidget(box);
    }
    right->addLayout(top);
    PicMatrix = new CellPicture(this, QColor(0x80, 0x80, 0x80));
    PicMatrix->setMinimumSize(371, 335);
    PicMatrix->onMouse = [this](QMouseEvent* e, int what) {
        // A press alone does nothing. Moves with a button down change the frame, and the release
        // changes it once more and sends the result to the playback.
        if (what == 1 && e->buttons() != Qt::NoButton) paintAt(e, false);
        if (what == 2) paintAt(e, true);
    };
    right->addWidget(PicMatrix, 1);

    auto* transport = new QHBoxLayout;
    auto button = [this, transport](const QString& text, std::function<void()> f) {
        auto* b = new QPushButton(text, this);
        connect(b, &QPushButton::clicked, this, std::move(f));
        transport->addWidget(b);
        return b;
    };
    button(QStringLiteral("<<"), [this] {
        PicMatrix->clearPicture();
        frame::routes().stepBackWards(cp());
    });
    button(QStringLiteral(">"), [this] {
        PicMatrix->clearPicture();
        frmPlayBackManager::instance().playLoadedSequence(cp(), false, false, false);
    });
    button(QStringLiteral(">>"), [this] {
        PicMatrix->clearPicture();
        frame::routes().StepFoward(cp());
    });
    button(QStringLiteral("REC"), [this] {
        // Recording can come before any effect has built a store, so an empty one of the current
        // size is made here.
        if (!pictureFrames) {
            pictureFrames = std::make_shared<ClsMatrix>();
            pictureFrames->setWidth(matrixWidth);
            pictureFrames->setHeight(matrixHeight);
        }
        // Uses the label's number directly as the index, while paintAt takes one less. With the
        // label at 1, the empty frame goes to index 1, the place after the frame being painted.
        pictureFrames->SetFrame(static_cast<long>(platform::val(lblStep->text())),
                                std::make_shared<ClsColours>());
        ZLC1::sequenceChanged = true;
        frame::routes().pressRecord(cp(), true);
    });
    lblStep = new QLabel(QStringLiteral("1"), this);
    lblStep->setObjectName(QStringLiteral("lblStep"));
    transport->addWidget(lblStep);
    button(QStringLiteral("DEL"), [] { frame::routes().deleteScene(cp()); });
    button(QStringLiteral("STOP"), [this] {
        PicMatrix->clearPicture();
        frame::routes().stopLoadedSequence(cp());
    });
    button(QStringLiteral("CLEAR ALL"), [this] {
        pictureFrames.reset();
        services::programmer().createNew(2);
    });
    right->addLayout(transport);

    // Load.
    transferFromPlayback();
    cellWidth = 20;
    cellGap = 2;
    paintColour = 0xFFFFFF;
    frameSetCounter = 0;
    // The size must be set before the offset range and resizeGrid below, which read it.
    matrixWidth = matrixHeight = 10;
    // The text page's defaults: the drawing starts at size 7.
    textFont = QFont(QStringLiteral("Arial"), 7);
    HSOffset->setRange(-matrixHeight, matrixHeight);
    HSOffset->setValue(0);
    // The gradient editor's defaults: red, green and blue stops and the spare.
    gradientStops = {{255, 2}, {65280, 50}, {16711680, 98}, {0, -1}};
    // The stops and the selection have to be in place before onSelect is called below, because it
    // looks up the selected stop's colour without a range check.
    selectedPointer = 0;
    setSnapCount(21);
    bar->onSelect(selectedPointer); // the controls show the selected stop's colour
    paintExamples();
    setLit(colourEffects[0], lit);
    resizeGrid();
    // Lights the first page button. Until then page finds no lit button and returns -1.
    showPage(0);
    fillMatrixList();
    setWindowTitle(QStringLiteral("CorvantaDMX Matrix"));
    resize(1000, 620);
}

QWidget* frmVeskoMatrix::buildImagePage() {
    auto* page = new QWidget(this);
    auto* v = new QVBoxLayout(page);
    imageList = new LibraryList(page, [this](const QString& f) { dropOnLibrary(false, f); });
    connect(imageList, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* it) { chooseImage(it->text()); });
    connect(imageList, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        QMenu m;
        QAction* del = m.addAction(QStringLiteral("Delete File"));
        if (m.exec(imageList->mapToGlobal(at)) == del) deleteFromLibrary(false);
    });
    v->addWidget(imageList, 1);
    auto* note =
        new QLabel(QStringLiteral("Drag and drop Image files in the window above to make it available to "
                                  "the Matrix. Files cannot be larger than 50k "),
                   page);
    note->setWordWrap(true);
    v->addWidget(note);
    return page;
}

QWidget* frmVeskoMatrix::buildGifPage() {
    auto* page = new QWidget(this);
    auto* v = new QVBoxLayout(page);
    gifList = new LibraryList(page, [this](const QString& f) { dropOnLibrary(true, f); });
    connect(gifList, &QListWidget::itemClicked, this, [this](QListWidgetItem* it) { chooseGif(it->text()); });
    connect(gifList, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        QMenu m;
        QAction* del = m.addAction(QStringLiteral("Delete Gif"));
        if (m.exec(gifList->mapToGlobal(at)) == del) deleteFromLibrary(true);
    });
    v->addWidget(gifList, 1);
    v->addWidget(new QLabel(
        QStringLiteral("Drag and drop GIF files in the window above to make it available to the Matrix"),
        page));
    return page;
}

QWidget* frmVeskoMatrix::buildColourPage() {
    auto* page = new QWidget(this);
    auto* g = new QGridLayout(page);
    bar = new GradientBar(page);
    // The bar works directly on the window's own list and selection through these pointers. It
    // changes them in place and uses the callbacks just to announce it.
    bar->stops = &gradientStops;
    bar->selected = &selectedPointer;
    bar->onChanged = [this] { paintExamples(); };
    bar->onSelect = [this](int i) {
        selectedPointer = i;
        const RgbParts p = splitColor(gradientStops[static_cast<size_t>(i)].colour);
        // The three sliders are set one after another. With signals on, the first change would run
        // colourControlsChanged with one new and two old parts and write that mixed colour into
        // the stop just selected.
        const QSignalBlocker b0(hscrColor[0]), b1(hscrColor[1]), b2(hscrColor[2]);
        hscrColor[0]->setValue(p.red);
        hscrColor[1]->setValue(p.green);
        hscrColor[2]->setValue(p.blue);
        // The blocked sliders do not pass their values on, so the number boxes are filled by hand.
        for (int k = 0; k < 3; ++k)
            txtColorDec[static_cast<size_t>(k)]->setValue(hscrColor[static_cast<size_t>(k)]->value());
    };
    g->addWidget(bar, 0, 0, 1, 4);
    const char* names[] = {"Red", "Green", "Blue"};
    for (int k = 0; k < 3; ++k) {
        g->addWidget(new QLabel(QString::fromLatin1(names[k]), page), 1 + k, 0);
        auto* s = new QSlider(Qt::Horizontal, page);
        s->setRange(0, 255);
        s->setValue(255);
        auto* box = new QSpinBox(page);
        box->setRange(0, 255);
        box->setValue(255);
        hscrColor[static_cast<size_t>(k)] = s;
        txtColorDec[static_cast<size_t>(k)] = box;
        // The slider is the master: a typed number goes to the slider, which then updates the box
        // and the colour. The blocker stops the box from answering the slider's change with
        // another one.
        connect(s, &QSlider::valueChanged, this, [this, box](int v) {
            const QSignalBlocker b(box);
            box->setValue(v);
            colourControlsChanged();
        });
        connect(box, &QSpinBox::valueChanged, s, &QSlider::setValue);
        g->addWidget(s, 1 + k, 1, 1, 2);
        g->addWidget(box, 1 + k, 3);
    }
    auto* colourBox = new QPushButton(page);
    colourBox->setObjectName(QStringLiteral("PicColorPicker"));
    colourBox->setFixedSize(40, 40);
    connect(colourBox, &QPushButton::clicked, this, [this] {
        // Works on a copy, so cancelling leaves the colour alone. A chosen colour goes through the
        // sliders and so reaches the painting colour and the selected stop as well;
        // colourControlsChanged runs for each slider that really changes and ends on the full
        // colour.
        int c = paintColour;
        if (!platform::colorDialog(c)) return;
        const RgbParts p = splitColor(c);
        hscrColor[0]->setValue(p.red);
        hscrColor[1]->setValue(p.green);
        hscrColor[2]->setValue(p.blue);
    });
    g->addWidget(colourBox, 4, 0);
    g->addWidget(new QLabel(QStringLiteral("Angle"), page), 4, 1);
    upDownAngle = new QSpinBox(page);
    upDownAngle->setRange(0, 360);
    // Changing the angle also selects the Gradient effect, since gradientClicked lights that
    // button and redraws the source picture.
    connect(upDownAngle, &QSpinBox::valueChanged, this, [this] { gradientClicked(); });
    g->addWidget(upDownAngle, 4, 2);
    cboPointers = new QComboBox(page);
    cboPointers->setEditable(true);
    for (int i = 1; i <= 25; ++i)
        cboPointers->addItem(QString::number(i));
    // Done before the connection, so this choice does not reach setSnapCount; build sets the first
    // tick count itself.
    cboPointers->setCurrentIndex(19);
    connect(cboPointers, &QComboBox::currentTextChanged, this,
            [this](const QString& t) { setSnapCount(static_cast<int>(platform::val(t))); });
    g->addWidget(cboPointers, 4, 3);
    const char* effects[] = {"Gradient", "Circle Effect", "Color Step"};
    for (int i = 0; i < 3; ++i) {
        auto* b = new QPushButton(QString::fromLatin1(effects[i]), page);
        colourEffects[static_cast<size_t>(i)] = b;
        setLit(b, effectIdle);
        g->addWidget(b, 5, i);
    }
    connect(colourEffects[0], &QPushButton::clicked, this, [this] { gradientClicked(); });
    connect(colourEffects[1], &QPushButton::clicked, this, [this] { circleClicked(); });
    connect(colourEffects[2], &QPushButton::clicked, this, [this] { colorStepClicked(); });
    g->addWidget(new QLabel(QStringLiteral("Offset"), page), 6, 0);
    upDownOffset = new QSpinBox(page);
    // A first limit; resizeMatrix replaces it with the number of pixels in the matrix.
    upDownOffset->setRange(0, 100);
    connect(upDownOffset, &QSpinBox::valueChanged, this, [this] { startColorSteps(); });
    g->addWidget(upDownOffset, 6, 1);
    txtOffset2 = new QLineEdit(QStringLiteral("1"), page);
    connect(txtOffset2, &QLineEdit::textEdited, this, [this] { startColorSteps(); });
    g->addWidget(txtOffset2, 6, 2);
    g->setRowStretch(7, 1);
    return page;
}

QWidget* frmVeskoMatrix::buildTextPage() {
    auto* page = new QWidget(this);
    auto* g = new QGridLayout(page);
    g->addWidget(new QLabel(QStringLiteral("Enter The Text to Scroll Below"), page), 0, 0, 1, 4);
    TxtMsg = new QLineEdit(QStringLiteral("Enter The Text To Scroll Here"), page);
    g->addWidget(TxtMsg, 1, 0, 1, 4);
    g->addWidget(new QLabel(QStringLiteral("Font Name :"), page), 2, 0);
    auto* fontName = new QLineEdit(QStringLiteral("Arial"), page);
    g->addWidget(fontName, 2, 1);
    g->addWidget(new QLabel(QStringLiteral("Font Size :"), page), 2, 2);
    auto* fontSize = new QLineEdit(QStringLiteral("9"), page);
    g->addWidget(fontSize, 2, 3);
    auto* bold = new QCheckBox(QStringLiteral("Bold"), page);
    auto* italic = new QCheckBox(QStringLiteral("Italic"), page);
    // The style goes to textFont, which the drawing uses, and to the font of the input line, whose
    // other settings are kept by changing a copy.
    connect(bold, &QCheckBox::toggled, this, [this](bool on) {
        textFont.setBold(on);
        QFont f = TxtMsg->font();
        f.setBold(on);
        TxtMsg->setFont(f);
    });
    connect(italic, &QCheckBox::toggled, this, [this](bool on) {
        textFont.setItalic(on);
        QFont f = TxtMsg->font();
        f.setItalic(on);
        TxtMsg->setFont(f);
    });
    g->addWidget(bold, 3, 0);
    g->addWidget(italic, 3, 1);
    auto* fontButton = new QPushButton(QStringLiteral("..."), page);
    connect(fontButton, &QPushButton::clicked, this, [this, fontName, fontSize, bold, italic] {
        // The name and size fields are starting values for the dialog. Typing in them has no
        // effect on the drawing until the dialog is confirmed.
        QFont f(fontName->text(), static_cast<int>(platform::val(fontSize->text())));
        f.setBold(bold->isChecked());
        f.setItalic(italic->isChecked());
        if (!platform::fontDialog(f)) return;
        fontName->setText(f.family());
        fontSize->setText(QString::number(f.pointSize()));
        bold->setChecked(f.bold());
        italic->setChecked(f.italic());
        // Replaces the whole font after the check boxes have been set. Their toggled handlers have
        // already changed single styles of the old font by then.
        textFont = f;
        TxtMsg->setFont(f);
    });
    g->addWidget(fontButton, 3, 3);
    CboConv = new QComboBox(page);
    // makeTextFrames compares these captions as text, so renaming one here switches off its
    // conversion. The first entry leaves the text as typed.
    CboConv->addItems(
        {QStringLiteral("Text"), QStringLiteral("Mayus"), QStringLiteral("minus"), QStringLiteral("Proper")});
    g->addWidget(CboConv, 3, 2);
    g->addWidget(new QLabel(QStringLiteral("Scroll Direction"), page), 4, 0);
    const char* arrows[] = {"<", "^", ">", "v"};
    const Scroll dirs[] = {Scroll::Left, Scroll::Up, Scroll::Right, Scroll::Down};
    for (int i = 0; i < 4; ++i) {
        auto* b = new QPushButton(QString::fromLatin1(arrows[i]), page);
        scrollButtons[static_cast<size_t>(i)] = b;
        setLit(b, i == 0 ? lit : directionIdle);
        // The direction is copied into the handler because dirs is a local array that is gone when
        // the click arrives. The click stores the choice without a preview, so it takes effect
        // when frames are next built.
        connect(b, &QPushButton::clicked, this, [this, b, d = dirs[i]] {
            for (QPushButton* o : scrollButtons)
                setLit(o, directionIdle);
            setLit(b, lit);
            scroll = d;
        });
        g->addWidget(b, 5, i);
    }
    cmdSwing = new QPushButton(QStringLiteral("Swing"), page);
    setLit(cmdSwing, directionIdle);
    connect(cmdSwing, &QPushButton::clicked, this, [this] {
        swing = !swing;
        setLit(cmdSwing, swing ? lit : directionIdle);
    });
    g->addWidget(cmdSwing, 6, 0);
    g->addWidget(new QLabel(QStringLiteral("Offset :"), page), 6, 1);
    HSOffset = new QSlider(Qt::Horizontal, page);
    // Moving the text up or down needs a new panel, so a drag of the slider rebuilds the frames.
    // Setting the slider from build does not trigger this.
    connect(HSOffset, &QSlider::sliderMoved, this, [this] { preview(); });
    g->addWidget(HSOffset, 6, 2, 1, 2);
    // The handler keeps the pointer after this function returns, so colour must point at a member
    // of the window and not at a local variable.
    auto colourPick = [this, page](const QString& label, int* colour) {
        auto* l = new QLabel(label, page);
        auto* b = new QPushButton(page);
        b->setFixedSize(40, 20);
        swatch(b, *colour);
        connect(b, &QPushButton::clicked, this, [b, colour] {
            int c = *colour;
            if (platform::colorDialog(c)) *colour = c;
            swatch(b, *colour);
        });
        return std::make_pair(l, b);
    };
    auto [fl, fb] = colourPick(QStringLiteral("Font Color :"), &textColour);
    auto [bl, bb] = colourPick(QStringLiteral("Bg Color :"), &textBackground);
    g->addWidget(fl, 7, 0);
    g->addWidget(fb, 7, 1);
    g->addWidget(bl, 7, 2);
    g->addWidget(bb, 7, 3);
    g->setRowStretch(8, 1);
    return page;
}

QWidget* frmVeskoMatrix::buildAudioPage() {
    auto* page = new QWidget(this);
    auto* g = new QGridLayout(page);
    g->addWidget(new QLabel(QStringLiteral("Sound To Matrix"), page), 0, 0, 1, 2);
    cmdPickSoundToMatrix = new QPushButton(QStringLiteral("Pick Audio Mode"), page);
    auto* modes = new QMenu(cmdPickSoundToMatrix);
    const char* texts[] = {"Multi Color EQ",  "Normal EQ",   "Upside Down EQ",     "Random Frequency",
                           "Color Frequency", "Color Flash", "random Color Flash", "Level Meter"};
    // The menu position becomes audioMode, and previewSoundToMatrix derives the command number
    // from it, so the order of the texts matters.
    for (int i = 0; i < 8; ++i)
        connect(modes->addAction(QString::fromLatin1(texts[i])), &QAction::triggered, this,
                [this, i] { chooseAudioMode(i); });
    cmdPickSoundToMatrix->setMenu(modes);
    g->addWidget(cmdPickSoundToMatrix, 1, 0, 1, 2);
    auto colourBox = [this, page, g](const QString& label, int* colour, int row) {
        g->addWidget(new QLabel(label, page), row, 0);
        auto* b = new QPushButton(page);
        b->setFixedSize(60, 30);
        b->setToolTip(QStringLiteral("Selected Color.  Click to generate shades of color."));
        swatch(b, *colour);
        connect(b, &QPushButton::clicked, this, [this, b, colour] {
            // Running sound output is stopped before the dialog opens, and previewSoundToMatrix
            // starts it again afterwards. That happens after a cancel too, with the old colour.
            frame::routes().stopAudioMatrix(cp());
            int c = *colour;
            if (platform::colorDialog(c)) *colour = c;
            swatch(b, *colour);
            previewSoundToMatrix();
        });
        g->addWidget(b, row, 1);
    };
    colourBox(QStringLiteral("Front Color"), &frontColour, 2);
    colourBox(QStringLiteral("BackGround Color"), &backColour, 3);
    auto* previewButton = new QPushButton(QStringLiteral("Preview Audio Matrix"), page);
    connect(previewButton, &QPushButton::clicked, this, [this] { previewSoundToMatrix(); });
    g->addWidget(previewButton, 4, 0, 1, 2);
    g->setRowStretch(5, 1);
    return page;
}

QGroupBox* frmVeskoMatrix::buildMotionOptions() {
    auto* box = new QGroupBox(this);
    auto* g = new QGridLayout(box);
    g->addWidget(new QLabel(QStringLiteral("Frames"), box), 0, 0);
    // This field is shared: the motion effects and the GIF page read it, while the circle, a
    // chosen GIF, a direction and a rotation write it.
    TxtNroFrames = new QLineEdit(QStringLiteral("10"), box);
    g->addWidget(TxtNroFrames, 0, 1);
    auto* rotations = new QButtonGroup(box);
    const char* rot[] = {"Rotate Clockwise", "Rotate Anti-Clockwise", "No Rotation"};
    for (int i = 0; i < 3; ++i) {
        auto* r = new QRadioButton(QString::fromLatin1(rot[i]), box);
        rotations->addButton(r, i);
        if (i == 2) r->setChecked(true);
        // The index carries the meaning for setRotation: 0 clockwise, 1 anti-clockwise, 2 none.
        connect(r, &QRadioButton::clicked, this, [this, i] { setRotation(i); });
        g->addWidget(r, 1 + i, 0, 1, 2);
    }
    g->addWidget(new QLabel(QStringLiteral("Zoom frames"), box), 0, 2);
    TxtZoomFrame = new QLineEdit(QStringLiteral("8"), box);
    g->addWidget(TxtZoomFrame, 0, 3);
    const char* zoom[] = {"Zoom In", "Zoom Out"};
    for (int i = 0; i < 2; ++i) {
        ChkZoom[static_cast<size_t>(i)] = new QCheckBox(QString::fromLatin1(zoom[i]), box);
        connect(ChkZoom[static_cast<size_t>(i)], &QCheckBox::clicked, this, [this] { preview(); });
        g->addWidget(ChkZoom[static_cast<size_t>(i)], 1 + i, 2, 1, 2);
    }
    g->addWidget(new QLabel(QStringLiteral("Background Color"), box), 3, 2);
    auto* back = new QPushButton(box);
    back->setFixedSize(40, 20);
    back->setToolTip(QStringLiteral("Selected Color.  Click to generate shades of color."));
    swatch(back, motionBackground);
    connect(back, &QPushButton::clicked, this, [this, back] {
        int c = motionBackground;
        if (platform::colorDialog(c)) motionBackground = c;
        swatch(back, motionBackground);
    });
    g->addWidget(back, 3, 3);
    g->addWidget(new QLabel(QStringLiteral("Scroll Direction"), box), 0, 4, 1, 3);
    struct D {
        const char* text;
        DirectionButton b;
        int row, col;
    };
    const D dirs[] = {{"\\", DirectionButton::UpLeft, 1, 4},   {"^", DirectionButton::Up, 1, 5},
                      {"/", DirectionButton::UpRight, 1, 6},   {"<", DirectionButton::Left, 2, 4},
                      {"None", DirectionButton::None, 2, 5},   {">", DirectionButton::Right, 2, 6},
                      {"/", DirectionButton::DownLeft, 3, 4},  {"v", DirectionButton::Down, 3, 5},
                      {"\\", DirectionButton::DownRight, 3, 6}};
    for (const D& d : dirs) {
        auto* b = new QPushButton(QString::fromLatin1(d.text), box);
        // setDirection finds its buttons by this name, so the prefix and the number format must
        // match the ones used there.
        b->setObjectName(QStringLiteral("direction%1").arg(static_cast<int>(d.b)));
        setLit(b, directionIdle);
        connect(b, &QPushButton::clicked, this, [this, dir = d.b] { setDirection(dir); });
        g->addWidget(b, d.row, d.col);
    }
    return box;
}

// ---- pages ----

void frmVeskoMatrix::showPage(int index) {
    for (QPushButton* b : pageButtons)
        setLit(b, pageIdle);
    // This is what really switches the page for preview, which goes by the lit button and not by
    // the stack's current index.
    setLit(pageButtons[static_cast<size_t>(index)], lit);
    pages->setCurrentIndex(index);
    // Rotation, zoom and scrolling apply to frames made from picFrom, which the image and colour
    // pages use.
    frmRotateandScroll->setVisible(index == 0 || index == 2);
    // The folder is read again on each visit, so files added in the meantime appear, and refused
    // files are reported again.
    if (index == 0) loadImageLibrary();
    if (index == 1) loadGifLibrary();
}

int frmVeskoMatrix::page() const {
    for (int i = 0; i < 5; ++i)
        if (isLit(pageButtons[static_cast<size_t>(i)])) return i;
    return -1;
}

void frmVeskoMatrix::preview() {
    const int p = page();
    if (p == 3) {
        makeTextFrames();
    } else if (p == 2 || p == 0) {
        buildImageMotionFrames();
    } else if (p == 1) {
        effectFrames = gifToFrames(
            gifPictures, static_cast<long>(platform::roundHalfEven(platform::val(TxtNroFrames->text()))),
            matrixWidth, matrixHeight, textBackground, frameSetCounter + 1);
        // Both names now refer to the same store, since the transfer takes pictureFrames on the
        // GIF page.
        pictureFrames = effectFrames;
    } else if (p == 4) {
        // The sound command is the step's; there are no frames to send.
        previewSoundToMatrix();
        return;
    }
    // With no matrix chosen the frames are still built and kept, but nothing is sent.
    if (cmboMatrixList->text() != noMatrix) transferFramesToPlayback(false);
}

// ---- the matrix list and size ----

void frmVeskoMatrix::fillMatrixList() {
    QMenu* menu = cmboMatrixList->menu();
    menu->clear();
    for (const QString& name : matrixList())
        connect(menu->addAction(name), &QAction::triggered, this, [this, name] {
            // The matrix is selected first because transferFromPlayback uses its name and width to
            // turn the steps into frames.
            selectMatrix(name);
            myMatrixName = name;
            transferFromPlayback();
        });
}

void frmVeskoMatrix::pickFirstMatrix(const QString& layer) {
    fillMatrixList();
    const QStringList names = matrixList();
    if (names.isEmpty()) return;
    // A layer name that is not a known matrix falls back to the first one in the list. With no
    // matrices at all the method has already returned and the present choice stays.
    const QString chosen = names.contains(layer) ? layer : names.first();
    selectMatrix(chosen);
    myMatrixName = chosen;
    transferFromPlayback();
}

void frmVeskoMatrix::selectMatrix(const QString& name) {
    // The caption doubles as the selected matrix: transfers, refreshMatrix and the pixel editor
    // read the name from here.
    cmboMatrixList->setText(name);
    const MatrixSize size = findMatrixBounds(name);
    // Without the blockers the first setValue would run resizeMatrix with the new width and the
    // old height. It is called once at the end instead.
    const QSignalBlocker bx(txtX), by(txtY);
    if (size.width < 1 || size.height < 1) {
        platform::msgBox(QStringLiteral("Error Resizing Matrix:") + QStringLiteral("Division by zero"));
        return;
    }
    txtX->setValue(size.width);
    txtY->setValue(size.height);
    PicMatrix->clearPicture();
    resizeMatrix();
}

void frmVeskoMatrix::resizeMatrix() {
    matrixWidth = txtX->value();
    matrixHeight = txtY->value();
    gridWidth = matrixWidth;
    gridHeight = matrixHeight;
    // If the present offset is above the new maximum, the box lowers it and emits valueChanged,
    // which runs startColorSteps and preview. With an offset of 100, a change to 5 by 5 does this
    // and ends at 25. The new size is therefore stored first.
    upDownOffset->setMaximum(matrixWidth * matrixHeight);
    // A picture 370 wide with 10 columns and a gap of 2 gives cells of 35 and a pitch of 37, so
    // column 3 starts at 111.
    cellHeight = (PicMatrix->height() - cellGap * gridHeight) / gridHeight;
    cellWidth = (PicMatrix->width() - cellGap * gridWidth) / gridWidth;
    // Leaves the picture empty because the old cells no longer fit; resizeGrid, by contrast,
    // paints the current frame again.
    PicMatrix->clearPicture();
}

void frmVeskoMatrix::resizeGrid() {
    // A grid without a size takes the matrix size, which is how the first call from build gets
    // one.
    if (gridWidth == 0 || gridHeight == 0) {
        gridWidth = matrixWidth;
        gridHeight = matrixHeight;
    }
    if (gridWidth <= 0 || gridHeight <= 0) return;
    cellHeight = (PicMatrix->height() - cellGap * gridHeight) / gridHeight;
    cellWidth = (PicMatrix->width() - cellGap * gridWidth) / gridWidth;
    paintCurrentFrame();
}

void frmVeskoMatrix::paintCurrentFrame() {
    PicMatrix->clearPicture();
    if (!currentFrame) return;
    // Colours are stored row by row: with 10 columns, column 3 of row 2 is index 23. paintAt uses
    // the same formula.
    for (int r = 0; r < gridHeight; ++r)
        for (int c = 0; c < gridWidth; ++c)
            PicMatrix->fillRect(
                QRectF((cellGap + cellWidth) * c, (cellGap + cellHeight) * r, cellWidth, cellHeight),
                colourOf(currentFrame->GetColor(c + static_cast<long>(r) * gridWidth)));
}

void frmVeskoMatrix::drawMatrix(int x, int y, int colour, int step) {
    // Step 0 paints no cell and just updates the label.
    if (step > 0)
        PicMatrix->fillRect(
            QRectF((cellGap + cellWidth) * x, (cellGap + cellHeight) * y, cellWidth, cellHeight),
            colourOf(colour));
    // refreshMatrix calls this for each pixel with the same step, so the label is written just
    // when the number differs.
    if (platform::val(lblStep->text()) != step) lblStep->setText(QString::number(step));
}

void frmVeskoMatrix::refreshMatrix() {
    const int step = frame::routes().returnCurrentStep(cp());
    // Shows what the fixtures display at the moment and not what the stores hold. The colour is
    // looked up at the red channel of each fixture, its start channel plus the offset from its
    // light class.
    for (const Pixel& px : matrixPixels(cmboMatrixList->text())) {
        const long redChannel = ZLC1::lightClasses(ZLC1::fixtureLightClass(px.fixture)).redChannel;
        const int colour =
            std::as_const(ZLC1::channelDisplayColor)(ZLC1::fixtureStartChannel(px.fixture) + redChannel);
        // Pixel positions start at 1, drawing positions at 0.
        drawMatrix(px.column - 1, px.row - 1, colour, step);
    }
}

// ---- frames and steps ----

void frmVeskoMatrix::applyChaseSpeed() {
    services::programmer().setFadeTimeSlider(HSsldVelocity->value());
    // When there is no time text to show, the label keeps the one it has.
    lblChaseFadeTIme->setText(services::programmer().consoleTimeBox(0).value_or(lblChaseFadeTIme->text()));
}

void frmVeskoMatrix::transferFramesToPlayback(bool showStepOnly) {
    try {
        // Color Step stays lit while another page is shown; it picks the
        // store only on its own page.
        const bool effects = isLit(pageButtons[3]) || (isLit(pageButtons[2]) && isLit(colourEffects[2]));
        const Store& source = effects ? effectFrames : pictureFrames;
        // With no store the count is 0 and framesToSteps gets a null pointer, so it has to cope
        // with one.
        int n = source ? static_cast<int>(source->Count()) : 0;
        frame::PlaybackRoutes& routes = frame::routes();
        routes.dedicatePlayback(QStringLiteral("Matrix"), n);
        PlaybackSteps steps;
        framesToSteps(source.get(), cmboMatrixList->text(), matrixWidth, steps);
        if (!showStepOnly) {
            // A full transfer takes over the chase speed, goes back to step 0 and starts playing.
            applyChaseSpeed();
            routes.SendMefadeTimeFromMain(cp(), true);
            routes.setCurrentStep(cp(), 0);
            frmPlayBackManager::instance().playLoadedSequence(cp(), false, true, false);
            routes.setMaxStepsValue(cp(), n);
        } else if (!routes.getChaserFlag(cp())) {
            // After painting, the step on the label should come out again. The current step is set
            // to the one before and then moved forward: label 3 sets 2 and steps on from there. A
            // running chase is left alone, as the new values are already written to its steps.
            routes.setCurrentStep(cp(), static_cast<int32_t>(platform::val(lblStep->text())) - 1);
            routes.StepFoward(cp());
        }
    } catch (const platform::Error&) {
        // The transfer fails silently where it stands.
    }
}

void frmVeskoMatrix::transferFromPlayback() {
    try {
        const long n = services::playbackFrame().getMaxSteps(cp());
        PlaybackSteps steps;
        const QString name = cmboMatrixList ? cmboMatrixList->text() : noMatrix;
        // If reading fails, the assignment does not happen and both stores keep their earlier
        // frames. On success they share one store, so painting into it also changes effectFrames
        // until one of them is rebuilt.
        effectFrames = stepsToFrames(n, name, matrixWidth, steps);
        pictureFrames = effectFrames;
    } catch (const platform::Error&) {
    }
}

void frmVeskoMatrix::paintAt(QMouseEvent* e, bool release) {
    try {
        const double X = e->position().x(), Y = e->position().y();
        auto R = [](double v) { return static_cast<long>(platform::roundHalfEven(v)); };
        const long cellX = R(cellGap + cellWidth), cellY = R(cellHeight + cellGap);
        if (cellX <= 0 || cellY <= 0) return;
        // Integer division cuts toward zero: with a pitch of 37, X 5 gives -10 / 37 = 0, so a
        // pointer slightly left of the first cell still counts as column 0.
        const long column = R(X - 15) / cellX;
        const long row = R(Y + (release ? 15 : 10)) / cellY;
        const long index = column + row * gridWidth;
        if (index >= static_cast<long>(gridWidth) * gridHeight || !pictureFrames) return;
        // The label counts from 1, the store from 0. The changed frame is not written back
        // afterwards, so this depends on GetFrame handing out the stored frame itself and not a
        // copy.
        currentFrame = pictureFrames->GetFrame(static_cast<long>(platform::val(lblStep->text())) - 1);
        if (!currentFrame) return;
        // In a release event Qt no longer lists the released button in buttons, so it has to come
        // from button.
        const Qt::MouseButtons held = release ? Qt::MouseButtons(e->button()) : e->buttons();
        if (held & Qt::LeftButton)
            currentFrame->SetColor(index, paintColour);
        else if (held & Qt::RightButton)
            currentFrame->SetColor(index, 0);
        // Sending rewrites the playback's steps, so it waits until the stroke is finished.
        if (release) transferFramesToPlayback(true);
    } catch (const platform::Error&) {
    }
}

// ---- the colour page ----

void frmVeskoMatrix::colourControlsChanged() {
    const int colour = rgbColour(hscrColor[0]->value(), hscrColor[1]->value(), hscrColor[2]->value());
    if (auto* box = findChild<QPushButton*>(QStringLiteral("PicColorPicker"))) swatch(box, colour);
    // The colour serves two purposes: the left button paints with it, and the selected stop takes
    // it over below. The range check matters because stops can be deleted while one is selected.
    paintColour = colour;
    if (selectedPointer >= 0 && selectedPointer < static_cast<int>(gradientStops.size()))
        gradientStops[static_cast<size_t>(selectedPointer)].colour = colour;
    paintExamples();
}

void frmVeskoMatrix::paintExamples() {
    // The strip has the size at which the bar draws it, so the example is shown without scaling.
    // If barWidth changes, this must follow.
    Raster strip(266, 30);
    drawGradient(strip, gradientStops, 0, 0, 0, 0);
    bar->example = toImage(strip);
    bar->update();
}

// Takes a number of lines and stores the number of intervals between them: 21 becomes 20, 0
// becomes 1 and 30 becomes 25.
void frmVeskoMatrix::setSnapCount(int typed) {
    // Only 2 to 26 lines make a line set.
    bar->snapLines = std::clamp(static_cast<int>(platform::roundHalfEven(typed - 1)), 1, 25);
    bar->update();
}

void frmVeskoMatrix::gradientClicked() {
    for (QPushButton* b : colourEffects)
        setLit(b, effectIdle);
    // The gradient is drawn at twice the matrix size into picFrom, from which preview then cuts
    // the frames, so it must be finished first. Editing a stop refreshes just the bar; the frames
    // get the new colours when an effect is started again.
    picFrom.resize(2 * matrixWidth, 2 * matrixHeight);
    setLit(colourEffects[0], lit);
    drawGradient(picFrom, gradientStops, 0, static_cast<float>(upDownAngle->value()), 0, 0);
    preview();
}

void frmVeskoMatrix::circleClicked() {
    for (QPushButton* b : colourEffects)
        setLit(b, effectIdle);
    // Lit before preview, because buildImageMotionFrames checks this button to decide whether the
    // circle goes on.
    setLit(colourEffects[1], lit);
    // One step of the circle draws into picFrom and returns the frame count, which goes into the
    // field that motionSettings reads.
    TxtNroFrames->setText(QString::number(circle.step(gradientStops, picFrom)));
    preview();
}

void frmVeskoMatrix::colorStepClicked() {
    for (QPushButton* b : colourEffects)
        setLit(b, effectIdle);
    setLit(colourEffects[2], lit);
    startColorSteps();
}

void frmVeskoMatrix::startColorSteps() {
    std::vector<int> colours;
    for (const GradientStop& s : gradientStops)
        colours.push_back(s.colour);
    effectFrames = makeColorSteps(colours, matrixWidth, matrixHeight, upDownOffset->value(),
                                  platform::val(txtOffset2->text()));
    // On the colour page preview also rebuilds pictureFrames from picFrom. The transfer still
    // takes effectFrames, provided Color Step is lit; a change of offset under another effect
    // prepares the colour steps without sending them.
    preview();
}

// ---- the text page ----

void frmVeskoMatrix::makeTextFrames() {
    QString text = TxtMsg->text();
    const QString conv = CboConv->currentText();
    if (conv == QLatin1String("Mayus"))
        text = text.toUpper();
    else if (conv == QLatin1String("minus"))
        text = text.toLower();
    else if (conv == QLatin1String("Proper"))
        text = titleCase(text);
    // The offset slider shifts the text vertically on the panel before the window runs over it.
    const Raster panel =
        textPanel(text, textFont, textColour, textBackground, matrixWidth, matrixHeight, HSOffset->value());
    // The member hides the free function of the same name, so the namespace must be written out or
    // the call would not compile.
    effectFrames = matrix::makeTextFrames(panel, matrixWidth, matrixHeight, scroll, swing);
}

// ---- the image motion options ----

void frmVeskoMatrix::setDirection(DirectionButton b) {
    // The box also holds the background colour button. The name test keeps it from being
    // recoloured as an idle direction button.
    for (QPushButton* o : frmRotateandScroll->findChildren<QPushButton*>())
        if (o->objectName().startsWith(QLatin1String("direction"))) setLit(o, directionIdle);
    direction = b;
    if (auto* lit_ = frmRotateandScroll->findChild<QPushButton*>(
            QStringLiteral("direction%1").arg(static_cast<int>(b))))
        setLit(lit_, lit);
    // Two frames per column: a matrix 10 wide gets 20. This replaces a number typed earlier, and
    // preview then reads it back.
    TxtNroFrames->setText(QString::number(matrixWidth * 2));
    preview();
}

void frmVeskoMatrix::setRotation(int option) {
    // Clockwise runs from 0 to 360, anti-clockwise from 360 to 0, and with no rotation both angles
    // are 0. The frame count is reset as well, to 2 without rotation and to 20 otherwise.
    rotationStartAngle = option == 1 ? 360 : 0;
    rotationEndAngle = option == 0 ? 360 : 0;
    TxtNroFrames->setText(option == 2 ? QStringLiteral("2") : QStringLiteral("20"));
    preview();
}

MotionSettings frmVeskoMatrix::motionSettings() const {
    // A snapshot of the controls at the time of the call; the number fields are free text read
    // through val. The pressed button and the orientation derived from it are both passed on.
    MotionSettings s;
    s.rotationFrames = platform::val(TxtNroFrames->text());
    s.zoomFrames = platform::val(TxtZoomFrame->text());
    s.zoomIn = ChkZoom[0]->isChecked();
    s.zoomOut = ChkZoom[1]->isChecked();
    s.rotationStartAngle = rotationStartAngle;
    s.rotationEndAngle = rotationEndAngle;
    s.lit = direction;
    s.orientation = orientationOf(direction);
    s.background = motionBackground;
    return s;
}

void frmVeskoMatrix::buildImageMotionFrames() {
    // Both buttons are needed, since an effect button stays lit while another page is shown and an
    // image must not be replaced by the circle.
    const bool circling = isLit(colourEffects[1]) && isLit(pageButtons[2]);
    std::function<void()> after;
    // Passed to the frame builder as a callback. A call draws the circle's next step into picFrom
    // and updates the frame count; for other effects the function stays empty.
    if (circling)
        after = [this] { TxtNroFrames->setText(QString::number(circle.step(gradientStops, picFrom))); };
    pictureFrames =
        matrix::buildImageMotionFrames(picFrom, matrixWidth, matrixHeight, motionSettings(), after);
}

// ---- the libraries ----

void frmVeskoMatrix::loadLibrary(bool gifs) {
    // Both lists are emptied but one is filled. The other is loaded again when showPage opens its
    // page.
    imageList->clear();
    gifList->clear();
    QStringList refused;
    const std::vector<LibraryEntry> entries =
        matrix::loadLibrary(gifs ? gifLibrary() : imageLibrary(), refused);
    QListWidget* list = gifs ? gifList : imageList;
    for (const LibraryEntry& e : entries) {
        auto* item = new QListWidgetItem(QIcon(QPixmap::fromImage(e.thumbnail)), e.name, list);
        // chooseImage takes its picture from here and does not read the file again, so the size
        // and quality of the thumbnail are what the matrix effects get.
        item->setData(Qt::UserRole, e.thumbnail);
    }
    // Refused files stay in the folder; each is reported once per load.
    for (const QString& r : refused) {
        writeAppLog(r);
        platform::msgBox(r);
    }
}

void frmVeskoMatrix::loadImageLibrary() {
    loadLibrary(false);
}

void frmVeskoMatrix::loadGifLibrary() {
    loadLibrary(true);
}

void frmVeskoMatrix::chooseImage(const QString& name) {
    for (int i = 0; i < imageList->count(); ++i)
        if (imageList->item(i)->text() == name) {
            // The picture becomes the source for the motion frames and replaces a gradient or
            // circle drawn there before. A name that is not in the list changes nothing.
            picFrom = fromImage(imageList->item(i)->data(Qt::UserRole).value<QImage>());
            preview();
            return;
        }
}

void frmVeskoMatrix::chooseGif(const QString& name) {
    try {
        const QByteArray bytes = platform::readWholeFile(gifLibrary().folder + QLatin1Char('/') + name);
        QString refusal;
        std::vector<QImage> frames = gifFrames(bytes, &refusal);
        if (!refusal.isEmpty()) {
            // The frames of the picture chosen before stay.
            const QString text = QStringLiteral(" FILE: ") + name + QStringLiteral("  ") + refusal;
            writeAppLog(text);
            platform::msgBox(text);
            return;
        }
        gifPictures = std::move(frames);
        if (gifPictures.empty()) platform::raise(platform::ErrBadFormat, QStringLiteral("Invalid picture"));
        // Twelve pictures put 11 in the field. It must be set before preview, which builds the GIF
        // frames again from this count.
        TxtNroFrames->setText(QString::number(static_cast<long>(gifPictures.size()) - 1));
        effectFrames = gifToFrames(gifPictures, static_cast<long>(gifPictures.size()) - 1, matrixWidth,
                                   matrixHeight, textBackground, frameSetCounter + 1);
        pictureFrames = effectFrames;
        preview();
    } catch (const std::exception& e) {
        writeAppLog(QStringLiteral("error in GIF:") + QString::fromUtf8(e.what()));
    }
}

void frmVeskoMatrix::dropOnLibrary(bool gifs, const QString& file) {
    QString error;
    if (!addToLibrary(gifs ? gifLibrary() : imageLibrary(), file, error)) {
        platform::msgBox(QStringLiteral("Error in file drop: ") + error);
        return;
    }
    // The list is read again from the folder, so the new file passes the same checks as the others
    // before it appears.
    loadLibrary(gifs);
}

void frmVeskoMatrix::deleteFromLibrary(bool gifs) {
    QListWidget* list = gifs ? gifList : imageList;
    const QString name = list->currentItem() ? list->currentItem()->text() : QString();
    QString error;
    if (!removeFromLibrary(gifs ? gifLibrary() : imageLibrary(), name, error)) {
        platform::msgBox(QStringLiteral("error deleting file") + error);
        return;
    }
    loadLibrary(gifs);
}

// ---- the audio page ----

void frmVeskoMatrix::chooseAudioMode(int index) {
    // The old sound mode is stopped at once, but the new one waits until a preview or a colour
    // choice starts it.
    frame::routes().stopAudioMatrix(cp());
    audioMode = index;
    const QList<QAction*> actions = cmdPickSoundToMatrix->menu()->actions();
    // The caption is copied from the menu entry, whose position equals the mode. An index outside
    // the menu leaves the caption as it is.
    if (index >= 0 && index < actions.size()) cmdPickSoundToMatrix->setText(actions[index]->text());
}

void frmVeskoMatrix::previewSoundToMatrix() {
    // With no mode chosen there is no command to store.
    if (audioMode < 0) return;
    // Mode 2 on a matrix called Wall with front 255 and back 0 gives the text 11,Wall,255,0. The
    // name comes from myMatrixName, which is set when a matrix is picked and can differ from the
    // caption before that.
    const QString text =
        QStringLiteral("%1,%2,%3,%4").arg(audioMode + 9).arg(myMatrixName).arg(frontColour).arg(backColour);
    frame::PlaybackRoutes& routes = frame::routes();
    // The command needs a step to live in, so an empty playback gets one recorded first.
    if (services::playbackFrame().getMaxSteps(cp()) == 0) routes.pressRecord(cp(), true);
    routes.setSceneStringLong(cp(), text, routes.returnCurrentStep(cp()));
    routes.updateDisplayData(cp());
    routes.SendMefadeTimeFromMain(cp(), false);
    PicMatrix->clearPicture();
    // Playing comes last, after the command and the fade time have been stored for the step.
    frmPlayBackManager::instance().playLoadedSequence(cp(), false, false, false);
}

} // namespace matrix
