/*
 * Keeps the pages and buttons the remote shows, and writes them out as JSON. Both containers pair
 * a map for lookup by id with a list that holds the order, and the two must always contain the
 * same ids. rebuildWebModel throws the old content away and fills the model from the page folders
 * and the fixtures; between rebuilds setButtonState changes the flags of single buttons.
 */
#include "buttons/WebModel.h"

#include "buttons/ButtonFiles.h"
#include "core/ZLC1.h"
#include "core/services/StagePlot.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace buttons {

WebButton& WebPage::addButton(const QString& id) {
    // Removing first keeps the id from standing twice in order_. The returned reference stays good
    // until this button is removed or replaced, as map nodes do not move.
    removeButton(id);
    order_.append(id);
    return buttons_[id];
}

WebButton* WebPage::button(const QString& id) {
    auto it = buttons_.find(id);
    return it == buttons_.end() ? nullptr : &it->second;
}

const WebButton* WebPage::buttonAt(const QString& id) const {
    auto it = buttons_.find(id);
    return it == buttons_.end() ? nullptr : &it->second;
}

void WebPage::removeButton(const QString& id) {
    if (buttons_.erase(id) > 0) order_.removeAll(id);
}

WebPage& WebModel::addPage(const QString& id) {
    removePage(id);
    order_.append(id);
    auto& slot = pages_[id];
    slot = std::make_unique<WebPage>();
    return *slot;
}

WebPage* WebModel::page(const QString& id) {
    auto it = pages_.find(id);
    return it == pages_.end() ? nullptr : it->second.get();
}

void WebModel::removePage(const QString& id) {
    if (pages_.erase(id) > 0) order_.removeAll(id);
}

void WebModel::clearPages() {
    pages_.clear();
    order_.clear();
}

QByteArray WebModel::dataJson() const {
    QJsonArray pages, buttons;
    for (const QString& pid : order_) {
        // at() and the dereference of buttonAt() below rely on the order lists naming only ids
        // that are in the maps.
        const WebPage& p = *pages_.at(pid);
        pages.append(QJsonObject{{QStringLiteral("sID"), pid}, {QStringLiteral("sName"), p.name}});
        for (const QString& bid : p.buttonIds()) {
            const WebButton& b = *p.buttonAt(bid);
            // The buttons of all pages go into one flat array. Ids repeat from page to page, so a
            // button is identified only by sPageID and sButtonID together.
            buttons.append(QJsonObject{{QStringLiteral("sPageID"), pid},
                                       {QStringLiteral("sButtonID"), bid},
                                       {QStringLiteral("sCaption"), b.caption},
                                       {QStringLiteral("bIsOn"), b.isOn},
                                       {QStringLiteral("bIsLocked"), b.isLocked},
                                       {QStringLiteral("nButtonType"), b.buttonType}});
        }
    }
    const QJsonObject root{{QStringLiteral("bSuccess"), true},
                           {QStringLiteral("aPages"), pages},
                           {QStringLiteral("aButtons"), buttons},
                           {QStringLiteral("sPageTitle"), pageTitle}};
    return QJsonDocument(root).toJson(QJsonDocument::Compact);
}

void WebModel::setButtonState(const QString& buttonId, const QString& pageId, const QString& word) {
    WebPage* p = page(pageId);
    WebButton* b = p ? p->button(buttonId) : nullptr;
    if (!b) return;
    // On this page the word is ignored and the stage plot's selection decides; an id that is no
    // number leaves the flag as it was.
    if (pageId == fixtureFocusPage) {
        bool ok = false;
        const int fixture = buttonId.toInt(&ok);
        if (ok) b->isOn = services::stagePlot().isSelected(fixture);
        return;
    }
    b->isOn = wordIsOn(word);
    b->isLocked = b->isOn && readLockState(b->caption);
}

QString fixtureFocusCaption(const QString& name, int absoluteChannel) {
    // Channels count from 1, so the 1 comes off before dividing: 512 stays in universe 1 as
    // channel 512, while 513 becomes universe 2, channel 1, shown as 0000000001. Ten binary digits
    // are needed because 512 is 1000000000.
    const int universe = (absoluteChannel - 1) / 512 + 1;
    const int channel = absoluteChannel - (universe - 1) * 512;
    return name + QStringLiteral(" channel:") + QString::number(channel) + QStringLiteral(" U:") +
           QString::number(universe) + QLatin1Char(' ') +
           QStringLiteral("%1").arg(channel, 10, 2, QLatin1Char('0'));
}

namespace {

int typeOf(ButtonKind k) {
    switch (k) {
    case ButtonKind::Sequence:
        return 0;
    case ButtonKind::Multi:
        return 1;
    case ButtonKind::AutoPilot:
        return 2;
    case ButtonKind::Timeline:
        return 3;
    }
    return 0;
}

} // namespace

void rebuildWebModel(WebModel& model) {
    // Pointers and references to earlier pages end here. When a listing raises an error, the model
    // keeps just the pages added up to that point.
    model.clearPages();
    model.pageTitle = ZLC1::showName;
    const QStringList pages = listPages();
    for (int p = 0; p < pages.size(); ++p) {
        WebPage& page = model.addPage(QString::number(p + 1));
        page.name = pages[p];
        // The screen's own building order, so button id k is the screen's k.
        const std::vector<ButtonFile> files = listButtons(pages[p]);
        for (size_t i = 0; i < files.size(); ++i) {
            WebButton& b = page.addButton(QString::number(i + 1));
            b.caption = files[i].name;
            b.buttonType = typeOf(files[i].kind);
            // A rebuild comes after the presses of the start-up (AutoStart,
            // the restore) and after any other start: the state each start
            // stored is what the remote shows, so its first press is not an
            // "off" for a button that plays.
            b.isOn = wordIsOn(readButtonState(files[i].name, pages[p]));
            // A running button's lock is its playback's priority 10, which
            // the screen stores with the button; an off button holds none.
            b.isLocked = b.isOn && readLockState(files[i].name);
        }
    }
    // This id is no number, so it cannot collide with the numbered pages above.
    WebPage& focus = model.addPage(fixtureFocusPage);
    focus.name = fixtureFocusPage;
    const int fixtures = ZLC1::numberOfFixtures;
    for (int f = 1; f <= fixtures; ++f) {
        // Stops at the first fixture outside either table, so the ids on this page run from 1
        // without gaps.
        if (!ZLC1::fixtureName.inRange(f) || !ZLC1::fixtureStartChannel.inRange(f)) break;
        WebButton& b = focus.addButton(QString::number(f));
        b.caption = fixtureFocusCaption(ZLC1::fixtureName(f), ZLC1::fixtureStartChannel(f));
        b.isOn = services::stagePlot().isSelected(f);
    }
}

} // namespace buttons
