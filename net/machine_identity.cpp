/*
 * Reads the machine's first usable adapter address and first disk serial into fixed, zero-filled
 * buffers. Adapter addresses come from the link-layer entries of getifaddrs and are written as
 * hyphenated hex, skipping all-zero ones. The disk is the first sysfs block entry by name. Its
 * serial comes from a sysfs serial file or, failing that, from ATA identify data read by ioctl.
 * Both paths yield the same 20-byte field, which SerialFromField checks and trims.
 */
#include "net/machine_identity.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <ifaddrs.h>
#include <linux/hdreg.h>
#include <linux/if_packet.h>
#include <sys/ioctl.h>
#include <unistd.h>
#include <vector>

#include "platform/files.h"

namespace zv {
namespace {

constexpr std::size_t kSerialFieldSize = 20;

bool IsAlnum(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; }

// Hardware addresses of the adapters in the system's order; false without a list.
bool AdapterAddresses(std::vector<HardwareAddress>& out) {
    ifaddrs* list = nullptr;
    // The list is appended to `out` without clearing it; on failure nothing is appended.
    if (getifaddrs(&list) != 0) return false;
    for (const ifaddrs* a = list; a; a = a->ifa_next) {
        // AF_PACKET entries carry the link-layer address as sockaddr_ll. Entries of other families
        // for the same adapter are skipped, as are addresses that are not six bytes long.
        if (!a->ifa_addr || a->ifa_addr->sa_family != AF_PACKET) continue;
        const auto* link = reinterpret_cast<const sockaddr_ll*>(a->ifa_addr);
        if (link->sll_halen != 6) continue;
        HardwareAddress address;
        std::memcpy(address.data(), link->sll_addr, 6);
        out.push_back(address);
    }
    freeifaddrs(list);
    return true;
}

// The first whole disk: a block device backed by hardware, in name order.
std::string FirstDiskName(const std::string& sysBlockDir) {
    namespace fs = std::filesystem;
    std::error_code ec;
    std::vector<std::string> names;
    // With `ec`, a missing or unreadable folder yields no names, so the result is empty and
    // GetDiskSerialFrom returns false.
    for (const auto& entry : fs::directory_iterator(sysBlockDir, ec)) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with("sr") || name.starts_with("fd")) continue;  // optical and floppy drives
        if (fs::exists(entry.path() / "device", ec)) names.push_back(name);
    }
    // The smallest name wins, so "nvme0n1" comes before "sda" and "sda" before "sdb".
    return names.empty() ? std::string() : *std::min_element(names.begin(), names.end());
}

bool ReadSysfsSerial(const std::string& diskDir, char (&field)[kSerialFieldSize]) {
    for (const char* file : {"/device/serial", "/serial"}) {
        const auto bytes = ReadWholeFile(diskDir + file);  // an oversized file counts as unreadable
        if (!bytes || bytes->empty()) continue;
        const auto lineEnd = std::find(bytes->begin(), bytes->end(), std::uint8_t('\n'));
        // Only the first line is used, cut to 20 bytes and padded with spaces: "ABC123\n" becomes
        // "ABC123" followed by 14 spaces, which SerialFromField trims.
        const auto length = std::min<std::size_t>(lineEnd - bytes->begin(), sizeof field);
        std::memset(field, ' ', sizeof field);
        std::memcpy(field, bytes->data(), length);
        return true;
    }
    return false;
}

bool ReadIdentifySerial(const std::string& devicePath, char (&field)[kSerialFieldSize]) {
    const int fd = open(devicePath.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    std::uint16_t identify[256] = {};
    // HDIO_GET_IDENTITY fills 256 words of ATA identify data. It fails for a device without that
    // data or without rights, and then the field is left untouched.
    const bool ok = ioctl(fd, HDIO_GET_IDENTITY, identify) == 0;
    close(fd);
    if (ok) SerialFieldFromIdentify(identify, field);
    return ok;
}

}  // namespace

void FormatMacText(std::span<const HardwareAddress> adapters, char (&out)[kMacTextSize]) {
    // The all-zero text is the starting value, so an empty list leaves it as the result.
    std::memset(out, 0, sizeof out);
    std::memcpy(out, kNoMacText, sizeof kNoMacText);
    for (const auto& a : adapters) {
        // The 17 characters plus a terminator fill 18 of the 20 bytes; the last two stay zero from
        // the memset.
        std::snprintf(out, sizeof out, "%02X-%02X-%02X-%02X-%02X-%02X", a[0], a[1], a[2], a[3], a[4], a[5]);
        // For the list [00-00-00-00-00-00, 52-54-00-12-34-56], the first formats to the all-zero
        // text and is passed over, and the second is kept.
        if (std::strcmp(out, kNoMacText) != 0) return;
    }
}

void GetMacText(char (&out)[kMacTextSize]) {
    std::vector<HardwareAddress> adapters;
    AdapterAddresses(adapters);  // no list leaves it empty: the all-zero text
    FormatMacText(adapters, out);
}

void SerialFieldFromIdentify(const std::uint16_t (&identify)[256], char (&field)[kSerialFieldSize]) {
    for (int i = 0; i < 10; ++i) {
        const std::uint16_t word = identify[10 + i];
        // Word 0x4142 gives 'A' then 'B'. Ten words fill all 20 bytes, with no terminator.
        field[2 * i] = static_cast<char>(word >> 8);
        field[2 * i + 1] = static_cast<char>(word & 0xFF);
    }
}

std::string SerialFromField(const char (&field)[kSerialFieldSize]) {
    // A field of 20 spaces gives an empty text, and so does one that starts and ends with spaces
    // even if letters sit between.
    if (!IsAlnum(field[0]) && !IsAlnum(field[kSerialFieldSize - 1])) return {};
    // strnlen stops at an embedded zero byte, or at 20 when there is none.
    std::string text(field, strnlen(field, sizeof field));
    while (text.size() > 1 && std::isspace(static_cast<unsigned char>(text.back()))) text.pop_back();
    return text;
}

bool GetDiskSerialFrom(const std::string& sysBlockDir, const std::string& devDir, char (&out)[kDiskSerialSize]) {
    std::memset(out, 0, sizeof out);
    const std::string disk = FirstDiskName(sysBlockDir);
    if (disk.empty()) return false;
    char field[kSerialFieldSize];
    // The identify ioctl is tried only when neither sysfs file gave a serial.
    if (!ReadSysfsSerial(sysBlockDir + "/" + disk, field) && !ReadIdentifySerial(devDir + "/" + disk, field))
        return false;
    const std::string text = SerialFromField(field);
    // The text is at most 20 bytes, copied into the zero-filled 1024-byte buffer, so it stays
    // terminated. True is returned even when the text is empty.
    std::memcpy(out, text.data(), text.size());
    return true;
}

bool GetDiskSerial(char (&out)[kDiskSerialSize]) { return GetDiskSerialFrom("/sys/block", "/dev", out); }

}  // namespace zv
