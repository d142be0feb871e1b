#!/usr/bin/env python3
"""Rewrites the MPEG-4 Part 2 video of an AVI file as older encoders stored B-frames: packed.

Usage: pack_bframes.py <in.avi> <out.avi>

Each reference picture that B-frames follow shares its chunk with the first of them, the other
B-frames keep a chunk each, and a not-coded picture (an N-VOP) fills the chunk left over, so that
every chunk gives one picture with no decoder delay. The video carries the user data that tells a
decoder so. The other chunks are kept as they are; the index is written again.
"""
import struct
import sys

VOP = b"\x00\x00\x01\xb6"
PACKED_USER_DATA = b"\x00\x00\x01\xb2DivX503b1393p"
KEY_FRAME = 0x10


class Bits:
    def __init__(self, data):
        self.data, self.pos = data, 0

    def read(self, n):
        value = 0
        for _ in range(n):
            value = value << 1 | (self.data[self.pos >> 3] >> (7 - (self.pos & 7))) & 1
            self.pos += 1
        return value


def time_increment_bits(stream):
    """The width of vop_time_increment, from the first video object layer header."""
    for start in range(len(stream) - 4):
        if stream[start:start + 3] == b"\x00\x00\x01" and 0x20 <= stream[start + 3] <= 0x2F:
            bits = Bits(stream[start + 4:start + 40])
            bits.read(1 + 8)
            verid = 1
            if bits.read(1):
                verid = bits.read(4)
                bits.read(3)
            if bits.read(4) == 15:
                bits.read(16)
            if bits.read(1):
                bits.read(3)
                if bits.read(1):
                    bits.read(79)
            if bits.read(2) == 3 and verid != 1:
                bits.read(4)
            bits.read(1)
            resolution = bits.read(16)
            return max(1, (resolution - 1).bit_length())
    raise SystemExit("pack_bframes: no video object layer header")


def vop_type(chunk):
    at = chunk.find(VOP)
    return chunk[at + 4] >> 6 if at >= 0 else None


def not_coded_after(chunk, increment_bits):
    """A not-coded P picture at the time of the reference picture in chunk."""
    bits = Bits(chunk[chunk.find(VOP) + 4:])
    bits.read(2)
    while bits.read(1):
        pass
    bits.read(1)
    increment = bits.read(increment_bits)
    text = "01" + "0" + "1" + format(increment, "0%db" % increment_bits) + "1" + "0" + "0"
    text += "1" * (-len(text) % 8)
    return VOP + int(text, 2).to_bytes(len(text) // 8, "big")


def packed(chunks, increment_bits):
    out, i = [], 0
    while i < len(chunks):
        chunk = chunks[i]
        if vop_type(chunk) in (0, 1) and i + 1 < len(chunks) and vop_type(chunks[i + 1]) == 2:
            out.append(chunk + chunks[i + 1])
            i += 2
            while i < len(chunks) and vop_type(chunks[i]) == 2:
                out.append(chunks[i])
                i += 1
            out.append(not_coded_after(chunk, increment_bits))
        else:
            out.append(chunk)
            i += 1
    for n, chunk in enumerate(out):
        if vop_type(chunk) == 0:
            at = chunk.find(VOP)
            out[n] = chunk[:at] + PACKED_USER_DATA + chunk[at:]
    return out


def main(source, target):
    data = open(source, "rb").read()
    movi = data.find(b"LIST", 12)
    while data[movi + 8:movi + 12] != b"movi":
        movi += 8 + struct.unpack("<I", data[movi + 4:movi + 8])[0]
        movi += movi & 1
    end = movi + 8 + struct.unpack("<I", data[movi + 4:movi + 8])[0]
    chunks, pos = [], movi + 12
    while pos < end:
        fourcc, size = data[pos:pos + 4], struct.unpack("<I", data[pos + 4:pos + 8])[0]
        chunks.append([fourcc, data[pos + 8:pos + 8 + size]])
        pos += 8 + size + (size & 1)
    video = [c for c in chunks if c[0][2:] in (b"dc", b"db")]
    stream = b"".join(c[1] for c in video)
    for chunk, payload in zip(video, packed([c[1] for c in video], time_increment_bits(stream))):
        chunk[1] = payload

    body, index = bytearray(b"movi"), bytearray()
    for fourcc, payload in chunks:
        flags = KEY_FRAME if fourcc[2:] in (b"wb",) or vop_type(payload) == 0 else 0
        index += fourcc + struct.pack("<III", flags, len(body), len(payload))
        body += fourcc + struct.pack("<I", len(payload)) + payload + b"\x00" * (len(payload) & 1)
    riff = bytearray(data[12:movi]) + b"LIST" + struct.pack("<I", len(body)) + body
    riff += b"idx1" + struct.pack("<I", len(index)) + index
    with open(target, "wb") as out:
        out.write(b"RIFF" + struct.pack("<I", len(riff) + 4) + b"AVI " + riff)


if __name__ == "__main__":
    if len(sys.argv) != 3:
        raise SystemExit(__doc__)
    main(sys.argv[1], sys.argv[2])
