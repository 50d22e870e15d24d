/*
 * Cuts a path at its slashes and the last dot of its name, then returns the piece the code asks
 * for. The sign of the code is dealt with while cutting, so the switch can treat 2 and -2 alike.
 */
#include "core/libParsePath.h"

namespace libParsePath {

QString parsePath(const QString& path, int partCode) {
    const QChar sep = QLatin1Char('/');
    const bool withoutFinalSep = partCode < 0;
    // Native paths have no drive letter; a ":" is an ordinary character.
    const QString drive;

    QString folder;
    QString name;
    const int first = path.indexOf(sep);
    const int last = path.lastIndexOf(sep);
    if (!path.isEmpty() && path.endsWith(sep)) {
        if (first == path.size() - 1) {
            // The root "/" keeps its separator even for code -2.
            folder = QString(sep);
        } else {
            folder = path.mid(first);
            if (withoutFinalSep) folder.chop(1);
        }
    } else if (first >= 0) {
        folder = path.mid(first, last - first + 1);
        // "/shows/a.zsq" gives "/shows/" for 2 and "/shows" for -2.
        if (withoutFinalSep) folder.chop(1);
        name = path.mid(last + 1);
    } else {
        name = path;
    }

    // A leading dot (".profile") starts the name, not an extension.
    QString base = name;
    QString ext;
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    // Only the last dot counts: "tour.final.zsq" splits into "tour.final" and ".zsq".
    if (dot >= 1) {
        base = name.left(dot);
        ext = withoutFinalSep ? name.mid(dot + 1) : name.mid(dot);
    }

    switch (partCode) {
    case 1:
        return drive;
    case 2:
    case -2:
        return folder;
    case 3:
    case -3:
        return drive + folder;
    case 4:
        return base;
    case 5:
    case -5:
        return ext;
    case 6:
        return name;
    case 7:
        return drive + folder + base;
    default:
        return QString();
    }
}

} // namespace libParsePath
