"""The site's icons from a square frame of the game (the vehicle on the road), with Debian's Pillow:
icon-192.png and icon-512.png (rounded corners), icon-maskable-192.png (the whole square: a
launcher cuts its own shape from the middle) and apple-touch-icon.png (180 px, opaque, as iOS
wants it); and, from two pictures of the start screen, the manifest's screenshots
(screenshot-narrow.png, screenshot-wide.png). Each is reduced to a palette of at most 64 colours
(libimagequant), which the game's flat colours keep without visible loss and which keeps the
first visit's download small. The same pictures give the same bytes.

    python3 icons.py FRAME.png OUT_DIR BACKGROUND_HEX NARROW.png WIDE.png
"""

import os
import sys

from PIL import Image, ImageDraw

COLOURS = 64


def rounded(img, radius):
    mask = Image.new("L", img.size, 0)
    ImageDraw.Draw(mask).rounded_rectangle([0, 0, img.size[0] - 1, img.size[1] - 1], radius=radius, fill=255)
    out = img.convert("RGBA")
    out.putalpha(mask)
    return out


def save(img, path):
    # libimagequant works on RGBA pictures.
    img.convert("RGBA").quantize(COLOURS, method=Image.Quantize.LIBIMAGEQUANT).save(path, optimize=True)


def main():
    if len(sys.argv) != 6:
        sys.exit("usage: icons.py FRAME.png OUT_DIR BACKGROUND_HEX NARROW.png WIDE.png")
    frame_path, out, background, narrow_path, wide_path = sys.argv[1:]

    def picture(path):
        try:
            return Image.open(path).convert("RGB")
        except OSError as e:
            sys.exit(f"icons.py: cannot read the game's picture {path}: {e}")

    frame = picture(frame_path)
    side = min(frame.size)
    frame = frame.crop(((frame.width - side) // 2, (frame.height - side) // 2,
                        (frame.width + side) // 2, (frame.height + side) // 2))
    os.makedirs(out, exist_ok=True)

    def scaled(size):
        return frame.resize((size, size), Image.Resampling.LANCZOS)

    save(rounded(scaled(192), 192 * 0.18), os.path.join(out, "icon-192.png"))
    save(rounded(scaled(512), 512 * 0.18), os.path.join(out, "icon-512.png"))
    save(scaled(192), os.path.join(out, "icon-maskable-192.png"))
    apple = Image.new("RGB", (180, 180), background)
    apple.paste(scaled(180))
    save(apple, os.path.join(out, "apple-touch-icon.png"))
    save(picture(narrow_path), os.path.join(out, "screenshot-narrow.png"))
    save(picture(wide_path), os.path.join(out, "screenshot-wide.png"))
    for name in ("icon-192.png", "icon-512.png", "icon-maskable-192.png", "apple-touch-icon.png",
                 "screenshot-narrow.png", "screenshot-wide.png"):
        print(f"icons.py: {name} {os.path.getsize(os.path.join(out, name))} bytes")


if __name__ == "__main__":
    main()
