"""The back end for sub-map interfaces (`iSubMapInterface`), which it derives from the other back ends' maps."""

from .emitter import emit
from .parser import parse

__all__ = ["emit", "parse"]
