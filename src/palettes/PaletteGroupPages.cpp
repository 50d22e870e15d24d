/*
 * Fills three pages with rows of square buttons made from the show's group names, the shape files
 * and the RGB profile files. A builder clears the old widgets, makes a button per entry in the
 * shared buttons map, sets its caption and place, and lets applyPresetRepresentation turn that
 * caption into a colour, a picture or plain text. Presses return through eventFilter, which emits
 * the index stored on the pressed widget. makeButton has to run for an index before setCaption or
 * placeButton, which throw on an unknown one.
 */
#include "palettes/PaletteGroupPages.h"

#include "core/ErrorReport.h"
#include "core/Main.h"
#include "core/ZLC1.h"
#include "core/newDoEvents.h"
#include "core/services/StagePlot.h"
#include "effects/ShapeFile.h"
#include "effects/frmRGBEditor.h"
#include "palettes/PaletteFolders.h"
#include "palettes/PresetModelService.h"
#include "palettes/ShapeOffset.h"
#include "platform/Colour.h"
#include "platform/Dialogs.h"
#include "platform/Files.h"
#include "platform/ProgramFolder.h"
#include "platform/Twips.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QSpinBox>

namespace palettes {

namespace {

// All in twips. The frame is 45 larger than the face, so a frame set 25 up and left of it stands
// out 25 on those two sides and 20 on the others.
constexpr long labelSize = 750;
constexpr long frameSide = 795;
constexpr long firstLeft = 200;
constexpr long firstTop = 200;
constexpr long rowStep = 1050;

int px(long twips) {
    return platform::twipsToPixels(double(twips));
}
long tw(int pixels) {
    return platform::pixelsToTwips(pixels);
}

// The number is kept as a property beside the palette entry, so frameColour returns exactly what
// was set without converting back from a QColor.
void colourFrame(QFrame* f, int colour) {
    f->setProperty("frameColour", colour);
    QPalette p = f->palette();
    p.setColor(QPalette::WindowText, platform::toQColor(colour));
    f->setPalette(p);
}

// The files of a program subfolder with one extension, in name order.
QStringList filesOf(const QString& folder, const QString& pattern) {
    // A missing folder gives an empty list, and the page then holds just its create button. QDir
    // matches the pattern in either letter case, so "*.ZSH" finds "wave.zsh" too.
    QDir dir(platform::findCaseInsensitive(platform::inProgramFolder(folder)));
    if (!dir.exists()) return {};
    return dir.entryList({pattern}, QDir::Files, QDir::Name | QDir::IgnoreCase);
}

// Cuts at the last dot only: "wave.2.ZSH" gives "wave.2".
QString baseName(const QString& file) {
    return QFileInfo(file).completeBaseName().trimmed();
}

} // namespace

// ---- the button page ----

PaletteButtonPage::PaletteButtonPage(QWidget* parent) : QWidget(parent) {
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::black);
    setPalette(p);
    createFace_ = nullptr;
}

// The pointer leads into the map and stays good while other buttons are added, but not past
// clearPalettePage.
const PageButton* PaletteButtonPage::button(int i) const {
    auto it = buttons.find(i);
    return it == buttons.end() ? nullptr : &it->second;
}

long PaletteButtonPage::pageWidth() const {
    return tw(width());
}

// The widgets are deleted at once, not later, so PageButton references and widget pointers taken
// before this call must not be used after it.
void PaletteButtonPage::clearPalettePage() {
    for (auto& [i, b] : buttons) {
        delete b.shapeHighLight;
        delete b.imgProperty;
        delete b.Image1;
    }
    buttons.clear();
}

// Returns the button already there, or makes its three widgets hidden and unplaced; the caller
// still has to place and show them.
PageButton& PaletteButtonPage::makeButton(int i) {
    PageButton& b = buttons[i];
    if (b.imgProperty) return b;
    // Siblings stack in the order they are made: frame lowest, then label, then picture. Made
    // last, the frame would cover both and take their presses.
    b.shapeHighLight = new QFrame(this);
    b.shapeHighLight->setFrameShape(QFrame::Box);
    b.shapeHighLight->setLineWidth(3);
    b.shapeHighLight->setProperty("scrollMoves", true);
    b.shapeHighLight->resize(px(frameSide), px(frameSide));
    colourFrame(b.shapeHighLight, grey);
    b.imgProperty = new QLabel(this);
    b.imgProperty->resize(px(labelSize), px(labelSize));
    b.imgProperty->setAlignment(Qt::AlignCenter);
    b.imgProperty->setWordWrap(true);
    b.imgProperty->setAutoFillBackground(true);
    b.Image1 = new QLabel(this);
    b.Image1->resize(px(labelSize), px(labelSize));
    b.Image1->setScaledContents(true);
    // The hide has to be explicit, since a child that was never hidden appears along with its
    // page. Only these two widgets carry an index and the filter, so a press on the bare frame is
    // not reported.
    for (QLabel* l : {b.imgProperty, b.Image1}) {
        l->hide();
        l->setProperty("buttonIndex", i);
        l->installEventFilter(this);
    }
    b.shapeHighLight->hide();
    return b;
}

// The caption is set first because applyPresetRepresentation reads it back from the label.
void PaletteButtonPage::setCaption(int i, const QString& caption) {
    PageButton& b = buttons.at(i);
    b.imgProperty->setText(caption);
    applyPresetRepresentation(i);
}

// Decides by the last four characters of the caption. "65280" ends in "5280", which starts with a
// digit, and is read whole as a number; "\Shapes\wave.bmp" ends in ".bmp" and is a picture; "Front
// 12" ends in "t 12" and stays text. An unknown index or an empty caption changes nothing.
void PaletteButtonPage::applyPresetRepresentation(int i) {
    auto it = buttons.find(i);
    if (it == buttons.end()) return;
    PageButton& b = it->second;
    const QString c = b.imgProperty->text();
    if (c.isEmpty()) return;
    const QString tail = c.right(4);
    QPalette p = b.imgProperty->palette();
    if (!tail.isEmpty() && tail.at(0).isDigit()) {
        bool ok = false;
        // The whole caption has to be a number. "Group 1001" gets here through its tail "1001",
        // fails to convert and keeps the label as it was.
        const int colour = c.trimmed().toInt(&ok);
        if (!ok) return;
        // Ground and text get the same colour, which hides the number: 65280 is 0x00FF00 and shows
        // as a plain green block.
        p.setColor(QPalette::Window, platform::toQColor(colour));
        p.setColor(QPalette::WindowText, platform::toQColor(colour));
        b.imgProperty->setPalette(p);
        return;
    }
    const QString kind = tail.trimmed().toLower();
    if (kind == QLatin1String(".bmp") || kind == QLatin1String(".ico")) {
        if (kind == QLatin1String(".ico")) {
            p.setColor(QPalette::Window, Qt::white);
            p.setColor(QPalette::WindowText, Qt::white);
            b.imgProperty->setPalette(p);
        }
        b.Image1->hide();
        QString file;
        // inProgramFolderStored raises for a name that leads out of the program folder. A caption
        // is free text, so this is caught here and the label stays, instead of ending the whole
        // page build.
        try {
            file = inProgramFolderStored(QStringLiteral("images\\") + c);
        } catch (const std::exception&) {
            return;
        }
        QPixmap picture;
        // The label is hidden only after the picture has loaded, so a missing or unreadable file
        // leaves the label's visibility as it was.
        if (!QFileInfo::exists(file) || !picture.load(file)) return;
        b.Image1->setPixmap(picture);
        b.Image1->show();
        b.imgProperty->hide();
        return;
    }
    // Clearing the pixmap matters beyond this method: layoutGroupButtons takes a null pixmap to
    // mean that the label is to be shown.
    b.Image1->clear();
    b.Image1->hide();
    p.setColor(QPalette::Window, Qt::black);
    p.setColor(QPalette::WindowText, Qt::white);
    b.imgProperty->setPalette(p);
}

// An unknown index gives 0, the same number as a black frame.
int PaletteButtonPage::frameColour(int i) const {
    const PageButton* b = button(i);
    return b ? b->shapeHighLight->property("frameColour").toInt() : 0;
}

void PaletteButtonPage::setFrameColour(int i, int colour) {
    if (const PageButton* b = button(i)) colourFrame(b->shapeHighLight, colour);
}

// Takes twips for the label's corner. With left 1100 and shifts of 25 and 50, the label stands at
// 1100, the picture at 1075 and the frame at 1050.
void PaletteButtonPage::placeButton(int i, long left, long top, long pictureShift, long frameShift) {
    PageButton& b = buttons.at(i);
    b.imgProperty->move(px(left), px(top));
    b.Image1->move(px(left - pictureShift), px(top - pictureShift));
    b.shapeHighLight->move(px(left - frameShift), px(top - frameShift));
}

// Uses element 0, which the group and file loops leave free by counting from 1. The caption is
// stored on a label that stays hidden; the user sees the drawn plus and its tooltip.
void PaletteButtonPage::makeCreateButton(const QString& caption, const QString& pictureTip) {
    PageButton& b = makeButton(0);
    b.imgProperty->setText(caption);
    b.imgProperty->hide();
    // The create button's own face: a plus on the page's dark grey.
    QPixmap plus(px(labelSize), px(labelSize));
    plus.fill(QColor(64, 64, 64));
    {
        // The painter lives in its own block so that painting has ended before the pixmap is
        // handed to the label.
        QPainter paint(&plus);
        paint.setPen(QPen(Qt::white, 4));
        // Arms of a quarter width around the middle: a 50-pixel face has its centre at 25 and
        // lines from 13 to 37.
        const int m = plus.width() / 2, r = plus.width() / 4;
        paint.drawLine(m - r, m, m + r, m);
        paint.drawLine(m, m - r, m, m + r);
    }
    b.Image1->setPixmap(plus);
    b.Image1->setToolTip(pictureTip);
    b.Image1->setEnabled(true);
    placeButton(0, firstLeft, firstTop, 0, 25);
    b.Image1->show();
    b.shapeHighLight->show();
}

// Turns a press or release on a label or picture into a signal and consumes the event, so the
// widget itself does not see it. Other events go on to QWidget.
bool PaletteButtonPage::eventFilter(QObject* watched, QEvent* event) {
    const bool press = event->type() == QEvent::MouseButtonPress;
    const bool release = event->type() == QEvent::MouseButtonRelease;
    if ((press || release) && watched->property("buttonIndex").isValid()) {
        const int i = watched->property("buttonIndex").toInt();
        const auto* m = static_cast<QMouseEvent*>(event);
        const PageButton* b = button(i);
        // Worked out before the signal goes out. A connected slot may rebuild the page and delete
        // the widget, so neither b nor watched should be used after the emit.
        const bool onPicture = b && watched == b->Image1;
        if (press)
            emit buttonPressed(i, m->button(), m->modifiers(), onPicture);
        else
            emit buttonReleased(i, m->button(), onPicture);
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// ---- Groups ----

PaletteGroupsPage::PaletteGroupsPage(QWidget* parent) : PaletteButtonPage(parent) {
    setObjectName(QStringLiteral("groupsPage"));
    // A left press on a group's label selects the group; with Shift it adds
    // to the selection. Its frame stays yellow.
    connect(this, &PaletteButtonPage::buttonPressed, this,
            [this](int i, Qt::MouseButton b, Qt::KeyboardModifiers mods, bool onPicture) {
                if (i < 1 || b != Qt::LeftButton || onPicture) return;
                setFrameColour(i, 0xFFFFFF);
                Main& console = Main::instance();
                // Set before the click and cleared after it, because markSelectedGroups reads it
                // as well: a 1 left behind would keep that method from turning frames grey.
                console.shiftButton = (mods & Qt::ShiftModifier) ? 1 : 0;
                console.selectgroup_Click(i);
                console.shiftButton = 0;
                // The frame is looked up again by its index, so nothing happens if the click has
                // removed the button.
                setFrameColour(i, yellow);
            });
}

void PaletteGroupsPage::cmdGroups_Click() {
    paletteModel().setFilenameToLoadPresets(QStringLiteral("Groups"));
    buildGroupsPage();
    services::stagePlot().setGroup();
}

void PaletteGroupsPage::buildGroupsPage() {
    // Declared outside the try so that the message can give the group number reached. A failure
    // after the loop reports 257.
    int i = 0;
    try {
        clearPalettePage();
        for (i = 1; i <= 256; ++i) {
            const QString name = ZLC1::groupNames(i);
            // A name shorter than two characters counts as no group; markSelectedGroups uses the
            // same limit. The group number itself is the button's index.
            if (name.size() < 2) continue;
            PageButton& b = makeButton(i);
            b.imgProperty->setToolTip(name);
            setCaption(i, name);
            b.imgProperty->setEnabled(true);
            b.imgProperty->show();
            b.shapeHighLight->show();
        }
        makeCreateButton(QStringLiteral("Create New  Fixture Group"),
                         QStringLiteral("Create New  Fixture Group"));
        layoutGroupButtons();
    } catch (const std::exception& e) {
        platform::msgBox(QStringLiteral("Read In Groups:") + errorText(e) + QStringLiteral("  X ") +
                         QString::number(i));
    }
}

// Works from the existing buttons and the current page width alone, so it can be run again without
// rebuilding the page. With nothing but the create button there is nothing to place.
void PaletteGroupsPage::layoutGroupButtons() {
    if (buttons.size() < 2) return;
    // The groups in number order, each placed after the one before it; a
    // number with no group leaves no hole.
    long left = firstLeft, top = firstTop;
    const long w = pageWidth();
    for (auto& [i, b] : buttons) {
        if (i == 0) continue;
        b.imgProperty->hide();
        b.Image1->hide();
        b.shapeHighLight->hide();
        // Each button stands 900 twips after the last, the first at 1100 beside the create button.
        // On a page 4000 wide the limit is 2950: 1100, 2000 and 2900 fit, 3800 does not, and that
        // button goes to 200 in the next row.
        left = left + labelSize + 150;
        if (w - 1050 < left) {
            top += rowStep;
            left = firstLeft;
        }
        placeButton(i, left, top, 0, 25);
        // A group named after a picture shows the picture instead of its label.
        if (b.Image1->pixmap().isNull())
            b.imgProperty->show();
        else
            b.Image1->show();
        b.shapeHighLight->show();
    }
}

// Without Shift a frame is first set to grey and then to yellow if its menu entry is checked. With
// Shift the grey step is left out, so frames that are already yellow stay so.
void PaletteGroupsPage::markSelectedGroups() {
    const Main& console = Main::instance();
    for (auto& [i, b] : buttons) {
        if (i == 0 || ZLC1::groupNames(i).size() < 2) continue;
        if (console.shiftButton == 0) setFrameColour(i, grey);
        if (const QAction* entry = console.selectgroup(i); entry && entry->isChecked())
            setFrameColour(i, yellow);
    }
}

// ---- m-fx ----

PaletteShapePage::PaletteShapePage(QWidget* parent) : PaletteButtonPage(parent) {
    setObjectName(QStringLiteral("shapePage"));
    offset_ = new QSpinBox(this);
    // The range is that of one byte, which lets offsetStepped cast the value to quint8 without
    // loss.
    offset_->setRange(0, 255);
    offset_->hide();
    // The window shows the spinner as part of a shape's press.
    connect(offset_, &QSpinBox::valueChanged, this, &PaletteShapePage::offsetStepped);
}

// Goes by the tag that buildShapePage put on the label, not by the caption. The create button and
// unknown indexes give an empty string.
QString PaletteShapePage::shapeFile(int i) const {
    const PageButton* b = button(i);
    if (!b || i < 1) return QString();
    const QString name = b->imgProperty->property("tag").toString();
    return platform::findCaseInsensitive(effects::shapePath(name));
}

void PaletteShapePage::buildShapePage() {
    try {
        // The files are listed before the old page is cleared, so an error in listing them leaves
        // that page standing.
        const QStringList files = filesOf(QStringLiteral("Shapes"), QStringLiteral("*.ZSH"));
        clearPalettePage();
        // The spinner is not in the buttons map and outlives the clearing; hidden here, it cannot
        // be stepped with an index from the old page.
        offset_->hide();
        makeCreateButton(QStringLiteral("Create New Shape"),
                         QStringLiteral("Create New Shape in current catagory"));
        long left = firstLeft, top = firstTop;
        const long w = pageWidth();
        for (int i = 1; i <= files.size(); ++i) {
            PageButton& b = makeButton(i);
            left = left + labelSize + 150;
            if (w - 1050 < left) {
                top += rowStep;
                left = firstLeft;
            }
            placeButton(i, left, top, 25, 50);
            const QString name = baseName(files[i - 1]);
            // For "wave.ZSH" the tag is "wave", the tooltip "\Shapes\wave" and the caption
            // "\Shapes\wave.bmp", from which the second loop finds the picture below the images
            // folder.
            const QString face = QStringLiteral("\\Shapes\\") + name;
            b.imgProperty->setProperty("tag", name);
            b.imgProperty->setToolTip(face);
            b.Image1->setToolTip(face);
            b.imgProperty->setText(face + QStringLiteral(".bmp"));
            b.Image1->hide();
            newDoEvents::doEventsIfPending();
        }
        for (int i = 1; i <= files.size(); ++i) {
            applyPresetRepresentation(i);
            buttons.at(i).shapeHighLight->show();
        }
    } catch (const std::exception& e) {
        // Nothing is deleted: the message names the file last handled.
        platform::msgBox(QStringLiteral("Error Reading In Movement FX: ") + ZLC1::currentFilePath +
                         QStringLiteral("  ") + errorText(e));
    }
}

void PaletteShapePage::showShapeOffset(int index) {
    const PageButton* b = button(index);
    if (!b || index < 1) return;
    // offsetStepped reads this tag to learn which shape's file to write.
    offset_->setProperty("tag", index);
    offset_->move(b->Image1->x() + px(50), b->Image1->y() + px(650));
    // The spinner was made in the constructor, before the buttons, and would otherwise lie beneath
    // them.
    offset_->raise();
    const QString file = shapeFile(index);
    ZLC1::currentFilePath = file;
    const auto stored = readShapeOffset(file);
    if (!stored) {
        // An empty or missing shape file: the error the read meets.
        const int error = QFileInfo(file).isFile() ? platform::ErrInputPastEnd : platform::ErrFileNotFound;
        platform::msgBox(QStringLiteral("Error in LoadShape: ") + platform::describeError(error));
        return;
    }
    ZLC1::pilotOffset = *stored;
    {
        // Without the blocker, showing the stored value would run offsetStepped and write the file
        // just read.
        const QSignalBlocker quiet(offset_);
        offset_->setValue(*stored);
    }
    offset_->show();
}

void PaletteShapePage::offsetStepped(int value) {
    const int index = offset_->property("tag").toInt();
    const QString file = shapeFile(index);
    ZLC1::currentFilePath = file;
    // pilotOffset and the signal come after a successful write, so neither carries a value the
    // file did not take.
    if (!writeShapeOffset(file, value, ZLC1::pilotGroupSize)) {
        platform::msgBox(QStringLiteral("The step offset was not stored; the shape file is not a shape: ") +
                         file);
        return;
    }
    ZLC1::pilotOffset = quint8(value);
    emit shapeOffsetChanged(index, value);
}

// ---- rgb-fx ----

PaletteRgbEffectPage::PaletteRgbEffectPage(QWidget* parent) : PaletteButtonPage(parent) {
    setObjectName(QStringLiteral("rgbEffectPage"));
}

void PaletteRgbEffectPage::buildRgbEffectPage() {
    try {
        const QStringList files = filesOf(QStringLiteral("RGB"), QStringLiteral("*.ZCP"));
        clearPalettePage();
        makeCreateButton(QStringLiteral("Create New  RGB-EFX"), QStringLiteral("Create NEW RGB-EFX"));
        long left = firstLeft, top = firstTop;
        const long w = pageWidth();
        for (int i = 1; i <= files.size(); ++i) {
            PageButton& b = makeButton(i);
            left = left + labelSize + 150;
            if (w - 1050 < left) {
                top += rowStep;
                left = firstLeft;
            }
            placeButton(i, left, top, 25, 50);
            const QString name = baseName(files[i - 1]);
            // The folder's spelling here need not match the disk, as the lookup ignores letter
            // case.
            const QString thumbnail = inProgramFolderStored(QStringLiteral("Images\\Rgb\\") + name + ".bmp");
            // A button without a thumbnail keeps an empty caption, so applyPresetRepresentation
            // returns at once in the second loop and this build shows its frame alone.
            if (QFileInfo::exists(thumbnail)) {
                const QString face = QStringLiteral("\\RGB\\") + name;
                b.imgProperty->setProperty("tag", name);
                b.imgProperty->setToolTip(face);
                b.Image1->setToolTip(face);
                b.imgProperty->setText(face + QStringLiteral(".bmp"));
                b.Image1->hide();
            } else {
                // The editor draws the missing thumbnail; it shows from the next build.
                frmRGBEditor& editor = frmRGBEditor::instance();
                editor.openRGBShortcut(QDir(platform::findCaseInsensitive(platform::inProgramFolder("RGB")))
                                           .filePath(files[i - 1]));
                editor.saveToFile(name, true);
            }
            newDoEvents::doEventsIfPending();
        }
        for (int i = 1; i <= files.size(); ++i) {
            buttons.at(i).shapeHighLight->show();
            applyPresetRepresentation(i);
        }
    } catch (const std::exception& e) {
        platform::msgBox(QStringLiteral(" Error showing RGB FX: ") + errorText(e));
    }
}

} // namespace palettes
