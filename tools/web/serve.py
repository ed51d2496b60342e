#!/usr/bin/env python3
"""Serves the built page on this machine only (127.0.0.1):

    tools/web/serve.py FOLDER [PORT]

PORT 0 takes a free one; the address is printed as the first line. A file is sent as the
brotli or gzip copy beside it (FILE.br, FILE.gz) when the browser accepts that encoding, with
the original's type (the wasm as application/wasm, which the browser compiles while it
arrives). Every answer is revalidated (an ETag, Cache-Control: no-cache), so a new build is
seen at once and an unchanged file costs a round trip and no body. FOLDER is looked up again
for every request: a link to a build may be switched to another while the server runs."""
import http.server
import os
import sys
from email.utils import formatdate
from urllib.parse import unquote

TYPES = {".html": "text/html; charset=utf-8", ".js": "text/javascript; charset=utf-8",
         ".wasm": "application/wasm", ".data": "application/octet-stream",
         ".webmanifest": "application/manifest+json", ".json": "application/json",
         ".png": "image/png", ".svg": "image/svg+xml", ".txt": "text/plain; charset=utf-8"}
ENCODINGS = [("br", ".br"), ("gzip", ".gz")]  # in the order of preference


def accepted(header):
    """The encodings an Accept-Encoding header allows (q above 0)."""
    allowed = set()
    for part in (header or "").split(","):
        name, _, params = part.strip().partition(";")
        q = 1.0
        for param in params.split(";"):
            key, _, value = param.strip().partition("=")
            if key == "q":
                try:
                    q = float(value)
                except ValueError:
                    q = 0.0
        if name and q > 0:
            allowed.add(name.lower())
    return allowed


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    root = "."

    def log_message(self, format, *args):
        if os.environ.get("VELMORA_SERVE_LOG"):
            super().log_message(format, *args)

    def do_HEAD(self):
        self.answer(body=False)

    def do_GET(self):
        self.answer(body=True)

    def fail(self, code):
        self.send_response(code)
        self.send_header("Content-Length", "0")
        self.end_headers()

    def answer(self, body):
        root = os.path.realpath(self.root)
        path = self.path.split("?", 1)[0].split("#", 1)[0]
        name = os.path.realpath(os.path.join(root, unquote(path).lstrip("/")))
        if name != root and not name.startswith(root + os.sep):
            return self.fail(404)
        if os.path.isdir(name):
            name = os.path.join(name, "index.html")
        # The compressed copies are the server's, never asked for by name.
        if not os.path.isfile(name) or name.endswith((".br", ".gz")):
            return self.fail(404)
        kind = TYPES.get(os.path.splitext(name)[1], "application/octet-stream")
        allowed = accepted(self.headers.get("Accept-Encoding"))
        sent, encoding = name, None
        for coding, suffix in ENCODINGS:
            if coding in allowed and os.path.isfile(name + suffix):
                sent, encoding = name + suffix, coding
                break
        stat = os.stat(sent)
        tag = f'"{stat.st_mtime_ns:x}-{stat.st_size:x}{"-" + encoding if encoding else ""}"'
        if tag in [t.strip() for t in self.headers.get("If-None-Match", "").split(",")]:
            self.send_response(304)
            self.send_header("ETag", tag)
            self.send_header("Vary", "Accept-Encoding")
            self.send_header("Cache-Control", "no-cache")
            self.end_headers()
            return
        self.send_response(200)
        self.send_header("Content-Type", kind)
        if encoding:
            self.send_header("Content-Encoding", encoding)
        self.send_header("Content-Length", str(stat.st_size))
        self.send_header("Vary", "Accept-Encoding")
        self.send_header("ETag", tag)
        self.send_header("Last-Modified", formatdate(stat.st_mtime, usegmt=True))
        self.send_header("Cache-Control", "no-cache")
        self.end_headers()
        if body:
            with open(sent, "rb") as f:
                while chunk := f.read(1 << 16):
                    self.wfile.write(chunk)


def main():
    if len(sys.argv) not in (2, 3):
        sys.exit("usage: serve.py FOLDER [PORT]")
    Handler.root = sys.argv[1]
    port = int(sys.argv[2]) if len(sys.argv) == 3 else 8640
    server = http.server.ThreadingHTTPServer(("127.0.0.1", port), Handler)
    server.daemon_threads = True
    print(f"http://127.0.0.1:{server.server_address[1]}/", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
