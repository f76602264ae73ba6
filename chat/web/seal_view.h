#pragma once
// CWndSealView: the seal window. It names the chosen user ("被盖章用户ID为：")
// and shows the seal pages of the deployment; picking a seal stamps it.
#include <QDialog>
#include <cstdint>
#include <functional>

class QWebEngineView;

namespace zv {

class CWndSealView final : public QDialog {
public:
    CWndSealView(const QString& programFolder, std::uint32_t userId, QWidget* parent);
    // A seal picked on the pages ("seal://N"); the window closes.
    std::function<void(std::uint32_t userId, std::uint16_t sealNumber)> onSeal;
    QWebEngineView& view() { return *view_; }

private:
    std::uint32_t userId_;
    QWebEngineView* view_;
};

}  // namespace zv
