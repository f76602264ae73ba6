/*
 * Encodes a list of QImages as a GIF89a file. WriteGif emits the header sized by the first frame,
 * a 256-entry global colour table from Palette, and a Netscape loop block when there is more than
 * one frame. Each frame then gets a graphic control block, an image descriptor and its LZW data in
 * sub-blocks of at most 255 bytes. Indices maps a frame onto the palette with diffuse dithering
 * and puts index 252 wherever alpha is below 128. Lzw then packs the codes least significant bit
 * first through BitWriter.
 */
#include "tools/giftgen/gif_writer.h"

#include <QFile>
#include <string>
#include <unordered_map>

namespace zv::giftgen {
namespace {

constexpr int kTransparent = 252;
constexpr int kMinCodeSize = 8;

// 6×7×6 gives 252 colours, where entry r·42+g·6+b has red and blue in steps of 51 and green at
// 255·g/6 (0, 42, 85, 127, 170, 212, 255). Black pads the table to 256 entries.
QList<QRgb> Palette() {
    QList<QRgb> colours;
    for (int r = 0; r < 6; ++r)
        for (int g = 0; g < 7; ++g)
            for (int b = 0; b < 6; ++b) colours.push_back(qRgb(r * 51, g * 255 / 6, b * 51));
    while (colours.size() < 256) colours.push_back(qRgb(0, 0, 0));
    return colours;
}

class BitWriter {
public:
    // Appends the low size bits of code above the pending bits, then emits every whole byte. Fewer
    // than 8 bits are pending before each call and codes are at most 12 bits, so the 32-bit
    // accumulator never overflows.
    void Put(int code, int size) {
        acc_ |= static_cast<std::uint32_t>(code) << bits_;
        bits_ += size;
        while (bits_ >= 8) {
            bytes.push_back(static_cast<char>(acc_ & 0xFF));
            acc_ >>= 8;
            bits_ -= 8;
        }
    }
    // Writes the final partial byte with its unused high bits zero, then resets for reuse.
    void Flush() {
        if (bits_ > 0) bytes.push_back(static_cast<char>(acc_ & 0xFF));
        acc_ = 0;
        bits_ = 0;
    }
    std::string bytes;

private:
    std::uint32_t acc_ = 0;
    int bits_ = 0;
};

// The LZW code stream of one frame's indices.
std::string Lzw(const std::vector<std::uint8_t>& pixels) {
    // The clear code is 256 and end-of-information is 257, so the first free table code is 258.
    const int clear = 1 << kMinCodeSize;
    BitWriter out;
    // Maps a prefix code shifted left 8, OR'd with the next pixel index, to that string's code.
    std::unordered_map<std::uint32_t, int> table;
    int codeSize = kMinCodeSize + 1;
    int maxCode = clear + 1;
    out.Put(clear, codeSize);
    int current = pixels.empty() ? 0 : pixels[0];
    for (std::size_t i = 1; i < pixels.size(); ++i) {
        const std::uint32_t key = static_cast<std::uint32_t>(current) << 8 | pixels[i];
        if (auto it = table.find(key); it != table.end()) {
            current = it->second;
            continue;
        }
        out.Put(current, codeSize);
        table[key] = ++maxCode;
        // The code size grows once the new code no longer fits: assigning 512 at size 9 moves to
        // size 10.
        if (maxCode >= (1 << codeSize)) ++codeSize;
        // 4095 is the largest 12-bit code. A clear code is written at the current size, and the
        // dictionary restarts at 9 bits.
        if (maxCode == 4095) {
            out.Put(clear, codeSize);
            table.clear();
            codeSize = kMinCodeSize + 1;
            maxCode = clear + 1;
        }
        // The unmatched pixel starts the next string.
        current = pixels[i];
    }
    // Emits the last pending string, then the end-of-information code, 257.
    out.Put(current, codeSize);
    out.Put(clear + 1, codeSize);
    out.Flush();
    return out.bytes;
}

// Little-endian 16-bit value, as every GIF size and delay field needs.
void U16(std::string& s, int v) {
    s.push_back(static_cast<char>(v & 0xFF));
    s.push_back(static_cast<char>((v >> 8) & 0xFF));
}

std::vector<std::uint8_t> Indices(const QImage& frame, const QList<QRgb>& palette) {
    // The ARGB32 copy supplies alpha per pixel. The indexed copy, dithered onto the fixed palette,
    // supplies the colour index at the same position.
    const QImage argb = frame.convertToFormat(QImage::Format_ARGB32);
    const QImage mapped = argb.convertToFormat(QImage::Format_Indexed8, palette, Qt::DiffuseDither);
    std::vector<std::uint8_t> out;
    out.reserve(static_cast<std::size_t>(argb.width() * argb.height()));
    for (int y = 0; y < argb.height(); ++y) {
        const auto* alpha = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
        const uchar* index = mapped.constScanLine(y);
        for (int x = 0; x < argb.width(); ++x) out.push_back(qAlpha(alpha[x]) < 128 ? kTransparent : index[x]);
    }
    return out;
}

}  // namespace

bool WriteGif(const QString& path, const std::vector<GifFrame>& frames) {
    if (frames.empty()) return false;
    const QList<QRgb> palette = Palette();
    // Every frame is scaled to the first frame's size before encoding.
    const int w = frames[0].image.width(), h = frames[0].image.height();
    std::string gif = "GIF89a";
    U16(gif, w);
    U16(gif, h);
    gif += {char(0xF7), 0, 0};  // global colour table of 256 entries
    for (QRgb c : palette) gif += {char(qRed(c)), char(qGreen(c)), char(qBlue(c))};
    // 19 bytes: the application extension with a loop count of 0, which asks viewers to repeat
    // forever.
    if (frames.size() > 1) gif += std::string("\x21\xFF\x0BNETSCAPE2.0\x03\x01\x00\x00\x00", 19);
    for (const GifFrame& f : frames) {
        gif += {char(0x21), char(0xF9), 4, char(0x09)};  // restore to background, transparent index
        // Integer division truncates: 70 ms gives 7, and 75 ms would also give 7.
        U16(gif, f.delayMs / 10);
        gif += {char(kTransparent), 0};
        // Image descriptor: position 0,0 at full size, packed byte 0 (no local table), then an LZW
        // minimum code size of 8.
        gif += ',';
        U16(gif, 0);
        U16(gif, 0);
        U16(gif, w);
        U16(gif, h);
        gif += {0, char(kMinCodeSize)};
        const std::string codes = Lzw(Indices(f.image.scaled(w, h), palette));
        // A data length of 600 becomes blocks of 255, 255 and 90, followed by the zero-length
        // terminator.
        for (std::size_t at = 0; at < codes.size(); at += 255) {
            const std::size_t n = std::min<std::size_t>(255, codes.size() - at);
            gif.push_back(static_cast<char>(n));
            gif.append(codes, at, n);
        }
        gif.push_back(0);
    }
    // The trailer byte ends the file.
    gif.push_back(';');
    QFile file(path);
    // Returns false when the file cannot be opened or fewer bytes are written than built.
    return file.open(QIODevice::WriteOnly) && file.write(gif.data(), qint64(gif.size())) == qint64(gif.size());
}

}  // namespace zv::giftgen
