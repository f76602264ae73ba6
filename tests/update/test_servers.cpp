#include "test_servers.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// A successful connect means something is listening on that loopback port.
bool Accepts(int port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(uint16_t(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return ok;
}

// Tries up to 250 times, 20 ms apart, for about 5 s. It gives up at once if the process has
// exited, for example when nginx could not bind.
bool WaitForPort(int port, QProcess& process) {
    for (int i = 0; i < 250; ++i) {
        if (Accepts(port))
            return true;
        if (process.state() == QProcess::NotRunning)
            return false;
        QThread::msleep(20);
    }
    return false;
}

// Creates missing parent folders first; if the file cannot be opened, nothing is written.
void WriteFile(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(bytes);
}

// A missing file gives an empty list; empty parts are dropped, including the one after the final
// newline.
QStringList Lines(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// Asks politely first (SIGTERM), then kills if the process has not ended within 3 s.
void Stop(QProcess& process) {
    process.terminate();
    if (!process.waitForFinished(3000)) {
        process.kill();
        process.waitForFinished(3000);
    }
}

}  // namespace

// Binding to port 0 lets the kernel choose a free port. Closing the socket releases it, so another
// process may take it before use, which is why NginxServer retries.
int UnusedPort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(fd);
    return ntohs(address.sin_port);
}

// Lowercase hex, 32 characters.
QByteArray Md5Hex(const QByteArray& bytes) { return QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex(); }

NginxServer::NginxServer() {
    const QString d = dir_.path();
    QDir().mkpath(d + QStringLiteral("/www"));
    QDir().mkpath(d + QStringLiteral("/tmp"));
    // Up to three attempts, each with a freshly chosen port, stopping once one succeeds.
    for (int attempt = 0; attempt < 3 && port_ == 0; ++attempt) {
        const int port = UnusedPort();
        // %1 adds "user root;" only when running as root, so workers stay the same user that owns
        // the temporary prefix. %2 is the prefix and %3 the port. Everything under /slow/ is
        // limited to 48 KB/s per connection, so those downloads take measurable time.
        const QString conf = QStringLiteral(
            "%1worker_processes 1;\npid %2/nginx.pid;\nerror_log %2/error.log;\n"
            "events { worker_connections 64; }\n"
            "http {\n"
            "  log_format upd '$request|$http_range|$status|$http_user_agent|$http_accept';\n"
            "  access_log %2/access.log upd;\n"
            "  client_body_temp_path %2/tmp; proxy_temp_path %2/tmp; fastcgi_temp_path %2/tmp;\n"
            "  uwsgi_temp_path %2/tmp; scgi_temp_path %2/tmp;\n"
            "  default_type application/octet-stream;\n"
            "  server { listen 127.0.0.1:%3; root %2/www; location /slow/ { limit_rate 48k; } }\n"
            "}\n").arg(::geteuid() == 0 ? QStringLiteral("user root;\n") : QString(), d).arg(port);
        WriteFile(d + QStringLiteral("/nginx.conf"), conf.toUtf8());
        process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // -e sends startup errors into the prefix, and "daemon off;" keeps nginx in the foreground
        // so QProcess can track and stop it.
        process_.start(QStringLiteral("/usr/sbin/nginx"), {QStringLiteral("-p"), d, QStringLiteral("-e"), d + QStringLiteral("/error.log"),
                                                            QStringLiteral("-c"), d + QStringLiteral("/nginx.conf"), QStringLiteral("-g"), QStringLiteral("daemon off;")});
        // A failed attempt is stopped before the next one, so no stray nginx holds the prefix.
        if (process_.waitForStarted(5000) && WaitForPort(port, process_))
            port_ = port;
        else
            Stop(process_);
    }
}

NginxServer::~NginxServer() { Stop(process_); }

// Before a successful start this yields a URL with port 0.
QString NginxServer::Url(const QString& path) const { return QStringLiteral("http://127.0.0.1:%1/%2").arg(port_).arg(path); }

QString NginxServer::Root() const { return dir_.path() + QStringLiteral("/www"); }

// The returned hash is what an update list entry expects for the same bytes.
QByteArray NginxServer::Put(const QString& path, const QByteArray& bytes) {
    WriteFile(Root() + QLatin1Char('/') + path, bytes);
    return Md5Hex(bytes);
}

QStringList NginxServer::Requests() const { return Lines(dir_.path() + QStringLiteral("/access.log")); }

QString NginxServer::ErrorLog() const { return Lines(dir_.path() + QStringLiteral("/error.log")).join(QLatin1Char('\n')); }

// The script gets the served folder as its argument and must print its port as the first line on
// stdout. Non-numeric output reads as 0, which means not running.
MisbehavingServer::MisbehavingServer() {
    const QString script = qEnvironmentVariable("UPDATE_TEST_DATA") + QStringLiteral("/misbehaving_server.py");
    process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process_.start(QStringLiteral("python3"), {script, dir_.path()});
    if (process_.waitForStarted(5000) && process_.waitForReadyRead(10000))
        port_ = process_.readLine().trimmed().toInt();
    // The printed port is also checked by connecting, since printing it does not prove the script
    // is accepting.
    if (port_ != 0 && !WaitForPort(port_, process_))
        port_ = 0;
}

MisbehavingServer::~MisbehavingServer() { Stop(process_); }

QString MisbehavingServer::Url(const QString& path) const { return QStringLiteral("http://127.0.0.1:%1/%2").arg(port_).arg(path); }

void MisbehavingServer::Put(const QString& name, const QByteArray& bytes) { WriteFile(dir_.path() + QLatin1Char('/') + name, bytes); }

// Read from requests.log, which the script writes into the served folder.
QStringList MisbehavingServer::Requests() const { return Lines(dir_.path() + QStringLiteral("/requests.log")); }
