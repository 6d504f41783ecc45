#!/usr/bin/env python3
"""Serves the web build's site on 127.0.0.1 with the headers a threaded page needs.

The page's threads share memory, which the browser allows only to a page isolated from other
origins: every answer carries Cross-Origin-Opener-Policy: same-origin and
Cross-Origin-Embedder-Policy: require-corp. Files are sent gzip-compressed when the browser
accepts it (compressed once per version of a file and kept), as a real web server would, so the
transfer sizes seen here are those of a deployment. Each answer names the file's version (an
ETag), and a request for the version the browser already holds gets "not modified": the page's
service worker fills its cache that way without fetching the files a second time.

usage: scripts/web-serve.py [--port 8080] [--dir build/web/site]
"""
import argparse
import functools
import gzip
import http.server
import os
import sys
import threading

COMPRESSED = {}  # (path, mtime, size) -> gzip bytes
LOCK = threading.Lock()
KINDS = {".wasm": "application/wasm", ".js": "text/javascript", ".data": "application/octet-stream",
         ".txt": "text/plain; charset=utf-8", ".html": "text/html; charset=utf-8", ".json": "application/json",
         ".webmanifest": "application/manifest+json", ".png": "image/png", ".ttc": "font/collection",
         ".otf": "font/otf"}


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map, **KINDS}

    def end_headers(self):
        self.send_header("Cross-Origin-Opener-Policy", "same-origin")
        self.send_header("Cross-Origin-Embedder-Policy", "require-corp")
        self.send_header("Cross-Origin-Resource-Policy", "same-origin")
        self.send_header("Cache-Control", "no-cache")
        super().end_headers()

    def do_GET(self):
        path = self.translate_path(self.path)
        if "gzip" not in self.headers.get("Accept-Encoding", "") or not os.path.isfile(path):
            return super().do_GET()
        st = os.stat(path)
        key = (path, st.st_mtime_ns, st.st_size)
        tag = f'"{st.st_mtime_ns:x}-{st.st_size:x}"'
        if tag in [t.strip() for t in self.headers.get("If-None-Match", "").split(",")]:
            self.send_response(304)
            self.send_header("ETag", tag)
            self.end_headers()
            return
        with LOCK:
            body = COMPRESSED.get(key)
        if body is None:
            with open(path, "rb") as f:
                body = gzip.compress(f.read(), compresslevel=6)
            with LOCK:
                COMPRESSED[key] = body
        self.send_response(200)
        self.send_header("Content-Type", self.guess_type(path))
        self.send_header("Content-Encoding", "gzip")
        self.send_header("ETag", tag)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def log_message(self, fmt, *args):
        sys.stderr.write("web-serve: " + (fmt % args) + "\n")


class Server(http.server.ThreadingHTTPServer):
    daemon_threads = True

    def handle_error(self, request, client_address):
        # A page that navigates away drops the downloads it started; that is no error.
        if isinstance(sys.exc_info()[1], (ConnectionResetError, BrokenPipeError)):
            return
        super().handle_error(request, client_address)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--port", type=int, default=8080)
    parser.add_argument("--dir", default=os.path.join(os.path.dirname(__file__), "..", "build", "web", "site"))
    parser.add_argument("--quiet", action="store_true", help="no line per request")
    args = parser.parse_args()
    if not os.path.isfile(os.path.join(args.dir, "index.html")):
        sys.exit(f"web-serve: no site in {args.dir}: build it with ./run.sh --web")
    handler = functools.partial(Handler, directory=os.path.abspath(args.dir))
    if args.quiet:
        handler.func.log_message = lambda *a: None
    server = Server(("127.0.0.1", args.port), handler)
    print(f"Serving {os.path.abspath(args.dir)} on http://127.0.0.1:{server.server_address[1]}/", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
