#pragma once
// A fresh one-universe show and profiles as the profile editor would hand
// them to the patch, for the tests that patch fixtures.
#include "core/ZLC1.h"
#include "fixtures/ClsFixture.h"
#include "patch/PatchMap.h"
#include "patch/PatchOperation.h"

#include <QStringList>
#include <memory>

namespace patchshow {

inline void resetState() {
    ZLC1::resetToEmpty();
    ZLC1::initialiseForStartup();
    // No icons on the stage plot; a plot 10,000 twips wide.
    auto& ic = patchmap::iconPlaces();
    ic.count = [] { return 1; };
    ic.visible = [](qint32) { return false; };
    ic.top = [](qint32) { return 0; };
    ic.left = [](qint32) { return 0; };
    ic.stageWidth = [] { return 10000.0; };
}

inline patchop::Profile profile(const QString& name, const QStringList& attributes) {
    patchop::Profile p;
    p.className = name;
    p.channelCountText = QString::number(attributes.size());
    for (int i = 0; i < attributes.size(); ++i)
        p.grid.emplace_back(QStringLiteral("Channel %1:").arg(i + 1), attributes[i]);
    p.editorClass = std::make_shared<ClsFixture>();
    return p;
}

inline patchop::Request request(int start, int quantity, int universeIndex = 0) {
    patchop::Request r;
    r.startText = QString::number(start);
    r.quantityText = QString::number(quantity);
    r.universeIndex = universeIndex;
    r.autoGroups = false;
    return r;
}

// Patches count fixtures of a profile with these attributes from channel
// start, lays them out and derives their roles, as the patch dialog's OK does.
inline void patchProfile(const QString& name, const QStringList& attributes, int start, int count) {
    const qint32 first = ZLC1::numberOfFixtures + 1;
    patchop::newOKbutton(request(start, count), profile(name, attributes));
    patchmap::fixtureLayout(first);
    patchmap::refreshLoadedFixtureTypes();
}

// Patches fixtures by hand as a show file would hold them: one channel each,
// attribute "dimmer", class `cls`, names as given.
inline void patchByHand(const QStringList& names, const QString& cls, qint32 firstChannel) {
    qint32 ch = firstChannel;
    for (const QString& n : names) {
        ZLC1::numberOfFixtures = qint16(ZLC1::numberOfFixtures + 1);
        const qint32 f = ZLC1::numberOfFixtures;
        ZLC1::fixtureName(f) = n;
        ZLC1::fixtureStartChannel(f) = qint16(ch);
        ZLC1::channelProperty(ch) = QStringLiteral("dimmer");
        ZLC1::channelFixtureName(ch) = n;
        ZLC1::channelFixtureType(ch) = cls;
        ++ch;
    }
}

} // namespace patchshow
