// Preset files brought into line with the fixture numbers after a fixture
// has left the patch: the fixtures above it are one lower.
#include "palettes/PresetRenumber.h"

#include "core/Host.h"
#include "core/ZLC1.h"
#include "palettes/PaletteFolders.h"
#include "palettes/PresetFile.h"
#include "platform/Error.h"
#include "platform/Files.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace palettes {

// Removing 3 of 4 fixtures from "1,3,4," gives "1,3,": the 3 is dropped and the 4 becomes 3. The
// empty field after the last comma is kept as it is, so the closing comma survives, and
// parseFixtureList needs it for its count.
QString fixtureListAfterRemoval(const QString& list, long removed, long fixtures) {
    const QStringList fields = list.trimmed().split(QLatin1Char(','));
    QStringList kept;
    static const QRegularExpression number(QStringLiteral("^(\\s*)(\\d+)(\\s*)$"));
    for (qsizetype i = 0; i < fields.size(); ++i) {
        const QString& f = fields[i];
        const auto m = number.match(f);
        if (m.hasMatch()) {
            const long n = m.captured(2).toLong();
            if (n == removed && removed <= fixtures) continue;
            if (n > removed && n <= fixtures) {
                kept << m.captured(1) + QString::number(n - 1) + m.captured(3);
                continue;
            }
        }
        // Fields that are no plain number, and numbers below the removed one or above the fixture
        // count, pass through unchanged.
        kept << f;
    }
    return kept.join(QLatin1Char(',')).trimmed();
}

// Entries and list are changed by the same rule so that they keep naming the same fixtures. This
// must run once per removal: a second run would lower the numbers again.
void renumberPresetFile(const QString& path, long removed, long fixtures) {
    usf::Preset p = usf::readFile(path, usf::Count::exact);
    std::vector<usf::Entry> entries;
    for (usf::Entry& e : p.entries) {
        if (e.fixtureNumber == removed && removed <= fixtures) continue;
        if (e.fixtureNumber > removed && e.fixtureNumber <= fixtures) --e.fixtureNumber;
        entries.push_back(e);
    }
    p.entries = std::move(entries);
    p.fixtureList = fixtureListAfterRemoval(p.fixtureList, removed, fixtures);
    usf::writeFile(path, p);
}

void fixPresetsForFixtureRemove(long startFixture) {
    const QString show = showPaletteFolder();
    if (show.isEmpty()) return;
    for (const char* folder : {"Position", "Color", "Gobo", "Beam", "Shutter", "Function", "Rotation",
                               "Speed", "Misc3", "Misc4"}) {
        const QDir dir(platform::findCaseInsensitive(show + QLatin1Char('/') + QLatin1String(folder)));
        QString current;
        try {
            for (const QString& name : dir.entryList(QDir::Files, QDir::Name)) {
                if (!name.endsWith(QStringLiteral(".USF"), Qt::CaseInsensitive)) continue;
                current = dir.filePath(name);
                // The fixture count is the upper limit of the renumbering, so it matters when this
                // is called: after removing 3 of 4, a count of 4 turns fixture 4 into 3, while a
                // count of 3 would leave it at 4.
                renumberPresetFile(current, startFixture, ZLC1::numberOfFixtures);
            }
        } catch (const platform::Error& e) {
            // current is declared outside the try block so that the message can name the file that
            // stopped the folder; the next folder is still handled.
            host::msgBox(e.description() + QString::number(e.number()) + current);
        }
    }
}

} // namespace palettes
