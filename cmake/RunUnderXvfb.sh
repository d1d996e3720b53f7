#!/bin/sh
# Runs a test program on a virtual X display of its own (xvfb-run -a takes a
# free display number). Exit code 77 tells ctest the test was skipped.
if ! command -v xvfb-run >/dev/null 2>&1; then
    echo "Skipped: xvfb-run is not installed (Debian package xvfb), so the window system's own drag cannot run."
    exit 77
fi
exec xvfb-run -a "$@"
