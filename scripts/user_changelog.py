"""The changelog a user of the release reads, cut from CHANGELOG.md: every
version's entries but those about the source tree, which begin with "In
the source tree", and without the opening paragraphs, which say how the
file is kept. An entry is a top-level "- " item with the lines indented
under it.
"""
import re

SOURCE_TREE_ENTRY = 'In the source tree'


def entries_and_lines(lines):
    """The lines grouped: each top-level item with its continuation lines
    as one group, every other line a group of its own."""
    groups = []
    for line in lines:
        if line.startswith('- '):
            groups.append([line])
        elif groups and groups[-1][0].startswith('- ') and line.startswith(' '):
            groups[-1].append(line)
        else:
            groups.append([line])
    return groups


def user_changelog(changelog):
    """The user's changelog, as Markdown, from CHANGELOG.md's text."""
    lines = changelog.splitlines()
    if not lines or not lines[0].startswith('# '):
        raise ValueError('CHANGELOG.md does not begin with its title')
    first_version = next((index for index, line in enumerate(lines) if line.startswith('## ')), None)
    if first_version is None:
        raise ValueError('CHANGELOG.md has no version')
    out = [lines[0], '']
    for group in entries_and_lines(lines[first_version:]):
        if group[0].startswith('- ' + SOURCE_TREE_ENTRY):
            continue
        out.extend(group)
    page = re.sub(r'\n{3,}', '\n\n', '\n'.join(out)).rstrip('\n') + '\n'
    for word in (SOURCE_TREE_ENTRY, 'VERSION'):
        if word in page:
            raise ValueError(f'the user changelog still says "{word}"')
    return page
