#pragma once
// The two texts that let the login server recognise the machine: the first
// adapter's hardware address and the first disk's serial number.
#include <array>
#include <cstdint>
#include <span>
#include <string>

namespace zv {

inline constexpr std::size_t kMacTextSize = 20;       // "XX-XX-XX-XX-XX-XX" + zeros
inline constexpr std::size_t kDiskSerialSize = 1024;  // at most 20 characters + zeros
inline constexpr char kNoMacText[] = "00-00-00-00-00-00";

using HardwareAddress = std::array<std::uint8_t, 6>;

// Zero-fills `out` and writes the first non-zero address of the system's
// adapter list in list order; all zeros when there is none or no list.
void GetMacText(char (&out)[kMacTextSize]);
// The same rule over a given list (what GetMacText applies to the system's).
void FormatMacText(std::span<const HardwareAddress> adapters, char (&out)[kMacTextSize]);

// Zero-fills `out` and writes the first disk's serial where it can be read.
// Returns true when a disk identity was read (the text may still be empty);
// no rights or no disk leave it empty, which is not an error for the caller.
bool GetDiskSerial(char (&out)[kDiskSerialSize]);
// The same over another sysfs block folder and device folder (for tests).
bool GetDiskSerialFrom(const std::string& sysBlockDir, const std::string& devDir,
                       char (&out)[kDiskSerialSize]);

// The 20-character serial field of an ATA identity: kept (trailing white
// space stripped) when its first or twentieth character is a letter or
// digit, else empty.
std::string SerialFromField(const char (&field)[20]);
// Identify words 10-19, each high byte first.
void SerialFieldFromIdentify(const std::uint16_t (&identify)[256], char (&field)[20]);

}  // namespace zv
