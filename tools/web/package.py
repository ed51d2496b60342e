#!/usr/bin/env python3
"""Makes a folder holding the built program (velmora.js, velmora.wasm, velmora.data) into the
page as it is served:

    tools/web/package.py OUT

writes into OUT the icons (tools/web/icons.py), the web app manifest, index.html and the
service worker sw.js, both naming the build (a digest of everything the page loads), and a
brotli and a gzip copy beside each file they make smaller (FILE.br, FILE.gz; Debian's brotli
and gzip), which tools/web/serve.py sends to a browser that accepts them."""
import hashlib
import json
import pathlib
import subprocess
import sys

HERE = pathlib.Path(__file__).resolve().parent
ASSETS = HERE.parents[1] / "assets"
PROGRAM = ["velmora.js", "velmora.wasm", "velmora.data"]
ICONS = ["icon-192.png", "icon-512.png", "icon-maskable-512.png", "favicon.png"]
# What the page needs offline, besides index.html.
KEPT = PROGRAM + ["manifest.webmanifest"] + ICONS


def manifest():
    texts = dict(line.split("=", 1) for line in (ASSETS / "English.txt").read_text(encoding="utf-8").splitlines()
                 if "=" in line)
    icon = lambda name, size, purpose: {"src": name, "sizes": f"{size}x{size}", "type": "image/png", "purpose": purpose}
    # The house style's leather: the title bar's colour and the ground of the splash screen.
    return {
        "name": texts["game_title"].strip(), "short_name": "Velmora", "lang": "en",
        "start_url": "./", "scope": "./", "display": "standalone", "orientation": "portrait",
        "theme_color": "#5A3A29", "background_color": "#3B261B",
        "icons": [icon("icon-192.png", 192, "any"), icon("icon-512.png", 512, "any"),
                  icon("icon-maskable-512.png", 512, "maskable")],
    }


def compress(path):
    """The brotli and gzip copies of a file, where they are smaller; stale ones go."""
    for suffix, command in ((".br", ["brotli", "-q", "11", "-c"]), (".gz", ["gzip", "-9", "-n", "-c"])):
        copy = path.with_name(path.name + suffix)
        packed = subprocess.run(command + [str(path)], check=True, capture_output=True).stdout
        if len(packed) < path.stat().st_size:
            copy.write_bytes(packed)
        else:
            copy.unlink(missing_ok=True)


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: package.py OUT")
    out = pathlib.Path(sys.argv[1])
    subprocess.run([sys.executable, str(HERE / "icons.py"), str(out)], check=True)
    (out / "manifest.webmanifest").write_text(json.dumps(manifest(), indent=2, ensure_ascii=False) + "\n",
                                              encoding="utf-8")
    digest = lambda data: hashlib.sha256(data).hexdigest()
    files = {name: digest((out / name).read_bytes()) for name in KEPT}
    page, worker = (HERE / "index.html").read_text(encoding="utf-8"), (HERE / "sw.js").read_text(encoding="utf-8")
    build = digest(json.dumps([files, page, worker], sort_keys=True).encode())[:16]
    page = page.replace("@BUILD@", build)
    (out / "index.html").write_text(page, encoding="utf-8")
    files["index.html"] = digest(page.encode())
    worker = worker.replace("@BUILD@", build).replace("@FILES@", json.dumps(files, indent=2, sort_keys=True))
    (out / "sw.js").write_text(worker, encoding="utf-8")
    for name in sorted(files) + ["sw.js"]:
        if not name.endswith(".png"):  # compressed already
            compress(out / name)
    print(build)


if __name__ == "__main__":
    main()
