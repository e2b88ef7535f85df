#!/usr/bin/env python3
"""The balance report's shape from a tiny run (one match at each of two levels): the CSV's columns and
rows, rates between 0 and 1, and a plot that is well-formed SVG. Run by ctest as balance.report."""
import csv
import os
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ElementTree

COLUMNS = ["level", "skill", "matches", "match_win_rate", "round_win_rate", "mean_distance_to_edge", "falls",
           "rival_falls", "mean_entry_speed"]


def main(script, exe):
    with tempfile.TemporaryDirectory() as out:
        subprocess.run([sys.executable, script, out, "--matches", "1", "--levels", "1,8", "--skills", "median",
                        "--jobs", "2", "--exe", exe], check=True, stdout=subprocess.DEVNULL)
        with open(os.path.join(out, "balance.csv")) as f:
            rows = list(csv.reader(f))
        assert rows[0] == COLUMNS, rows[0]
        assert [(r[0], r[1], r[2]) for r in rows[1:]] == [("1", "median", "1"), ("8", "median", "1")], rows
        for r in rows[1:]:
            for rate in (r[3], r[4], r[6], r[7]):
                assert 0 <= float(rate) <= 1, r
            assert float(r[8]) > 0, r
        root = ElementTree.parse(os.path.join(out, "balance.svg")).getroot()
        assert root.tag == "{http://www.w3.org/2000/svg}svg", root.tag
        assert len(root.findall("{http://www.w3.org/2000/svg}polyline")) == 1


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2])
