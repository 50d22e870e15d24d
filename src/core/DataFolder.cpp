#include "core/DataFolder.h"

#include "core/AppLog.h"
#include "fixtures/StarterLibrary.h"
#include "platform/Dialogs.h"
#include "platform/Files.h"
#include "platform/ImageFile.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QPainter>
#include <QStandardPaths>
#include <cstdio>

namespace datafolder {

const QStringList& layout() {
    static const QStringList folders = {
        QStringLiteral("Configurations"), QStringLiteral("Sequences"), QStringLiteral("Palettes"),
        QStringLiteral("Shapes"),         QStringLiteral("RGB"),       QStringLiteral("Fixtures"),
        QStringLiteral("Images"),         QStringLiteral("Web")};
    return folders;
}

QString fromArguments(const QStringList& arguments) {
    const QString option = QStringLiteral("--data");
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& a = arguments[i];
        QString folder;
        if (a == option) {
            if (i + 1 >= arguments.size()) return QString();
            folder = arguments[i + 1];
        } else if (a.startsWith(option + QLatin1Char('='))) {
            folder = a.mid(option.size() + 1);
        } else {
            continue;
        }
        if (folder.trimmed().isEmpty()) return QString();
        return QDir::cleanPath(QDir::current().absoluteFilePath(folder));
    }
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

QString userStoreFromArguments(const QStringList& arguments) {
    const QString option = QStringLiteral("--data");
    for (qsizetype i = 1; i < arguments.size(); ++i)
        if (arguments[i] == option || arguments[i].startsWith(option + QLatin1Char('=')))
            return fromArguments(arguments);
    return QString();
}

QImage defaultStagePicture() {
    QImage img(32, 32, QImage::Format_ARGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    p.setPen(QColor(128, 128, 128));
    p.setBrush(QColor(224, 224, 224));
    p.drawRect(3, 12, 25, 16); // the stage
    p.setBrush(QColor(64, 64, 64));
    p.drawRect(3, 4, 25, 3); // the truss
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 200, 0));
    for (int x : {6, 14, 22})
        p.drawEllipse(x, 8, 4, 4); // its lights
    p.end();
    return img;
}

namespace {
// Whether the picture at `path` is what a kill or a power cut during a write
// of an icon leaves (nothing, the start of the console's own picture, or an
// icon that stops short), not a picture of the operator's own, which stays
// whatever it holds.
bool isCutShortIcon(const QString& path) {
    QFile f(path);
    if (!platform::openRegularFile(f)) return false;
    const QByteArray head = f.read(1 << 20);
    if (head.isEmpty()) return true;
    QByteArray own;
    QBuffer buffer(&own);
    if (buffer.open(QIODevice::WriteOnly) && defaultStagePicture().save(&buffer, "ICO") &&
        head.size() < own.size() && own.startsWith(head))
        return true;
    f.close();
    return head.startsWith(QByteArray("\0\0\x01\0", 4)) && QImageReader(path).read().isNull();
}
} // namespace

QString writeProblem(const QString& folder) {
    QString probed = folder;
    while (!QFileInfo(probed).exists()) {
        const QString up = QFileInfo(probed).absolutePath();
        if (up == probed) break;
        probed = up;
    }
    QFile probe(probed + QStringLiteral("/corvanta.lock.probe"));
    if (!probe.open(QIODevice::WriteOnly | QIODevice::Truncate)) return probe.errorString();
    // A full disk may still make an empty file; the write tells.
    const bool written = probe.write("0123456789", 10) == 10 && probe.flush();
    const QString why = written ? QString() : probe.errorString();
    probe.close();
    probe.remove();
    return why;
}

QString cannotWriteMessage(const QString& folder, const QString& problem) {
    return QStringLiteral("CorvantaDMX cannot write to its data folder %1: %2. Free some space or make the "
                          "folder writable (or start with --data and another folder), then open the program "
                          "again.")
        .arg(QDir::toNativeSeparators(folder), problem);
}

bool prepare(const QString& folder, QString* problem) {
    auto fail = [&] {
        if (problem) {
            *problem = writeProblem(folder);
            if (problem->isEmpty()) *problem = QStringLiteral("its folders and files cannot be made");
        }
        return false;
    };
    if (problem) problem->clear();
    if (!QDir().mkpath(folder)) return fail();
    for (const QString& name : layout()) {
        const QString path = platform::findCaseInsensitive(folder + QLatin1Char('/') + name);
        if (!QFileInfo(path).isDir() && !QDir().mkpath(folder + QLatin1Char('/') + name)) return fail();
    }
    const QString images = platform::findCaseInsensitive(folder + QStringLiteral("/Images"));
    const QString picture = platform::findCaseInsensitive(images + QStringLiteral("/zdc.ico"));
    const bool missing = !QFileInfo::exists(picture);
    if (missing || isCutShortIcon(picture)) {
        if (!missing)
            writeAppLog(QStringLiteral("The stage plot's default picture %1 was empty or cut short: it was "
                                       "drawn again.")
                            .arg(QDir::toNativeSeparators(picture)));
        if (!platform::saveImageAtomically(defaultStagePicture(),
                                           missing ? images + QStringLiteral("/zdc.ico") : picture, "ICO"))
            return fail();
    }
    // The starter library, on the first start only: never over the operator's profiles.
    if (!fixtures::installStarterLibrary(platform::findCaseInsensitive(folder + QStringLiteral("/Fixtures"))))
        return fail();
    // A folder laid out on an earlier start may have become read-only or
    // full since: nothing above had to be written to tell.
    if (const QString why = writeProblem(folder); !why.isEmpty()) {
        if (problem) *problem = why;
        return false;
    }
    return true;
}

bool prepareOrSay(const QString& folder) {
    QString problem;
    if (prepare(folder, &problem)) return true;
    const QString message = cannotWriteMessage(folder, problem);
    // On stderr first: the service manager's journal keeps it, and a
    // terminal shows it even where no window can be opened.
    std::fprintf(stderr, "corvanta: %s\n", qPrintable(message));
    std::fflush(stderr);
    platform::msgBox(message, platform::vbOKOnly | platform::vbCritical);
    return false;
}

} // namespace datafolder
