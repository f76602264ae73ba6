"""The effects the reference site serves under flash_url: animated GIFs drawn
here (expanding coloured rings), plus a few bad answers the players must
survive: a body that is no picture, a huge body, and a missing file."""
import math
import re
import struct

SIZE = 160
FRAMES = 12
HUGE_BYTES = 12 * 1024 * 1024  # beyond what a player takes
BROKEN = b"GIF89a" + b"\xff" * 64

_cache = {}


def _palette():
    colours = [(0, 0, 0)]  # 0: transparent
    for i in range(1, 256):
        h = (i * 7) % 360 / 60.0
        x = int(255 * (1 - abs(h % 2 - 1)))
        colours.append([(255, x, 0), (x, 255, 0), (0, 255, x), (0, x, 255), (x, 0, 255), (255, 0, x)][int(h) % 6])
    return b"".join(bytes(c) for c in colours)


def _codes(pixels):
    """An LZW stream of literal codes only: a clear code every 254 keeps them 9 bits wide."""
    out, acc, bits = bytearray(), 0, 0
    def put(code):
        nonlocal acc, bits
        acc |= code << bits
        bits += 9
        while bits >= 8:
            out.append(acc & 0xFF)
            acc >>= 8
            bits -= 8
    for i, p in enumerate(pixels):
        if i % 254 == 0:
            put(256)
        put(p)
    put(257)
    if bits:
        out.append(acc & 0xFF)
    return bytes(out)


def _frame(number, k):
    pixels = bytearray(SIZE * SIZE)
    c = SIZE / 2
    for ring in range(3):
        radius = ((k + ring / 3.0) % 1.0) * (SIZE / 2 - 6)
        colour = 1 + (number * 37 + ring * 60) % 255
        for step in range(360):
            a = math.radians(step)
            for w in (-2, -1, 0, 1, 2):
                x, y = int(c + (radius + w) * math.cos(a)), int(c + (radius + w) * math.sin(a))
                if 0 <= x < SIZE and 0 <= y < SIZE:
                    pixels[y * SIZE + x] = colour
    return pixels


def effect_gif(number):
    if number not in _cache:
        gif = bytearray(b"GIF89a" + struct.pack("<HHBBB", SIZE, SIZE, 0xF7, 0, 0) + _palette())
        gif += b"\x21\xFF\x0BNETSCAPE2.0\x03\x01\x00\x00\x00"
        for i in range(FRAMES):
            gif += b"\x21\xF9\x04\x09" + struct.pack("<H", 8) + b"\x00\x00"
            gif += b"," + struct.pack("<HHHH", 0, 0, SIZE, SIZE) + b"\x00\x08"
            data = _codes(_frame(number, i / FRAMES))
            for at in range(0, len(data), 255):
                chunk = data[at:at + 255]
                gif += bytes([len(chunk)]) + chunk
            gif += b"\x00"
        _cache[number] = bytes(gif + b";")
    return _cache[number]


def route(name):
    """(status, content type, body) for /flash/<name>."""
    if name == "broken.gif":
        return 200, "image/gif", BROKEN
    if name == "huge.gif":
        return 200, "image/gif", b"\0" * HUGE_BYTES
    m = re.fullmatch(r"([1-9][0-9]?)\.gif", name)
    if m:
        return 200, "image/gif", effect_gif(int(m.group(1)))
    return 404, "text/plain", b"not found"
