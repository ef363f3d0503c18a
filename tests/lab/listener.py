#!/usr/bin/python3
"""Accepts TCP connections on the given ports (all addresses of its namespace) and closes them.

With --silent the ports answer nothing at all: each listens with a full queue that is never
accepted, so connection requests from outside are dropped and the caller waits in vain."""
import selectors
import signal
import socket
import sys


def main():
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(0))
    if sys.argv[1:2] == ["--silent"]:
        silent(sys.argv[2:])
        return
    selector = selectors.DefaultSelector()
    for port in sys.argv[1:]:
        server = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
        server.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
        server.bind(("0.0.0.0", int(port)))
        server.listen(256)
        server.setblocking(False)
        selector.register(server, selectors.EVENT_READ)
    print("ready", flush=True)
    while True:
        for key, _ in selector.select():
            try:
                connection, _ = key.fileobj.accept()
                connection.close()
            except OSError:
                pass


def silent(ports):
    keep = []
    for port in ports:
        server = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
        server.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
        server.bind(("0.0.0.0", int(port)))
        server.listen(0)
        keep.append(server)
        for _ in range(3):  # fill the accept queue from inside
            filler = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
            filler.setblocking(False)
            try:
                filler.connect(("127.0.0.1", int(port)))
            except BlockingIOError:
                pass
            keep.append(filler)
    print("ready", flush=True)
    while True:
        signal.pause()


if __name__ == "__main__":
    main()
