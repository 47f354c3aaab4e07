"""The zavlek package: typed, read-only access to RIR documents.

The native module `zavlek._zavlek` holds one submodule per model family;
this package re-exports them, so `from zavlek.rir import RirResult` is the
import path for RIR.
"""
import sys

if sys.implementation.name != "pypy":
    # The native module is built against PyPy's C API: any other interpreter
    # would only report that it cannot find `zavlek._zavlek`.
    raise ImportError(
        "zavlek's native module is built for PyPy: run this with pypy3, not %s" % sys.implementation.name
    )
