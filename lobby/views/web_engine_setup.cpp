#include "lobby/views/web_engine_setup.h"

#include <unistd.h>

#include <QCoreApplication>

namespace zv {

void PrepareWebEngine() {
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    if (::geteuid() == 0 && qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    // Written documents (chat views above all) take a stream of fragments and
    // drop them again; with its defaults the script engine lets that garbage
    // grow for about a minute (hundreds of MiB under a flood) before its first
    // full collection. Favouring size collects it as it goes. A user's own
    // script-engine flags win.
    const QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
    if (!flags.contains("--js-flags"))
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", (flags + " --js-flags=--optimize-for-size").trimmed());
}

}  // namespace zv
