"""Reference web site: first-run report endpoint, auto-join list, simple
account pages, the effects under flash/, and a control endpoint for tests (loopback only)."""
import asyncio
import html
import json
import logging
import os
from urllib.parse import parse_qs, urlsplit

import flash_effects

log = logging.getLogger("http")

# Upper bound (exclusive) of the report's three random numbers, shared with the client.
REPORT_RANDOM_BOUND = 30000
PAGE = """<!DOCTYPE html><html><head><meta charset="utf-8"><title>{title}</title>
<style>body{{font-family:sans-serif;background:#eef3fa;color:#234;margin:40px}}</style>
</head><body><h2>{title}</h2><p>{body}</p></body></html>"""


def check_report(params):
    """The check numbers of a first-run report: n = a+b+c+d+e, d = a^c, e = c^b."""
    try:
        a, b, c, d, e, n = (int(params[k]) for k in "abcden")
    except (KeyError, ValueError):
        return False
    in_range = all(0 <= v < REPORT_RANDOM_BOUND for v in (a, b, c))
    return in_range and d == a ^ c and e == c ^ b and n == a + b + c + d + e


class HttpSite:
    def __init__(self, config_dir, login_servers, update_root=None, host="127.0.0.1"):
        self.config_dir = config_dir
        self.update_root = os.path.realpath(
            update_root or os.path.join(os.path.dirname(os.path.abspath(__file__)), "update_site"))
        self.logins = login_servers
        self.host = host
        self.port = 0
        self.reports = []
        self.autojoins = []
        self.pages = None     # LobbyPages: room list, user page, registration, head pictures
        self.games = None     # SiteGames: the web games of the games panel
        self.pictures = None  # PictureServer, whose requests /state reports
        self.accounts = None  # AccountStore, whose books /state reports
        self._server = None

    async def start(self, port=0):
        self._server = await asyncio.start_server(self._serve, self.host, port, reuse_address=True)
        self.port = self._server.sockets[0].getsockname()[1]

    async def _serve(self, reader, writer):
        try:
            head = await reader.readuntil(b"\r\n\r\n")
            status, ctype, body = await self.route(head)
        except (asyncio.IncompleteReadError, asyncio.LimitOverrunError, ConnectionError):
            writer.close()
            return
        except ValueError as e:
            status, ctype, body = 400, "text/plain", str(e).encode()
        writer.write(b"HTTP/1.1 %d %s\r\nContent-Type: %s\r\nContent-Length: %d\r\n"
                     b"Connection: close\r\n\r\n" % (status, b"OK" if status == 200 else b"Error",
                                                     ctype.encode(), len(body)) + body)
        try:
            await writer.drain()
        except ConnectionError:
            pass
        writer.close()

    async def route(self, head):
        request_line = head.split(b"\r\n", 1)[0].decode("latin-1")
        parts = request_line.split(" ")
        if len(parts) != 3 or parts[0] != "GET":
            raise ValueError("only GET is served")
        target = urlsplit(parts[1])
        # parse_qs would turn "+" into a space; Base64 values keep it.
        params = {k: v[0] for k, v in parse_qs(target.query.replace("+", "%2B"),
                                                keep_blank_values=True).items()}
        path = target.path
        if path == "/install":
            return self.install(head, params)
        if path == "/autojoin.conf":
            return self.autojoin(params)
        if path == "/control":
            return await self.control(params)
        if path == "/state":
            state = {"reports": self.reports, "autojoins": self.autojoins,
                     "logins": [r for server in self.logins for r in server.logins],
                     "mode": self.logins[0].settings.mode}
            if self.pictures:
                state["pictures"] = self.pictures.state()
            if self.accounts is not None:
                state["books"] = self.accounts.books()
            return 200, "application/json", json.dumps(state).encode()
        if path.startswith("/flash/") and path != "/flash/":  # the folder itself is the media bar's page
            return flash_effects.route(path[len("/flash/"):])
        if path.startswith("/update/"):
            return self.update_file(path[len("/update/"):])
        answer = self.games.route(path, target.query) if self.games else None
        if not answer and self.pages:
            answer = self.pages.route(path, target.query)
        if answer:
            return answer
        if path.endswith(".html"):
            name = html.escape(path.strip("/")[:-len(".html")])
            return 200, "text/html; charset=utf-8", PAGE.format(title=name, body="").encode()
        return 404, "text/plain", b"not found"

    def install(self, head, params):
        valid = check_report(params)
        self.reports.append({"request": head.decode("latin-1"), "params": params, "valid": valid})
        log.info("first-run report %s", "accepted" if valid else "rejected")
        return (200 if valid else 400), "text/plain", b"OK" if valid else b"bad report"

    def autojoin(self, params):
        self.autojoins.append(params)
        path = os.path.join(self.config_dir, "autojoin.conf")
        try:
            with open(path, "rb") as f:
                return 200, "text/plain", f.read()
        except FileNotFoundError:
            return 200, "text/plain", b""

    def update_file(self, rel):
        """Files of the update site folder, when it exists; nothing outside it."""
        root = self.update_root
        path = os.path.realpath(os.path.join(root, rel))
        if not path.startswith(root + os.sep) or not os.path.isfile(path):
            return 404, "text/plain", b"not found"
        with open(path, "rb") as f:
            return 200, "application/octet-stream", f.read()

    async def control(self, params):
        # All login servers share one settings object.
        if "version" in params:
            from login_server import parse_version
            self.logins[0].settings.version = parse_version(params["version"])
        if "mode" in params:
            for server in self.logins:
                await server.set_mode(params["mode"])
        return 200, "text/plain", b"OK"
