/*
 * Asks a server over HTTPS for the newest version, and on the operator's yes downloads that
 * release and checks its signature. checkForUpdate() fetches a small INI description, waits for it
 * in a nested event loop, compares versions and hands the download address to frmAutoUpdate. From
 * there signals drive the work: the release is streamed into a ".part" file, then its ".sig" is
 * fetched, and the file loses the suffix only once the signature holds. stage_, reply_ and file_
 * carry that state between handlers, and failures go through fail(), which drops all three.
 */
#include "shell/UpdateCheck.h"

#include "core/ShowIO.h"
#include "core/miscGlobalFunctions.h"
#include "platform/Colour.h"
#include "platform/Dialogs.h"
#include "platform/Files.h"
#include "platform/ProgramFolder.h"
#include "platform/Signature.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>

namespace updatecheck {

namespace {

// The public half of the key the console's releases are signed with.
constexpr unsigned char releaseKey[32] = {0xf7, 0xa8, 0xc6, 0xa9, 0x4e, 0x42, 0x44, 0xca, 0x5b, 0xcf, 0x08,
                                          0xdb, 0x31, 0x7e, 0x32, 0x55, 0x9c, 0x6d, 0xfc, 0x4c, 0xf8, 0x76,
                                          0x5b, 0xb4, 0xa6, 0x7a, 0x85, 0xd6, 0xf6, 0x75, 0x84, 0x79};

constexpr int fetchTimeoutMs = 15000;
// 64 KiB, or 65536 bytes: a description of exactly that size passes, one byte more is refused.
constexpr qint64 maxDescriptionBytes = 64 * 1024;

QNetworkRequest request(const QUrl& url) {
    QNetworkRequest r(url);
    // A redirect may not leave HTTPS; certificates are checked as Qt does
    // by default (peer verification on).
    r.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    // Ends a description fetch on which nothing moves for 15 seconds. The release download sets no
    // such timeout; there the stall_ timer does this work.
    r.setTransferTimeout(fetchTimeoutMs);
    r.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    return r;
}

// The description fetch while it runs, so that Cancel can end it.
QPointer<QNetworkReply>& descriptionReply() {
    // A QPointer turns null by itself when the reply is deleted, so cancel() cannot reach a dead
    // object through it.
    static QPointer<QNetworkReply> r;
    return r;
}

// A small GET, waited for; empty on any failure, and when more than maxBytes
// arrive (the fetch is stopped then, nothing more is held). *cancelled tells
// an abort by frmAutoUpdate::cancel from a failure.
QByteArray fetch(const QUrl& url, qint64 maxBytes, bool* cancelled) {
    *cancelled = false;
    if (!acceptable(url)) return {};
    QNetworkAccessManager net;
    QNetworkReply* reply = net.get(request(url));
    descriptionReply() = reply;
    bool tooLarge = false;
    QObject::connect(reply, &QNetworkReply::readyRead, reply, [reply, maxBytes, &tooLarge] {
        // Nothing is read while the loop runs, so bytesAvailable() is the whole body received so
        // far, not just the latest piece.
        if (reply->bytesAvailable() > maxBytes) {
            tooLarge = true;
            reply->abort();
        }
    });
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // A reply that is already finished sends no further signal, and the loop would then wait for
    // good. While it runs, the window's events are still handled, which is how a cancel can arrive
    // during the fetch.
    if (!reply->isFinished()) loop.exec();
    descriptionReply() = nullptr;
    *cancelled = reply->error() == QNetworkReply::OperationCanceledError && !tooLarge;
    QByteArray body;
    // After redirects reply->url() is the address that really answered, so it is tested again and
    // not only the one asked for.
    if (reply->error() == QNetworkReply::NoError && acceptable(reply->url()))
        body = reply->read(maxBytes + 1);
    reply->deleteLater();
    // Up to maxBytes + 1 bytes were read, so a body that is too long shows as such instead of
    // passing as a cut one that fits.
    return body.size() > maxBytes ? QByteArray() : body;
}

// Reads one part of the version and ands its success into ok, so one bad value spoils the whole
// version whatever follows it. Text such as "3b" does not convert and clears ok.
int number(const QString& file, const char* key, const char* def, bool& ok) {
    bool good = false;
    const int v = miscGlobalFunctions::readIniValue(file, QStringLiteral("CurrentVersion"),
                                                    QLatin1String(key), QLatin1String(def))
                      .trimmed()
                      .toInt(&good);
    ok = ok && good;
    return v;
}

} // namespace

QString Version::text() const {
    return QStringLiteral("%1.%2.%3").arg(major).arg(minor).arg(revision);
}

bool isNewer(const Version& s, const Version& r) {
    if (s.major != r.major) return s.major > r.major;
    if (s.minor != r.minor) return s.minor > r.minor;
    return s.revision > r.revision;
}

Version runningVersion() {
    return {showio::versionMajor, showio::versionMinor, showio::versionRevision};
}

QString updateAddress() {
    return miscGlobalFunctions::readIniValue(miscGlobalFunctions::settingsFile(), QStringLiteral("Update"),
                                             QStringLiteral("Address"), QString())
        .trimmed();
}

bool acceptable(const QUrl& url) {
    return url.isValid() && url.scheme() == QLatin1String("https") && !url.host().isEmpty();
}

// The key is copied from releaseKey on the first call. signatureFinished() reads it at each check,
// so a change made through the reference counts from the next check on.
QByteArray& trustedKey() {
    static QByteArray key(reinterpret_cast<const char*>(releaseKey), sizeof releaseKey);
    return key;
}

QString privateFolder() {
    const QString folder = platform::inProgramFolder(QStringLiteral("updates"));
    QDir().mkpath(folder);
    // Set on each call, so a folder that already existed is narrowed to its owner as well.
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return folder;
}

// With silent set, a missing address, a failed fetch and "no update" pass without a message. An
// address that is not HTTPS is reported even then, and a newer version is still offered.
void checkForUpdate(bool silent) {
    const QString address = updateAddress();
    if (address.isEmpty()) {
        if (!silent)
            platform::msgBox(
                QStringLiteral("The update check is off: no update address is set in the settings "
                               "([Update] Address in zlc.ini)."));
        return;
    }
    QUrl base(address);
    if (!acceptable(base)) {
        platform::msgBox(
            QStringLiteral("Updates are fetched only over HTTPS; the update address \"%1\" is not "
                           "used.")
                .arg(address));
        return;
    }
    const QUrl descriptionUrl(address + QStringLiteral("/corvanta/currentVersion.ini"));
    const QString local = privateFolder() + QStringLiteral("/currentVersion.ini");
    // Removed before the fetch, so a failed check leaves no description of an earlier one behind.
    QFile::remove(local);
    bool cancelled = false;
    const QByteArray description = fetch(descriptionUrl, maxDescriptionBytes, &cancelled);
    if (cancelled) return; // the operator's own choice: nothing to say
    if (description.trimmed().isEmpty()) {
        if (!silent) platform::msgBox(QStringLiteral(" Could not get internet connection."));
        return;
    }
    try {
        // readIniValue() works on a file, so the description has to be on disk before its values
        // can be read.
        platform::writeFileAtomically(local, description);
    } catch (const std::exception&) {
        return;
    }
    bool ok = true;
    // The defaults passed along are 2, 0 and 1, so a description lacking these keys is taken as
    // version 2.0.1.
    const Version server{number(local, "theMajor", "2", ok), number(local, "theMinor", "0", ok),
                         number(local, "theRev", "1", ok)};
    if (!ok) return; // a version that is no number: the check ends quietly
    // Without theDownloadPath the address is built from the version: for 2.1.0 it ends in
    // "/corvanta/corvanta-2.1.0.tar.gz".
    const QString download = miscGlobalFunctions::readIniValue(
        local, QStringLiteral("CurrentVersion"), QStringLiteral("theDownloadPath"),
        address + QStringLiteral("/corvanta/corvanta-") + server.text() + QStringLiteral(".tar.gz"));
    const Version running = runningVersion();
    if (isNewer(server, running)) {
        if (platform::msgBox(QStringLiteral("A newer version: ") + server.text() +
                                 QStringLiteral("  is available, would you like to download it now?"),
                             platform::vbYesNo | platform::vbQuestion) != platform::vbYes)
            return;
        // The description can name an address of its own, so the check made on the configured one
        // does not cover it.
        const QUrl url(download.trimmed());
        if (!acceptable(url)) {
            platform::msgBox(
                QStringLiteral("Updates are fetched only over HTTPS; the download address \"%1\" is "
                               "not used.")
                    .arg(download));
            return;
        }
        // Returns as soon as the request is sent; the outcome is told later by the window's
        // handlers.
        frmAutoUpdate::instance().startSetupDownload(url, server.text());
    } else if (!silent) {
        platform::msgBox(QStringLiteral("No Update Needed! You have the latest Version: ") + running.text() +
                         QStringLiteral(" Server Version: ") + server.text() + QStringLiteral("."));
    }
}

} // namespace updatecheck

namespace {
// Holds the single window for both instance() and exists(), so exists() can ask without creating
// it.
frmAutoUpdate*& madeWindow() {
    static frmAutoUpdate* w = nullptr;
    return w;
}
} // namespace

frmAutoUpdate& frmAutoUpdate::instance() {
    if (!madeWindow()) madeWindow() = new frmAutoUpdate;
    return *madeWindow();
}

bool frmAutoUpdate::exists() {
    return madeWindow() != nullptr;
}

frmAutoUpdate::frmAutoUpdate() {
    setObjectName(QStringLiteral("frmAutoUpdate"));
    setWindowTitle(QStringLiteral("Auto Update"));
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::CustomizeWindowHint);
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, platform::toQColor(0x404040));
    setPalette(p);
    auto* layout = new QVBoxLayout(this);
    ProgressBar1 = new QProgressBar(this);
    lblStatus = new QLabel(this);
    QPalette lp = lblStatus->palette();
    lp.setColor(QPalette::WindowText, Qt::white);
    lblStatus->setPalette(lp);
    cmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
    layout->addWidget(ProgressBar1);
    layout->addWidget(lblStatus);
    layout->addWidget(cmdCancel);
    resize(420, 130);
    net_ = new QNetworkAccessManager(this);
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cancel(); });
    // The timer covers both the release and the signature transfer: watch() starts it and
    // dataArrived() restarts it.
    stall_.setInterval(updatecheck::stallTimeoutMs);
    stall_.onTick = [this] {
        fail(QStringLiteral("The update download stopped: nothing arrived for %1 seconds. Nothing was kept.")
                 .arg(updatecheck::stallTimeoutMs / 1000));
    };
}

void frmAutoUpdate::startSetupDownload(const QUrl& url, const QString& version) {
    // Must come before the members are set: it stops a running download and deletes its part file
    // while file_ still points to it.
    cancel();
    url_ = url;
    version_ = version;
    verified_.clear();
    received_ = 0;
    signature_.clear();
    QString name = QFileInfo(url.path()).fileName();
    if (!platform::isSafeName(name)) name = QStringLiteral("corvanta-update");
    file_ = new QFile(updatecheck::privateFolder() + QLatin1Char('/') + name + QStringLiteral(".part"), this);
    if (!file_->open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        platform::msgBox(QStringLiteral("The update cannot be stored: ") + file_->errorString());
        delete file_;
        file_ = nullptr;
        return;
    }
    file_->setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // An empty range makes Qt show a busy bar; dataArrived() sets a real one once the length is
    // known.
    ProgressBar1->setRange(0, 0);
    ProgressBar1->setValue(0);
    lblStatus->setText(QStringLiteral("Connecting to ") + url.host());
    show();
    QNetworkRequest r(url);
    r.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    r.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    // Set before watch(), which picks the read buffer by the stage.
    stage_ = Stage::Release;
    watch(net_->get(r));
}

void frmAutoUpdate::watch(QNetworkReply* reply) {
    reply_ = reply;
    connect(reply, &QNetworkReply::readyRead, this, [this] { dataArrived(); });
    connect(reply, &QNetworkReply::finished, this,
            [this] { stage_ == Stage::Release ? releaseFinished() : signatureFinished(); });
    // The whole release is never held: it goes to the part file as it comes.
    if (stage_ == Stage::Release) reply->setReadBufferSize(1024 * 1024);
    // Started before the first byte, so a server that accepts the request and then stays mute is
    // given up too.
    stall_.setEnabled(true);
}

// Runs on readyRead and once more from both finish handlers, to take what is still buffered. It
// may call fail(), after which reply_ and file_ are null; callers have to look again.
void frmAutoUpdate::dataArrived() {
    if (!reply_) return;
    stall_.setEnabled(true); // re-armed: the transfer moves
    if (stage_ == Stage::Signature) {
        // Reads at most one byte more than a signature has, so an overlong one keeps a wrong
        // length instead of being cut to a fitting one.
        signature_ += reply_->read(platform::kSignatureBytes + 1 - signature_.size());
        if (reply_->bytesAvailable() > 0) reply_->abort(); // no signature is that long
        return;
    }
    if (stage_ != Stage::Release || !file_) return;
    bool ok = false;
    const qint64 length = reply_->header(QNetworkRequest::ContentLengthHeader).toLongLong(&ok);
    const QByteArray bytes = reply_->readAll();
    // Decimal megabytes with two places: 12345678 bytes become 1234.5678, rounded to 1235, shown
    // as 12.35.
    const auto mb = [](qint64 b) { return QString::number(std::round(b / 10000.0) / 100.0); };
    // The announced length refuses a release early; the running sum holds the limit when the
    // header is missing or wrong. Both are tested before writing, so the part file stays within
    // maxDownloadBytes.
    if ((ok && length > maxDownloadBytes) || received_ + bytes.size() > maxDownloadBytes) {
        fail(QStringLiteral("The update %1 was not downloaded: it is larger than %2 megabytes, which no "
                            "release is. Nothing was kept.")
                 .arg(version_, mb(maxDownloadBytes)));
        return;
    }
    if (file_->write(bytes) != bytes.size()) {
        fail(QStringLiteral("The update cannot be stored: ") + file_->errorString() +
             QStringLiteral(". Nothing was kept."));
        return;
    }
    received_ += bytes.size();
    if (ok && length > 0) {
        ProgressBar1->setRange(0, 1000);
        // In thousandths: 5000000 of 20000000 bytes give 250. The cap keeps the bar in range if
        // more arrives than was announced.
        ProgressBar1->setValue(int(std::min<qint64>(1000, received_ * 1000 / length)));
        lblStatus->setText(mb(received_) + QStringLiteral(" of ") + mb(length) +
                           QStringLiteral(" megabytes completed"));
    } else {
        lblStatus->setText(mb(received_) + QStringLiteral(" megabytes received"));
    }
}

// Does nothing once file_ is null, so it can be called repeatedly, and a release already renamed
// after its check survives a later cancel().
void frmAutoUpdate::dropPartial() {
    if (file_) {
        file_->close();
        file_->remove();
        delete file_;
        file_ = nullptr;
    }
}

void frmAutoUpdate::abandon() {
    stall_.setEnabled(false);
    if (reply_) {
        QNetworkReply* r = reply_;
        // Cleared and disconnected before abort(), which emits finished at once and would
        // otherwise run the finish handlers in the middle of the clean-up. deleteLater() is used
        // because this can run inside one of the reply's own signals.
        reply_ = nullptr;
        r->disconnect(this);
        r->abort();
        r->deleteLater();
    }
    stage_ = Stage::Idle;
    signature_.clear();
    dropPartial();
    hide();
}

// Callers put file_->errorString() into the message beforehand; it is a finished string by the
// time abandon() deletes file_.
void frmAutoUpdate::fail(const QString& message) {
    // Everything is let go first; the message does not block, as it comes
    // from the network or the stall timer.
    abandon();
    platform::notify(message);
}

void frmAutoUpdate::cancel() {
    // Either phase may be running. Aborting the description reply makes it finish, which ends the
    // event loop in fetch().
    if (QNetworkReply* d = updatecheck::descriptionReply()) d->abort();
    abandon();
}

void frmAutoUpdate::reset() {
    cancel();
    // Only the remembered path is forgotten; the verified file stays on disk.
    verified_.clear();
    maxDownloadBytes = updatecheck::maxReleaseBytes;
}

void frmAutoUpdate::releaseFinished() {
    if (!reply_) return;
    dataArrived();
    if (stage_ != Stage::Release || !reply_) return; // refused while reading the rest
    QNetworkReply* r = reply_;
    reply_ = nullptr;
    r->disconnect(this);
    r->deleteLater();
    stall_.setEnabled(false);
    if (r->error() != QNetworkReply::NoError || !updatecheck::acceptable(r->url())) {
        fail(QStringLiteral("The update could not be downloaded: ") + r->errorString());
        return;
    }
    // close() returns nothing, so buffered bytes that cannot be written have to be noticed here.
    if (!file_->flush()) {
        fail(QStringLiteral("The update cannot be stored: ") + file_->errorString() +
             QStringLiteral(". Nothing was kept."));
        return;
    }
    file_->close();
    // The signature lies beside the release; only the built-in key counts.
    QUrl sigUrl(url_);
    // Only the path grows, so a query stays in place: "a.tar.gz?x=1" becomes "a.tar.gz.sig?x=1".
    sigUrl.setPath(url_.path() + QStringLiteral(".sig"));
    QNetworkRequest sr(sigUrl);
    sr.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    sr.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    lblStatus->setText(QStringLiteral("Checking the signature"));
    stage_ = Stage::Signature;
    watch(net_->get(sr));
}

// Last step of a download. A signature that could not be fetched is handed to the check as an
// empty one, so it shares the path of a failed check.
void frmAutoUpdate::signatureFinished() {
    if (!reply_) return;
    dataArrived();
    QNetworkReply* r = reply_;
    reply_ = nullptr;
    r->disconnect(this);
    r->deleteLater();
    stall_.setEnabled(false);
    stage_ = Stage::Idle;
    const QByteArray signature =
        r->error() == QNetworkReply::NoError && updatecheck::acceptable(r->url()) ? signature_ : QByteArray();
    signature_.clear();
    // The release is mapped, not copied, for the check.
    bool valid = false;
    if (file_->open(QIODevice::ReadOnly)) {
        const qint64 size = file_->size();
        // An empty file cannot be mapped and is checked as empty data. If mapping a non-empty file
        // fails, valid stays false and the release is deleted.
        uchar* bytes = size > 0 ? file_->map(0, size) : nullptr;
        if (bytes || size == 0)
            valid = platform::signatureValid(
                QByteArray::fromRawData(reinterpret_cast<const char*>(bytes), qsizetype(size)), signature,
                updatecheck::trustedKey());
        // Only after the check, since fromRawData() refers to the mapped bytes without copying
        // them.
        if (bytes) file_->unmap(bytes);
        file_->close();
    }
    if (!valid) {
        fail(QStringLiteral("The downloaded update %1 failed the signature check and was deleted. "
                            "Nothing was installed.")
                 .arg(version_));
        return;
    }
    QString kept = file_->fileName();
    kept.chop(5); // ".part"
    // QFile::rename() does not overwrite, so the same release from an earlier download has to go
    // first.
    QFile::remove(kept);
    if (!file_->rename(kept)) {
        fail(QStringLiteral("The update cannot be stored: ") + file_->errorString() +
             QStringLiteral(". Nothing was kept."));
        return;
    }
    delete file_;
    // Let go without removing, so dropPartial() no longer reaches the kept file. verified_ is set
    // only here, after both the check and the rename.
    file_ = nullptr;
    verified_ = kept;
    hide();
    platform::notify(QStringLiteral("The update %1 was downloaded and its signature checked:\n%2\nInstall it "
                                    "through your package manager; the console does not run downloaded "
                                    "programs.")
                         .arg(version_, kept));
}
