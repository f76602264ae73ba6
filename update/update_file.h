#pragma once
#include <QByteArray>
#include <QString>
#include <cstdint>

// One entry of the update list.
struct CUpdateFile {
    int64_t Length = 0;
    QString FileName;
    bool Register = false;
    QString LocalPath;
    QString URL;
    QByteArray MD5;
    QString fullPath;
    bool needsUpdate = false;

    // The local copy is missing, unreadable or has another digest.
    bool NeedsUpdate();
};

// Decimal prefix as the list writes sizes: leading blanks, optional sign,
// digits up to the first other character; 0 without digits; saturates at 32 bits.
int32_t ParseInt32Prefix(const QByteArray& text);
