#pragma once
// The backup and restore windows: the choice between the two, then the
// window that picks the place (a mounted drive or the home folder) and, for
// a restore, the show's backup in it.
#include <QPointer>
#include <QWidget>
#include <functional>
#include <vector>

class QListWidget;
class QPushButton;

class frmBackupRestore : public QWidget {
  public:
    static frmBackupRestore& open();
    QPushButton* cmdBackup = nullptr;
    QPushButton* cmdRestore = nullptr;

  private:
    frmBackupRestore();
};

class frmDriveDir : public QWidget {
  public:
    enum class Mode { backup, restore };
    // A place a backup can go: its folder and the caption of its button.
    struct Place {
        QString folder;
        QString caption;
    };
    // The places offered: the home folder and every mounted drive that can
    // be written to; tests put their own folders here.
    static std::function<std::vector<Place>()> places;

    static frmDriveDir& open(Mode mode);
    static frmDriveDir* current();

    void choosePlace(int index);
    void showChosen(int row);
    void cmdOK_Click();

    Mode myMode;
    std::vector<QPushButton*> cmdDrive; // 0 is the header "Select Drive"
    QListWidget* Dir1 = nullptr;
    QPushButton* cmdOK = nullptr;

  private:
    explicit frmDriveDir(Mode mode);
    std::vector<Place> places_;
    int chosen_ = -1;
    QString armed_; // the archive a restore takes
    static QPointer<frmDriveDir> open_;
};
