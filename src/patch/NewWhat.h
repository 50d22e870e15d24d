#pragma once
// The patch dialog ("Load Fixture"): the 512 channels of one universe as a
// map of boxes coloured by occupancy, the start channel, quantity, view and
// options of a patch of the profile editor's light class, moving fixtures
// between start channels by dragging their boxes, and "Add Universe".
// In its view-only use ("Dmx Configuration") only the map and the universe
// list stay usable.
#include "patch/PatchMap.h"
#include "patch/PatchOperation.h"
#include "patch/UpDown.h"

#include <QLineEdit>
#include <QStaticText>
#include <QWidget>
#include <array>
#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QMenu;
class QPushButton;

class NewWhat;
namespace services {
class PatchStage;
}

// One box of the channel map. A press starts a drag; the release over a box
// is a drop on that box.
class ChannelBox : public QLineEdit {
  public:
    ChannelBox(NewWhat* owner, int index);
    int index() const { return index_; }

  protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

  private:
    NewWhat* owner_;
    int index_;
    QStaticText shown_; // the number as last laid out
};

class NewWhat : public QWidget {
  public:
    static NewWhat& instance();
    static bool exists();
    // The patch and stage layout's service, registered by installAllSeams().
    static services::PatchStage& service();

    // Where the dialog reads the profile editor; tests replace it.
    struct EditorAccess {
        std::function<bool()> visible;
        std::function<patchop::Profile()> profile;
        std::function<void(const QString&)> setClassName; // the editor's "Fixture Name" field
        std::function<void()> unload;
    };
    static EditorAccess& editor();
    // The profile editor window itself.
    static EditorAccess profileEditorAccess();

    // ---- public operations ----
    void setStartEnd(qint32& theStart, qint32& theEnd, qint32& theUniverse);
    static QString decimaltobinary(qint32& n);
    void displayChannelBoxes();
    void newOKbutton_Click();
    qint16 myState = 0;
    QString myView;

    // ---- window ----
    // The window's load; done once until it is unloaded again.
    void load();
    void Form_Load();
    void Form_Activate();
    void Form_Unload();
    bool isLoaded() const { return loaded_; }

    // ---- internal operations ----
    bool areChannelsFree(qint32 first, qint32 last) const;
    bool checkPatchFits();
    void loadChannelBoxes();
    void arrangeChannelBoxes();
    void fillUniverseList();
    void populateView();

    // ---- handlers ----
    void Text1_Change(int index);
    void channel_MouseDown(int index, int button, int shift);
    void channel_Click(int index);
    void channel_DragDrop(int source, int target);
    void cmgUniverseComboListBox_DropDown();
    void cmgUniverseComboListBox_Click();
    void cmdAddUniverse_Click();
    void cmdSelectView_Choose(const QString& caption);
    void chkAutoCreateGroups_Click();
    void chkMatrix_Click();
    void txtXY_Change();
    void txtMatrixName_Click();
    void Cancel_Click();

    qint32 currentUniverse = 1;
    qint32 highlightFirst = 0;
    qint32 highlightEnd = 0;
    bool universeListDropped = false;

    // ---- controls ----
    QComboBox* cmgUniverseComboListBox = nullptr;
    QPushButton* cmdAddUniverse = nullptr;
    QLabel* Label2 = nullptr;
    std::array<QLabel*, 4> Label1{};
    std::array<QLineEdit*, 2> Text1{};
    UpDown* UpDown1 = nullptr;
    UpDown* UpDown2 = nullptr;
    QLabel* lblChangeStartChannel = nullptr;
    QCheckBox* InverseTiltcheck = nullptr;
    QCheckBox* Inversepancheck = nullptr;
    QCheckBox* motionFadeDimmerCheck = nullptr;
    QCheckBox* motionfadeColorCheck = nullptr;
    QCheckBox* Motionfadecheck = nullptr;
    QCheckBox* dmxpilotall = nullptr;
    QCheckBox* chkAutoCreateGroups = nullptr;
    QCheckBox* chkMatrix = nullptr;
    QLineEdit* txtX = nullptr;
    QLineEdit* txtY = nullptr;
    UpDown* UpDownX = nullptr;
    UpDown* UpDownY = nullptr;
    QLabel* Label4 = nullptr;
    QLineEdit* txtMatrixName = nullptr;
    QPushButton* cmdSelectView = nullptr;
    QMenu* viewMenu = nullptr;
    QPushButton* newOKbutton = nullptr;
    QPushButton* Cancel = nullptr;
    // channel[0] is the hidden template, channel[1..512] the map.
    std::vector<ChannelBox*> channel;

    // Colours of box i as last drawn (0x00BBGGRR).
    int boxBackColour(int index) const;
    int boxTextColour(int index) const;

  protected:
    bool eventFilter(QObject* watched, QEvent* e) override;
    void changeEvent(QEvent* e) override;
    void showEvent(QShowEvent* e) override;
    // Closed from its title bar the window unloads, as Cancel does: a patch
    // opened later starts fresh, not disabled by a view-only use.
    void closeEvent(QCloseEvent* e) override;

  private:
    NewWhat();
    void buildControls();
    patchop::Request readRequest() const;
    // The batch the boxes ask for, read without a word to the operator.
    struct Batch {
        patchmap::Layout layout;
        qint32 firstStart = 0, channels = 0, quantity = 0;
        QString className;
    };
    Batch requestedBatch() const;
    // The change rule's and the redraw's view of a batch.
    void showFit(const Batch& batch);
    qint32 universeIndex() const;
    void paintBox(int index, int back, int text, const QString& tip);
    bool loaded_ = false;
    bool searching_ = false;
    std::vector<std::pair<int, int>> boxColours_;
};
