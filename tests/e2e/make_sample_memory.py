#!/usr/bin/env python3
"""Builds 2886-byte memory files (.DAT) and 10-byte configuration files (.CFG) for the
end-to-end tests and the fuzz seeds: MemoryImage, make_config and a sample memory with a
few channels in every band (sample_image; radio=True gives another variant, with other
labels, another stamp and one more bank).
As a script: make_sample_memory.py OUT.DAT [--radio]
"""
import struct
import sys

RECORD = 26
RECORDS = 111
IMAGE_SIZE = RECORD * RECORDS  # 2886
HEADER = 110

FLAG_LOCKOUT = 0x10
FLAG_HAS_FREQ = 0x20
FLAG_SECURE = 0x40
MARK_CHANGED = 0x1000  # bit 12 of the Marks word (0x10 of its second byte)


class MemoryImage:
    """The channel memory as the program keeps it: 111 records of 26 bytes."""

    def __init__(self, data=None):
        if data is not None:
            if len(data) != IMAGE_SIZE:
                raise ValueError("a memory image is %d bytes, not %d" % (IMAGE_SIZE, len(data)))
            self.data = bytearray(data)
            return
        self.data = bytearray(IMAGE_SIZE)
        for k in range(100):
            self.data[k * RECORD] = FLAG_LOCKOUT
            self._put(k, 8, b" " * 16)
        for b in range(10):
            self._put(100 + b, 8, ("   BANK %d       " % ((b + 1) % 10)).encode())
        self.data[HEADER * RECORD] = 0x11
        self.set_marks(HEADER, 1)

    # Raw access.
    def _put(self, k, off, raw):
        base = k * RECORD + off
        self.data[base:base + len(raw)] = raw

    def _get(self, k, off, n):
        base = k * RECORD + off
        return bytes(self.data[base:base + n])

    def flags(self, k):
        return self.data[k * RECORD]

    def freq(self, k):
        return struct.unpack("<i", self._get(k, 4, 4))[0]

    def label(self, k):
        return self._get(k, 8, 16).decode("latin-1")

    def marks(self, k):
        return struct.unpack("<H", self._get(k, 24, 2))[0]

    def set_marks(self, k, value):
        self._put(k, 24, struct.pack("<H", value))

    # Channels, banks and the header.
    @staticmethod
    def index(bank, channel):
        return bank * 10 + channel

    def set_channel(self, bank, channel, mhz, label="", lockout=False, secure=False):
        k = self.index(bank, channel)
        flags = FLAG_HAS_FREQ | (FLAG_LOCKOUT if lockout else 0) | (FLAG_SECURE if secure else 0)
        self.data[k * RECORD] = flags
        self._put(k, 4, struct.pack("<i", int(round(mhz * 10000))))
        self._put(k, 8, label.ljust(16)[:16].encode("latin-1"))

    def set_bank_label(self, bank, label):
        self._put(100 + bank, 8, label.ljust(16)[:16].encode("latin-1"))

    def bank_label(self, bank):
        return self.label(100 + bank)

    @property
    def priority(self):
        return self.data[HEADER * RECORD]

    def set_priority(self, bank, channel):
        self.data[HEADER * RECORD] = ((bank + 1) << 4) | (channel + 1)

    @property
    def bank_mask(self):
        return self.marks(HEADER) & 0x3FF

    def set_banks(self, banks):
        """Enables exactly the given bank indexes (0..9), in BankMask and BankBits."""
        mask = 0
        for b in banks:
            mask |= 1 << b
        self.set_marks(HEADER, (self.marks(HEADER) & ~0x3FF) | mask)
        base = HEADER * RECORD
        self.data[base + 2] = ((mask & 0x0F) << 4) | ((mask >> 4) & 0x0F)
        self.data[base + 3] = (self.data[base + 3] & 0xCF) | ((mask >> 4) & 0x30)

    @property
    def stamp(self):
        return self._get(HEADER, 8, 16)

    def set_stamp(self, text):
        self._put(HEADER, 8, text.ljust(16)[:16].encode("latin-1"))

    def bytes(self):
        return bytes(self.data)

    def write(self, path):
        with open(path, "wb") as f:
            f.write(self.data)


def make_config(name="DEFAULT", baud_code=4, port_flags=0x10):
    """The 10-byte configuration record."""
    raw = name.encode("latin-1")[:8]
    return bytes([baud_code, port_flags]) + raw + b"\0" * (8 - len(raw))


# Channels of the sample: (bank, channel, MHz, label, lockout, secure).
SAMPLE_CHANNELS = [
    (0, 0, 146.52, "2M CALLING", False, False),
    (0, 1, 162.55, "NOAA WX 1", False, False),
    (0, 2, 155.475, "POLICE MUTUAL", False, True),
    (0, 3, 151.82, "MURS 1", True, False),
    (0, 4, 29.6, "10M FM CALLING", False, False),
    (0, 5, 52.525, "6M FM CALLING", False, False),
    (1, 0, 121.5, "AIR GUARD", False, False),
    (1, 1, 118.3, "TOWER", False, False),
    (1, 2, 124.35, "APPROACH", False, False),
    (1, 3, 135.975, "UNICOM HIGH", True, False),
    (2, 0, 462.5625, "FRS 1", False, False),
    (2, 1, 467.5625, "FRS 8", False, False),
    (2, 2, 446.0, "70CM CALLING", False, False),
    (2, 3, 406.125, "FEDERAL", False, True),
    (2, 4, 511.9875, "UHF TOP", False, False),
    (3, 0, 851.0125, "TRUNK CTRL", False, False),
    (3, 1, 806.0, "800 LOW EDGE", False, False),
    (3, 2, 869.0125, "800 NPSPAC", True, False),
    (3, 3, 935.5, "900 PAGING", False, False),
    (3, 4, 956.0, "900 TOP", False, False),
]
SAMPLE_BANKS = ["  VHF & HF FM", "  AIRBAND", "  UHF", "  800/900 MHZ"]


def sample_image(radio=False):
    img = MemoryImage()
    for bank, ch, mhz, label, lockout, secure in SAMPLE_CHANNELS:
        img.set_channel(bank, ch, mhz, label, lockout, secure)
    for bank, label in enumerate(SAMPLE_BANKS):
        img.set_bank_label(bank, label)
    img.set_banks([0, 1, 2])
    img.set_priority(0, 1)
    img.set_stamp("05MAR24 14:07:09")
    if radio:
        # What the radio holds: a few channels differ from the file on the PC.
        img.set_channel(0, 0, 146.94, "REPEATER OUT")
        img.set_channel(1, 4, 127.85, "ATIS")
        img.set_channel(4, 0, 453.2, "CITY OPS")
        img.set_bank_label(4, "  CITY")
        img.set_banks([0, 1, 3, 4])
        img.set_priority(1, 0)
        img.set_stamp("01JAN24 09:30:00")
    return img


def main(argv):
    args = [a for a in argv[1:] if not a.startswith("--")]
    if len(args) != 1:
        print("usage: make_sample_memory.py OUT.DAT [--radio]", file=sys.stderr)
        return 2
    sample_image(radio="--radio" in argv).write(args[0])
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
