#pragma once
#include "update_file.h"

#include <QStringList>
#include <memory>
#include <mutex>
#include <vector>

// The update list in document order, guarded by its own lock.
class CUpdateFiles {
public:
    explicit CUpdateFiles(QString folder) : folder_(std::move(folder)) {}

    // Reads every File element at any depth; false (and an empty list) when
    // the document does not load or has no root element.
    bool LoadList(const QString& path);
    // Same, from bytes already in memory.
    bool LoadListBytes(QByteArray bytes);
    // Removes entries whose paths leave the updater folder; returns their names.
    QStringList TakeEscaping();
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
    std::vector<std::unique_ptr<CUpdateFile>> files_;
};
