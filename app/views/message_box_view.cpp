/*
 * Shows a modal, skinned message box whose size comes from its text. The constructor measures the
 * text, fixes the size and then adds the buttons and the close button. The flags' low nibble picks
 * the button set and their high nibble the icon. `answers_` maps each button index to its result.
 * Enter, or a click on the first button, ends with the first answer. Escape, the close button and
 * a window-system close end with the last answer.
 */
#include "app/views/message_box_view.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

#include "config/views/window_placement.h"
#include "platform/dialogs.h"

namespace zv {
namespace {

constexpr int kCaption = 30, kBottomBar = 46, kIcon = 36, kMargin = 20, kClose = 100;
constexpr int kMinWidth = 300, kMaxWidth = 460, kButtonWidth = 76;

QString Q(const std::u16string& s) { return QString::fromStdU16String(s); }

}  // namespace

MessageBoxView::MessageBoxView(MessageLoop& loop, const SkinResources& skin, QWidget* owner, const std::u16string& text,
                               const std::u16string& caption, unsigned flags)
    : QDialog(owner, Qt::Dialog | Qt::FramelessWindowHint),
      host_(loop, skin, [this](unsigned id) {
          if (id == kClose) {
              done(answers_.back());
          } else if (id < answers_.size()) {
              done(answers_[id]);
          }
      }),
      text_(Q(text)),
      caption_(Q(caption)),
      flags_(flags) {
    setWindowTitle(caption_);
    host_.Attach(*this);
    const QFontMetrics metrics(UiFont(13));
    const int textLeft = kMargin + kIcon + 14;
    // Width is the one-line text width plus the margins, clamped to 300..460. A 200-pixel text
    // gives 70 + 200 + 28 = 298, so 300. A 500-pixel text gives 460 and wraps within 370 pixels.
    const int width = std::clamp(metrics.horizontalAdvance(text_) + textLeft + kMargin + 8, kMinWidth, kMaxWidth);
    const QRect wrapped =
        metrics.boundingRect(QRect(0, 0, width - textLeft - kMargin, 2000), Qt::TextWordWrap, text_);
    // The body is at least as tall as the icon; shorter text is centred vertically beside it.
    const int body = std::max(kIcon, wrapped.height());
    textRect_ = QRect(textLeft, kCaption + 22 + (body - wrapped.height()) / 2, width - textLeft - kMargin,
                      wrapped.height());
    // Height is 30 + 22 + body + 22 + 46, so 156 for a one-line text. The size is fixed before
    // `CutCorners` and `AddButtons`, since both read the current size.
    setFixedSize(width, kCaption + 22 + body + 22 + kBottomBar);
    CutCorners(*this, 2);
    AddButtons(flags);
    host_.AddCloseButton(kClose, width).SetToolTip(u"关闭");
    CentreOnOwner(*this, owner);
}

// An unknown button set falls back to a single OK button. Buttons are right-aligned: two buttons
// on a 300-wide box start at 128 and 212, each 76 wide and 8 apart, ending 12 from the edge.
void MessageBoxView::AddButtons(unsigned flags) {
    struct Button {
        const char16_t* text;
        int answer;
    };
    std::vector<Button> buttons;
    switch (flags & 0x0F) {
        case MB_YESNO: buttons = {{u"是", IDYES}, {u"否", IDNO}}; break;
        case MB_OKCANCEL: buttons = {{u"确定", IDOK}, {u"取消", IDCANCEL}}; break;
        default: buttons = {{u"确定", IDOK}}; break;
    }
    const int top = height() - kBottomBar + 9;
    int left = width() - 12 - int(buttons.size()) * (kButtonWidth + 8) + 8;
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        const LayoutRect r{left, top, left + kButtonWidth, top + 28};
        // The first button gets the accepting style; every later one gets the rejecting style.
        if (i == 0) {
            host_.AddOkButton(int(i), r, buttons[i].text);
        } else {
            host_.AddCancelButton(int(i), r, buttons[i].text);
        }
        answers_.push_back(buttons[i].answer);
        left += kButtonWidth + 8;
    }
}

// A result equal to `QDialog::Rejected`, as when the window system closes the box, maps to the
// last button's answer.
int MessageBoxView::Run() {
    const int answer = exec();
    return answer == QDialog::Rejected ? answers_.back() : answer;  // closed by the window system
}

// The high nibble chooses the colour and glyph. Anything other than error, warning or question
// shows "i" in skin colour 6. The painter's state is saved and restored so the text drawing that
// follows is unaffected.
void MessageBoxView::DrawIcon(QPainter& p, const QRectF& r) const {
    QColor fill = SkinColour(host_.skin(), 6);
    QString glyph = QStringLiteral("i");
    switch (flags_ & 0xF0) {
        case MB_ICONERROR:
            fill = QColor(0xE8, 0x3A, 0x3A);
            glyph = QStringLiteral("×");
            break;
        case MB_ICONWARNING:
            fill = QColor(0xF5, 0xA6, 0x23);
            glyph = QStringLiteral("!");
            break;
        case MB_ICONQUESTION: glyph = QStringLiteral("?"); break;
        default: break;
    }
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawEllipse(r);
    p.setPen(Qt::white);
    p.setFont(UiFont(22, true));
    p.drawText(r, Qt::AlignCenter, glyph);
    p.restore();
}

void MessageBoxView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    DrawDialogFrame(p, host_.skin(), rect(), kCaption, caption_, kBottomBar);
    DrawIcon(p, QRectF(kMargin, kCaption + 22, kIcon, kIcon));
    p.setPen(SkinColour(host_.skin(), 4));
    p.setFont(UiFont(13));
    p.drawText(textRect_, Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignVCenter, text_);
    host_.Draw(p);
}

void MessageBoxView::mouseMoveEvent(QMouseEvent* e) {
    if (drag_.Move(*this, e)) return;
    if (host_.MouseMove(e->position().toPoint())) update();
}

// A press outside the buttons may start a drag, but only within the caption's height.
void MessageBoxView::mousePressEvent(QMouseEvent* e) {
    const QPoint at = e->position().toPoint();
    if (!host_.Hit(at)) {
        drag_.Press(*this, e, kCaption);
    } else if (host_.Press(at)) {
        update();
    }
}

void MessageBoxView::mouseReleaseEvent(QMouseEvent* e) {
    drag_.Release();
    if (host_.Release(e->position().toPoint())) update();
}

void MessageBoxView::leaveEvent(QEvent*) {
    if (host_.Leave()) update();
}

void MessageBoxView::keyPressEvent(QKeyEvent* e) {
    switch (DialogKeyOf(e)) {
        case DialogKey::kAccept: done(answers_.front()); break;
        case DialogKey::kReject: done(answers_.back()); break;
        default: QDialog::keyPressEvent(e);
    }
}

}  // namespace zv
