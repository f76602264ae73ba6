/*
 * Builds the broadcast editor dialog over CWndBroadcastEdit. It holds a CChatEditCtrl capped at
 * kMaxChars and shown in logic.font, a mode combo box that writes logic_.mode, a price label, and
 * colour, emotion, send and cancel buttons. The edit is passed to the logic through SetEdit. Send
 * calls SendBroadcast, while the dialog itself only cancels. Colour picks convert between Qt's RGB
 * and the font's packed value, which keeps red in the low byte.
 */
#include "chat/views/broadcast_edit_view.h"

#include <QColorDialog>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/views/skin_host.h"
#include "chat/views/chat_edit_ctrl.h"
#include "chat/views/emotion_picker.h"

namespace zv {

BroadcastEditView::BroadcastEditView(CWndBroadcastEdit& logic, const EmotionTable& emotions, QWidget* parent)
    : QDialog(parent), logic_(logic) {
    setWindowTitle(QStringLiteral("公告编辑窗口"));
    setFont(UiFont(12));
    // The QPushButton#send rule matches the object name given to the send button below.
    setStyleSheet(QStringLiteral(
        "QDialog{background:#F4F7FC}"
        "QPushButton{min-width:64px;min-height:26px;border:1px solid #CCD6E4;border-radius:4px;background:#FFFFFF;color:#1F2D3D}"
        "QPushButton:hover{border-color:#4A8DFF}"
        "QPushButton#send{background:#256BE8;border-color:#1B4FC4;color:#FFFFFF}"
        "QTextEdit{border:1px solid #CCD6E4;border-radius:4px;background:#FFFFFF}"));
    edit_ = new CChatEditCtrl(emotions, this);
    edit_->SetMaxChars(int(CWndBroadcastEdit::kMaxChars));
    edit_->SetChatFont(logic.font);
    edit_->setMinimumSize(360, 120);
    // Returning true for Escape makes the edit accept the key, so it does not travel on to the
    // dialog. Every other key is left to CChatEditCtrl's own handling.
    edit_->onKey = [](ChatKey key, bool, bool) { return key == ChatKey::kEscape; };
    logic_.SetEdit(edit_);
    modes_ = new QComboBox(this);
    modes_->addItems({QStringLiteral("房间广播"), QStringLiteral("小喇叭")});
    // The index is set before the connection is made, so the initial selection is not written
    // back. Index 0 is the room broadcast and 1 is the speaker.
    modes_->setCurrentIndex(logic.mode);
    connect(modes_, &QComboBox::currentIndexChanged, this, [this](int mode) { logic_.mode = mode; });
    auto* price = new QLabel(QString::fromStdU16String(logic.PriceLabel()), this);
    price->setStyleSheet(QStringLiteral("color:#FF7A2F"));
    picker_ = new CWndEmotion(emotions, this);
    // Inserts the picked emotion at the edit's caret.
    picker_->onPick = [this](int index) { edit_->InsertEmotion(index); };

    auto* colour = new QPushButton(QStringLiteral("颜 色"), this);
    auto* emotion = new QPushButton(QStringLiteral("表 情"), this);
    auto* send = new QPushButton(QStringLiteral("发 送"), this);
    send->setObjectName(QStringLiteral("send"));
    auto* cancel = new QPushButton(QStringLiteral("取 消"), this);
    connect(colour, &QPushButton::clicked, this, [this] { PickColour(); });
    connect(emotion, &QPushButton::clicked, this,
            [this, emotion] { picker_->Popup(emotion->mapToGlobal(QPoint(0, 0))); });
    connect(send, &QPushButton::clicked, this, [this] { logic_.SendBroadcast(); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* modeRow = new QHBoxLayout;
    modeRow->addWidget(new QLabel(QStringLiteral("广播方式："), this));
    modeRow->addWidget(modes_);
    modeRow->addWidget(price);
    modeRow->addStretch();
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(colour);
    buttons->addWidget(emotion);
    buttons->addStretch();
    buttons->addWidget(send);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(edit_);
    layout->addLayout(modeRow);
    layout->addLayout(buttons);
}

void BroadcastEditView::PickColour() {
    const std::uint32_t bgr = logic_.font.colour;
    // The stored colour keeps red in bits 0-7, green in bits 8-15 and blue in bits 16-23, so
    // 0x0000FF opens the dialog on pure red.
    const QColor c = QColorDialog::getColor(QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF), this,
                                            QStringLiteral("颜 色"));
    // A cancelled colour dialog returns an invalid colour, and the font is left unchanged.
    if (!c.isValid()) return;
    logic_.font.colour = std::uint32_t(c.red()) | std::uint32_t(c.green()) << 8 | std::uint32_t(c.blue()) << 16;
    // Sets the mask bit that marks the colour as chosen, then applies the font to the edit again
    // so the new colour shows.
    logic_.font.mask |= ChatFont::kMaskColour;
    edit_->SetChatFont(logic_.font);
}

}  // namespace zv
