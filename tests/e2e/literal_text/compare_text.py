#!/usr/bin/python3
"""Compares the fixture section (id="literal") of a built page with the same
section of the template, as a browser reads both: the text of every element
(textarea and template content included), every attribute value (the
engine's own data-astro-* attributes left out), the text of scripts and
styles unless --skip-raw (only of styles with --skip-style), and the page
title with --title.

Usage: compare_text.py TEMPLATE BUILT [--title] [--skip-raw | --skip-style]
Exit status 1 and a report of every difference when they differ."""
import sys

from bs4 import BeautifulSoup, Comment
from bs4.element import NavigableString, Script, Stylesheet, Tag


def view(path, title, skip_raw, skip_style):
    with open(path, encoding="utf-8") as f:
        soup = BeautifulSoup(f.read(), "html.parser")
    section = soup.find(id="literal")
    if section is None:
        return ["no element with id=literal"]
    lines = []
    if title:
        lines.append("title: " + (soup.title.string if soup.title else "<none>"))
    for node in section.descendants:
        if isinstance(node, Tag):
            if (skip_raw and node.name in ("script", "style")) or (
                skip_style and node.name == "style"
            ):
                continue
            attrs = []
            for name in sorted(node.attrs):
                if name.startswith("data-astro-"):
                    continue
                value = node.attrs[name]
                if isinstance(value, list):
                    value = " ".join(value)
                attrs.append(f"{name}={value!r}")
            lines.append(f"<{node.name}> " + " ".join(attrs))
        elif isinstance(node, Comment):
            continue  # never shown, and some engines drop comments
        elif isinstance(node, (Script, Stylesheet)) or (
            isinstance(node, NavigableString) and node.parent.name in ("script", "style")
        ):
            if not skip_raw and not (skip_style and node.parent.name == "style"):
                lines.append("raw: " + repr(str(node)))
        elif isinstance(node, NavigableString):
            text = str(node)
            if text.strip():
                lines.append("text: " + repr(text))
    return lines


def main():
    args = [a for a in sys.argv[1:] if not a.startswith("--")]
    flags = [a for a in sys.argv[1:] if a.startswith("--")]
    title = "--title" in flags
    skip_raw = "--skip-raw" in flags
    skip_style = "--skip-style" in flags
    want = view(args[0], title, skip_raw, skip_style)
    got = view(args[1], title, skip_raw, skip_style)
    if want == got:
        print(f"same text: {len(want)} lines")
        return 0
    import difflib

    sys.stdout.writelines(
        line + "\n" for line in difflib.unified_diff(want, got, "template", "built", lineterm="")
    )
    return 1


if __name__ == "__main__":
    sys.exit(main())
