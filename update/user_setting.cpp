/*
 * Reads and writes the ERROR/count value in usersetting.ini inside the given folder, opening a
 * fresh QSettings on that file for each call.
 */
#include "user_setting.h"

#include "update_file.h"

#include <QSettings>

namespace UserSetting {

static QString IniPath(const QString& folder) { return folder + QStringLiteral("/usersetting.ini"); }

int ReadErrorCount(const QString& folder) {
    QSettings ini(IniPath(folder), QSettings::IniFormat);
    // A missing key falls back to the text "0", which is then parsed like any stored value.
    return ParseInt32Prefix(ini.value(QStringLiteral("ERROR/count"), QStringLiteral("0")).toString().toLatin1());
}

void WriteErrorCount(const QString& folder, int count) {
    QSettings ini(IniPath(folder), QSettings::IniFormat);
    ini.setValue(QStringLiteral("ERROR/count"), QString::number(count));
}

}  // namespace UserSetting
