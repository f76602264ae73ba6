#pragma once
#include <QString>

// Running processes seen through /proc.
namespace ClientProcesses {

// Ends (SIGKILL, like a forced termination) every other process whose
// executable file name, lower-cased in ASCII, equals `exeName` exactly.
// Returns how many were ended.
int TerminateByName(const QString& exeName);

// Starts "<folder>/<exeName> Ok" without waiting for it.
bool Restart(const QString& folder, const QString& exeName);

}  // namespace ClientProcesses
