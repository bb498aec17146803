#!/usr/bin/env python3
"""Reads the results CTest wrote with --output-junit.

junit.py passed FILE NAME...  fails, naming each, unless every test NAME ran in FILE and passed
                              (a skipped or missing test has not passed)
junit.py sum FILE...          prints "tests: P passed, F failed" over the files (skipped count as neither)
"""
import sys
import xml.etree.ElementTree as ET


def cases(path):
    return {case.get("name"): case.get("status") for case in ET.parse(path).getroot().iter("testcase")}


def passed(path, names):
    status = cases(path)
    missing = [name for name in names if status.get(name) != "run"]
    for name in missing:
        print(f"the {name} test did not pass ({status.get(name, 'not in ' + path)})")
    return 1 if missing else 0


def summed(paths):
    statuses = [status for path in paths for status in cases(path).values()]
    print(f"tests: {statuses.count('run')} passed, {statuses.count('fail')} failed")
    return 0


if __name__ == "__main__":
    if len(sys.argv) >= 4 and sys.argv[1] == "passed":
        sys.exit(passed(sys.argv[2], sys.argv[3:]))
    if len(sys.argv) >= 3 and sys.argv[1] == "sum":
        sys.exit(summed(sys.argv[2:]))
    sys.exit(__doc__)
