#pragma once
// CWndEmotion: the emotion picker, a pop-up with one tab per group and a grid
// of pictures; CWndEmotionHint shows the hovered one enlarged with its hint.
#include <QImage>
#include <QWidget>
#include <functional>
#include <map>

#include "chat/emotion_pages.h"

namespace zv {

class CWndEmotionHint final : public QWidget {
public:
    explicit CWndEmotionHint(QWidget* parent);
    void ShowFor(const QImage& picture, const QString& hint, const QString& code, QPoint globalAt);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QImage picture_;
    QString hint_, code_;
};

class CWndEmotion final : public QWidget {
public:
    CWndEmotion(const EmotionTable& table, QWidget* parent);

    // Opens above `anchor` (global), the first tab selected unless one was before.
    void Popup(QPoint anchor);
    // The table index clicked; the picker closes.
    std::function<void(int index)> onPick;
    EmotionPages& pages() { return pages_; }
    CWndEmotionHint& hint() { return *hint_; }

protected:
    void paintEvent(QPaintEvent*) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void leaveEvent(QEvent*) override;
    void hideEvent(QHideEvent*) override;

private:
    QRect CellRect(int slot) const;
    QRect TabRect(std::size_t group) const;
    QRect PreviousRect() const;
    QRect NextRect() const;
    int SlotAt(QPoint at) const;
    const QImage& Picture(int index);
    void Hover(int slot);

    const EmotionTable& table_;
    EmotionPages pages_;
    CWndEmotionHint* hint_;
    std::map<int, QImage> pictures_;
    int hovered_ = -1;
};

}  // namespace zv
