#!/usr/bin/env python3
"""Starts every reference server on 127.0.0.1 and prints one ready line:
  devserver ready {"login": [PORT, ...], "http": PORT, "room": [PORT, PORT], "picture": PORT}
Settings come from <config>/devserver.json (login_ports, http_port,
room_ports, picture_port, version, mode; a port 0 picks a free one;
update_site, the folder served under /update/, by default update_site beside
this script; picture_dir, the picture server's folder, by default a fresh
temporary one), accounts from <config>/accounts.txt, rooms from
<config>/rooms.json. The bundled head pictures (pictures/ beside this script)
are copied into the picture folder where it has none of its own."""
import argparse
import asyncio
import json
import logging
import os
import shutil
import signal
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import accounts as acc  # noqa: E402
from http_site import HttpSite  # noqa: E402
from lobby_pages import LobbyPages  # noqa: E402
from site_games import SiteGames  # noqa: E402
from login_server import LoginServer, LoginSettings  # noqa: E402
import media_relay  # noqa: E402
from media_simulator import Simulator  # noqa: E402
from picture_server import PictureServer  # noqa: E402
from room_list import UserCounts, load_rooms  # noqa: E402
from room_server import RoomService  # noqa: E402
from room_sim import SIM_FIRST_ID  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
DEFAULT_CONFIG = os.path.join(HERE, "config")


def picture_folder(settings):
    """The picture server's folder, with the bundled pictures it lacks."""
    folder = settings.get("picture_dir") or tempfile.mkdtemp(prefix="devserver-pictures-")
    bundled = os.path.join(HERE, "pictures")
    for kind in os.listdir(bundled) if os.path.isdir(bundled) else []:
        os.makedirs(os.path.join(folder, kind), exist_ok=True)
        for name in os.listdir(os.path.join(bundled, kind)):
            target = os.path.join(folder, kind, name)
            if not os.path.exists(target):
                shutil.copyfile(os.path.join(bundled, kind, name), target)
    return folder


def load_settings(config_dir):
    path = os.path.join(config_dir, "devserver.json")
    try:
        with open(path, encoding="utf-8") as f:
            return json.load(f)
    except FileNotFoundError:
        return {}


async def main(config_dir):
    settings = load_settings(config_dir)
    accounts = acc.load_accounts(os.path.join(config_dir, "accounts.txt"))
    shared = LoginSettings(settings.get("version", "0.0.1.26"), settings.get("mode", "normal"))
    logins = []
    for port in settings.get("login_ports", [0]):
        server = LoginServer(accounts, shared)
        await server.start(port)
        if shared.mode == "refuse":
            await server.stop_listening()
        logins.append(server)
    # One account store for both: what a room charges is gone at the next login.
    rooms = RoomService(accounts, config_dir, settings)
    await rooms.start(settings.get("room_ports", [0, 0]))
    # The media relay listens where the rooms' media server texts point, or on
    # `media_ports` (0: a free one), and the join replies then name those.
    rooms_list = list(rooms.world.rooms.values())
    configured = media_relay.media_ports(rooms_list)
    relay = media_relay.RelayGroup(float(settings.get("media_drop", 0.0)))
    if settings.get("media_simulated"):
        relay.simulator = Simulator(relay, lambda user: user >= SIM_FIRST_ID)
    await relay.start(settings.get("media_ports", configured))
    media_relay.renumber_media(rooms_list, configured, relay.ports)
    pictures = PictureServer(picture_folder(settings))
    await pictures.start(settings.get("picture_port", 0))
    listed = load_rooms(config_dir)
    # The room list's links name the room servers where they really listen.
    room_servers = ["127.0.0.1:%d" % port for port in rooms.ports]
    site = HttpSite(config_dir, logins, settings.get("update_site"))
    site.games = SiteGames(accounts)
    site.pages = LobbyPages(listed, UserCounts(listed["rooms"], rooms.user_counts), accounts, pictures.store,
                            room_servers)
    site.pictures = pictures
    site.accounts = accounts
    await site.start(settings.get("http_port", 0))
    ready = {"login": [s.port for s in logins], "http": site.port, "room": rooms.ports, "picture": pictures.port,
             "media": relay.ports}
    print("devserver ready " + json.dumps(ready), flush=True)

    stop = asyncio.Event()
    loop = asyncio.get_running_loop()
    for sig in (signal.SIGINT, signal.SIGTERM):
        loop.add_signal_handler(sig, stop.set)
    await stop.wait()
    if relay.simulator:
        await relay.simulator.stop()
    if not settings.get("picture_dir"):
        shutil.rmtree(pictures.store.folder, ignore_errors=True)


if __name__ == "__main__":
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--config", default=DEFAULT_CONFIG)
    args = parser.parse_args()
    logging.basicConfig(level=logging.INFO, format="devserver %(name)s: %(message)s", stream=sys.stderr)
    asyncio.run(main(args.config))
