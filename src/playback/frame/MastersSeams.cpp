#include "playback/frame/MastersSeams.h"

#include "core/MidiService.h"
#include "core/Seams.h"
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

void installMasterSeams() {
    // The console's blackout reaches playback 1, shown or hidden, and every
    // visible playback.
    seams::frameOps().blackOutPlaybacks = [](bool blackOut) {
        routes().blackOutPlaybacks(1, blackOut, true, false, false);
    };
    // The group page's blackout button wears the top bar's look.
    seams::frameOps().setPageBlackoutButton = [](int colour, const QString& caption) {
        frmPageSubmasters& page = frmPageSubmasters::instance();
        frmPageSubmasters::setHighlight(page.cmdBlackOut, colour);
        page.cmdBlackOut->setText(caption);
    };
    auto& out = seams::playbackOut();
    out.loadAnotherFader = [](int n, const QString& alias, const QString& text) {
        Submaster::instance().loadAnotherFader(n, alias, text);
    };
    out.submasterValueMem = [](const int32_t* levels, long count) {
        Submaster& s = Submaster::instance();
        for (long c = 1; c <= count; ++c)
            s.setMyValuemem(int16_t(levels[c - 1]), c);
    };
    out.masterFaderValueMem = [](const int32_t* levels, long count) {
        MasterFader& m = MasterFader::instance();
        for (long c = 1; c <= count; ++c)
            m.setMyValuemem(int16_t(levels[c - 1]), c);
    };
    out.grandMaster = [] { return frmPageSubmasters::instance().grandMaster(); };

    // The column of the playback whose window is active is lit.
    static bool watching = false;
    if (!watching) {
        watching = true;
        QMdiArea* area = frmPlayBackManager::instance().mdiArea();
        QObject::connect(area, &QMdiArea::subWindowActivated, area, [](QMdiSubWindow* sub) {
            if (auto* p = sub ? qobject_cast<frmPlayBackControl*>(sub->widget()) : nullptr)
                Submaster::instance().showActivePlayback(p->myPlaybackNumber);
        });
    }
}

} // namespace frame
