#pragma once
#include <QStringList>

// The updater's start-up: networking, the leftover sweep, the command line,
// the single-instance lock, then the dialog until it closes.
namespace CAutoUpdateClientApp {
int Run(const QStringList& arguments);
}
