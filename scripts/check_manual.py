#!/usr/bin/env python3
"""Checks the manual in data/manual: every page parses, has a title, every link and picture of our
own points at a file that exists (and, for a link with a #name, at an anchor of that page), and every
picture says in words what it shows. The row of links at the top is copied onto every page, so each
page's must match the contents page's."""
import html.parser
import pathlib
import sys
import urllib.parse

MANUAL = pathlib.Path(__file__).resolve().parent.parent / "data" / "manual"


class Page(html.parser.HTMLParser):
    def __init__(self):
        super().__init__()
        self.links, self.anchors, self.title = [], set(), ""
        self.unexplained = []  # pictures without an alt text
        self._in_title = False
        self.nav, self._in_nav = [], False  # the links of the row at the top

    def handle_starttag(self, tag, attrs):
        attrs = dict(attrs)
        if "id" in attrs:
            self.anchors.add(attrs["id"])
        for key in ("href", "src"):
            if key in attrs and attrs[key]:
                self.links.append(attrs[key])
        self._in_nav = self._in_nav or tag == "nav"
        if self._in_nav and tag == "a":
            self.nav.append(attrs.get("href"))
        if tag == "img" and not (attrs.get("alt") or "").strip():
            self.unexplained.append(attrs.get("src", "?"))
        self._in_title = tag == "title"

    def handle_endtag(self, tag):
        self._in_title = False
        if tag == "nav":
            self._in_nav = False

    def handle_data(self, data):
        if self._in_title:
            self.title += data


def main():
    pages = {}
    for path in sorted(MANUAL.glob("*.html")):
        page = Page()
        page.feed(path.read_text(encoding="utf-8"))
        pages[path.name] = page
    problems = []
    if not pages:
        problems.append(f"no pages in {MANUAL}")
    contents = pages.get("index.html")
    for name, page in pages.items():
        if contents and page.nav != contents.nav:
            problems.append(f"{name}: the links at the top differ from those of index.html")
        if not page.title.strip():
            problems.append(f"{name}: no title")
        for picture in page.unexplained:
            problems.append(f"{name}: the picture {picture} has no alt text")
        for link in page.links:
            parts = urllib.parse.urlsplit(link)
            if parts.scheme or link.startswith("//"):
                continue  # the manual links nothing outside itself but mail addresses and the like
            target = parts.path or name
            if not (MANUAL / target).is_file():
                problems.append(f"{name}: {link} points at no file")
            elif parts.fragment and target in pages and parts.fragment not in pages[target].anchors:
                problems.append(f"{name}: {link} points at no anchor")
    for problem in problems:
        print(problem)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
