#!/usr/bin/env python3
"""Prints an HTML file as BeautifulSoup (html.parser) reads and writes it,
with the attributes in their written order and only "&", "<", ">" escaped.
Exits with 77 when bs4 is not installed. Used by bs4_reference_test.cpp.

Two of bs4's cosmetic habits are switched off so that the comparison is about
the tree and the writing rules: it would shrink whitespace-only text to one
blank or line feed, and add a line feed after the doctype."""

import sys

try:
    from bs4 import BeautifulSoup
    from bs4.dammit import EntitySubstitution
    from bs4.element import Doctype
    from bs4.formatter import HTMLFormatter
except ImportError:
    sys.exit(77)


class WrittenOrder(HTMLFormatter):
    def attributes(self, tag):
        return list(tag.attrs.items()) if tag.attrs else []


def main():
    BeautifulSoup.ASCII_SPACES = ""  # no text counts as strippable whitespace
    Doctype.SUFFIX = ">"
    with open(sys.argv[1], encoding="utf-8", newline="") as f:
        text = f.read()
    soup = BeautifulSoup(text, "html.parser")
    formatter = WrittenOrder(entity_substitution=EntitySubstitution.substitute_xml)
    sys.stdout.buffer.write(soup.decode(formatter=formatter).encode("utf-8"))


if __name__ == "__main__":
    main()
