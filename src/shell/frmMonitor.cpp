/*
 * Shows a scaled picture of the desktop with one button per display and lets the user pick one,
 * along with full-screen playback. The caller sets cMonitorClass and the owner, then calls
 * ShowDialog, which lays out the picture and blocks until the dialog ends. A click on a display
 * sets selection_, OK copies it to result_, and Cancel or closing sets result_ to 0. The
 * full-screen choice goes straight to the media player and is not part of the result.
 */
#include "shell/frmMonitor.h"

#include "core/services/MediaPlayer.h"
#include "platform/Colour.h"
#include "platform/Twips.h"
#include "platform/WidgetLook.h"
#include "shell/clsMonitors.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <cmath>

namespace {
constexpr int chosenColour = 0xFF0000; // blue
constexpr int plainColour = 0x404040;  // dark grey
constexpr int actionColour = 0x008000; // green

int px(int twips) {
    return platform::twipsToPixels(twips);
}
} // namespace

frmMonitor::frmMonitor(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmMonitor"));
    setWindowTitle(QStringLiteral("Caption"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint);
    setWindowIcon(QApplication::windowIcon());
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, platform::toQColor(plainColour));
    pal.setColor(QPalette::WindowText, Qt::white);
    setPalette(pal);
    setGeometry(px(2520), px(2595), px(6960), px(4950));

    picDesktop = new QWidget(this);
    picDesktop->setObjectName(QStringLiteral("picDesktop"));
    picDesktop->setAutoFillBackground(true);
    QPalette black = picDesktop->palette();
    black.setColor(QPalette::Window, Qt::black);
    picDesktop->setPalette(black);
    picDesktop->setGeometry(px(120), px(120), px(6705), px(4005));

    // layOut reuses this button for the first display and adds more as needed.
    auto* first = new QPushButton(QStringLiteral("Monitor"), picDesktop);
    first->setGeometry(px(615), px(750), px(1530), px(1215));
    cmdMonitor.push_back(first);

    lblPrompt = new QLabel(QStringLiteral("Prompt"), this);
    lblPrompt->setObjectName(QStringLiteral("lblPrompt"));
    lblPrompt->setGeometry(px(120), px(4215), px(3930), px(270));
    chkFullScreen = new QCheckBox(QStringLiteral("Playback Fullscreen"), this);
    chkFullScreen->setObjectName(QStringLiteral("chkFullScreen"));
    platform::setCaptionColour(chkFullScreen, Qt::white); // its tick stays dark on the box
    chkFullScreen->setGeometry(px(105), px(4590), px(3975), px(255));
    connect(chkFullScreen, &QCheckBox::clicked, this, [this] { chkFullScreen_Click(); });

    const char* captions[] = {"OK", "Cancel"};
    for (int i = 0; i < 2; ++i) {
        cmdAction[i] = new QPushButton(QLatin1String(captions[i]), this);
        cmdAction[i]->setObjectName(QStringLiteral("cmdAction%1").arg(i));
        paintTheme(cmdAction[i], actionColour);
        connect(cmdAction[i], &QPushButton::clicked, this, [this, i] { cmdAction_Click(i); });
    }
    cmdAction[0]->setGeometry(px(4500), px(4275), px(1200), px(555));
    cmdAction[1]->setGeometry(px(5745), px(4260), px(1200), px(555));
    cmdAction[0]->setDefault(true);
}

void frmMonitor::setPrompt(const QString& prompt) {
    lblPrompt->setText(prompt);
}

void frmMonitor::paintTheme(QPushButton* b, int colour) {
    const QColor c = platform::toQColor(colour);
    b->setStyleSheet(
        QStringLiteral("QPushButton { background: %1; color: white; border: 1px solid #808080; }")
            .arg(c.name()));
}

void frmMonitor::layOut() {
    // Without a display list the positions set in the constructor stay, and ShowDialog still opens
    // the dialog.
    if (!cMonitorClass) return;
    const clsMonitors& m = *cMonitorClass;
    const long dH = m.DesktopHeight(), dW = m.DesktopWidth(), dL = m.DesktopLeft(), dT = m.DesktopTop();
    const double fx = platform::screenTwipsPerPixelX();

    // The picture is a quarter as wide as the display the dialog is on.
    const long handle = m.GetMonitorFromWindow(owner_ ? *owner_ : *this, 1);
    // The whole desktop's width stands in when the display's handle is not among the scanned ones.
    long width = dW;
    for (const clsMonitor& d : m.Monitors())
        if (d.handle == handle) width = d.width;
    const int picW = std::max(1, int(std::lround(width * 0.25)));
    const double k = dW > dH ? 0.5 : 0.75;
    const long perTwip = std::max(1L, std::lround(fx));
    // Two 1920 x 1080 displays side by side at 15 twips per pixel: picW is 480, 3840 / 15 = 256,
    // and 256 / 480 * 1080 * 0.5 gives a height of 288.
    const int picH = std::max(1, int(std::lround(double(dW / perTwip) / picW * dH * k)));
    picDesktop->setGeometry(picDesktop->x(), picDesktop->y(), picW, picH);

    const int innerW = picW + 16 + 4;
    const int innerH = cmdAction[0]->height() + 24 + picH;
    setFixedSize(innerW, innerH);

    const int below = picDesktop->y() + picH + 8;
    lblPrompt->move(lblPrompt->x(), below);
    chkFullScreen->move(chkFullScreen->x(), below + lblPrompt->height());
    cmdAction[0]->move(cmdAction[0]->x(), below);
    // Placed from the right edge inwards: Cancel first, then OK 8 pixels to its left, and the
    // prompt gets what remains. With innerW 500 and buttons 80 wide, Cancel is at 412 and OK at
    // 324.
    cmdAction[1]->move(innerW - 8 - cmdAction[1]->width(), below);
    cmdAction[0]->move(cmdAction[1]->x() - 8 - cmdAction[0]->width(), below);
    lblPrompt->resize(cmdAction[0]->x() - lblPrompt->x(), lblPrompt->height());
    chkFullScreen->resize(lblPrompt->width(), chkFullScreen->height());

    // Centring reads the dialog's size, so it follows setFixedSize.
    m.CenterFormOnMonitor(*this, owner_);

    // One button per display, over its place in the picture.
    QFont big(QStringLiteral("Arial"));
    big.setPointSizeF(15.75);
    big.setBold(true);
    const auto& list = m.Monitors();
    for (size_t i = 0; i < list.size(); ++i) {
        if (i >= cmdMonitor.size()) cmdMonitor.push_back(new QPushButton(picDesktop));
        QPushButton* b = cmdMonitor[i];
        const clsMonitor& d = list[i];
        // Subtracting the desktop's corner brings displays at negative coordinates into the
        // picture: with dL at -1920, a display starting there maps to 0.
        const auto sx = [&](long x) { return int(std::lround(double(x - dL) * picW / std::max(1L, dW))); };
        const auto sy = [&](long y) { return int(std::lround(double(y - dT) * picH / std::max(1L, dH))); };
        // Width and height are differences of rounded edges, so displays that touch on the desktop
        // also touch here. In the example above the second display runs from 240 to 480.
        b->setGeometry(sx(d.Left), sy(d.Top), sx(d.Left + d.width) - sx(d.Left),
                       sy(d.Top + d.Height) - sy(d.Top));
        b->setObjectName(QStringLiteral("cmdMonitor%1").arg(i));
        b->setFont(big);
        b->setText(QStringLiteral("Monitor ") + QString::number(i + 1));
        paintTheme(b, plainColour);
        // Drops the connections of an earlier layout; otherwise one click would run the handler
        // several times.
        b->disconnect();
        connect(b, &QPushButton::clicked, this, [this, i] { cmdMonitor_Click(int(i)); });
        // A child created after its parent is visible stays hidden until shown.
        b->show();
    }
}

void frmMonitor::ShowDialog() {
    layOut();
    exec();
}

void frmMonitor::resizeEvent(QResizeEvent* e) {
    QDialog::resizeEvent(e);
    // The pointers are tested because a resize can arrive before these children exist.
    if (lblPrompt && cmdAction[0]) lblPrompt->resize(cmdAction[0]->x() - lblPrompt->x(), lblPrompt->height());
}

void frmMonitor::cmdMonitor_Click(int index) {
    for (QPushButton* b : cmdMonitor)
        paintTheme(b, plainColour);
    if (index >= 0 && index < int(cmdMonitor.size())) paintTheme(cmdMonitor[size_t(index)], chosenColour);
    cmdAction[0]->setEnabled(true);
    // Buttons count from 0 but the answer counts from 1, in the order of Monitors(), which leaves
    // 0 free to mean no display.
    selection_ = index + 1;
    cmdAction[0]->setFocus();
}

void frmMonitor::chkFullScreen_Click() {
    // The tick takes effect at once, before OK. It runs on clicked, which setChecked does not
    // emit, so a tick set by code reaches the player when OK is pressed.
    services::mediaPlayer().setFullScreen(chkFullScreen->isChecked());
}

void frmMonitor::cmdAction_Click(int index) {
    if (index == 0) {
        // OK without a chosen display returns selection_ as it stands; at its starting value of 0
        // that reads the same as Cancel.
        result_ = selection_;
        services::mediaPlayer().setFullScreen(chkFullScreen->isChecked());
    } else {
        result_ = 0;
    }
    hide();
    // Ends the exec() in ShowDialog, so the caller can then read the result.
    done(result_);
}

void frmMonitor::reject() {
    // Escape and the frame's close answer as Cancel.
    result_ = 0;
    QDialog::reject();
}
