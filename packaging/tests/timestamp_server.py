#!/usr/bin/env python3
"""An RFC 3161 time-stamp server on 127.0.0.1 for the signing test: answers each query with
`openssl ts -reply` and the given configuration. Prints its port, then serves at most 20
queries or 300 seconds, whichever ends first.
    timestamp_server.py OPENSSL_TS_CONFIG"""
import http.server
import subprocess
import sys
import time

config = sys.argv[1]
answered = 0


class Handler(http.server.BaseHTTPRequestHandler):
    def do_POST(self):
        global answered
        answered += 1
        query = self.rfile.read(int(self.headers.get("Content-Length", "0")))
        reply = subprocess.run(
            ["openssl", "ts", "-reply", "-config", config, "-queryfile", "/dev/stdin",
             "-out", "/dev/stdout"],
            input=query, capture_output=True)
        if reply.returncode != 0:
            sys.stderr.write(reply.stderr.decode(errors="replace"))
            self.send_error(500)
            return
        self.send_response(200)
        self.send_header("Content-Type", "application/timestamp-reply")
        self.send_header("Content-Length", str(len(reply.stdout)))
        self.end_headers()
        self.wfile.write(reply.stdout)

    def log_message(self, *arguments):
        pass


server = http.server.HTTPServer(("127.0.0.1", 0), Handler)
server.timeout = 1
print(server.server_port, flush=True)
deadline = time.monotonic() + 300
while answered < 20 and time.monotonic() < deadline:
    server.handle_request()
