"""Checks that the release library could live in a kernel: usage: check_module.py MODULE PLATFORM."""

import re
import subprocess
import sys

EXPORTS = {
    "DllInitialize",
    "DllUnload",
    "pkgSetLegacyWrapperLoadState",
    "pkgSetWDMWrapperLoadStateAndGetGUID",
    "pkgWDMWrapperCallSSMain",
    "pkgWDMWrapperHandleIrp",
    "nQelVarnel100::compareVersion",
    "nQelVarnel100::getCurrentVersion",
    "nQelVarnel100::getOldestCompatibleVersion",
}
COMPILER_HELPER = re.compile(r"(mem|str)(chr|cmp|cpy|len|move|ncmp|ncpy|nlen|rchr|set|str)")
# The platform library holds its own instances of standard templates; they are not ours to use.
LANGUAGE_RUNTIME = re.compile(r"([\w:]+ )*(std::|__gnu_cxx::|__cxa|operator (new|delete))")
LOAD_TIME_CODE = re.compile(r"\((INIT|FINI|INIT_ARRAY|FINI_ARRAY|PREINIT_ARRAY)\)")


def output(*command):
    return subprocess.run(command, check=True, capture_output=True, text=True).stdout


def symbols(library, which):
    lines = output("nm", "--dynamic", "--demangle", "--just-symbols", which, library).splitlines()
    return {line.split("@")[0] for line in lines}


def faults(module, platform):
    exported = {name.split("(")[0] for name in symbols(module, "--defined-only")}
    yield from (f"exports {name}" for name in sorted(exported - EXPORTS))
    yield from (f"does not export {name}" for name in sorted(EXPORTS - exported))

    offered = {name for name in symbols(platform, "--defined-only") if not LANGUAGE_RUNTIME.match(name)}
    foreign = symbols(module, "--undefined-only") - offered
    yield from (f"imports {name}" for name in sorted(foreign) if not COMPILER_HELPER.fullmatch(name))

    for table in LOAD_TIME_CODE.findall(output("readelf", "--dynamic", module)):
        yield f"has code that runs when the library is loaded or unloaded ({table})"


if __name__ == "__main__":
    if found := list(faults(*sys.argv[1:])):
        sys.exit("\n".join(f"{sys.argv[1]} {fault}" for fault in found))
    print("Module: exports its entry points, imports only the platform, runs nothing at load")
