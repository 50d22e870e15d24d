#include "core/DataFolder.h"

#include "fixtures/StarterLibrary.h"
#include "platform/Files.h"

#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QStandardPaths>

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

bool prepare(const QString& folder) {
    if (!QDir().mkpath(folder)) return false;
    for (const QString& name : layout()) {
        const QString path = platform::findCaseInsensitive(folder + QLatin1Char('/') + name);
        if (!QFileInfo(path).isDir() && !QDir().mkpath(folder + QLatin1Char('/') + name)) return false;
    }
    const QString images = platform::findCaseInsensitive(folder + QStringLiteral("/Images"));
    const QString picture = platform::findCaseInsensitive(images + QStringLiteral("/zdc.ico"));
    if (!QFileInfo::exists(picture)) defaultStagePicture().save(images + QStringLiteral("/zdc.ico"), "ICO");
    // The starter library, on the first start only: never over the operator's profiles.
    return fixtures::installStarterLibrary(
        platform::findCaseInsensitive(folder + QStringLiteral("/Fixtures")));
}

} // namespace datafolder
