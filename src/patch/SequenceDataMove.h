#pragma once
// Moving a fixture's levels inside the show's stored sequences when it gets
// another start channel: every sequence file of every page of the show has
// the levels (and the ownership mask) of the old channels copied to the new
// ones and the old places set to 0. Each file is replaced atomically.
#include <QByteArray>
#include <QString>
#include <QStringList>

namespace sequencemove {

constexpr int recordSize = 608;

// Raises ErrSubscript for a move that does not fit into channels 1..512.
void checkRange(long oldStart, long newStart, long newEnd);

// Moves the levels of one sequence file's bytes; channels within the
// universe (1..512), universe from 1. A file whose length, step count or
// universe count does not fit is ErrBadFormat and is left as it was.
QByteArray moveLevels(const QByteArray& file, long oldStart, long newStart, long newEnd, long universe);

// The sequence files of the show's pages (Sequences/<show>/<page>/*.ZSQ)
// and of the show folder itself (the members of captured multi buttons).
QStringList showSequenceFiles(const QString& showName);

// frmSequenceShortcuts.moveSequenceData as the patch does it: checks the
// range, rewrites every file of the show whose levels change, reports in one
// message the files it changed and those it could not move, and saves the
// show. oldEnd is not used. The changed files, relative to the show folder.
QStringList moveSequenceData(long oldStart, long newStart, long oldEnd, long newEnd, long universe);

} // namespace sequencemove
