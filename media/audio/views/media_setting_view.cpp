/*
 * Draws the media bar and turns mouse input into calls on CWndMediaSetting, which holds all the
 * bar's state. The constructor creates the logic, the two volume sliders and the toolbar buttons,
 * then hooks the logic's onChanged to Refresh. Refresh copies button looks, slider values, the
 * rename flag and the web page address from the logic onto the widgets and schedules a repaint.
 * Place lays out fixed-width regions from left to right on every resize, and paintEvent and the
 * mouse handlers read those regions back from layout_. Clicks on the head, name and latency
 * regions become commands, while the audio-input button opens a menu built from the logic's entry
 * list.
 */
#include "media/audio/views/media_setting_view.h"

#include <QFocusEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include "config/skin/skin_draw.h"
#include "lobby/views/html_view.h"

namespace zv {
namespace {

constexpr int kTool = 26;       // media-bar buttons are square
// Pixel width of each volume slider; Place puts it 6 px to the right of its button.
constexpr int kSliderWidth = 84;
constexpr int kWebWidth = 240;

// Skin pictures of the bar.
constexpr int kBarImage = 3060, kHeadFrameImage = 3059, kNetImage = 3201;
// Track, fill and thumb pictures shared by both volume sliders.
constexpr int kSliderTrack = 20019, kSliderFill = 20020, kSliderThumb = 20021;

QString Q(const std::u16string& s) { return QString::fromStdU16String(s); }

// Style of the inline rename edit, which Place lays over the name label.
const char kRenameStyle[] =
    "QLineEdit { border: 1px solid #4A8DFF; border-radius: 3px; padding: 1px 4px; background: white;"
    " color: #1F2D3D; selection-background-color: #4A8DFF; selection-color: white; }";
const char kMenuStyle[] =
    "QMenu { background: white; border: 1px solid #CCD6E4; border-radius: 4px; padding: 4px 0; }"
    "QMenu::item { color: #1F2D3D; padding: 6px 22px 6px 28px; }"
    "QMenu::item:selected { background: #EAF2FF; color: #256BE8; }"
    "QMenu::indicator { width: 14px; height: 14px; left: 8px; }";

// The indicator's slice: 0 before the first round, then one per latency band.
int NetSlice(int imageState) {
    // DrawLatency multiplies this index by one eighth of the picture's width, so only the first
    // five of the eight slices are ever drawn.
    switch (imageState) {
        case kLatencyBad: return 1;
        case kLatencyPoor: return 2;
        case kLatencyFair: return 3;
        case kLatencyGood: return 4;
        default: return 0;
    }
}

// The rename edit ends when it loses the focus or Enter is pressed.
class RenameEdit final : public QLineEdit {
public:
    RenameEdit(QWidget* parent, std::function<void()> done) : QLineEdit(parent), done_(std::move(done)) {
        connect(this, &QLineEdit::returnPressed, this, [this] { done_(); });
    }

protected:
    void focusOutEvent(QFocusEvent* e) override {
        QLineEdit::focusOutEvent(e);
        // The visibility test skips the focus loss that hide() itself causes. FinishRename and
        // Refresh both hide the edit, so done_ runs only while it is still showing, and Enter
        // followed by focus loss ends the rename once.
        if (isVisible()) done_();
    }

private:
    std::function<void()> done_;
};

}  // namespace

MediaSettingView::MediaSettingView(CWndMediaSetting& bar, MessageLoop& loop, const SkinResources& skin, QWidget* parent)
    : QWidget(parent),
      bar_(bar),
      host_(loop, skin, [this](unsigned id) { OnClick(id); }),
      rename_(new RenameEdit(this, [this] { FinishRename(); })),
      web_(new HtmlView(bar.web(), this)) {
    setMouseTracking(true);
    // The host is attached before any button is added or drawn.
    host_.Attach(*this);
    // Create must come before the sliders are built: it opens the mixers and writes the volume
    // ranges that the loop below reads from State().
    bar_.Create();
    // Each slider is tied to the bar's window and to its control id, and takes the range found
    // when the mixers opened.
    for (auto [slider, id, volume] : {std::tuple{&micSlider_, IDC_MEDIA_MIC_VOLUME, bar_.State().micVolume},
                                      std::tuple{&playSlider_, IDC_MEDIA_PLAY_VOLUME, bar_.State().playVolume}}) {
        *slider = std::make_unique<CVirButtonSlider>(loop, bar_.Window(), int(id), volume.minimum, volume.maximum);
        (*slider)->SetTrackImage(skin.images.ById(kSliderTrack));
        (*slider)->SetFillImage(skin.images.ById(kSliderFill));
        (*slider)->SetThumbImage(skin.images.ById(kSliderThumb));
    }
    AddButtons();
    // EndRename still cuts the text to 31 bytes in the code page, so a name with multibyte
    // characters can end up shorter than what the edit allows.
    rename_->setMaxLength(31);
    rename_->setStyleSheet(kRenameStyle);
    rename_->setFont(UiFont(13, true));
    // Hidden until the logic's state says a rename is in progress; Refresh shows it then.
    rename_->hide();
    bar_.web().Create(web_);
    // Create already called Changed before this hook was set, so the Refresh below is what first
    // brings the widgets in line with the logic.
    bar_.onChanged = [this] { Refresh(); };
    Refresh();
}

MediaSettingView::~MediaSettingView() {
    // Unhooking first means no later Changed on the logic can reach this view once it is gone.
    bar_.onChanged = nullptr;
    bar_.Destroy();
}

void MediaSettingView::AddButtons() {
    struct Tool {
        unsigned id;
        int image;
        bool twoState;
        const char16_t* tip;
    };
    for (const Tool& t : {Tool{IDC_MEDIA_MIC, 3062, true, u"设置MIC静音/打开"},
                          Tool{IDC_MEDIA_SPEAKER, 3063, true, u"静音/打开声音"},
                          Tool{IDC_MEDIA_AUDIO_INPUTS, 3061, false, u"音频设置"},
                          Tool{IDC_MEDIA_KARAOKE, 3313, true, u"打开/关闭卡拉OK"},
                          Tool{IDC_MEDIA_ROOM_SETTING, 3122, false, u"房间设置"}}) {
        // The two-state looks are set from the logic's state, never flipped by a click.
        CVirButton& b = host_.Add(int(t.id), VBS_PUSH, {});
        // Two-state buttons get a strip of 8 pictures, the others 4.
        host_.SetStrip(b, t.image, t.twoState ? 8 : 4);
        b.SetToolTip(t.tip);
    }
}

void MediaSettingView::Place() {
    // Buttons and sliders are centred vertically; at the bar's 48 px height, top is (48 - 26) / 2
    // = 11.
    const int top = (height() - kTool) / 2;
    const auto tool = [&](unsigned id, int x) { host_.Find(int(id))->SetRect({x, top, x + kTool, top + kTool}); };
    layout_.head = QRect(10, (height() - 40) / 2, 40, 40);
    layout_.name = QRect(58, 4, 132, height() - 8);
    // Worked positions: mic at 200 with its slider at 232..316, speaker at 330 with its slider at
    // 362..446, then the three tools at 464, 496 and 528. That leaves x at 560, so the latency
    // area starts at 574.
    int x = 200;
    tool(IDC_MEDIA_MIC, x);
    micSlider_->SetRect({x + kTool + 6, top, x + kTool + 6 + kSliderWidth, top + kTool});
    x += kTool + kSliderWidth + 20;
    tool(IDC_MEDIA_SPEAKER, x);
    playSlider_->SetRect({x + kTool + 6, top, x + kTool + 6 + kSliderWidth, top + kTool});
    x += kTool + kSliderWidth + 24;
    for (unsigned id : {IDC_MEDIA_AUDIO_INPUTS, IDC_MEDIA_KARAOKE, IDC_MEDIA_ROOM_SETTING}) {
        tool(id, x);
        x += kTool + 6;
    }
    layout_.latency = QRect(x + 14, 4, 132, height() - 8);
    layout_.web = QRect(width() - kWebWidth - 8, 4, kWebWidth, height() - 8);
    web_->setGeometry(layout_.web);
    // The web page shows only when a URL is set and it clears the latency area by more than 8 px.
    // The latency rect's right edge is 574 + 132 - 1 = 705, so the web view's left edge (width -
    // 248) must exceed 713, which needs a bar at least 962 px wide.
    web_->setVisible(layout_.web.left() > layout_.latency.right() + 8 && !bar_.FlashUrl().empty());
    rename_->setGeometry(layout_.name.left(), layout_.name.top() + 2, layout_.name.width(), 24);
}

void MediaSettingView::Refresh() {
    const MediaSettingState& s = bar_.State();
    host_.Find(IDC_MEDIA_MIC)->SetOn(bar_.MicMuted());
    host_.Find(IDC_MEDIA_SPEAKER)->SetOn(bar_.SpeakerMuted());
    host_.Find(IDC_MEDIA_KARAOKE)->SetOn(s.karaoke);
    micSlider_->SetValue(s.micVolume.value);
    playSlider_->SetValue(s.playVolume.value);
    // The edit is filled, focused and selected only when it first appears, so further Refresh
    // calls while renaming leave the typed text alone.
    if (s.renaming && !rename_->isVisible()) {
        rename_->setText(Q(s.renameText));
        rename_->show();
        rename_->setFocus();
        rename_->selectAll();
    }
    if (!s.renaming && rename_->isVisible()) rename_->hide();
    // The page loads once, the first time a non-empty URL is seen; later refreshes do not reload
    // it.
    if (!navigated_ && !bar_.FlashUrl().empty()) {
        navigated_ = true;
        web_->Navigate(bar_.FlashUrl());
    }
    update();
}

void MediaSettingView::resizeEvent(QResizeEvent*) { Place(); }

void MediaSettingView::OnClick(unsigned id) {
    // The view handles this button itself because the menu needs a screen position; every other
    // button goes to the logic as a command.
    if (id == IDC_MEDIA_AUDIO_INPUTS) {
        ShowInputMenu(QCursor::pos());
        return;
    }
    bar_.OnCommand(id);
}

QMenu* MediaSettingView::ShowInputMenu(QPoint globalPos) {
    const std::vector<InputMenuEntry> entries = bar_.InputMenu();
    if (entries.empty()) return nullptr;
    auto* menu = new QMenu(this);
    // The menu deletes itself when it closes. popup does not block, so the pointer returned is
    // only valid until then.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->setStyleSheet(kMenuStyle);
    menu->setFont(UiFont(12));
    for (const InputMenuEntry& e : entries) {
        QAction* action = menu->addAction(Q(e.text));
        action->setCheckable(true);
        action->setChecked(e.checked);
        // Each entry carries its own menu id; OnInputMenu uses it to flip that input against the
        // snapshot taken when the entries were built.
        connect(action, &QAction::triggered, this, [this, id = e.id] { bar_.OnInputMenu(id); });
    }
    menu->popup(globalPos);  // Qt keeps it on the screen holding the point
    return menu;
}

void MediaSettingView::FinishRename() {
    if (!rename_->isVisible()) return;
    const QString text = rename_->text();
    // The edit is hidden before EndRename, so the Changed that EndRename raises finds it already
    // hidden, and a second call returns at the guard above.
    rename_->hide();
    bar_.EndRename(text.toStdU16String());
}

CVirButtonSlider& MediaSettingView::Slider(unsigned id) const {
    // Any id other than the mic volume selects the playback slider.
    return id == IDC_MEDIA_MIC_VOLUME ? *micSlider_ : *playSlider_;
}

void MediaSettingView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const SkinResources& skin = host_.skin();
    // Drawing order sets the stacking: the background first, then the head, name and separators,
    // then the sliders and buttons, and the latency indicator last.
    if (const CResImg* bg = skin.images.ById(kBarImage)) DrawThreeSliceStretch(p, *bg, rect(), 1, 1);
    else p.fillRect(rect(), Qt::white);
    DrawHead(p);
    DrawName(p);
    p.setPen(SkinColour(skin, 3));
    // The separators sit at x 192, between the name and the mic button, and 8 px left of the
    // latency area.
    for (int x : {192, layout_.latency.left() - 8}) p.drawLine(x, 12, x, height() - 12);
    micSlider_->Draw(p);
    playSlider_->Draw(p);
    host_.Draw(p);
    DrawLatency(p);
}

void MediaSettingView::DrawHead(QPainter& p) const {
    const QRect r = layout_.head;
    const QImage& head = bar_.HeadImage();
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    QPainterPath clip;
    clip.addRoundedRect(QRectF(r.adjusted(2, 2, -2, -2)), 6, 6);
    // The picture, or the placeholder, is clipped to a rounded rect inset 2 px with 6 px corners.
    // The frame is drawn after restore, so it is not clipped.
    p.setClipPath(clip);
    if (!head.isNull()) {
        p.drawImage(r.adjusted(2, 2, -2, -2), head);
    } else {
        // No picture yet: a plain figure on the panel colour.
        p.fillRect(r, SkinColour(host_.skin(), 22));
        p.setPen(Qt::NoPen);
        p.setBrush(SkinColour(host_.skin(), 13));
        const QPointF c = QRectF(r).center();
        // The placeholder is a head circle of radius 7 placed 5 px above centre and a 26x22 body
        // ellipse below it; the clip cuts off the bottom of the body.
        p.drawEllipse(QPointF(c.x(), c.y() - 5), 7, 7);
        p.drawEllipse(QRectF(c.x() - 13, c.y() + 5, 26, 22));
    }
    p.restore();
    if (const CResImg* frame = host_.skin().images.ById(kHeadFrameImage)) DrawResImg(p, *frame, r);
}

void MediaSettingView::DrawName(QPainter& p) const {
    const SkinResources& skin = host_.skin();
    const QRect r = layout_.name;
    const std::u16string name = bar_.Nickname();
    p.setFont(UiFont(13, true));
    // An empty nickname draws the placeholder label in the dimmer skin colour 14, elided to the
    // label width like a real name.
    p.setPen(SkinColour(skin, name.empty() ? 14 : 4));
    const QRect top(r.left(), r.top() + 2, r.width(), 20);
    const QString shown = name.empty() ? QStringLiteral("底部用户名") : Q(name);
    p.drawText(top, Qt::AlignLeft | Qt::AlignVCenter, p.fontMetrics().elidedText(shown, Qt::ElideRight, r.width()));
    // The ID line under the name is drawn only once an own user id is known, that is, when it is
    // non-zero.
    if (bar_.OwnId()) {
        p.setFont(UiFont(11));
        p.setPen(SkinColour(skin, 14));
        p.drawText(QRect(r.left(), r.top() + 22, r.width(), 16), Qt::AlignLeft | Qt::AlignVCenter,
                   QStringLiteral("ID %1").arg(bar_.OwnId()));
    }
}

void MediaSettingView::DrawLatency(QPainter& p) const {
    const SkinResources& skin = host_.skin();
    const QRect r = layout_.latency;
    if (const CResImg* net = skin.images.ById(kNetImage)) {
        const QRect source = SourceRect(*net);
        // Example: a 160 px wide picture gives slices 20 px wide; kLatencyFair maps to slice 3,
        // which is the source x range 60..80, drawn vertically centred at the left of the latency
        // area.
        const int w = source.width() / 8;
        const QRect slice(source.left() + w * NetSlice(bar_.State().latencyImage), source.top(), w, source.height());
        DrawResImgPart(p, *net, slice, QRect(r.left(), r.center().y() - source.height() / 2, w, source.height()));
    }
    const std::u16string& text = bar_.State().latencyText;
    p.setFont(UiFont(12));
    p.setPen(SkinColour(skin, 5));
    // The text starts 24 px in, to the right of the indicator slice.
    p.drawText(r.adjusted(24, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
               text.empty() ? QStringLiteral("网络延迟") : Q(text));
}

void MediaSettingView::mouseMoveEvent(QMouseEvent* e) {
    const QPoint at = e->position().toPoint();
    bool changed = host_.MouseMove(at);
    // Every handler runs, and the results are or'ed so a single repaint covers both the buttons
    // and the sliders.
    for (auto* s : {micSlider_.get(), playSlider_.get()}) changed |= s->OnMouseMove(at.x(), at.y());
    const bool link = layout_.head.contains(at) || layout_.name.contains(at) || layout_.latency.contains(at);
    // The hand cursor marks everything that reacts to a click: the three regions and any button.
    setCursor(link || host_.Hit(at) ? Qt::PointingHandCursor : Qt::ArrowCursor);
    setToolTip(layout_.latency.contains(at) ? QStringLiteral("网络延迟") : QString());
    if (changed) update();
}

void MediaSettingView::mousePressEvent(QMouseEvent* e) {
    const QPoint at = e->position().toPoint();
    // Ending the rename first commits the old text. When the click is on the name, IDC_MEDIA_NAME
    // then starts a new rename and Refresh shows the edit again.
    FinishRename();  // a click elsewhere on the bar ends the rename
    if (e->button() == Qt::RightButton) {
        if (layout_.name.contains(at) || layout_.head.contains(at)) bar_.OnCommand(IDC_MEDIA_SHOW_OWN);
        // A right click only locates the own user from the head or name; it never presses buttons
        // or sliders.
        return;
    }
    bool changed = host_.Press(at);
    for (auto* s : {micSlider_.get(), playSlider_.get()}) changed |= s->OnLButtonDown(at.x(), at.y());
    // The region commands fire on the press, and at most one fires because the regions do not
    // overlap.
    if (layout_.head.contains(at)) bar_.OnCommand(IDC_MEDIA_HEAD);
    else if (layout_.name.contains(at)) bar_.OnCommand(IDC_MEDIA_NAME);
    else if (layout_.latency.contains(at)) bar_.OnCommand(IDC_MEDIA_LATENCY);
    if (changed) update();
}

void MediaSettingView::mouseReleaseEvent(QMouseEvent* e) {
    const QPoint at = e->position().toPoint();
    bool changed = host_.Release(at);
    for (auto* s : {micSlider_.get(), playSlider_.get()}) changed |= s->OnLButtonUp(at.x(), at.y());
    if (changed) update();
}

void MediaSettingView::leaveEvent(QEvent*) {
    // Lets hovered buttons drop their hover look when the pointer leaves the bar.
    if (host_.Leave()) update();
}

}  // namespace zv
