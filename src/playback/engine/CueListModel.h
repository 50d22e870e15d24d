#pragma once
// The cue list of a playback as a table: one row per step with its name,
// times, next step and command. A time or next step typed into a row is
// stored into that row's step at once, whichever step is current.
#include <QAbstractTableModel>
#include <QString>
#include <QStringList>
#include <array>
#include <vector>

namespace playback {

class PlaybackEngine;

class CueListModel : public QAbstractTableModel {
  public:
    enum Column {
        Step = 0,
        SceneName = 1,
        FadeUp = 2,
        FadeDown = 3,
        DelayUp = 4,
        DelayDown = 5,
        NextScene = 6,
        FollowTime = 7,
        Command = 8,
    };
    static constexpr int columns = 9;

    explicit CueListModel(PlaybackEngine& engine, QObject* parent = nullptr);

    // Rows from the cue list, one per step (row r is step r + 1).
    void displaySequenceData();
    // Stores the times and the next step shown in the current step's row into
    // the current step, whatever row is named; rowNumber becomes that step.
    void updateValuesForRow(int& rowNumber);
    // The text of a cell of step s (1-based), as shown.
    QString cell(int step, int column) const;

    static QString header(int column);
    static int columnWidthTwips(int column);
    // A time as shown: at least two digits before the point, one after it
    // and a second when it is not 0, rounded to two decimals (2.5: "02.5").
    static QString timeText(double seconds);
    // The title of a step command's code ("1": "Start Sequence"), empty for none.
    static QString stepCommandTitle(const QString& command);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // A time or next step typed into a row: the cell takes the text and the
    // current step takes its own row.
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

  private:
    std::array<QString, columns> rowOf(int step) const;
    bool showsOwnTimes() const;
    PlaybackEngine& e;
    std::vector<std::array<QString, columns>> rows_;
};

} // namespace playback
