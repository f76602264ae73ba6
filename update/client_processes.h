#pragma once
#include <QString>

// Running processes seen through /proc.
namespace ClientProcesses {

// Ends (SIGKILL, like a forced termination) the clients of this
// installation: every other process of this user whose executable lies in
// `folder` and whose file name, lower-cased in ASCII, equals `exeName`
// exactly. Returns how many were ended.
int TerminateClients(const QString& folder, const QString& exeName);

// Starts "<folder>/<exeName> Ok" without waiting for it.
bool Restart(const QString& folder, const QString& exeName);

}  // namespace ClientProcesses
