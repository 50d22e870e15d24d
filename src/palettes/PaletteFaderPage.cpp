/*
 * Shows one page of channel faders for the lowest selected fixture and keeps faders and live
 * levels in step in both directions. cmdUser_Click activates the page and builds the faders;
 * paging gives the same widgets other channels. An operator's move reaches onChange with
 * faderTouched and touchedFaderIndex set and is written out, while a move made by
 * updateDMXValueDisplay normally arrives without them and only brings the display in line.
 * Wheel1[0] is a hidden template that marks the current row, so real faders count from 1 and the
 * vector must keep at least that element.
 */
#include "palettes/PaletteFaderPage.h"

#include "core/ErrorReport.h"
#include "core/MidiService.h"
#include "core/ZLC1.h"
#include "core/newDoEvents.h"
#include "core/services/PlaybackFrame.h"
#include "core/services/Programmer.h"
#include "core/services/StagePlot.h"
#include "fixtures/PROPTYPE.h"
#include "palettes/FaderLogic.h"
#include "palettes/PresetModelService.h"
#include "palettes/frmPalettes.h"
#include "platform/Dialogs.h"
#include "platform/Twips.h"
#include "programmer/RangePicker.h"
#include "programmer/Wheel.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QResizeEvent>
#include <utility>

namespace palettes {

using namespace ZLC1;

namespace {

constexpr int heldColour = 12632256;
constexpr int loneColour = 16576;
constexpr int plainColour = 8421504;

int px(long twips) {
    return platform::twipsToPixels(double(twips));
}
long tw(int pixels) {
    return platform::pixelsToTwips(pixels);
}

bool lone(long channel) {
    // The range test must come first, as it guards the table lookup; std::as_const selects the
    // read-only access.
    return channel >= 1 && channel <= numberOfChannels && std::as_const(channelLone)(channel);
}

// One pointer shared by the whole process, so a single picker is tracked at a time. It turns null
// by itself when the picker is deleted, which WA_DeleteOnClose brings about on closing.
QPointer<programmer::RangePicker>& openPicker() {
    static QPointer<programmer::RangePicker> p;
    return p;
}

} // namespace

PaletteFaderPage::PaletteFaderPage(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("faderPage"));
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, QColor(40, 40, 40));
    setPalette(p);
    auto* templ = new programmer::Wheel(this);
    templ->hide();
    templ->move(px(100), px(1000));
    // Pushed first to hold index 0. It gets no connections, so its changes never reach onChange,
    // and clearFaders spares it.
    Wheel1.push_back(templ);
    NextPage = new QPushButton(QStringLiteral("Next"), this);
    PreviousPage = new QPushButton(QStringLiteral("Previous"), this);
    NextPage->hide();
    PreviousPage->hide();
    connect(NextPage, &QPushButton::clicked, this, &PaletteFaderPage::NextPage_Click);
    connect(PreviousPage, &QPushButton::clicked, this, &PaletteFaderPage::PreviousPage_Click);
}

programmer::RangePicker* PaletteFaderPage::rangePicker() const {
    return openPicker().data();
}

long PaletteFaderPage::channelsUsed() const {
    // A class number out of range or an empty slot counts as 0 channels, so the paging code needs
    // no check of its own.
    if (faderLightClass < 1 || faderLightClass > lightClasses.ubound()) return 0;
    const ClsFixture* c = lightClasses.peek(faderLightClass);
    return c ? c->ChannelsUsed : 0;
}

int PaletteFaderPage::pageCount() const {
    return int(faderPageCount(channelsUsed(), faderPerPage));
}

// Grows Wheel1 until index k exists; a fader made earlier is handed back with its connections
// intact.
programmer::Wheel* PaletteFaderPage::makeFader(int k) {
    while (int(Wheel1.size()) <= k) {
        // The slots below capture n by value, so it must stay this fader's index for life.
        // clearFaders keeps that true by dropping all faders together, never one from the middle.
        const int n = int(Wheel1.size());
        auto* f = new programmer::Wheel(this);
        f->setProperty("scrollMoves", true);
        f->hide();
        // A new fader starts where the template stands.
        f->move(Wheel1[0]->pos());
        connect(f, &programmer::Wheel::change, this, [this, n] { onChange(n); });
        // This signal alone selects the fader, so stepSelectedFader can act on one that was never
        // pressed.
        connect(f, &programmer::Wheel::mouseMoving, this, [this, n] { selectedFaderIndex = n; });
        connect(f, &programmer::Wheel::mouseDown, this, [this, n] { onMouseDown(n); });
        connect(f, &programmer::Wheel::mouseUp, this, [this, n] { onMouseUp(n); });
        connect(f, &programmer::Wheel::propertyClicked, this, [this, n] { onPropertyClicked(n); });
        connect(f, &programmer::Wheel::clickChannelProperties, this, [this, n] {
            PROPTYPE& dialog = PROPTYPE::instance();
            dialog.updatePropWindow(int(Wheel1[size_t(n)]->myChannelNumber));
            dialog.show();
        });
        Wheel1.push_back(f);
    }
    return Wheel1[size_t(k)];
}

// The deletes take effect at once, so a call must not come from a signal of one of these faders.
// Shrinking to 1 keeps the template and drops the dead pointers.
void PaletteFaderPage::clearFaders() {
    for (size_t i = 1; i < Wheel1.size(); ++i)
        delete Wheel1[i];
    Wheel1.resize(1);
    for (QLabel* l : numbers_)
        delete l;
    numbers_.clear();
}

void PaletteFaderPage::assign(int k, long classChannel, long start) {
    programmer::Wheel* f = Wheel1[size_t(k)];
    const ClsFixture* c = lightClasses.peek(faderLightClass);
    f->myChannelNumberLightClass = classChannel;
    // classChannel counts from 1 within the light class: start 101 and class channel 3 give
    // channel 103. Callers set the level only after this, because the change handler reads these
    // numbers.
    f->myChannelNumber = start + classChannel - 1;
    f->myFixtureNumber = faderFixture;
    f->myFixtureStartChannel = start;
    f->channelLightClass = faderLightClass;
    // A fader reassigned in place is a colour channel only by its new name.
    f->colorMixChannel = false;
    f->changeChannelName(c ? c->Channel_prop(int(classChannel)) : QString());
}

// Works in twips from the fader before it, so faders must be placed in ascending order, with the
// template first put back at its starting point. Fader 1 takes the template's top.
void PaletteFaderPage::place(int k) {
    programmer::Wheel* f = Wheel1[size_t(k)];
    programmer::Wheel* templ = Wheel1[0];
    const long fw = tw(f->width()), fh = tw(f->height());
    long left = 100, top = tw(templ->y());
    if (k > 1) {
        const programmer::Wheel* prev = Wheel1[size_t(k - 1)];
        const long prevLeft = tw(prev->x()), prevTop = tw(prev->y());
        // With a page 10000 wide and faders of 1200, a previous fader at 7700 gives 9000 > 8900
        // and the next one goes to 8900. From 7800 the test is 9000 > 9000, so a new row starts at
        // left 100.
        if (tw(width()) - 1000 > fw + prevLeft) {
            left = prevLeft + fw;
            top = prevTop;
        } else {
            top = prevTop + fh + 250;
            // The template moves down too, since makeFader puts new faders where it stands.
            templ->move(templ->x(), px(top));
        }
    }
    f->move(px(left), px(top));
}

// Each button takes half the width along the bottom edge. The signal goes out on every call, so a
// resize with the buttons up repeats it.
void PaletteFaderPage::placePageButtons(bool more) {
    if (more) {
        const int x = width() / 2;
        const int h = NextPage->sizeHint().height();
        NextPage->setGeometry(x, height() - h, x, h);
        PreviousPage->setGeometry(0, height() - h, x, h);
    }
    NextPage->setVisible(more);
    PreviousPage->setVisible(more);
    emit pagingShown(more);
}

void PaletteFaderPage::cmdUser_Click() {
    // Set first because updateDMXValueDisplay returns at once on an inactive page. The bank flags
    // must likewise be set before drawFaderNumbers, and the faders placed, since the numbers take
    // their positions from them.
    active_ = true;
    wingFaderBank1 = true;
    wingFaderBank2 = wingFaderBank3 = false;
    services::midi().sendWingNoteOn(1, 114, 64);
    readInFadersForCurrentFixture(false);
    drawFaderNumbers();
    paletteModel().setFilenameToLoadPresets(QStringLiteral("Faders"));
    updateDMXValueDisplay(true);
}

void PaletteFaderPage::readInFadersForCurrentFixture(bool noLoad) {
    int k = 0;
    bool more = false;
    try {
        // Cleared before the lookup, so a failure up to there leaves no fixture and
        // changeFaderPage then does nothing. Without a fixture k stays 0 and any faders left over
        // are hidden below.
        faderFixture = 0;
        if (!noLoad) clearFaders();
        Wheel1[0]->move(px(100), px(1000));
        faderFixture = lowestSelectedFixture();
        faderPage = 0;
        faderPerPage = palettes::faderPerPage(tw(width()), long(Wheel1[0]->nominalWidth));
        if (faderFixture > 0) {
            faderLightClass = fixtureLightClass(faderFixture);
            const long used = channelsUsed();
            const long start = fixtureStartChannel(faderFixture);
            const FaderSpan span = faderPageSpan(used, faderPerPage, 0);
            more = used > faderPerPage;
            for (long j = span.first; j <= span.last; ++j) {
                ++k;
                makeFader(k);
                assign(k, j, start);
                place(k);
                // Must be cleared before setMyValue: its change runs onChange, which would
                // otherwise take the loaded level for an operator's move and copy it to the other
                // selected fixtures.
                faderTouched = false;
                touchedFaderIndex = 0;
                // Channels that fall outside the table, as when a fixture starts too near its end,
                // show 0 instead of being looked up.
                const long ch = start + j - 1;
                Wheel1[size_t(k)]->setMyValue(ch >= 1 && ch <= numberOfChannels ? dmxValues(ch) : 0);
            }
        }
        newDoEvents::doEventsIfPending();
    } catch (const std::exception& e) {
        reportErrorToLog(QStringLiteral(" Error Showing Faders: "), e);
    }
    // Runs after an exception as well: k counts the faders reached, and those beyond it, kept from
    // a larger fixture when noLoad is set, are hidden.
    for (size_t n = 1; n < Wheel1.size(); ++n)
        Wheel1[n]->setVisible(int(n) <= k);
    placePageButtons(more);
}

void PaletteFaderPage::NextPage_Click() {
    if (faderHasNextPage(channelsUsed(), faderPerPage, faderPage)) {
        ++faderPage;
        changeFaderPage();
    }
}

void PaletteFaderPage::PreviousPage_Click() {
    // Pages count from 0, so the first page has nothing before it.
    if (faderPage - 1 >= 0) {
        --faderPage;
        changeFaderPage();
    }
}

void PaletteFaderPage::changeFaderPage() {
    int i = 0;
    try {
        const ClsFixture* c = lightClasses.peek(faderLightClass);
        const FaderSpan span = faderPageSpan(channelsUsed(), faderPerPage, faderPage);
        // Returns from the whole function, so the faders and numbers on show stay as they are.
        if (!c || span.count() == 0 || faderFixture < 1) return;
        const long start = fixtureStartChannel(faderFixture);
        Wheel1[0]->move(px(100), px(1000));
        for (long j = span.first; j <= span.last; ++j) {
            ++i;
            programmer::Wheel* f = makeFader(i);
            assign(i, j, start);
            f->updateProperty(QString::number(4210752));
            f->updateProperty(c->Channel_prop(int(j)));
            place(i);
            faderTouched = false;
            touchedFaderIndex = 0;
            const long ch = start + j - 1;
            f->setMyValue(ch >= 1 && ch <= numberOfChannels ? dmxValues(ch) : 0);
            f->show();
        }
        newDoEvents::doEventsIfPending();
    } catch (const std::exception&) {
        // Paging keeps what it managed to show.
    }
    // A page with fewer channels than the one before leaves faders over: a span of 5 ends with i
    // at 5 and hides fader 6 onwards.
    for (size_t n = size_t(i) + 1; n < Wheel1.size(); ++n)
        Wheel1[n]->hide();
    // Comes after the hiding, since hidden faders get no number.
    drawFaderNumbers();
}

void PaletteFaderPage::drawFaderNumbers() {
    for (QLabel* l : numbers_)
        delete l;
    numbers_.clear();
    if (!services::midi().quillonControlWing()) return;
    // Each bank covers eight faders, and bank 3 wins over bank 2 if both flags are set. Bank 2
    // starts at 9, so its number 3 stands under fader 9 + 3 - 1 = 11.
    const int first = wingFaderBank3 ? 17 : wingFaderBank2 ? 9 : 1;
    const int last = faderCount();
    for (int n = 1; n <= 8 && first + n - 1 <= last; ++n) {
        const programmer::Wheel* f = Wheel1[size_t(first + n - 1)];
        if (f->isHidden()) continue;
        auto* l = new QLabel(QString::number(n), this);
        QFont bold = l->font();
        bold.setBold(true);
        bold.setPointSize(9);
        l->setFont(bold);
        QPalette p = l->palette();
        p.setColor(QPalette::WindowText, Qt::white);
        l->setPalette(p);
        l->setProperty("scrollMoves", true);
        l->adjustSize();
        l->move(f->x() + f->width() / 2 - px(100), f->y() + f->height() + px(30));
        l->show();
        numbers_.push_back(l);
    }
}

void PaletteFaderPage::onMouseDown(int n) {
    // Opens the touched state that lets onChange write this fader's level; onMouseUp closes it.
    faderTouched = true;
    touchedFaderIndex = n;
    selectedFaderIndex = n;
    markPressedChannel(Wheel1[size_t(n)]->myChannelNumber, liveMode);
    updateAllWheelProperties(n);
}

void PaletteFaderPage::onChange(int n) {
    programmer::Wheel* f = Wheel1[size_t(n)];
    // Both conditions are needed. While fader 4 is held, a change of fader 7 that comes from the
    // tick must not be written out as if the operator had made it.
    if (touchedFaderIndex == n && faderTouched) {
        const FaderMove move{f->myChannelNumber, f->myFixtureNumber, f->channelName, f->myValue()};
        writeFaderChannel(move);
        if (!services::playbackFrame().getChaserFlag(currentPlayback)) emit channelMoved(f->channelName);
        // The copies take the fader channel's owner, which the fader shows.
        if (!copyToSelectedFixtures(move, liveMode).empty())
            f->updatePlayback(channelOwner(f->myChannelNumber));
    }
    // During a tick the mix work is only noted here and done once at the end of
    // updateDMXValueDisplay. A touched fader is exempt and goes on to the full update.
    if (followingOutput_ && !(touchedFaderIndex == n && faderTouched)) {
        mixesDue_ = true;
        updateAllWheelProperties(n, false);
        return;
    }
    services::playbackFrame().updatePlaybacksColorMixers(currentPlayback);
    updateAllWheelProperties(n);
}

void PaletteFaderPage::onMouseUp(int n) {
    programmer::Wheel* f = Wheel1[size_t(n)];
    // Cleared before the calls below, so a level change they cause is not taken for the
    // operator's.
    faderTouched = false;
    touchedFaderIndex = 0;
    // Puts back the full range of a DMX level.
    f->maxValue = 255;
    f->minValue = 0;
    // selectedFaderIndex can differ from n, as mouseMoving changes it, and it outlives a rebuild
    // that may leave fewer faders.
    if (selectedFaderIndex >= 1 && selectedFaderIndex <= faderCount()) {
        const programmer::Wheel* s = Wheel1[size_t(selectedFaderIndex)];
        pushFaderToRunningChase(s->channelName, s->myValue());
    }
    services::programmer().autoRecord();
    f->changeActiveColor(lone(f->myChannelNumber) ? loneColour : plainColour);
    services::programmer().showClearAllState();
}

void PaletteFaderPage::onPropertyClicked(int n) {
    for (int i = 1; i <= faderCount(); ++i)
        Wheel1[size_t(i)]->resetColor();
    emit rangePickerRequested(n);
    if (n < 1 || n > faderCount()) return;
    try {
        // Closes the earlier picker before another is opened, so two never set faders side by
        // side.
        if (openPicker()) openPicker()->close();
        // The picker sets the fader; the change is then applied as the
        // operator's own, the tick leaving that fader alone.
        programmer::RangePicker& picker = programmer::RangePicker::openFor(*Wheel1[size_t(n)], [this, n] {
            // The picker may outlast a rebuild of the page, so n is tested against the present
            // count. refreshTimerActive covers just the call, keeping a refresh that runs within
            // it from setting the fader back.
            if (n > faderCount()) return;
            refreshTimerActive = n;
            wheelChange(n);
            refreshTimerActive = 0;
        });
        picker.setAttribute(Qt::WA_DeleteOnClose);
        openPicker() = &picker;
        const programmer::Wheel* f = Wheel1[size_t(n)];
        picker.move(f->mapToGlobal(QPoint(0, f->height() + px(1300))));
    } catch (const std::exception& e) {
        platform::msgBox(QStringLiteral("Error list channel Properties, Check Fixture Profile:") +
                         errorText(e));
        services::stagePlot().formMouseUp(1, 0, 0, 0);
        if (openPicker()) openPicker()->close();
    }
}

// Wraps a direct call of onChange in the touched state, without which the level would be shown but
// not written.
void PaletteFaderPage::wheelChange(int n) {
    if (n < 1 || n > faderCount()) return;
    faderTouched = true;
    touchedFaderIndex = n;
    onChange(n);
    faderTouched = false;
    touchedFaderIndex = 0;
}

void PaletteFaderPage::stepSelectedFader(int delta) {
    if (selectedFaderIndex < 1 || selectedFaderIndex > faderCount()) return;
    programmer::Wheel* f = Wheel1[size_t(selectedFaderIndex)];
    faderTouched = true;
    touchedFaderIndex = selectedFaderIndex;
    // Only the sign of delta counts: -1 and -120 both give 5, zero and positive values give -5.
    // The touched state is already set so that a change emitted here is written.
    f->moveLines(delta < 0 ? 5 : -5);
    faderTouched = false;
    touchedFaderIndex = 0;
    // A step that moved nothing still applies the level, as a change would.
    wheelChange(selectedFaderIndex);
}

void PaletteFaderPage::updateAllWheelProperties(int n, bool mixers) {
    if (n < 1 || n > faderCount()) return;
    programmer::Wheel* f = Wheel1[size_t(n)];
    const long ch = f->myChannelNumber;
    if (ch >= 1 && ch <= numberOfChannels) f->updatePlayback(std::as_const(channelOwner)(ch));
    // A held fader's colour wins over the lone one, and that over the plain one.
    f->changeActiveColor(f->mouseDownFlag ? heldColour : lone(ch) ? loneColour : plainColour);
    if (mixers && frmPalettes::exists()) frmPalettes::instance().updateColorMixerChannels();
    // When no range name is found for the level, the old text stays. Colour mix faders are left
    // out altogether.
    if (!f->colorMixChannel) {
        if (auto name = faderRangeName(f->channelLightClass, f->myChannelNumberLightClass, f->myValue()))
            f->updateProperty(*name);
    }
}

void PaletteFaderPage::updateDMXValueDisplay(bool firstTime) {
    if (!active_) return;
    // Read through const references: the display follows the tick, and a
    // write would tell the tick that the levels or the owners changed.
    const auto& levels = std::as_const(dmxValues);
    followingOutput_ = true;
    mixesDue_ = false;
    // Clears the flag on every way out, exceptions included. Left set, it would make onChange
    // postpone the mixes of untouched faders with no tick pending to do them.
    struct Following {
        bool& b;
        ~Following() { b = false; }
    } following{followingOutput_};
    try {
        for (int n = 1; n <= faderCount(); ++n) {
            programmer::Wheel* f = Wheel1[size_t(n)];
            const long ch = f->myChannelNumber;
            // refreshTimerActive is 0 while no outside change is being applied, which matches no
            // fader because n starts at 1.
            if (ch < 1 || ch > numberOfChannels || n == refreshTimerActive) continue;
            if (f->myValue() == levels(ch) && !firstTime) continue;
            // The new level's change brings the fader's properties in line
            // (onChange): refreshing them once more would restyle the fader
            // and walk every colour fader again for nothing.
            f->setMyValue(levels(ch));
            if (!firstTime) f->updatePlayback(std::as_const(channelOwner)(ch));
        }
        // Cleared before the mixes, so that a fader changed by them takes the full path in
        // onChange instead of setting mixesDue_ after it has been read.
        followingOutput_ = false;
        if (mixesDue_) {
            services::playbackFrame().updatePlaybacksColorMixers(currentPlayback);
            if (frmPalettes::exists()) frmPalettes::instance().updateColorMixerChannels();
        }
    } catch (const std::exception& e) {
        reportErrorToLog(QStringLiteral(" Error Updating Fader Values:"), e);
    }
}

void PaletteFaderPage::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Only the buttons follow a resize; the faders keep their places and faderPerPage its value
    // until the next read-in.
    if (NextPage->isVisible()) placePageButtons(true);
}

} // namespace palettes
