/*
 * Builds a window of clickable cells from a fixture profile and turns a click into a channel
 * level, a wheel setting and, for some attributes, a step event. openFor sets the light class and
 * the channel before loadControls reads them to lay out the cells; a cell keeps its range as text
 * in its tag. eventFilter maps a mouse release on a cell's label or picture to its index and calls
 * pick, which reads the tag back, writes to the wheel and the shared channel tables, and closes
 * the window. The window deletes itself on closing, so a reference to it must not be kept beyond
 * that.
 */
#include "programmer/RangePicker.h"

#include "core/ZLC1.h"
#include "core/libParsePath.h"
#include "core/services/EffectGenerators.h"
#include "core/services/PlaybackEngine.h"
#include "core/services/PlaybackFrame.h"
#include "core/services/Programmer.h"
#include "core/services/StagePlot.h"
#include "fixtures/ClsFixture.h"
#include "platform/Colour.h"
#include "platform/Dialogs.h"
#include "platform/Error.h"
#include "platform/Numeric.h"
#include "platform/ProgramFolder.h"
#include "platform/Twips.h"
#include "playback/engine/StepEvents.h"
#include "programmer/Wheel.h"

#include <QEvent>
#include <QFile>
#include <QLabel>
#include <QPixmap>

namespace programmer {

namespace {

const QString kFxCreator = QStringLiteral("FX - CREATOR.bmp");
constexpr int kCell = 720;

int px(double twips) {
    return platform::twipsToPixels(twips);
}

void colours(QWidget* w, int back, int fore) {
    QPalette p = w->palette();
    p.setColor(QPalette::Window, platform::toQColor(back));
    p.setColor(QPalette::WindowText, platform::toQColor(fore));
    w->setPalette(p);
    w->setAutoFillBackground(true);
}

bool checkPriorities(long channel) {
    return services::playbackEngine().checkPriorities(channel, false);
}

} // namespace

RangePicker::RangePicker(QWidget* parent) : QWidget(parent, Qt::Tool) {
    setWindowTitle(QStringLiteral("Properties"));
    setAttribute(Qt::WA_DeleteOnClose);
    colours(this, 0x404040, 0xFFFFFF);
    resize(px(widthTwips_), px(4830));
    // Element 0 gets a position but no widgets: loadControls takes the first cell's place from it,
    // and the loops over real cells start at 1.
    Cell t;
    t.leftTwips = 135;
    t.topTwips = 195;
    cells_.push_back(t);
}

void RangePicker::placeCell(Cell& c) {
    c.label->setGeometry(px(c.leftTwips), px(c.topTwips), px(kCell), px(kCell));
    c.image->setGeometry(c.label->geometry());
    // The frame begins 50 twips outside the cell and is 825 wide, so it shows 50 twips at the left
    // and top and 55 at the right and bottom of the 720 cell.
    c.highlight->setGeometry(px(c.leftTwips - 50), px(c.topTwips - 50), px(825), px(825));
}

void RangePicker::unLoadControls() {
    for (size_t i = 1; i < cells_.size(); ++i) {
        delete cells_[i].label;
        delete cells_[i].image;
        delete cells_[i].highlight;
    }
    cells_.resize(1);
}

void RangePicker::loadControls() {
    using namespace ZLC1;
    if (currentLightClass > lightClasses.ubound() || currentLightClass < 1 || myRealChannelNumber < 1) return;
    const int k = int(myRealChannelNumber + 1);
    try {
        // Reads up to 50 ranges. The first blank name ends the list and becomes the effect-creator
        // cell, so a profile column with 50 names gets no such cell.
        for (int i = 1; i <= 50; ++i) {
            if (k > ClsFixture::channelCount) continue; // past the profile's last range column
            const QString raw = lightClasses(currentLightClass).properties(i, k);
            const QString name = raw.trimmed();
            Cell c;
            const Cell& before = cells_.back();
            c.leftTwips = i > 1 ? before.leftTwips + kCell + 150 : before.leftTwips;
            c.topTwips = before.topTwips;
            // Cells step by 870 twips: 135, 1005 and so on to 6225. The ninth would start at 7095,
            // beyond 7590 - 1050 = 6540, so it moves to left 200, one row (1050) lower.
            if (c.leftTwips > widthTwips_ - 1050) {
                c.topTwips = before.topTwips + 1050;
                c.leftTwips = 200;
            }
            // The frame is created first so that it lies beneath the picture and the label, its
            // later siblings.
            c.highlight = new QWidget(this);
            c.highlight->setStyleSheet(QStringLiteral("border: 2px solid #FF8000; border-radius: 6px;"));
            c.image = new QLabel(this);
            c.image->setScaledContents(true);
            c.image->installEventFilter(this);
            c.label = new QLabel(this);
            c.label->setAlignment(Qt::AlignCenter);
            c.label->setWordWrap(true);
            colours(c.label, 0, 0xFFFFFF);
            QFont f = c.label->font();
            f.setPointSizeF(8.25);
            f.setBold(true);
            c.label->setFont(f);
            c.label->installEventFilter(this);
            const bool creator = name.isEmpty();
            const QString caption = creator ? kFxCreator : raw;
            c.label->setText(caption);
            c.label->setToolTip(caption);
            c.image->setToolTip(caption);
            // A range from 10 to 20 is stored as "10,20", which pick splits at the comma.
            c.tag = creator ? kFxCreator
                            : QStringLiteral("%1,%2")
                                  .arg(lightClasses(currentLightClass).from(i, k))
                                  .arg(lightClasses(currentLightClass).too(i, k));
            placeCell(c);
            c.label->show();
            c.highlight->show();
            cells_.push_back(c);
            cellLook(int(cells_.size() - 1));
            if (creator) break;
        }
    } catch (const std::exception& e) {
        platform::msgBox(QString::fromUtf8(e.what()) +
                         QStringLiteral(" Problem With Fixture Profile, please Check"));
        // Cells made before the failure stay; the zero makes another loadControls return at once.
        myRealChannelNumber = 0;
    }
    const Cell& last = cells_.back();
    resize(width(), px(last.topTwips + kCell + 650));
}

// Chooses picture, colour or text from the caption. The effect-creator caption ends in .bmp, so it
// takes the picture path too. A picture that exists but does not load raises, and the handler
// below puts a warning in the label instead.
void RangePicker::cellLook(int i) {
    Cell& c = cells_[size_t(i)];
    const QString caption = c.label->text();
    try {
        switch (Wheel::classifyPropertyText(caption)) {
        case 1: {
            const QString file = platform::inProgramFolder(QStringLiteral("images/") + caption);
            if (!QFile::exists(file)) return; // the name stays as text
            QPixmap picture;
            if (!picture.load(file)) platform::raise(platform::ErrBadFormat);
            c.image->hide();
            c.image->setPixmap(picture);
            c.image->show();
            c.label->hide();
            return;
        }
        case 3: {
            const int colour = platform::toInt32(platform::val(caption));
            // Text and background get the same colour, which hides the number and leaves a plain
            // swatch.
            colours(c.label, colour, colour);
            c.label->show();
            c.image->hide();
            return;
        }
        default:
            c.label->show();
            c.image->hide();
        }
    } catch (const std::exception&) {
        c.label->setText(QStringLiteral("Check Profile, Bad Image"));
        c.image->clear();
    }
}

void RangePicker::pick(int cell) {
    using namespace ZLC1;
    try {
        const Cell& c = cells_.at(size_t(cell));
        if (c.tag == kFxCreator) {
            services::effectGenerators().openChannelFx(wheel ? wheel->channelName : QString(),
                                                       platform::pixelsToTwips(x()),
                                                       platform::pixelsToTwips(y()));
            close();
            return;
        }
        auto& frame = services::playbackFrame();
        const int cp = currentPlayback;
        if (wheel) {
            Wheel& w = *wheel;
            const QStringList range = c.tag.split(QLatin1Char(','));
            const long from = range.value(0).toLong(), too = range.value(1).toLong();
            if (w.myChannelNumber > 0 && checkPriorities(w.myChannelNumber)) {
                w.updateMinMax(from, too);
                w.setMyValue(from);
                // setMyValue has emitted change by now, so connected code may have run; the
                // priority is asked again just before the channel tables are written.
                if (checkPriorities(w.myChannelNumber)) {
                    dmxValues(w.myChannelNumber) = qint32(from);
                    channelOwner(w.myChannelNumber) = qint16(cp);
                    // While a chase runs the flag keeps the picked level out of its hands; with no
                    // chase it is cleared.
                    channelLone(w.myChannelNumber) = frame.getChaserFlag(cp);
                    if (wheelChange) wheelChange();
                }
            }
            // A running chase takes the level on every channel of that attribute it owns.
            if (frame.getChaserFlag(cp))
                for (long ch = 1; ch <= numberOfChannels; ++ch)
                    if (channelProperty(ch) == w.channelName && channelOwner(ch) == cp)
                        frame.adjustPlayBackValuesInRealTime(cp, ch, w.myValue());
            QString type;
            if (w.channelName == QLatin1String("color")) type = QStringLiteral("Color");
            if (w.channelName == QLatin1String("gobo") || w.channelName == QLatin1String("gobo1"))
                type = QStringLiteral("Gobo");
            // Other attributes leave the type empty and record no event. Selected fixtures 1 and 3
            // go in as "1,3,", with the trailing comma.
            if (!type.isEmpty()) {
                playback::clsEvent ev;
                QString fixtures;
                for (long f = 1; f <= numberOfFixtures; ++f)
                    if (services::stagePlot().isSelected(int(f)))
                        fixtures += QString::number(f) + QLatin1Char(',');
                ev.setEventFixtureNumbers(fixtures);
                ev.eventType = type;
                ev.eventName = libParsePath::parsePath(c.label->text(), 4);
                ev.eventChannelName = w.channelName;
                const int steps = frame.getMaxSteps(cp);
                const int current = frame.thecurrentStep(cp);
                int step = current;
                // An empty sequence, or standing on the last step with getRecordPlusLast true,
                // records into the next step: 4 of 4 gives 5, while 2 of 4 stays 2. A step of 0
                // becomes 1 below.
                if (steps == 0 || (current == steps && frame.getRecordPlusLast(cp))) step = current + 1;
                ev.eventStepNumber = step == 0 ? 1 : step;
                frame.sendEventToPlayback(cp, ev);
            }
        }
        services::programmer().autoRecord();
    } catch (const std::exception&) {
        // A failed pick closes the window; what was written stays.
    }
    close();
}

bool RangePicker::eventFilter(QObject* watched, QEvent* e) {
    if (e->type() == QEvent::MouseButtonRelease)
        for (size_t i = 1; i < cells_.size(); ++i)
            if (watched == cells_[i].label || watched == cells_[i].image) {
                // Either widget may be the visible one, so both are compared. pick closes the
                // window, but Qt defers the deletion, so this object is still alive when the call
                // returns.
                pick(int(i));
                return true;
            }
    return false;
}

RangePicker& RangePicker::openFor(Wheel& w, std::function<void()> wheelChange) {
    ZLC1::currentLightClass = qint32(w.channelLightClass);
    auto* picker = new RangePicker(w.window());
    picker->myRealChannelNumber = w.myChannelNumberLightClass;
    picker->wheel = &w;
    picker->wheelChange = std::move(wheelChange);
    const QPoint under = w.mapToGlobal(QPoint(0, w.height() + px(1300)));
    picker->move(under);
    picker->setWindowTitle(w.channelName);
    picker->loadControls();
    // Changing a window flag hides a widget, so show has to come after it.
    picker->setWindowFlag(Qt::WindowStaysOnTopHint);
    picker->show();
    picker->raise();
    return *picker;
}

} // namespace programmer
