"""A small HTTP server on 127.0.0.1 for the web request tests: it answers well, slowly, with an
error, with a body cut short, with too much, or through redirects. Prints its port, then serves."""
import http.server
import sys
import time


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def send_body(self, body, status=200, length=None):
        self.send_response(status)
        self.send_header("Content-Type", "application/json")
        self.send_header("Content-Length", str(len(body) if length is None else length))
        self.end_headers()
        self.wfile.write(body)
        self.wfile.flush()

    def do_GET(self):
        path, _, query = self.path.partition("?")
        if path == "/config":
            self.send_body(query.replace("%22", '"').replace("%20", " ").encode() or b"{}")
        elif path == "/ok":
            self.send_body(b'{"ad_on": "1", "first_ad": "30", "freq_ad": "20"}')
        elif path == "/slow":
            time.sleep(float(query or "3"))
            self.send_body(b'{"ad_on": "0"}')
        elif path == "/fail":
            self.send_body(b"server trouble", status=500)
        elif path == "/truncate":
            self.send_body(b'{"ad_on": "0", "fir', length=200)
            self.close_connection = True
        elif path == "/big":
            size = int(query or str(10 * 1024 * 1024))
            self.send_response(200)
            self.send_header("Content-Length", str(size))
            self.end_headers()
            chunk = b" " * 65536
            sent = 0
            try:
                while sent < size:
                    n = min(len(chunk), size - sent)
                    self.wfile.write(chunk[:n])
                    sent += n
            except (BrokenPipeError, ConnectionResetError):
                pass
        elif path.startswith("/redirect/"):
            n = int(path.split("/")[2])
            self.send_response(302)
            self.send_header("Location", "/ok" if n <= 1 else "/redirect/%d" % (n - 1))
            self.send_header("Content-Length", "0")
            self.end_headers()
        elif path == "/tofile":
            self.send_response(302)
            self.send_header("Location", "file:///etc/hostname")
            self.send_header("Content-Length", "0")
            self.end_headers()
        else:
            self.send_body(b"not here", status=404)


def main():
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    print(server.server_address[1], flush=True)
    server.serve_forever()


if __name__ == "__main__":
    sys.exit(main())
