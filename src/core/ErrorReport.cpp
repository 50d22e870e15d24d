#include "core/ErrorReport.h"

#include "core/AppLog.h"
#include "core/Host.h"

QString errorText(const std::exception& e) {
    if (auto* pe = dynamic_cast<const platform::Error*>(&e)) {
        if (!pe->description().isEmpty()) return pe->description();
        return platform::describeError(pe->number());
    }
    return QString::fromLocal8Bit(e.what());
}

void reportError(const QString& operation, const std::exception& e) {
    host::msgBox(QStringLiteral("error in ") + operation + QStringLiteral(": ") + errorText(e));
}

void reportErrorToLog(const QString& text, const std::exception& e) {
    writeAppLog(text + errorText(e));
}
