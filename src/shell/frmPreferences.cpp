/*
 * Builds and runs the Preferences window: eight pages of settings, one visible at a time, whose
 * controls write to the settings file or call a service as soon as they are used, so there is
 * nothing to confirm or cancel at the end. build() makes the controls and their connections once.
 * showPage() switches pages and calls loadPage(), which fills the controls from the settings file
 * and the running services while their signals are blocked. The DMX handlers share one chosen
 * interface, remembered by serial number and looked up again at each use, because applying a
 * universe or detecting hardware closes and reopens the interfaces.
 */
#include "shell/frmPreferences.h"

#include "core/ErrorReport.h"
#include "core/Formontop.h"
#include "core/Main.h"
#include "core/MidiService.h"
#include "core/UserModes.h"
#include "core/miscGlobalFunctions.h"
#include "core/services/AppShell.h"
#include "core/services/ButtonAutomation.h"
#include "core/services/ButtonScreen.h"
#include "core/services/MediaPlayer.h"
#include "core/services/PaletteWindow.h"
#include "core/services/PlaybackFrame.h"
#include "dmxio/DmxMain.h"
#include "dmxio/clsArtNet.h"
#include "dmxio/clsKestromDongle.h"
#include "dmxio/frmDmxTiming.h"
#include "platform/Colour.h"
#include "platform/Dialogs.h"
#include "platform/Error.h"
#include "platform/Files.h"
#include "platform/ProgramFolder.h"
#include "platform/Twips.h"
#include "playback/frame/frmPlayBackManager.h"
#include "shell/TopBarGeometry.h"
#include "shell/frmTop.h"

#include "buttons/frmSequenceShortcuts.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QGuiApplication>
#include <QHostAddress>
#include <QImageReader>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QSlider>
#include <QSpinBox>
#include <QTextBlockFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <cmath>
#include <functional>

using topbar::px;

// Weak, because the window deletes itself after closing. The pointer then reads as null without
// being reset.
QPointer<frmPreferences> frmPreferences::open_;

namespace {

// Colours here carry red in the lowest byte and blue in the highest: orange, 0x0080FF, is red 255,
// green 128, blue 0. Pass them through platform::toQColor before giving them to Qt.
constexpr int green = 0x008000;
constexpr int silver = 0xC0C0C0;
constexpr int orange = 0x0080FF;
constexpr int red = 0x0000FF;
constexpr int black = 0x000000;

// A picture that a click acts on.
class ClickablePicture : public QLabel {
  public:
    using QLabel::QLabel;
    // May be left empty; the release handler tests it before calling.
    std::function<void()> clicked;

  protected:
    // Acts on release, and only with the pointer still over the picture, so dragging off before
    // letting go cancels the click.
    void mouseReleaseEvent(QMouseEvent* e) override {
        if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()) && clicked) clicked();
    }
};

QString ini() {
    return miscGlobalFunctions::settingsFile();
}
QString readIni(const char* section, const char* key, const char* def) {
    return miscGlobalFunctions::readIniValue(ini(), QLatin1String(section), QLatin1String(key),
                                             QLatin1String(def));
}
void writeIni(const char* section, const char* key, const QString& value) {
    miscGlobalFunctions::writeIniValue(ini(), QLatin1String(section), QLatin1String(key), value);
}
// loadPage compares with exactly "True", so any other spelling would load as off. The video
// settings use "1" and "0" instead; the writer and the reader of a key have to agree on the form.
QString trueFalse(bool on) {
    return on ? QStringLiteral("True") : QStringLiteral("False");
}

// The caption is more than a label: applyRefreshRate finds the interval again by comparing it with
// the text of the current row.
struct Rate {
    const char* caption;
    int intervalMs;
};
// Each caption must equal 1000 / intervalMs rounded to a whole number, followed by " Hz", because
// the constructor computes that text to find the running rate. For 37 ms, 1000 / 37 is 27.03 and
// gives "27 Hz"; for 33 ms, 30.3 gives "30 Hz".
constexpr Rate rates[] = {{"20 Hz", 50}, {"25 Hz", 40}, {"27 Hz", 37},
                          {"30 Hz", 33}, {"33 Hz", 30}, {"40 Hz", 25}};

// The leading digits' value of a text (with an optional fraction), as the
// port box reads it; 0 when it starts with no digit.
double leadingNumber(const QString& text) {
    // The scan stops at the first character that is neither a digit nor the first point: "8080abc"
    // gives 8080, "80.5.1" gives 80.5. "-5" stops at once, and the empty text converts to 0.
    const QString t = text.trimmed();
    int n = 0;
    while (n < t.size() &&
           (t[n].isDigit() || (t[n] == QLatin1Char('.') && !t.left(n).contains(QLatin1Char('.')))))
        ++n;
    return t.left(n).toDouble();
}

// A text that does not parse as an IP address counts as not loopback, so showLanWarning shows the
// warning in case of doubt.
bool isLoopback(const QString& address) {
    const QHostAddress a(address.trimmed());
    return !a.isNull() && a.isLoopback();
}

QLabel* orangeLabel(const QString& text, QWidget* parent) {
    auto* l = new QLabel(text, parent);
    QFont f(QStringLiteral("Arial"));
    f.setPointSizeF(9.75);
    f.setBold(true);
    l->setFont(f);
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, platform::toQColor(orange));
    l->setPalette(p);
    return l;
}

// The pages are black, so the default dark text of labels, check boxes and radio buttons would be
// hard to see on them.
void whiteText(QWidget* w) {
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, Qt::white);
    w->setPalette(p);
}

} // namespace

// Replaces an open window by a new one. close() runs closeEvent, which keeps a half-entered port
// and the window position, but the deletion it requests is deferred, so the old window is deleted
// here at once. For that reason this must not be called from one of the old window's own handlers.
frmPreferences* frmPreferences::open() {
    if (open_) {
        open_->close();
        delete open_.data();
    }
    auto* w = new frmPreferences;
    open_ = w;
    // Its designed place in the frame, below the top bar at the left.
    const QWidget* area = frmPlayBackManager::instance().mdiArea()->viewport();
    // The window is a top-level one and needs screen coordinates, so the place inside the frame's
    // viewport is mapped to global ones.
    w->move(area->mapToGlobal(QPoint(topbar::px(1380), topbar::pxY(5130))));
    w->show();
    Formontop::setFormOnTop(*w, Formontop::HWND_TOPMOST);
    return w;
}

// Null when no window exists. Just after a close it can still return the closed window, until the
// event loop has deleted it.
frmPreferences* frmPreferences::current() {
    return open_.data();
}

frmPreferences::frmPreferences() {
    setObjectName(QStringLiteral("Options"));
    setWindowTitle(QStringLiteral("Preferences"));
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setAttribute(Qt::WA_DeleteOnClose);
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, platform::toQColor(0x404040));
    setPalette(p);
    // Sizes and positions in this window are given in twips and converted by px(), so new controls
    // should be laid out in the same unit.
    setFixedSize(px(4860), px(4755));
    // Has to come before the lists are filled and a page is shown, since it creates the controls
    // they use.
    build();

    // Opening: the rates with the running one ticked, the modes with the one
    // in force, then the Password page. Nothing here acts.
    {
        // Ticking an item emits itemChanged, whose handler would otherwise run for the rows being
        // set up here.
        const QSignalBlocker block(List1);
        const int interval = services::playbackFrame().tickInterval();
        // An interval of 40 ms gives "25 Hz" and ticks that row. An interval matching no table
        // entry, such as 20 ms (50 Hz), leaves every row unticked. Zero or less gives an empty
        // text, which also avoids dividing by zero.
        const QString running =
            interval > 0 ? QStringLiteral("%1 Hz").arg(std::nearbyint(1000.0 / interval)) : QString();
        for (const Rate& r : rates) {
            auto* item = new QListWidgetItem(QLatin1String(r.caption), List1);
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            const bool on = item->text() == running;
            item->setCheckState(on ? Qt::Checked : Qt::Unchecked);
            if (on) List1->setCurrentItem(item);
        }
    }
    {
        const QSignalBlocker block(cmbSelectMode);
        cmbSelectMode->addItems({usermodes::programmerUser, usermodes::userOnly, usermodes::playbackOnly});
        // While the main window exists its mode in force is shown; otherwise readUserMode supplies
        // it.
        cmbSelectMode->setCurrentText(Main::exists() ? Main::instance().userMode : usermodes::readUserMode());
    }
    showPage(password);
}

// Runs once, from the constructor. Each control is a child of its page's frame, so hiding the
// frame hides the page, and Qt deletes everything with the window. Stored values are not read
// here; that is loadPage's part, so a page is up to date each time it is shown.
void frmPreferences::build() {
    // row selects the upper (0) or lower (1) line of buttons; left is the horizontal place in
    // twips.
    struct PageButton {
        Page page;
        const char* name;
        const char* caption;
        int row, left;
    };
    // Every Page value below pageCount needs an entry, because showPage walks all pageCount slots
    // and uses the button and frame in each. The order is free, since the slots are indexed by
    // page.
    const PageButton buttons[] = {{password, "cmdPassword", "Password", 0, 210},
                                  {dmxRefresh, "cmdDmxRefresh", "DMXRefresh", 0, 1350},
                                  {advanced, "cmdStartFile", "Advanced", 0, 2490},
                                  {midi, "cmdMidi", "MIDI Settings", 0, 3630},
                                  {video, "cmdVideoPlayback", "Video Playback", 1, 225},
                                  {hardware, "cmdHardware", "DMX Out", 1, 1350},
                                  {dualView, "cmdDualView", "Dual View", 1, 2490},
                                  {webServer, "cmdRemote", "Web Server", 1, 3630}};
    for (const PageButton& b : buttons) {
        auto* button = new QPushButton(QLatin1String(b.caption), this);
        button->setObjectName(QLatin1String(b.name));
        button->setGeometry(px(b.left), px(b.row ? 570 : 135), px(1140), px(390));
        QFont small = button->font();
        small.setPointSizeF(7.5);
        button->setFont(small);
        // Copied so that the lambda holds the value itself: the table is a local array and is gone
        // when the button is clicked.
        const Page page = b.page;
        connect(button, &QPushButton::clicked, this, [this, page] { showPage(page); });
        pageButtons[size_t(page)] = button;
        auto* frame = new QFrame(this);
        frame->setAutoFillBackground(true);
        QPalette fp = frame->palette();
        fp.setColor(QPalette::Window, Qt::black);
        frame->setPalette(fp);
        // All frames share this rectangle, one behind the other, and stay hidden until showPage
        // picks one.
        frame->setGeometry(px(450), px(1035), px(3960), px(3100));
        frame->hide();
        pages[size_t(page)] = frame;
    }
    cmdDone = new QPushButton(QStringLiteral("Done"), this);
    cmdDone->setObjectName(QStringLiteral("cmdDone"));
    QFont done(QStringLiteral("Arial"));
    done.setPointSize(12);
    done.setBold(true);
    cmdDone->setFont(done);
    cmdDone->setGeometry(px(510), px(4185), px(3810), px(450));
    // Done only closes. The settings have already taken effect or been stored, so closing by the
    // title bar comes to the same.
    connect(cmdDone, &QPushButton::clicked, this, &QWidget::close);

    const int w = px(3960);
    auto row = [](int twips) { return px(twips); };

    // Password
    QFrame* f = pages[password];
    orangeLabel(QStringLiteral("Usermode And Password "), f)->setGeometry(px(120), row(60), w, px(300));
    cmbSelectMode = new QComboBox(f);
    cmbSelectMode->setGeometry(px(120), row(420), px(2000), px(360));
    // activated is emitted only for a choice by the user, not for setCurrentText, so filling the
    // box does not change the mode.
    connect(cmbSelectMode, &QComboBox::activated, this, [this](int i) { chooseUserMode(i); });
    cmdChangePassword = new QPushButton(QStringLiteral("Change Password"), f);
    cmdChangePassword->setGeometry(px(2220), row(420), px(1620), px(360));
    connect(cmdChangePassword, &QPushButton::clicked, this, [this] { changePassword(); });
    auto* explain = new QLabel(
        QStringLiteral(
            "In \"User Only\" mode the save option will be disabled. This will eliminate the "
            "possibilty for a user to save changes to the configuration or sequences. User mode is "
            "recomended where the programer will not be running the software."),
        f);
    explain->setWordWrap(true);
    whiteText(explain);
    explain->setGeometry(px(120), row(900), w - px(240), px(1800));

    // DMXRefresh
    f = pages[dmxRefresh];
    orangeLabel(QStringLiteral("DMX Refresh Rate"), f)->setGeometry(px(120), row(60), w, px(300));
    List1 = new QListWidget(f);
    QFont big(QStringLiteral("Arial"));
    big.setPointSizeF(20.25);
    big.setBold(true);
    List1->setFont(big);
    List1->setGeometry(px(120), row(420), px(2400), px(2550));
    // Makes the check boxes behave like radio buttons. Ticking one row unticks the others under a
    // blocker, as each untick would emit itemChanged again; an untick by itself returns at once.
    // The rate is not set here but in the itemClicked handler below.
    connect(List1, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
        if (item->checkState() != Qt::Checked) return;
        const QSignalBlocker block(List1);
        for (int i = 0; i < List1->count(); ++i)
            if (List1->item(i) != item) List1->item(i)->setCheckState(Qt::Unchecked);
        List1->setCurrentItem(item);
    });
    connect(List1, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        List1->setCurrentItem(item);
        applyRefreshRate();
    });
    // The second of two timing buttons; the first sits on the DMX Out page. Both get their colour
    // and their connection there, so this one must be created before that section runs.
    cmdSetDMXTiming[1] = new QPushButton(QStringLiteral("DMX time"), f);
    cmdSetDMXTiming[1]->setGeometry(px(2700), row(420), px(1100), px(750));

    // Advanced
    f = pages[advanced];
    orangeLabel(QStringLiteral("Enable Embeded Presets"), f)->setGeometry(px(120), row(60), w, px(300));
    optEmbedPresets[0] = new QRadioButton(QStringLiteral("Embed Only Position Presets"), f);
    optEmbedPresets[1] = new QRadioButton(QStringLiteral("Embed ALL Presets (Advanced)"), f);
    for (int i = 0; i < 2; ++i) {
        whiteText(optEmbedPresets[size_t(i)]);
        optEmbedPresets[size_t(i)]->setGeometry(px(120), row(420 + 360 * i), w - px(240), px(330));
        // The button's index is the stored mode: 0 for position presets only, 1 for all. loadPage
        // compares the same index with the stored value, so the order of the two buttons must not
        // change.
        connect(optEmbedPresets[size_t(i)], &QRadioButton::clicked, this,
                [i] { miscGlobalFunctions::setPresetEmbedMode(i); });
    }
    chkTrackingMode = new QCheckBox(QStringLiteral("Enable Pan and Tilt Tracking Mode"), f);
    whiteText(chkTrackingMode);
    chkTrackingMode->setGeometry(px(120), row(1260), w - px(240), px(330));
    // Stays hidden until loadPage shows it on entering the Advanced page.
    chkTrackingMode->hide();
    connect(chkTrackingMode, &QCheckBox::clicked, this, [](bool on) {
        miscGlobalFunctions::setTrackingEnabled(on ? QStringLiteral("1") : QStringLiteral("0"));
    });
    orangeLabel(QStringLiteral("Playback/Fixture/Palettes Background"), f)
        ->setGeometry(px(120), row(1620), w - px(240), px(300));
    auto* picture = new ClickablePicture(f);
    picture->setObjectName(QStringLiteral("imgBackground"));
    // The picture is stretched to the box, whatever its proportions.
    picture->setScaledContents(true);
    picture->setCursor(Qt::PointingHandCursor);
    picture->setFrameShape(QFrame::Box);
    picture->setStyleSheet(QStringLiteral("background:#202020; color:#808080"));
    picture->setToolTip(QStringLiteral("Click Here to Change Background picture For Playback, Fixturelayout, "
                                       "and Palettes Windows"));
    picture->setGeometry(px(120), row(1950), px(3525), px(760));
    // A plain callback instead of a signal, since ClickablePicture declares no Q_OBJECT.
    picture->clicked = [this] { chooseBackgroundPicture(); };
    imgBackground = picture;
    cmdResetToDefault = new QPushButton(QStringLiteral("Reset To Default Background"), f);
    cmdResetToDefault->setObjectName(QStringLiteral("cmdResetToDefault"));
    cmdResetToDefault->setGeometry(px(120), row(2750), px(3525), px(330));
    connect(cmdResetToDefault, &QPushButton::clicked, this, [this] { resetToDefaultBackground(); });

    // MIDI Settings
    f = pages[midi];
    orangeLabel(QStringLiteral("MIDI Input Settings"), f)->setGeometry(px(120), row(60), w, px(300));
    cmdSelectMidi = new QPushButton(QStringLiteral("Midi In Device List"), f);
    QFont midiFont(QStringLiteral("Arial"));
    midiFont.setPointSize(12);
    midiFont.setBold(true);
    cmdSelectMidi->setFont(midiFont);
    cmdSelectMidi->setGeometry(px(120), row(420), w - px(240), px(500));
    // Empty for now; loadPage fills it with the devices each time the MIDI page is shown.
    midiMenu = new QMenu(cmdSelectMidi);
    cmdSelectMidi->setMenu(midiMenu);

    // Video Playback: where the media output window lies, and the settings
    // the media player reads.
    f = pages[video];
    orangeLabel(QStringLiteral("Video Playback"), f)->setGeometry(px(120), row(0), w, px(300));
    cmdPickScreen = new QPushButton(QStringLiteral("Pick Screen To Output"), f);
    cmdPickScreen->setGeometry(px(120), row(330), w - px(240), px(360));
    connect(cmdPickScreen, &QPushButton::clicked, this, [this] { pickOutputScreen(); });
    // The three arrays run in the same order: 0 left, 1 top, 2 width, 3 height. videoBoxEntered
    // receives the index and keeps arrays in that order too, so a change here has to be made there
    // as well.
    const char* captions[] = {"Left/Right", "Up/Down", "Output Width", "Output Heigth"};
    // Addresses of the member pointers, so that the loop can store each new widget in its member.
    QSlider** sliders[] = {&sldrHPosition, &sldrVposition, &sldrHSize, &sldrVSize};
    QLineEdit** boxes[] = {&txtLeft, &txtTop, &txtWidth, &txtHeight};
    for (int i = 0; i < 4; ++i) {
        const int y = 780 + i * 390;
        auto* l = new QLabel(QLatin1String(captions[i]), f);
        whiteText(l);
        l->setObjectName(QStringLiteral("lblVideoCoordinates%1").arg(i));
        l->setGeometry(px(120), row(y), px(1260), px(330));
        auto* slider = new QSlider(Qt::Horizontal, f);
        slider->setGeometry(px(1400), row(y), px(1740), px(330));
        // valueChanged also fires when code moves the slider, so loadPage and videoBoxEntered
        // block it around setValue.
        connect(slider, &QSlider::valueChanged, this, [this] { applyVideoWindowPlacement(); });
        *sliders[i] = slider;
        auto* box = new QLineEdit(QStringLiteral("1000"), f);
        box->setAlignment(Qt::AlignCenter);
        box->setMaxLength(4);
        box->setGeometry(px(3200), row(y), px(640), px(330));
        // Only Enter applies a typed value; leaving the box does not. The index tells the handler
        // which of the four was entered.
        connect(box, &QLineEdit::returnPressed, this, [this, i] { videoBoxEntered(i); });
        *boxes[i] = box;
    }
    chkShowVideoPreview = new QCheckBox(QStringLiteral("Video Preview"), f);
    chkHD = new QCheckBox(QStringLiteral("HD"), f);
    chkHD->setToolTip(
        QStringLiteral("Switch To HD Output ( IMPORTANT this will require proper video card and processor)"));
    chkVideoIn = new QCheckBox(QStringLiteral("VideoIn (beta)"), f);
    const int boxesTop = 780 + 4 * 390;
    chkShowVideoPreview->setGeometry(px(120), row(boxesTop), px(1800), px(330));
    chkHD->setGeometry(px(2040), row(boxesTop), px(1800), px(330));
    chkVideoIn->setGeometry(px(120), row(boxesTop + 390), w - px(240), px(330));
    for (QCheckBox* c : {chkShowVideoPreview, chkHD, chkVideoIn})
        whiteText(c);
    // The state is written before the player is called, since the call passes no argument and the
    // player reads these settings.
    connect(chkShowVideoPreview, &QCheckBox::clicked, this, [](bool on) {
        writeIni("VideoPreview", "State", on ? QStringLiteral("1") : QStringLiteral("0"));
        services::mediaPlayer().showPreviewWindow();
    });
    connect(chkHD, &QCheckBox::clicked, this, [](bool on) {
        writeIni("VideoOutput", "HD", on ? QStringLiteral("1") : QStringLiteral("0"));
        services::mediaPlayer().switchToHD();
    });
    connect(chkVideoIn, &QCheckBox::clicked, this, [](bool on) {
        writeIni("Video", "input", on ? QStringLiteral("1") : QStringLiteral("0"));
        // Switching off only stores the setting; the notice and the search for input devices
        // belong to switching on.
        if (on) {
            platform::msgBox(
                QStringLiteral(" Please note Using this Feature requires at least a 3.5Ghz CPU, and "
                               "accelerated Video Cards, as well as Video Cameras attached to this PC"));
            services::paletteWindow().enumerateInputDevices();
        }
    });

    // DMX Out
    f = pages[hardware];
    orangeLabel(QStringLiteral("Hardware"), f)->setGeometry(px(1000), row(0), px(1500), px(300));
    cmdReDetectHardware = new QPushButton(QStringLiteral("Detect\nDMX"), f);
    cmdReDetectHardware->setGeometry(px(60), row(60), px(795), px(750));
    cmdHardwareList = new QPushButton(QStringLiteral("DMX Hardware List"), f);
    cmdHardwareList->setGeometry(px(900), row(340), px(2130), px(435));
    hardwareMenu = new QMenu(cmdHardwareList);
    cmdHardwareList->setMenu(hardwareMenu);
    // Rebuilt at each opening, because detecting hardware or applying a universe can change the
    // set of interfaces and with it their positions.
    connect(hardwareMenu, &QMenu::aboutToShow, this, [this] { refreshInterfaceList(); });
    cmdSetDMXTiming[0] = new QPushButton(QStringLiteral("DMX\ntime"), f);
    cmdSetDMXTiming[0]->setGeometry(px(3120), row(60), px(750), px(750));
    auto* serialLabel = new QLabel(QStringLiteral("Serial Number"), f);
    whiteText(serialLabel);
    serialLabel->setGeometry(px(120), row(900), px(1500), px(300));
    txtSerialNumber = new QLineEdit(QStringLiteral("000000000"), f);
    txtSerialNumber->setAlignment(Qt::AlignCenter);
    txtSerialNumber->setReadOnly(true);
    txtSerialNumber->setGeometry(px(120), row(1200), px(1500), px(400));
    auto* universeLabel = new QLabel(QStringLiteral("Assigned Universe"), f);
    whiteText(universeLabel);
    universeLabel->setGeometry(px(1800), row(900), px(2100), px(300));
    txtUniverse = new QLineEdit(QStringLiteral("01"), f);
    txtUniverse->setAlignment(Qt::AlignCenter);
    QFont uf(QStringLiteral("Arial"));
    uf.setPointSize(24);
    txtUniverse->setFont(uf);
    txtUniverse->setGeometry(px(1800), row(1200), px(1000), px(600));
    // Serves only for its arrows: its own number is drawn transparent and each step is copied to
    // txtUniverse, the box that applyUniverse reads. A step also turns the Apply button red to
    // mark a number not yet written to the interface; a successful apply turns it black again.
    UdUniverse = new QSpinBox(f);
    UdUniverse->setRange(1, 9999);
    UdUniverse->setGeometry(px(2800), row(1200), px(300), px(600));
    UdUniverse->setButtonSymbols(QAbstractSpinBox::UpDownArrows);
    UdUniverse->setStyleSheet(QStringLiteral("QSpinBox { color: transparent; }"));
    connect(UdUniverse, &QSpinBox::valueChanged, this, [this](int v) {
        txtUniverse->setText(QString::number(v));
        frmTop::setTheme(cmdApply, red);
    });
    cmdApply = new QPushButton(QStringLiteral("Apply Universe\nNumber"), f);
    cmdApply->setGeometry(px(120), row(1860), px(1500), px(500));
    chkEnableArtNet = new QCheckBox(QStringLiteral("Artnet"), f);
    whiteText(chkEnableArtNet);
    chkEnableArtNet->setGeometry(px(1800), row(1860), px(900), px(330));
    lstNetworkCards = new QListWidget(f);
    lstNetworkCards->setGeometry(px(1800), row(2200), px(2000), px(800));
    // Covers buttons of two pages, so it has to follow the creation of them all.
    for (QPushButton* b : {cmdReDetectHardware, cmdHardwareList, cmdSetDMXTiming[0], cmdSetDMXTiming[1]})
        frmTop::setTheme(b, orange);
    frmTop::setTheme(cmdApply, black);
    connect(cmdReDetectHardware, &QPushButton::clicked, this, [this] { redetectHardware(); });
    for (QPushButton* b : cmdSetDMXTiming)
        connect(b, &QPushButton::clicked, this, [this] { showDmxTiming(); });
    connect(cmdApply, &QPushButton::clicked, this, [this] { applyUniverse(); });
    connect(chkEnableArtNet, &QCheckBox::clicked, this, [this](bool on) { artNetClicked(on); });
    connect(lstNetworkCards, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { networkCardClicked(item); });

    // Dual View
    f = pages[dualView];
    orangeLabel(QStringLiteral("Dual View"), f)->setGeometry(px(120), row(60), w, px(300));
    chkDualView = new QCheckBox(QStringLiteral("Enable Dual Monitor View"), f);
    chkConsoleOne = new QCheckBox(QStringLiteral("Console Mode"), f);
    chkConsoleOne->setToolTip(QStringLiteral("Takes effect at the next start of the console"));
    whiteText(chkDualView);
    whiteText(chkConsoleOne);
    chkDualView->setGeometry(px(120), row(420), w - px(240), px(330));
    chkConsoleOne->setGeometry(px(120), row(840), w - px(240), px(330));
    connect(chkDualView, &QCheckBox::clicked, this, [this](bool on) { dualViewClicked(on); });
    // Only stored here; nothing in the running console is switched.
    connect(chkConsoleOne, &QCheckBox::clicked, this,
            [](bool on) { writeIni("InterfaceType", "oneConsole", trueFalse(on)); });

    // Web Server
    f = pages[webServer];
    orangeLabel(QStringLiteral("Web Server"), f)->setGeometry(px(120), row(60), w, px(300));
    auto* portLabel = new QLabel(QStringLiteral("Port"), f);
    whiteText(portLabel);
    portLabel->setGeometry(px(120), row(420), px(900), px(330));
    txtPortNumber = new QLineEdit(f);
    txtPortNumber->setGeometry(px(1100), row(420), px(1000), px(360));
    // A port typed key by key is taken when the entry ends (Enter, another
    // control, the window closed): a number on the way (6553 of 65536) is
    // no port the operator chose. A text put in the box counts at once.
    connect(txtPortNumber, &QLineEdit::textChanged, this, [this](const QString& t) {
        // Typing sets the modified flag and setText clears it, which is how the two kinds of
        // change are told apart.
        if (!txtPortNumber->isModified()) portEdited(t);
    });
    connect(txtPortNumber, &QLineEdit::editingFinished, this, [this] { portEntered(); });
    auto* bindLabel = new QLabel(QStringLiteral("Listen on"), f);
    whiteText(bindLabel);
    bindLabel->setGeometry(px(120), row(840), px(900), px(330));
    txtBindAddress = new QLineEdit(f);
    txtBindAddress->setGeometry(px(1100), row(840), px(1800), px(360));
    connect(txtBindAddress, &QLineEdit::editingFinished, this, [this] { bindAddressEdited(); });
    lblLanWarning = new QLabel(
        QStringLiteral("Warning: every computer on this network can reach the remote at this address."), f);
    lblLanWarning->setWordWrap(true);
    QPalette warn = lblLanWarning->palette();
    warn.setColor(QPalette::WindowText, platform::toQColor(0x00C0FF));
    lblLanWarning->setPalette(warn);
    lblLanWarning->setGeometry(px(120), row(1230), w - px(240), px(600));
    chkEnableWebServer = new QCheckBox(QStringLiteral("Enable Web Server"), f);
    whiteText(chkEnableWebServer);
    chkEnableWebServer->setGeometry(px(120), row(1860), w - px(240), px(330));
    connect(chkEnableWebServer, &QCheckBox::clicked, this, [this](bool on) { webServerClicked(on); });
    lblWebAdress = new AddressBox(f);
    lblWebAdress->setObjectName(QStringLiteral("lblWebAdress"));
    lblWebAdress->setGeometry(px(120), row(2280), w - px(240), px(780));
}

// Sets up a frameless, read-only text box that looks like a label. Wrapping may break anywhere,
// because an address has no spaces to break at. The vertical scroll bar is left for a text that
// does not fit even in the smallest font.
AddressBox::AddressBox(QWidget* parent) : QTextEdit(parent) {
    setReadOnly(true);
    setFrameShape(QFrame::NoFrame);
    setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QFont bold(QStringLiteral("Arial"));
    bold.setPointSizeF(12);
    bold.setBold(true);
    setFont(bold);
    setStyleSheet(QStringLiteral("QTextEdit{background:transparent;color:white;}"));
}

// Centres the text again each time, across the whole document, and then chooses the font size. It
// hides QTextEdit's own setText, which is not virtual, so a call through a QTextEdit pointer would
// do neither.
void AddressBox::setText(const QString& text) {
    setPlainText(text);
    QTextCursor all(document());
    all.select(QTextCursor::Document);
    QTextBlockFormat centred;
    centred.setAlignment(Qt::AlignHCenter);
    all.mergeBlockFormat(centred);
    fitText();
}

// A new width wraps the text differently and a new height leaves other room, so the font size is
// chosen again.
void AddressBox::resizeEvent(QResizeEvent* e) {
    QTextEdit::resizeEvent(e);
    fitText();
}

void AddressBox::fitText() {
    // A long address (its token is 64 characters) takes a smaller font, down
    // to 6 points, rather than hiding its end.
    QFont f = font();
    // Starts from 12 points at each call, so that a shorter text or a larger box gets the bigger
    // font back. It then falls by half a point at a time, at most thirteen sizes, which guarantees
    // the loop ends.
    f.setPointSizeF(12);
    for (;;) {
        document()->setDefaultFont(f);
        // The width has to be set before the height is measured, since the height depends on where
        // the lines wrap.
        document()->setTextWidth(viewport()->width());
        if (document()->size().height() <= viewport()->height() || f.pointSizeF() <= 6) break;
        f.setPointSizeF(f.pointSizeF() - 0.5);
    }
}

// A port typed but not yet finished is taken first, so that closing the window does not lose it.
// The position is then saved while the window still has it.
void frmPreferences::closeEvent(QCloseEvent* e) {
    if (txtPortNumber->isModified()) portEntered();
    miscGlobalFunctions::saveOrRestoreFormPosition(*this, QStringLiteral("SET"));
    QWidget::closeEvent(e);
}

// Hides every page and then shows and loads the given one. It also serves as a refresh: handlers
// call it for the page already on show after they have changed what it displays. pageCount is no
// valid argument, as it would index past the arrays.
void frmPreferences::showPage(Page page) {
    for (size_t k = 0; k < pageCount; ++k) {
        frmTop::setTheme(pageButtons[k], silver);
        pages[k]->hide();
    }
    frmTop::setTheme(pageButtons[size_t(page)], green);
    pages[size_t(page)]->show();
    shown_ = page;
    loadPage(page);
}

void frmPreferences::loadPage(Page page) {
    switch (page) {
    case password:
        break;
    case dmxRefresh:
    case hardware:
        refreshInterfaceList();
        // Positions count from 1. Entering either DMX page therefore selects the first interface
        // again, even if another had been picked, so that the timing buttons have one to work on.
        // With no interface open the earlier selection is left as it was.
        if (!hardwareMenu->actions().isEmpty()) chooseInterface(1);
        if (page == hardware) {
            fillNetworkCards();
            const QSignalBlocker block(chkEnableArtNet);
            chkEnableArtNet->setChecked(readIni("ArtNet", "Enabled", "False") == QLatin1String("True"));
        }
        break;
    case advanced: {
        const int mode = miscGlobalFunctions::getPresetEmbedMode();
        for (int i = 0; i < 2; ++i) {
            const QSignalBlocker block(optEmbedPresets[size_t(i)]);
            // An exclusive radio button that is checked refuses to be unchecked by code. Lifting
            // the rule for a moment lets both be set from the stored mode, and lets both end up
            // clear if the mode is neither 0 nor 1.
            optEmbedPresets[size_t(i)]->setAutoExclusive(false);
            optEmbedPresets[size_t(i)]->setChecked(i == mode);
            optEmbedPresets[size_t(i)]->setAutoExclusive(true);
        }
        const QSignalBlocker block(chkTrackingMode);
        chkTrackingMode->show();
        chkTrackingMode->setChecked(miscGlobalFunctions::getTrackingEnabled() == QLatin1String("1"));
        showBackgroundPreview();
        break;
    }
    case midi: {
        // An exception from the MIDI service is swallowed: the page still opens, with the entries
        // made so far.
        try {
            midiMenu->clear();
            const QString stored = readIni("Midi Input Device", "Device Name", "");
            QStringList devices = services::midi().deviceList();
            const QString disable = QStringLiteral("Disable MIDI Input");
            // Taken out wherever the service may have listed it and put in front, so the entry
            // appears exactly once and first.
            devices.removeAll(disable);
            devices.prepend(disable);
            for (const QString& d : devices) {
                connect(midiMenu->addAction(d), &QAction::triggered, this,
                        [this, d] { chooseMidiDevice(d); });
                // The button takes the stored name only when that device is present; otherwise it
                // keeps the caption it had.
                if (d == stored) cmdSelectMidi->setText(d);
            }
        } catch (const std::exception&) {
        }
        break;
    }
    case video: {
        // Without the blockers on the sliders, each setMaximum or setValue below could call
        // applyVideoWindowPlacement and move the output window to a rectangle mixed from old and
        // new values.
        const QSignalBlocker a(chkShowVideoPreview), b(chkHD), c(chkVideoIn), d(sldrHPosition),
            e(sldrVposition), g(sldrHSize), h(sldrVSize);
        try {
            // The sliders run over the screen in twips, the boxes show pixels.
            const QRect place = services::mediaPlayer().outputPlacement();
            const double tx = platform::screenTwipsPerPixelX(), ty = platform::screenTwipsPerPixelY();
            QScreen* sc = screen() ? screen() : QGuiApplication::primaryScreen();
            const QSize desk = sc ? sc->size() : QSize(1024, 768);
            // The maximum comes before the value, because a slider cuts its value to its range,
            // which is 0 to 99 at first. At 15 twips per pixel a screen 1920 wide gives a maximum
            // of 28800, and a left edge of 300 pixels a value of 4500.
            sldrHPosition->setMaximum(int(desk.width() * tx));
            sldrHSize->setMaximum(int(desk.width() * tx));
            sldrVposition->setMaximum(int(desk.height() * ty));
            sldrVSize->setMaximum(int(desk.height() * ty));
            sldrHPosition->setValue(int(place.left() * tx));
            sldrHSize->setValue(int(place.width() * tx));
            sldrVposition->setValue(int(place.top() * ty));
            sldrVSize->setValue(int(place.height() * ty));
            txtLeft->setText(QString::number(place.left()));
            txtTop->setText(QString::number(place.top()));
            txtWidth->setText(QString::number(place.width()));
            txtHeight->setText(QString::number(place.height()));
        } catch (const std::exception& ex) {
            platform::msgBox(QStringLiteral("Error Showing Video Window Position: ") +
                             QString::fromUtf8(ex.what()));
        }
        chkShowVideoPreview->setChecked(readIni("VideoPreview", "State", "1") == QLatin1String("1"));
        chkHD->setChecked(readIni("VideoOutput", "HD", "0") == QLatin1String("1"));
        chkVideoIn->setChecked(readIni("Video", "input", "0") == QLatin1String("1"));
        break;
    }
    case dualView: {
        const QSignalBlocker a(chkDualView), b(chkConsoleOne);
        chkDualView->setChecked(readIni("DualView", "Enabled", "False") == QLatin1String("True"));
        chkConsoleOne->setChecked(readIni("InterfaceType", "oneConsole", "False") == QLatin1String("True"));
        break;
    }
    case webServer: {
        // The blocker on the port box matters most: setText clears the modified flag, so
        // textChanged would otherwise write the port just read back to the file.
        const QSignalBlocker a(txtPortNumber), b(chkEnableWebServer), c(txtBindAddress);
        txtPortNumber->setText(readIni("Webserver", "Port", "8080"));
        txtBindAddress->setText(readIni("Webserver", "BindAddress", "127.0.0.1"));
        showLanWarning();
        const bool on = readIni("Webserver", "Enabled", "False") == QLatin1String("True");
        chkEnableWebServer->setChecked(on);
        // Comes after the port box is filled, because the address may be put together from its
        // text.
        if (on) showWebAddress();
        break;
    }
    // Not a page but their number; listed so that the switch names every value of the enumeration.
    case pageCount:
        break;
    }
}

// ---- Password ----

void frmPreferences::chooseUserMode(int index) {
    // Without the main window there is no mode in force to change, so the choice has no effect.
    if (!Main::exists() || index < 0) return;
    Main::instance().changeUserMode(cmbSelectMode->itemText(index));
}

void frmPreferences::changePassword() {
    if (Main::exists()) Main::instance().changePassword();
}

// ---- DMXRefresh ----

void frmPreferences::applyRefreshRate() {
    // Finds the interval by the caption of the current row: "27 Hz" sets 37 ms. What is stored is
    // the interval read back from the playback frame, in milliseconds and not in Hz. With no
    // current row the rate stays and its present value is written.
    auto& frame = services::playbackFrame();
    const QListWidgetItem* item = List1->currentItem();
    for (const Rate& r : rates)
        if (item && item->text() == QLatin1String(r.caption)) frame.setTickInterval(r.intervalMs);
    writeIni("Main", "DMX Refresh Rate", QString::number(frame.tickInterval()));
}

// ---- MIDI ----

void frmPreferences::chooseMidiDevice(const QString& caption) {
    // The name is stored first because neither MIDI call is given it. Closing and starting the
    // input again then lets the choice take effect at once. The entry that disables the input goes
    // the same way, stored like a device name. An exception is swallowed, and the calls after it
    // are skipped.
    try {
        writeIni("Midi Input Device", "Device Name", caption);
        cmdSelectMidi->setText(caption);
        services::midi().closeMidi();
        services::midi().initMidi();
    } catch (const std::exception&) {
    }
}

// ---- Dual View ----

void frmPreferences::dualViewClicked(bool on) {
    // Stored before the two shell calls, which take no argument and so are not told the new state
    // directly.
    writeIni("DualView", "Enabled", trueFalse(on));
    services::appShell().cmdProgramingMode_Click();
    services::appShell().switchMyDualMode();
}

// ---- Web Server ----

void frmPreferences::portEdited(const QString& text) {
    // Every TCP port the server can listen on is kept, five digits too.
    const double value = std::nearbyint(leadingNumber(text));
    // Rounded to a whole number first: "8080.6" is kept as 8081. 0, 70000 or a text without
    // leading digits writes nothing, so the earlier port stays in the file. The box itself is left
    // alone, as this also runs from its textChanged signal.
    if (value >= 1 && value <= 65535)
        writeIni("Webserver", "Port", QString::number(static_cast<long>(value)));
}

// Settles a typed port. "9000x" stores 9000 and leaves the text as typed, while "70000" puts the
// stored port back in the box. The flag is cleared first, so that closeEvent does not take the
// same entry a second time. In the second case setText emits textChanged, and portEdited merely
// writes the stored port again.
void frmPreferences::portEntered() {
    txtPortNumber->setModified(false);
    const double value = std::nearbyint(leadingNumber(txtPortNumber->text()));
    if (value >= 1 && value <= 65535)
        portEdited(txtPortNumber->text());
    else // not a port: the box shows the one kept
        txtPortNumber->setText(readIni("Webserver", "Port", "8080"));
}

// Accepts IP addresses only, not host names; anything else is replaced in the box by the stored
// address. The address is only written to the settings: a server already running is not restarted
// here. The warning is brought up to date last, because it goes by the text now in the box.
void frmPreferences::bindAddressEdited() {
    const QString address = txtBindAddress->text().trimmed();
    // Only an address the server can listen on is kept.
    if (QHostAddress(address).isNull()) {
        txtBindAddress->setText(readIni("Webserver", "BindAddress", "127.0.0.1"));
    } else {
        writeIni("Webserver", "BindAddress", address);
    }
    showLanWarning();
}

void frmPreferences::showLanWarning() {
    lblLanWarning->setVisible(!isLoopback(txtBindAddress->text()));
}

// Prefers the server's own access address and otherwise builds one from its host and the text of
// the port box. That box must therefore already show the port in use.
void frmPreferences::showWebAddress() {
    auto& remote = services::buttonAutomation();
    const QString url = remote.serverAccessUrl();
    lblWebAdress->setText(url.isEmpty() ? QStringLiteral("http://") + remote.serverAddress() +
                                              QLatin1Char(':') + txtPortNumber->text()
                                        : url);
}

// Stores the new state, then starts or stops the server. A port text without leading digits is
// passed to startServer as 0.
void frmPreferences::webServerClicked(bool on) {
    try {
        writeIni("Webserver", "Enabled", trueFalse(on));
        auto& remote = services::buttonAutomation();
        if (on) {
            remote.startServer(static_cast<int>(std::nearbyint(leadingNumber(txtPortNumber->text()))));
            {
                // Shows the port the server reports, which need not be the one asked for. The
                // blocker keeps portEdited from storing it in place of the operator's choice.
                const QSignalBlocker block(txtPortNumber);
                txtPortNumber->setText(QString::number(remote.serverPort()));
            }
            showWebAddress();
            services::buttonScreen().startUpSequencesFromIniFile();
            services::buttonScreen().pressActivePageButton();
        } else {
            remote.stopServer();
            lblWebAdress->setText(QStringLiteral("REMOTE DISABLED"));
        }
    } catch (const std::exception&) {
    }
}

// ---- DMX Out ----

void frmPreferences::refreshInterfaceList() {
    // Clearing deletes the old actions together with their connections. Each new action holds its
    // interface's position, counted from 1, which is good only as long as the collection does not
    // change.
    hardwareMenu->clear();
    const auto& interfaces = DmxMain::dmxDongleCollection();
    for (size_t k = 0; k < interfaces.size(); ++k) {
        const int position = int(k) + 1;
        connect(hardwareMenu->addAction(interfaces[k]->mySerialNumber), &QAction::triggered, this,
                [this, position] { chooseInterface(position); });
    }
}

// Makes the interface at this position, counted from 1, the chosen one and shows its data. If
// there is none, the earlier choice and the fields stay as they were.
void frmPreferences::chooseInterface(int position) {
    clsKestromDongle* d = DmxMain::dongleAt(position);
    if (!d) return;
    cmdHardwareList->setText(d->mySerialNumber);
    selectedInterfaceIndex_ = position;
    // The serial number is what chosenInterface searches for later, because the position can shift
    // when the interfaces are opened again.
    selectedSerial_ = d->mySerialNumber;
    try {
        // Read before the universe is shown. If the read fails, the number the object already
        // holds is displayed.
        d->readUserMemory();
    } catch (const std::exception&) {
    }
    txtSerialNumber->setText(d->mySerialNumber);
    txtUniverse->setText(QString::number(d->myUniverseNumber));
}

// Looks the interface up anew at each call and returns null if none was chosen or the chosen one
// is no longer open. The collection owns the object, so the pointer must not be kept across a
// closing or detection of the interfaces.
clsKestromDongle* frmPreferences::chosenInterface() const {
    if (selectedSerial_.isEmpty()) return nullptr;
    for (const auto& d : DmxMain::dmxDongleCollection())
        if (d->mySerialNumber == selectedSerial_) return d.get();
    return nullptr;
}

// Writes the universe number into the chosen interface, then closes and detects all interfaces
// again and reloads the page. An exception on the way ends in one message box.
void frmPreferences::applyUniverse() {
    try {
        // "000#": at least four digits; a text that is no number goes as it is.
        QString text = txtUniverse->text();
        bool number = false;
        const long u = text.trimmed().toLong(&number);
        // Pads with zeros on the left: "7" becomes "0007", while "12345" stays as it is.
        if (number) text = QStringLiteral("%1").arg(u, 4, 10, QLatin1Char('0'));
        clsKestromDongle* d = chosenInterface();
        if (!d)
            platform::raise(platform::ErrObjectNotSet,
                            selectedSerial_.isEmpty()
                                ? QStringLiteral("no DMX interface is chosen")
                                : QStringLiteral("the interface %1 is no longer open").arg(selectedSerial_));
        // Only a result above zero counts as written. It is kept in a local variable because it is
        // needed again after the interfaces have been closed, when d must no longer be used.
        const long written = d->writeToUserMemory(text);
        if (written > 0) {
            d->readUserMemory();
            d->pleaseSleep(1000);
            d->closeUSB();
        }
        // Done whether or not the write succeeded, so the page shows the interfaces as they are
        // now. A failed write is raised only afterwards, which skips the line that turns the Apply
        // button black.
        DmxMain::closeAllDmxInterfaces();
        DmxMain::clkKestromDmxDongle_Click();
        showPage(hardware);
        if (written <= 0)
            platform::raise(
                platform::ErrPathFileAccess,
                QStringLiteral("the interface's memory could not be written; it keeps its universe"));
        frmTop::setTheme(cmdApply, black);
    } catch (const std::exception& e) {
        platform::msgBox(QStringLiteral(" Error in DMX Universe Apply: ") + errorText(e));
    }
}

// Opens the DMX interfaces afresh and starts MIDI again as well. The page is not reloaded; the
// hardware menu rebuilds itself the next time it opens.
void frmPreferences::redetectHardware() {
    try {
        DmxMain::closeAllDmxInterfaces();
        DmxMain::clkKestromDmxDongle_Click();
        services::midi().initMidi();
    } catch (const std::exception& e) {
        platform::msgBox(QStringLiteral("Error detecting Hardware:") + errorText(e));
    }
}

// Shows the timing dialog for the chosen interface. The static weak pointer lasts beyond any one
// Preferences window, so a dialog left open from an earlier one is closed first. Without a chosen
// interface the raised error leads to the message below.
void frmPreferences::showDmxTiming() {
    static QPointer<frmDmxTiming> timing;
    try {
        if (timing) timing->close();
        clsKestromDongle* d = chosenInterface();
        if (!d) platform::raise(platform::ErrObjectNotSet, QStringLiteral("no DMX interface is chosen"));
        // Worked out from the collection as it is now, counting from 1, instead of relying on the
        // position remembered when the interface was chosen.
        int position = 0;
        const auto& all = DmxMain::dmxDongleCollection();
        for (size_t k = 0; k < all.size(); ++k)
            if (all[k].get() == d) position = int(k) + 1;
        auto* dialog = new frmDmxTiming(position, d);
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        timing = dialog;
        dialog->show();
    } catch (const std::exception& e) {
        platform::msgBox(QStringLiteral(" No Hardware Detected:") + errorText(e));
    }
}

// Lists this computer's addresses, each followed by its broadcast address, with the loopback
// address last, and selects the stored one. The list is cleared first, so it can be filled again
// at each showing of the page.
void frmPreferences::fillNetworkCards() {
    const QSignalBlocker block(lstNetworkCards);
    lstNetworkCards->clear();
    const QString all = DmxMain::myArtnet().LocalIPAddresses(QStringLiteral(","));
    const QStringList fields = all.split(QLatin1Char(','));
    const auto listed = [this](const QString& text) {
        return !lstNetworkCards->findItems(text, Qt::MatchExactly).isEmpty();
    };
    // Looks at the first ten fields at most; empty ones are skipped but still count towards the
    // ten.
    for (int n = 0; n < 10 && n < fields.size(); ++n) {
        const QString a = fields[n].trimmed();
        if (a.isEmpty()) continue;
        lstNetworkCards->addItem(a);
        // Where Art-Net on that address goes, to be chosen as such.
        const QString b = DmxMain::myArtnet().broadcastOf(a);
        // Two addresses on the same subnet share one broadcast address, which is listed only once.
        if (!b.isEmpty() && !listed(b)) lstNetworkCards->addItem(b);
    }
    lstNetworkCards->addItem(QStringLiteral("127.0.0.1"));
    const QString stored = readIni("ArtNet", "NetworkCard", "127.0.0.1");
    // Starts with no row selected, so a stored address this computer no longer has leaves the list
    // without a selection. Selecting by code does not emit itemClicked, so nothing is written
    // back.
    lstNetworkCards->setCurrentRow(-1);
    for (int i = 0; i < lstNetworkCards->count(); ++i)
        if (lstNetworkCards->item(i)->text() == stored) {
            lstNetworkCards->setCurrentRow(i);
            break;
        }
}

void frmPreferences::artNetClicked(bool on) {
    // Stored before anything is started or stopped. Without the main window the setting is all
    // that changes.
    writeIni("ArtNet", "Enabled", trueFalse(on));
    if (!Main::exists()) return;
    if (on)
        Main::instance().startArtNet();
    else
        Main::instance().stopArtnet();
}

void frmPreferences::networkCardClicked(QListWidgetItem* item) {
    // Only the setting is written; this handler does not start or stop Art-Net.
    if (item) writeIni("ArtNet", "NetworkCard", item->text());
}

// Reads all four sliders, so moving one still sends a complete rectangle. Twips are divided back
// into whole pixels: 4500 at 15 twips per pixel is 300. The boxes follow through setText, which
// does not emit returnPressed, so they do not call back into the placement.
void frmPreferences::applyVideoWindowPlacement() {
    const double tx = platform::screenTwipsPerPixelX(), ty = platform::screenTwipsPerPixelY();
    const QRect place(
        int(std::nearbyint(sldrHPosition->value() / tx)), int(std::nearbyint(sldrVposition->value() / ty)),
        int(std::nearbyint(sldrHSize->value() / tx)), int(std::nearbyint(sldrVSize->value() / ty)));
    services::mediaPlayer().placeOutput(place);
    txtLeft->setText(QString::number(place.left()));
    txtTop->setText(QString::number(place.top()));
    txtWidth->setText(QString::number(place.width()));
    txtHeight->setText(QString::number(place.height()));
}

// Takes a value typed in pixels, moves the matching slider and places the output. A text that is
// no number, a negative value or one beyond the screen changes nothing, and the box keeps what was
// typed.
void frmPreferences::videoBoxEntered(int which) {
    QLineEdit* boxes[] = {txtLeft, txtTop, txtWidth, txtHeight};
    QSlider* sliders[] = {sldrHPosition, sldrVposition, sldrHSize, sldrVSize};
    bool ok = false;
    const double value = boxes[which]->text().trimmed().toDouble(&ok);
    if (!ok) return;
    QScreen* sc = screen() ? screen() : QGuiApplication::primaryScreen();
    const QSize desk = sc ? sc->size() : QSize(1024, 768);
    // A place beyond the screen is not taken.
    const bool across = which == 0 || which == 2;
    // On a screen 1920 pixels wide the left edge must be below 1920, so that some of the output
    // stays on it, while a width of exactly 1920 is accepted.
    const bool fits = which == 0 ? value < desk.width() : value <= (across ? desk.width() : desk.height());
    if (!fits || value < 0) return;
    const double perPixel = across ? platform::screenTwipsPerPixelX() : platform::screenTwipsPerPixelY();
    {
        // Blocked so that the placement runs just once, by the call below, and runs even when the
        // slider already stood at this value.
        const QSignalBlocker block(sliders[which]);
        sliders[which]->setValue(int(std::nearbyint(value * perPixel)));
    }
    applyVideoWindowPlacement();
}

void frmPreferences::pickOutputScreen() {
    // The monitor dialog places the output; the page then shows its new place.
    services::mediaPlayer().clkVideoOptions_Click();
    showPage(video);
}

void frmPreferences::showBackgroundPreview() {
    const frmSequenceShortcuts* screen =
        frmSequenceShortcuts::exists() ? &frmSequenceShortcuts::instance() : nullptr;
    // Three conditions have to hold: the shortcut window exists, a picture is in force there, and
    // it was really loaded. Otherwise the box shows the default text.
    if (screen && screen->backgroundOverride && !screen->backGroundImage.isNull()) {
        imgBackground->setPixmap(screen->backGroundImage);
        imgBackground->setText(QString());
    } else {
        // The look's own background is a plain colour.
        imgBackground->setPixmap(QPixmap());
        imgBackground->setText(QStringLiteral("Default Background"));
        imgBackground->setAlignment(Qt::AlignCenter);
    }
}

namespace {
// Turns a platform error from the copy into a false result, so that the caller can show its own
// message. Other exceptions pass through.
bool copiedBeside(const QString& from, const QString& to) {
    try {
        platform::copyFileAtomically(from, to);
    } catch (const platform::Error&) {
        return false;
    }
    return true;
}

void deleteBackgroundFiles() {
    // Both names go, because a new picture may have the other extension and the old file would
    // otherwise remain beside it. A file that does not exist is passed over without a message.
    for (const char* name : {"background.jpg", "background.bmp"})
        QFile::remove(platform::inProgramFolder(QLatin1String(name)));
}
void reapplyLook() {
    services::appShell().switchSoftwareMode();
}
} // namespace

// Replaces the background in steps that keep the old one as long as possible: check the choice,
// copy it under a temporary name, delete the old files, rename the copy, then load and show it. A
// cancelled or refused choice returns before anything is deleted.
void frmPreferences::chooseBackgroundPicture() {
    const QString chosen =
        platform::openFileDialog(QStringLiteral("Select Background File"), platform::programFolder(),
                                 QStringLiteral("Pictures (*.bmp *.jpg)"));
    if (chosen.isEmpty()) return;
    const QFileInfo info(chosen);
    if (!info.isFile()) {
        platform::msgBox(QStringLiteral("The picture was not found:\n") + chosen, platform::vbExclamation,
                         QStringLiteral("Select Background File"));
        return;
    }
    const QString jpg = platform::inProgramFolder(QStringLiteral("background.jpg"));
    const QString bmp = platform::inProgramFolder(QStringLiteral("background.bmp"));
    const QString canonical = info.canonicalFilePath();
    // Choosing one of the background files themselves changes nothing. The canonical path resolves
    // links, and it is empty for a missing file, so an absent background.jpg cannot match the
    // chosen file, which exists.
    if (canonical == QFileInfo(jpg).canonicalFilePath() || canonical == QFileInfo(bmp).canonicalFilePath())
        return;
    // The picture is checked before the one in use is deleted, so that a
    // damaged or foreign file does not cost the operator the old background.
    // The copy's name is what the screen looks for, whatever case the
    // chosen file's extension has.
    const QString suffix = info.suffix().toLower();
    QImageReader reader(chosen);
    // Extension and content are both tested. "Photo.JPG" passes as jpg, while "photo.jpeg" or a
    // readable PNG is refused, since the copy must be called background.jpg or background.bmp.
    if ((suffix != QLatin1String("jpg") && suffix != QLatin1String("bmp")) || !reader.canRead()) {
        platform::msgBox(QStringLiteral("This file is not a .jpg or .bmp picture that can be read:\n") +
                             chosen + QStringLiteral("\nThe background was left as it was."),
                         platform::vbExclamation, QStringLiteral("Select Background File"));
        return;
    }
    // Copied beside the old one first: a full or read-only disk keeps it.
    const QString target = platform::inProgramFolder(QStringLiteral("background.") + suffix);
    const QString partial = target + QStringLiteral(".part");
    // Clears away a partial copy left by an earlier, interrupted attempt.
    QFile::remove(partial);
    if (!copiedBeside(chosen, partial)) {
        platform::msgBox(QStringLiteral("The picture could not be copied to:\n") + target +
                             QStringLiteral("\nThe background was left as it was."),
                         platform::vbExclamation, QStringLiteral("Select Background File"));
        return;
    }
    // Must come before the rename, because QFile::rename does not overwrite an existing file. By
    // now the new picture lies complete in the same folder.
    deleteBackgroundFiles();
    QFile::rename(partial, target);
    frmSequenceShortcuts& screen = frmSequenceShortcuts::instance();
    // If the new file cannot be loaded after all, the override is switched off, so that the plain
    // background is used and not a stale picture.
    if (!screen.loadBackImage()) {
        screen.backgroundOverride = false;
        screen.backGroundImage = QPixmap();
    }
    reapplyLook();
    // Loads the page again so that the preview shows the new picture.
    showPage(advanced);
}

void frmPreferences::resetToDefaultBackground() {
    // The files go before loadBackImage is called, so that it does not find the old picture again.
    // The look is then reapplied and the page reloaded, as after choosing a picture.
    deleteBackgroundFiles();
    frmSequenceShortcuts& screen = frmSequenceShortcuts::instance();
    screen.backgroundOverride = false;
    screen.backGroundImage = QPixmap();
    screen.loadBackImage();
    reapplyLook();
    showPage(advanced);
}
