/*
 * Builds the camera page of the settings window and mirrors a CWndVideoSetting. Refresh refills
 * the camera list, PreviewChanged repaints the preview from the logic's picture, and each button
 * sends its id to the logic's window as a click. The list selection is written back to the logic's
 * selected field, except while Refresh is refilling the list. Hiding this page and hiding the
 * whole settings window reach the logic as two separate calls.
 */
#include "media/video/views/video_setting_view.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

#include "config/skin/vir_button.h"
#include "config/views/settings_page.h"

namespace zv {

VideoSettingView::VideoSettingView(CWndVideoSetting& logic, MessageLoop& loop, QWidget* parent)
    : QWidget(parent), logic_(logic), loop_(loop) {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    QWidget* body = nullptr;
    outer->addWidget(SettingsPageFrame(QStringLiteral("视频设置"), body));

    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(4, 0, 0, 0);
    column->setSpacing(10);
    column->addWidget(new QLabel(QStringLiteral("请选择你的视频设备")));
    auto* listRow = new QHBoxLayout;
    listRow->setSpacing(8);
    cameras_ = new ArrowCombo;
    cameras_->setMinimumWidth(230);
    listRow->addWidget(cameras_, 1);
    listRow->addWidget(Button(QStringLiteral("刷新"), kIdCameraRefresh));
    column->addLayout(listRow);

    auto* previewRow = new QHBoxLayout;
    previewRow->setSpacing(16);
    auto* frame = new QWidget;
    // The frame is two pixels larger than the preview, so its 1-pixel border surrounds the label
    // placed at (1, 1).
    frame->setFixedSize(CWndVideoSetting::kPreviewWidth + 2, CWndVideoSetting::kPreviewHeight + 2);
    frame->setStyleSheet(QStringLiteral("background: white; border: 1px solid #CCD6E4;"));
    preview_ = new QLabel(frame);
    preview_->setGeometry(1, 1, CWndVideoSetting::kPreviewWidth, CWndVideoSetting::kPreviewHeight);
    preview_->setStyleSheet(QStringLiteral("border: none;"));
    // Stacked over the preview with the same geometry; Refresh shows it only when no camera is
    // listed.
    empty_ = new QLabel(QStringLiteral("未检测到视频设备"), frame);
    empty_->setGeometry(1, 1, CWndVideoSetting::kPreviewWidth, CWndVideoSetting::kPreviewHeight);
    empty_->setAlignment(Qt::AlignCenter);
    empty_->setStyleSheet(QStringLiteral("border: none; background: transparent; color: #9AA8BA;"));
    previewRow->addWidget(frame, 0, Qt::AlignTop);
    auto* buttons = new QVBoxLayout;
    buttons->setSpacing(10);
    buttons->addWidget(Button(QStringLiteral("预览"), kIdCameraPreview));
    buttons->addWidget(Button(QStringLiteral("作为头像"), kIdCameraAsHead));
    auto* note = new QLabel(QStringLiteral("预览画面为 176×144。\n点击“确定”后，所选设备\n在房间中生效。"));
    note->setProperty("role", "note");
    buttons->addWidget(note);
    buttons->addStretch(1);
    previewRow->addLayout(buttons);
    previewRow->addStretch(1);
    column->addLayout(previewRow);

    connect(cameras_, &QComboBox::currentIndexChanged, this, [this](int i) {
        // clear, addItem and setCurrentIndex in Refresh all emit this signal; without the guard,
        // clear alone would write -1 into the logic's selection.
        if (!refreshing_) logic_.selected = i;
    });
    logic_.SetView(this);
    PreviewChanged();
    Refresh();
}

VideoSettingView::~VideoSettingView() { logic_.SetView(nullptr); }

QWidget* VideoSettingView::Button(const QString& text, unsigned id) {
    auto* button = new QPushButton(text);
    button->setCursor(Qt::PointingHandCursor);
    button->setMinimumWidth(84);
    // The id travels as wParam of UM_VIRBTN_CLICK, the same message the video window's skin
    // buttons send.
    connect(button, &QPushButton::clicked, this, [this, id] { loop_.Send(logic_.Window(), UM_VIRBTN_CLICK, id, 0); });
    return button;
}

void VideoSettingView::Refresh() {
    refreshing_ = true;
    cameras_->clear();
    for (const std::string& name : logic_.Cameras()) cameras_->addItem(QString::fromStdString(name));
    cameras_->setCurrentIndex(logic_.selected);
    // With no cameras, the list is disabled and the placeholder label covers the preview.
    cameras_->setEnabled(!logic_.Cameras().empty());
    empty_->setVisible(logic_.Cameras().empty());
    refreshing_ = false;
}

void VideoSettingView::PreviewChanged() {
    const std::vector<std::uint8_t> picture = logic_.PreviewPicture();
    // The picture must hold at least kPreviewWidth × kPreviewHeight × 3 packed RGB bytes; QImage
    // only wraps them, and fromImage copies them into the pixmap before the vector is freed.
    const QImage image(picture.data(), CWndVideoSetting::kPreviewWidth, CWndVideoSetting::kPreviewHeight,
                       CWndVideoSetting::kPreviewWidth * 3, QImage::Format_RGB888);
    preview_->setPixmap(QPixmap::fromImage(image));
}

void VideoSettingView::showEvent(QShowEvent*) {
    // The settings window holds this page only once it shows it.
    window()->installEventFilter(this);
}

// Fires when this page itself is hidden, separately from the whole window hiding below.
void VideoSettingView::hideEvent(QHideEvent*) { logic_.Hide(); }

bool VideoSettingView::eventFilter(QObject* watched, QEvent* event) {
    // The settings window closing lets the camera go, whichever page it showed.
    if (watched == window() && event->type() == QEvent::Hide) logic_.Close();
    // The event always passes on, so the filter never stops the window from hiding.
    return QWidget::eventFilter(watched, event);
}

}  // namespace zv
