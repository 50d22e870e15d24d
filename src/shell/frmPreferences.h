#pragma once
// The preferences window: eight pages, each read afresh from zlc.ini or from
// the live object it describes whenever it is shown, and each change written
// at once. Loading a page never acts: its controls' signals are blocked while
// it is filled, so opening the window switches no mode and restarts nothing.
#include <QPointer>
#include <QTextEdit>
#include <QWidget>
#include <array>

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QMenu;
class QPushButton;
class QRadioButton;
class QSlider;
class QSpinBox;
class clsKestromDongle;

// The read-only box of the remote's access address: the address and its long
// token wrap anywhere, so that the whole of it shows and can be copied.
class AddressBox : public QTextEdit {
  public:
    explicit AddressBox(QWidget* parent);
    QString text() const { return toPlainText(); }
    void setText(const QString& text);

  protected:
    void resizeEvent(QResizeEvent* e) override;

  private:
    void fitText();
};

class frmPreferences : public QWidget {
  public:
    // The top bar's Settings button: closes an open instance, then shows a
    // new one on top. The window is destroyed when it closes.
    static frmPreferences* open();
    static frmPreferences* current();

    enum Page { password, dmxRefresh, advanced, midi, video, hardware, dualView, webServer, pageCount };
    void showPage(Page page);
    Page shownPage() const { return shown_; }

    // Part of the DMX Out and DMXRefresh pages: the drop-down's items, one
    // per open interface by its serial number, and the choice of one.
    void refreshInterfaceList();
    void chooseInterface(int position); // from 1
    // The chosen interface looked up again by its serial number in the
    // interfaces open now; nullptr when it is gone (closed or re-detected
    // without it).
    clsKestromDongle* chosenInterface() const;

    // Handlers, as the controls call them.
    void chooseUserMode(int index);
    void changePassword();
    void applyRefreshRate();
    void chooseMidiDevice(const QString& caption);
    void portEdited(const QString& text);
    void portEntered(); // the operator's entry in the port box ended
    void bindAddressEdited();
    void webServerClicked(bool on);
    void applyUniverse();
    void redetectHardware();
    void showDmxTiming();
    void artNetClicked(bool on);
    void networkCardClicked(QListWidgetItem* item);
    void dualViewClicked(bool on);
    // The button screen's background picture: chosen with the open dialog
    // and copied into the program folder, or removed again.
    void chooseBackgroundPicture();
    void resetToDefaultBackground();
    // The media output window from the four sliders (twips), kept at once.
    void applyVideoWindowPlacement();
    // Enter in one of the four pixel boxes (0 left, 1 top, 2 width, 3 height).
    void videoBoxEntered(int which);
    // The monitor chooser: "Virtual Desktop", then each screen.
    void pickOutputScreen();

    std::array<QPushButton*, pageCount> pageButtons{};
    std::array<QFrame*, pageCount> pages{};
    QPushButton* cmdDone = nullptr;
    // Password
    QComboBox* cmbSelectMode = nullptr;
    QPushButton* cmdChangePassword = nullptr;
    // DMXRefresh
    QListWidget* List1 = nullptr;
    // Advanced
    std::array<QRadioButton*, 2> optEmbedPresets{};
    QCheckBox* chkTrackingMode = nullptr;
    QLabel* imgBackground = nullptr; // a click chooses the picture
    QPushButton* cmdResetToDefault = nullptr;
    // MIDI
    QPushButton* cmdSelectMidi = nullptr;
    QMenu* midiMenu = nullptr;
    // Video Playback
    QPushButton* cmdPickScreen = nullptr;
    QSlider* sldrHPosition = nullptr;
    QSlider* sldrVposition = nullptr;
    QSlider* sldrHSize = nullptr;
    QSlider* sldrVSize = nullptr;
    QLineEdit* txtLeft = nullptr;
    QLineEdit* txtTop = nullptr;
    QLineEdit* txtWidth = nullptr;
    QLineEdit* txtHeight = nullptr;
    QCheckBox* chkShowVideoPreview = nullptr;
    QCheckBox* chkHD = nullptr;
    QCheckBox* chkVideoIn = nullptr;
    // DMX Out
    QPushButton* cmdReDetectHardware = nullptr;
    QPushButton* cmdHardwareList = nullptr;
    QMenu* hardwareMenu = nullptr;
    std::array<QPushButton*, 2> cmdSetDMXTiming{};
    QLineEdit* txtSerialNumber = nullptr;
    QLineEdit* txtUniverse = nullptr;
    QSpinBox* UdUniverse = nullptr;
    QPushButton* cmdApply = nullptr;
    QCheckBox* chkEnableArtNet = nullptr;
    QListWidget* lstNetworkCards = nullptr;
    // Dual View
    QCheckBox* chkDualView = nullptr;
    QCheckBox* chkConsoleOne = nullptr;
    // Web Server
    QLineEdit* txtPortNumber = nullptr;
    QCheckBox* chkEnableWebServer = nullptr;
    QLineEdit* txtBindAddress = nullptr;
    QLabel* lblLanWarning = nullptr;
    AddressBox* lblWebAdress = nullptr;

  protected:
    void closeEvent(QCloseEvent* e) override;

  private:
    frmPreferences();
    void build();
    void loadPage(Page page);
    void fillNetworkCards();
    void showWebAddress();
    void showLanWarning();
    void showBackgroundPreview();

    Page shown_ = password;
    int selectedInterfaceIndex_ = 0;
    QString selectedSerial_;
    static QPointer<frmPreferences> open_;
};
