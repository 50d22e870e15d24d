#pragma once
// The program folder holds zlc.ini, app.log and the show's folders. It is the
// executable's folder; tests point it at a temporary folder.
#include <QString>

namespace platform {

QString programFolder();
void setProgramFolder(const QString& folder);
// programFolder() + "/" + relative
QString inProgramFolder(const QString& relative);

} // namespace platform
