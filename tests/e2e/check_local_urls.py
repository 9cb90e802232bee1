#!/usr/bin/env python3
"""Checks that every local URL of built pages leads to a file.

Usage:
  check_local_urls.py --site DIR [--map PREFIX=DIR ...] [--page FILE ...]
  check_local_urls.py --http BASE --page PATH [--page PATH ...]

With --site, the pages are the .html files under DIR (or the --page files,
relative to DIR), served at the site root; a URL path that begins with a
--map prefix is looked up in that folder instead. With --http, the pages are
fetched from BASE and every local URL is requested from the same server.

Local URLs are taken from href, src, srcset, data-src, data-srcset and poster
attributes, from url() in style attributes and style elements, and from url()
and @import in the local stylesheets the pages link. A URL is local when it
has no scheme and no host of its own (or, with --http, the host of BASE).

An asset URL that does not lead to a file is an error. Anchors to pages
(no file name extension, or .html, .htm, .php) are only listed: whether a
page exists depends on the site's content, not on the theme's assets.
Exit status 1 when an asset URL is broken.
"""

import argparse
import html.parser
import os
import re
import sys
import urllib.error
import urllib.parse
import urllib.request

URL_ATTRIBUTES = {"href", "src", "data-src", "poster"}
SRCSET_ATTRIBUTES = {"srcset", "data-srcset"}
PAGE_EXTENSIONS = {"", ".html", ".htm", ".php"}
# Link relations, besides stylesheets and icons, that name a file to load.
LINKED_FILES = {"preload", "modulepreload", "prefetch", "manifest"}
CSS_URL = re.compile(r"""url\(\s*(['"]?)([^'")]*)\1\s*\)""", re.I)
CSS_IMPORT = re.compile(r"""@import\s+(['"])([^'"]+)\1""", re.I)


class PageUrls(html.parser.HTMLParser):
    """The URLs of one page: (kind, url) with kind "page" for anchors to
    pages, "asset" for everything else, "stylesheet" for linked CSS."""

    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.urls = []
        self._in_style = False

    def handle_starttag(self, tag, attrs):
        attrs = dict((name, value or "") for name, value in attrs)
        rel = attrs.get("rel", "").lower().split()
        for name, value in attrs.items():
            if name in URL_ATTRIBUTES:
                kind = "asset"
                if tag == "link" and "stylesheet" in rel:
                    kind = "stylesheet"
                elif tag == "link" and not any("icon" in r or r in LINKED_FILES for r in rel):
                    kind = "page"  # canonical, alternate, EditURI and other endpoints
                elif tag in ("a", "area", "iframe") and is_page_path(value):
                    kind = "page"
                self.urls.append((kind, value.strip()))
            elif name in SRCSET_ATTRIBUTES:
                for candidate in value.split(","):
                    parts = candidate.split()
                    if parts:
                        self.urls.append(("asset", parts[0]))
            elif name == "style":
                self.urls.extend(("asset", url) for url in css_urls(value))
        self._in_style = tag == "style"

    def handle_endtag(self, tag):
        self._in_style = False

    def handle_data(self, data):
        if self._in_style:
            self.urls.extend(("asset", url) for url in css_urls(data))


def css_urls(text):
    urls = [m.group(2).strip() for m in CSS_URL.finditer(text)]
    urls += [m.group(2).strip() for m in CSS_IMPORT.finditer(text)]
    return urls


def is_page_path(url):
    path = urllib.parse.urlsplit(url.strip()).path
    return os.path.splitext(path.rstrip("/").rsplit("/", 1)[-1])[1].lower() in PAGE_EXTENSIONS


def is_local(url, base_host):
    if not url or url.startswith("#"):
        return False
    parts = urllib.parse.urlsplit(url)
    if parts.scheme in ("data", "mailto", "tel", "javascript", "about", "blob"):
        return False
    if parts.scheme or parts.netloc:
        return base_host is not None and parts.netloc == base_host
    return True


class Site:
    def __init__(self, args):
        self.http = args.http
        self.root = args.site
        self.maps = []
        for entry in args.map or []:
            prefix, _, folder = entry.partition("=")
            self.maps.append((prefix, folder))
        self.base_host = urllib.parse.urlsplit(self.http).netloc if self.http else None
        self.cache = {}

    def read(self, url_path):
        """The bytes at a site path, or None when there is no such file."""
        if url_path in self.cache:
            return self.cache[url_path]
        data = self._fetch(url_path) if self.http else self._open(url_path)
        self.cache[url_path] = data
        return data

    def _open(self, url_path):
        path = urllib.parse.unquote(url_path)
        folder, inner = self.root, path
        for prefix, mapped in self.maps:
            if path.startswith(prefix):
                folder, inner = mapped, path[len(prefix):]
                break
        file = os.path.normpath(os.path.join(folder, inner.lstrip("/")))
        if os.path.isdir(file):
            file = os.path.join(file, "index.html")
        if not os.path.isfile(file):
            return None
        with open(file, "rb") as f:
            return f.read()

    def _fetch(self, url_path):
        try:
            with urllib.request.urlopen(self.http.rstrip("/") + url_path, timeout=30) as reply:
                return reply.read() if reply.status == 200 else None
        except (urllib.error.URLError, OSError):
            return None


def site_path(url, page_path):
    """The path of a local URL seen from the page at `page_path`."""
    joined = urllib.parse.urljoin("http://site" + page_path, url)
    return urllib.parse.urlsplit(joined).path


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--site")
    parser.add_argument("--http")
    parser.add_argument("--map", action="append")
    parser.add_argument("--page", action="append")
    parser.add_argument("--label", default="site")
    args = parser.parse_args()
    if bool(args.site) == bool(args.http):
        parser.error("give exactly one of --site and --http")
    site = Site(args)

    pages = args.page
    if pages is None:
        pages = sorted(os.path.relpath(os.path.join(d, f), args.site)
                       for d, _, files in os.walk(args.site) for f in files if f.endswith(".html"))
    broken, page_links, checked = [], [], 0
    checked_stylesheets = set()
    for page in pages:
        page_path = "/" + page.lstrip("/")
        body = site.read(page_path)
        if body is None:
            broken.append((page_path, "(the page itself)"))
            continue
        parser_ = PageUrls()
        parser_.feed(body.decode("utf-8", "replace"))
        for kind, url in parser_.urls:
            if not is_local(url, site.base_host):
                continue
            target = site_path(url, page_path)
            if kind == "page":
                if site.read(target) is None:
                    page_links.append((page_path, url))
                continue
            checked += 1
            data = site.read(target)
            if data is None:
                broken.append((page_path, url))
            elif kind == "stylesheet" and target not in checked_stylesheets:
                checked_stylesheets.add(target)
                for css_url in css_urls(data.decode("utf-8", "replace")):
                    if is_local(css_url, site.base_host):
                        checked += 1
                        if site.read(site_path(css_url, target)) is None:
                            broken.append((target, css_url))

    for page, url in page_links:
        print(f"{args.label}: note: page link {url} of {page} leads to no page")
    for page, url in broken:
        print(f"{args.label}: BROKEN: {url} in {page}")
    print(f"{args.label}: {len(pages)} pages, {checked} asset URLs checked, "
          f"{len(broken)} broken, {len(page_links)} page links without a page")
    return 1 if broken else 0


if __name__ == "__main__":
    sys.exit(main())
