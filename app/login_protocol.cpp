/*
 * Builds the fixed-size LoginRequest packets and compares version texts for the login exchange.
 * Both builders start from BeginLoginRequest, which fills the type, tick count, constant, MAC text
 * and disk serial. The account path then adds the account number and the password, passed through
 * LoginPasswordText and scrambled in place, while the guest path only sets the guest flag. Both
 * stamp the CRC last, after every other field is final. UpdateLevel compares versions by dropping
 * each "0." and reading what remains as a decimal number.
 */
#include "app/login_protocol.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

#include "net/packet_crc.h"
#include "net/scramble.h"

namespace zv {
namespace {

// Copies at most width-1 bytes so the field always ends with a zero byte.
template <std::size_t N>
void CopyTerminated(char (&field)[N], std::string_view text) {
    const std::size_t n = std::min(text.size(), N - 1);
    std::memcpy(field, text.data(), n);
}

// Matches space and the control characters tab through carriage return (9 to 13).
bool IsSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

LoginRequest BeginLoginRequest(std::uint32_t tickCount, std::string_view macText, std::string_view diskSerial) {
    auto request = NewPacket<LoginRequest>(kLoginRequestType, tickCount);
    request.constant = 1;
    // The MAC text is cut at its first zero byte; with none, find returns npos and the whole text
    // is kept.
    CopyTerminated(request.mac, macText.substr(0, macText.find('\0')));
    std::size_t skip = 0;
    while (skip < 19 && skip < diskSerial.size() && IsSpace(diskSerial[skip])) ++skip;
    diskSerial.remove_prefix(skip);
    CopyTerminated(request.serial, diskSerial.substr(0, diskSerial.find('\0')));
    return request;
}

// "0." removed left to right, then the leading numeric part as a number.
double VersionNumber(std::string_view text) {
    std::string kept;
    for (std::size_t i = 0; i < text.size();) {
        if (text.compare(i, 2, "0.") == 0) {
            i += 2;
        } else {
            kept += text[i++];
        }
    }
    double value = 0;
    // When no number can be parsed, from_chars leaves value untouched, so an empty or non-numeric
    // text gives 0.
    std::from_chars(kept.data(), kept.data() + kept.size(), value);
    return value;
}

}  // namespace

std::string LoginPasswordText(std::string_view typed) {
    // min with npos keeps the 30-byte cap when no zero byte is present.
    std::string text(typed.substr(0, std::min(typed.find('\0'), kLoginPasswordMax)));
    std::replace(text.begin(), text.end(), '\'', '`');
    return text;
}

std::uint32_t AccountNumberFromText(std::string_view text) {
    std::uint64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') break;
        // Stops at the first non-digit and saturates at UINT32_MAX, so "12a3" gives 12 and
        // "99999999999" gives 4294967295. The 64-bit accumulator cannot overflow because value
        // never exceeds UINT32_MAX.
        value = std::min<std::uint64_t>(value * 10 + std::uint64_t(c - '0'), UINT32_MAX);
    }
    return static_cast<std::uint32_t>(value);
}

LoginRequest BuildAccountLoginRequest(std::uint32_t tickCount, std::uint32_t account, std::string_view password,
                                      std::string_view macText, std::string_view diskSerial) {
    LoginRequest request = BeginLoginRequest(tickCount, macText, diskSerial);
    request.account = account;
    const std::string wire = LoginPasswordText(password);
    // At most 30 bytes go into the 32-byte field, and the whole field, tail included, is scrambled
    // afterwards.
    std::memcpy(request.password, wire.data(), wire.size());
    ScrambleField(request.password, sizeof request.password);
    // Stamped after scrambling so the checksum covers the bytes actually sent.
    StampPacketCrc(&request, sizeof request);
    return request;
}

LoginRequest BuildGuestLoginRequest(std::uint32_t tickCount, std::string_view macText,
                                    std::string_view diskSerial) {
    LoginRequest request = BeginLoginRequest(tickCount, macText, diskSerial);
    request.guest = 1;
    StampPacketCrc(&request, sizeof request);
    return request;
}

std::string ClientVersionText(const std::uint8_t (&version)[4]) {
    return std::to_string(version[0]) + "." + std::to_string(version[1]) + "." + std::to_string(version[2]) +
           "." + std::to_string(version[3]);
}

int UpdateLevel(std::string_view serverVersion, std::string_view localVersion) {
    const double difference = (VersionNumber(serverVersion) - VersionNumber(localVersion)) * 100.0;
    // Decimal steps like 1.4 - 1.2 come out a hair below 20 in binary
    // floating point; nudge away from zero so truncation lands on the step.
    const double level = std::trunc(difference + std::copysign(1e-7, difference));
    // A configured version of absurd size must not overflow the cast.
    if (!(std::fabs(level) < 1e9)) return level > 0 ? 1000000000 : -1000000000;
    return static_cast<int>(level);
}

}  // namespace zv
