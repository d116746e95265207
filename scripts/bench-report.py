#!/usr/bin/python3
"""Writes docs/performance.md and its chart from the figures of `make bench`.

Usage: bench-report.py --results TSV --text FILE [--native JSON]
                       [--baseline REV] [--command TEXT] OUTPUT.md

TSV is what kel_dll_bench.exe wrote (its record kinds are described in
bench/bench_results.h); JSON is Google Benchmark's output of the native
kel_bench. The chart is saved next to OUTPUT.md, as a PNG of the same name.
Run it with Debian's /usr/bin/python3, which sees python3-matplotlib.
"""
import argparse
import collections
import datetime
import json
import os
import subprocess

import matplotlib

matplotlib.use('Agg')
import matplotlib.pyplot as pyplot  # noqa: E402  (the backend comes first)

import bench_cliffs  # noqa: E402  (the cliff cases and the short calls, from this folder)
import bench_targets  # noqa: E402  (the engine's targets, from this folder)


# ---- Reading the figures ---------------------------------------------------

Case = collections.namedtuple('Case', 'id group bytes texts rounds title contenders ratios')
Timed = collections.namedtuple('Timed', 'name plugin seconds error')


def read_results(path):
    """The cases in the order they ran."""
    cases = collections.OrderedDict()
    with open(path, encoding='utf-8') as results:
        for line in results:
            fields = line.rstrip('\n').split('\t')
            kind, case_id = fields[0], fields[1]
            if kind == 'case':
                cases[case_id] = Case(case_id, fields[2], int(fields[3]), int(fields[4]), int(fields[5]),
                                      fields[6], [], {})
            elif kind == 'time':
                cases[case_id].contenders.append(
                    Timed(fields[2], fields[3] == '1', float(fields[4]), fields[5] if len(fields) > 5 else ''))
            elif kind == 'ratio':
                cases[case_id].ratios[(fields[2], fields[3])] = float(fields[4])
    return list(cases.values())


def build_label(name):
    """'kel_InStr [sse2]' -> 'sse2'; '' for the DLLs of this checkout."""
    return name[name.index('[') + 1:name.index(']')] if '[' in name else ''


def method_of(name):
    return name.split(' [')[0]


# ---- Formatting ----------------------------------------------------------------

def ratio_text(ratio):
    if ratio >= 100:
        return f'{ratio:,.0f}×'
    return (f'{ratio:.3g}' if ratio >= 0.1 else f'{ratio:.2g}') + '×'


def time_text(seconds):
    for unit, scale in (('s', 1), ('ms', 1e-3), ('µs', 1e-6)):
        if seconds >= scale:
            return f'{seconds / scale:.3g} {unit}'
    return f'{seconds * 1e9:.3g} ns'


def rate_text(bytes_per_call, seconds):
    rate = bytes_per_call / seconds / 1e9
    return f'{rate:.3g}' if rate >= 0.01 else f'{rate:.2g}'


def size_text(size):
    for unit, scale in (('MiB', 1 << 20), ('KiB', 1 << 10)):
        if size >= scale and size % scale == 0:
            return f'{size // scale} {unit}'
    return f'{size} B'


# ---- The machine -----------------------------------------------------------------

def command_line(*arguments):
    try:
        output = subprocess.run(arguments, capture_output=True, text=True, check=False).stdout
    except OSError:
        return 'not found'
    return output.strip().splitlines()[0] if output.strip() else 'not found'


def cpu_model():
    model, virtual = 'unknown', False
    with open('/proc/cpuinfo', encoding='utf-8') as info:
        for line in info:
            if line.startswith('model name') and model == 'unknown':
                model = line.split(':', 1)[1].strip()
            if line.startswith('flags') and ' hypervisor' in line:
                virtual = True
    return model + (' (a virtual machine)' if virtual else '')


def checkout_revision(output):
    """HEAD, and whether tracked files other than this page and its chart
    differ from it, as the DLLs were then built from other sources."""
    revision = command_line('git', 'rev-parse', '--short', 'HEAD')
    page = os.path.splitext(output)[0]
    changed = subprocess.run(['git', 'status', '--porcelain', '--untracked-files=no', '--', '.',
                              f':!{page}.md', f':!{page}.png'],
                             capture_output=True, text=True, check=False).stdout.strip()
    return revision + (' with uncommitted changes' if changed else '')


def last_level_cache():
    """The size of the largest cache level of the first processor, as Linux
    reports it ("32768K"), or 'unknown'."""
    best = ('unknown', -1)
    folder = '/sys/devices/system/cpu/cpu0/cache'
    for index in sorted(os.listdir(folder)) if os.path.isdir(folder) else []:
        try:
            level = int(open(os.path.join(folder, index, 'level'), encoding='utf-8').read())
            size = open(os.path.join(folder, index, 'size'), encoding='utf-8').read().strip()
        except (OSError, ValueError):
            continue
        if level > best[1]:
            best = (f'{size} (level {level})', level)
    return best[0]


def text_facts(path):
    data = open(path, 'rb').read()
    characters = len(data.decode('cp932'))
    double = len(data) - characters
    version = subprocess.run(['dpkg-query', '-W', '-f=${Version}', 'edict'],
                             capture_output=True, text=True, check=False).stdout.strip() or 'unknown'
    return {'bytes': len(data), 'lines': data.count(b'\n'), 'characters': characters,
            'double_share': 2 * double / len(data), 'version': version}


# ---- The table ---------------------------------------------------------------------

READ_PASS = 'read pass'


def share_text(ratio):
    """The read pass's time over the method's, as the method's speed in
    percent of the read pass's."""
    return f'{ratio:.0%}' if ratio < 10 else f'{ratio:.3g}×'


def table_lines(cases, baseline):
    lines = ['| case | method | time per call | GB/s | of the read pass | against the comparators |'
             + (' against ' + baseline + ' |' if baseline else ''),
             '|---|---|---|---|---|---|' + ('---|' if baseline else '')]
    for case in cases:
        comparators = [timed for timed in case.contenders
                       if not timed.plugin and not timed.error and timed.name != READ_PASS]
        first = True
        for timed in case.contenders:
            if not timed.plugin:
                continue
            title = case.title if first else ''
            first = False
            if timed.error:
                lines.append(f'| {title} | {timed.name} | {timed.error} | | | |' + (' |' if baseline else ''))
                continue
            against = ', '.join(f'{ratio_text(case.ratios[(timed.name, other.name)])} {other.name}'
                                for other in comparators if (timed.name, other.name) in case.ratios)
            read = case.ratios.get((timed.name, READ_PASS))
            row = (f'| {title} | `{timed.name}` | {time_text(timed.seconds / case.texts)} | '
                   f'{rate_text(case.bytes, timed.seconds)} | {share_text(read) if read else ""} | {against} |')
            if baseline:
                older = f'{method_of(timed.name)} [{baseline}]'
                ratio = case.ratios.get((timed.name, older))
                row += f' {ratio_text(ratio)} |' if ratio and build_label(timed.name) != baseline else ' |'
            lines.append(row)
        failed = [timed for timed in case.contenders if not timed.plugin and timed.error]
        for timed in failed:
            lines.append(f'| | {timed.name} (comparator) | {timed.error} | | | |' + (' |' if baseline else ''))
    return lines


def comparator_lines(cases):
    """The comparators' own throughput in the cases of the table."""
    lines = ['| case | comparator | time per call | GB/s |', '|---|---|---|---|']
    for case in cases:
        first = True
        for timed in case.contenders:
            if timed.plugin or timed.error:
                continue
            lines.append(f'| {case.title if first else ""} | {timed.name} | {time_text(timed.seconds / case.texts)} | '
                         f'{rate_text(case.bytes, timed.seconds)} |')
            first = False
    return lines


def native_lines(path):
    """The native run's benchmarks on the dictionary, the cores and the comparators."""
    if not path or not os.path.exists(path):
        return []
    with open(path, encoding='utf-8') as native:
        benchmarks = json.load(native)['benchmarks']
    lines = ['| benchmark | time per call | GB/s |', '|---|---|---|']
    for benchmark in benchmarks:
        if '/edict' not in benchmark['name'] or benchmark.get('error_occurred'):
            continue
        seconds = benchmark['real_time'] * {'ns': 1e-9, 'us': 1e-6, 'ms': 1e-3, 's': 1}[benchmark['time_unit']]
        lines.append(f'| `{benchmark["name"]}` | {time_text(seconds)} | '
                     f'{benchmark["bytes_per_second"] / 1e9:.3g} |')
    return lines


# ---- KelText's targets ---------------------------------------------------------------

# (what, case, subject, other, target): ratios of other's time over the subject's.
TEXT_TARGETS = [
    ('`kel_Len` over the dictionary against `MultiByteToWideChar(932, …, NULL, 0)` counting',
     'len', 'kel_Len', 'decode count', 'at least 10×'),
    ('`kel_Len` against `_mbslen`', 'len', 'kel_Len', 'mbcs _mbslen', 'above 1×'),
    ('`kel_NextInStrB` loop, check type 2, over the find-all case (8 MiB, 4096 hits), against decoding once and '
     'a `wcsstr` loop', 'find-all', 'kel_NextInStrB', 'decode', 'at least 1×'),
    ('the same against the `kel_StartInStr` loop', 'find-all', 'kel_NextInStrB', 'kel_StartInStr', ''),
    ('the same loop over the whole dictionary, against decoding once and a `wcsstr` loop', 'next-all',
     'kel_NextInStrB', 'decode', ''),
    ('… against an `_mbsstr` loop', 'next-all', 'kel_NextInStrB', 'mbcs', ''),
    ('`kel_InStrRev`, its only match near the start, against `kel_InStr`, its only match near the end', 'rev',
     'kel_InStrRev (type 0)', 'kel_InStr (type 0)', 'at least 0.8×'),
    ('`kel_ReplaceAll` of する with した over the dictionary, against decoding, replacing in the wide text and '
     'encoding back', 'replace-common', 'kel_ReplaceAll', 'decode, replace, encode', 'at least 5×'),
    ('… against a `kel_NextInStrB` loop that sizes the result, a second that fills one buffer, one build',
     'replace-common', 'kel_ReplaceAll', 'kel_NextInStrB loop', 'at least 0.8×'),
    ('… against one buffer of the result\'s length and one build alone, what any such replace pays',
     'replace-common', 'kel_ReplaceAll', 'one buffer and one build', ''),
    ('`kel_ReplaceAll` of a rare word (醤油 with 正油), against decoding, replacing and encoding back',
     'replace-rare', 'kel_ReplaceAll', 'decode, replace, encode', 'at least 5×'),
    ('… against the `kel_NextInStrB` loop', 'replace-rare', 'kel_ReplaceAll', 'kel_NextInStrB loop', 'at least 0.8×'),
]


def sweep_rows(sweep):
    """The contenders of a sweep by size, named "WHAT N MiB", as
    {what: [(size name, mebibytes, contender)]} in the order they ran."""
    rows = collections.OrderedDict()
    for timed in sweep.contenders:
        what, _, mebibytes = timed.name[:-len(' MiB')].rpartition(' ')
        if timed.name.endswith(' MiB') and mebibytes.isdigit() and not timed.error:
            rows.setdefault(what, []).append((f'{mebibytes} MiB', int(mebibytes), timed))
    return rows


def leads_spreads(sweep):
    """For each method of a sweep by size (the one on lead-range bytes, or a
    replace's): its rows, size by size, as (size name, time per byte, time per
    byte against the smallest size), and the largest of those over the
    smallest."""
    spreads = collections.OrderedDict()
    for method, timed in sweep_rows(sweep).items():
        _, smallest_mib, smallest = timed[0]
        rows = []
        for size_name, mebibytes, entry in timed:
            per_byte = entry.seconds / (mebibytes << 20)
            ratio = 1.0 if entry is smallest else sweep.ratios.get((smallest.name, entry.name))
            against = ratio / mebibytes * smallest_mib if ratio else None
            rows.append((size_name, per_byte, against))
        relative = [against for _, _, against in rows if against]
        spreads[method] = (rows, max(relative) / min(relative) if relative else None)
    return spreads


def leads_lines(sweep):
    spreads = leads_spreads(sweep)
    methods = list(spreads)
    lines = ['| size | ' + ' | '.join(f'`{method}` | against the smallest' for method in methods) + ' |',
             '|---|' + '---|---|' * len(methods)]
    sizes = [size_name for size_name, _, _ in spreads[methods[0]][0]] if methods else []
    for index, size_name in enumerate(sizes):
        cells = []
        for method in methods:
            rows = spreads[method][0]
            _, per_byte, against = rows[index] if index < len(rows) else (None, None, None)
            cells += [f'{per_byte * 1e9:.3g} ns/byte' if per_byte else '', f'{against:.2f}×' if against else '']
        lines.append(f'| {size_name} | ' + ' | '.join(cells) + ' |')
    lines.append('| largest over smallest | ' + ' | '.join(
        f' | {spreads[method][1]:.2f}×' if spreads[method][1] else ' | ' for method in methods) + ' |')
    return lines


# (case, what it shows): kel_ReplaceAll's time per byte by size.
REPLACE_SWEEPS = [
    ('replace-leads', 'On 亜 alone, `kel_ReplaceAll` of 亜 with x replaces every character, and 汕 is absent.'),
    ('replace-ab', 'On ab repeated, `kel_ReplaceAll` of acab with X finds nothing, and ab with nothing removes '
     'every pair.'),
]


def text_lines(cases):
    """The ratios that KelText is held to, and its time per byte on lead-range bytes alone."""
    by_id = {case.id: case for case in cases}
    lines = []
    if any(case_id in by_id for _, case_id, _, _, _ in TEXT_TARGETS):
        lines += ['| what | ratio | target |', '|---|---|---|']
        for what, case_id, subject, other, target in TEXT_TARGETS:
            ratio = by_id[case_id].ratios.get((subject, other)) if case_id in by_id else None
            lines.append(f'| {what} | {ratio_text(ratio) if ratio else "not measured"} | {target} |')
    sweep = by_id.get('leads')
    if sweep:
        lines += ['', 'On 亜 (0x88 0x9F) repeated, a text of lead-range bytes only, the time per byte should not '
                  'grow with the size. `kel_Mid` starts at the last character; `kel_InStrRev` and `kel_InStr` '
                  'look for 汕 (0x9F 0x88), whose byte matches fall on every second byte and never on a '
                  'character start. Every size is a contender of one case, so the rounds interleave them; the '
                  'time per byte of each size is set against the smallest size\'s by the median ratio of '
                  'samples taken a moment apart:', '']
        lines += leads_lines(sweep)
    for case_id, text in REPLACE_SWEEPS:
        if case_id in by_id:
            lines += ['', text + ' Within 1.5× of the smallest size is linear:', '']
            lines += leads_lines(by_id[case_id])
    loops = sorted((case for case in cases if case.id.startswith('leads-loop-')), key=nominal_size)
    if loops:
        lines += ['', 'The `kel_NextInStrB` loop for 亜 over the same text reads back over the run before each '
                  'Start, so its time grows with the square of the size (docs/methods.md says so):', '',
                  '| size | `kel_NextInStrB` loop | decode once, `wcsstr` loop |', '|---|---|---|']
        for case in loops:
            cells = []
            for method in ('kel_NextInStrB', 'decode'):
                timed = next((timed for timed in case.contenders if timed.name == method and not timed.error), None)
                cells.append('failed' if timed is None else time_text(timed.seconds))
            lines.append(f'| {size_text(nominal_size(case))} | {cells[0]} | {cells[1]} |')
    return lines


# ---- The chart ---------------------------------------------------------------------

COLOURS = {'kel_InStr': '#1f5fbf', 'kel_InStrB': '#e07b00', 'kel_Mid': '#1f5fbf', 'decode': '#2a9d3a',
           'mbcs': '#c0392b', 'std::search': '#7b3fb5', 'std::boyer_moore_searcher': '#8c5a2b',
           'plain walk': '#555555', 'memchr': '#b5338a', READ_PASS: '#999999'}
# Line style, width and marker by build: this checkout's DLLs stand out, the
# older revision's are dashed, and the test-only variants are thin.
VARIANT_STYLES = {'portable': ':', 'sse2': '-.', 'avx2': (0, (1, 1)), 'twoway': (0, (6, 2, 1, 2))}
OTHER_STYLES = [(0, (3, 1, 1, 1, 1, 1)), (0, (8, 2)), (0, (2, 3))]


def build_style(label, baseline):
    if label == '':
        return '-', 2.4, 'o'
    if label == baseline:
        return '--', 1.8, 's'
    if label in VARIANT_STYLES:
        return VARIANT_STYLES[label], 1.3, None
    return OTHER_STYLES[sum(map(ord, label)) % len(OTHER_STYLES)], 1.3, None


def nominal_size(case):
    """The size a sweep case was asked for, the end of its id; the text is
    that size or a byte less, where a character would have been cut."""
    return int(case.id.rsplit('-', 1)[1])


def draw_chart(cases, path, baseline):
    panels = [('sweep-search', 'Search: one Japanese character at the end'),
              ('sweep-walk', 'Walk: kel_Mid from the last character')]
    figure, axes = pyplot.subplots(1, 2, figsize=(13, 6.4), sharey=True)
    for axis, (group, title) in zip(axes, panels):
        series = collections.OrderedDict()
        for case in cases:
            if case.group != group:
                continue
            for timed in case.contenders:
                if not timed.error:
                    series.setdefault(timed.name, []).append((nominal_size(case), case.bytes / timed.seconds / 1e9))
        for name, points in series.items():
            sizes, rates = zip(*points)
            colour = COLOURS.get(method_of(name), '#333333')
            if name.startswith('kel_'):
                style, width, marker = build_style(build_label(name), baseline)
                axis.plot(sizes, rates, linestyle=style, linewidth=width, marker=marker, markersize=4,
                          color=colour, label=name)
            elif name == READ_PASS:
                axis.plot(sizes, rates, linestyle='--', linewidth=1.6, color=colour, label=name)
            else:
                axis.plot(sizes, rates, linestyle='-', linewidth=1.2, marker='.', markersize=3, color=colour,
                          label=name)
        axis.set_xscale('log', base=2)
        axis.set_yscale('log')
        axis.set_title(title)
        axis.set_xlabel('text size')
        ticks = sorted({nominal_size(case) for case in cases if case.group == group})
        axis.set_xticks(ticks)
        axis.set_xticklabels([size_text(tick) for tick in ticks], rotation=30)
        axis.minorticks_off()
        axis.grid(True, which='major', alpha=0.3)
        axis.legend(fontsize=8, loc='upper center', bbox_to_anchor=(0.5, -0.2), ncol=3, frameon=False)
    axes[0].set_ylabel('GB/s (10⁹ bytes a second)')
    figure.suptitle('Win32 DLLs under Wine and the Windows comparators, by text size (log-log)')
    figure.tight_layout()
    figure.savefig(path, dpi=110)
    pyplot.close(figure)


# ---- The document --------------------------------------------------------------------

def write_document(arguments, cases):
    revision = checkout_revision(arguments.output)
    table = [case for case in cases if case.group == 'table']
    sweep = [case for case in cases if case.group.startswith('sweep')]
    chart = os.path.splitext(arguments.output)[0] + '.png'
    if sweep:
        draw_chart(sweep, chart, arguments.baseline)
    facts = text_facts(arguments.text)
    builds = list(collections.OrderedDict.fromkeys(
        build_label(timed.name) for case in cases for timed in case.contenders if timed.plugin))
    variants = [label for label in builds if label and label != arguments.baseline]
    now = datetime.datetime.now(datetime.timezone.utc).strftime('%Y-%m-%d %H:%M UTC')

    out = ['# Performance', '',
           f'Written by `{arguments.command}` on {now}; every figure below comes from that one run.', '',
           'The plug-ins are measured as users get them: the Win32 DLLs, built by the `win32-bench` '
           'preset exactly as the `win32` preset builds the deliverables, loaded by a Win32 program '
           '(`kel_dll_bench.exe`, built from the source tree\'s `bench/`, which the release archive does not '
           'hold) under Wine through the stand-in host. Each case times the '
           'plug-in methods and the comparators in the same process, on the same bytes, in interleaved '
           'rounds. A ratio is a comparator\'s time over the plug-in\'s, the median over the rounds of '
           'samples taken a moment apart. Above 1, the plug-in is faster. GB/s (10⁹ bytes a second, of '
           'the text a call goes through) is a guide; the ratios are the measurement.', '',
           '## What is compared', '',
           '- **decode**: `MultiByteToWideChar(932)` of the text and the find on every call, then `wcsstr`; '
           'the character position is the index of the hit in the wide text. For `kel_Mid`: decode, take '
           'the characters from the start, and `WideCharToMultiByte` them back.',
           '- **mbcs**: msvcrt after `_setmbcp(932)`: `_mbsstr`, then `_mbsnccnt` up to the hit; '
           'for `kel_Mid`, `_mbsninc` and a copy.',
           '- **std::search**, **std::boyer_moore_searcher** (C++17, libstdc++) and msvcrt\'s **memchr**, '
           'byte-wise. The msvcrt functions are fetched by name from the loaded `msvcrt.dll`, so no compiler '
           'builtin stands in for them.',
           '- **plain walk**: one character at a time, written in the benchmark: a lead byte (0x81-0x9F, '
           '0xE0-0xFC) before a trail byte (0x40-0x7E, 0x80-0xFC) is two bytes, anything else one.',
           '- **read pass**: no method at all, but a plain read of the same bytes in the same process and run: '
           'every byte loaded once, in the widest loads the processor has (AVX2, else SSE2, else 32-bit '
           'words), and folded together by OR. It is the most the machine gives for reading the text, from '
           'wherever it lies, so the column "of the read pass" says how close each method comes to that '
           'limit. A method that looks at every byte cannot beat it by much; a skip search, which reads only '
           'some bytes, can. A text that fits in the processor\'s last-level cache stays there between '
           'rounds, and the read pass then measures the cache, not the memory: the size sweep\'s largest '
           'sizes, beyond the cache (its size is under Machine), show what a text from memory costs.', '',
           'Under Wine, `msvcrt.dll` and the code-page functions are Wine\'s own implementations, not '
           'Microsoft\'s. Wine\'s `_mbsstr` compares bytes the way `strstr` does: it finds "A" inside ア '
           '(0x83 0x41). No find here has such a match, so every contender gives the same answer. Each '
           'contender\'s first answer is checked against one that is known from how the text was made, '
           'and a wrong answer would show in the table instead of a time.', '',
           'The stand-in host runs lean for the benchmark. Strings come from the heap, with no guard pages, '
           'and lock calls are only counted. So the plug-ins pay for host calls about what a real host '
           'charges, and each `kel_Mid` result is a real allocation, freed after the call. The comparators '
           'that cut out a part copy it into a new allocation too.', '',
           '## The text', '',
           f'Debian\'s `edict` dictionary (package version {facts["version"]}), converted line by line '
           f'from EUC-JP to code page 932, with the lines that have no code page 932 form left out '
           f'(by the source tree\'s `scripts/bench-text.py`): {facts["bytes"]:,} bytes, {facts["lines"]:,} lines, '
           f'{facts["characters"]:,} characters. About {facts["double_share"]:.0%} of the bytes belong '
           'to double-byte characters: each line is a headword and its reading, followed by English '
           'glosses. Larger sizes repeat the text; smaller ones are its first bytes, cut at a character '
           'start. A find that the text must not hold is placed at the end of the text, after a check '
           'that it occurs nowhere else, not even across a character boundary. The kanji 舜 (0x8F 0x77) '
           'is such a find, and its second byte is the letter w. The word is 漢字列 (6 bytes). The one '
           'byte is a tab.', '']
    out += ['## Builds', '',
            f'- `kel_…`: the DLLs of this checkout, revision {revision}.']
    if arguments.baseline:
        out.append(f'- `kel_… [{arguments.baseline}]`: revision {arguments.baseline}, built by its own '
                   '`win32` preset in `build/baseline/` and loaded into the same process.')
    for label in variants:
        if label == 'twoway':
            out.append('- `kel_… [twoway]`: the test-only search DLL whose searches go to Two-Way at once.')
        else:
            out.append(f'- `kel_… [{label}]`: the test-only DLLs that force the {label} code path.')
    out.append('')
    out += ['## Cases', '', *table_lines(table, arguments.baseline), '',
            'A time is that of one method call. In the cases of 8-byte texts it is the time of a run over '
            'the 4096 texts divided by 4096; for the find-all loop, the time of the whole loop.', '',
            'The comparators themselves, in the same cases:', '', *comparator_lines(table), '']
    formats = {'ratio_text': ratio_text, 'time_text': time_text, 'rate_text': rate_text}
    out += bench_targets.targets_section(cases, arguments.baseline, ratio_text, leads_spreads)
    out += bench_cliffs.cliff_section(cases, arguments.baseline, **formats)
    out += bench_cliffs.reverse_cliff_section(cases, arguments.baseline, **formats)
    out += bench_cliffs.calls_section(cases, arguments.baseline, **formats)
    if sweep:
        out += ['## By text size', '',
                f'![Throughput against text size]({os.path.basename(chart)})', '',
                'The left panel searches for the kanji placed at the end of the text; the right one runs '
                '`kel_Mid` from the last character, a walk over the whole text; the dashed grey line in each '
                'is the read pass. Both axes are logarithmic. '
                'Below a few hundred bytes a call costs about as much as its fixed work, so the lines rise '
                'with size until the walk or the search itself dominates.', '']
    text = text_lines(cases)
    if text:
        out += ['## KelText', '', 'The ratios that the text plug-in is held to, from the cases above, on the path '
                'this machine chooses:', '', *text, '']
    native = native_lines(arguments.native)
    if native:
        out += ['## Native build, as a guide', '',
                'The same run\'s `kel_bench` (Linux x86_64, clang, Google Benchmark) on the first 4 MiB of '
                'the dictionary: the cores as they are linked into the plug-ins, and glibc\'s `memmem` and '
                'an iconv decode followed by `wcsstr` as the native comparators. These are not the '
                'deliverables. The full list is in the run\'s output.', '', *native, '']
    out += ['## Machine', '',
            f'- CPU: {cpu_model()}, {os.cpu_count()} logical processors',
            f'- Last-level cache: {last_level_cache()}',
            f'- Wine: {command_line("wine", "--version")}',
            f'- Win32 compiler: {command_line("i686-w64-mingw32-g++-posix", "--version")}',
            f'- Native compiler: {command_line("clang++", "--version")}', '',
            '## Running it', '',
            '```sh',
            'make bench                            # this page and its chart',
            'make bench BENCH_BASELINE=<revision>  # with that revision\'s DLLs as an extra build',
            '```', '',
            'In the source tree, `make bench` installs what it needs (`scripts/ensure-deps bench`), converts the dictionary into '
            '`build/bench-text/`, runs the native `kel_bench`, then `kel_dll_bench.exe` under Wine, and '
            'writes this page from the results (`scripts/bench-report.py`). The raw figures are in '
            '`build/win32-bench/results.tsv`. Test-only variant DLLs that force one code path '
            '(`KelInStr_sse2.dll`, …) are measured as extra builds when they sit next to the others. '
            'With `BENCH_BASELINE`, `scripts/bench-baseline` builds that revision\'s DLLs (its KelText too, '
            'where it has one) in a worktree under `build/baseline/`, and they are timed in the same process '
            'as this checkout\'s; the Targets section reads its ratios against the older revision from them. '
            'To run some cases only (every case whose id holds the text: `rev-` for the cliff cases of the '
            'search from the end, `limit-` for those at the read limit), or in a quick form: '
            '`sh scripts/wine-run build/win32-bench/bin/kel_dll_bench.exe --text '
            'build/bench-text/edict-cp932.txt --only char --quick`.', '']
    with open(arguments.output, 'w', encoding='utf-8') as document:
        document.write('\n'.join(out))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument('--results', required=True)
    parser.add_argument('--text', required=True)
    parser.add_argument('--native')
    parser.add_argument('--baseline', default='')
    parser.add_argument('--command', default='make bench')
    parser.add_argument('output')
    arguments = parser.parse_args()
    if arguments.baseline:
        arguments.baseline = command_line('git', 'rev-parse', '--short', arguments.baseline + '^{commit}')
        arguments.command += f' BENCH_BASELINE={arguments.baseline}'
    write_document(arguments, read_results(arguments.results))
    print(f'bench-report: wrote {arguments.output}')


if __name__ == '__main__':
    main()
