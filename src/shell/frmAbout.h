#pragma once
// Who the console is: the about window (Help > Credits) and the start-up
// splash with its one line of progress.
#include <QWidget>

class QLabel;
class QPushButton;

namespace appinfo {
QString title();
QString legalCopyright();
// "Version 2.1.5".
QString versionText();
} // namespace appinfo

class About : public QWidget {
  public:
    // Created on opening, destroyed by its Close button.
    static About* open();
    QLabel* imgCorvantaDMX = nullptr;
    QLabel* lblTitle = nullptr;
    QLabel* copyright = nullptr;
    QLabel* lblVersion = nullptr;
    QPushButton* cmdOk = nullptr;

  private:
    About();
};

class frmCorvantaSplash : public QWidget {
  public:
    // The splash, shown by the first progress line; nullptr when closed.
    static frmCorvantaSplash* current();
    // Main.showLoadStatus: shows the splash when needed and replaces the
    // progress line at once, also while start-up blocks the event loop.
    static void showStatus(const QString& text);
    static void closeSplash();
    QLabel* lblVersion = nullptr;
    QLabel* lblLoadStatus = nullptr;
    QLabel* lblCopyright = nullptr;

  private:
    frmCorvantaSplash();
};
