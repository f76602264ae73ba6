"""Reference picture server: head pictures by user id in two sizes.

Every message starts with a u16 total length and a u8 type (little-endian).
Client: 0 keep-alive; 1 info (u32 user, u8 kind); 2 image (u8 kind, u32
user); 3 upload start (u32 user, u32 size); 4 upload chunk (u32 user, u8 0,
u8 last, data). Server: 1 info reply (u32 user, u8 0, 16-byte MD5 of the
large picture, zeros when there is none); 2 image header (u8 kind, u32 user,
u32 size); 3 upload answer (u8 result, 0 = accepted); 4 image chunk (u32 user,
u8 kind, u8 last, data).

Pictures live in <folder>/big/<id>.png and <folder>/small/<id>.png; digests
are computed from the stored files. An upload replaces both sizes with the
uploaded file (the client scales the small one when it draws it)."""
import asyncio
import hashlib
import logging
import os
import struct

log = logging.getLogger("picture")

MAX_MESSAGE = 4096
CHUNK_DATA = MAX_MESSAGE - 9  # 4087
MAX_UPLOAD = 1 << 20
KIND_FOLDERS = ("big", "small")


class ProtocolError(Exception):
    pass


class PictureStore:
    def __init__(self, folder):
        self.folder = folder
        for kind in KIND_FOLDERS:
            os.makedirs(os.path.join(folder, kind), exist_ok=True)

    def path(self, user_id, kind):
        # User ids are numbers: the file name never comes from the peer's text.
        return os.path.join(self.folder, KIND_FOLDERS[kind], "%d.png" % int(user_id))

    def read(self, user_id, kind):
        try:
            with open(self.path(user_id, kind), "rb") as f:
                return f.read()
        except OSError:
            return None

    def digest(self, user_id):
        data = self.read(user_id, 0)
        return hashlib.md5(data).digest() if data else bytes(16)

    def store(self, user_id, data):
        for kind in range(len(KIND_FOLDERS)):
            tmp = self.path(user_id, kind) + ".tmp"
            with open(tmp, "wb") as f:
                f.write(data)
            os.replace(tmp, self.path(user_id, kind))


def message(mtype, body):
    return struct.pack("<HB", 3 + len(body), mtype) + body


def image_messages(user_id, kind, data):
    """The header and the chunks of one picture; the last chunk is marked."""
    out = [message(2, struct.pack("<BII", kind, user_id, len(data)))]
    for start in range(0, len(data), CHUNK_DATA):
        piece = data[start:start + CHUNK_DATA]
        last = 1 if start + CHUNK_DATA >= len(data) else 0
        out.append(message(4, struct.pack("<IBB", user_id, kind, last) + piece))
    return out


class PictureServer:
    def __init__(self, folder, host="127.0.0.1"):
        self.store = PictureStore(folder)
        self.host = host
        self.port = 0
        self.requests = []  # (type, user, kind) of every info and image request
        self.uploads = []   # {"user", "size", "chunks": [(length, last)], "stored"}
        self.keepalives = 0
        self._server = None

    async def start(self, port=0):
        self._server = await asyncio.start_server(self._serve, self.host, port, reuse_address=True)
        self.port = self._server.sockets[0].getsockname()[1]

    def state(self):
        uploads = [{k: v for k, v in u.items() if k != "data"} for u in self.uploads]
        return {"requests": self.requests, "uploads": uploads, "keepalives": self.keepalives}

    async def _serve(self, reader, writer):
        upload = None
        try:
            while True:
                head = await reader.readexactly(2)
                (length,) = struct.unpack("<H", head)
                if length < 3 or length > MAX_MESSAGE:
                    raise ProtocolError("bad length %d" % length)
                body = await reader.readexactly(length - 2)
                upload = self._handle(body[0], body[1:], writer, upload)
                await writer.drain()
        except (asyncio.IncompleteReadError, ConnectionError, asyncio.CancelledError):
            pass
        except (ProtocolError, struct.error) as e:
            log.warning("dropping client: %s", e)
        finally:
            writer.close()

    def _handle(self, mtype, body, writer, upload):
        if mtype == 0:
            self.keepalives += 1
        elif mtype == 1:
            user, kind = struct.unpack_from("<IB", body)
            self.requests.append((1, user, kind))
            writer.write(message(1, struct.pack("<IB", user, 0) + self.store.digest(user)))
        elif mtype == 2:
            kind, user = struct.unpack_from("<BI", body)
            self.requests.append((2, user, kind))
            data = self.store.read(user, kind) if kind in (0, 1) else None
            if data:
                writer.write(b"".join(image_messages(user, kind, data)))
        elif mtype == 3:
            user, size = struct.unpack_from("<II", body)
            accepted = 0 < size <= MAX_UPLOAD
            writer.write(message(3, bytes([0 if accepted else 1])))
            upload = {"user": user, "size": size, "chunks": [], "stored": False, "data": bytearray()}
            if accepted:
                self.uploads.append(upload)
            else:
                upload = None
        elif mtype == 4:
            upload = self._chunk(body, upload)
        return upload

    def _chunk(self, body, upload):
        user, _reserved, last = struct.unpack_from("<IBB", body)
        if upload is None or upload["user"] != user:
            return upload  # a chunk without a started upload is dropped
        data = body[6:]
        upload["chunks"].append((len(data), last))
        upload["data"] += data
        if len(upload["data"]) > upload["size"]:
            raise ProtocolError("upload longer than announced")
        if last:
            if len(upload["data"]) == upload["size"]:
                self.store.store(user, bytes(upload["data"]))
                upload["stored"] = True
                log.info("stored the picture of %d (%d bytes)", user, upload["size"])
            del upload["data"]
            return None
        return upload
