#!/usr/bin/python3
"""Renders the user's docs of the release as HTML pages, which Windows opens
where it has no program for Markdown: the method reference, the host guide,
the user's performance page (cut from the `make bench` report) with its
chart, and the user's changelog.

Usage: render-docs.py FOLDER
writes FOLDER/docs/methods.html, FOLDER/docs/host.html,
FOLDER/docs/performance.html with FOLDER/docs/performance.png, and
FOLDER/CHANGELOG.html. Run it with Debian's /usr/bin/python3, which sees
python3-markdown.

A link to a Markdown page that ships is rewritten to its HTML page; a link
to anything else of the source tree that does not ship (architecture.md,
the README) becomes its plain text.
"""
import html
import os
import posixpath
import re
import shutil
import sys

import markdown
from markdown.extensions import Extension
from markdown.preprocessors import Preprocessor
from markdown.treeprocessors import Treeprocessor

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from user_changelog import user_changelog  # noqa: E402  (this folder's modules)
from user_performance import user_performance  # noqa: E402

# Each page: its source in the tree, where it lands in the release, and
# what cuts the source down to what a user needs (None: all of it).
PAGES = (
    ('docs/methods.md', 'docs/methods.html', None),
    ('docs/host.md', 'docs/host.html', None),
    ('docs/performance.md', 'docs/performance.html', user_performance),
    ('CHANGELOG.md', 'CHANGELOG.html', user_changelog),
)
# Files that ship as they are, beside the pages.
FILES = (('docs/performance.png', 'docs/performance.png'), )

# The page's look: readable lines, tables with rules, code set apart.
STYLE = '''body { font-family: "Segoe UI", "Yu Gothic UI", "Meiryo", sans-serif; line-height: 1.5;
       max-width: 60em; margin: 2em auto; padding: 0 1em; color: #1f2328; }
code, pre { font-family: Consolas, "MS Gothic", monospace; background: #f3f4f6; }
code { padding: 0 0.2em; }
pre { padding: 0.6em 0.8em; overflow-x: auto; }
pre code { padding: 0; }
table { border-collapse: collapse; margin: 1em 0; }
th, td { border: 1px solid #d0d7de; padding: 0.25em 0.6em; vertical-align: top; text-align: left; }
th { background: #f6f8fa; }
img { max-width: 100%; }'''

# Markdown's tab is two spaces here, as the docs indent their nested lists.
TAB_LENGTH = 2


LIST_ITEM = re.compile(r' *([-*+]|[0-9]+[.]) ')


class BlocksAfterParagraphs(Preprocessor):
    """Gives a list or a table that follows a paragraph's line directly a
    blank line before it. The docs are written as GitHub reads Markdown,
    where such a list begins; Python-Markdown would take its lines for
    more of the paragraph. Fenced code is left as it is."""

    def run(self, lines):
        out, fenced, in_block = [], False, False
        for line in lines:
            if line.startswith('```'):
                fenced = not fenced
            starts_block = LIST_ITEM.match(line) or line.startswith('|')
            if not fenced and starts_block and out and out[-1].strip() and not in_block:
                out.append('')
            if not line.strip():
                in_block = False
            elif starts_block:
                in_block = True
            elif not line.startswith(' ') and not in_block:
                in_block = False
            out.append(line)
        return out


class ShippedLinks(Treeprocessor):
    """Rewrites each link of one page for the release: a shipped page's
    Markdown name becomes its HTML name, a shipped file stays, and a link
    to anything that does not ship loses its link and keeps its text."""

    def __init__(self, md, source, shipped):
        super().__init__(md)
        self.source = source
        self.shipped = shipped

    def target(self, href):
        """The shipped path a relative link of this page reaches, or None."""
        path = href.split('#', 1)[0]
        return self.shipped.get(posixpath.normpath(posixpath.join(posixpath.dirname(self.source), path)))

    def run(self, root):
        here = posixpath.dirname(self.shipped[self.source])
        for element in root.iter():
            attribute = {'a': 'href', 'img': 'src'}.get(element.tag)
            link = element.get(attribute) if attribute else None
            if link is None or link.startswith('#') or re.match(r'[a-z][a-z0-9+.-]*:', link):
                continue
            target = self.target(link)
            if target is None:
                if element.tag == 'img':
                    raise ValueError(f'{self.source}: the picture {link} does not ship')
                element.tag = 'span'
                del element.attrib['href']
                continue
            fragment = '#' + link.split('#', 1)[1] if '#' in link else ''
            address = posixpath.relpath(target, here)
            element.set(attribute, address + fragment)
            # A link that shows its own file name shows the shipped one.
            if element.tag == 'a' and element.text == link.split('#', 1)[0] and not len(element):
                element.text = address
        return root


class ShippedLinksExtension(Extension):
    def __init__(self, source, shipped):
        super().__init__()
        self.source = source
        self.shipped = shipped

    def extendMarkdown(self, md):
        md.preprocessors.register(BlocksAfterParagraphs(md), 'blocks_after_paragraphs', 5)
        md.treeprocessors.register(ShippedLinks(md, self.source, self.shipped), 'shipped_links', 1)


def page_title(text):
    """The text of the page's first heading, without Markdown's marks."""
    heading = next((line[2:] for line in text.splitlines() if line.startswith('# ')), None)
    if heading is None:
        raise ValueError('a page has no title')
    return re.sub(r'[`*_]', '', heading).strip()


def render(text, source, shipped):
    """One complete HTML5 page from its Markdown text."""
    body = markdown.markdown(text, extensions=['tables', 'fenced_code', 'toc',
                                               ShippedLinksExtension(source, shipped)],
                             tab_length=TAB_LENGTH, output_format='html')
    return ('<!DOCTYPE html>\n<html lang="en">\n<head>\n<meta charset="utf-8">\n'
            '<meta name="viewport" content="width=device-width, initial-scale=1">\n'
            f'<title>{html.escape(page_title(text))}</title>\n<style>\n{STYLE}\n</style>\n</head>\n'
            f'<body>\n{body}\n</body>\n</html>\n')


def main():
    if len(sys.argv) != 2:
        sys.exit('usage: render-docs.py FOLDER')
    folder = sys.argv[1]
    tree = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..')
    shipped = {source: output for source, output, _ in PAGES}
    shipped.update(FILES)
    for source, output, cut in PAGES:
        with open(os.path.join(tree, source), encoding='utf-8') as page:
            text = page.read()
        if cut:
            text = cut(text)
        path = os.path.join(folder, output)
        os.makedirs(os.path.dirname(path) or '.', exist_ok=True)
        with open(path, 'w', encoding='utf-8', newline='\n') as page:
            page.write(render(text, source, shipped))
    for source, output in FILES:
        os.makedirs(os.path.dirname(os.path.join(folder, output)), exist_ok=True)
        shutil.copyfile(os.path.join(tree, source), os.path.join(folder, output))


if __name__ == '__main__':
    try:
        main()
    except ValueError as problem:
        sys.exit(f'render-docs: {problem}')
