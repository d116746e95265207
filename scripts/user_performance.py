"""The performance page a user of the release reads, cut from the report
that `make bench` writes (docs/performance.md), so that the two cannot
disagree: the same run, the same tables of ratios, the same chart.

What only whoever works on the code needs is left out: the revisions the
DLLs were built from and the "before" build's columns, the test-only
builds that force one code path (their rows and columns), the native
guide, and how to run the benchmark. A section the report comes to have
that this file neither keeps nor leaves out stops the release, so that
someone decides where it belongs.
"""
import re

# The report's sections, by heading, that the user's page keeps, and those
# it leaves out.
KEPT_SECTIONS = ('What is compared', 'The text', 'Cases', 'Cliff cases', 'Cliff cases of the search from the end',
                 'Short calls', 'By text size', 'KelText', 'Machine')
# The targets are the engine's work against an older revision of the source.
LEFT_OUT_SECTIONS = ('Builds', 'Targets', 'Native build, as a guide', 'Running it')

# Words of prose that only make sense in the source tree. A parenthesis
# that holds one is cut; a sentence that still holds one is left out.
SOURCE_TREE_WORDS = ('source tree', 'make bench', 'preset', 'scripts/', 'bench/', 'build/', 'kel_dll_bench')

# What names a test-only build of the benchmark: its label in a method
# cell (`kel_InStr [sse2]`) or its name in prose and headings.
TEST_BUILD_LABEL = re.compile(r'`[^`]*\[[^]`]+\]`')
TEST_BUILD_WORDS = ('Two-Way only', '[twoway]')
# Phrases that speak of the builds a run compares, in the words a user's
# page uses instead.
# What a ratio reads as in a table's cell: "13.3× plain walk" (a case's
# name such as "a×n" is not one).
RATIO = re.compile(r'[0-9]×')
USER_WORDING = ((', for every build,', ','), (", for this checkout's DLLs", ''),
                ("case, this checkout's DLLs:", 'case:'), ("this checkout's DLLs", 'the DLLs'))


def revisions_named(report):
    """The revisions the report names: the checkout's and the baseline's."""
    found = set(re.findall(r'BENCH_BASELINE=([0-9a-f]{7,40})', report))
    found |= set(re.findall(r'\brevision ([0-9a-f]{7,40})\b', report))
    return found


def split_sections(report):
    """The title line, the paragraphs before the first section, and the
    sections as (heading, lines), in order."""
    lines = report.splitlines()
    if not lines or not lines[0].startswith('# '):
        raise ValueError('docs/performance.md does not begin with its title')
    opening, sections = [], []
    for line in lines[1:]:
        if line.startswith('## '):
            sections.append((line[3:].strip(), []))
        elif sections:
            sections[-1][1].append(line)
        else:
            opening.append(line)
    return lines[0], opening, sections


def without_revisions(text, revisions):
    """Prose with each mention of a build by its revision taken out: "and
    against bf1b393", ", 0.97× bf1b393"."""
    for revision in revisions:
        text = re.sub(r'(,| and) against ' + revision + r'\b', '', text)
        text = re.sub(r',\s*[0-9.,]+× ' + revision + r'\b', '', text)
    return text


def user_prose(paragraph, revisions):
    """One paragraph of prose, without its source-tree asides and the
    sentences about the source tree, the revisions or the test-only
    builds; '' when nothing is left."""
    paragraph = without_revisions(paragraph, revisions)
    for phrase, wording in USER_WORDING:
        paragraph = paragraph.replace(phrase, wording)
    # A page of docs/ named in the report becomes a link, which the
    # rendering points at the page that ships.
    paragraph = re.sub(r'(?<![`(\[/])docs/([a-z]+)[.]md', r'[\1.md](\1.md)', paragraph)
    for word in SOURCE_TREE_WORDS:
        paragraph = re.sub(r'\s*\([^()]*' + re.escape(word) + r'[^()]*\)', '', paragraph)
    sentences = re.split(r'(?<=[.:;])\s+(?=[A-Z`"(*])', paragraph)
    kept = [sentence for sentence in sentences
            if not any(word in sentence for word in SOURCE_TREE_WORDS + TEST_BUILD_WORDS)
            and not any(revision in sentence for revision in revisions)]
    return ' '.join(kept)


def table_cells(line):
    return [cell.strip() for cell in line.strip().strip('|').split('|')]


def table_line(cells):
    return '| ' + ' | '.join(cells) + ' |'


def user_table(rows, revisions):
    """A table without the columns of a revision or a test-only build and
    without the rows of a test-only build. A group of rows names its case
    in its first row only, so a kept row takes the case of a dropped one
    before it."""
    header = table_cells(rows[0])
    kept_columns = [index for index, cell in enumerate(header)
                    if not any(revision in cell for revision in revisions)
                    and not any(word in cell for word in TEST_BUILD_WORDS)]
    out = [table_line([header[index] for index in kept_columns]),
           table_line(['---'] * len(kept_columns))]
    pending_case = ''
    for row in rows[2:]:
        cells = table_cells(row)
        if cells[0]:
            pending_case = cells[0]
        if any(TEST_BUILD_LABEL.search(cell) for cell in cells[1:2]):
            continue
        if not cells[0]:
            cells[0] = pending_case
        pending_case = ''
        cells = [without_revisions(cell, revisions) for cell in cells]
        out.append(table_line([cells[index] for index in kept_columns]))
    return out


def user_section(lines, revisions):
    """A kept section's lines: its tables and prose cut down, its lists,
    pictures and code as they are. A table left with no ratio (the
    comparators' own times, every cliff case's) is left out, with the
    paragraph that leads into it."""
    out, paragraph, table = [], [], []

    def flush():
        if paragraph:
            text = user_prose(' '.join(paragraph), revisions)
            if text:
                out.extend([text, ''])
            paragraph.clear()
        if table:
            cut = user_table(table, revisions)
            if any(RATIO.search(cell) for line in cut[2:] for cell in table_cells(line)[1:]):
                out.extend(cut + [''])
            elif len(out) >= 2 and out[-2].endswith(':'):
                # The table's times alone: left out with the words that
                # lead into it.
                del out[-2:]
            table.clear()

    for line in lines:
        if line.startswith('|'):
            if paragraph:
                flush()
            table.append(line)
        elif not line.strip():
            flush()
            if out and out[-1]:
                out.append('')
        elif line.startswith(('- ', '![', '```')) or table:
            flush()
            out.append(without_revisions(line, revisions))
        else:
            paragraph.append(line)
    flush()
    return out


def user_performance(report):
    """The user's performance page, as Markdown, from the report's text."""
    revisions = revisions_named(report)
    title, opening, sections = split_sections(report)
    headings = [heading for heading, _ in sections]
    for heading in headings:
        if heading not in KEPT_SECTIONS + LEFT_OUT_SECTIONS:
            raise ValueError(f'docs/performance.md has a section "{heading}" that scripts/user_performance.py '
                             'neither keeps nor leaves out')
    for heading in KEPT_SECTIONS:
        if heading not in headings:
            raise ValueError(f'docs/performance.md has no section "{heading}"')

    # "Written by `make bench ...` on DATE; ..." names the command: the
    # user's page keeps the date.
    written_at = next((index for index, line in enumerate(opening) if line.startswith('Written by ')), None)
    written = re.match(r'Written by `[^`]*` on (.*)', opening[written_at]) if written_at is not None else None
    if not written:
        raise ValueError('docs/performance.md does not say when it was written')
    out = [title, '', 'Measured on ' + written.group(1), ''] + user_section(opening[written_at + 1:], revisions)
    for heading, lines in sections:
        if heading in KEPT_SECTIONS:
            out += ['## ' + heading, ''] + user_section(lines, revisions)
    page = '\n'.join(out).rstrip('\n') + '\n'

    leftovers = [word for word in SOURCE_TREE_WORDS + TEST_BUILD_WORDS + tuple(revisions) if word in page]
    if TEST_BUILD_LABEL.search(page):
        leftovers.append(TEST_BUILD_LABEL.search(page).group(0))
    if leftovers:
        raise ValueError('the user performance page still names ' + ', '.join(leftovers))
    return page
