#!/usr/bin/env python3
"""Writes the small seed inputs of the fuzz targets into fuzz/seeds/<target>/."""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "tests", "e2e"))
import make_sample_memory as dat  # noqa: E402


def pack_label(text):
    c = [ord(x) & 0x7F for x in text.ljust(16)[:16]]
    out = []
    for k in range(2):
        e = c[8 * k + 7]
        out += [((c[8 * k + j] << 1) & 0xFF) | ((e >> (6 - j)) & 1) for j in range(7)]
    return bytes(out)


def encode_freq(f):
    for limit, code in [(540050, 0x01), (1360000, 0x03), (1740050, 0x04), (5120050, 0x08),
                        (16492375, 0x0C)]:
        if f < limit:
            break
    group = (code >> 2) & 3
    if group == 0:
        n = (f + 108500) // 50
    elif group == 1:
        n = (f - 108500) // 50
    elif group == 2:
        n = (f - 108500) // 125
    else:
        n = (f - 108500) // 250
        if (f // 125) % 2:
            code |= 0x10
            n += 1
    return bytes([code, (n >> 8) & 0xFF, n & 0xFF])


def radio_answers(img):
    """The 111 answers of a receive, in the order the program asks for them."""
    d = img.data
    h = 110 * 26
    out = bytes([d[h], d[h + 1], d[h + 2], d[h + 3]]) + pack_label(img.stamp.decode("latin-1"))
    for k in list(range(100)) + list(range(100, 110)):
        has = img.flags(k) & dat.FLAG_HAS_FREQ
        out += bytes([img.flags(k)]) + (encode_freq(img.freq(k)) if has else b"\x01\x00\x00")
        out += pack_label(img.label(k))
    return out


def write(target, name, raw):
    d = os.path.join(HERE, "seeds", target)
    os.makedirs(d, exist_ok=True)
    with open(os.path.join(d, name), "wb") as f:
        f.write(raw)


def main():
    sample = dat.sample_image()
    write("fuzz_memory_file", "sample.dat", sample.bytes())
    write("fuzz_memory_file", "defaults.dat", dat.MemoryImage().bytes())
    write("fuzz_config_file", "default.cfg", dat.make_config())
    write("fuzz_config_file", "com2_lf.cfg", dat.make_config("RADIO2", 4, 0x21))
    write("fuzz_config_file", "short.cfg", dat.make_config()[:9])
    radio = dat.sample_image(radio=True)
    write("fuzz_radio_answers", "receive.bin", b"\x00" + radio_answers(radio))
    write("fuzz_radio_answers", "bad_echo.bin", b"\xC5" + radio_answers(radio)[:90])
    keys = b"146.52\r\rHELLO\x80\x97\x98\t\x85\x9d\xa0\x99\x81\x95\x8d\x94\x9b" \
           b"\x84\x9c\x9c\x8a\x8a\xf0\xf0\x8c\x1b"
    write("fuzz_keys", "tour.bin", keys)
    for name, reads in key_decoder_seeds():
        write("fuzz_key_decoder", name, b"".join(reads))


def read(raw, pause=0):
    """One read of the key decoder's input: pause 0..6 (0 ms .. 1001 ms), 7 a mode switch."""
    out = b""
    while True:
        part, raw = raw[:31], raw[31:]
        out += bytes([(pause << 5) | len(part)]) + part
        if not raw:
            return out
        pause = 0


def key_decoder_seeds():
    kitty = bytes([7 << 5])  # the kitty mode on (no bytes read)
    return [
        ("xterm.bin", [read(b"\x1bOP\x1b[15~\x1b[1;5A\x1b[Z\x1b[2~\x1b[H"),
                       read(b"\x1b"), read(b"[A", 1), read(b"\x1b", 4), read(b"a")]),
        ("vt220_rxvt_console.bin", [read(b"\x1b[1~\x1b[4~\x1b[11~\x1b[a\x1b[7$\x1b\x1b[A"),
                                    read(b"\x1b[[A\x1b[[E\x1bx\xe9\xc3\xa9")]),
        ("paste.bin", [read(b"\x1b[200~Ab\r\n1\x1b[A"), read(b"\x1b[20"), read(b"1~x", 2),
                       read(b"\x1b[200~lost", 0), read(b"", 6)]),
        ("kitty.bin", [read(b"\x1bP1$r2 q\x1b\\\x1b[?0u\x1b[?62;22c"), kitty,
                       read(b"\x1b[57443;3u\x1b[97;3u\x1b[97;3:3u\x1b[57443;1:3u"),
                       read(b"\x1b[99;5u\x1b[O\x1b[13u\x1b[27u")]),
    ]


if __name__ == "__main__":
    main()
