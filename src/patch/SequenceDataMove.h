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

// Moves the levels of one sequence file's bytes; channels within the
// universe (1..512), universe from 1. A file whose length, step count or
// universe count does not fit is ErrBadFormat and is left as it was.
QByteArray moveLevels(const QByteArray& file, long oldStart, long newStart, long newEnd, long universe);

// The sequence files of the show's pages (Sequences/<show>/<page>/*.ZSQ).
QStringList showSequenceFiles(const QString& showName);

// frmSequenceShortcuts.moveSequenceData as the patch does it: rewrites every
// file of the show, reports files it could not move (one message naming
// them) and saves the show. oldEnd is not used.
void moveSequenceData(long oldStart, long newStart, long oldEnd, long newEnd, long universe);

} // namespace sequencemove
