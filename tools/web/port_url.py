"""Prints the download address an emscripten port names: the marker that says it is fetched."""
import os
import runpy
import sys
import tempfile

scratch = tempfile.TemporaryDirectory()


class Fetched(Exception):
    pass


class Ports:
    @staticmethod
    def fetch_project(name, url, subdir, sha512hash=None):
        raise Fetched(url)

    @staticmethod
    def get_build_dir():
        # The mixer's port first asks that SDL2's build folder exists.
        os.makedirs(os.path.join(scratch.name, "sdl2"), exist_ok=True)
        return scratch.name


root, port = sys.argv[1], sys.argv[2]
sys.path.insert(0, root)
get = runpy.run_path(f"{root}/tools/ports/{port}.py")["get"]
try:
    get(Ports, None, None)
except Fetched as fetched:
    print(fetched.args[0], end="")
    sys.exit(0)
sys.exit(f"the port {port} fetched nothing")
