#pragma once
// "DMX Record": the channel range to record and its offset, and the switch of
// every interface to input while the master tick is held.
#include <QWidget>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

class Dmxrecord : public QWidget {
    Q_OBJECT
  public:
    static Dmxrecord& instance();

    void Form_Load();
    void Command1_MouseDown();
    void Text1_Change(int index, const QString& text);
    void offsetlist_Click();
    bool recording() const;

    QLabel* Label1[5];
    QLineEdit* Text1[2];
    QListWidget* offsetlist;
    QPushButton* Command1;
    QPushButton* Command2;

  private:
    Dmxrecord();
    void showOffset();
    bool loading_ = false;
};
