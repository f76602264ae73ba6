#!/usr/bin/env python3
"""A small HTTP server that breaks the rules on purpose, for the updater's fault tests.

Usage: misbehaving_server.py <folder>. Serves files of <folder> under these prefixes:
  /206/<name>      always answers 206 with the whole file
  /prep404/<name>  404 to a request without Range, 206 with the file to a ranged one
  /corrupt/<name>  the file with its first byte changed (right size, wrong digest)
  /stall/<name>    sends the headers, then nothing until the client gives up
  /cut/<name>      announces the file's length, sends its first half and closes
  /endless/<name>  no Content-Length: the file over and over, up to 20 MiB, then closes
  /huge/<name>     announces 2 GiB - 1 bytes, sends the file over and over, up to 20 MiB
  /trickle/<name>  the file one byte every 50 ms
Prints the port on the first line; appends "<path>|<Range>" per request to <folder>/requests.log.
"""
import http.server
import os
import sys
import threading
import time

FOLDER = sys.argv[1]
FLOOD_CAP = 20 * 1024 * 1024
LOG_LOCK = threading.Lock()


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def do_GET(self):
        with LOG_LOCK, open(os.path.join(FOLDER, "requests.log"), "a") as log:
            log.write("%s|%s\n" % (self.path, self.headers.get("Range", "")))
        _, prefix, name = self.path.split("/", 2)
        path = os.path.join(FOLDER, os.path.basename(name))
        if not os.path.isfile(path):
            return self.reply(404, b"")
        with open(path, "rb") as f:
            body = f.read()
        ranged = "Range" in self.headers
        if prefix == "206":
            self.reply(206, body)
        elif prefix == "prep404":
            self.reply(206 if ranged else 404, body if ranged else b"")
        elif prefix == "corrupt":
            self.reply(206 if ranged else 200, bytes([body[0] ^ 0xFF]) + body[1:] if body else body)
        elif prefix == "stall":
            self.send_response(200)
            self.send_header("Content-Length", str(len(body) + 1))
            self.end_headers()
            self.wfile.flush()
            time.sleep(3600)
        elif prefix == "cut":
            self.close_connection = True
            self.send_response(200)
            self.send_header("Content-Length", str(len(body)))
            self.end_headers()
            self.wfile.write(body[:len(body) // 2])
        elif prefix in ("endless", "huge"):
            self.close_connection = True
            self.send_response(200)
            if prefix == "huge":
                self.send_header("Content-Length", str(2**31 - 1))
            self.send_header("Connection", "close")
            self.end_headers()
            self.flood(body)
        elif prefix == "trickle":
            self.send_response(200)
            self.send_header("Content-Length", str(len(body)))
            self.end_headers()
            try:
                for i in range(len(body)):
                    self.wfile.write(body[i:i + 1])
                    self.wfile.flush()
                    time.sleep(0.05)
            except OSError:
                pass  # the client gave up
        else:
            self.reply(404, b"")

    def flood(self, body):
        block = body * max(1, 65536 // max(1, len(body)))
        sent = 0
        try:
            while sent < FLOOD_CAP:
                self.wfile.write(block)
                sent += len(block)
        except OSError:
            pass  # the client stopped reading

    def reply(self, status, body):
        self.send_response(status)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)


server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
server.daemon_threads = True
print(server.server_address[1], flush=True)
server.serve_forever()
