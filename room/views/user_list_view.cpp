/*
 * Paints the room's user list from CWndUserList. Tab buttons run along the top, and below them are
 * the current tab's rows, scrolled by a vertical bar whose value is the index of the first visible
 * row. Refresh re-places the tabs and sets the scroll range from the row count and how many rows
 * fit. The list's onRepaint and scroll changes trigger repaints. Clicks, double clicks and the
 * context menu turn a point into a row index with RowAt and hand it, with the current tab, to the
 * list logic.
 */
#include "room/views/user_list_view.h"

#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QToolTip>

#include "config/skin/skin_draw.h"
#include "room/user_list/room_roles.h"

namespace zv {
namespace {

// kIndent is the left offset of a row's first icon, leaving room for a channel's chevron; kIcon is
// the side of each icon.
constexpr int kIndent = 20, kIcon = 16;

QString Q(const std::u16string& s) { return QString::fromStdU16String(s); }

}  // namespace

UserListView::UserListView(CWndUserList& list, const LevelTable& levels, MessageLoop& loop,
                           const SkinResources& skin, QWidget* parent)
    : QWidget(parent), list_(list), levels_(levels), host_(loop, skin, [this](unsigned id) {
          // Tab button ids are the tab indices, so a click shows that tab.
          list_.ShowTab(int(id));
      }) {
    setMouseTracking(true);
    for (int tab = 0; tab < kTabCount; ++tab) {
        CVirButton& b = host_.Add(tab, VBS_GROUP, {});
        host_.SetStrip(b, 3003, 8);
        b.SetTextColours(SkinColour(skin, 11), SkinColour(skin, 12), SkinColour(skin, 13));
    }
    scroll_ = new QScrollBar(Qt::Vertical, this);
    scroll_->setSingleStep(1);
    connect(scroll_, &QScrollBar::valueChanged, this, [this] { update(); });
    // Cleared in the destructor, since it captures this.
    list_.onRepaint = [this] { update(); };
    Refresh();
}

UserListView::~UserListView() { list_.onRepaint = nullptr; }

QRect UserListView::ListArea() const {
    // The rows fill the area under the tabs, inside the one-pixel border and left of the scroll
    // bar.
    return QRect(1, kTabHeight, width() - 2 - scroll_->width(), height() - kTabHeight - 1);
}

void UserListView::resizeEvent(QResizeEvent*) {
    // The scroll bar sits on the right edge, inside the one-pixel border, below the tabs.
    scroll_->setGeometry(width() - 1 - scroll_->sizeHint().width(), kTabHeight, scroll_->sizeHint().width(),
                         height() - kTabHeight - 1);
    Refresh();
}

void UserListView::PlaceTabs() {
    // The tabs split the width evenly, and any remainder is left at the right. Example: w = 80
    // puts tabs at x 1, 81, 161 and so on.
    const int w = (width() - 2) / kTabCount;
    for (int tab = 0; tab < kTabCount; ++tab) {
        CVirButton& b = *host_.Find(tab);
        b.SetRect({1 + tab * w, 1, 1 + (tab + 1) * w, kTabHeight - 1});
        b.SetText(list_.Caption(tab));
        b.SetOn(tab == list_.CurrentTab());
    }
}

void UserListView::Refresh() {
    PlaceTabs();
    const int rows = int(list_.GetTab(list_.CurrentTab()).rows.size());
    const int page = std::max(1, ListArea().height() / kRowHeight);
    // Example: with 50 rows and 10 fitting on a page, the range is 0 to 40, so the last page shows
    // rows 40 to 49. Fewer rows than a page give a range of 0.
    scroll_->setRange(0, std::max(0, rows - page));
    scroll_->setPageStep(page);
    update();
}

int UserListView::RowAt(QPoint at) const {
    const QRect area = ListArea();
    if (!area.contains(at)) return -1;
    // Index = scroll value + whole rows down from the area's top. The function returns -1 outside
    // the area or past the last row.
    const int index = scroll_->value() + (at.y() - area.top()) / kRowHeight;
    return index < int(list_.GetTab(list_.CurrentTab()).rows.size()) ? index : -1;
}

void UserListView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const SkinResources& skin = host_.skin();
    p.fillRect(rect(), Qt::white);
    if (const CResImg* header = skin.images.ById(3002))
        DrawThreeSliceStretch(p, *header, QRect(0, 0, width(), kTabHeight), 4, 4);
    host_.Draw(p);
    const QRect area = ListArea();
    p.setClipRect(area);
    const auto& tab = list_.GetTab(list_.CurrentTab());
    const int first = scroll_->value();
    // One extra row is drawn so a partly visible bottom row still appears; the clip cuts it off.
    const int last = std::min<int>(int(tab.rows.size()), first + area.height() / kRowHeight + 1);
    for (int i = first; i < last; ++i) {
        const QRect r(area.left(), area.top() + (i - first) * kRowHeight, area.width(), kRowHeight);
        DrawRow(p, tab.rows[i], r, tab.IsSelected(tab.rows[i]), i == hovered_);
    }
    p.setClipping(false);
    p.setPen(SkinColour(skin, 3));
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

void UserListView::DrawRow(QPainter& p, const ListRow& row, const QRect& r, bool selected, bool hovered) const {
    const SkinResources& skin = host_.skin();
    if (selected || hovered)
        if (const CResImg* bg = skin.images.ById(selected ? 3502 : 3503)) DrawThreeSliceStretch(p, *bg, r, 3, 3);
    // A row is either a channel or a user; one without a channel is drawn as a user.
    if (row.channel) DrawChannel(p, *row.channel, r);
    else DrawUser(p, *row.user, r);
}

void UserListView::DrawChannel(QPainter& p, const ChannelRow& channel, const QRect& r) const {
    const SkinResources& skin = host_.skin();
    const int cy = r.center().y();
    if (const CResImg* chevron = skin.images.ById(channel.collapsed ? 3504 : 3505))
        DrawResImg(p, *chevron, QRect(r.left() + 4, cy - 6, 12, 12));
    if (const CResImg* icon = skin.images.ById(3510 + channel.iconKind))
        DrawResImg(p, *icon, QRect(r.left() + kIndent, cy - 8, kIcon, kIcon));
    p.setPen(SkinColour(skin, 21));
    p.setFont(UiFont(12, true));
    p.drawText(r.adjusted(kIndent + kIcon + 6, 0, -4, 0), Qt::AlignLeft | Qt::AlignVCenter, Q(channel.name));
}

QColor UserListView::NameColour(const RoomUser& user) const {
    // The order of checks decides: invisible users are grey whatever their titles, then lord, then
    // partner, then any room role; otherwise the skin's text colour.
    if (user.Has(kInvisible)) return QColor(0x96, 0x96, 0x96);
    if (user.Has(kLordTitle)) return Qt::red;
    if (user.Has(kPartnerTitle)) return Qt::magenta;
    if (user.roomRole != kNoRole) return Qt::red;
    return SkinColour(host_.skin(), 4);
}

void UserListView::DrawUser(QPainter& p, const RoomUser& user, QRect r) const {
    const int cy = r.center().y();
    int x = r.left() + kIndent;
    // Each drawn icon moves x right; a missing image takes no space.
    const auto icon = [&](const QImage* image) {
        if (!image) return;
        p.drawImage(QRect(x, cy - kIcon / 2, kIcon, kIcon), *image);
        x += kIcon + 2;
    };
    // A role icon is drawn only when RoleIconRow gives a non-zero row.
    if (const std::int32_t role = CWndUserList::RoleIconRow(user)) icon(levels_.Icon1(role));
    icon(levels_.Icon1(static_cast<std::int32_t>(user.level)));
    // Badges and a mic holder's marks from the right edge inwards.
    int right = r.right() - 4;
    // The right edge moves left only when the image exists.
    const auto mark = [&](int image, int gap) {
        if (const CResImg* m = host_.skin().images.ById(image)) {
            right -= kIcon + gap;
            DrawResImg(p, *m, QRect(right, cy - kIcon / 2, kIcon, kIcon));
        }
    };
    // Marks are drawn only for users on a mic: one mic image chosen by the mic-off flag, then a
    // camera image if either camera flag is set.
    if (user.Has(kOnAnyMic)) {
        mark(user.Has(kMicrophoneOff) ? 3506 : 3501, 0);
        if (user.Has(kCameraOff)) mark(3508, 1);
        else if (user.Has(kCameraOn)) mark(3507, 1);
    }
    // Badge bits run from 9 down to 0, each drawn further left, so bit 0 ends up innermost. Bit i
    // uses level-table row -(301 + i), taken from Icon2 when gender is non-zero and from Icon1
    // otherwise.
    for (int i = 9; i >= 0; --i) {
        if (!(user.badges & (1u << i))) continue;
        const std::int32_t row = -(301 + i);
        const QImage* badge = user.gender ? levels_.Icon2(row) : levels_.Icon1(row);
        if (!badge) continue;
        right -= kIcon + 1;
        p.drawImage(QRect(right, cy - kIcon / 2, kIcon, kIcon), *badge);
    }
    p.setPen(NameColour(user));
    p.setFont(UiFont(12, user.Has(kAnyTitle)));
    const QString name = QStringLiteral("%1(%2)").arg(Q(user.nicknameWide)).arg(user.userId);
    // The name reads as nickname(id) and is elided into the space between the left icons and the
    // right marks.
    const QRect text(x + 2, r.top(), right - x - 4, r.height());
    p.drawText(text, Qt::AlignLeft | Qt::AlignVCenter, p.fontMetrics().elidedText(name, Qt::ElideRight, text.width()));
}

void UserListView::mouseMoveEvent(QMouseEvent* e) {
    if (host_.MouseMove(e->pos())) update();
    UpdateHover(e->pos());
}

void UserListView::UpdateHover(QPoint at) {
    const int row = RowAt(at);
    // Repaints only when the hovered row changes.
    if (row != hovered_) {
        hovered_ = row;
        update();
    }
    const auto& rows = list_.GetTab(list_.CurrentTab()).rows;
    // The tooltip follows user rows and is hidden over channels and empty space.
    if (row < 0 || !rows[row].user) {
        QToolTip::hideText();
        return;
    }
    const RoomUser& user = *rows[row].user;
    QToolTip::showText(mapToGlobal(at + QPoint(16, 16)),
                       Q(list_.LevelLine(user)) + QStringLiteral("\n") + Q(RoleLine(user)), this);
}

void UserListView::mousePressEvent(QMouseEvent* e) {
    if (host_.Press(e->pos())) {
        update();
        return;
    }
    const int row = RowAt(e->pos());
    if (row < 0) return;
    // Any button selects the row; a right click then opens the menu for it.
    list_.Select(list_.CurrentTab(), row);
    if (e->button() == Qt::RightButton) ShowMenu(row, e->globalPosition().toPoint());
}

void UserListView::mouseReleaseEvent(QMouseEvent* e) {
    if (host_.Release(e->pos())) update();
}

void UserListView::mouseDoubleClickEvent(QMouseEvent* e) {
    const int row = RowAt(e->pos());
    if (row >= 0) list_.Activate(list_.CurrentTab(), row);
}

void UserListView::leaveEvent(QEvent*) {
    host_.Leave();
    hovered_ = -1;
    QToolTip::hideText();
    update();
}

void UserListView::wheelEvent(QWheelEvent* e) {
    // One 120-unit wheel step moves three rows, and rolling away from the user scrolls up.
    scroll_->setValue(scroll_->value() - e->angleDelta().y() / 40);
}

void UserListView::ShowMenu(int index, QPoint global) {
    const int tab = list_.CurrentTab();
    QMenu menu(this);
    // Items with id 0 become separators. The others carry their id in the action's data, and the
    // chosen id goes back with the tab and row the menu was built for.
    for (const MenuItem& item : list_.MenuFor(tab, index)) {
        if (item.id == 0) {
            menu.addSeparator();
            continue;
        }
        QAction* action = menu.addAction(Q(item.text));
        action->setEnabled(item.enabled);
        action->setData(item.id);
    }
    if (QAction* chosen = menu.exec(global)) list_.OnMenu(tab, index, chosen->data().toUInt());
}

}  // namespace zv
