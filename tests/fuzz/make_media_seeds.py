#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Writes the small seed files of the BMP and WAV harnesses into bmp/ and wav/ beside this
script: one file for each stored form the readers take. Run again only to change them."""
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))


def bmp(width, height, bits, rows, palette=(), compression=0, masks=(), info=40):
    """A BMP with the given header size; rows are the stored bytes, stream or padded rows."""
    extra = b"".join(struct.pack("<I", m) for m in masks) if info == 40 else b""
    pal = b"".join(struct.pack("<BBBB", b, g, r, 0) for r, g, b in palette)
    if info == 12:
        pal = b"".join(struct.pack("<BBB", b, g, r) for r, g, b in palette)
        header = struct.pack("<IHHHH", 12, width, height, 1, bits)
    else:
        header = struct.pack("<IiiHHIIiiII", info, width, height, 1, bits, compression, len(rows), 2835, 2835,
                             len(palette), 0)
        if info > 40:
            header += b"".join(struct.pack("<I", m) for m in (list(masks) + [0, 0, 0, 0])[:4])
            header = header.ljust(info, b"\0")
    offset = 14 + len(header) + len(extra) + len(pal)
    return b"BM" + struct.pack("<IHHI", offset + len(rows), 0, 0, offset) + header + extra + pal + rows


def wav(fmt_tag, channels, rate, bits, align, data, extra=b""):
    fmt = struct.pack("<HHIIHH", fmt_tag, channels, rate, rate * align, align, bits) + extra
    body = b"WAVE" + b"fmt " + struct.pack("<I", len(fmt)) + fmt + b"data" + struct.pack("<I", len(data)) + data
    return b"RIFF" + struct.pack("<I", len(body)) + body


def write(folder, name, content):
    os.makedirs(os.path.join(HERE, folder), exist_ok=True)
    with open(os.path.join(HERE, folder, name), "wb") as f:
        f.write(content)


colours = [(0, 0, 0), (255, 0, 0), (0, 255, 0), (0, 0, 255)]
write("bmp", "rgb24.bmp", bmp(3, 2, 24, bytes(range(1, 10)) + b"\0\0\0" + bytes(range(10, 19)) + b"\0\0\0"))
write("bmp", "rgb24_top_down.bmp", bmp(3, -2, 24, bytes(24)))
write("bmp", "rgb32.bmp", bmp(2, 2, 32, bytes(range(16))))
write("bmp", "core24.bmp", bmp(2, 2, 24, bytes(16), info=12))
write("bmp", "core1.bmp", bmp(8, 2, 1, b"\xa5\0\0\0\x5a\0\0\0", colours[:2], info=12))
write("bmp", "pal1.bmp", bmp(8, 2, 1, b"\xa5\0\0\0\x5a\0\0\0", colours[:2]))
write("bmp", "pal4.bmp", bmp(4, 2, 4, b"\x01\x23\0\0\x32\x10\0\0", colours))
write("bmp", "pal8.bmp", bmp(4, 2, 8, bytes([0, 1, 2, 3, 3, 2, 1, 9]), colours))
write("bmp", "rle8.bmp", bmp(4, 2, 8, bytes([3, 1, 0, 0, 0, 3, 1, 2, 3, 0, 0, 2, 1, 0, 0, 1]), colours, 1))
write("bmp", "rle4.bmp", bmp(4, 2, 4, bytes([3, 0x12, 0, 0, 0, 4, 0x30, 0x21, 0, 1]), colours, 2))
write("bmp", "bitfields565.bmp", bmp(2, 2, 16, bytes([0, 0xf8, 0xe0, 0x07, 0x1f, 0, 0xff, 0xff]), (),
                                     3, (0xf800, 0x07e0, 0x001f)))
write("bmp", "rgb555.bmp", bmp(2, 2, 16, bytes([0, 0x7c, 0xe0, 0x03, 0x1f, 0, 0xff, 0x7f])))
write("bmp", "bitfields32_v5.bmp", bmp(2, 1, 32, bytes(range(8)), (), 3, (0xff0000, 0xff00, 0xff), info=124))

write("wav", "pcm8_mono.wav", wav(1, 1, 11025, 8, 1, bytes(range(0, 256, 8))))
write("wav", "pcm16_stereo.wav", wav(1, 2, 44100, 16, 4, bytes(64)))
write("wav", "pcm24.wav", wav(1, 1, 48000, 24, 3, bytes(48)))
write("wav", "float32.wav", wav(3, 1, 22050, 32, 4, struct.pack("<8f", 0, 0.5, 1, -1, 0.25, -0.5, 0.75, 0)))
write("wav", "extensible16.wav", wav(0xfffe, 1, 22050, 16, 2, bytes(32),
                                     struct.pack("<HHIH", 22, 16, 4, 1) +
                                     bytes([0, 0, 0, 0, 0x10, 0, 0x80, 0, 0, 0xaa, 0, 0x38, 0x9b, 0x71])))
write("wav", "ima_adpcm.wav", wav(0x11, 1, 22050, 4, 36, bytes(72), struct.pack("<HH", 2, 65)))
write("wav", "ms_adpcm.wav", wav(2, 1, 22050, 4, 39, (bytes([0, 16, 0]) + bytes(36)) * 2,
                                 struct.pack("<HHH14h", 32, 66, 7, 256, 0, 512, -256, 0, 0, 192, 64, 240, 0,
                                             460, -208, 392, -232)))
