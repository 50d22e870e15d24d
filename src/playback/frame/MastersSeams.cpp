/*
 * Passes calls made through plain functions on to the windows that own the masters, so a caller
 * needs none of their headers. The forwarders keep no state and look up their target at each call.
 * Control runs the other way in installMasterSeams, where activating a playback's window reports
 * its number to the submaster panel.
 */
#include "playback/frame/MastersSeams.h"

#include "core/MidiService.h"
#include "playback/engine/frmPlayBackControl.h"
#include "playback/frame/MasterFader.h"
#include "playback/frame/PlaybackRouting.h"
#include "playback/frame/Submaster.h"
#include "playback/frame/frmPageSubmasters.h"
#include "playback/frame/frmPlayBackManager.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>

namespace frame {

namespace masters {

// The console's blackout reaches playback 1, shown or hidden, and every
// visible playback.
void blackOutPlaybacks(bool blackOut) {
    routes().blackOutPlaybacks(1, blackOut, true, false, false);
}

void setPageBlackoutButton(int colour, const QString& caption) {
    frmPageSubmasters& page = frmPageSubmasters::instance();
    frmPageSubmasters::setHighlight(page.cmdBlackOut, colour);
    page.cmdBlackOut->setText(caption);
}

void loadAnotherFader(int n, const QString& alias, const QString& text) {
    Submaster::instance().loadAnotherFader(n, alias, text);
}

void submasterValueMem(const int32_t* levels, long count) {
    Submaster::instance().setValuememAll(levels, count);
}

// levels[0] belongs to channel 1, so a count of 512 reads levels[0..511].
void masterFaderValueMem(const int32_t* levels, long count) {
    MasterFader::instance().setValuememAll(levels, count);
}

int grandMaster() {
    return frmPageSubmasters::instance().grandMaster();
}

// The count serves as the highest number, which holds only while faders are numbered from 1
// without gaps.
int highestSubmasterFader() {
    return Submaster::instance().faderCount();
}

void setSubmasterFader(int fader, double percent) {
    Submaster::instance().setFader(fader, percent);
}

} // namespace masters

void installMasterSeams() {
    // The column of the playback whose window is active is lit.
    static bool watching = false;
    // Qt cannot detect duplicate lambda connections, so without this flag a second call would make
    // every activation run the handler twice.
    if (!watching) {
        watching = true;
        QMdiArea* area = frmPlayBackManager::instance().mdiArea();
        QObject::connect(area, &QMdiArea::subWindowActivated, area, [](QMdiSubWindow* sub) {
            // Qt sends null when no subwindow is active any more; then, as for other kinds of
            // window, the panel is told nothing.
            if (auto* p = sub ? qobject_cast<frmPlayBackControl*>(sub->widget()) : nullptr)
                Submaster::instance().showActivePlayback(p->myPlaybackNumber);
        });
    }
}

} // namespace frame
