#!/usr/bin/env python3
"""Writes the committed seed corpus of both fuzz targets into fuzz/corpus/.

The seeds are small call sequences (kel_fuzz_plugins) and header-plus-bytes
inputs (kel_fuzz_engine) over the texts where Shift-JIS search and cutting
go wrong most easily: ASCII letters of both cases, '@' and 0x5C (second bytes
of common double-byte characters), half-width katakana, double-byte
characters whose second byte is a letter, lone lead bytes (also as the last
byte), and the bytes 0x80, 0xA0 and 0xFD-0xFF that are never lead bytes.
The encodings follow the input formats described at the top of
plugin_fuzzer.cpp and engine_fuzzer.cpp. Run it again after changing either.
"""
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))

# ---- Texts ---------------------------------------------------------------------

IDEOGRAPHIC_SPACE = b"\x81\x40"
NIHONGO_TEXT = b"\x93\xfa\x96\x7b\x8c\xea\x83\x65\x83\x4c\x83\x58\x83\x67"  # 日本語テキスト
HYOU = b"\x95\x5c"          # 表: second byte 0x5C
SO = b"\x83\x5c"            # ソ: second byte 0x5C
A_KATA = b"\x83\x41"        # ア: second byte 'A'
DI_KATA = b"\x83\x61"       # ヂ: second byte 'a'
SMALL_I = b"\x83\x42"       # ィ: second byte 'B'
SMALL_TSU = b"\x83\x62"     # ッ: second byte 'b'
HALF_KATA = b"\xb1\xb2\xb3"  # ｱｲｳ
FULL_A = b"\x82\x60"        # Ａ
FULL_SMALL_A = b"\x82\x81"  # ａ
HIGH_NON_LEAD = b"\x80\xa0\xfd\xfe\xff"

# ---- kel_fuzz_plugins: call sequences ------------------------------------------

# Method bytes, in the order the plug-ins register their methods.
CHECK_TYPE, IN_STR, START_IN_STR, IN_STR_B, START_IN_STR_B, MID, MID_B, LEN_MID, LEN_MID_B = range(9)
TEXT_CHECK_TYPE, LEN, IN_STR_REV, START_IN_STR_REV, NEXT_IN_STR_B, CUT_B, REPLACE_ALL = range(9, 16)
TYPES = [0, 1, 2, -1, 65536, 65537, 65538, -65536, 32767, -32768, 0x18000]


def null():
    return b"\x00"


def empty():
    return b"\x01"


def text(data):
    return bytes([2, len(data)]) + data if len(data) < 16 else bytes([3, len(data)]) + data


def pooled(index):
    return bytes([4, index])


def sliced(index, offset, length):
    return bytes([5, index, offset, length])


def flipped(index, offset, length, mask):
    return bytes([6, index, offset, length, mask])


def repeated(unit, count):
    # The fuzzer reads a unit of 1-8 bytes repeated 1-64 times.
    assert 1 <= len(unit) <= 8 and 1 <= count <= 64
    return bytes([7, len(unit) - 1]) + unit + bytes([count - 1])


# Position selectors.
ZERO, ONE, MINUS_ONE, BYTES, BYTES_PLUS_ONE, CHARS, CHARS_PLUS_ONE, MIN, MAX, TWO, BYTES_MINUS_ONE = (
    bytes([selector]) for selector in range(11))
MIN_PLUS_ONE, MAX_MINUS_ONE, CHARS_MINUS_ONE = bytes([13]), bytes([14]), bytes([15])


def small(value):
    return bytes([11, value & 0xFF])


def raw(value):
    return bytes([12]) + struct.pack("<i", value)


def check_type(value, method=CHECK_TYPE):
    if value in TYPES:
        return bytes([method, TYPES.index(value)])
    return bytes([method, 11]) + struct.pack("<i", value)


def text_check_type(value):
    return check_type(value, TEXT_CHECK_TYPE)


def call(method, *arguments):
    """One call: the method byte, then its texts and positions in the order the fuzzer reads them
    (Source, find, replacement, Start, Length)."""
    return bytes([method]) + b"".join(arguments)


def every_check_type(calls):
    out = b""
    for value in (0, 2, 1, -1, 65536, 65537):
        out += check_type(value) + calls
    return out + check_type(0)


def every_text_check_type(calls):
    out = b""
    for value in (0, 2, 1, -1, 65536, 65537):
        out += text_check_type(value) + calls
    return out + text_check_type(0)


SIX = b"ab\x82\xa0cd"
PATH = b"C:\\" + HYOU + b"\\a.txt"  # C:\表\a.txt
POSITIONS = (ZERO, ONE, MINUS_ONE, BYTES, BYTES_PLUS_ONE, CHARS, CHARS_PLUS_ONE, MIN, MAX, TWO, BYTES_MINUS_ONE,
             MIN_PLUS_ONE, MAX_MINUS_ONE, CHARS_MINUS_ONE, raw(-2))

PLUGIN_SEEDS = {
    # "@@" and friends behind a double-byte character whose second byte they repeat.
    "second-byte-finds": every_check_type(
        call(IN_STR, text(IDEOGRAPHIC_SPACE + b"@"), text(b"@@"))
        + call(IN_STR, text(IDEOGRAPHIC_SPACE + b"@"), text(b"@"))
        + call(IN_STR, text(HYOU + b"\\"), text(b"\\\\"))
        + call(IN_STR, text(SO + b"\\x"), text(b"\\x"))
        + call(IN_STR, text(b"\x82\xb1\xb1"), text(b"\xb1\xb1"))
        + call(IN_STR, text(b"\x82\x82\xa0"), text(b"\x82\xa0"))
        + call(START_IN_STR, text(b"\x81\x40\x40\x40"), text(b"\x40"), TWO)),
    # Case folding that must not join two different double-byte characters.
    "letter-second-bytes": every_check_type(
        call(IN_STR, text(SMALL_I + b"B"), text(SMALL_TSU + b"b"))
        + call(IN_STR, text(b"a" + DI_KATA), text(b"A" + A_KATA))
        + call(IN_STR, text(b"A\x82\x41"), text(b"a\x82\x61"))
        + call(IN_STR, text(b"A\x82\x61"), text(b"a\x82\x61"))
        + call(IN_STR, text(b"xA\x82\x41A\x82\x61"), text(b"a\x82\x61"))
        + call(IN_STR, text(b"\x82\x41B"), text(b"\x82\x61b"))
        + call(IN_STR, text(b"a" + A_KATA), text(b"A" + A_KATA))
        + call(IN_STR, text(DI_KATA + b"A"), text(b"a"))),
    # Lead bytes standing alone: before a byte that is no trail byte, and last.
    "lone-lead-bytes": every_check_type(
        call(IN_STR, text(b"abc\x82"), text(b"\x82"))
        + call(IN_STR, text(b"A\x82\xa0"), text(b"a\x82"))
        + call(IN_STR, text(b"x\x82\xa0a\x82"), text(b"a\x82"))
        + call(IN_STR, text(b"\x82\x20\x40"), text(b" @"))
        + call(START_IN_STR, text(b"\x82\x7f\x82\x3f\x82\xfd\x82"), text(b"\x82"), CHARS)
        + call(MID, text(b"\x82"), ONE) + call(MID, text(b"\x82"), TWO) + call(LEN_MID, text(b"\x82\x20x"), TWO, ONE)
        + call(LEN_MID, text(b"ab\x82"), CHARS, MAX)),
    # Bytes that are never lead bytes, half-width katakana, full-width letters.
    "high-bytes": every_check_type(
        call(IN_STR, text(HIGH_NON_LEAD + b"aA" + HALF_KATA), text(b"\xa0"))
        + call(IN_STR, text(HIGH_NON_LEAD + HALF_KATA), text(b"\xfd\xfe"))
        + call(START_IN_STR, text(HALF_KATA + FULL_A + FULL_SMALL_A + b"a"), text(b"A"), CHARS)
        + call(IN_STR, text(FULL_A + FULL_SMALL_A), text(b"\x60"))
        + call(IN_STR_B, pooled(0), sliced(0, 1, 2))
        + call(MID, pooled(1), CHARS) + call(MID_B, pooled(2), BYTES) + call(LEN_MID_B, pooled(3), BYTES, MAX)),
    # Finds cut out of the source they are looked for in, some with their case flipped.
    "slices": every_check_type(
        call(START_IN_STR, text(b"Hello " + NIHONGO_TEXT + b" World"), sliced(0, 6, 4), ONE)
        + call(START_IN_STR, pooled(0), sliced(0, 7, 2), ONE)
        + call(START_IN_STR, pooled(0), flipped(0, 0, 5, 0x15), TWO)
        + call(START_IN_STR, pooled(0), flipped(0, 20, 5, 0xFF), CHARS_MINUS_ONE)
        + call(START_IN_STR_B, pooled(0), sliced(0, 7, 2), BYTES)
        + call(IN_STR, pooled(0), pooled(0))),
    # Long texts: runs of ASCII that the walks pass eight bytes at a time, and long skips. A
    # repeated text is read as a plain one while no text has been read, so one comes first.
    "long-texts": every_check_type(
        call(IN_STR_B, text(b"abc"), text(b"b"))
        + call(IN_STR, repeated(b"abcdefgh", 40), text(b"HA"))
        + call(START_IN_STR, repeated(b"abc" + IDEOGRAPHIC_SPACE + b"@", 50), text(b"@a"), small(20))
        + call(MID, repeated(b"x" + NIHONGO_TEXT[:6], 40), small(77))
        + call(LEN_MID, repeated(b"012345" + A_KATA, 30), raw(100), raw(50))
        + call(IN_STR_B, repeated(b"\xff\xfe\xfd\x80", 64), text(b"\x80\xff"))),
    # Starts and lengths at every value where the answers change, and the extremes.
    "positions-search": b"".join(
        call(START_IN_STR, text(SIX), text(b"c"), selector)
        + call(START_IN_STR, text(SIX), text(b"\x82\xa0"), selector)
        + call(START_IN_STR_B, text(SIX), text(b"\xa0c"), selector)
        for selector in POSITIONS),
    "positions-substring": b"".join(
        call(MID, text(SIX), selector) + call(MID_B, text(SIX), selector)
        + call(LEN_MID, text(SIX), selector, MAX) + call(LEN_MID_B, text(SIX), TWO, selector)
        for selector in POSITIONS),
    # Null and empty handles in every place, around a one-call check type.
    "null-and-empty": b"".join(
        check_type(1) + first + call(IN_STR, text(b"ABC"), text(b"b"))
        for first in (call(IN_STR, null(), text(b"a")), call(IN_STR, text(b"a"), null()),
                      call(IN_STR, empty(), text(b"a")), call(IN_STR, text(b"a"), empty()),
                      call(START_IN_STR, text(b"abc"), text(b"a"), ZERO),
                      call(START_IN_STR, text(b"abc"), text(b"a"), MAX), call(IN_STR_B, null(), null()),
                      call(START_IN_STR_B, empty(), empty(), ONE), call(MID, null(), ONE),
                      call(LEN_MID, empty(), ONE, ONE), call(MID_B, null(), ZERO), call(LEN_MID_B, null(), ONE, MAX))),
    # The text plug-in: the last match, the next one from a byte, whole characters by bytes.
    "text-searches": every_text_check_type(
        call(IN_STR_REV, text(PATH), text(b"\\"))
        + call(START_IN_STR_REV, text(PATH), text(b"\\"), small(4))
        + call(NEXT_IN_STR_B, text(PATH), text(b"\\"), small(5))
        + call(IN_STR_REV, text(PATH), text(b".TXT"))
        + call(NEXT_IN_STR_B, text(NIHONGO_TEXT + NIHONGO_TEXT[:4]), text(NIHONGO_TEXT[:4]), TWO)
        + call(START_IN_STR_REV, text(NIHONGO_TEXT + NIHONGO_TEXT[:4]), text(NIHONGO_TEXT[:4]), small(7))
        + call(IN_STR_REV, text(b"a" + A_KATA), text(b"A"))
        + call(START_IN_STR_REV, text(b"aaa"), text(b"aa"), TWO)
        + call(IN_STR_REV, text(b"xA\x82\x41A\x82\x61"), text(b"a\x82\x61"))
        + call(LEN, text(PATH)) + check_type(2) + call(IN_STR, text(b"ABC"), text(b"b"))
        + call(IN_STR_REV, text(b"ABC"), text(b"b")) + check_type(0)),
    # Text made only of lead-range bytes: candidates at every second byte, runs over whole blocks.
    # A repeated text is read as a plain one while no text has been read, so one comes first.
    "text-lead-runs": every_text_check_type(
        call(LEN, text(b"\x88\x9f")) + call(LEN, repeated(b"\x88\x9f", 64))
        + call(IN_STR_REV, repeated(b"\x88\x9f", 64), text(b"\x9f\x88"))
        + call(IN_STR_REV, repeated(b"\x88\x9f", 64), text(b"\x88\x9f"))
        + call(NEXT_IN_STR_B, repeated(b"\x88\x9f", 64), text(b"\x88\x9f"), small(77))
        + call(START_IN_STR_REV, repeated(b"\x9f\x88\x88", 50), text(b"\x88\x9f\x88"), small(90))
        + call(CUT_B, repeated(b"\x88\x9f", 64), small(3), small(7))
        + call(CUT_B, repeated(b"\x9f\x88\x88", 50), TWO, MAX) + call(LEN, repeated(b"\x9f\x88\x88", 50))),
    "positions-text": b"".join(
        call(CUT_B, text(SIX), selector, MAX) + call(CUT_B, text(SIX), TWO, selector)
        + call(NEXT_IN_STR_B, text(SIX), text(b"c"), selector)
        + call(NEXT_IN_STR_B, text(SIX), text(b"\xa0c"), selector)
        + call(START_IN_STR_REV, text(SIX), text(b"\x82\xa0"), selector)
        for selector in POSITIONS),
    "text-null-and-empty": b"".join(
        text_check_type(1) + first + call(IN_STR_REV, text(b"ABC"), text(b"b"))
        for first in (call(IN_STR_REV, null(), text(b"a")), call(START_IN_STR_REV, text(b"a"), null(), ONE),
                      call(NEXT_IN_STR_B, empty(), text(b"a"), ONE), call(NEXT_IN_STR_B, text(b"a"), empty(), ONE),
                      call(NEXT_IN_STR_B, text(b"abc"), text(b"a"), BYTES_PLUS_ONE),
                      call(START_IN_STR_REV, text(b"abc"), text(b"a"), ZERO), call(LEN, null()),
                      call(CUT_B, null(), ONE, ONE), call(CUT_B, empty(), ONE, MAX))),
    # Replacing: the separator after 表 and not its second byte, matches ending on a lead byte
    # passed over, a replacement that pairs with the byte before it, and runs of 亜.
    "text-replace": every_text_check_type(
        call(REPLACE_ALL, text(PATH), text(b"\\"), text(b"/"))
        + call(REPLACE_ALL, text(SO + b"\x81\x5b\x83\x58\\" + SO), text(SO), text(A_KATA))
        + call(REPLACE_ALL, text(b"Abc abc ABC"), text(b"abc"), empty())
        + call(REPLACE_ALL, text(HYOU), text(b"\x95"), text(b"x"))
        + call(REPLACE_ALL, text(b"A" + HYOU + b"a\x95"), text(b"a\x95"), null())
        + call(REPLACE_ALL, text(b"\x82 "), text(b" "), text(b"`"))
        + call(REPLACE_ALL, text(b"aaaa"), text(b"aa"), text(b"aaa"))
        + call(REPLACE_ALL, repeated(b"\x88\x9f", 64), text(b"\x88\x9f"), text(b"x"))
        + call(REPLACE_ALL, repeated(b"\x88\x9f", 64), text(b"\x9f\x88"), text(b"x"))
        + call(REPLACE_ALL, repeated(b"\x88\x9f", 64), text(b"\x88"), text(b"x"))
        + call(REPLACE_ALL, repeated(b"ab", 64), text(b"acab"), text(b"X"))
        + call(REPLACE_ALL, repeated(b"ab", 64), text(b"ab"), empty())
        + call(REPLACE_ALL, null(), text(b"a"), text(b"b")) + call(REPLACE_ALL, text(b"a"), null(), text(b"b"))
        + call(REPLACE_ALL, text(b"abc"), empty(), text(b"b")) + call(IN_STR_REV, text(b"ABC"), text(b"b"))),
    # The check type's low 16 bits and sign.
    "check-types": b"".join(
        check_type(value) + call(IN_STR, text(b"ABC"), text(b"b")) + call(IN_STR, text(b"ABC"), text(b"b"))
        for value in (0, 1, 2, -1, 65536, 65537, 65538, -65536, 32767, -32768, 0x18000, 0x7FFF0001, -0x7FFFFFFF)),
}

# ---- kel_fuzz_engine: header, find, text ---------------------------------------


def engine(find, data, flags=0, start=0, count=0, target=0, offset=0):
    return bytes([flags, len(find), start, count, target, offset]) + find + data


ENGINE_SEEDS = {
    "second-bytes": engine(b"@@", IDEOGRAPHIC_SPACE + b"@@" + HYOU + b"\\\\", 0, 1, 2, 3, 1),
    "letter-second-bytes": engine(SMALL_TSU + b"b", SMALL_I + b"B" + SMALL_TSU + b"b" + b"a" + DI_KATA, 0, 2, 1, 5, 2),
    "folded": engine(b"aBc", b"xAbCabcABC" + A_KATA + b"abc", 0, 3, 4, 9, 3),
    "lone-lead-last": engine(b"a\x82", b"A\x82\xa0a\x82", 0, 1, 3, 4, 0),
    "lone-lead-before-no-trail": engine(b"\x82", b"\x82\x7f\x82\x3f\x82\xfd\x82\x20\x82", 0, 5, 2, 7, 4),
    "high-bytes": engine(b"\xa0\xfd", HIGH_NON_LEAD + HALF_KATA + b"\xa0\xfd\xff", 0, 2, 2, 2, 1),
    "japanese": engine(b"\x83\x65", b"Hello " + NIHONGO_TEXT + b" world " + NIHONGO_TEXT, 1, 3, 7, 11, 5),
    "ascii-run": engine(b"xyz", b"abcdefghijklmnopqrstuvwxyz" * 3 + b"\x82\xa0", 2, 9, 40, 70, 13),
    "repeats": engine(b"aaba", b"aaabaaaabaaba" + b"\x81\x40" * 5, 3, 1, 1, 12, 2),
    "empty-find": engine(b"", b"abc\x82", 4, 1, 2, 3, 0),
    # Long enough for the walks' blocks and the wide scans.
    "long-mixed": engine(b"\x82 \xb1",
                         (b"abcdefgh" + NIHONGO_TEXT + b"\x82 " + HALF_KATA + IDEOGRAPHIC_SPACE + b"@") * 6 + b"\x82",
                         1, 40, 100, 150, 70),
    "long-lead-runs": engine(b"\x82\x82\x82", b"\x82\x82" * 70 + b"\x82", 2, 3, 90, 141, 1),
    "long-ascii": engine(b"LAZY", b"The quick brown fox jumps over the lazy dog. " * 5, 0, 17, 60, 200, 33),
    # Lead-range bytes only, searched from the end for a pair that lies across characters.
    "lead-only": engine(b"\x9f\x88", b"\x88\x9f" * 90, 0, 7, 30, 120, 9),
    "path-separators": engine(b"\\", b"C:\\" + HYOU + b"\\a" + SO + b"\\" + HYOU, 5, 2, 4, 6, 3),
}


def write(target, seeds):
    folder = os.path.join(HERE, "corpus", target)
    os.makedirs(folder, exist_ok=True)
    for name in os.listdir(folder):
        os.remove(os.path.join(folder, name))
    for name, data in seeds.items():
        with open(os.path.join(folder, name), "wb") as out:
            out.write(data)


if __name__ == "__main__":
    write("kel_fuzz_plugins", PLUGIN_SEEDS)
    write("kel_fuzz_engine", ENGINE_SEEDS)
