#!/usr/bin/python3
"""The benchmarks' text: Debian's edict dictionary (EUC-JP) in code page 932.

Usage: bench-text.py SOURCE TARGET

Each line is decoded from EUC-JP and encoded in code page 932 on its own; a
line with a character that code page 932 has no form for (a JIS X 0212 kanji,
a letter with a macron) is left out whole, so that every byte of the result
belongs to a character that Windows decodes. Lines keep their LF endings.
The result is written to a temporary name and then renamed, so that an
interrupted run leaves no half-written text behind.
"""
import os
import sys


def convert(source_path, target_path):
    kept = skipped = 0
    pieces = []
    with open(source_path, 'rb') as source:
        for line in source:
            try:
                pieces.append(line.decode('euc_jp').encode('cp932'))
                kept += 1
            except (UnicodeDecodeError, UnicodeEncodeError):
                skipped += 1
    text = b''.join(pieces)
    if not text.endswith(b'\n'):
        text += b'\n'
    partial = target_path + '.partial'
    os.makedirs(os.path.dirname(os.path.abspath(target_path)), exist_ok=True)
    with open(partial, 'wb') as target:
        target.write(text)
    os.replace(partial, target_path)
    print(f'bench-text: {target_path}: {len(text)} bytes, {kept} lines kept, '
          f'{skipped} without a code page 932 form left out')


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__.strip())
    convert(sys.argv[1], sys.argv[2])


if __name__ == '__main__':
    main()
