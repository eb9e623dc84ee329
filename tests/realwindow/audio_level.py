#!/usr/bin/env python3
"""Peak level of SDL disk audio (16-bit stereo at 44100 Hz) between two times.

usage: audio_level.py FILE FROM_BYTE SECONDS_FROM SECONDS_TO
Prints the peak sample value (0..32768) of the frames from FROM_BYTE + SECONDS_FROM to
FROM_BYTE + SECONDS_TO (the end of the file at most).
"""
import array
import sys

path, start, t0, t1 = sys.argv[1], int(sys.argv[2]), float(sys.argv[3]), float(sys.argv[4])
frame = 4
begin = start + int(t0 * 44100) * frame
end = start + int(t1 * 44100) * frame
with open(path, "rb") as f:
    f.seek(begin)
    data = f.read(max(0, end - begin))
data = data[: len(data) // 2 * 2]
samples = array.array("h", data)
print(max((abs(s) for s in samples), default=0))
