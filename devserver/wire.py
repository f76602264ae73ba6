"""The binary packet format shared with the client: header, scrambling, CRC.

The shared values (scramble seed, CRC start, check-word bound) are the
server's own copy of what the client is built with.
"""
import struct
import zlib

SCRAMBLE_SEED = 0x5C
PACKET_CRC_START = 0x3A9D5C27
CHECK_WORD_BOUND = 31

HEADER = struct.Struct("<iBBBBI")
HEADER_SIZE = HEADER.size  # 12
MAX_PACKET = 4096

TYPE_LOGIN_REQUEST = 1
TYPE_LOGIN_RESULT = 2
TYPE_LOGIN_ERROR = 3
TYPE_CLIENT_CHECK = 190


def packet_crc(data: bytes) -> int:
    return zlib.crc32(data, PACKET_CRC_START) & 0xFFFFFFFF


def build_packet(ptype: int, payload: bytes) -> bytes:
    return HEADER.pack(HEADER_SIZE + len(payload), 0x01, ptype, 0, 0, 0) + payload


def unscramble(field: bytes, seed: int = None) -> bytes:
    seed = SCRAMBLE_SEED if seed is None else seed
    out = bytearray(len(field))
    prev = seed
    for i, c in enumerate(field):
        out[i] = c ^ prev
        prev = c
    return bytes(out)


def scramble(field: bytes, seed: int = None) -> bytes:
    seed = SCRAMBLE_SEED if seed is None else seed
    out = bytearray(len(field))
    prev = seed
    for i, p in enumerate(field):
        prev = p ^ prev
        out[i] = prev
    return bytes(out)


def check_word_valid(word: int) -> bool:
    r1 = word & 0x1F
    r2 = (word >> 5) & 0x1F
    product = (word >> 10) & 0x7FF
    total = (word >> 21) & 0x7FF
    in_range = 1 <= r1 <= CHECK_WORD_BOUND and 1 <= r2 <= CHECK_WORD_BOUND
    return in_range and product == r1 * r2 and total == r1 + r2


def field_text(field: bytes) -> bytes:
    end = field.find(b"\0")
    return field if end < 0 else field[:end]

