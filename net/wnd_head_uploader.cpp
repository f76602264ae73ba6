/*
 * Drives the window for cutting a head picture. Open sizes the window to the picture and fits the
 * picture into the picture area. The mouse handlers keep a square selection inside the shown
 * picture, and Upload renders that selection through Cut into a PNG that the picture client sends.
 * All view state lives in state_, and every change ends in Changed, which calls onChanged;
 * progress and completion arrive as window messages subscribed in the constructor.
 */
#include "net/wnd_head_uploader.h"

#include <QPainter>
#include <algorithm>

#include "platform/dialogs.h"

namespace zv {
namespace {

// Pins p to the rectangle's inclusive edges, so dragging past the picture stops the selection at
// its border.
QPoint Clamp(QPoint p, const QRect& r) {
    return {std::clamp(p.x(), r.left(), r.right()), std::clamp(p.y(), r.top(), r.bottom())};
}

}  // namespace

WndHeadUploader::WndHeadUploader(MessageLoop& loop, IDialogs& dialogs, PictureClient& client, HeadImageStore& images,
                                 const std::filesystem::path& programDirectory)
    : loop_(loop),
      dialogs_(dialogs),
      client_(client),
      programDirectory_(programDirectory),
      window_(loop.CreateWindow(*this)) {
    // Default area: 12-pixel margins left and right, 38 at the top and 59 at the bottom, so a 240
    // x 240 window gives a 216 x 143 area.
    pictureArea = [](QSize size) { return QRect(12, 38, size.width() - 24, size.height() - 97); };
    images.SubscribeUploadDone(window_, UM_HEAD_UPLOAD_DONE);
    images.SubscribeUploadProgress(window_, UM_HEAD_UPLOAD_PROGRESS);
}

WndHeadUploader::~WndHeadUploader() { loop_.DestroyWindow(window_); }

void WndHeadUploader::Open(const QImage& picture) {
    // An open window keeps its picture; only the raises counter changes.
    if (state_.visible) {
        ++state_.raises;
        Changed();
        return;
    }
    if (client_.IsUploading()) {
        dialogs_.MessageBox(window_, u"已经有头像正在上传中，请等待完成后再上传", u"错误", MB_OK | MB_ICONERROR);
        return;
    }
    if (picture.isNull()) return;
    // Clears any selection and progress left from an earlier use.
    state_ = HeadUploaderState{};
    state_.visible = true;
    state_.picture = picture;
    // A 300 x 200 picture gives a 320 x 297 window; a 1000 x 50 picture gives 640 x 240.
    state_.size = QSize(std::clamp(picture.width() + 20, 240, 640), std::clamp(picture.height() + 97, 240, 640));
    const QRect area = pictureArea(state_.size);
    const QSize fitted = picture.size().scaled(area.size(), Qt::KeepAspectRatio);
    // Centres the fitted picture in the area, offset one pixel right and down.
    state_.shown = QRect(QPoint(area.center().x() - fitted.width() / 2 + 1, area.center().y() - fitted.height() / 2 + 1),
                         fitted);
    Changed();
}

bool WndHeadUploader::OnMouseDown(QPoint at) {
    if (at.y() < kCaptionDrag) return false;  // the view drags the window
    // A press outside the shown picture is consumed without starting a selection.
    if (!state_.shown.contains(at)) return true;
    anchor_ = Clamp(at, state_.shown);
    state_.selection = QRect(anchor_, QSize(0, 0));
    selecting_ = true;
    Changed();
    return true;
}

void WndHeadUploader::OnMouseMove(QPoint at) {
    if (!selecting_) return;
    const QPoint to = Clamp(at, state_.shown);
    // Square, the smaller side deciding, growing from the anchor towards the mouse.
    const int side = std::min(std::abs(to.x() - anchor_.x()), std::abs(to.y() - anchor_.y()));
    const int dx = to.x() >= anchor_.x() ? side : -side;
    const int dy = to.y() >= anchor_.y() ? side : -side;
    // normalized keeps width and height positive when the mouse is up or left of the anchor:
    // anchor (50,50) and mouse (20,70) give side 20 and the square from (30,50) to (50,70).
    state_.selection = QRect(anchor_, anchor_ + QPoint(dx, dy)).normalized();
    Changed();
}

QImage WndHeadUploader::Cut() const {
    const QRect area = pictureArea(state_.size);
    // A selection one pixel wide or less counts as none, and the whole picture area is cut
    // instead.
    const QRect from = state_.selection.width() > 1 ? state_.selection : area;
    const QSize out = from.size().scaled(kOutput, kOutput, Qt::KeepAspectRatio);
    QImage cut(out, QImage::Format_RGB32);
    cut.fill(Qt::white);  // parts outside the picture stay white
    QPainter p(&cut);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // Maps `from` onto the output image, so only the selected part of the shown picture lands in
    // it.
    p.scale(double(out.width()) / from.width(), double(out.height()) / from.height());
    p.translate(-from.topLeft());
    p.drawImage(state_.shown, state_.picture);
    return cut;
}

void WndHeadUploader::Upload() {
    std::error_code ec;
    const std::filesystem::path folder = programDirectory_ / "Temp";
    std::filesystem::create_directories(folder, ec);
    const std::filesystem::path file = folder / "localUser.png";
    // The PNG is written to Temp/localUser.png under the program directory; if saving or starting
    // the upload fails, the progress bar stays hidden.
    if (!Cut().save(QString::fromStdString(file.string()), "PNG") || !client_.Upload(file)) return;
    state_.progress = 0;
    state_.progressMax = 100;
    state_.progressVisible = true;
    Changed();
}

void WndHeadUploader::Hide() {
    state_.visible = false;
    selecting_ = false;
    Changed();
}

LResult WndHeadUploader::OnMessage(unsigned msg, WParam wParam, LParam lParam) {
    if (msg == UM_HEAD_UPLOAD_PROGRESS) {
        state_.progress = int(wParam);
        // The maximum is at least 1, so a total of 0 cannot give an empty range.
        state_.progressMax = std::max(1, int(lParam));
        Changed();
    } else if (msg == UM_HEAD_UPLOAD_DONE) {
        // Completion reports to the user and then hides the window.
        dialogs_.MessageBox(window_, u"头像上传完成", u"提示", MB_OK | MB_ICONINFORMATION);
        Hide();
    }
    return 0;
}

void WndHeadUploader::Changed() {
    if (onChanged) onChanged();
}

}  // namespace zv
