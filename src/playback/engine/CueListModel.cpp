/*
 * Presents a playback's steps as an editable Qt table and carries edits back to the engine. The
 * rows are a text snapshot: a fill reads the engine's arrays into strings, and views then read
 * those strings, so a later engine change shows only once the row is built again. An edit runs the
 * other way: the typed text goes into the snapshot, the current step's row is parsed into the
 * engine, and that row is rebuilt from what the engine now holds. Steps count from 1, model rows
 * from 0.
 */
#include "playback/engine/CueListModel.h"

#include "platform/Numeric.h"
#include "playback/engine/PlaybackEngine.h"

#include <cmath>

namespace playback {

namespace {

const char* const headers[CueListModel::columns] = {"Step",       "SceneName",   "Fade Up",
                                                    "Fade Down",  "Delay Up",    "Delay Down",
                                                    "Next Scene", "Follow Time", "Command"};
const int widths[CueListModel::columns] = {400, 1200, 650, 825, 700, 875, 850, 850, 950};

// The position is the command code, so inserting or reordering entries changes what stored
// commands are shown as.
const char* const titles[] = {
    "Stop Sequence",      "Start Sequence", "Pause Sequence",   "Load/Start Sequence", "No Command",
    "Start Schedule",     "Load Media",     "Start Media",      "Start & Load Media",  "Multi Color EQ",
    "Normal EQ",          "Upside Down EQ", "Random Frequency", "Color Frequency",     "Color Flash",
    "Random Color Flash", "Level Meter"};

// An index outside the array reads as zero or empty text, so a step beyond an array's bounds still
// gets a full row.
template <class T> T at(const platform::Arr<T>& a, long i) {
    return a.inRange(i) ? a(i) : T{};
}

} // namespace

CueListModel::CueListModel(PlaybackEngine& engine, QObject* parent)
    : QAbstractTableModel(parent), e(engine) {}

QString CueListModel::header(int column) {
    return column >= 0 && column < columns ? QLatin1String(headers[column]) : QString();
}

int CueListModel::columnWidthTwips(int column) {
    return column >= 0 && column < columns ? widths[column] : 0;
}

QString CueListModel::timeText(double seconds) {
    const long long hundredths = std::llround(platform::roundHalfEven(std::fabs(seconds) * 100));
    const bool negative = seconds < 0 && hundredths != 0;
    QString whole = QString::number(hundredths / 100);
    if (whole.size() < 2) whole.prepend(QLatin1Char('0'));
    const int frac = int(hundredths % 100);
    QString text = whole + QLatin1Char('.') + QString::number(frac / 10);
    if (frac % 10 != 0) text += QString::number(frac % 10);
    return negative ? QLatin1Char('-') + text : text;
}

// Only the text before the first comma counts, and it must match the code's plain decimal form:
// "7,x" gives "Start Media", while "07" or an unlisted code gives empty text.
QString CueListModel::stepCommandTitle(const QString& command) {
    const QString code = command.section(QLatin1Char(','), 0, 0).trimmed();
    for (int i = 0; i < int(std::size(titles)); ++i)
        if (code == QString::number(i)) return QLatin1String(titles[i]);
    return {};
}

// False only while steps are mirrored and the sequence fade time is off; rows then show the other
// pair of fade arrays, with delays and follow time as "0".
bool CueListModel::showsOwnTimes() const {
    return !e.mirrorToGlobalSteps || e.useSequenceFadeTime;
}

std::array<QString, CueListModel::columns> CueListModel::rowOf(int s) const {
    std::array<QString, columns> r;
    r[Step] = QString::number(s);
    const QString name = at(e.sceneNames, s);
    r[SceneName] = name.trimmed().isEmpty()
                       ? QString::number(s)
                       : QLatin1Char('[') + QString::number(s) + QStringLiteral("] ") + name;
    if (showsOwnTimes()) {
        r[FadeUp] = timeText(at(e.sequenceFadeUpTimes, s));
        r[FadeDown] = timeText(at(e.sequenceFadeDownTimes, s));
        r[DelayUp] = timeText(at(e.delayUpTimes, s));
        r[DelayDown] = timeText(at(e.delayDownTimes, s));
        r[FollowTime] = timeText(at(e.followTimes, s));
    } else {
        r[FadeUp] = timeText(at(e.fadeUpTimes, s));
        r[FadeDown] = timeText(at(e.fadeDownTimes, s));
        r[DelayUp] = r[DelayDown] = r[FollowTime] = QStringLiteral("0");
    }
    r[NextScene] = QString::number(at(e.nextScenes, s));
    r[Command] = stepCommandTitle(at(e.sceneCommands, s));
    return r;
}

void CueListModel::displaySequenceData() {
    beginResetModel();
    rows_.clear();
    for (int s = 1; s <= e.maxSteps; ++s)
        rows_.push_back(rowOf(s));
    endResetModel();
}

QString CueListModel::cell(int step, int column) const {
    if (step < 1 || step > int(rows_.size()) || column < 0 || column >= columns) return {};
    return rows_[size_t(step - 1)][size_t(column)];
}

// The argument is output only: whatever comes in is replaced by the current step. Values are
// parsed from the row's stored text, so an edit must be in the snapshot before this runs. Both
// pairs of fade arrays get the same number, so either view shows it afterwards.
void CueListModel::updateValuesForRow(int& rowNumber) {
    rowNumber = e.currentStep;
    const int s = rowNumber;
    if (s < 1 || s > int(rows_.size())) return;
    auto number = [&](int column) { return float(platform::val(cell(s, column))); };
    e.fadeUpTimes(s) = e.sequenceFadeUpTimes(s) = number(FadeUp);
    e.fadeDownTimes(s) = e.sequenceFadeDownTimes(s) = number(FadeDown);
    e.delayDownTimes(s) = number(DelayDown);
    e.delayUpTimes(s) = number(DelayUp);
    e.nextScenes(s) = platform::toInt32(platform::val(cell(s, NextScene)));
    e.followTimes(s) = number(FollowTime);
}

int CueListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(rows_.size());
}

int CueListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : columns;
}

QVariant CueListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole)) return {};
    return cell(index.row() + 1, index.column());
}

QVariant CueListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole) return {};
    if (orientation == Qt::Horizontal) return header(section);
    return {};
}

Qt::ItemFlags CueListModel::flags(const QModelIndex& index) const {
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    // Relies on the column order: fades, delays, next scene and follow time lie together between
    // these two.
    if (index.column() >= FadeUp && index.column() <= FollowTime) f |= Qt::ItemIsEditable;
    return f;
}

bool CueListModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (role != Qt::EditRole || !index.isValid() || !(flags(index) & Qt::ItemIsEditable)) return false;
    const QString text = value.toString();
    // Refused before anything is stored, so the old text stays.
    if (!platform::isNumeric(text)) return false;
    rows_[size_t(index.row())][size_t(index.column())] = text;
    // Whichever row took the text, the step that takes a row is the current
    // one; another row shows the text until the next fill.
    int s = index.row() + 1;
    updateValuesForRow(s);
    if (s >= 1 && s <= int(rows_.size())) {
        // Rebuilding shows the value as the engine took it: a typed "2.5" in a fade column becomes
        // "02.5".
        rows_[size_t(s - 1)] = rowOf(s);
        emit dataChanged(this->index(s - 1, 0), this->index(s - 1, columns - 1));
    }
    // The edited cell may lie outside the row announced above, so it is announced separately.
    emit dataChanged(index, index);
    return true;
}

} // namespace playback
