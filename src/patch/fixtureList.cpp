/*
 * Shows the fixtures by name in a tool window under the stage plot, with a menu of group commands
 * and a button that switches locate mode. The window is created on the first call of instance(),
 * which also fills it; the program's other code asks it questions through a service object that
 * works without creating it. Row r of the list stands for fixture r + 1, and the locate button and
 * the name search both rely on that. Group commands go to the stage plot service, locating goes to
 * the programmer, and key presses go to the main window.
 */
#include "patch/fixtureList.h"

#include "core/Main.h"
#include "core/ZLC1.h"
#include "core/miscGlobalFunctions.h"
#include "core/services/FixtureList.h"
#include "core/services/Programmer.h"
#include "core/services/StagePlot.h"
#include "patch/PatchKeys.h"
#include "patch/fixture.h"
#include "patch/frmFixtureProperties.h"
#include "platform/Colour.h"
#include "platform/Twips.h"
#include "platform/WidgetLook.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>

namespace {

// Null until instance() is first called; exists() and rebuild() test it so that they never create
// the window.
fixtureList* theList = nullptr;

double tpp() {
    return platform::screenTwipsPerPixelX();
}
// Converts twips to pixels by way of dots per inch, as an inch has 1440 twips. At 15 twips per
// pixel that is 96 dpi, so 60 twips become 4 pixels.
int px(double twips) {
    return platform::twipsToPixels(twips, 1440.0 / tpp());
}

} // namespace

fixtureList::fixtureList() : QWidget(nullptr) {
    setObjectName(QStringLiteral("fixtureList"));
    setWindowTitle(QStringLiteral("Fixture List"));
    // A title bar with its close button: the list is closed as it is opened, by the operator.
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, platform::toQColor(0x101010));
    setPalette(pal);

    menuBar = new QMenuBar(this);
    Groups = menuBar->addMenu(QStringLiteral("Groups"));
    // The lambda captures only the member pointer and asks for the stage plot service when the
    // action is triggered, so the menu keeps no reference to a plot.
    auto groupCommand = [this](const QString& caption, void (services::StagePlot::*command)()) {
        Groups->addAction(caption, this, [command] { (services::stagePlot().*command)(); });
    };
    groupCommand(QStringLiteral("Create New Group from Selected Fixtures"),
                 &services::StagePlot::creategroup_Click);
    groupCommand(QStringLiteral("Edit Existing Group"), &services::StagePlot::editexistgroup_Click);
    groupCommand(QStringLiteral("Delete Group"), &services::StagePlot::deletegroupclick_Click);
    groupCommand(QStringLiteral("Save Changes to Group"), &services::StagePlot::savechagestogroup_Click);
    menuBar->adjustSize();

    List1 = new QListWidget(this);
    List1->setSelectionMode(QAbstractItemView::ExtendedSelection);
    List1->setEnabled(false);
    List1->setFont(QFont(QStringLiteral("Arial"), 8));
    List1->setStyleSheet(QStringLiteral("QListWidget { background-color: %1; color: %2; }")
                             .arg(platform::toQColor(0x404040).name(), platform::toQColor(0xC0C0C0).name()));
    List1->installEventFilter(this);

    cmdLocateFixture = new QPushButton(QStringLiteral("Locate Fixture"), this);
    QFont bold(QStringLiteral("Arial"), 9);
    bold.setBold(true);
    cmdLocateFixture->setFont(bold);
    // Connected to pressed, not clicked, so the mode switches as the button goes down and a
    // release elsewhere does not cancel it.
    connect(cmdLocateFixture, &QPushButton::pressed, this, [this] { cmdLocateFixture_MouseDown(); });
    paintLocateButton();
}

fixtureList& fixtureList::instance() {
    if (!theList) {
        // The pointer is set before Form_Load runs, so code reached from the load that calls
        // instance() gets this window and not a second one.
        theList = new fixtureList;
        theList->Form_Load();
    }
    return *theList;
}

bool fixtureList::exists() {
    return theList != nullptr;
}

// Refills the list from the current fixtures. A list that was never opened is left alone, as its
// first load will read them anyway.
void fixtureList::rebuild() {
    if (!theList) return;
    theList->Form_Unload();
    theList->Form_Load();
}

namespace {

// Answers for the list only once it has been created.
class Service final : public services::FixtureList {
  public:
    bool fixtureListMouseDown() override {
        return fixtureList::exists() && fixtureList::fixtureListMouseDown;
    }
    // Rows count from 0 here. A row outside the list is ignored, and the range check comes before
    // the narrowing to int.
    void fixtureListSetSelected(long row, bool on) override {
        if (!fixtureList::exists()) return;
        QListWidget* list = fixtureList::instance().List1;
        if (row >= 0 && row < list->count()) list->item(int(row))->setSelected(on);
    }
    bool fixtureListSelected(long row) override {
        if (!fixtureList::exists()) return false;
        QListWidget* list = fixtureList::instance().List1;
        return row >= 0 && row < list->count() && list->item(int(row))->isSelected();
    }
    long fixtureListSelCount() override {
        return fixtureList::exists() ? long(fixtureList::instance().List1->selectedItems().size()) : 0;
    }
    bool fixtureListFindMode() override {
        return fixtureList::exists() && fixtureList::instance().findFixtureMode;
    }
    bool fixturePropertiesVisible() override {
        return frmFixtureProperties::exists() && frmFixtureProperties::instance().isVisible();
    }
    // The mouse flag is static and is cleared even when no window exists; the rest of the reset
    // needs the window.
    void resetShow() override {
        fixtureList::fixtureListMouseDown = false;
        if (fixtureList::exists()) fixtureList::instance().resetShow();
    }
};

} // namespace

services::FixtureList& fixtureList::service() {
    static Service s;
    return s;
}

// Works in twips from the screen and the plot, then converts. On a screen 1920 pixels wide at 15
// twips per pixel, sw is 28800, so the width is 28800 / 4 - 60 = 7140 twips, or 476 pixels.
void fixtureList::Form_Load() {
    // Below the stage plot, from its middle, a quarter of the screen wide.
    const QRect screen = QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->geometry()
                                                          : QRect(0, 0, 1024, 768);
    const double sw = screen.width() * tpp(), sh = screen.height() * tpp();
    // The stage plot lives in the frame; the list is a window of its own.
    const QRect plot = services::stagePlot().screenRect();
    const double top = plot.y() * tpp() + plot.height() * tpp() + 0.005 * sh;
    const double left = plot.x() * tpp() + plot.width() * tpp() / 2;
    // Tall enough for the menu, the list and the locate button under it.
    const int height = std::max(px(0.12 * sh), menuBar->height() + px(0.11 * sh) + px(120) +
                                                   cmdLocateFixture->sizeHint().height());
    setGeometry(px(left), px(top), px(sw / 4 - 60), height);
    List1->setGeometry(0, menuBar->height(), width(), px(0.11 * sh));
    unloaded_ = false;
    List1->clear();
    // Fixtures are added in order from 1, which keeps row r equal to fixture r + 1.
    for (long f = 1; f <= ZLC1::numberOfFixtures; ++f)
        List1->addItem(ZLC1::fixtureName(f));
    // Called directly because Qt holds back the resize event of a hidden widget until it is shown.
    Form_Resize();
}

void fixtureList::Form_Unload() {
    const QPoint p = pos();
    // A window at 45000, 45000 twips counts as parked off the screen, and its position is not
    // saved. At 15 twips per pixel that is pixel 3000, 3000; rounding keeps a fractional scale
    // from missing the match.
    const bool parked = qRound(p.x() * tpp()) == 45000 && qRound(p.y() * tpp()) == 45000;
    if (!parked) miscGlobalFunctions::saveOrRestoreFormPosition(*this, QStringLiteral("SET"));
    List1->clear();
    unloaded_ = true;
}

void fixtureList::Form_Resize() {
    const double h = height() * tpp(), w = width() * tpp();
    // Below these sizes the list and button keep their last size, since subtracting the margins
    // would leave little or nothing. Above them, a window 300 pixels high at 20 twips per pixel
    // gives 290, less the button's height and the list's top.
    if (h > 1000 && w > 600) {
        // The menu bar takes its height from the window's inside here.
        List1->resize(px(w - 200), std::max(0, px(h - 200) - cmdLocateFixture->height() - List1->y()));
        cmdLocateFixture->resize(List1->width(), cmdLocateFixture->height());
    }
    // Done at every size, since the button's place depends on where the list ends.
    cmdLocateFixture->move(cmdLocateFixture->x(), List1->y() + List1->height() + px(60));
}

void fixtureList::paintLocateButton() {
    platform::setStyleSheetIfChanged(
        cmdLocateFixture,
        QStringLiteral("QPushButton { background-color: %1; color: %2; }")
            .arg(platform::toQColor(locateColour_).name(), platform::toQColor(0xC0C0C0).name()));
}

// The button's colour doubles as the state: 0x404040 means idle, anything else means locating.
// Colour, caption and findFixtureMode have to change together. The mode is set before the
// programmer is called, so code that asks the service meanwhile gets the new answer.
void fixtureList::cmdLocateFixture_MouseDown() {
    const long current = List1->currentRow();
    if (locateColour_ == 0x404040) {
        locateColour_ = 0xFF;
        cmdLocateFixture->setText(QStringLiteral("Select one Fixture Above"));
        findFixtureMode = true;
        // currentRow is -1 when no row is current, and then nothing is highlighted. Row 4 is
        // passed on as fixture 5.
        if (current >= 0) services::programmer().highLightFixture(current + 1, 0);
    } else {
        locateColour_ = 0x404040;
        cmdLocateFixture->setText(QStringLiteral("Locate Fixture"));
        findFixtureMode = false;
        if (current >= 0) services::programmer().highLightFixture(current + 1, 1);
    }
    paintLocateButton();
}

// Empties the list without saving the window's position, unlike Form_Unload, and takes the locate
// button back to idle without calling the programmer. The rows stay empty until Form_Load runs
// again.
void fixtureList::resetShow() {
    List1->clear();
    unloaded_ = true;
    findFixtureMode = false;
    fixtureListMouseDown = false;
    locateColour_ = 0x404040;
    cmdLocateFixture->setText(QStringLiteral("Locate Fixture"));
    paintLocateButton();
}

void fixtureList::clearAllSelected() {
    for (int r = 1; r < List1->count(); ++r)
        List1->item(r)->setSelected(false);
}

// Hides the window as well as searching. Names are compared without surrounding spaces, and of two
// equal names the lower fixture number is returned.
long fixtureList::returnFixtureNumber(const QString& name) {
    setVisible(false);
    const QString wanted = name.trimmed();
    for (int r = 0; r < List1->count(); ++r)
        if (List1->item(r)->text().trimmed() == wanted) return r + 1;
    return 1;
}

void fixtureList::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    Form_Resize();
}

// A right press opens the main window's group menu at the cursor, provided both exist. The base
// class still gets every press.
void fixtureList::mousePressEvent(QMouseEvent* e) {
    if (e->button() == Qt::RightButton && Main::exists() && Main::instance().groupselect)
        Main::instance().groupselect->popup(e->globalPosition().toPoint());
    QWidget::mousePressEvent(e);
}

// Keys pressed here act as if the main window had the focus. The base class is not called, so
// without a main window the key does nothing.
void fixtureList::keyPressEvent(QKeyEvent* e) {
    if (Main::exists())
        Main::instance().Form_KeyDown(patchkeys::keyCodeOf(e), patchkeys::shiftOf(e->modifiers()));
}

void fixtureList::keyReleaseEvent(QKeyEvent* e) {
    if (Main::exists())
        Main::instance().Form_KeyUp(patchkeys::keyCodeOf(e), patchkeys::shiftOf(e->modifiers()));
}
