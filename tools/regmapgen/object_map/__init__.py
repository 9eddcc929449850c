"""The back end for register-object maps (`tRegisterMap`)."""

from .emitter import emit
from .parser import parse

__all__ = ["emit", "parse"]
