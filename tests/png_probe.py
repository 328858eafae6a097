#!/usr/bin/env python3
"""Reads a PNG written by the game and checks pixels at points of the 480 x 800 logical screen.

usage: png_probe.py FILE CHECK...
  X,Y=#rrggbb   the pixel at logical point (X, Y), origin bottom left, has this colour (+-24)
  bars=#rrggbb  both letterbox bars (or the top and bottom ones) exist and have this colour
  varied        the picture is not a single colour
  turn=X,Y,W,H@X2,Y2,DEG
                the W x H box centred at (X, Y), turned DEG (90, 180 or 270) degrees
                anticlockwise about its centre, is what is drawn centred at (X2, Y2): every
                output pixel inside the box where the first is flat (not an edge) matches,
                and so does the ring of pixels just outside it
"""
import itertools, struct, sys, zlib

def read_png(path):
    data = open(path, "rb").read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise SystemExit(f"{path}: not a PNG")
    pos, idat, w = 8, b"", None
    while pos < len(data):
        n, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + n]
        if kind == b"IHDR":
            w, h, depth, ctype = struct.unpack(">IIBB", body[:10])
            if depth != 8 or ctype not in (2, 6):
                raise SystemExit(f"{path}: unsupported PNG kind {depth}/{ctype}")
            bpp = 4 if ctype == 6 else 3
        elif kind == b"IDAT":
            idat += body
        pos += 12 + n
    raw = zlib.decompress(idat)
    stride = w * bpp
    # Whole-row arithmetic for the filters a flat-coloured screen mostly gets (none, up, sub):
    # byte by byte in Python a phone-sized picture takes seconds to decode.
    low7 = int.from_bytes(b"\x7f" * stride, "little")
    high = int.from_bytes(b"\x80" * stride, "little")
    def add_rows(x, y):  # bytewise (x + y) & 255, without carries between bytes
        a, b = int.from_bytes(x, "little"), int.from_bytes(y, "little")
        return bytearray((((a & low7) + (b & low7)) ^ ((a ^ b) & high)).to_bytes(stride, "little"))
    mask = (255).__and__
    rows, prev, i = [], bytearray(stride), 0
    for _ in range(h):
        f = raw[i]; line = bytearray(raw[i + 1:i + 1 + stride]); i += 1 + stride
        if f == 2:
            line = add_rows(line, prev)
        elif f == 1:
            for c in range(bpp):
                line[c::bpp] = bytes(map(mask, itertools.accumulate(line[c::bpp])))
        elif f in (3, 4):
            for x in range(stride):
                a = line[x - bpp] if x >= bpp else 0
                b = prev[x]
                c = prev[x - bpp] if x >= bpp else 0
                if f == 3: line[x] = (line[x] + (a + b) // 2) & 255
                else:
                    p = a + b - c; pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                    line[x] = (line[x] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        elif f != 0:
            raise SystemExit(f"{path}: unknown PNG row filter {f}")
        rows.append(line); prev = line
    return w, h, bpp, rows

def main():
    path, checks = sys.argv[1], sys.argv[2:]
    w, h, bpp, rows = read_png(path)
    def px(x, y):
        r, i = rows[y], x * bpp
        return (r[i], r[i + 1], r[i + 2])
    scale = min(w / 480, h / 800)
    ox, oy = (w - 480 * scale) / 2, (h - 800 * scale) / 2
    hexc = lambda s: tuple(int(s[i:i + 2], 16) for i in (1, 3, 5))
    close = lambda a, b: abs(a[0] - b[0]) <= 24 and abs(a[1] - b[1]) <= 24 and abs(a[2] - b[2]) <= 24
    bad = 0
    for c in checks:
        if c == "varied":
            first = px(0, 0)
            if all(px(x, y) == first for y in range(0, h, 7) for x in range(0, w, 7)):
                print(f"FAIL: {path} is a single colour {first}"); bad += 1
        elif c.startswith("bars="):
            want = hexc(c[5:])
            if ox >= 4: spots = [(int(ox / 2), h // 2), (int(w - ox / 2), h // 2)]
            elif oy >= 4: spots = [(w // 2, int(oy / 2)), (w // 2, int(h - oy / 2))]
            else: print(f"FAIL: no letterbox bars in {w}x{h}"); bad += 1; continue
            for s in spots:
                if not close(px(*s), want): print(f"FAIL: bar at {s} is {px(*s)}, want {want}"); bad += 1
        elif c.startswith("turn="):
            src, dst = c[5:].split("@")
            x, y, bw, bh = map(float, src.split(",")); x2, y2, deg = map(float, dst.split(","))
            # each step of a quarter turn anticlockwise takes (dx, dy) to (-dy, dx)
            turns = int(deg) // 90 % 4
            def turned(dx, dy):
                for _ in range(turns): dx, dy = -dy, dx
                return dx, dy
            at = lambda lx, ly: (min(w - 1, int(ox + lx * scale)), min(h - 1, int(oy + (800 - ly) * scale)))
            def flat(lx, ly):  # the same colour as its four neighbours a logical pixel away
                p = px(*at(lx, ly))
                return (close(p, px(*at(lx + 1, ly))) and close(p, px(*at(lx - 1, ly)))
                        and close(p, px(*at(lx, ly + 1))) and close(p, px(*at(lx, ly - 1))))
            # offsets of output pixel centres from the box's centre, one pixel beyond its edges
            cols, rows_ = int(bw * scale) + 2, int(bh * scale) + 2
            n = wrong = 0
            for j in range(rows_):
                ly = -bh / 2 + (j - 0.5) / scale
                for i in range(cols):
                    lx = -bw / 2 + (i - 0.5) / scale
                    ring = i in (0, cols - 1) or j in (0, rows_ - 1)  # just outside: the backdrop on both
                    if not ring and not flat(x + lx, y + ly): continue
                    n += 1
                    tx, ty = turned(lx, ly)
                    a, b = px(*at(x + lx, y + ly)), px(*at(x2 + tx, y2 + ty))
                    if not close(a, b):
                        if wrong < 3: print(f"FAIL: ({x + lx:g},{y + ly:g}) is {a} but ({x2 + tx:g},{y2 + ty:g}) turned by {deg:g} is {b}")
                        wrong += 1
            if wrong or n == 0: print(f"FAIL: {c}: {wrong} of {n} pixels differ"); bad += 1
        else:
            at, want = c.split("="); x, y = map(float, at.split(",")); want = hexc(want)
            sx = min(w - 1, int(ox + x * scale)); sy = min(h - 1, int(oy + (800 - y) * scale))
            got = px(sx, sy)
            if not close(got, want): print(f"FAIL: ({x:g},{y:g}) -> pixel ({sx},{sy}) is {got}, want {want}"); bad += 1
    print(f"{path}: {w}x{h}, {len(checks) - bad}/{len(checks)} checks hold")
    sys.exit(1 if bad else 0)

main()
