/*
 * Runs one HTTP download with libcurl on the transfer's own thread and reports to the owner only
 * through posted events. For a file, Prepare first probes the URL for its status, length and date
 * and decides whether an existing partial target is continued. Fetch then asks for the rest with a
 * Range header and appends it to the ".update" sibling, within byteLimit. Failures are thrown as
 * CInetFileException and become the result code of the final completion event, which follows a
 * last progress event.
 */
#include "inet_file.h"

#include "http_reply.h"
#include "local_file.h"
#include "transfer_event.h"
#include "update_paths.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <curl/curl.h>
#include <functional>
#include <memory>
#include <sys/stat.h>

namespace {

const QString kBadUrlText = QStringLiteral("URL解析错误, 请选择其他服务器进行尝试");
const QString kBadStatusText = QStringLiteral("取得服务器文件失败, 请选择其他服务器进行尝试");
const QString kLocalFileText = QStringLiteral("创建本地文件失败");

// Only URLs that libcurl parses with an http or https scheme pass, so a malformed address becomes
// BadUrl before any connection is made.
bool IsHttpUrl(const QString& url) {
    CURLU* parsed = curl_url();
    const QByteArray text = url.toUtf8();
    bool ok = parsed && curl_url_set(parsed, CURLUPART_URL, text.constData(), 0) == CURLUE_OK;
    char* scheme = nullptr;
    ok = ok && curl_url_get(parsed, CURLUPART_SCHEME, &scheme, 0) == CURLUE_OK;
    ok = ok && (qstrcmp(scheme, "http") == 0 || qstrcmp(scheme, "https") == 0);
    curl_free(scheme);
    curl_url_cleanup(parsed);
    return ok;
}

// One GET with the updater's request properties. The body goes to `onBody`,
// which returns false to stop the transfer.
class Request {
public:
    using BodySink = std::function<bool(const char*, size_t)>;

    Request(const CInetFile& transfer, const QByteArray& range, HttpReply& reply, BodySink onBody)
        : curl_(curl_easy_init()), cancel_(transfer.cancelRequested), reply_(reply), onBody_(std::move(onBody)) {
        for (const char* line : {"Accept: */*", "User-Agent: AutoUpdate_Quarn", "Cache-Control: no-cache", "Pragma: no-cache"})
            headers_ = curl_slist_append(headers_, line);
        if (!range.isEmpty())
            headers_ = curl_slist_append(headers_, range.constData());
        const QByteArray address = transfer.url.toUtf8();
        // libcurl copies string options, so the local address need not outlive this call; the
        // header list is not copied and lives until the destructor.
        curl_easy_setopt(curl_, CURLOPT_URL, address.constData());
        curl_easy_setopt(curl_, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(curl_, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(curl_, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(curl_, CURLOPT_MAXREDIRS, 5L);
        curl_easy_setopt(curl_, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(curl_, CURLOPT_HTTPHEADER, headers_);
        // The platform HTTP layer's own limits: a dead peer must not hold the updater forever.
        curl_easy_setopt(curl_, CURLOPT_CONNECTTIMEOUT, 30L);
        curl_easy_setopt(curl_, CURLOPT_LOW_SPEED_LIMIT, transfer.lowSpeedBytesPerSecond);
        curl_easy_setopt(curl_, CURLOPT_LOW_SPEED_TIME, transfer.lowSpeedSeconds);
        // libcurl's largest reads: the body arrives in few, large pieces.
        curl_easy_setopt(curl_, CURLOPT_BUFFERSIZE, long(CURL_MAX_READ_SIZE));
        curl_easy_setopt(curl_, CURLOPT_HEADERFUNCTION, &Request::OnHeader);
        curl_easy_setopt(curl_, CURLOPT_HEADERDATA, this);
        curl_easy_setopt(curl_, CURLOPT_WRITEFUNCTION, &Request::OnBody);
        curl_easy_setopt(curl_, CURLOPT_WRITEDATA, this);
        curl_easy_setopt(curl_, CURLOPT_XFERINFOFUNCTION, &Request::OnProgress);
        curl_easy_setopt(curl_, CURLOPT_XFERINFODATA, this);
        curl_easy_setopt(curl_, CURLOPT_NOPROGRESS, 0L);
    }
    ~Request() {
        curl_slist_free_all(headers_);
        curl_easy_cleanup(curl_);
    }

    CURLcode Perform() { return curl_ ? curl_easy_perform(curl_) : CURLE_FAILED_INIT; }
    long Status() const {
        long status = 0;
        curl_easy_getinfo(curl_, CURLINFO_RESPONSE_CODE, &status);
        return status;
    }

private:
    static size_t OnHeader(char* data, size_t, size_t n, void* self) {
        static_cast<Request*>(self)->reply_.OnHeaderLine(std::string_view(data, n));
        return n;
    }
    static size_t OnBody(char* data, size_t, size_t n, void* self) {
        // Returning fewer bytes than were given makes libcurl stop with CURLE_WRITE_ERROR.
        return static_cast<Request*>(self)->onBody_(data, n) ? n : 0;
    }
    static int OnProgress(void* self, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
        // A nonzero return makes libcurl abort with CURLE_ABORTED_BY_CALLBACK, which Fetch reports
        // as Cancelled.
        return static_cast<Request*>(self)->cancel_.load() ? 1 : 0;
    }

    CURL* curl_;
    curl_slist* headers_ = nullptr;
    const std::atomic<bool>& cancel_;
    HttpReply& reply_;
    BodySink onBody_;
};

bool SameTime(const QString& path, time_t when) {
    struct stat info {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 && info.st_mtime == when;
}

}  // namespace

bool CInetFile::InitNetworking() {
    // A function-local static runs the global setup once, even when several transfers start
    // together.
    static const bool ready = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    return ready;
}

CInetFile::~CInetFile() {
    // The worker reads this object's members, so it is told to stop and waited for before they are
    // destroyed.
    cancelRequested = true;
    Join();
}

bool CInetFile::Start() {
    // attempts counts every start, even one whose launch fails. The earlier run is waited for
    // before cancelRequested is cleared for the new one.
    ++attempts;
    Join();
    cancelRequested = false;
    return Launch();
}

QString CInetFile::TargetPath() const { return kind == File ? localPath + QStringLiteral(".update") : localPath; }

void CInetFile::Post(int message, uint32_t wParam) {
    if (ownerWindow)
        QCoreApplication::postEvent(ownerWindow, new TransferEvent(message, wParam, this));
}

bool CInetFile::Confined() const {
    // The list is written wherever it is told. A file is written only when UpdatePaths classifies
    // localPath, relative to updaterFolder, as a file target.
    return kind == List || UpdatePaths::Classify(updaterFolder, localPath) == UpdatePaths::Target::File;
}

void CInetFile::Run() {
    InitNetworking();
    int result = Ok;
    try {
        if (!Confined()) {
            errorText = kLocalFileText;
            throw CInetFileException{LocalFileFailed};
        }
        // Whatever the preparation met, the download goes into a file made for this attempt.
        if (kind == File && !Prepare()) {
            bytesDone = 0;
            LocalFile::CreateFresh(TargetPath());
        }
        Fetch();
    } catch (const CInetFileException& failure) {
        result = failure.code;
    }
    // A failed download leaves no partial file behind.
    if (result != Ok && kind == File && Confined())
        QFile::remove(TargetPath());
    ReportProgress();
    // The completion value packs the kind above the result: a File (2) ending in BadStatus (6)
    // posts 0x00020006. Progress is posted first, so the owner counts the last bytes before it
    // sees the end.
    Post(UM_TRANSFER_DONE, (uint32_t(kind) << 16) | uint32_t(result & 0xFFFF));
}

void CInetFile::Fetch() {
    if (!IsHttpUrl(url)) {
        errorText = kBadUrlText;
        throw CInetFileException{BadUrl};
    }
    HttpReply reply;
    LocalFile target;
    int64_t room = 0;  // bytes the target may still take
    int failure = Ok;
    const QString path = TargetPath();
    // begin runs once: when the first body bytes arrive and the status is known, or after Perform
    // for an empty body. It opens the target and computes room.
    auto begin = [&](long status) {
        if (status != 200 && status != 206) {
            errorText = kBadStatusText;
            return failure = BadStatus, false;
        }
        UpdatePaths::CreateFolderOf(updaterFolder, path);
        target = LocalFile::OpenExisting(path);
        if (!target) {
            errorText = kLocalFileText;
            return failure = LocalFileFailed, false;
        }
        if (bytesExpected == 0)
            bytesExpected = reply.contentLength;
        // Example: byteLimit 1000 with 400 bytes already present leaves room 600, so a reply
        // announcing 700 fails as HttpFailed.
        room = byteLimit - target.Size();
        // A reply announcing more than the target may take is not read at all.
        return reply.contentLength <= room || (failure = HttpFailed, false);
    };
    // A file is requested from bytesDone on, which is the size Prepare found or 0 after a fresh
    // start; the list is fetched whole.
    const QByteArray range = kind == File ? QByteArray("Range: bytes=") + QByteArray::number(bytesDone.load()) + '-' + QByteArray::number(contentLength) : QByteArray();
    std::unique_ptr<Request> request;
    // request is declared first so the callback can reach it; the callback only runs inside
    // Perform, once request is set.
    request = std::make_unique<Request>(*this, range, reply, [&](const char* data, size_t n) {
        if (!target && !begin(request->Status()))
            return false;
        if (int64_t(n) > room)
            return failure = HttpFailed, false;
        if (!target.Append(data, n)) {
            errorText = kLocalFileText;
            return failure = LocalFileFailed, false;
        }
        room -= int64_t(n);
        Wrote(n);
        if (cancelRequested)
            return failure = Cancelled, false;
        return true;
    });
    // Failures met inside libcurl's callbacks are raised once it has returned.
    const CURLcode rc = request->Perform();
    // The callback's own failure is checked first: its false return shows up as CURLE_WRITE_ERROR,
    // which would otherwise read as HttpFailed.
    if (failure != Ok)
        throw CInetFileException{failure};
    if (rc == CURLE_ABORTED_BY_CALLBACK)
        throw CInetFileException{Cancelled};
    if (rc != CURLE_OK)
        throw CInetFileException{HttpFailed};
    // A reply without a body never reached begin; its status is still checked here, and the target
    // is opened.
    if (!target && !begin(request->Status()))
        throw CInetFileException{failure};
}

// The probe is sent without Range and must return 200, so its Content-Length is the whole file's
// size, which becomes the end of the later Range.
bool CInetFile::Prepare() {
    HttpReply reply;
    Request request(*this, {}, reply, [](const char*, size_t) { return false; });
    // The body is not wanted: the first chunk stops the request.
    const CURLcode rc = request.Perform();
    // CURLE_WRITE_ERROR is the expected result of the sink refusing the first chunk.
    if (rc != CURLE_OK && rc != CURLE_WRITE_ERROR)
        return false;  // the main request reports the HTTP layer's failure
    if (request.Status() != 200) {
        errorText = kBadStatusText;
        return false;
    }
    contentLength = reply.contentLength;
    const QString partial = TargetPath();
    QFile::remove(partial);
    UpdatePaths::CreateFolderOf(updaterFolder, partial);
    // A partial file that could not be removed is continued only while the server's copy is unchanged.
    const bool resume = QFileInfo::exists(partial) && reply.lastModified && SameTime(partial, *reply.lastModified);
    const LocalFile file = resume || LocalFile::CreateFresh(partial, reply.lastModified) ? LocalFile::OpenExisting(partial) : LocalFile();
    if (!file) {
        errorText = kLocalFileText;
        return false;
    }
    bytesDone = int32_t(file.Size());
    Post(UM_TRANSFER_PROGRESS, uint32_t(bytesDone.load()));
    return true;
}

void CInetFile::Wrote(size_t bytes) {
    bytesDone += int32_t(bytes);
    unreported_ += uint32_t(bytes);
    // lastReport_ starts at the clock's epoch, so the first chunk is reported at once. After that,
    // reports come at most every 100 ms: 40 chunks within one interval become one message carrying
    // their sum.
    if (std::chrono::steady_clock::now() - lastReport_ >= kProgressInterval)
        ReportProgress();
}

void CInetFile::ReportProgress() {
    if (unreported_ == 0)
        return;
    Post(UM_TRANSFER_PROGRESS, std::exchange(unreported_, 0));
    lastReport_ = std::chrono::steady_clock::now();
}
