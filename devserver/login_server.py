"""Reference login server: checks ClientCheck and LoginRequest, answers
LoginResult or LoginError, and misbehaves on request for tests."""
import asyncio
import logging
import struct

import accounts as acc
import wire

log = logging.getLogger("login")

MODES = ("normal", "refuse", "stall", "drop", "close", "short", "unknown")
REFUSAL_TEXT = "帐号或密码错误"
LOGIN_REQUEST_SIZE = 104
CLIENT_CHECK_SIZE = 20


class LoginSettings:
    def __init__(self, version="0.0.1.26", mode="normal"):
        self.version = parse_version(version)
        self.mode = mode


def parse_version(text):
    numbers = [int(p) & 0xFF for p in text.split(".")]
    if len(numbers) != 4:
        raise ValueError("version needs four numbers: " + text)
    return numbers


class ProtocolError(Exception):
    pass


async def read_packet(reader):
    head = await reader.readexactly(wire.HEADER_SIZE)
    length, _flags, ptype, _sub, _count, _tick = wire.HEADER.unpack(head)
    if not wire.HEADER_SIZE <= length <= wire.MAX_PACKET:
        raise ProtocolError("bad length %d" % length)
    body = await reader.readexactly(length - wire.HEADER_SIZE)
    return ptype, head + body


def check_crc(packet):
    (sent,) = struct.unpack_from("<I", packet, len(packet) - 4)
    if wire.packet_crc(packet[:-4]) != sent:
        raise ProtocolError("packet CRC mismatch")


def check_client_check(ptype, packet):
    if ptype != wire.TYPE_CLIENT_CHECK or len(packet) != CLIENT_CHECK_SIZE:
        raise ProtocolError("expected ClientCheck, got type %d length %d" % (ptype, len(packet)))
    check_crc(packet)
    (word,) = struct.unpack_from("<I", packet, 12)
    if not wire.check_word_valid(word):
        raise ProtocolError("bad check word 0x%08x" % word)


def decode_login_request(ptype, packet):
    if ptype != wire.TYPE_LOGIN_REQUEST or len(packet) != LOGIN_REQUEST_SIZE:
        raise ProtocolError("expected LoginRequest, got type %d length %d" % (ptype, len(packet)))
    check_crc(packet)
    (account,) = struct.unpack_from("<I", packet, 12)
    guest = packet[22]
    password_field = packet[24:56]
    if guest:
        password = b""
        if any(password_field):
            raise ProtocolError("guest request carries a password")
    else:
        password = wire.field_text(wire.unscramble(password_field))
    return {
        "account": account,
        "guest": bool(guest),
        "constant": packet[23],
        "password": password,
        "mac": wire.field_text(packet[56:76]).decode("latin-1"),
        "serial": wire.field_text(packet[76:96]).decode("latin-1"),
        "mac_terminated": packet[75] == 0,
        "serial_terminated": packet[95] == 0,
    }


def login_error(text, code=1):
    raw = text.encode(acc.WIRE_ENCODING)[:128].ljust(128, b"\0")
    return wire.build_packet(wire.TYPE_LOGIN_ERROR, struct.pack("<H", code) + raw)


class LoginServer:
    def __init__(self, accounts, settings, host="127.0.0.1"):
        self.accounts = accounts
        self.settings = settings
        self.host = host
        self.port = 0
        self.guests = acc.GuestIds()
        self.logins = []  # what each request asked, passwords left out
        self._server = None
        self._clients = set()

    async def start(self, port=0):
        self._server = await asyncio.start_server(self._serve, self.host, port, reuse_address=True)
        self.port = self._server.sockets[0].getsockname()[1]

    async def stop_listening(self):
        if self._server is not None:
            self._server.close()
            await self._server.wait_closed()
            self._server = None

    async def set_mode(self, mode):
        if mode not in MODES:
            raise ValueError("unknown mode " + mode)
        self.settings.mode = mode
        if mode == "refuse":
            await self.stop_listening()
        elif self._server is None:
            await self.start(self.port)

    def answer(self, request):
        if request["guest"]:
            guest = self.guests.new_guest()
            return guest.login_result(self.settings.version), guest.user_id
        account = self.accounts.get(request["account"])
        password = request["password"].decode(acc.WIRE_ENCODING, errors="replace")
        if account is None or account.password != password:
            return None, request["account"]
        return account.login_result(self.settings.version), account.user_id

    async def _serve(self, reader, writer):
        task = asyncio.current_task()
        self._clients.add(task)
        try:
            await self._session(reader, writer)
        except (asyncio.IncompleteReadError, ConnectionError):
            pass
        except ProtocolError as e:
            log.warning("dropping client: %s", e)
        except asyncio.CancelledError:
            pass  # shutting down
        finally:
            self._clients.discard(task)
            writer.close()

    async def _session(self, reader, writer):
        mode = self.settings.mode
        if mode == "close":
            return
        check_client_check(*await read_packet(reader))
        request = decode_login_request(*await read_packet(reader))
        record = {k: v for k, v in request.items() if k != "password"}
        self.logins.append(record)
        if mode == "stall":
            await reader.read()  # until the client gives up
            return
        if mode == "unknown":
            writer.write(wire.build_packet(99, b"\0" * 8))
            await writer.drain()
            await reader.read()
            return
        result, uid = self.answer(request)
        record["accepted"] = result is not None
        log.info("login %s %d %s", "guest" if request["guest"] else "account", uid,
                 "accepted" if result else "refused")
        reply = (wire.build_packet(wire.TYPE_LOGIN_RESULT, result) if result
                 else login_error(REFUSAL_TEXT))
        if mode == "drop":
            writer.write(reply[: len(reply) // 2])
            await writer.drain()
            return
        if mode == "short" and result:
            reply = wire.build_packet(wire.TYPE_LOGIN_RESULT, result[:100])
        writer.write(reply)
        await writer.drain()
        # The client leaves the connection open; wait for it to go.
        await reader.read()
