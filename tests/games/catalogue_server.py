#!/usr/bin/env python3
"""A game catalogue on loopback for the downloader's tests.

Serves the site described by a JSON file in the shapes the downloader reads:
the start page with the game count, list pages of 50 rows, game pages with
the description, each game's files and the JSON list. Prints the port it
listens on, then serves until its standard input closes.

Site description members (all optional but "games"):
  count        text of the announced count (default: the number of games)
  games        [{"name", "title", "mark", "description", "files": [...],
                 "contents": {file: hex bytes}}]
  json         raw body of list.php (default: the games as a JSON array)
  raw          {"/path?query": {"status", "body", "encoding", "body_hex",
                                 "content_type", "location", "stream"}}: "body"
               is sent in "encoding" (default utf-8); "location" is sent as
               that header, "{tls}" in it replaced by the TLS port; "stream"
               {"piece", "every_ms", "length"} sends the piece again and again
               without end, every_ms apart, announcing "length" when given
  status       {"/path?query": code}: the usual answer to that target, body
               and all, with that status instead
  shape        {"/path?query": shape}: the answer to that target comes in
               that shape (SHAPES below), status, type and body as usual
  tls          {"cert", "key"}: the same site also over HTTPS on a second
               port, printed after the first on the same line
  delay_ms     added to every answer
  answer_limit after this many answers, accept and never answer again
"""
import json
import ssl
import sys
import threading
import time
import urllib.parse
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer

HOST = "localhost"
HEAD = '\t  <th class="thTop" nowrap="nowrap">Mark</th>'
NAME_LINE = '\t  <td class="" align="center"><span class="gen"><a href="page.php?name='
NAME_END = '" class="gen">'
TITLE_END = "</a></span></td>"
RANK_LINE = '\t  <td class="" align="center"><span class="gen"><img src="http://' + HOST + "/ranks/rank"
RANK_END = '.gif"></span></td>'


def file_body(name, file):
    return ("%s/%s\n" % (name, file)).encode("utf-8") * 40


class Site:
    def __init__(self, spec):
        self.spec = spec
        self.games = spec.get("games", [])
        self.answers = 0
        self.tls_port = 0
        self.lock = threading.Lock()
        self.requests = []

    def start_page(self):
        count = self.spec.get("count", str(len(self.games)))
        return ("<html><body>\r\n<table><tr><td>\r\n"
                "<span class=\"maintitle\"><strong>Games</strong> [ total games:%4s ]</b>\r\n"
                "</td></tr></table>\r\n</body></html>\r\n" % count)

    def list_page(self, start):
        rows = ["<html><body>", "<table>", "<tr>", HEAD, "</tr>"]
        for g in self.games[start:start + 50]:
            rows += ["<tr>", NAME_LINE + g["name"] + NAME_END, g.get("title", g["name"]) + TITLE_END,
                     RANK_LINE + str(g.get("mark", "0")) + RANK_END, "</tr>"]
        rows += ["</table>", "</body></html>"]
        return "\r\n".join(rows) + "\r\n"

    def game_page(self, name):
        for g in self.games:
            if g["name"] == name and "description" in g:
                return ("<table><tr><td><img src=\"http://%s/games/%s/screen1.png\" /></td>\r\n"
                        "<td><img src=\"http://%s/games/%s/screen2.png\" width = 256 height = 256 /></td></tr>"
                        "<tr><td COLSPAN=3>\r\n%s</td></tr>\r\n</table>\r\n"
                        % (HOST, name, HOST, name, g["description"]))
        return "<html>no such game</html>\r\n"

    def json_list(self):
        if "json" in self.spec:
            return self.spec["json"]
        return json.dumps([{"Name": g["name"], "FullName": g.get("title", ""),
                            "Description": g.get("description", ""), "Mark": str(g.get("mark", "0"))}
                           for g in self.games], ensure_ascii=False)

    def answer(self, target):
        """(status, content type, body bytes) for a request target."""
        raw = self.spec.get("raw", {})
        if target in raw:
            r = raw[target]
            body = r.get("body", "")
            body = bytes.fromhex(r["body_hex"]) if "body_hex" in r else body.encode(r.get("encoding", "utf-8"))
            return r.get("status", 200), r.get("content_type", "text/html; charset=utf-8"), body
        url = urllib.parse.urlsplit(target)
        path = urllib.parse.unquote(url.path)
        query = urllib.parse.parse_qs(url.query)
        html = "text/html; charset=utf-8"
        if path == "/games/index.php" and "start" in query:
            return 200, html, self.list_page(int(query["start"][0])).encode("utf-8")
        if path == "/games/index.php":
            return 200, html, self.start_page().encode("utf-8")
        if path == "/games/page.php":
            return 200, html, self.game_page(query.get("name", [""])[0]).encode("utf-8")
        if path == "/games/list.php":
            return 200, "application/json; charset=utf-8", self.json_list().encode("utf-8")
        parts = path.split("/")
        if len(parts) == 4 and parts[1] == "games":
            for g in self.games:
                if g["name"] == parts[2] and parts[3] in g.get("contents", {}):
                    return 200, "application/octet-stream", bytes.fromhex(g["contents"][parts[3]])
                if g["name"] == parts[2] and parts[3] in g.get("files", []):
                    return 200, "application/octet-stream", file_body(parts[2], parts[3])
        return 404, html, b"<html><body>404 Not Found</body></html>"


def chunked_with_trailer(status, ctype, data):
    return (status + ctype + b"Transfer-Encoding: chunked\r\n\r\n" + b"%x\r\n" % len(data) + data +
            b"\r\n0\r\nHTTP/x: y\r\n\r\n")


# The bytes of an answer in an odd shape, from its status line, its
# Content-Type line and its body; the connection closes after them.
SHAPES = {
    # Breaks off inside its head, or after the first half of the body its
    # Content-Length announces.
    "head-cut": lambda status, ctype, data: status + b"Content-Type: text/ht",
    "body-cut": lambda status, ctype, data: (status + ctype + b"Content-Length: %d\r\n\r\n" % len(data) +
                                             data[:len(data) // 2]),
    # An interim head, then the final one in lower case, broken off.
    "continue-then-cut": lambda status, ctype, data: b"HTTP/1.1 100 Continue\r\n\r\n" + status.lower() + b"Content-Le",
    # The whole body, with a length that is not one number.
    "two-lengths": lambda status, ctype, data: (status + ctype + b"Content-Length: %d\r\n" % len(data) +
                                                b"Content-Length: 40\r\n\r\n" + data),
    "length-40abc": lambda status, ctype, data: status + ctype + b"Content-Length: 40abc\r\n\r\n" + data,
    # The whole body, its length sent three times over, as copies of one number may be.
    "repeated-length": lambda status, ctype, data: (status + ctype +
                                                    b"Content-Length: %d, %d\r\n" % (len(data), len(data)) +
                                                    b"Content-Length: 0%d\r\n\r\n" % len(data) + data),
    # Whole answers in unusual dress: a head that ends in CR CR LF, a field
    # named like a status line, and a trailer named so after a chunked body.
    "cr-cr-lf": lambda status, ctype, data: status + ctype + b"Content-Length: %d\r\n\r\r\n" % len(data) + data,
    "field-HTTP/x": lambda status, ctype, data: (status + ctype + b"HTTP/x: y\r\n" +
                                                 b"Content-Length: %d\r\n\r\n" % len(data) + data),
    "trailer-HTTP/x": chunked_with_trailer,
    # Heads libcurl reads leniently, each followed by the connection's close:
    # an interim head and a final one in lower case, whose text libcurl then
    # takes for the body; a field after a line that begins with CR, which
    # libcurl takes for the head's end (the rest of that line, and what
    # follows, become the body); and a Content-Length with a blank before
    # its colon, which libcurl leaves out, keeping a body cut in half.
    "lower-case-continue": lambda status, ctype, data: (b"http/1.1 100 continue\r\n\r\n"
                                                        b"http/1.1 200 ok\r\ncontent-length: 40\r\n"),
    "field-after-cr": lambda status, ctype, data: status + ctype + b"\rContent-Length: %d\r\n\r\n" % len(data) + data,
    "blank-before-colon": lambda status, ctype, data: (status + ctype + b"Content-Length : %d\r\n\r\n" % len(data) +
                                                       data[:len(data) // 2]),
}


class Handler(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.0"

    def log_message(self, *args):
        pass

    def do_GET(self):
        site = self.server.site
        with site.lock:
            site.answers += 1
            number = site.answers
            site.requests.append(self.path)
        limit = site.spec.get("answer_limit")
        if limit is not None and number > limit:
            time.sleep(3600)
            return
        if self.path == "/hang":
            time.sleep(3600)
            return
        delay = site.spec.get("delay_ms", 0)
        if delay:
            time.sleep(delay / 1000.0)
        if self.path == "/cut":
            self.send_response(200)
            self.send_header("Content-Length", "100000")
            self.end_headers()
            self.wfile.write(b"x" * 5000)
            self.wfile.flush()
            return
        if self.path == "/echo":
            body = "".join("%s: %s\n" % (k, v) for k, v in self.headers.items())
            body = ("%s %s %s\n" % (self.command, self.path, self.request_version)) + body
            status, ctype, data = 200, "text/plain", body.encode("utf-8")
        else:
            status, ctype, data = site.answer(self.path)
            status = site.spec.get("status", {}).get(self.path, status)
        shape = site.spec.get("shape", {}).get(self.path)
        if shape:
            self.wfile.write(SHAPES[shape](b"HTTP/1.1 %d OK\r\n" % status,
                                           b"Content-Type: %s\r\n" % ctype.encode("utf-8"), data))
            return
        extra = site.spec.get("raw", {}).get(self.path, {})
        self.send_response(status)
        self.send_header("Content-Type", ctype)
        if "location" in extra:
            self.send_header("Location", extra["location"].replace("{tls}", str(site.tls_port)))
        if "stream" in extra:
            self.stream(extra["stream"])
            return
        self.send_header("Content-Length", str(len(data)))
        self.end_headers()
        self.wfile.write(data)

    def stream(self, spec):
        if "length" in spec:
            self.send_header("Content-Length", str(spec["length"]))
        self.end_headers()
        piece = spec.get("piece", "x").encode("utf-8")
        pause = spec.get("every_ms", 0) / 1000.0
        try:
            while True:
                self.wfile.write(piece)
                self.wfile.flush()
                if pause:
                    time.sleep(pause)
        except OSError:
            pass  # the client went away


def main():
    with open(sys.argv[1], encoding="utf-8") as f:
        spec = json.load(f)
    server = ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    server.daemon_threads = True
    server.site = Site(spec)
    servers = [server]
    if "tls" in spec:
        secure = ThreadingHTTPServer(("127.0.0.1", 0), Handler)
        secure.daemon_threads = True
        secure.site = server.site
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.load_cert_chain(spec["tls"]["cert"], spec["tls"]["key"])
        secure.socket = context.wrap_socket(secure.socket, server_side=True)
        server.site.tls_port = secure.server_address[1]
        servers.append(secure)
    for s in servers:
        threading.Thread(target=s.serve_forever, daemon=True).start()
    print(" ".join(str(s.server_address[1]) for s in servers), flush=True)
    sys.stdin.read()
    for s in servers:
        s.shutdown()


if __name__ == "__main__":
    main()
