"""Turns register-map descriptions into C++ tables and accessors. See docs/register-maps.md."""
