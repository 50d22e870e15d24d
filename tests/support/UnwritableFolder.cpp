/*
 * Makes a folder refuse writes by a route chosen from the effective user id: root mounts a tiny
 * tmpfs over it, other users drop its write permission. The constructor stops at the first step
 * that fails and leaves the reason in notMade_. The flags mounted_ and chmodded_ record what took
 * effect, and the destructor undoes exactly that.
 */
#include "support/UnwritableFolder.h"

#include <QDir>
#include <QFile>
#include <cerrno>
#include <cstring>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

namespace testsupport {

namespace {
// Once per process: a mount namespace whose mounts are not shared back.
bool ownMountNamespace(QString* why) {
    static QString failed;
    // The initialiser runs on the first call, and its outcome, failure text included, answers
    // later calls without another unshare.
    static const bool made = [] {
        if (::unshare(CLONE_NEWNS) != 0) {
            failed = QStringLiteral("no mount namespace: ") + QString::fromLocal8Bit(std::strerror(errno));
            return false;
        }
        // A new namespace inherits shared propagation from the old one, so without this step the
        // tmpfs could show up outside.
        if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
            failed = QStringLiteral("mounts not private: ") + QString::fromLocal8Bit(std::strerror(errno));
            return false;
        }
        return true;
    }();
    if (!made) *why = failed;
    return made;
}
} // namespace

UnwritableFolder::UnwritableFolder(const QString& path, Kind kind) : path_(path), kind_(kind) {
    if (!QDir().mkpath(path)) {
        notMade_ = QStringLiteral("cannot create ") + path;
        return;
    }
    const QByteArray native = QFile::encodeName(path);
    if (::geteuid() != 0) {
        if (kind == Full) {
            notMade_ = QStringLiteral("a full disk needs root, for a tmpfs of its own");
            return;
        }
        chmodded_ = ::chmod(native.constData(), 0555) == 0;
        if (!chmodded_) notMade_ = QStringLiteral("chmod failed");
        return;
    }
    if (!ownMountNamespace(&notMade_)) return;
    const unsigned long flags = kind == ReadOnly ? MS_RDONLY : 0;
    if (::mount("tmpfs", native.constData(), "tmpfs", flags, "size=64k,nr_inodes=64") != 0) {
        notMade_ = QStringLiteral("no tmpfs: ") + QString::fromLocal8Bit(std::strerror(errno));
        return;
    }
    mounted_ = true;
    if (kind == Full) {
        QFile filler(path + QStringLiteral("/filler"));
        if (filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
            const QByteArray block(4096, 'x');
            // Sixty-four blocks of 4096 bytes are 256 KiB against a 64 KiB tmpfs, so the loop ends
            // at a short or failed write. Unbuffered mode makes that show in write's result at
            // once.
            for (int i = 0; i < 64 && filler.write(block) == block.size(); ++i) {
            }
        }
    }
}

UnwritableFolder::~UnwritableFolder() {
    const QByteArray native = QFile::encodeName(path_);
    if (mounted_) ::umount2(native.constData(), MNT_DETACH);
    if (chmodded_) ::chmod(native.constData(), 0755);
}

QString UnwritableFolder::expectedCause() const {
    if (kind_ == Full) return QString::fromLocal8Bit(std::strerror(ENOSPC));
    return QString::fromLocal8Bit(std::strerror(mounted_ ? EROFS : EACCES));
}

} // namespace testsupport
