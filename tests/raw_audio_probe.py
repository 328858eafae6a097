#!/usr/bin/env python3
"""Checks what the game sent to SDL's disk audio driver (16-bit stereo, native order):
raw_audio_probe.py FILE MIN_PEAK   -- sound came out, at least MIN_PEAK loud, the same on both sides
(the game's sounds are mono), and not clipped flat."""
import struct
import sys

path, min_peak = sys.argv[1], int(sys.argv[2])
data = open(path, "rb").read()
n = len(data) // 4
if n == 0:
    sys.exit(f"{path}: no sound frames written")
samples = struct.unpack(f"={2 * n}h", data[: 4 * n])
left, right = samples[0::2], samples[1::2]
peak = max(abs(s) for s in left)
problems = []
if peak < min_peak:
    problems.append(f"peak {peak} is below {min_peak}: the sound did not come out")
if left != right:
    i = next(i for i in range(n) if left[i] != right[i])
    problems.append(f"frame {i}: left {left[i]} and right {right[i]} differ")
flat = sum(1 for s in left if abs(s) >= 32767)
if flat > n // 100:
    problems.append(f"{flat} of {n} frames clipped")
if problems:
    sys.exit(path + ": " + "; ".join(problems))
print(f"{path}: {n} frames, peak {peak}")
