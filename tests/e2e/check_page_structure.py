#!/usr/bin/env python3
"""Checks the structure of built pages: at most one main element, and no
paragraph opened inside an open paragraph (a field holding paragraphs printed
into a <p> of the template). With --site, the pages are the .html files under DIR,
or the --page files relative to DIR.

Usage:
  check_page_structure.py --site DIR [--page FILE ...] [--label NAME]
  check_page_structure.py --http BASE --page PATH [--page PATH ...] [--label NAME]

Exit status 1 and one line per fault when a page breaks a rule."""

import argparse
import html.parser
import os
import sys
import urllib.request

# Start tags that close an open paragraph (HTML's "close a p element").
CLOSES_P = {
    "address", "article", "aside", "blockquote", "details", "dialog", "div", "dl", "fieldset",
    "figcaption", "figure", "footer", "form", "h1", "h2", "h3", "h4", "h5", "h6", "header",
    "hgroup", "hr", "main", "menu", "nav", "ol", "pre", "search", "section", "table", "ul",
}


class Structure(html.parser.HTMLParser):
    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.mains = 0
        self.nested_p = 0
        self._p_open = False

    def handle_starttag(self, tag, attrs):
        if tag == "main":
            self.mains += 1
        if tag == "p":
            if self._p_open:
                self.nested_p += 1
            self._p_open = True
        elif tag in CLOSES_P:
            self._p_open = False

    def handle_endtag(self, tag):
        if tag == "p" or tag in ("body", "td", "th", "li", "button"):
            self._p_open = False


def faults(text):
    parser = Structure()
    parser.feed(text)
    parser.close()
    found = []
    if parser.mains > 1:
        found.append(f"{parser.mains} main elements")
    if parser.nested_p:
        found.append(f"{parser.nested_p} paragraph(s) opened inside a paragraph")
    return found


def pages(args):
    if args.site and args.page:
        for page in args.page:
            with open(os.path.join(args.site, page), encoding="utf-8", errors="replace") as f:
                yield page, f.read()
    elif args.site:
        for folder, _, files in os.walk(args.site):
            for name in sorted(files):
                if name.endswith((".html", ".htm")):
                    path = os.path.join(folder, name)
                    with open(path, encoding="utf-8", errors="replace") as f:
                        yield os.path.relpath(path, args.site), f.read()
    else:
        for page in args.page:
            with urllib.request.urlopen(args.http.rstrip("/") + page) as response:
                yield page, response.read().decode("utf-8", errors="replace")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--site")
    parser.add_argument("--http")
    parser.add_argument("--page", action="append", default=[])
    parser.add_argument("--label", default="site")
    args = parser.parse_args()
    bad = 0
    count = 0
    for name, text in pages(args):
        count += 1
        for fault in faults(text):
            print(f"{args.label}: {name}: {fault}")
            bad += 1
    if bad:
        return 1
    print(f"{args.label}: {count} page(s): one main at most, no paragraph in a paragraph")
    return 0


if __name__ == "__main__":
    sys.exit(main())
