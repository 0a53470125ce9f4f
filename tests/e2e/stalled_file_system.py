#!/usr/bin/python3
"""A file system whose root folder can be looked at but never listed: every
listing of it waits for good, as on a network share that stopped answering.
Usage: stalled_file_system.py MOUNT_POINT (stays in the foreground)."""
import errno
import stat
import sys
import threading
import time

from fusepy import FUSE, FuseOSError, Operations


class Stalled(Operations):
    def __init__(self):
        self.now = time.time()
        self.never = threading.Event()

    def getattr(self, path, fh=None):
        if path != "/":
            raise FuseOSError(errno.ENOENT)
        return {"st_mode": stat.S_IFDIR | 0o755, "st_nlink": 2, "st_ctime": self.now,
                "st_mtime": self.now, "st_atime": self.now}

    def readdir(self, path, fh):
        self.never.wait()
        return [".", ".."]


if __name__ == "__main__":
    FUSE(Stalled(), sys.argv[1], foreground=True, nothreads=False)
