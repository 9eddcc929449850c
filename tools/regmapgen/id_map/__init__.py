"""The back end for by-identifier maps (`tBlockMap`, `tTopMap`)."""

from .emitter import emit
from .parser import parse

__all__ = ["emit", "parse"]
