// The picture client against the reference picture server on loopback: what
// it fetches and what it leaves alone, the upload's chunking, Stop with a
// download in flight, and the network-line switch.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <fstream>
#include <mutex>
#include <set>
#include <thread>

#include "lobby/wnd_switch_net.h"
#include "net/head_image_store.h"
#include "net/wnd_head_uploader.h"
#include "platform/dialogs.h"
#include "platform/test_loop.h"
#include "net/picture_client.h"
#include "net/picture_message.h"
#include "platform/files.h"
#include "tests/app/devserver_process.h"

namespace zv::testing {
namespace {

namespace fs = std::filesystem;

// Path of the picture the reference server holds for a user. As the comparisons below show, "big"
// matches cached kind 0 and "small" matches kind 1. It depends on ZV_SOURCE_DIR being set.
fs::path Bundled(const char* kind, std::uint32_t userId) {
    return fs::path(std::getenv("ZV_SOURCE_DIR")) / "devserver" / "pictures" / kind / (std::to_string(userId) + ".png");
}

// Records the client's notifications and lets a test wait for one.
struct Notifications {
    // Guards `seen`; taken by the client's threads in Add and by the test in WaitFor.
    std::mutex lock;
    std::condition_variable changed;
    // Never cleared, so a wait is also satisfied by a notification that arrived before it started.
    std::multiset<std::tuple<int, std::uint32_t, std::uint32_t>> seen;

    // Inserts under the lock, then wakes every waiter to recheck its predicate.
    void Add(int type, std::uint32_t a, std::uint32_t b) {
        std::lock_guard guard(lock);
        seen.insert({type, a, b});
        changed.notify_all();
    }
    // Waits up to 10 s for at least one matching triple, returning false on time-out.
    bool WaitFor(int type, std::uint32_t a, std::uint32_t b) {
        std::unique_lock guard(lock);
        return changed.wait_for(guard, std::chrono::seconds(10), [&] { return seen.count({type, a, b}) > 0; });
    }
};

// Each test gets a fresh reference server, a temp folder for the cache, and a client aimed at the
// server's picture port; calling Start is left to the test.
struct PictureClientTest : ::testing::Test {
    DevServer server;
    TempDir platform;
    PictureClient client;
    Notifications notes;

    // Folders and the notify callback are set before the server and before any Start, so no early
    // notification is lost.
    PictureClientTest() {
        client.CreateCacheFolders(platform.path());
        client.SetNotify([this](int type, std::uint32_t a, std::uint32_t b) { notes.Add(type, a, b); });
        client.SetServer("127.0.0.1", server.picturePort());
    }
    // Both pictures of `userId` downloaded: the server has answered everything asked before.
    void FetchAndWait(std::uint32_t userId) {
        client.RequestInfo(userId, 0);
        ASSERT_TRUE(notes.WaitFor(1, userId, 0));
        ASSERT_TRUE(notes.WaitFor(1, userId, 1));
    }
    // Searches the server's /state text for "[2, id, 0]", which these tests read as a record of a
    // kind-0 image request.
    bool ImageRequested(std::uint32_t userId) {
        const std::string state = server.Get("/state");
        return state.find("[2, " + std::to_string(userId) + ", 0]") != std::string::npos;
    }
};

TEST_F(PictureClientTest, FetchesBothKindsOnlyWhenTheServersDigestDiffers) {
    // Waits for the server to listen before Start connects.
    ASSERT_TRUE(server.Ready());
    ASSERT_TRUE(client.Start());
    // 10001 cached with the server's very file: no image request. 10002 not cached: both kinds.
    fs::copy_file(Bundled("big", 10001), client.ImagePath(10001, 0));
    client.RequestInfo(10001, 0);
    // Used as a barrier: the server answers in order, so 10001's info reply has been handled by
    // the time 10002's pictures arrive.
    FetchAndWait(10002);
    EXPECT_FALSE(ImageRequested(10001));
    EXPECT_EQ(ReadWholeFile(client.ImagePath(10002, 0)), ReadWholeFile(Bundled("big", 10002)));
    EXPECT_EQ(ReadWholeFile(client.ImagePath(10002, 1)), ReadWholeFile(Bundled("small", 10002)));
    // The temp download file is gone once the picture is complete.
    EXPECT_FALSE(fs::exists(client.TempPath(10002, 0)));
}

TEST_F(PictureClientTest, ADeletedCacheFetchesBothKindsInTheNextRun) {
    ASSERT_TRUE(client.Start());
    FetchAndWait(10001);
    // Stopped first, so the old client no longer touches the shared cache.
    client.Stop();
    fs::remove(client.ImagePath(10001, 0));
    fs::remove(client.ImagePath(10001, 1));

    PictureClient next;  // the next run: a new client over the same cache
    next.CreateCacheFolders(platform.path());
    // This client's notifications are shifted by 1000000 in the user id, so they cannot be
    // mistaken for the first client's (1, 10001, …) entries still in the multiset.
    next.SetNotify([this](int type, std::uint32_t a, std::uint32_t b) { notes.Add(type, a + 1000000, b); });
    next.SetServer("127.0.0.1", server.picturePort());
    ASSERT_TRUE(next.Start());
    next.RequestInfo(10001, 0);
    EXPECT_TRUE(notes.WaitFor(1, 1010001, 0));
    EXPECT_TRUE(notes.WaitFor(1, 1010001, 1));
    EXPECT_TRUE(fs::exists(next.ImagePath(10001, 1)));
}

TEST_F(PictureClientTest, AnAllZeroDigestFetchesNothingAndKeepsTheCachedFile) {
    ASSERT_TRUE(client.Start());
    // A cached file for 55555 exists before the info request, so the test can check it survives
    // the reply.
    ASSERT_TRUE(WriteWholeFile(client.ImagePath(55555, 0), std::string_view("old picture")));
    client.RequestInfo(55555, 0);
    FetchAndWait(10002);
    EXPECT_FALSE(ImageRequested(55555));
    const auto kept = ReadWholeFile(client.ImagePath(55555, 0));
    ASSERT_TRUE(kept);
    EXPECT_EQ(std::string(kept->begin(), kept->end()), "old picture");
}

TEST_F(PictureClientTest, ASecondInfoRequestForAPendingIdIsNotSent) {
    ASSERT_TRUE(client.Start());
    client.RequestInfo(10001, 0);
    // Same user with another second argument: pending requests are keyed by user id, so no second
    // info message goes out.
    client.RequestInfo(10001, 1);  // keyed by id alone
    FetchAndWait(10001);
    const std::string state = server.Get("/state");
    std::size_t infos = 0;
    // Counts the info requests for 10001 that the server recorded.
    for (auto at = state.find("[1, 10001, "); at != std::string::npos; at = state.find("[1, 10001, ", at + 1)) ++infos;
    EXPECT_EQ(infos, 1u);
}

TEST_F(PictureClientTest, UploadGoesOutInChunksOf4087Bytes) {
    ASSERT_TRUE(client.Start());
    const struct {
        std::uint32_t userId;
        std::size_t size;
        const char* chunks;
    } cases[] = {
        {20001, 4087, "\"chunks\": [[4087, 0], [0, 1]]"},
        {20002, 4086, "\"chunks\": [[4086, 1]]"},
        {20003, 9000, "\"chunks\": [[4087, 0], [4087, 0], [826, 1]]"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size);
        // The same path serves every case; each upload deletes the file, so it is written again.
        const fs::path file = platform.path() / "localUser.png";
        ASSERT_TRUE(WriteWholeFile(file, std::string(c.size, 'p')));
        // The own user id, set before Upload, is the id the upload and its notifications carry.
        client.SetOwnUserId(c.userId);
        ASSERT_TRUE(client.Upload(file));
        // A second Upload while one runs returns false and starts nothing.
        EXPECT_FALSE(client.Upload(file)) << "a second upload while one runs";
        ASSERT_TRUE(notes.WaitFor(0, c.userId, 0));
        // The upload ends with a type 2 notification whose two values both equal the file size.
        EXPECT_TRUE(notes.WaitFor(2, std::uint32_t(c.size), std::uint32_t(c.size)));
        EXPECT_FALSE(fs::exists(file)) << "the uploaded file is deleted";
        // The client then fetches the server's new pictures.
        EXPECT_TRUE(notes.WaitFor(1, c.userId, 0));
        // The chunk list the server recorded for this upload, as sizes with last flags.
        EXPECT_NE(server.Get("/state").find(c.chunks), std::string::npos);
        // Uploading is over, so the next case's Upload can start.
        EXPECT_FALSE(client.IsUploading());
    }
}

TEST_F(PictureClientTest, NothingIsSentBeforeAServerIsSetOrWhenItIsUnreachable) {
    // A fresh client that never had a server set.
    PictureClient idle;
    idle.CreateCacheFolders(platform.path());
    idle.SetServer("", 7090);  // unusable entries change nothing
    idle.SetServer("127.0.0.1", 0);
    EXPECT_FALSE(idle.enabled());
    EXPECT_FALSE(idle.Start());
    EXPECT_FALSE(idle.SendPicKeepAlive());
    // A listener opened and closed again gives a port with nobody behind it, so Start's connection
    // fails.
    Listener closed;
    const std::uint16_t port = closed.port();
    closed.Close();
    idle.SetServer("127.0.0.1", port);
    EXPECT_FALSE(idle.Start());
    EXPECT_FALSE(idle.Upload(platform.path() / "missing.png"));
}

TEST_F(PictureClientTest, NetworkLineSwitchLeavesKeepAlivesFailingUntilTheNextLogin) {
    ASSERT_TRUE(client.Start());
    EXPECT_TRUE(client.SendPicKeepAlive());
    std::int32_t netmode = 0;
    // Both lines point at the test server, so whichever line the dialog picks, a later Start
    // reaches it.
    const std::vector<PictureServer> servers = {{"127.0.0.1", server.picturePort()}, {"127.0.0.1", server.picturePort()}};
    int saves = 0;
    // The dialog writes the chosen mode into `netmode`, controls the client and calls the save
    // callback on applying.
    CWndSwitchNet dialog(netmode, servers, &client, [&] { ++saves; });
    dialog.Open();
    dialog.Choose(kNetLineOther);
    // Ok applies the choice: netmode becomes 2, save runs once, the dialog hides and the client
    // stops.
    dialog.Ok();
    EXPECT_EQ(netmode, 2);
    EXPECT_EQ(saves, 1);
    EXPECT_FALSE(dialog.State().visible);
    EXPECT_FALSE(client.running());
    EXPECT_FALSE(client.SendPicKeepAlive());
    // A second failure shows that a failed keep-alive does not reconnect by itself.
    EXPECT_FALSE(client.SendPicKeepAlive());
    ASSERT_TRUE(client.Start());  // the next login
    EXPECT_TRUE(client.SendPicKeepAlive());
}

TEST_F(PictureClientTest, UploadWindowCutsASquareAndUploadsIt) {
    TestLoop loop;
    ScriptedDialogs dialogs;
    HeadImageStore images(loop, client);
    // From here the store receives the client's notifications in place of the fixture's recorder.
    client.SetNotify([&](int type, std::uint32_t a, std::uint32_t b) { images.OnPictureNotify(type, a, b); });
    const fs::path programDirectory = platform.path();
    WndHeadUploader window(loop, dialogs, client, images, programDirectory);
    // A uniform blue picture makes every cut blue, whatever area it takes.
    QImage picture(300, 200, QImage::Format_RGB32);
    picture.fill(Qt::blue);

    window.Open(picture);
    const HeadUploaderState& s = window.State();
    // The window is 320×297, with the picture shown inside its picture area.
    EXPECT_EQ(s.size, QSize(320, 297));
    EXPECT_TRUE(window.pictureArea(s.size).contains(s.shown));
    EXPECT_FALSE(s.progressVisible);
    // A drag spans a square, the smaller side deciding, kept inside the picture.
    const QPoint from = s.shown.topLeft() + QPoint(10, 10);
    EXPECT_TRUE(window.OnMouseDown(from));
    // A drag of 80×40 gives a 41×41 square: the smaller side decides, and both end pixels count.
    window.OnMouseMove(from + QPoint(80, 40));
    EXPECT_EQ(s.selection.size(), QSize(41, 41));
    // A drag far outside the picture is clamped to a square within the shown picture.
    window.OnMouseMove(from + QPoint(2000, 2000));
    EXPECT_TRUE(s.shown.contains(s.selection));
    EXPECT_EQ(s.selection.width(), s.selection.height());
    window.OnMouseUp();
    // (50, 10) lies in the caption, so the press returns false and is left to move the window.
    EXPECT_FALSE(window.OnMouseDown({50, 10})) << "the caption drags the window";
    const QImage cut = window.Cut();
    // The cut is scaled to 100×100 whatever the selection's size.
    EXPECT_EQ(cut.size(), QSize(100, 100));
    EXPECT_EQ(cut.pixelColor(50, 50), QColor(Qt::blue));

    // The own id and a running client are needed before the window's Upload.
    client.SetOwnUserId(20010);
    ASSERT_TRUE(client.Start());
    window.Upload();
    EXPECT_TRUE(s.progressVisible);
    window.Open(picture);  // open again while visible: only brought forward
    EXPECT_EQ(s.raises, 1u);
    // The window hides itself once the upload ends; the loop runs until then or until its limit.
    ASSERT_TRUE(loop.RunUntil([&] { return !s.visible; }, 10000));
    ASSERT_EQ(dialogs.shown.size(), 1u);
    // Exactly one dialog appears: the completion notice with its notice caption.
    EXPECT_EQ(dialogs.shown[0].text, u"头像上传完成");
    EXPECT_EQ(dialogs.shown[0].caption, u"提示");
    EXPECT_EQ(s.progress, s.progressMax);
    // The window writes the cut to Temp/localUser.png in the program folder, and that file is
    // deleted after the upload as well.
    EXPECT_FALSE(fs::exists(programDirectory / "Temp" / "localUser.png"));
    EXPECT_NE(server.Get("/state").find("\"user\": 20010"), std::string::npos);

    // While an upload runs, choosing a picture shows the busy message and changes nothing.
    ASSERT_TRUE(WriteWholeFile(programDirectory / "big.png", std::string(50000, 'x')));
    // A 50000-byte upload started directly on the client, so it is still running when Open is
    // called.
    ASSERT_TRUE(client.Upload(programDirectory / "big.png"));
    window.Open(picture);
    // With an upload running, Open leaves the window hidden and shows the error dialog instead.
    EXPECT_FALSE(s.visible);
    EXPECT_EQ(dialogs.shown.back().text, u"已经有头像正在上传中，请等待完成后再上传");
    EXPECT_EQ(dialogs.shown.back().caption, u"错误");
}

// A client connected to a server played by the test.
struct FakePictureServer {
    TempDir platform;
    Listener listener;
    PictureClient client;
    // The accepted server side of the connection; −1 when Start failed.
    int peer = -1;
    FakePictureServer() {
        client.CreateCacheFolders(platform.path());
        client.SetServer("127.0.0.1", listener.port());
        // Accept is called only after Start succeeds, since Start is what connects.
        if (client.Start()) peer = listener.Accept();
    }
    ~FakePictureServer() {
        if (peer >= 0) ::close(peer);
    }
    // True only if a single send call takes the whole buffer.
    bool Send(const std::string& bytes) { return ::send(peer, bytes.data(), bytes.size(), 0) == ssize_t(bytes.size()); }
};

// The server announces a picture, sends a little of it and then nothing more.
TEST(PictureClientStop, ReturnsWithin3SecondsWithADownloadInFlight) {
    FakePictureServer fake;
    PictureClient& client = fake.client;
    ASSERT_GE(fake.peer, 0);
    const std::string header("\x0c\x00\x02\x00\x11\x27\x00\x00\x00\x10\x00\x00", 12);  // kind 0, user 10001, 4096 bytes
    // A 4-byte chunk not marked last, far short of the 4096 bytes announced.
    const std::string chunk = std::string("\x0d\x00\x04\x11\x27\x00\x00\x00\x00", 9) + "half";
    ASSERT_TRUE(fake.Send(header + chunk));
    // Polls up to 50 × 20 ms = 1 s for the temp file that shows the download has begun.
    for (int i = 0; i < 50 && !fs::exists(client.TempPath(10001, 0)); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_TRUE(fs::exists(client.TempPath(10001, 0)));
    const auto start = std::chrono::steady_clock::now();
    // The server keeps the connection open and silent; Stop must still return within 3 s.
    client.Stop();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));
    EXPECT_FALSE(client.running());
    EXPECT_FALSE(fs::exists(client.ImagePath(10001, 0))) << "an unfinished download never becomes the picture";
}

// Messages handed to the client as its receive thread would: what each one
// changes in the cache, and that nothing bad ever reaches the disk.
struct PictureMessages : ::testing::Test {
    TempDir platform;
    PictureClient client;
    std::vector<std::tuple<int, std::uint32_t, std::uint32_t>> notes;
    // No server and no Start: messages reach the client only through HandleMessage.
    PictureMessages() {
        client.CreateCacheFolders(platform.path());
        client.SetNotify([this](int type, std::uint32_t a, std::uint32_t b) { notes.push_back({type, a, b}); });
    }
    void Handle(const std::string& m) {
        client.HandleMessage({reinterpret_cast<const std::uint8_t*>(m.data()), m.size()});
    }
    // 12 bytes: the length 12 as two bytes with the low byte first, type 2, the kind, then user
    // and size as four bytes each, low byte first.
    static std::string Header(std::uint8_t kind, std::uint32_t user, std::uint32_t size) {
        std::string m = {12, 0, 2, char(kind)};
        for (std::uint32_t v : {user, size})
            for (int i = 0; i < 4; ++i) m += char(v >> (8 * i));
        return m;
    }
    // The length (9 plus the data size) as two bytes with the low byte first, type 4, the user as
    // four bytes with the low byte first, the kind, the last flag, then the data. That makes 9
    // bytes of fields before the data.
    static std::string Chunk(std::uint32_t user, std::uint8_t kind, bool last, const std::string& data) {
        std::string m = {char((9 + data.size()) & 0xFF), char((9 + data.size()) >> 8), 4};
        for (int i = 0; i < 4; ++i) m += char(user >> (8 * i));
        return m + char(kind) + char(last ? 1 : 0) + data;
    }
    std::string Cached(std::uint32_t user, int kind) {
        const auto bytes = ReadWholeFile(client.ImagePath(user, kind));
        return bytes ? std::string(bytes->begin(), bytes->end()) : "<none>";
    }
};

TEST_F(PictureMessages, DownloadsBecomeThePictureOnlyWhenComplete) {
    Handle(Chunk(7, 0, false, "stray"));  // no download: ignored
    Handle(Header(0, 7, 0));               // size 0: ignored
    Handle(Header(5, 7, 4));               // unknown kind: ignored
    // None of the three messages started a download, so there is no temp file.
    EXPECT_FALSE(fs::exists(client.TempPath(7, 0)));
    // A 6-byte kind-0 download for user 7 begins.
    Handle(Header(0, 7, 6));
    Handle(Header(0, 7, 99));  // a second header for a running download changes nothing
    Handle(Chunk(7, 0, false, "abc"));
    // After 3 of the 6 bytes, nothing is cached yet.
    EXPECT_EQ(Cached(7, 0), "<none>");
    Handle(Chunk(7, 0, false, "defEXTRA"));  // reaches the size: done, the excess never written
    EXPECT_EQ(Cached(7, 0), "abcdef");
    Handle(Header(1, 7, 100));
    Handle(Chunk(7, 1, true, "xy"));  // marked last before the size: done as it is
    EXPECT_EQ(Cached(7, 1), "xy");
    // Exactly one type 1 notification per completed download, in order; the ignored messages
    // notify nothing.
    EXPECT_EQ(notes, (decltype(notes){{1, 7, 0}, {1, 7, 1}}));
}

TEST_F(PictureMessages, ShortAndUnknownMessagesDecodeToNothing) {
    const std::string cases[] = {
        std::string("\x00\x00\x01", 3),   // length 0
        std::string("\x17\x00\x01", 3) + std::string(20, 'x'),  // info reply one byte short
        std::string("\x0b\x00\x02", 3) + std::string(8, 'x'),   // header one byte short
        std::string("\x08\x00\x04", 3) + std::string(5, 'x'),   // chunk shorter than its fields
        std::string("\x05\x00\x09\x00\x00", 5),                // unknown type
        std::string("\x40\x00\x02\x00\x07\x00\x00\x00\x01\x00\x00\x00", 12),  // length beyond the bytes
    };
    for (const std::string& m : cases) {
        const auto decoded = DecodePicMessage({reinterpret_cast<const std::uint8_t*>(m.data()), m.size()});
        const bool header = std::holds_alternative<PicImageHeader>(decoded);
        // Only a message of exactly 12 bytes may decode as a header; every other case must decode
        // to nothing.
        EXPECT_TRUE(std::holds_alternative<std::monostate>(decoded) || (header && m.size() == 12)) << m.size();
        // Each message is also handed to the client, and none of them may produce a notification.
        Handle(m);
    }
    EXPECT_TRUE(notes.empty());
}

TEST(PictureClientReceive, AZeroOrOversizedLengthEndsTheConnection) {
    // Each bad length gets its own fake server and client.
    for (const std::string& bad : {std::string("\x00\x00\x01", 3), std::string("\x01\x10\x01", 3)}) {
        FakePictureServer fake;
        ASSERT_TRUE(fake.Send(bad));
        // Polls up to 100 × 20 ms = 2 s for the client to end the connection.
        for (int i = 0; i < 100 && fake.client.running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(20));
        EXPECT_FALSE(fake.client.running());
        // Once the connection is gone, keep-alives fail.
        EXPECT_FALSE(fake.client.SendPicKeepAlive());
    }
}

}  // namespace
}  // namespace zv::testing
