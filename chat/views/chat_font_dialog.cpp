/*
 * Provides ChatQFont, which turns a ChatFont into a QFont, and ChatFontDialog, which edits a copy
 * of a ChatFont. The dialog fills its controls from the font. On every change it rebuilds Font()
 * from the controls to refresh the preview and the colour button's underline. The colour lives in
 * font_, because no control holds it. Font() starts from font_, so fields the dialog does not show
 * pass through unchanged, and it marks all six shown attributes as set.
 */
#include "chat/views/chat_font_dialog.h"

#include <QColorDialog>
#include <QDialogButtonBox>
#include <QFontComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/views/skin_host.h"
#include "chat/chat_font_wrap.h"

namespace zv {
namespace {

// Convert between the packed 0x00BBGGRR value and QColor: 0x00336699 gives red 0x99, green 0x66
// and blue 0x33, and Bgr packs it back the same way.
QColor Colour(std::uint32_t bgr) { return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF); }
std::uint32_t Bgr(const QColor& c) {
    return static_cast<std::uint32_t>(c.red()) | static_cast<std::uint32_t>(c.green()) << 8 |
           static_cast<std::uint32_t>(c.blue()) << 16;
}
// An effect counts only when both its mask bit and its effect bit are set. An effect bit without
// its mask bit reads as off.
bool On(const ChatFont& f, std::uint32_t mask, std::uint32_t effect) { return (f.mask & mask) && (f.effects & effect); }

QToolButton* Toggle(const QString& text, bool checked, QWidget* parent) {
    auto* b = new QToolButton(parent);
    b->setText(text);
    b->setCheckable(true);
    b->setChecked(checked);
    b->setFixedSize(28, 26);
    return b;
}

}  // namespace

QFont ChatQFont(const ChatFont& font) {
    QFont f(QString::fromStdU16String(font.Face()));
    // At 96 dpi one pixel is 15 twips, so 240 twips (12 pt) gives 16 px. The floor of 9 turns 100
    // twips (6 px) into 9 px.
    f.setPixelSize(std::max(9, font.heightTwips / 15));
    f.setBold(On(font, ChatFont::kMaskBold, ChatFont::kEffectBold));
    f.setItalic(On(font, ChatFont::kMaskItalic, ChatFont::kEffectItalic));
    f.setUnderline(On(font, ChatFont::kMaskUnderline, ChatFont::kEffectUnderline));
    return f;
}

ChatFontDialog::ChatFontDialog(const ChatFont& font, QWidget* parent) : QDialog(parent), font_(font) {
    setWindowTitle(QStringLiteral("字体设置"));
    setFont(UiFont(12));
    face_ = new QFontComboBox(this);
    face_->setCurrentFont(QFont(QString::fromStdU16String(font.Face())));
    size_ = new QSpinBox(this);
    // The spin box counts points, each 20 twips, so 320 twips allows 6 to 16.
    size_->setRange(6, kMaxTwips / 20);
    size_->setSuffix(QStringLiteral(" 磅"));
    // Out-of-range heights are clamped into that range: 100 twips shows 6, and 400 twips shows 16.
    size_->setValue(std::clamp(font.heightTwips / 20, 6, kMaxTwips / 20));
    bold_ = Toggle(QStringLiteral("B"), On(font, ChatFont::kMaskBold, ChatFont::kEffectBold), this);
    italic_ = Toggle(QStringLiteral("I"), On(font, ChatFont::kMaskItalic, ChatFont::kEffectItalic), this);
    underline_ = Toggle(QStringLiteral("U"), On(font, ChatFont::kMaskUnderline, ChatFont::kEffectUnderline), this);
    colour_ = new QToolButton(this);
    colour_->setText(QStringLiteral("颜色"));
    colour_->setFixedHeight(26);
    preview_ = new QLabel(QStringLiteral("大家好，欢迎来到房间！AaBb123"), this);
    preview_->setMinimumHeight(48);
    preview_->setAlignment(Qt::AlignCenter);
    preview_->setStyleSheet(QStringLiteral("background:#FFFFFF;border:1px solid #CCD6E4;border-radius:4px"));

    auto* effects = new QHBoxLayout;
    for (QToolButton* b : {bold_, italic_, underline_, colour_}) effects->addWidget(b);
    effects->addStretch();
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("字体："), face_);
    form->addRow(QStringLiteral("字号："), size_);
    form->addRow(QStringLiteral("效果："), effects);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("确 定"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("取 消"));
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(preview_);
    layout->addWidget(buttons);

    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(colour_, &QToolButton::clicked, this, [this] { PickColour(); });
    connect(face_, &QFontComboBox::currentFontChanged, this, [this] { UpdatePreview(); });
    connect(size_, &QSpinBox::valueChanged, this, [this] { UpdatePreview(); });
    for (QToolButton* b : {bold_, italic_, underline_})
        connect(b, &QToolButton::toggled, this, [this] { UpdatePreview(); });
    // Paints the preview once, since no signal has fired yet.
    UpdatePreview();
}

ChatFont ChatFontDialog::Font() const {
    ChatFont f = font_;
    f.SetFace(face_->currentFont().family().toStdU16String());
    // 12 points gives 240 twips, and the cap keeps the result at 320 or below.
    f.heightTwips = std::min(size_->value() * 20, kMaxTwips);
    // All six mask bits are set, even for attributes the user did not touch. The colour is
    // included, and comes from font_.
    f.mask |= ChatFont::kMaskBold | ChatFont::kMaskItalic | ChatFont::kMaskUnderline | ChatFont::kMaskFace |
              ChatFont::kMaskSize | ChatFont::kMaskColour;
    // Only the three effect bits shown here are cleared and then set from the toggles. Any other
    // effect bits are kept.
    f.effects &= ~(ChatFont::kEffectBold | ChatFont::kEffectItalic | ChatFont::kEffectUnderline);
    if (bold_->isChecked()) f.effects |= ChatFont::kEffectBold;
    if (italic_->isChecked()) f.effects |= ChatFont::kEffectItalic;
    if (underline_->isChecked()) f.effects |= ChatFont::kEffectUnderline;
    return f;
}

void ChatFontDialog::PickColour() {
    // The dialog opens on the current colour. Cancelling returns an invalid colour and leaves
    // font_ unchanged.
    const QColor c = QColorDialog::getColor(Colour(font_.colour), this, QStringLiteral("颜色"));
    if (!c.isValid()) return;
    font_.colour = Bgr(c);
    UpdatePreview();
}

// The whole style sheet is set again each time, so it repeats the background and border along with
// the new text colour. The colour button shows the colour as its bottom border.
void ChatFontDialog::UpdatePreview() {
    const ChatFont f = Font();
    preview_->setFont(ChatQFont(f));
    preview_->setStyleSheet(QStringLiteral("background:#FFFFFF;border:1px solid #CCD6E4;border-radius:4px;color:%1")
                                .arg(QString::fromStdU16String(HtmlColour(f.colour))));
    colour_->setStyleSheet(QStringLiteral("QToolButton{border-bottom:3px solid %1}")
                               .arg(QString::fromStdU16String(HtmlColour(f.colour))));
}

}  // namespace zv
