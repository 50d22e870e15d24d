#include "shell/frmTop.h"

#include "core/CoreSeams.h"
#include "core/Main.h"
#include "core/MidiService.h"
#include "core/miscGlobalFunctions.h"
#include "core/services/AppShell.h"
#include "patch/fixture.h"
#include "platform/Colour.h"
#include "platform/ProgramFolder.h"
#include "platform/Twips.h"

#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>

namespace {

frmTop* theBar = nullptr;

double tpp() {
    return platform::screenTwipsPerPixelX();
}
int px(double twips) {
    return int(twips / tpp() + 0.5);
}
QSizeF screenTwips() {
    QScreen* s = QGuiApplication::primaryScreen();
    const QRect g = s ? s->geometry() : QRect(0, 0, 1024, 768);
    return QSizeF(g.width() * tpp(), g.height() * tpp());
}
// Inside the frame a window's sub-window is what is placed.
QWidget* placed(QWidget* w) {
    return w->parentWidget() ? w->parentWidget() : w;
}
void setTheme(QPushButton* b, int colour) {
    QPalette p = b->palette();
    p.setColor(QPalette::Button, platform::toQColor(colour));
    p.setColor(QPalette::ButtonText, colour == 0xFF0000 ? Qt::white : Qt::black);
    b->setPalette(p);
    b->setAutoFillBackground(true);
}

} // namespace

frmTop& frmTop::instance() {
    if (!theBar) {
        theBar = new frmTop;
        theBar->Form_Load();
    }
    return *theBar;
}

frmTop::frmTop() : QWidget(nullptr) {
    setObjectName(QStringLiteral("frmTop"));
    setWindowFlags(Qt::FramelessWindowHint);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::black);
    setPalette(pal);
    setAutoFillBackground(true);
    resize(px(14760), px(1110));

    QFont big(QStringLiteral("Arial"), 12);
    big.setBold(true);
    cmdPlaybackMode = new QPushButton(QStringLiteral("Playback Mode"), this);
    cmdPlaybackMode->setToolTip(QStringLiteral("Show sceen that shows the programmed buttons"));
    cmdPlaybackMode->setGeometry(px(30), px(45), px(7455), px(450));
    cmdProgramingMode = new QPushButton(QStringLiteral("Programming Mode"), this);
    cmdProgramingMode->setToolTip(
        QStringLiteral("Go to screen that allows the programming of a button or live scene manipulation"));
    cmdProgramingMode->setGeometry(px(7530), px(60), px(7185), px(450));
    for (QPushButton* b : {cmdPlaybackMode, cmdProgramingMode}) {
        b->setFont(big);
        setTheme(b, 0x808080);
    }
    connect(cmdPlaybackMode, &QPushButton::clicked, this, [this] { cmdPlaybackMode_Click(); });
    connect(cmdProgramingMode, &QPushButton::clicked, this, [this] { cmdProgramingMode_Click(); });

    struct Command {
        int index;
        int left, width;
        const char* caption;
        const char* tip;
    };
    for (const Command& c :
         {Command{0, 45, 780, "Close", "Close Program"}, Command{1, 2355, 780, "Tools", "Tools"}}) {
        auto* b = new QPushButton(QLatin1String(c.caption), this);
        b->setObjectName(QStringLiteral("cmdTop%1").arg(c.index));
        b->setToolTip(QLatin1String(c.tip));
        b->setGeometry(px(c.left), px(555), px(c.width), px(450));
        setTheme(b, 0x404040);
        const int index = c.index;
        connect(b, &QPushButton::clicked, this, [this, index] { cmdTop_Click(index); });
        cmdTop[size_t(c.index)] = b;
    }
}

void frmTop::Form_Load() {
    const QSizeF screen = screenTwips();
    const bool console = miscGlobalFunctions::readIniValue(
                             miscGlobalFunctions::settingsFile(), QStringLiteral("InterfaceType"),
                             QStringLiteral("oneConsole"), QStringLiteral("False"))
                             .compare(QLatin1String("True"), Qt::CaseInsensitive) == 0;
    const double height = console ? 0.14 * screen.height() : 1110;
    placed(this)->setGeometry(0, 0, px(0.995 * screen.width()), px(height));
    const int modeHeight = px(0.42 * height);
    cmdPlaybackMode->setGeometry(cmdPlaybackMode->x(), cmdPlaybackMode->y(), px(screen.width() / 2 - 200),
                                 modeHeight);
    cmdProgramingMode->setGeometry(px(screen.width() / 2), cmdProgramingMode->y(),
                                   px(screen.width() / 2 - 200), modeHeight);
    for (QPushButton* b : cmdTop)
        if (b) b->setGeometry(b->x(), cmdPlaybackMode->y() + modeHeight + px(40), b->width(), modeHeight);
}

bool frmTop::getDualMode() const {
    if (QGuiApplication::screens().size() < 2) return false;
    return miscGlobalFunctions::readIniValue(miscGlobalFunctions::settingsFile(), QStringLiteral("DualView"),
                                             QStringLiteral("Enabled"), QStringLiteral("False"))
               .compare(QLatin1String("True"), Qt::CaseInsensitive) == 0;
}

void frmTop::setModeColours(bool programming) {
    setTheme(cmdProgramingMode, programming ? 0xFF0000 : 0x808080);
    setTheme(cmdPlaybackMode, programming ? 0x808080 : 0xFF0000);
}

void frmTop::cmdPlaybackMode_Click() {
    const bool dual = getDualMode();
    if (!dual)
        if (auto& hide = seams::showCore().unloadWindow) hide(seams::win::stagePlot);
    setModeColours(false);
    programingMode = dual;
}

void frmTop::cmdProgramingMode_Click() {
    if (!cmdProgramingMode->isEnabled()) return;
    auto& core = seams::showCore();
    if (core.showWindow) core.showWindow(seams::win::stagePlot);
    setModeColours(true);
    if (core.unloadWindow) core.unloadWindow(seams::win::fixtureList);
    programingMode = true;
}

void frmTop::cmdTop_Click(int index) {
    if (index == 0) {
        Main::instance().closeProgram(true, QString());
    } else if (index == 1) {
        if (Main::popupMenu) Main::popupMenu(Main::instance().Prefrences);
    }
}

void frmTop::switchMyDualMode() {
    if (getDualMode()) return; // the two-display layout needs the button screen
    const QSizeF screen = screenTwips();
    QWidget* plot = placed(&fixture::instance());
    plot->resize(plot->width(), px(0.5 * screen.height()));
    if (Main::exists()) {
        QWidget* console = placed(&Main::instance());
        console->move(console->x(), plot->y() + plot->height() + px(100));
    }
}

void frmTop::setSaveControlsEnabled(bool enable) {
    // "Tools" is one of the bar's save, patch and delete buttons.
    if (cmdTop[1]) cmdTop[1]->setEnabled(enable);
}

namespace {

class Service final : public services::AppShell {
  public:
    // The wing flag is kept by the MIDI service: it sees the wing arrive and leave.
    bool quillonControlWing() override { return services::midi().quillonControlWing(); }
    void setQuillonControlWing(bool on) override { services::midi().setQuillonControlWing(on); }
    void cmdProgramingMode_Click() override { frmTop::instance().cmdProgramingMode_Click(); }
};

} // namespace

services::AppShell& frmTop::service() {
    static Service s;
    return s;
}

void frmTop::installSeams() {
    auto& core = seams::showCore();
    core.programmingMode = [] { instance().cmdProgramingMode_Click(); };
    core.playbackMode = [] { instance().cmdPlaybackMode_Click(); };
    core.dualMode = [] { return instance().getDualMode(); };
    core.switchMyDualMode = [] { instance().switchMyDualMode(); };
    core.setProgrammingModeEnabled = [](bool on) { instance().cmdProgramingMode->setEnabled(on); };
    core.setSaveControlsEnabled = [](bool on) { instance().setSaveControlsEnabled(on); };
    core.topBarTwips = [] {
        QWidget* bar = placed(&instance());
        return QRect(int(bar->x() * tpp()), int(bar->y() * tpp()), int(bar->width() * tpp()),
                     int(bar->height() * tpp()));
    };
    auto& midi = seams::midiReceivers();
    midi.programingMode = [] { return instance().programingMode; };
    midi.cmdProgramingMode_Click = [] { instance().cmdProgramingMode_Click(); };
}
