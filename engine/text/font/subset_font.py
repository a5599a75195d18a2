#!/usr/bin/python3
"""Makes the embedded font: one face of the system's CJK collection, cut down to the characters
the application can show (every Hangul syllable and jamo, Latin, punctuation and symbols, and each
character written in the given text files: the content, the interface texts, the code's own
strings). Learners' names may hold others (Hanja, kana): the application then falls back to the
full face installed beside it. The subset is cached by a hash of its inputs.

  subset_font.py --font TTC --face N --out FONT --full-out FONT --cache DIR [--list CHARS] TEXT_FILE...
"""
import argparse
import hashlib
import os
import shutil
import sys

# Shown whatever the texts hold: learners type Korean and Latin in names, posts and replies.
RANGES = [
    (0x0020, 0x007E),  # Basic Latin
    (0x00A0, 0x017F),  # Latin-1 Supplement, Latin Extended-A (Spanish, names)
    (0x02B0, 0x02FF),  # spacing modifiers
    (0x0300, 0x036F),  # combining marks (kept where the face has them)
    (0x1100, 0x11FF),  # Hangul Jamo
    (0x2000, 0x206F),  # General Punctuation
    (0x2190, 0x21FF),  # arrows
    (0x2460, 0x24FF),  # enclosed numbers
    (0x25A0, 0x25FF),  # geometric shapes (O/X marks, bullets)
    (0x2600, 0x26FF),  # symbols
    (0x3000, 0x303F),  # CJK Symbols and Punctuation
    (0x3130, 0x318F),  # Hangul Compatibility Jamo
    (0x3200, 0x32FF),  # enclosed CJK
    (0xA960, 0xA97F),  # Hangul Jamo Extended-A
    (0xAC00, 0xD7A3),  # Hangul Syllables
    (0xD7B0, 0xD7FF),  # Hangul Jamo Extended-B
    (0xFF00, 0xFFEF),  # full- and half-width forms
]
VERSION = "1"  # bump when the subsetting options change


def text_characters(paths):
    chars = set()
    for path in paths:
        with open(path, encoding="utf-8", errors="ignore") as f:
            chars.update(ord(c) for c in f.read() if ord(c) >= 0x80)
    return chars


def copy_if_changed(source, target):
    os.makedirs(os.path.dirname(os.path.abspath(target)), exist_ok=True)
    if os.path.exists(target) and os.path.getsize(target) == os.path.getsize(source):
        with open(target, "rb") as a, open(source, "rb") as b:
            if a.read() == b.read():
                return
    shutil.copyfile(source, target)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--font", required=True)
    parser.add_argument("--face", type=int, default=0)
    parser.add_argument("--out", required=True)
    parser.add_argument("--full-out", required=True, help="the whole face, for the application's fallback")
    parser.add_argument("--cache", required=True)
    parser.add_argument("--list", help="also write the subset's characters here, one code point a line")
    parser.add_argument("texts", nargs="*")
    args = parser.parse_args()

    wanted = text_characters(args.texts)
    for first, last in RANGES:
        wanted.update(range(first, last + 1))

    from fontTools.ttLib import TTFont
    source = TTFont(args.font, fontNumber=args.face, lazy=True)
    present = sorted(c for c in wanted if c in source.getBestCmap())

    key = hashlib.sha256()
    key.update(VERSION.encode())
    stat = os.stat(args.font)
    key.update(("%s %d %d" % (os.path.realpath(args.font), stat.st_size, stat.st_mtime_ns)).encode())
    key.update(str(args.face).encode())
    key.update(",".join(map(str, present)).encode())
    os.makedirs(args.cache, exist_ok=True)
    cached = os.path.join(args.cache, key.hexdigest()[:16] + ".otf")

    if not os.path.exists(cached):
        from fontTools import subset
        options = subset.Options()
        options.layout_features = ["*"]  # kerning, and jamo composing into syllables
        options.name_IDs = ["*"]
        options.notdef_outline = True
        options.font_number = args.face
        font = subset.load_font(args.font, options)
        subsetter = subset.Subsetter(options)
        subsetter.populate(unicodes=present)
        subsetter.subset(font)
        partial = cached + ".part"
        subset.save_font(font, partial, options)
        os.replace(partial, cached)
        # Only the newest subset is kept.
        for name in os.listdir(args.cache):
            if name.endswith(".otf") and not name.endswith(".full.otf") and os.path.join(args.cache, name) != cached:
                os.remove(os.path.join(args.cache, name))

    copy_if_changed(cached, args.out)
    full = os.path.join(args.cache, key.hexdigest()[:16] + ".full.otf")
    if not os.path.exists(full):
        whole = TTFont(args.font, fontNumber=args.face, lazy=True)
        whole.save(full + ".part")
        os.replace(full + ".part", full)
        for name in os.listdir(args.cache):
            if name.endswith(".full.otf") and os.path.join(args.cache, name) != full:
                os.remove(os.path.join(args.cache, name))
    copy_if_changed(full, args.full_out)
    if args.list:
        text = "".join("%d\n" % c for c in present)
        if not os.path.exists(args.list) or open(args.list).read() != text:
            with open(args.list, "w") as f:
                f.write(text)
    return 0


if __name__ == "__main__":
    sys.exit(main())
