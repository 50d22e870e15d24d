#pragma once
// The update check: asks the update server named in the settings for the
// newest release, compares it with this console's version and, when the
// operator wants it, downloads the release into a private folder and checks
// its Ed25519 signature against the key built into the program. Only HTTPS
// with certificate checks is used. Nothing downloaded is ever run: the
// operator installs a release through the package manager.
#include "platform/Timer.h"

#include <QByteArray>
#include <QNetworkReply>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QWidget>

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

// A release is a few tens of megabytes: a download past this is refused.
constexpr qint64 maxReleaseBytes = 256LL * 1024 * 1024;
// A download (release or signature) with no data for this long is given up.
constexpr int stallTimeoutMs = 30000;

// The key releases are signed with; tests put their own key here.
QByteArray& trustedKey();
// Where downloads go: "updates" in the program folder, readable by the
// owner only.
QString privateFolder();

// Help > "Check For Update": silent leaves out the messages for a missing
// connection and for an up-to-date console.
void checkForUpdate(bool silent);

} // namespace updatecheck

// The download's progress window; hidden unless a download runs. The
// release streams into a ".part" file in the private folder, its signature
// is fetched next, and only a verified file loses its ".part". Cancel (and
// any failure) at any stage aborts what is in flight and deletes the part.
class frmAutoUpdate : public QWidget {
  public:
    static frmAutoUpdate& instance();
    static bool exists();
    // Downloads the release at `url` (its signature at url + ".sig").
    void startSetupDownload(const QUrl& url, const QString& version);
    // Also ends a running fetch of the update description.
    void cancel();
    bool downloading() const { return stage_ != Stage::Idle; }
    // The file the last verified download was kept in; empty when none.
    QString verifiedFile() const { return verified_; }
    // Idle as a new window: cancel(), no verified file, the release limit
    // back at its default.
    void reset();

    // The largest release taken; updatecheck::maxReleaseBytes unless a test
    // needs a smaller one.
    qint64 maxDownloadBytes = updatecheck::maxReleaseBytes;

    QProgressBar* ProgressBar1 = nullptr;
    QLabel* lblStatus = nullptr;
    QPushButton* cmdCancel = nullptr;

  private:
    enum class Stage { Idle, Release, Signature };
    frmAutoUpdate();
    void watch(QNetworkReply* reply);
    void dataArrived();
    void releaseFinished();
    void signatureFinished();
    // Stops what is in flight and deletes the part file; the window hides.
    void abandon();
    // abandon(), then the operator is told why.
    void fail(const QString& message);
    void dropPartial();

    QNetworkAccessManager* net_ = nullptr;
    QPointer<QNetworkReply> reply_;
    Stage stage_ = Stage::Idle;
    platform::Timer stall_{nullptr};
    QFile* file_ = nullptr;
    QUrl url_;
    QString version_;
    QString verified_;
    QByteArray signature_;
    qint64 received_ = 0;
};