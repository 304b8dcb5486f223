#!/usr/bin/python3
"""lnk_target.py FILE.lnk: prints the target path of a Windows shortcut (a Shell Link file).

Reads the LinkInfo structure of the published Shell Link format: the local base path (its
Unicode form where the header carries one, else the ANSI form) followed by the common path
suffix. Exits with status 1 and a message when the file is not a shortcut or names no local
target, so a broken Start-menu entry is never taken for a good one."""
import struct
import sys

HEADER_SIZE = 0x4C
HAS_TARGET_ID_LIST = 0x1
HAS_LINK_INFO = 0x2
VOLUME_ID_AND_LOCAL_BASE_PATH = 0x1


def c_string(data, pos, wide):
    if wide:
        end = pos
        while data[end:end + 2] != b"\0\0":
            end += 2
        return data[pos:end].decode("utf-16-le")
    end = data.index(b"\0", pos)
    return data[pos:end].decode("cp1252")


def target(data):
    if len(data) < HEADER_SIZE or struct.unpack_from("<I", data, 0)[0] != HEADER_SIZE:
        raise ValueError("no es un acceso directo de Windows")
    flags = struct.unpack_from("<I", data, 0x14)[0]
    pos = HEADER_SIZE
    if flags & HAS_TARGET_ID_LIST:
        pos += 2 + struct.unpack_from("<H", data, pos)[0]
    if not flags & HAS_LINK_INFO:
        raise ValueError("el acceso directo no guarda la ruta de su destino")
    (_, header_size, info_flags, _, base_offset, _, suffix_offset) = struct.unpack_from("<7I", data, pos)
    if not info_flags & VOLUME_ID_AND_LOCAL_BASE_PATH:
        raise ValueError("el destino no está en un disco local")
    if header_size >= 0x24:
        base_w, suffix_w = struct.unpack_from("<2I", data, pos + 0x1C)
        return c_string(data, pos + base_w, True) + c_string(data, pos + suffix_w, True)
    return c_string(data, pos + base_offset, False) + c_string(data, pos + suffix_offset, False)


if __name__ == "__main__":
    try:
        with open(sys.argv[1], "rb") as f:
            print(target(f.read()))
    except (OSError, ValueError, struct.error, IndexError) as e:
        sys.exit(f"{sys.argv[1]}: {e}")
