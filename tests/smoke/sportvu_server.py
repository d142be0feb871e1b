#!/usr/bin/env python3
"""A loopback HTTP server for the smoke tests of the servers' clients: 127.0.0.1 on a port the kernel
chooses (printed on the first line of standard output), answering each GET or POST with the file of
the folder named by the path (a missing file: 404), requiring the Basic credentials when given, and
recording every request line in requests.log of the folder."""
import base64
import http.server
import os
import sys

folder = sys.argv[1]
expected = None
if len(sys.argv) > 3:
    expected = "Basic " + base64.b64encode(f"{sys.argv[2]}:{sys.argv[3]}".encode()).decode()


class Handler(http.server.BaseHTTPRequestHandler):
    def answer(self):
        length = int(self.headers.get("Content-Length") or 0)
        body = self.rfile.read(length) if length else b""
        with open(os.path.join(folder, "requests.log"), "a") as log:
            log.write(f"{self.command} {self.path} {self.headers.get('Authorization', '')} {body!r}\n")
        if expected and self.headers.get("Authorization") != expected:
            self.send_response(401)
            self.send_header("Content-Length", "0")
            self.end_headers()
            return
        name = os.path.normpath(self.path.split("?")[0]).lstrip("/")
        path = os.path.join(folder, name)
        if ".." in name.split(os.sep) or not os.path.isfile(path):
            self.send_response(404)
            self.send_header("Content-Length", "0")
            self.end_headers()
            return
        data = open(path, "rb").read()
        self.send_response(200)
        self.send_header("Content-Type", "text/xml")
        self.send_header("Content-Length", str(len(data)))
        self.end_headers()
        self.wfile.write(data)

    do_GET = answer
    do_POST = answer

    def log_message(self, *args):
        pass


server = http.server.HTTPServer(("127.0.0.1", 0), Handler)
print(server.server_address[1], flush=True)
server.serve_forever()
