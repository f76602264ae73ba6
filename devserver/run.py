#!/usr/bin/env python3
"""Starts every reference server on 127.0.0.1 and prints one ready line:
  devserver ready {"login": [PORT, ...], "http": PORT, "room": [PORT, PORT]}
Settings come from <config>/devserver.json (login_ports, http_port, version,
mode; a port 0 picks a free one; update_site, the folder served under
/update/, by default update_site beside this script), accounts from
<config>/accounts.txt."""
import argparse
import asyncio
import json
import logging
import os
import signal
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import accounts as acc  # noqa: E402
from http_site import HttpSite  # noqa: E402
from login_server import LoginServer, LoginSettings  # noqa: E402
from room_server import RoomService  # noqa: E402

DEFAULT_CONFIG = os.path.join(os.path.dirname(os.path.abspath(__file__)), "config")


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
    site = HttpSite(config_dir, logins, settings.get("update_site"))
    site.room_user_counts = rooms.user_counts
    await site.start(settings.get("http_port", 0))
    ready = {"login": [s.port for s in logins], "http": site.port, "room": rooms.ports}
    print("devserver ready " + json.dumps(ready), flush=True)

    stop = asyncio.Event()
    loop = asyncio.get_running_loop()
    for sig in (signal.SIGINT, signal.SIGTERM):
        loop.add_signal_handler(sig, stop.set)
    await stop.wait()


if __name__ == "__main__":
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--config", default=DEFAULT_CONFIG)
    args = parser.parse_args()
    logging.basicConfig(level=logging.INFO, format="devserver %(name)s: %(message)s", stream=sys.stderr)
    asyncio.run(main(args.config))
