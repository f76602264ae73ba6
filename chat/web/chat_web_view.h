#pragma once
// A chat document on the web engine. Lines are other users' words, so the
// page is locked down beyond what the sanitiser already guarantees: page
// script is off (the client writes through the engine's own script calls), a
// content security policy allows only local pictures and inline style, and
// every request for anything but a local file is refused before it leaves.
// Navigations go to the owner, which acts on the client's own links; the
// page itself never navigates away.
#include <QWebEngineView>
#include <functional>
#include <string>

#include "chat/chat_output_view.h"

namespace zv {

class LocalOnlyInterceptor;

class ChatWebView final : public QWebEngineView, public IChatDocument {
public:
    // `baseFolder`: the program folder, which relative pictures resolve against.
    ChatWebView(const QString& baseFolder, QWidget* parent);

    // Lines written before the document is ready wait and go in order.
    void Write(const std::u16string& html) override;
    void Clear() override;
    void SetAutoScroll(bool on) { autoScroll_ = on; }
    bool autoScroll() const { return autoScroll_; }
    bool ready() const { return ready_; }

    // Every navigation the page asks for; the page never follows it.
    std::function<void(const std::u16string& url)> onLink;
    // A right click; `link` is the address under the cursor, if any.
    std::function<void(const std::u16string& link, QPoint globalPos)> onContextMenu;
    // Requests refused because they left the machine's files (tests read it).
    int refusedRequests() const;

protected:
    void contextMenuEvent(QContextMenuEvent* e) override;

private:
    void Flush();

    LocalOnlyInterceptor* interceptor_;
    QString pending_;
    bool ready_ = false;
    bool flushQueued_ = false;
    bool autoScroll_ = true;
};

// The empty chat document: the start style and the security policy.
QString ChatDocument();

// The address a link of the client's own schemes was written with. The
// engine reads "vornid://20003" as a host in dotted form ("0.0.78.35") and
// "internal://http://h/p" as host "http" with an empty port; both come back.
std::u16string ChatLinkAddress(const QUrl& url);

}  // namespace zv
