"""The section of docs/performance.md on the engine's targets, for
bench-report.py: for each target, the ratio that the run measured and the
target, all from the one run, where the older revision's DLLs (make bench
BENCH_BASELINE=REV) were timed in the same process as these.

A ratio is, as everywhere on the page, the other contender's time over the
method's, the median over the rounds: above 1, the method is faster. Where a
target spans many cases, the table gives the lowest ratio and the case where
it falls.
"""
READ_PASS = 'read pass'
TWO_WAY = 'twoway'


def deliverables(case):
    """The names of the plug-in methods of this checkout's DLLs in the case."""
    return [timed.name for timed in case.contenders if timed.plugin and '[' not in timed.name and not timed.error]


def lowest(cases, pairs_of):
    """The lowest ratio over the cases of each (subject, other) pair that
    pairs_of gives for a case, with where it falls; None when there is none."""
    found = []
    for case in cases:
        for subject, other in pairs_of(case):
            ratio = case.ratios.get((subject, other))
            if ratio:
                found.append((ratio, f'{case.id}, `{subject}`'))
    return min(found) if found else None


def one(by_id, case_id, subject, other):
    case = by_id.get(case_id)
    ratio = case.ratios.get((subject, other)) if case else None
    return (ratio, '') if ratio else None


def target_rows(cases, baseline):
    """(what, found, at least): found is (ratio, where) or None."""
    by_id = {case.id: case for case in cases}
    cliffs = [case for case in cases if case.group == 'cliff']
    reverse = [case for case in cases if case.group == 'rcliff']
    before = (lambda name: f'{name} [{baseline}]') if baseline else (lambda name: None)

    def against(other_of):
        return lambda case: [(name, other_of(name)) for name in deliverables(case) if other_of(name)]

    short_lines = [case for case in cases
                   if case.id.startswith('short-')
                   or (case.id.startswith('calls-') and int(case.id.split('-')[1]) >= 8)]
    rows = [
        ('`kel_Len` over the dictionary, against the older revision', one(by_id, 'len', 'kel_Len', before('kel_Len')),
         1.8),
        ('`kel_Len` over 64 MiB, against the read pass', one(by_id, 'limit-len', 'kel_Len', READ_PASS), 0.6),
        ('`kel_Mid` from the last character of the dictionary, against the older revision',
         one(by_id, 'walk', 'kel_Mid', before('kel_Mid')), 1.8),
        ('`kel_InStrB`, the word absent from 8 MiB, against the older revision',
         one(by_id, 'limit-word-absent', 'kel_InStrB', before('kel_InStrB')), 1.8),
        ('`kel_InStrB`, the word absent from 8 MiB, against the read pass',
         one(by_id, 'limit-word-absent', 'kel_InStrB', READ_PASS), 0.5),
        ('`kel_InStrB`, one Japanese character at the end of the dictionary, against the read pass',
         one(by_id, 'char', 'kel_InStrB', READ_PASS), 0.6),
    ]
    for check_type in (0, 2):
        method = f'kel_InStr (type {check_type})'
        rows.append((f'`{method}`, the word absent from 8 MiB, against `kel_InStrB`',
                     one(by_id, 'limit-word-absent', method, 'kel_InStrB'), 0.9))
    for check_type in (0, 2):
        method = f'kel_InStr (type {check_type})'
        rows.append((f'`{method}`, the word at the end of 8 MiB, against the older revision',
                     one(by_id, 'limit-word-end', method, before(method)), 1.7))
    rows += [
        ('every cliff case, every method and check type, against Two-Way only',
         lowest(cliffs, against(lambda name: f'{name} [{TWO_WAY}]')), 0.9),
        ('every cliff case of the search from the end, against Two-Way only',
         lowest(reverse, against(lambda name: f'{name} [{TWO_WAY}]')), 0.9),
        ('every cliff case, against the older revision', lowest(cliffs, against(before)), 1.0),
        ('(あいう)×n, find ああう, against the read pass',
         lowest([by_id[case_id] for case_id in ['cliff-aiu-aau'] if case_id in by_id],
                against(lambda name: READ_PASS)), 0.15),
        ('every short call and short line of 8 to 64 bytes, against the older revision',
         lowest(short_lines, against(before)), 1.0),
        ('every case of this page, against the older revision', lowest(cases, against(before)), 0.97),
    ]
    for case_id, what in (('replace-common', 'する with した over the dictionary'),
                          ('replace-rare', 'a rare word (醤油 with 正油) over the dictionary')):
        rows += [
            (f'`kel_ReplaceAll` of {what}, against decoding, replacing in the wide text and encoding back',
             one(by_id, case_id, 'kel_ReplaceAll', 'decode, replace, encode'), 5.0),
            (f'`kel_ReplaceAll` of {what}, against a `kel_NextInStrB` loop that sizes the result and fills one '
             'buffer', one(by_id, case_id, 'kel_ReplaceAll', 'kel_NextInStrB loop'), 0.8),
        ]
    return rows


# (sweep, how one of its contenders is named in a target): the sweeps whose
# time per byte must not grow with the size.
PER_BYTE_SWEEPS = [
    ('leads', '`{}` on 亜 alone'),
    ('replace-leads', '`kel_ReplaceAll` on 亜 alone, {}'),
    ('replace-ab', '`kel_ReplaceAll` on ab repeated, {}'),
]


def leads_rows(cases, leads_spreads):
    """(what, spread, at most): the time per byte of each sweep's contenders,
    the largest size's over the smallest's, from bench-report.py's
    leads_spreads."""
    by_id = {case.id: case for case in cases}
    return [(f'{named.format(method)}, time per byte of the largest size over the smallest', spread, 1.5)
            for case_id, named in PER_BYTE_SWEEPS if case_id in by_id
            for method, (_, spread) in leads_spreads(by_id[case_id]).items()]


def targets_section(cases, baseline, ratio_text, leads_spreads):
    rows = target_rows(cases, baseline)
    if not any(found for _, found, _ in rows):
        return []
    out = ['## Targets', '',
           'The engine\'s targets, each as the ratio that this run measured and the ratio it must reach. '
           + (f'The older revision is {baseline}, whose DLLs were timed in the same process as these. '
              if baseline else 'This run timed no older revision (`make bench BENCH_BASELINE=REV` does), so the '
              'targets against one are not measured. ')
           + 'Where a target spans many cases, the lowest ratio is given, with the case where it falls.', '',
           '| target | measured | at least | met |', '|---|---|---|---|']
    for what, found, floor in rows:
        if found is None:
            out.append(f'| {what} | not measured | {ratio_text(floor)} | |')
            continue
        ratio, where = found
        measured = ratio_text(ratio) + (f' ({where})' if where else '')
        out.append(f'| {what} | {measured} | {ratio_text(floor)} | {"yes" if ratio >= floor else "no"} |')
    leads = leads_rows(cases, leads_spreads)
    if leads:
        out += ['', '| target | largest over smallest | at most | met |', '|---|---|---|---|']
        for what, spread, ceiling in leads:
            if spread is None:
                out.append(f'| {what} | not measured | {ceiling:.2f}× | |')
            else:
                out.append(f'| {what} | {spread:.2f}× | {ceiling:.2f}× | {"yes" if spread <= ceiling else "no"} |')
    out.append('')
    return out
