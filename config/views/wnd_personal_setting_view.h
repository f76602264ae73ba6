#pragma once
// The personal-settings window on screen: skinned frame, page buttons and
// OK / cancel drawn from the skin; the pages' inputs are widgets bound to the
// logic's page fields. Every decision stays in CWndPersonalSetting.
#include <array>
#include <memory>
#include <vector>

#include <QWidget>

#include "config/skin/skin_resources.h"
#include "config/skin/vir_button.h"
#include "config/user/wnd_personal_setting.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QStackedWidget;

namespace zv {

class KeyTarget;
class SkinStyle;

class CWndPersonalSettingView final : public QWidget, public IPersonalSettingView {
    Q_OBJECT
public:
    CWndPersonalSettingView(MessageLoop& loop, CWndPersonalSetting& logic, const SkinResources& skin,
                            QWidget* parent = nullptr);
    ~CWndPersonalSettingView() override;

    // The video and bank pages come from their own windows.
    void SetExternalPage(int page, QWidget* content);

    void ShowWindow(bool visible) override;
    void Refresh() override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    LayoutRect Place(int key, int index = 0) const;
    QRect PlaceQ(int key, int index = 0) const;
    void AddButtons();
    // Tab stops for the page list, 确 定 and 取 消.
    void AddKeyTargets();
    void Click(unsigned id);
    void DrawFocusRing(QPainter& p) const;
    QWidget* ProfilePage();
    QWidget* SystemPage();
    QWidget* RoomPage();
    QWidget* PasswordPage();
    // A page whose content comes with a later window says so.
    QWidget* LaterPage(int page);

    MessageLoop& loop_;
    CWndPersonalSetting& logic_;
    const SkinResources& skin_;
    std::unique_ptr<SkinStyle> style_;
    std::vector<std::unique_ptr<CVirButton>> buttons_;
    std::array<CVirButton*, kPageCount> pageButtons_{};
    QStackedWidget* pages_ = nullptr;
    KeyTarget* pageList_ = nullptr;
    KeyTarget* okTarget_ = nullptr;
    KeyTarget* cancelTarget_ = nullptr;
    std::array<QWidget*, kPageCount> pageWidgets_{};
    bool refreshing_ = false;

    QLineEdit* nickname_ = nullptr;
    QLineEdit* signature_ = nullptr;
    QLabel* userId_ = nullptr;
    QRadioButton* female_ = nullptr;
    QRadioButton* male_ = nullptr;
    QComboBox* vest_ = nullptr;
    QCheckBox* autorun_ = nullptr;
    QCheckBox* autoLogin_ = nullptr;
    std::array<QCheckBox*, 9> roomBoxes_{};
    QCheckBox* passwordSwitch_ = nullptr;
    std::array<QLineEdit*, 3> passwordEdits_{};
};

}  // namespace zv
