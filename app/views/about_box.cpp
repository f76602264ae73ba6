/*
 * Builds and paints the frameless About dialog. A skin host owns the two links and the OK and
 * close buttons and reports their clicks to OnClick, while paintEvent draws the frame, product
 * mark, name and version underneath them. Mouse input goes to the host's buttons first, and a
 * press outside every button goes to the drag helper. However the box gets hidden, hideEvent tells
 * the main frame.
 */
#include "app/views/about_box.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include "app/app_context.h"
#include "app/main_frm.h"
#include "platform/dialogs.h"

namespace zv {
namespace {

// Button rectangles are derived from these sizes: the OK button spans x 268 to 344 and y 190 to
// 218.
constexpr int kWidth = 360, kHeight = 228, kCaption = 30, kBottomBar = 48;
// Ids the host reports back to OnClick.
enum : unsigned { kSoftLink = 1, kCompanyLink = 2, kOk = 3, kClose = 4 };

}  // namespace

AboutBox::AboutBox(AppContext& app, const SkinResources& skin, QWidget* owner)
    : QWidget(owner, Qt::Dialog | Qt::FramelessWindowHint),
      app_(app),
      host_(app.loop, skin, [this](unsigned id) { OnClick(id); }) {
    setFixedSize(kWidth, kHeight);
    host_.Attach(*this);
    CutCorners(*this, 2);
    setFocusPolicy(Qt::StrongFocus);
    // Named links; the address shows as the tooltip.
    auto addLink = [&](unsigned id, const char16_t* name, const std::u16string& url, int left) {
        CVirButton& b = host_.AddLink(int(id), name, {left, 122, left + 72, 142});
        b.SetToolTip(url);
        // A link whose address is empty in the config stays hidden.
        b.Show(!url.empty());
    };
    // The 72-pixel links start at 112 and 196, leaving 12 pixels between them (112 + 72 = 184).
    addLink(kSoftLink, u"官方网站", app.config.soft_url, 112);
    addLink(kCompanyLink, u"公司主页", app.config.company_url, 196);
    host_.AddOkButton(kOk, {kWidth - 92, kHeight - 38, kWidth - 16, kHeight - 10});
    host_.AddCloseButton(kClose, kWidth);
}

void AboutBox::OnClick(unsigned id) {
    if (id == kSoftLink) OpenUrlOrTell(app_.dialogs, app_.mainFrm->Window(), app_.config.soft_url);
    if (id == kCompanyLink) OpenUrlOrTell(app_.dialogs, app_.mainFrm->Window(), app_.config.company_url);
    // OK and close only hide; the main frame learns of it through hideEvent.
    if (id == kOk || id == kClose) hide();
}

// Any dialog key, accept or reject, just hides; every other key goes on to QWidget.
void AboutBox::keyPressEvent(QKeyEvent* e) {
    if (DialogKeyOf(e) != DialogKey::kNone) {  // 确定 and closing are the same here
        hide();
        return;
    }
    QWidget::keyPressEvent(e);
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
    // The tile's centre is (60, 84), so the play sign's points are (51, 71), (75, 84) and (51,
    // 97).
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
    // While a drag is under way, moves do not reach the buttons, so no hover changes during a
    // drag.
    if (drag_.Move(*this, e)) return;
    if (host_.MouseMove(e->position().toPoint())) update();
}

void AboutBox::mousePressEvent(QMouseEvent* e) {
    const QPoint at = e->position().toPoint();
    if (!host_.Hit(at)) {
        // The drag helper gets the caption height along with the press.
        drag_.Press(*this, e, kCaption);
    } else if (host_.Press(at)) {
        update();
    }
}

void AboutBox::mouseReleaseEvent(QMouseEvent* e) {
    drag_.Release();
    if (host_.Release(e->position().toPoint())) update();
}

void AboutBox::leaveEvent(QEvent*) {
    if (host_.Leave()) update();
}

// Fires for every way the box is hidden: the buttons, a dialog key or the owner.
void AboutBox::hideEvent(QHideEvent*) { app_.mainFrm->OnAboutClosed(); }

}  // namespace zv
