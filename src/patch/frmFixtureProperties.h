#pragma once
// The fixture properties dialog ("Fixture Properties"): one patched fixture's
// alias, profile, number, channel count, start channel and universe, and the
// DIP switches of its start address. From it the operator renames the
// fixture, opens its profile, moves its start address in the patch dialog and
// gives it another fixture number.
#include "platform/Arr.h"

#include <QString>
#include <QWidget>
#include <utility>
#include <vector>

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

class frmFixtureProperties : public QWidget {
  public:
    static frmFixtureProperties& instance();
    static bool exists();

    // ---- public fields, filled before showDetails ----
    QString myFixtureName;
    QString myFixtureProfileClass;
    long myFixtureNumber = 0;
    long myStartChannel = 0; // absolute; showDetails makes it the channel within the universe
    QString myChannelUsed;

    void showDetails();
    // Exchanges two elements; nothing when an index lies outside the array.
    template <typename T>
    static void SwapArrayElements(platform::Arr<T>& vArray, long Element1, long Element2) {
        if (!vArray.inRange(Element1) || !vArray.inRange(Element2)) return;
        std::swap(vArray(Element1), vArray(Element2));
    }
    void applyFixtureRenumber();

    // ---- handlers ----
    void lblFixturealias_Click();
    void lblFixtureName_Click();
    void cmdStartChannel_Click();
    void udChangeFixtureNumber_Change();
    // The dialog's close: asks about a changed fixture number first.
    void Form_QueryUnload();

    long displayUniverse() const { return displayUniverse_; }
    bool fixtureNumberChanged() const { return fixtureNumberChanged_; }
    // Switch i (1..9) stands on.
    bool switchOn(int i) const;

    // ---- controls ----
    QLabel* lblFixturealias = nullptr;
    QLabel* lblFixtureName = nullptr;
    QLabel* lblFixtureNumber = nullptr;
    QLabel* lblFixtureChannelsUsed = nullptr;
    QLineEdit* txtNewFixtureNumber = nullptr;
    QSpinBox* udChangeFixtureNumber = nullptr;
    QLabel* lblStartChannel = nullptr;
    QPushButton* cmdStartChannel = nullptr;
    QFrame* frmDipSwitch = nullptr;
    struct DipSwitch {
        QFrame* slot = nullptr;
        QFrame* knob = nullptr;
        QLabel* lblDipNumber = nullptr;
    };
    std::vector<DipSwitch> switches; // [0] is the template

  protected:
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

  private:
    frmFixtureProperties();
    DipSwitch makeSwitch();
    long displayUniverse_ = 0;
    bool fixtureNumberChanged_ = false;
    bool closing_ = false;
};
