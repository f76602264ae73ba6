#pragma once
#include <QEvent>
#include <cstdint>

class CInetFile;

// The two messages a transfer posts to its owner window.
inline constexpr int UM_TRANSFER_PROGRESS = 1124;  // WM_USER + 100
inline constexpr int UM_TRANSFER_DONE = 1125;      // WM_USER + 101

// A posted window message: number, first parameter, the transfer.
class TransferEvent : public QEvent {
public:
    static QEvent::Type Kind() {
        static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
        return type;
    }
    TransferEvent(int message, uint32_t wParam, CInetFile* transfer)
        : QEvent(Kind()), message(message), wParam(wParam), transfer(transfer) {}
    const int message;
    const uint32_t wParam;
    CInetFile* const transfer;
};
