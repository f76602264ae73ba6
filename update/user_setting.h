#pragma once
#include <QString>

// usersetting.ini beside the updater: [ERROR] count, the silent list
// failures since the user was last asked.
namespace UserSetting {
int ReadErrorCount(const QString& folder);
void WriteErrorCount(const QString& folder, int count);
}  // namespace UserSetting
