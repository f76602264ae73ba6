// The level chart the chat bar's "等级说明" shows (Skin/levelInfo.png): what
// each level may do in the chat, as the sending rules hold it.
#include <QPainter>

#include "tools/skingen/skin_catalog.h"
#include "tools/skingen/skin_paint.h"

namespace zv::skingen {
namespace {

// The five column widths sum to 520, which is kWidth - 2 * kLeft. The table therefore spans
// exactly the width between the side margins.
constexpr int kWidth = 560, kTitle = 64, kHeader = 34, kRow = 34, kFooter = 52, kLeft = 20;
constexpr int kColumns[] = {150, 90, 100, 90, 90};  // 等级, 每句字数, 发言间隔, 个性字体, 骰子

// One chart row. top and bottom are the badge gradient. chars and interval are the texts of
// columns 1 and 2. vip sets the emphasis of those texts and both tick columns.
struct Tier {
    const char16_t* name;
    QColor top, bottom;
    const char16_t* chars;
    const char16_t* interval;
    bool vip;
};

// Row order follows array order. The chart's height grows by kRow for each entry.
const Tier kTiers[] = {
    {u"游客", QColor(0xB8, 0xC2, 0xD0), QColor(0x8E, 0x9A, 0xAB), u"10字", u"20秒", false},
    {u"注册会员", QColor(0x7F, 0xC6, 0x8F), QColor(0x3F, 0x9E, 0x5A), u"10字", u"10秒", false},
    {u"VIP会员", QColor(0x7C, 0xB7, 0xFF), QColor(0x25, 0x6B, 0xE8), u"380字", u"不限", true},
    {u"黄金VIP", QColor(0xFF, 0xD5, 0x6A), QColor(0xE0, 0x9A, 0x12), u"380字", u"不限", true},
    {u"白金VIP", QColor(0xD6, 0xDE, 0xEA), QColor(0x8C, 0x9B, 0xB2), u"380字", u"不限", true},
    {u"钻石VIP", QColor(0x8F, 0xE3, 0xF5), QColor(0x1F, 0xA2, 0xC9), u"380字", u"不限", true},
    {u"皇冠VIP", QColor(0xC9, 0xA2, 0xFF), QColor(0x6C, 0x4B, 0xE6), u"380字", u"不限", true},
    {u"至尊VIP", QColor(0xFF, 0x9E, 0x7A), QColor(0xE8, 0x3A, 0x3A), u"380字", u"不限", true},
    {u"一富 至 九富", QColor(0xFF, 0xB8, 0x6B), QColor(0xFF, 0x7A, 0x2F), u"380字", u"不限", true},
};

// A column's left edge is the sum of the widths before it: column 2 starts at 20 + 150 + 90 = 260
// and is 100 wide.
void Cell(QPainter& p, int column, int top, int height, const QString& text, const QColor& colour, bool bold = false) {
    int left = kLeft;
    for (int i = 0; i < column; ++i) left += kColumns[i];
    p.setPen(colour);
    p.setFont(SkinFont(13, bold));
    p.drawText(QRect(left, top, kColumns[column], height), Qt::AlignCenter, text);
}

void Badge(QPainter& p, const Tier& t, int top) {
    // The badge is inset 22 px on each side of the first column and 6 px above and below, giving
    // 106 x 22.
    const QRectF r(kLeft + 22, top + 6, kColumns[0] - 44, kRow - 12);
    FillVertical(p, r, t.top, t.bottom, r.height() / 2);
    p.setPen(Qt::white);
    p.setFont(SkinFont(12, true));
    p.drawText(r, Qt::AlignCenter, QString::fromStdU16String(t.name));
}

void Mark(QPainter& p, int column, int top, bool yes) {
    int left = kLeft;
    for (int i = 0; i < column; ++i) left += kColumns[i];
    // The 16 x 16 box is centred in the cell. A no draws a grey dash across it, and a yes draws a
    // filled disc with a white tick.
    const QRectF box(left + kColumns[column] / 2.0 - 8, top + kRow / 2.0 - 8, 16, 16);
    if (!yes) {
        p.setPen(QPen(palette::kDisabled, 1.6));
        p.drawLine(QPointF(box.left() + 4, box.center().y()), QPointF(box.right() - 4, box.center().y()));
        return;
    }
    p.setPen(Qt::NoPen);
    p.setBrush(palette::kOk);
    p.drawEllipse(box);
    p.setPen(QPen(Qt::white, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPolyline(QPolygonF({QPointF(box.left() + 4, box.center().y()), QPointF(box.left() + 7, box.bottom() - 4.5),
                              QPointF(box.right() - 3.5, box.top() + 5)}));
}

QImage LevelChart() {
    const int rows = int(std::size(kTiers));
    // With nine tiers the height is 64 + 34 + 9 * 34 + 52 = 456.
    const int height = kTitle + kHeader + rows * kRow + kFooter;
    QImage image = NewImage(kWidth, height);
    QPainter p(&image);
    Prepare(p);
    p.fillRect(LogicalRect(image), Qt::white);
    FillHorizontal(p, QRectF(0, 0, kWidth, kTitle), palette::kBrand, palette::kViolet);
    PaintIcon(p, QRectF(kLeft, 20, 24, 24), Icon::Crown, Qt::white, 1.8);
    p.setPen(Qt::white);
    p.setFont(SkinFont(20, true));
    p.drawText(QRect(kLeft + 34, 0, 300, kTitle), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("等级说明"));
    p.setFont(SkinFont(12));
    p.drawText(QRect(kWidth - 260, 0, 240, kTitle), Qt::AlignRight | Qt::AlignVCenter,
               QStringLiteral("等级越高，聊天越自由"));

    const int tableTop = kTitle + 8;
    p.fillRect(QRect(kLeft, tableTop, kWidth - 2 * kLeft, kHeader), palette::kPanelDark);
    const char16_t* headers[] = {u"等级", u"每句字数", u"发言间隔", u"个性字体", u"骰子"};
    for (int c = 0; c < 5; ++c) Cell(p, c, tableTop, kHeader, QString::fromStdU16String(headers[c]), palette::kText, true);
    for (int i = 0; i < rows; ++i) {
        const Tier& t = kTiers[i];
        const int top = tableTop + kHeader + i * kRow;
        // Odd rows are shaded to form stripes. Row i's top is 106 + 34 * i, given that the table
        // starts at 72.
        if (i % 2) p.fillRect(QRect(kLeft, top, kWidth - 2 * kLeft, kRow), palette::kPanel);
        Badge(p, t, top);
        Cell(p, 1, top, kRow, QString::fromStdU16String(t.chars), t.vip ? palette::kBrandDark : palette::kTextSoft, t.vip);
        Cell(p, 2, top, kRow, QString::fromStdU16String(t.interval), t.vip ? palette::kBrandDark : palette::kTextSoft, t.vip);
        // Personal font and dice both follow the vip flag alone.
        Mark(p, 3, top, t.vip);
        Mark(p, 4, top, t.vip);
    }
    // The footer text is centred in the space left below the table: 412 to 456 with nine rows.
    const int tableBottom = tableTop + kHeader + rows * kRow;
    p.setPen(palette::kBorder);
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(kLeft + 0.5, tableTop + 0.5, kWidth - 2 * kLeft - 1, tableBottom - tableTop - 1));
    p.setPen(palette::kAccent);
    p.setFont(SkinFont(12));
    p.drawText(QRect(kLeft, tableBottom, kWidth - 2 * kLeft, height - tableBottom), Qt::AlignCenter,
               QStringLiteral("升级到VIP就可以畅所欲言：字数、发言间隔不再受限，还能使用个性字体和骰子"));
    return image;
}

}  // namespace

// The chart is written as a standalone file rather than into a list with an id.
void AddLevelInfoImage(SkinCatalog& c) { c.AddFile("levelInfo.png", LevelChart()); }

}  // namespace zv::skingen
