"""Reference room server: one listener per network line, all of them serving
the same rooms (RoomWorld). Reads requests, hands them to room_handlers,
drops clients that break the protocol or fall silent for too long."""
import asyncio
import logging
import os

import room_wire as rw
import wire
from room_faults import Faults
from room_handlers import HANDLERS
from room_sim import Crowd, Flood, sim_account
from room_state import RoomUser
from room_world import RoomWorld

log = logging.getLogger("room")

KEEPALIVE_TIMEOUT = 30.0   # seconds without any request (keep-alive comes every 5)
SEND_BUFFER_LIMIT = 8 << 20  # a client that lets this much pile up is dropped


class RoomSession:
    """One client connection."""

    def __init__(self, world, writer, clock):
        self.world = world
        self.writer = writer
        self.clock = clock
        self.user = None
        self.room = None
        self.checked = False
        self.closed = False
        self.stalled = False
        self.last_seen = clock()

    def send(self, packet):
        if self.closed or self.stalled:
            return
        self.writer.write(packet)
        if self.writer.transport.get_write_buffer_size() > SEND_BUFFER_LIMIT:
            log.warning("dropping a client that does not read")
            self.close()

    def stall(self):
        """Takes requests and never answers again (fault injection)."""
        self.stalled = True

    def close(self):
        if self.closed:
            return
        self.closed = True
        self.world.leave_current(self)
        self.writer.close()

    def take(self, ptype, packet):
        self.last_seen = self.clock()
        if self.stalled:
            return
        rw.check_length(ptype, packet)
        if not self.checked:
            if ptype != rw.CLIENT_CHECK or not wire.check_word_valid(rw.u32(packet, 12)):
                raise rw.RequestError("the first request must be a valid ClientCheck")
            self.checked = True
            return
        if ptype == rw.CLIENT_CHECK:
            return
        HANDLERS[ptype](self.world, self, packet)


class RoomService:
    """The rooms, their crowds and the listeners of both lines."""

    def __init__(self, accounts, config_dir, settings, clock=None):
        loop_clock = clock or (lambda: asyncio.get_running_loop().time())
        self.clock = loop_clock
        self.world = RoomWorld(accounts, os.path.join(config_dir, "rooms.json"))
        fault = settings.get("room_fault", "none")
        self.world.faults = Faults(fault, float(settings.get("room_fault_delay", 0.5)))
        self.keepalive_timeout = float(settings.get("room_keepalive_timeout", KEEPALIVE_TIMEOUT))
        self.sim_interval = float(settings.get("room_sim_interval", 2.0))
        self.world.gifts.lucky.chance = float(settings.get("room_lucky_chance", 0.1))
        self.load = settings.get("room_load")  # {"room": id, "users": n, "chat_rate": lines per second}
        self.crowds = {}
        self.floods = []
        self.servers = []
        self.sessions = set()
        self.ports = []
        self._watch = None

    def user_counts(self):
        """Live users per room number (what the site's room list shows)."""
        return self.world.user_counts()

    async def start(self, ports):
        for room in self.world.rooms.values():
            crowd = Crowd(self.world, room, room.simulated_users, self.sim_interval)
            crowd.start()
            self.crowds[room.room_id] = crowd
        if self.load:
            self.start_load(self.load)
        for port in ports:
            server = await asyncio.start_server(self._serve, "127.0.0.1", port, reuse_address=True)
            self.servers.append(server)
            self.ports.append(server.sockets[0].getsockname()[1])
        self._watch = asyncio.get_running_loop().create_task(self._drop_silent())

    def start_load(self, load):
        """A room full of simulated users, and chat flowing at a given rate."""
        room = self.world.rooms[int(load["room"])]
        room.capacity = max(room.capacity, int(load.get("users", 10000)) + 100)
        crowd = self.crowds[room.room_id]
        for i in range(int(load.get("users", 10000))):
            account = sim_account(room.room_id, 1000 + i, crowd.rng)
            room.users[account.user_id] = RoomUser(account, None, channel_id=room.first_channel())
        flood = Flood(crowd, float(load.get("chat_rate", 0)))
        flood.start()
        self.floods.append(flood)

    async def stop(self):
        for crowd in self.crowds.values():
            crowd.stop()
        for flood in self.floods:
            flood.stop()
        if self._watch:
            self._watch.cancel()
        for session in list(self.sessions):
            session.close()
        for server in self.servers:
            server.close()
            await server.wait_closed()

    async def _drop_silent(self):
        while True:
            await asyncio.sleep(min(5.0, self.keepalive_timeout / 2))
            now = self.clock()
            for session in list(self.sessions):
                if now - session.last_seen > self.keepalive_timeout:
                    log.info("dropping a client silent for %.0f s", now - session.last_seen)
                    session.close()

    async def _serve(self, reader, writer):
        session = RoomSession(self.world, writer, self.clock)
        self.sessions.add(session)
        try:
            while not session.closed:
                head = await reader.readexactly(wire.HEADER_SIZE)
                length, _flags, ptype = wire.HEADER.unpack(head)[:3]
                if not wire.HEADER_SIZE <= length <= wire.MAX_PACKET:
                    raise rw.RequestError("bad length %d" % length)
                session.take(ptype, head + await reader.readexactly(length - wire.HEADER_SIZE))
        except (asyncio.IncompleteReadError, ConnectionError):
            pass
        except rw.RequestError as e:
            log.warning("dropping client: %s", e)
        except asyncio.CancelledError:
            pass
        finally:
            self.sessions.discard(session)
            session.close()
