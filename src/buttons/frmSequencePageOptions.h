#pragma once
// The "Move/Copy  Button" dialog: the button's name, the page list and the
// copy-or-move command. The button screen fills it and shows it by the button.
#include <QString>
#include <QWidget>

class QLineEdit;
class QPushButton;
class QMenu;
namespace buttons {
class ButtonScreenModel;
}

class frmSequencePageOptions : public QWidget {
    Q_OBJECT
  public:
    static frmSequencePageOptions& instance();
    void clearPages();
    // Adds a page to the list; the list shows the first page until one is chosen.
    void AddPage(const QString& pagename);
    QString chosenPage() const;
    void choosePage(const QString& page);
    // Copies the button to the chosen page (asking whether the source goes)
    // and closes.
    void cmdMove_Click();

    QString currentPageName;
    buttons::ButtonScreenModel* model = nullptr;
    QLineEdit* txtSequenceName = nullptr;
    QPushButton* cmdPageList = nullptr;
    QPushButton* cmdMove = nullptr;
    QPushButton* cmdCancel = nullptr;

  private:
    frmSequencePageOptions();
    QMenu* pages_ = nullptr;
};
