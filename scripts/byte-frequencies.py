#!/usr/bin/python3
"""Builds search/byte_frequencies.h: how often each byte occurs in Japanese
text in code page 932, for a search to key on the rarest bytes of a find.

Usage: byte-frequencies.py [--pages FOLDER] TARGET

The text is the prose of the Japanese manual pages that Debian's package
manpages-ja installs under FOLDER (/usr/share/man/ja unless given): every
gzipped page that is a file of its own (a symbolic link repeats another
page), read as UTF-8. The roff markup comes out roughly: a line that begins
with '.' or "'" is a request and is dropped whole, a comment (\\") ends
its line, and escapes such as \\fB, \\s-1, \\(em or \\*(Tm are dropped, while
\\- and \\e stand for the characters they print. Each line left that holds
anything but blanks is encoded in code page 932 with its LF, and a
character that code page 932 has no form for is left out. The counts of the
256 byte values are scaled so that the most common byte is 65535 and a byte
seen at least once is at least 1.

The dictionary that `make bench` times is not used, so that the table
carries nothing of the text the benchmark measures it on.
"""
import argparse
import gzip
import os
import re
import subprocess

PACKAGE = 'manpages-ja'
REBUILD = 'make byte-frequencies'

# One escape at a time, longest forms first: a font or size change, a
# special character, a string or register, a comment, then any other escape
# by its one character.
ESCAPE = re.compile(r'''\\(?:
      "(?P<comment>.*)
    | [fF](?:\[[^\]]*\]|\(..|.)
    | s(?:\[[^\]]*\]|\(..|[+-]?\(..|[+-]?\d\d?|[+-]?'[^']*')
    | [*nmgkVY](?:\[[^\]]*\]|\(..|.)
    | \((?P<special>..)
    | \[(?P<named>[^\]]*)\]
    | [hvwlLxbSoNDRZA]'[^']*'
    | (?P<other>.)
    )''', re.VERBOSE)

# What the other escapes print; any one not named prints nothing (\&, \,,
# \/, \|, \^, \c, \%, \:, ...).
PRINTED = {'-': '-', 'e': '\\', '\\': '\\', ' ': ' ', '~': ' ', '0': ' ', "'": "'", '`': '`', '.': '.'}
SPECIAL = {'em': '—', 'en': '–', 'hy': '-', 'bu': '・', 'aq': "'", 'dq': '"', 'lq': '“', 'rq': '”',
           'oq': '‘', 'cq': '’', 'co': '©', 'mu': '×', 'di': '÷', 'ga': '`', 'ti': '~', 'ha': '^',
           'rs': '\\', 'sl': '/', 'ba': '|', 'lh': '<', 'rh': '>'}


def unescape(match):
    if match.group('comment') is not None:
        return ''
    if match.group('special') is not None:
        return SPECIAL.get(match.group('special'), '')
    if match.group('named') is not None:
        return SPECIAL.get(match.group('named'), '')
    if match.group('other') is not None:
        return PRINTED.get(match.group('other'), '')
    return ''


def prose_lines(page):
    """The lines of one page's text, without requests and escapes."""
    for line in page.splitlines():
        if line.startswith('.') or line.startswith("'"):
            continue
        text = ESCAPE.sub(unescape, line)
        if text.strip():
            yield text


def page_files(folder):
    """Every page that is a file of its own, in a fixed order."""
    files = []
    for root, directories, names in os.walk(folder):
        directories.sort()
        for name in sorted(names):
            path = os.path.join(root, name)
            if name.endswith('.gz') and os.path.isfile(path) and not os.path.islink(path):
                files.append(path)
    return files


def count_bytes(folder):
    counts = [0] * 256
    pages = 0
    for path in page_files(folder):
        with gzip.open(path, 'rb') as page:
            text = page.read().decode('utf-8', errors='replace')
        pages += 1
        for line in prose_lines(text):
            for byte in line.encode('cp932', errors='ignore') + b'\n':
                counts[byte] += 1
    return counts, pages


def scaled(counts):
    top = max(counts)
    return [0 if count == 0 else max(1, (count * 65535 + top // 2) // top) for count in counts]


def package_version():
    version = subprocess.run(['dpkg-query', '-W', '-f=${Version}', PACKAGE],
                             capture_output=True, text=True, check=False).stdout.strip()
    if not version:
        raise SystemExit(f'byte-frequencies: the package {PACKAGE} is not installed')
    return version


def header(values, total, pages, version):
    rows = []
    for first in range(0, 256, 8):
        cells = ', '.join(f'{value:5d}' for value in values[first:first + 8])
        rows.append(f'    /* 0x{first:02X} */ {cells},')
    return '\n'.join([
        '/*',
        '** How often each byte value occurs in Japanese text in code page 932,',
        '** so that a search can key on the bytes of a find that a text holds',
        '** least often. Each count is scaled so that the most common byte is 65535',
        '** and a byte seen at least once is at least 1; a byte never seen is 0.',
        '**',
        f'** Counted by scripts/byte-frequencies.py over the prose of the {pages}',
        f'** Japanese manual pages of Debian\'s package {PACKAGE}, version',
        f'** {version}, converted from UTF-8 to code page 932: {total:,} bytes.',
        f'** Rebuild it with `{REBUILD}`; the build never does.',
        '*/',
        '#ifndef KEL_SEARCH_BYTE_FREQUENCIES_H',
        '#define KEL_SEARCH_BYTE_FREQUENCIES_H',
        '',
        '#include <stdint.h>',
        '',
        '/* clang-format off */',
        'static const uint16_t kByteFrequency[256] = {',
        *rows,
        '};',
        '/* clang-format on */',
        '',
        '#endif',
        ''])


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument('--pages', default='/usr/share/man/ja')
    parser.add_argument('target')
    arguments = parser.parse_args()
    version = package_version()
    counts, pages = count_bytes(arguments.pages)
    total = sum(counts)
    if total == 0:
        raise SystemExit(f'byte-frequencies: no text under {arguments.pages}')
    partial = arguments.target + '.partial'
    with open(partial, 'w', encoding='ascii', newline='\n') as target:
        target.write(header(scaled(counts), total, pages, version))
    os.replace(partial, arguments.target)
    print(f'byte-frequencies: {arguments.target}: {total} bytes from {pages} pages of {PACKAGE} {version}')


if __name__ == '__main__':
    main()
