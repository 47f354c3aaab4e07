"""The zavlek package: typed, read-only access to RIR documents.

The native module `zavlek._zavlek` holds one submodule per model family;
this package re-exports them, so `from zavlek.rir import RirResult` is the
import path for RIR.
"""
