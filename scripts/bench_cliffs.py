"""The sections of docs/performance.md on the cliff cases, those of the search
from the end, and the short calls, for bench-report.py, from the cases of the
groups "cliff", "rcliff" and "calls" that kel_dll_bench.exe wrote
(bench/cliff_cases.h, bench/reverse_cliff_cases.h, bench/short_calls.h).

Each function takes the cases as bench-report.py reads them and the page's
own formats (ratio_text, time_text, rate_text), so that these tables write
a figure the way the rest of the page does, and answers the lines of its
section, or none when the run had no such case.
"""
import collections

READ_PASS = 'read pass'
TWO_WAY = 'twoway'
CLIFF_METHODS = ['kel_InStrB', 'kel_InStr (type 2)', 'kel_InStr (type 0)']
REVERSE_METHODS = ['kel_InStrRev (type 2)', 'kel_InStrRev (type 0)', 'kel_StartInStrRev (type 2)',
                   'kel_StartInStrRev (type 0)']
CALL_METHODS = ['kel_InStr (type 2)', 'kel_InStr (type 0)', 'kel_InStrB']


def share_text(ratio):
    """The read pass's time over the method's, as the method's speed in
    percent of the read pass's, to two figures: these are small."""
    return f'{ratio * 100:.2g}%'


def family_of(case):
    """'a×n, find a^k b a^(31−k); k = 1' -> ('a×n, find a^k b a^(31−k)', 'k = 1')."""
    family, _, parameter = case.title.partition('; ')
    return family, parameter


def timed_of(case, name):
    return next((timed for timed in case.contenders if timed.name == name), None)


def worst(cases, method, other):
    """The lowest ratio of method against other over the cases, with the
    parameter where it falls; None when no case has it."""
    found = [(case.ratios[(method, other)], family_of(case)[1]) for case in cases if (method, other) in case.ratios]
    return min(found) if found else None


def worst_text(found, ratio_format):
    if found is None:
        return ''
    ratio, parameter = found
    return ratio_format(ratio) + (f' ({parameter})' if parameter else '')


def rate_range(cases, name, rate_text):
    """The lowest and the highest speed of the contender over the cases."""
    rates = [(case.bytes / timed.seconds, case.bytes, timed.seconds) for case in cases
             for timed in [timed_of(case, name)] if timed and not timed.error]
    if not rates:
        return ''
    low, high = min(rates), max(rates)
    low_text, high_text = rate_text(low[1], low[2]), rate_text(high[1], high[2])
    return low_text if low_text == high_text else f'{low_text}–{high_text}'


def errors_of(cases, method):
    return sorted({f'{family_of(case)[1] or case.id}: {timed.error}' for case in cases
                   for timed in [timed_of(case, method)] if timed and timed.error})


def cliff_section(cases, baseline, ratio_text, time_text, rate_text):
    cliffs = [case for case in cases if case.group == 'cliff']
    if not cliffs:
        return []
    size = cliffs[0].bytes
    out = ['## Cliff cases', '',
           f'Texts built to make a filter-and-compare search crawl: {size / 2**20:g} MiB of one unit repeated, '
           'with the find once at the very end and nowhere else (a few `a` in front make up a length that '
           'the unit does not fill). あ is 0x82 0xA0, い 0x82 0xA2, う 0x82 0xA4, ア 0x83 0x41, イ 0x83 0x43 '
           'and テ 0x83 0x65. (あいう)×n holds every byte of its find as often as any other, and (q e^7)×n '
           'puts a candidate every 8 bytes that matches for 31 bytes. Each case '
           'times `kel_InStrB`, and `kel_InStr` after `kel_InStrCheckType(2)` (type 2, exact) and after '
           'check type 0 (type 0, ASCII letters in either case), for every build, beside the read pass of '
           'the same bytes, decode and std::search. "Two-Way only" is the same method of the `[twoway]` '
           'build, whose every search is Two-Way from its start. The ratios are, as above, a comparator\'s '
           'time over the plug-in\'s: above 1, the plug-in is faster.', '',
           'Each family\'s worst case over its parameters, for this checkout\'s DLLs: the range of speeds, '
           'and for each comparator the lowest ratio, with the parameter where it falls.', '']
    return out + family_tables(cliffs, baseline, CLIFF_METHODS, ratio_text, time_text, rate_text)


def reverse_cliff_section(cases, baseline, ratio_text, time_text, rate_text):
    cliffs = [case for case in cases if case.group == 'rcliff']
    if not cliffs:
        return []
    size = cliffs[0].bytes
    out = ['## Cliff cases of the search from the end', '',
           f'{size / 2**20:g} MiB of one byte repeated, with the find once at the very start and nowhere '
           'else, so that a search from the end passes the whole text to it: over a×n, a filter keyed on '
           'the find\'s first and last bytes sees a candidate at every position, and each fails at the b, '
           'four bytes in. ア is 0x83 0x41, whose second byte is an A that must not fold, so check type 0 '
           'confirms a find that holds it. Each case times `kel_InStrRev` and `kel_StartInStrRev` from the '
           'last character, after `kel_TextCheckType` of the type named, for every build, beside the read '
           'pass; "Two-Way only" is the same method of the `[twoway]` build.', '',
           'Each family\'s worst case, for this checkout\'s DLLs:', '']
    return out + family_tables(cliffs, baseline, REVERSE_METHODS, ratio_text, time_text, rate_text)


def family_tables(cliffs, baseline, methods, ratio_text, time_text, rate_text):
    """Each family's worst case, then every case, then the comparators'
    speeds, for the methods that the cases time."""
    families = collections.OrderedDict()
    for case in cliffs:
        families.setdefault(family_of(case)[0], []).append(case)
    comparators = [name for name in ('decode', 'std::search')
                   if any(timed_of(case, name) for case in cliffs)]
    out = []
    header = ('| text, find | method | GB/s | of the read pass | against Two-Way only | '
              + ''.join(f'against {name} | ' for name in comparators)
              + (f'against {baseline} |' if baseline else ''))
    out += [header.rstrip(), '|' + '---|' * (5 + len(comparators) + (1 if baseline else 0))]
    for family, members in families.items():
        first = True
        for method in methods:
            timing = [case for case in members if timed_of(case, method)]
            if not timing:
                continue
            title = family if first else ''
            first = False
            errors = errors_of(timing, method)

            def lowest(other, ratio_format):
                """The worst case; its parameter only where it was one of several."""
                found = worst(timing, method, other)
                if found and len(timing) == 1:
                    found = (found[0], '')
                return worst_text(found, ratio_format)

            row = [title, f'`{method}`', rate_range(timing, method, rate_text), lowest(READ_PASS, share_text),
                   lowest(f'{method} [{TWO_WAY}]', ratio_text)]
            row += [lowest(name, ratio_text) for name in comparators]
            if baseline:
                row.append(lowest(f'{method} [{baseline}]', ratio_text))
            if errors:
                row[2] = '; '.join(errors)
            out.append('| ' + ' | '.join(row) + ' |')
    out += ['', 'Every cliff case, this checkout\'s DLLs:', '',
            ('| case | method | time per call | GB/s | of the read pass | against Two-Way only |'
             + (f' against {baseline} |' if baseline else '')),
            '|---|---|---|---|---|---|' + ('---|' if baseline else '')]
    for case in cliffs:
        first = True
        for method in methods:
            timed = timed_of(case, method)
            if timed is None:
                continue
            title = case.title if first else ''
            first = False
            if timed.error:
                out.append(f'| {title} | `{method}` | {timed.error} | | | |' + (' |' if baseline else ''))
                continue
            read = case.ratios.get((method, READ_PASS))
            two_way = case.ratios.get((method, f'{method} [{TWO_WAY}]'))
            row = (f'| {title} | `{method}` | {time_text(timed.seconds)} | {rate_text(case.bytes, timed.seconds)} | '
                   f'{share_text(read) if read else ""} | {ratio_text(two_way) if two_way else ""} |')
            if baseline:
                older = case.ratios.get((method, f'{method} [{baseline}]'))
                row += f' {ratio_text(older) if older else ""} |'
            out.append(row)
    out += ['', 'The comparators themselves, each family\'s range of speeds in GB/s:', '',
            '| text, find | ' + ' | '.join([READ_PASS] + comparators + ['Two-Way only, ' + m for m in methods])
            + ' |',
            '|---|' + '---|' * (1 + len(comparators) + len(methods))]
    for family, members in families.items():
        cells = [rate_range(members, name, rate_text) for name in [READ_PASS] + comparators]
        cells += [rate_range(members, f'{method} [{TWO_WAY}]', rate_text) for method in methods]
        out.append(f'| {family} | ' + ' | '.join(cells) + ' |')
    out.append('')
    return out


def calls_section(cases, baseline, ratio_text, time_text, rate_text):
    calls = [case for case in cases if case.group == 'calls']
    if not calls:
        return []
    methods = [method for method in CALL_METHODS if any(timed_of(case, method) for case in calls)]
    texts = calls[0].texts
    out = ['## Short calls', '',
           f'What a program pays per call when it searches one short string at a time: {texts:,} sources of '
           'each kind from the dictionary, every one with its own find, either the shortest run of two to four '
           'characters that ends it and is found first where it stands (by every contender, so that all '
           'give the same answers), or a find that none holds. A one- or two-byte source is its own find. '
           'mbcs is `_mbsstr` after `_setmbcp(932)`, then `_mbsnccnt`. The floor is a call of `kel_Floor`, '
           'the one method of the benchmark\'s plug-in `KelFloor.dll` (`bench/floor_plugin.cpp`), which '
           'locks and unlocks its two strings as `kel_InStr` does and reads nothing: what a call through the '
           'host interface costs by itself. `kel_InStrB` locks nothing.', '',
           'A time is per call, the run over all the sources divided by their number. Each method\'s cell '
           'gives its time, its ratio against mbcs (mbcs\'s time over the method\'s: above 1, the plug-in '
           'is faster)' + (f' and against {baseline}' if baseline else '') + '.', '',
           '| sources, find | mbcs | floor | ' + ' | '.join(f'`{method}`' for method in methods) + ' |',
           '|---|---|---|' + '---|' * len(methods)]
    for case in calls:
        per_call = {timed.name: timed for timed in case.contenders}
        cells = []
        for name in ('mbcs', 'floor'):
            timed = per_call.get(name)
            cells.append('' if timed is None else timed.error or time_text(timed.seconds / case.texts))
        for method in methods:
            timed = per_call.get(method)
            if timed is None or timed.error:
                cells.append('' if timed is None else timed.error)
                continue
            cell = time_text(timed.seconds / case.texts)
            mbcs = case.ratios.get((method, 'mbcs'))
            if mbcs:
                cell += f', {ratio_text(mbcs)}'
            older = case.ratios.get((method, f'{method} [{baseline}]')) if baseline else None
            if older:
                cell += f', {ratio_text(older)} {baseline}'
            cells.append(cell)
        out.append(f'| {case.title} | ' + ' | '.join(cells) + ' |')
    out.append('')
    return out
