#pragma once
// The error log app.log in the program folder. Each call appends one line
// "#Time:" + date and time ("dd/MM/yyyy HH:mm:ss") + message + "#" + CR LF in
// Windows-1252. Logging never fails its caller: a failed write is dropped.
#include <QString>

void writeAppLog(const QString& message);

// The date-and-time text of a log line.
QString appLogTimeText();
