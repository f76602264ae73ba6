#pragma once
// The room management window on screen: a caption bar, the page list and one
// page of inputs bound to CWndRoomMgr's fields. Pages the own rights do not
// open are shown greyed; every decision stays in the logic.
#include <array>

#include <QWidget>

#include "room/manage/wnd_room_mgr.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;

namespace zv {

class RoomMgrView final : public QWidget {
public:
    explicit RoomMgrView(CWndRoomMgr& logic, QWidget* parent = nullptr);

    // Shows or hides the window as the logic says and fills every page.
    void Refresh();

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;

private:
    QWidget* InfoPage();
    QWidget* NoticePage();
    QWidget* ManagerPage();
    QWidget* ChannelPage();
    QWidget* BlacklistPage();
    QWidget* MediaPage();
    void FillInfo();
    void FillManagers();
    void FillChannels();
    void FillMedia();

    CWndRoomMgr& logic_;
    bool filling_ = false;
    QPoint dragFrom_;
    QListWidget* pageList_ = nullptr;
    QStackedWidget* pages_ = nullptr;
    std::array<QLineEdit*, 7> infoEdits_{};  // name, topic, password, confirm, owner, deputy 1, deputy 2
    std::array<QCheckBox*, 4> switches_{};
    QCheckBox* clearPassword_ = nullptr;
    std::array<QPlainTextEdit*, kNoticeSlots> notices_{};
    QComboBox* managerChannel_ = nullptr;
    QListWidget* managerList_ = nullptr;
    QLineEdit* managerId_ = nullptr;
    QListWidget* channelList_ = nullptr;
    std::array<QLineEdit*, 4> channelEdits_{};  // name, password, confirm, new name
    QComboBox* channelIcon_ = nullptr;
    QLineEdit* blacklistId_ = nullptr;
    std::array<QLineEdit*, 8> mediaEdits_{};  // address and port of four servers
    QPushButton* mediaApply_ = nullptr;
};

}  // namespace zv
