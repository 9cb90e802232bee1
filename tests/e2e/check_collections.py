#!/usr/bin/env python3
"""Checks that a site built from an annotated template behaves like the
template: its lists, dates, navigation and page structure.

Usage:
  check_collections.py --template DIR --label LABEL
      (--site DIR [--map PREFIX=DIR ...] | --http BASE)
      --home PATH [--posts FILE --list TEMPLATE=PATH --single TEMPLATE]
      [--page TEMPLATE=PATH ...] [--min-similarity 0.98] [--save DIR]

DIR is the template's input folder; TEMPLATE names one of its pages (relative
to DIR) and PATH the built page that comes from it. The home page comes from
index.html. FILE is the content set the site was built with: a JSON list of
{"slug", "title", "date": "YYYY-MM-DD", ...}. The site is read as
check_local_urls.py reads it.

Checks (every failed check prints one line beginning with "FAIL"):
- lists: the list page and every page its pagination reaches (rel="next"
  and rel="prev" links, links inside an element of class "pagination"),
  read in the order of the last number in their path, show every post
  exactly once, newest first. The items of a list are the child elements of
  the built counterpart of the template's loop element (see below); an item
  is a post when its text holds a post's title.
- teaser: the home page's loop shows the newest N posts, newest first, where
  N is the number of sample items (child elements of the loop element) of the
  template's home page.
- dates: in every item and on every post page, the element that corresponds
  to the template's date-bound element (data-moxal-bind="date": the element
  with the same tag-and-class token at the same position among its kind within
  the item, or the page's body) reads the post's date in the format of the
  template's sample ("September 24, 2023" gives "March 4, 2025"; an
  unrecognised sample gives "March 4, 2025"); a `datetime` attribute on it
  holds the ISO date (YYYY-MM-DD). Run the build under TZ=America/New_York to
  catch dates shifted by the build machine's time zone.
- post pages: the link of every listed post (the element bound to "url" in the
  template's item) leads to a page of the site.
- nav and footer: every checked page (home, list pages, post pages, --page
  pages) holds as many `nav` and as many `footer` elements as its template
  page (one each in a usual template).
- scripts and stylesheets: every checked page loads each script (src) and
  stylesheet of its template page as often as the template page does (once);
  local files are compared by file name, others by address. Files the engine
  adds are not counted.
- similarity: the tag-and-class sequence of the built home page matches the
  template's home page with a ratio of at least --min-similarity. The
  sequence is the list of "tag.class1.class2" tokens (classes in written
  order) of every element inside `body` but script, style, link and meta
  (checked above as loaded files), in document order, with the content
  of dynamic elements left out: elements under data-moxal-loop,
  data-moxal-menu or data-moxal-block="content-body" (the entry's body) in
  the template; in the built page, the content of the element that holds the
  same place (the k-th element with the dynamic element's token, counted in
  document order outside left-out content, corresponds to the template's
  k-th). The dynamic element itself stays in the sequence. The
  ratio is difflib.SequenceMatcher(None, template, built,
  autojunk=False).ratio(). The figure is printed for every checked page; only
  the home page's is held to the minimum.
Exit status 1 when a check fails.
"""

import argparse
import datetime
import difflib
import html.parser
import json
import os
import re
import sys
import urllib.parse

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from check_local_urls import Site, is_local, site_path  # noqa: E402

VOID = {"area", "base", "br", "col", "embed", "hr", "img", "input", "link", "meta",
        "param", "source", "track", "wbr"}
NO_TEXT = {"script", "style", "template"}
# Elements that give a page no structure; engines add scripts of their own
# (WordPress's emoji and speculation rules). Loaded files are checked apart.
NOT_STRUCTURE = {"script", "style", "link", "meta"}
MONTHS = ["January", "February", "March", "April", "May", "June", "July", "August",
          "September", "October", "November", "December"]


class Node:
    def __init__(self, tag, attrs=None, parent=None):
        self.tag = tag
        self.attrs = attrs or {}
        self.parent = parent
        self.children = []

    def elements(self):
        return [c for c in self.children if isinstance(c, Node)]

    def walk(self):
        """The elements inside this one, in document order."""
        for child in self.elements():
            yield child
            yield from child.walk()

    def text(self):
        parts = []
        for child in self.children:
            if isinstance(child, str):
                parts.append(child)
            elif child.tag not in NO_TEXT:
                parts.append(child.text())
        return " ".join(" ".join(parts).split())

    def token(self):
        return ".".join([self.tag] + self.attrs.get("class", "").split())

    def find(self, tag):
        return next((e for e in self.walk() if e.tag == tag), None)


class TreeBuilder(html.parser.HTMLParser):
    """A forgiving tree of a page: an end tag closes the nearest open element
    of its name; an end tag with no such element is ignored."""

    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.root = Node("#document")
        self.stack = [self.root]

    def handle_starttag(self, tag, attrs):
        node = Node(tag, {k: v or "" for k, v in attrs}, self.stack[-1])
        self.stack[-1].children.append(node)
        if tag not in VOID:
            self.stack.append(node)

    def handle_startendtag(self, tag, attrs):
        node = Node(tag, {k: v or "" for k, v in attrs}, self.stack[-1])
        self.stack[-1].children.append(node)

    def handle_endtag(self, tag):
        for i in range(len(self.stack) - 1, 0, -1):
            if self.stack[i].tag == tag:
                del self.stack[i:]
                return

    def handle_data(self, data):
        self.stack[-1].children.append(data)


def parse(text):
    builder = TreeBuilder()
    builder.feed(text)
    builder.close()
    return builder.root


def body_of(root):
    return root.find("body") or root


def is_dynamic(node):
    """Whether the content of a template element is left out of the
    tag-and-class sequence: a loop, a menu, an entry's body."""
    return ("data-moxal-loop" in node.attrs or "data-moxal-menu" in node.attrs
            or node.attrs.get("data-moxal-block") == "content-body")


def places(body, dynamic):
    """Walks the body in document order and gives (element, place, skipped):
    place is (token, k) for the k-th element with that token outside left-out
    content; skipped tells whether the element's content is left out, which
    `dynamic` decides from the element and its place."""
    counts = {}

    def visit(node):
        for child in node.elements():
            if child.tag in NOT_STRUCTURE:
                continue
            token = child.token()
            counts[token] = counts.get(token, 0) + 1
            place = (token, counts[token])
            skipped = dynamic(child, place)
            yield child, place, skipped
            if not skipped:
                yield from visit(child)

    yield from visit(body)


class TemplatePage:
    """A page of the template: its loops, menus and tokens."""

    def __init__(self, folder, name):
        self.name = name
        with open(os.path.join(folder, name), encoding="utf-8") as f:
            self.root = parse(f.read())
        self.body = body_of(self.root)
        self.tokens = []
        self.dynamic_places = set()
        self.loops = []  # (place, element)
        for node, place, skipped in places(self.body, lambda n, p: is_dynamic(n)):
            self.tokens.append(place[0])
            if skipped:
                self.dynamic_places.add(place)
                if node.attrs.get("data-moxal-loop", "").strip():
                    self.loops.append((place, node))

    def count(self, tag):
        return sum(1 for e in self.body.walk() if e.tag == tag)


class BuiltPage:
    """A built page read against the template page it comes from."""

    def __init__(self, text, template):
        self.root = parse(text)
        self.body = body_of(self.root)
        self.tokens = []
        self.dynamic = {}
        for node, place, skipped in places(
                self.body, lambda n, p: p in template.dynamic_places):
            self.tokens.append(place[0])
            if skipped:
                self.dynamic[place] = node

    def count(self, tag):
        return sum(1 for e in self.body.walk() if e.tag == tag)


def loaded_files(root):
    """How often the page loads each script and stylesheet: a local file is
    named by its file name (engines move assets), another by its address
    without scheme, fragment and the version parameter (WordPress's ?ver=)."""
    counts = {}
    for e in root.walk():
        if e.tag == "script":
            url = e.attrs.get("src", "")
        elif e.tag == "link" and "stylesheet" in e.attrs.get("rel", "").lower().split():
            url = e.attrs.get("href", "")
        else:
            continue
        parts = urllib.parse.urlsplit(url.strip())
        if not parts.path:
            continue
        if parts.netloc and not parts.netloc.startswith(("127.0.0.1", "localhost")):
            query = "&".join(f"{k}={v}" for k, v in urllib.parse.parse_qsl(
                parts.query, keep_blank_values=True) if k != "ver")
            key = parts.netloc + parts.path + ("?" + query if query else "")
        else:
            key = parts.path.rstrip("/").rsplit("/", 1)[-1]
        counts[key] = counts.get(key, 0) + 1
    return counts


def similarity(template_tokens, built_tokens):
    matcher = difflib.SequenceMatcher(None, template_tokens, built_tokens, autojunk=False)
    differences = []
    for op, i1, i2, j1, j2 in matcher.get_opcodes():
        if op != "equal":
            differences.append(f"{op} [{' '.join(template_tokens[i1:i2])}] -> "
                               f"[{' '.join(built_tokens[j1:j2])}]")
    return matcher.ratio(), differences


# --- dates ---------------------------------------------------------------------

def date_format_of(sample):
    """A function that writes a date as the sample text is written; "March 4,
    2025" when the sample is not recognised."""
    s = " ".join(sample.split())
    months = "|".join(MONTHS)
    abbreviations = "|".join(m[:3] for m in MONTHS)
    m = re.fullmatch(rf"({months}) (\d{{1,2}})(,?) (\d{{4}})", s)
    if m:
        return lambda d: f"{MONTHS[d.month - 1]} {d.day}{m.group(3)} {d.year}"
    m = re.fullmatch(rf"({abbreviations})(\.?) (\d{{1,2}})(,?) (\d{{4}})", s)
    if m:
        return lambda d: f"{MONTHS[d.month - 1][:3]}{m.group(2)} {d.day}{m.group(4)} {d.year}"
    m = re.fullmatch(rf"(\d{{1,2}}) ({months}),? (\d{{4}})", s)
    if m:
        return lambda d: f"{d.day} {MONTHS[d.month - 1]} {d.year}"
    if re.fullmatch(r"\d{4}-\d{2}-\d{2}", s):
        return lambda d: d.isoformat()
    m = re.fullmatch(r"(\d{1,2})([/.])(\d{1,2})\2(\d{4})", s)
    if m:
        sep = m.group(2)
        if int(m.group(3)) > 12:  # month first
            return lambda d: f"{d.month:02d}{sep}{d.day:02d}{sep}{d.year}"
        return lambda d: f"{d.day:02d}{sep}{d.month:02d}{sep}{d.year}"
    return lambda d: f"{MONTHS[d.month - 1]} {d.day}, {d.year}"


def bound_position(scope, key):
    """(token, index) of the first element bound to `key` inside `scope`:
    its token and its position among the elements of that token in scope."""
    elements = list(scope.walk())
    for e in elements:
        if e.attrs.get("data-moxal-bind", "").strip() == key:
            same = [x for x in elements if x.token() == e.token()]
            return e.token(), same.index(e), e
    return None


def element_at(scope, position):
    token, index = position[:2]
    same = [x for x in scope.walk() if x.token() == token]
    return same[index] if index < len(same) else None


# --- the checks ----------------------------------------------------------------

class Report:
    def __init__(self, label):
        self.label = label
        self.failures = 0
        self.passes = 0

    def ok(self, message):
        self.passes += 1
        print(f"{self.label}: ok: {message}")

    def fail(self, message):
        self.failures += 1
        print(f"{self.label}: FAIL: {message}")

    def check(self, condition, message, failure):
        if condition:
            self.ok(message)
        else:
            self.fail(failure)
        return condition


def short(titles):
    return "[" + ", ".join(f'"{t}"' for t in titles) + "]"


class Checker:
    def __init__(self, args):
        self.args = args
        self.site = Site(args)
        self.report = Report(args.label)
        self.folder = args.template
        self.templates = {}
        self.posts = []
        if args.posts:
            with open(args.posts, encoding="utf-8") as f:
                self.posts = json.load(f)
            for post in self.posts:
                post["day"] = datetime.date.fromisoformat(post["date"])
        self.newest_first = [p["title"] for p in
                             sorted(self.posts, key=lambda p: p["day"], reverse=True)]
        self.by_title = {p["title"]: p for p in self.posts}
        self.checked_pages = set()
        self.post_links = []  # (list page, item, position of the link, post)

    def template(self, name):
        if name not in self.templates:
            self.templates[name] = TemplatePage(self.folder, name)
        return self.templates[name]

    def read(self, path):
        data = self.site.read(path)
        if data is not None and self.args.save:
            name = urllib.parse.unquote(path).strip("/").replace("/", "_") or "index"
            os.makedirs(self.args.save, exist_ok=True)
            with open(os.path.join(self.args.save, name), "wb") as f:
                f.write(data)
        return None if data is None else data.decode("utf-8", "replace")

    # Every page, once: nav and footer counts, loaded files, the similarity
    # figure (held to the minimum with `enforce`).
    def page(self, template_name, path, enforce=False):
        template = self.template(template_name)
        text = self.read(path)
        if text is None:
            self.report.fail(f"{path} (from {template_name}) is not in the built site")
            return None, template
        built = BuiltPage(text, template)
        if path not in self.checked_pages:
            self.checked_pages.add(path)
            for tag in ("nav", "footer"):
                want, got = template.count(tag), built.count(tag)
                self.report.check(want == got, f"{path}: {got} {tag} as in {template_name}",
                                  f"{path}: {got} {tag} elements, want {want} as in "
                                  f"{template_name}")
            want_files, got_files = loaded_files(template.root), loaded_files(built.root)
            wrong = [f"{name} {got_files.get(name, 0)} times, want {count}"
                     for name, count in want_files.items() if got_files.get(name, 0) != count]
            self.report.check(not wrong, f"{path}: the template's scripts and stylesheets load "
                              f"as in {template_name}", f"{path}: scripts and stylesheets "
                              f"loaded as not in {template_name}: {'; '.join(wrong)}")
            ratio, differences = similarity(template.tokens, built.tokens)
            minimum = self.args.min_similarity
            print(f"{self.report.label}: similarity {path} ({template_name}): {ratio:.4f}"
                  f" ({len(template.tokens)} template tokens, {len(built.tokens)} built)")
            if enforce:
                if not self.report.check(ratio >= minimum,
                                         f"{path}: similarity {ratio:.4f} >= {minimum}",
                                         f"{path}: tag-and-class similarity {ratio:.4f} < "
                                         f"{minimum} against {template_name}"):
                    for line in differences[:15]:
                        print(f"{self.report.label}:   {line}")
                    if len(differences) > 15:
                        print(f"{self.report.label}:   ... {len(differences) - 15} more")
        return built, template

    def post_loop(self, template):
        """The first loop of the page whose sample item binds a title."""
        for place, loop in template.loops:
            items = loop.elements()
            if items and bound_position(items[0], "title"):
                return place, loop
        return None, None

    def items(self, path, built, template):
        """The posts shown by the page's post loop, in order: a list of
        (title or None, item element)."""
        place, loop = self.post_loop(template)
        if loop is None:
            self.report.fail(f"{template.name} has no loop that binds a title")
            return None
        node = built.dynamic.get(place)
        if node is None:
            self.report.fail(f"{path}: the posts loop ({place[0]}, number {place[1]} of "
                             f"its kind in {template.name}) is not on the page")
            return None
        shown = []
        for item in node.elements():
            text = item.text()
            found = sorted((text.find(t), t) for t in self.by_title if t in text)
            shown.append((found[0][1] if found else None, item))
        return shown

    def check_items(self, path, shown, template):
        """Dates of the items, post links; gives the titles in order."""
        _, loop = self.post_loop(template)
        sample = loop.elements()[0]
        date_position = bound_position(sample, "date")
        url_position = bound_position(sample, "url")
        titles = []
        for index, (title, item) in enumerate(shown, 1):
            if title is None:
                self.report.fail(f"{path}: item {index} of the posts list ({item.token()}) "
                                 f"shows no post title: \"{item.text()[:80]}\"")
                continue
            titles.append(title)
            post = self.by_title[title]
            if date_position:
                self.check_date(f"{path}: date of \"{title}\"", item, date_position, post)
            if url_position and self.args.single:
                self.post_links.append((path, item, url_position, post))
        return titles

    def check_date(self, what, scope, position, post):
        want = date_format_of(position[2].text())(post["day"])
        element = element_at(scope, position)
        if element is None:
            self.report.fail(f"{what}: no {position[0]} element (number {position[1] + 1} of "
                             f"its kind) where the template binds the date; want \"{want}\"")
            return
        got = element.text()
        self.report.check(got == want, f"{what} reads \"{want}\"",
                          f"{what} reads \"{got}\", want \"{want}\"")
        if "datetime" in element.attrs or "datetime" in position[2].attrs:
            got = element.attrs.get("datetime")
            self.report.check(got == post["date"], f"{what}: datetime {post['date']}",
                              f"{what}: datetime attribute is {json.dumps(got)}, want "
                              f"\"{post['date']}\"")

    def follow(self, path, item, position, post):
        link = element_at(item, position)
        href = link.attrs.get("href", "") if link is not None else ""
        if not href or not is_local(href, self.site.base_host):
            self.report.fail(f"{path}: the link of \"{post['title']}\" is {json.dumps(href)}, "
                             f"not a page of the site")
            return
        target = site_path(href, path)
        if target in self.checked_pages:
            return
        if self.read(target) is None:
            self.checked_pages.add(target)
            self.report.fail(f"{path}: the link of \"{post['title']}\" ({href}) leads to no page")
            return
        built, template = self.page(self.args.single, target)
        position = bound_position(template.body, "date")
        if position:
            self.check_date(f"{target}: date of \"{post['title']}\"", built.body, position, post)

    def pagination_links(self, path, built):
        """The local pages that the page's pagination links to: rel="next" and
        rel="prev" links, and every link inside an element of class
        "pagination"."""
        anchors = [e for e in built.root.walk() if e.tag in ("a", "link")
                   and {"next", "prev"} & set(e.attrs.get("rel", "").split())]
        for e in built.body.walk():
            if "pagination" in e.attrs.get("class", "").split():
                anchors += [a for a in e.walk() if a.tag == "a"]
        paths = []
        for a in anchors:
            href = a.attrs.get("href", "").strip()
            if href and not href.startswith("#") and is_local(href, self.site.base_host):
                paths.append(site_path(href, path))
        return paths

    def check_home(self, path):
        built, template = self.page("index.html", path, enforce=True)
        if built is None or not self.posts:
            return
        _, loop = self.post_loop(template)
        if loop is None:
            return
        shown = self.items(path, built, template)
        if shown is None:
            return
        titles = self.check_items(path, shown, template)
        count = len(loop.elements())
        want = self.newest_first[:count]
        self.report.check(titles == want,
                          f"{path}: the teaser shows the newest {count} posts, newest first",
                          f"{path}: the teaser shows {short(titles)}, want the newest {count} "
                          f"newest first: {short(want)}")

    def check_list(self, template_name, first):
        """The list from its first page and every page its pagination reaches;
        the pages are read in the order of the page number in their path (the
        first page first, then by the last number in the path)."""
        shown_by_page, queue, seen = {}, [first], []
        while queue and len(seen) < 50:
            path = queue.pop(0)
            if path in seen:
                continue
            seen.append(path)
            built, template = self.page(template_name, path)
            if built is None:
                continue
            shown = self.items(path, built, template)
            if shown is None:
                continue
            shown_by_page[path] = self.check_items(path, shown, template)
            queue += self.pagination_links(path, built)

        def number(path):
            numbers = re.findall(r"\d+", path)
            return int(numbers[-1]) if numbers else 0

        order = [first] + sorted((p for p in seen if p != first), key=number)
        titles = [t for p in order for t in shown_by_page.get(p, [])]
        if len(seen) > 1:
            print(f"{self.report.label}: list pages in order: {' '.join(order)}")
        where = f"{seen[0]} ({len(seen)} page{'s' if len(seen) > 1 else ''})"
        missing = [t for t in self.newest_first if t not in titles]
        twice = sorted({t for t in titles if titles.count(t) > 1})
        self.report.check(not missing, f"{where}: every post is listed",
                          f"{where}: posts not listed: {short(missing)}")
        self.report.check(not twice, f"{where}: no post listed twice",
                          f"{where}: posts listed more than once: {short(twice)}")
        newest_first = [t for t in self.newest_first if t in titles]
        listed = list(dict.fromkeys(titles))
        self.report.check(listed == newest_first, f"{where}: newest first",
                          f"{where}: order {short(listed)}, want newest first "
                          f"{short(newest_first)}")

    def run(self):
        self.check_home(self.args.home)
        for entry in self.args.list or []:
            template_name, _, path = entry.partition("=")
            self.check_list(template_name, path)
        for link in self.post_links:
            self.follow(*link)
        for entry in self.args.page or []:
            template_name, _, path = entry.partition("=")
            self.page(template_name, path)
        r = self.report
        print(f"{r.label}: {r.passes + r.failures} checks, {r.failures} failed")
        return 1 if r.failures else 0


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--template", required=True)
    parser.add_argument("--label", default="site")
    parser.add_argument("--site")
    parser.add_argument("--http")
    parser.add_argument("--map", action="append")
    parser.add_argument("--home", required=True)
    parser.add_argument("--posts")
    parser.add_argument("--list", action="append")
    parser.add_argument("--single")
    parser.add_argument("--page", action="append")
    parser.add_argument("--min-similarity", type=float, default=0.98)
    parser.add_argument("--save", help="a folder to keep a copy of every page read")
    args = parser.parse_args()
    if bool(args.site) == bool(args.http):
        parser.error("give exactly one of --site and --http")
    return Checker(args).run()


if __name__ == "__main__":
    sys.exit(main())
