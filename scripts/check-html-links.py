#!/usr/bin/python3
"""Checks the HTML pages of a release folder as a browser would open them
from the unpacked zip: each page is a complete HTML5 page (the doctype,
<meta charset="utf-8">, a title that says something), and every link and
picture of every page reaches a file of the folder, and a link's anchor an
id of the page it names. A link to a Markdown page, or one that leaves the
folder, is refused; a link to the web is left alone.

Usage: check-html-links.py FOLDER
"""
import html.parser
import os
import posixpath
import re
import sys
import urllib.parse


class PageReader(html.parser.HTMLParser):
    """What the check needs of one page: its ids, its links, its title and
    whether it declares UTF-8."""

    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.ids = set()
        self.links = []
        self.title = ''
        self.in_title = False
        self.utf8 = False

    def handle_starttag(self, tag, attrs):
        attributes = dict(attrs)
        if attributes.get('id'):
            self.ids.add(attributes['id'])
        if tag == 'a' and attributes.get('name'):
            self.ids.add(attributes['name'])
        if tag == 'a' and 'href' in attributes:
            self.links.append(attributes['href'])
        if tag == 'img' and 'src' in attributes:
            self.links.append(attributes['src'])
        if tag == 'meta' and (attributes.get('charset') or '').lower() == 'utf-8':
            self.utf8 = True
        if tag == 'title':
            self.in_title = True

    def handle_endtag(self, tag):
        if tag == 'title':
            self.in_title = False

    def handle_data(self, data):
        if self.in_title:
            self.title += data


def read_pages(folder):
    """Each .html page of the folder, by its path inside it, with its text
    and what the reader found."""
    pages = {}
    for root, _, names in os.walk(folder):
        for name in names:
            if name.endswith('.html'):
                path = os.path.join(root, name)
                relative = os.path.relpath(path, folder).replace(os.sep, '/')
                with open(path, encoding='utf-8') as page:
                    text = page.read()
                reader = PageReader()
                reader.feed(text)
                pages[relative] = (text, reader)
    return pages


def page_problems(relative, text, reader):
    problems = []
    if not text.startswith('<!DOCTYPE html>'):
        problems.append(f'{relative}: does not begin with <!DOCTYPE html>')
    if not reader.utf8:
        problems.append(f'{relative}: has no <meta charset="utf-8">')
    if not reader.title.strip():
        problems.append(f'{relative}: has no title')
    if '</html>' not in text:
        problems.append(f'{relative}: ends before </html>')
    return problems


def link_problems(folder, relative, link, pages):
    """What is wrong with one link of a page, or None."""
    if re.match(r'[a-z][a-z0-9+.-]*:', link):
        return None
    address, _, fragment = link.partition('#')
    address = urllib.parse.unquote(address)
    if address.endswith('.md'):
        return f'{relative}: links to the Markdown page {link}'
    target = posixpath.normpath(posixpath.join(posixpath.dirname(relative), address)) if address else relative
    if target == '..' or target.startswith('../') or posixpath.isabs(target):
        return f'{relative}: {link} leaves the folder'
    if not os.path.isfile(os.path.join(folder, target)):
        return f'{relative}: {link} names {target}, which the folder does not hold'
    if fragment:
        if target not in pages:
            return f'{relative}: {link} has an anchor into {target}, which is not a page'
        if urllib.parse.unquote(fragment) not in pages[target][1].ids:
            return f'{relative}: {link}: {target} has no id "{fragment}"'
    return None


def main():
    if len(sys.argv) != 2:
        sys.exit('usage: check-html-links.py FOLDER')
    folder = sys.argv[1]
    pages = read_pages(folder)
    if not pages:
        sys.exit(f'check-html-links: {folder} holds no page')
    problems, links = [], 0
    for relative, (text, reader) in sorted(pages.items()):
        problems += page_problems(relative, text, reader)
        for link in reader.links:
            links += 1
            problem = link_problems(folder, relative, link, pages)
            if problem:
                problems.append(problem)
    for problem in problems:
        print('check-html-links: ' + problem, file=sys.stderr)
    if problems:
        sys.exit(1)
    print(f'check-html-links: {len(pages)} pages, {links} links and pictures, each reaching what it names')


if __name__ == '__main__':
    main()
