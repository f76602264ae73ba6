/*
 * Loads the XML update list into a deque of CUpdateFile entries. A list declared in an encoding
 * that pugixml does not read is converted to UTF-8 first. Each File element at any depth becomes
 * an entry whose full path is resolved under the updater folder. Callers then drop entries that
 * resolve outside or onto a folder, drop those already current, sum the remaining sizes and pop
 * entries one by one. Every step holds the list's mutex.
 */
#include "update_files.h"

#include "to_utf8.h"

#include <QFile>
#include <QRegularExpression>
#include <cstring>
#include <pugixml.hpp>

namespace {

// Encoding named by the XML declaration, if any.
QByteArray DeclaredEncoding(const QByteArray& bytes) {
    // Only the first 200 bytes are examined, and only whitespace may come before the declaration.
    // A name such as "GBK" comes back as "gbk".
    static const QRegularExpression decl(QStringLiteral(R"(^\s*<\?xml[^>]*encoding\s*=\s*["']([A-Za-z0-9._:-]+)["'])"));
    const auto match = decl.match(QString::fromLatin1(bytes.left(200)));
    return match.hasMatch() ? match.captured(1).toLatin1().toLower() : QByteArray();
}

// The reader knows the Unicode forms and Latin-1; lists written in another
// declared encoding (GBK is the usual one) are turned into UTF-8 first.
bool NeedsConversion(const QByteArray& encoding) {
    // The empty name covers lists with no declaration, which are left to pugixml's own detection.
    static const QList<QByteArray> known{"", "utf-8", "utf8", "utf-16", "utf-32", "iso-8859-1", "latin1", "us-ascii"};
    return !known.contains(encoding);
}

QByteArray TextOf(const pugi::xml_node& node) { return QByteArray(node.text().get()); }

void ReadChild(CUpdateFile& file, const pugi::xml_node& child) {
    // Child names match in any case, so <FILENAME> also fills FileName. Unknown children are
    // ignored, and a repeated child overwrites the earlier one.
    const QByteArray name = QByteArray(child.name()).toLower();
    const QByteArray text = TextOf(child);
    if (name == "filename")
        file.FileName = QString::fromUtf8(text);
    else if (name == "length")
        file.Length = ParseInt32Prefix(text);
    else if (name == "register")
        file.Register = text.compare("YES", Qt::CaseInsensitive) == 0;
    else if (name == "localpath")
        file.LocalPath = QString::fromUtf8(text);
    else if (name == "url")
        file.URL = QString::fromUtf8(text);
    else if (name == "md5")
        file.MD5 = text;
}

std::unique_ptr<CUpdateFile> ReadFile(const pugi::xml_node& node, const QString& folder) {
    auto file = std::make_unique<CUpdateFile>();
    for (const pugi::xml_node& child : node.children())
        if (child.type() == pugi::node_element)
            ReadChild(*file, child);
    file->fullPath = UpdatePaths::FullPath(folder, file->LocalPath, file->FileName);
    return file;
}

// Document-order walk without recursion: a hostile list may nest deeply.
template <typename Visit>
void ForEachDescendant(const pugi::xml_node& root, Visit visit) {
    pugi::xml_node node = root.first_child();
    while (node) {
        visit(node);
        if (node.first_child()) {
            node = node.first_child();
            continue;
        }
        // Climbs until an ancestor has a next sibling. Reaching root ends the walk, so root's own
        // siblings are never visited.
        while (node != root && !node.next_sibling())
            node = node.parent();
        node = node == root ? pugi::xml_node() : node.next_sibling();
    }
}

}  // namespace

bool CUpdateFiles::LoadList(const QString& path) {
    QFile file(path);
    // An unopenable or oversized file empties the list too, the same state a failed parse leaves.
    if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxListBytes) {
        Clear();
        return false;
    }
    // Reading at most kMaxListBytes also bounds a file that grew after the size check.
    return LoadListBytes(file.read(kMaxListBytes));
}

bool CUpdateFiles::LoadListBytes(QByteArray bytes) {
    std::lock_guard guard(lock_);
    // Cleared before anything can fail, so every false return leaves the list empty.
    files_.clear();
    auto encoding = pugi::encoding_auto;
    if (const QByteArray declared = DeclaredEncoding(bytes); NeedsConversion(declared)) {
        const auto utf8 = ToUtf8(bytes, declared.constData());
        if (!utf8)
            return false;
        bytes = *utf8;
        // The converted buffer is UTF-8 while its declaration still names the old encoding. An
        // explicit encoding makes pugixml follow the buffer, not the declaration.
        encoding = pugi::encoding_utf8;
    }
    pugi::xml_document doc;
    if (!doc.load_buffer(bytes.constData(), bytes.size(), pugi::parse_default, encoding) || !doc.document_element())
        return false;
    const pugi::xml_node root = doc.document_element();
    ForEachDescendant(root, [&](const pugi::xml_node& node) {
        // This comparison is exact, so only "File" counts here, unlike the case-blind child names.
        if (node.type() == pugi::node_element && std::strcmp(node.name(), "File") == 0)
            files_.push_back(ReadFile(node, folder_));
    });
    return true;
}

QList<CUpdateFiles::Refused> CUpdateFiles::TakeRefused() {
    std::lock_guard guard(lock_);
    QList<Refused> refused;
    std::erase_if(files_, [&](const auto& file) {
        // The path text is checked first, and only names that pass it are resolved on disk.
        const auto target = UpdatePaths::StaysInside(file->LocalPath, file->FileName) ? UpdatePaths::Classify(folder_, file->fullPath)
                                                                                      : UpdatePaths::Target::Outside;
        if (target == UpdatePaths::Target::File)
            return false;
        refused.append({file->FileName, target});
        return true;
    });
    return refused;
}

size_t CUpdateFiles::FilterNeeded() {
    std::lock_guard guard(lock_);
    std::erase_if(files_, [](const auto& file) { return !file->NeedsUpdate(); });
    return files_.size();
}

uint32_t CUpdateFiles::TotalNeededLength() const {
    std::lock_guard guard(lock_);
    uint32_t total = 0;
    for (const auto& file : files_)
        if (file->needsUpdate)
            total += static_cast<uint32_t>(file->Length);
    return total;
}

std::unique_ptr<CUpdateFile> CUpdateFiles::PopFront() {
    std::lock_guard guard(lock_);
    if (files_.empty())
        return nullptr;
    auto front = std::move(files_.front());
    files_.pop_front();
    return front;
}

void CUpdateFiles::Clear() {
    std::lock_guard guard(lock_);
    files_.clear();
}

size_t CUpdateFiles::Count() const {
    std::lock_guard guard(lock_);
    return files_.size();
}
