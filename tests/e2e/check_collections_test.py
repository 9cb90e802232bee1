#!/usr/bin/env python3
"""The verdicts of check_collections.py on a small template and built sites:
a site that behaves like the template passes; each fault the end-to-end test
exists to catch fails with its own line."""

import os
import subprocess
import sys
import tempfile
import unittest

CHECKER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "check_collections.py")

NAV = '<nav class="navbar" data-moxal-partial="nav"><ul data-moxal-menu="primary"><li>Home</li></ul></nav>'
FOOTER = '<footer class="border-top" data-moxal-partial="footer"><p>Footer</p></footer>'
SAMPLE = ('<div class="entry"><a href="post.html" data-moxal-bind="url">'
          '<h2 data-moxal-bind="title">Sample</h2></a>'
          '<p class="meta">on <time data-moxal-bind="date">September 24, 2023</time></p></div>')


def page(main, nav=NAV, script='<script src="js/scripts.js"></script>'):
    return (f'<!DOCTYPE html><html><head><link href="css/styles.css" rel="stylesheet"></head>'
            f'<body>{nav}<div id="page" data-moxal-block="main">{main}</div>{FOOTER}'
            f'{script}</body></html>')


TEMPLATE = {
    "index.html": page('<header class="masthead"><h1>Blog</h1></header>'
                       f'<div class="post-list" data-moxal-loop="posts">{SAMPLE}{SAMPLE}</div>'),
    "posts/list.html": page(f'<div class="post-list" data-moxal-loop="posts">{SAMPLE}</div>'
                            '<ul class="pagination"><li class="page-item active">1</li></ul>'),
    "posts/single.html": page('<h1 data-moxal-bind="title">Sample</h1>'
                              '<time data-moxal-bind="date">August 24, 2023</time>'
                              '<article data-moxal-block="content-body"><p>Body</p></article>'),
}
POSTS = [("a", "Alpha", "2025-03-04", "March 4, 2025"),
         ("b", "Beta", "2025-01-20", "January 20, 2025"),
         ("c", "Gamma", "2024-11-28", "November 28, 2024")]


def item(slug, title, day):
    return (f'<div class="entry"><a href="/posts/{slug}/"><h2>{title}</h2></a>'
            f'<p class="meta">on <time>{day}</time></p></div>')


def built_site(posts=POSTS, home_extra="", page_two=True, drop_post=None):
    """The pages of a site built from TEMPLATE: path → HTML."""
    items = [item(s, t, d) for s, t, _, d in posts]
    pager = ('<ul class="pagination"><li class="page-item active"><a href="/posts/">1</a></li>'
             '<li class="page-item"><a href="/posts/page/2/">2</a></li></ul>')
    site = {
        "index.html": page(f'{home_extra}<header class="masthead"><h1>Blog</h1></header>'
                           f'<div class="post-list">{"".join(items[:2])}</div>',
                           script='<script src="/assets/js/scripts.js?ver=1"></script>'),
        "posts/index.html": page(f'<div class="post-list">{"".join(items[:2])}</div>'
                                 + (pager if page_two else "")),
        "posts/page/2/index.html": page(f'<div class="post-list">{"".join(items[2:])}</div>'
                                        + pager),
    }
    for slug, title, _, day in posts:
        if slug != drop_post:
            site[f"posts/{slug}/index.html"] = page(f'<h1>{title}</h1><time>{day}</time>'
                                                    '<article><p>Text</p><p>More</p></article>')
    return site


def write(folder, files):
    for name, text in files.items():
        path = os.path.join(folder, name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w", encoding="utf-8") as f:
            f.write(text)


class CheckCollectionsTest(unittest.TestCase):
    def run_checker(self, site):
        with tempfile.TemporaryDirectory() as work:
            write(os.path.join(work, "template"), TEMPLATE)
            write(os.path.join(work, "site"), site)
            posts = ",".join(f'{{"slug": "{s}", "title": "{t}", "date": "{d}"}}'
                             for s, t, d, _ in POSTS)
            write(work, {"posts.json": f"[{posts}]"})
            result = subprocess.run(
                [sys.executable, CHECKER, "--template", os.path.join(work, "template"),
                 "--site", os.path.join(work, "site"), "--label", "t", "--home", "/",
                 "--posts", os.path.join(work, "posts.json"),
                 "--list", "posts/list.html=/posts/", "--single", "posts/single.html"],
                capture_output=True, text=True)
        return result.returncode, result.stdout

    def test_a_site_that_behaves_like_the_template_passes(self):
        status, out = self.run_checker(built_site())
        self.assertEqual(status, 0, out)
        self.assertIn("t: ok: /: similarity 1.0000", out)
        self.assertIn("list pages in order: /posts/ /posts/page/2/", out)
        self.assertIn('t: ok: /posts/c/: date of "Gamma" reads "November 28, 2024"', out)

    def test_each_fault_fails_with_its_line(self):
        earlier = [(s, t, d, "March 3, 2025" if s == "a" else w) for s, t, d, w in POSTS]
        cases = [
            ("page two not reached", built_site(page_two=False),
             't: FAIL: /posts/ (1 page): posts not listed: ["Gamma"]'),
            ("oldest first", built_site(posts=POSTS[::-1]), "t: FAIL: /: the teaser shows"),
            ("oldest first on the list", built_site(posts=POSTS[::-1]),
             "t: FAIL: /posts/ (2 pages): order"),
            ("a day early", built_site(posts=earlier),
             't: FAIL: /: date of "Alpha" reads "March 3, 2025", want "March 4, 2025"'),
            ("a second nav", built_site(home_extra=NAV), "t: FAIL: /: 2 nav elements, want 1"),
            ("structure lost", built_site(home_extra="<div><div><p></p></div></div>"),
             "t: FAIL: /: tag-and-class similarity"),
            ("post page missing", built_site(drop_post="b"),
             't: FAIL: /: the link of "Beta" (/posts/b/) leads to no page'),
        ]
        for name, site, line in cases:
            with self.subTest(name):
                status, out = self.run_checker(site)
                self.assertEqual(status, 1, out)
                self.assertIn(line, out)

    def test_scripts_lost_or_loaded_twice_fail(self):
        for name, script, line in [
                ("lost", "", "scripts.js 0 times, want 1"),
                ("twice", '<script src="js/scripts.js"></script>' * 2, "scripts.js 2 times")]:
            with self.subTest(name):
                site = built_site()
                site["posts/index.html"] = site["posts/index.html"].replace(
                    '<script src="js/scripts.js"></script>', script)
                status, out = self.run_checker(site)
                self.assertEqual(status, 1, out)
                self.assertIn(line, out)


if __name__ == "__main__":
    unittest.main()
