/*
 * Lays a red banner over the top of the stage plot and takes it away again. showForRunningPlayback
 * makes the one banner or reuses it, then sets its text, places it and shows it. A click, unload
 * or the half-second watch closes it, and closing also deletes it. The plot's reserved strip goes
 * with the banner's visibility: place claims it, and hiding or destroying the banner gives it
 * back.
 */
#include "shell/frmProgramWarning.h"

#include "core/WindowNames.h"
#include "core/services/AppShell.h"
#include "core/services/Programmer.h"
#include "patch/fixture.h"
#include "playback/frame/frmPlayBackManager.h"

#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>

namespace {

// The guarded pointer turns null by itself once the banner is deleted, so callers test it instead
// of being told of the deletion.
QPointer<frmProgramWarning>& shown() {
    static QPointer<frmProgramWarning> banner;
    return banner;
}

// Two lines of 8 pt text and their margins.
int bannerHeight(const QWidget& w) {
    // A font 14 pixels high gives 2 * 14 + 12 = 40 pixels.
    return 2 * w.fontMetrics().height() + 12;
}

// Follows the stage plot's size so that the banner stays along its top.
class Follow : public QObject {
  public:
    // The banner is the parent of its own filter, so the two go together and banner_ cannot
    // outlast what it points to.
    explicit Follow(frmProgramWarning* banner) : QObject(banner), banner_(banner) {}
    bool eventFilter(QObject*, QEvent* e) override {
        // Only the width follows the plot; the height stays as place set it, matching the strip
        // reserved there.
        if (e->type() == QEvent::Resize) banner_->resize(banner_->parentWidget()->width(), banner_->height());
        return false;
    }

  private:
    frmProgramWarning* banner_;
};

} // namespace

frmProgramWarning::frmProgramWarning(QWidget* parent) : QWidget(parent) {
    setObjectName(win::programWarning);
    setAttribute(Qt::WA_DeleteOnClose);
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, QColor(0x8a, 0x18, 0x10));
    p.setColor(QPalette::WindowText, Qt::white);
    setPalette(p);
    setFont(QFont(QStringLiteral("Arial"), 8));
    setCursor(Qt::PointingHandCursor);
    lblWarning = new QLabel(this);
    lblWarning->setObjectName(QStringLiteral("lblWarning"));
    lblWarning->setAlignment(Qt::AlignCenter);
    lblWarning->setWordWrap(true);
    QFont bold = font();
    bold.setBold(true);
    lblWarning->setFont(bold);
    // The label covers nearly the whole banner, so clicks must pass through it to reach
    // mousePressEvent.
    lblWarning->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Nothing runs any more: nothing is left to warn of.
    watch_.setInterval(500);
    watch_.onTick = [this] {
        // Deletion on close is deferred to the event loop, so the timer is not destroyed inside
        // its own tick.
        if (!frmPlayBackManager::instance().playBackRunning()) close();
    };
    watch_.setEnabled(true);
}

frmProgramWarning* frmProgramWarning::showForRunningPlayback() {
    if (!services::appShell().programingMode() || !frmPlayBackManager::instance().playBackRunning())
        return current();
    QWidget* plot = services::appShell().windowByName(win::stagePlot);
    if (!plot) return nullptr;
    frmProgramWarning* banner = shown();
    if (!banner) {
        banner = new frmProgramWarning(plot);
        plot->installEventFilter(new Follow(banner));
        shown() = banner;
    }
    // A missing name and an empty one both fall back to the general wording.
    const std::optional<QString> name = services::programmer().returnSequenceNameForCurrentChaser();
    const QString running = name && !name->isEmpty() ? *name : QStringLiteral("A playback");
    banner->lblWarning->setText(running + QStringLiteral(" is running: what you program now mixes with its "
                                                         "output.\nClick here to hide this warning."));
    // Needed on each showing, since hiding has set the reserved strip back to 0.
    banner->place();
    banner->show();
    banner->raise();
    return banner;
}

frmProgramWarning* frmProgramWarning::current() {
    frmProgramWarning* banner = shown();
    return banner && !banner->isHidden() ? banner : nullptr;
}

void frmProgramWarning::unload() {
    if (frmProgramWarning* banner = shown()) banner->close();
}

void frmProgramWarning::place() {
    setGeometry(0, 0, parentWidget()->width(), bannerHeight(*this));
    // The stage plot's first row of icons moves down under the banner.
    if (auto* plot = qobject_cast<fixture*>(parentWidget())) plot->reserveTop(height());
}

frmProgramWarning::~frmProgramWarning() {
    // When the plot itself is being destroyed, it is no longer a fixture by the time its children
    // go, so the cast gives null and nothing is called on it.
    if (auto* plot = qobject_cast<fixture*>(parentWidget())) plot->reserveTop(0);
}

void frmProgramWarning::hideEvent(QHideEvent* e) {
    QWidget::hideEvent(e);
    if (auto* plot = qobject_cast<fixture*>(parentWidget())) plot->reserveTop(0);
}

void frmProgramWarning::mousePressEvent(QMouseEvent* e) {
    // Accepting the press keeps it from going on to the plot underneath.
    e->accept();
    close();
}

void frmProgramWarning::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    lblWarning->setGeometry(rect().adjusted(6, 2, -6, -2));
}
