#pragma once
// The update check: asks the update server named in the settings for the
// newest release, compares it with this console's version and, when the
// operator wants it, downloads the release into a private folder and checks
// its Ed25519 signature against the key built into the program. Only HTTPS
// with certificate checks is used. Nothing downloaded is ever run: the
// operator installs a release through the package manager.
#include <QByteArray>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QWidget>
#include <QNetworkReply>

class QLabel;
class QNetworkAccessManager;
class QProgressBar;
class QPushButton;
class QFile;

namespace updatecheck {

struct Version {
    int major = 0, minor = 0, revision = 0;
    QString text() const;
};
// Major first, then minor, then revision.
bool isNewer(const Version& server, const Version& running);
Version runningVersion();

// [Update] "Address" of zlc.ini: the update server's base address; empty
// (the default) means there is no update check.
QString updateAddress();
// Whether the address may be used: an https address with a host.
bool acceptable(const QUrl& url);

// The key releases are signed with; tests put their own key here.
QByteArray& trustedKey();
// Where downloads go: "updates" in the program folder, readable by the
// owner only.
QString privateFolder();

// Help > "Check For Update": silent leaves out the messages for a missing
// connection and for an up-to-date console.
void checkForUpdate(bool silent);

} // namespace updatecheck

// The download's progress window; hidden unless a download runs.
class frmAutoUpdate : public QWidget {
  public:
    static frmAutoUpdate& instance();
    // Downloads the release at `url` (its signature at url + ".sig").
    void startSetupDownload(const QUrl& url, const QString& version);
    void cancel();
    bool downloading() const { return reply_ != nullptr; }
    // The file the last verified download was kept in; empty when none.
    QString verifiedFile() const { return verified_; }

    QProgressBar* ProgressBar1 = nullptr;
    QLabel* lblStatus = nullptr;
    QPushButton* cmdCancel = nullptr;

  private:
    frmAutoUpdate();
    void dataArrived();
    void finished();
    void dropPartial();

    QNetworkAccessManager* net_ = nullptr;
    QPointer<QNetworkReply> reply_;
    QFile* file_ = nullptr;
    QUrl url_;
    QString version_;
    QString verified_;
    qint64 received_ = 0;
};
