#!/usr/bin/python3
"""A network link with delay given in user space (this kernel has no netem qdisc): two TAP
devices, one in this process's network namespace and one in another, joined by this process,
which hands every frame to the other side after a delay drawn between LOW and HIGH ms.

  delaylink.py HERE_NAME THERE_NAMESPACE THERE_NAME LOW_MS HIGH_MS

Prints "ready" once both devices exist; they vanish with the process.
"""
import ctypes
import fcntl
import heapq
import os
import random
import select
import signal
import struct
import sys
import time

TUNSETIFF = 0x400454CA
IFF_TAP = 0x0002
IFF_NO_PI = 0x1000
CLONE_NEWNET = 0x40000000


def open_tap(name):
    fd = os.open("/dev/net/tun", os.O_RDWR | os.O_NONBLOCK)
    fcntl.ioctl(fd, TUNSETIFF, struct.pack("16sH", name.encode(), IFF_TAP | IFF_NO_PI))
    return fd


def enter_namespace(name):
    libc = ctypes.CDLL(None, use_errno=True)
    fd = os.open("/run/netns/" + name, os.O_RDONLY)
    try:
        if libc.setns(fd, CLONE_NEWNET) != 0:
            raise OSError(ctypes.get_errno(), "setns " + name)
    finally:
        os.close(fd)


def main():
    here_name, there_ns, there_name, low, high = sys.argv[1:6]
    low, high = float(low) / 1000.0, float(high) / 1000.0
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(0))
    here = open_tap(here_name)
    enter_namespace(there_ns)
    there = open_tap(there_name)
    other = {here: there, there: here}
    print("ready", flush=True)
    pending = []  # (due, sequence, destination, frame)
    sequence = 0
    while True:
        timeout = max(0.0, pending[0][0] - time.monotonic()) if pending else None
        readable, _, _ = select.select([here, there], [], [], timeout)
        now = time.monotonic()
        for fd in readable:
            while True:
                try:
                    frame = os.read(fd, 65536)
                except BlockingIOError:
                    break
                heapq.heappush(pending, (now + random.uniform(low, high), sequence, other[fd], frame))
                sequence += 1
        now = time.monotonic()
        while pending and pending[0][0] <= now:
            _, _, destination, frame = heapq.heappop(pending)
            try:
                os.write(destination, frame)
            except OSError:
                pass  # device down or full: the frame is lost, as on a real link


if __name__ == "__main__":
    main()
