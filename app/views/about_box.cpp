#include "app/views/about_box.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include "app/app_context.h"
#include "app/main_frm.h"
#include "platform/dialogs.h"

namespace zv {
namespace {

constexpr int kWidth = 360, kHeight = 228, kCaption = 30, kBottomBar = 48;
enum : unsigned { kSoftLink = 1, kCompanyLink = 2, kOk = 3, kClose = 4 };

}  // namespace

AboutBox::AboutBox(AppContext& app, const SkinResources& skin, QWidget* owner)
    : QWidget(owner, Qt::Dialog | Qt::FramelessWindowHint),
      app_(app),
      host_(app.loop, skin, [this](unsigned id) { OnClick(id); }) {
    setFixedSize(kWidth, kHeight);
    setMouseTracking(true);
    CutCorners(*this, 2);
    const QColor link = SkinColour(skin, 6), hover = SkinColour(skin, 7);
    auto addLink = [&](unsigned id, const std::u16string& url, int top) {
        CVirButton& b = host_.Add(int(id), VBS_PUSH, {112, top, kWidth - 16, top + 20});
        b.SetText(url);
        b.SetTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        b.SetTextColours(link, hover, SkinColour(skin, 13));
        b.Show(!url.empty());
    };
    addLink(kSoftLink, app.config.soft_url, 122);
    addLink(kCompanyLink, app.config.company_url, 144);
    host_.AddOkButton(kOk, {kWidth - 92, kHeight - 38, kWidth - 16, kHeight - 10});
    host_.AddCloseButton(kClose, kWidth);
}

void AboutBox::OnClick(unsigned id) {
    if (id == kSoftLink) app_.dialogs.OpenUrl(app_.config.soft_url);
    if (id == kCompanyLink) app_.dialogs.OpenUrl(app_.config.company_url);
    if (id == kOk || id == kClose) hide();
}

void AboutBox::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const SkinResources& skin = host_.skin();
    const QString name = QString::fromStdU16String(app_.config.clientname);
    DrawDialogFrame(p, skin, rect(), kCaption, QStringLiteral("关于 ") + name, kBottomBar);

    // The product mark: a rounded tile with a play sign, as on the login banner.
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF tile(28, 52, 64, 64);
    QLinearGradient fill(tile.topLeft(), tile.bottomRight());
    fill.setColorAt(0, SkinColour(skin, 8));
    fill.setColorAt(1, SkinColour(skin, 9));
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawRoundedRect(tile, 14, 14);
    QPainterPath play;
    play.addPolygon(QPolygonF({tile.center() + QPointF(-9, -13), tile.center() + QPointF(15, 0),
                               tile.center() + QPointF(-9, 13)}));
    p.fillPath(play, Qt::white);

    p.setPen(SkinColour(skin, 4));
    p.setFont(UiFont(18, true));
    p.drawText(QRect(112, 50, kWidth - 124, 30), Qt::AlignLeft | Qt::AlignVCenter, name);
    p.setFont(UiFont(13));
    p.setPen(SkinColour(skin, 5));
    p.drawText(QRect(112, 82, kWidth - 124, 22), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("版本：") + QString::fromStdU16String(app_.config.localversion));
    p.setFont(UiFont(12));
    p.drawText(QRect(16, kHeight - 38, 200, 28), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("视频互动 · 精彩无限"));
    host_.Draw(p);
}

void AboutBox::mouseMoveEvent(QMouseEvent* e) {
    if (host_.MouseMove(e->position().toPoint())) update();
}

void AboutBox::mousePressEvent(QMouseEvent* e) {
    if (host_.Press(e->position().toPoint())) update();
}

void AboutBox::mouseReleaseEvent(QMouseEvent* e) {
    if (host_.Release(e->position().toPoint())) update();
}

void AboutBox::leaveEvent(QEvent*) {
    if (host_.Leave()) update();
}

void AboutBox::hideEvent(QHideEvent*) { app_.mainFrm->OnAboutClosed(); }

}  // namespace zv
