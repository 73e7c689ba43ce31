"""Writes, with ezdxf (a writer nobody here wrote), the drawing an engineer hands the CAD import:
a ground drawn as four LINEs, some of them right to left and out of order; 450 stratum lines; a
water line of two LINEs that do not quite meet; and 299 further layers, each with a short line,
defined before the section's own layers, so that the file has 302 layers with entities and the
section's layers come after the 256th.

Usage: write_import_drawing.py OUTPUT.dxf
"""
import sys

import ezdxf

GROUND_PIECES = [((35, 25), (55, 32)), ((15, 10), (0, 10)), ((70, 32), (55, 32)), ((15, 10), (35, 25))]
WATER_PIECES = [((0, 8), (30, 15)), ((31, 15.5), (70, 24))]
STRATA = 450
OTHER_LAYERS = 299


def main(path):
    doc = ezdxf.new("R2000")
    msp = doc.modelspace()
    for i in range(OTHER_LAYERS):
        name = "OTHER_%03d" % i
        doc.layers.add(name)
        msp.add_line((100 + i, 0), (100 + i, 1), dxfattribs={"layer": name})
    for name in ("GROUND", "STRATA", "WATER"):
        doc.layers.add(name)
    for start, end in GROUND_PIECES:
        msp.add_line(start, end, dxfattribs={"layer": "GROUND"})
    for i in range(STRATA):
        drop = 0.01 * i
        msp.add_lwpolyline([(0, 6 - drop), (35, 16 - drop), (70, 24 - drop)],
                           dxfattribs={"layer": "STRATA"})
    for start, end in WATER_PIECES:
        msp.add_line(start, end, dxfattribs={"layer": "WATER"})
    doc.saveas(path)


if __name__ == "__main__":
    main(sys.argv[1])
