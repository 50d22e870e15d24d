#pragma once
// The two small windows many commands share: Dialog asks for one line of text
// (the request is named by the global dialogMode), DialogConfirm asks OK or
// Cancel for a destructive command (the request is named by its question).
// Each runs its whole command when OK is pressed and then closes.
#include <QString>
#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;

class Dialog : public QWidget {
    Q_OBJECT
  public:
    static Dialog& instance();
    static bool exists();

    // The request that renames a playback's sequence file.
    static inline const QString renameSequenceTag = QStringLiteral("iamgoingtorenameasequenceonplayback");

    QString originalName; // the sequence's path below "Sequences", with its extension

    // Set-ups of the two requests callers make.
    void setUpFixtureRename();
    void setUpSequenceRename(const QString& sequencePath);

    void OKButton_Click();
    void CancelButton_Click();
    void unload();

    QLabel* Label1 = nullptr;
    QLineEdit* Text1 = nullptr;
    QPushButton* OKButton = nullptr;
    QPushButton* CancelButton = nullptr;

  private:
    Dialog();
};

class DialogConfirm : public QWidget {
    Q_OBJECT
  public:
    static DialogConfirm& instance();
    static bool exists();

    static inline const QString newShowQuestion = QStringLiteral(
        "Are you sure you want to Clear Loaded Configuration/Show and Start a New Configuration/Show?");
    static inline const QString clearQuestion =
        QStringLiteral("Are you sure you want to clear Loaded Sequence and Release Current Playback?");

    void setUpNewShow();
    void setUpClearPlayback();

    // Empties the show: a new show (keep false) or the current one in place.
    void clearConfig(bool keepShowName);

    void OkButton_Click();
    void cancelButton_Click();
    void unload();

    QLabel* Dialoglabel = nullptr;
    QPushButton* OkButton = nullptr;
    QPushButton* cancelButton = nullptr;

  private:
    DialogConfirm();
};
