"""Prints the download address an emscripten port names: the marker that says it is fetched."""
import importlib.util
import os
import sys
import tempfile


class Fetched(Exception):
    pass


class Ports:
    @staticmethod
    def fetch_project(name, url, subdir, sha512hash=None):
        raise Fetched(url)

    @staticmethod
    def get_build_dir():
        # The mixer's port first asks that SDL2's build folder exists.
        folder = tempfile.mkdtemp()
        os.mkdir(os.path.join(folder, "sdl2"))
        return folder


root, port = sys.argv[1], sys.argv[2]
sys.path.insert(0, root)
spec = importlib.util.spec_from_file_location(port, f"{root}/tools/ports/{port}.py")
module = importlib.util.module_from_spec(spec)
spec.loader.exec_module(module)
try:
    module.get(Ports, None, None)
except Fetched as fetched:
    print(fetched.args[0], end="")
    sys.exit(0)
sys.exit(f"the port {port} fetched nothing")
