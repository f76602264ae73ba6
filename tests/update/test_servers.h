#pragma once
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

// nginx on 127.0.0.1 in a temporary prefix, run as a foreground child. Its
// access log records "<request line>|<Range>|<status>|<User-Agent>|<Accept>".
class NginxServer {
public:
    NginxServer();
    ~NginxServer();
    bool Running() const { return port_ != 0; }
    QString Url(const QString& path) const;
    QString Root() const;
    QByteArray Put(const QString& path, const QByteArray& bytes);  // returns its MD5 hex
    QStringList Requests() const;
    QString ErrorLog() const;

private:
    QTemporaryDir dir_;
    QProcess process_;
    int port_ = 0;
};

// The misbehaving server (misbehaving_server.py) serving one folder.
class MisbehavingServer {
public:
    MisbehavingServer();
    ~MisbehavingServer();
    QString Url(const QString& path) const;
    void Put(const QString& name, const QByteArray& bytes);
    QStringList Requests() const;

private:
    QTemporaryDir dir_;
    QProcess process_;
    int port_ = 0;
};

// A port nothing listens on.
int UnusedPort();
QByteArray Md5Hex(const QByteArray& bytes);
