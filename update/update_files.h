#pragma once
#include "update_file.h"

#include "update_paths.h"

#include <QList>
#include <deque>
#include <memory>
#include <mutex>

// The update list in document order, guarded by its own lock.
class CUpdateFiles {
public:
    // Far above any real list; a longer one is refused like an unreachable list.
    static constexpr qint64 kMaxListBytes = 16 << 20;
    // An entry taken off the list because of where it would write.
    struct Refused {
        QString fileName;
        UpdatePaths::Target why;
    };

    explicit CUpdateFiles(QString folder) : folder_(std::move(folder)) {}

    // Reads every File element at any depth; false (and an empty list) when
    // the document does not load, has no root element or passes kMaxListBytes.
    bool LoadList(const QString& path);
    // Same, from bytes already in memory.
    bool LoadListBytes(QByteArray bytes);
    // Removes the entries that would write outside the updater folder or over
    // one of its folders.
    QList<Refused> TakeRefused();
    // Keeps only the entries that need an update; returns how many remain.
    size_t FilterNeeded();
    uint32_t TotalNeededLength() const;
    std::unique_ptr<CUpdateFile> PopFront();
    void Clear();
    size_t Count() const;
    const QString& Folder() const { return folder_; }

private:
    QString folder_;
    mutable std::mutex lock_;
    std::deque<std::unique_ptr<CUpdateFile>> files_;
};
