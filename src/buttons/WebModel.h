#pragma once
// What the HTTP remote shows: the pages of the button screen with their
// buttons, and the "Fixture Focus" page of the patched fixtures. Pages and
// buttons keep the order they were added in; their ids are their places on
// the screen, so a press from the browser finds the same button. The listing
// goes out as strict JSON.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <map>
#include <memory>

namespace buttons {

inline const QString fixtureFocusPage = QStringLiteral("Fixture Focus");

struct WebButton {
    QString caption;
    bool isOn = false;
    bool isLocked = false; // running with its playback locked (priority 10)
    int buttonType = 0;    // 0 sequence, 1 multi, 2 auto-pilot, 3 timeline
};

class WebPage {
  public:
    QString name;
    // A button of the same id is replaced and moves to the end.
    WebButton& addButton(const QString& id);
    WebButton* button(const QString& id);
    const WebButton* buttonAt(const QString& id) const;
    void removeButton(const QString& id);
    const QStringList& buttonIds() const { return order_; }

  private:
    QStringList order_;
    std::map<QString, WebButton> buttons_;
};

class WebModel {
  public:
    QString pageTitle = QStringLiteral("Corvanta");
    WebPage& addPage(const QString& id);
    WebPage* page(const QString& id);
    void removePage(const QString& id);
    void clearPages();
    const QStringList& pageIds() const { return order_; }

    // The body of GETDATA and BUTTONCLICK replies: bSuccess, aPages (sID,
    // sName), aButtons (sPageID, sButtonID, sCaption, bIsOn, bIsLocked,
    // nButtonType) and sPageTitle.
    QByteArray dataJson() const;

    // setWebButtonState: the on flag of one button from its state word; a
    // page or button not in the model is left alone.
    void setButtonState(const QString& buttonId, const QString& pageId, const QString& word);

  private:
    QStringList order_;
    std::map<QString, std::unique_ptr<WebPage>> pages_;
};

// A caption of the "Fixture Focus" page: the name, the channel within its
// universe, the universe and the channel's DIP-switch bits.
QString fixtureFocusCaption(const QString& name, int absoluteChannel);

// Rebuilds the model from the show's page folders and the patched fixtures.
// Raises the errors of the folder listing.
void rebuildWebModel(WebModel& model);

} // namespace buttons
