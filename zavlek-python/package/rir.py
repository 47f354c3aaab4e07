"""RIR documents and records: the native submodule `zavlek._zavlek.rir`.

Record classes made while documents are converted are added to this module
as they appear.
"""
from zavlek._zavlek.rir import (  # noqa: F401
    LicenseClassifications,
    Object,
    RepositoryConfiguration,
    RirResult,
)

__all__ = ["Object", "LicenseClassifications", "RepositoryConfiguration", "RirResult"]
