#!/usr/bin/python3
"""Writes the DXF file the import benchmark reads: python3 make_dxf_sample.py FILE [ENTITIES].

About 40 MB for the default 200,000 entities: lines, circles, arcs, light
polylines, texts and inserts of ten small blocks, spread over 8 layers, as an
R2000 file. The same seed gives the same file.
"""
import math
import random
import sys

import ezdxf

ezdxf.options.write_fixed_meta_data_for_testing = True


def main():
    path = sys.argv[1]
    count = int(sys.argv[2]) if len(sys.argv) > 2 else 200_000
    rng = random.Random(22)
    doc = ezdxf.new("R2000")
    layers = ["LAYER%d" % i for i in range(8)]
    for i, name in enumerate(layers):
        doc.layers.add(name, color=i + 1)
    for b in range(10):
        block = doc.blocks.new("SYMBOL%d" % b, base_point=(1, 1))
        block.add_line((0, 0), (10, 0))
        block.add_line((10, 0), (10, 5))
        block.add_circle((5, 2.5), 2)
        block.add_arc((5, 2.5), 3, 0, 180)
        block.add_lwpolyline([(0, 0), (2, 1), (4, 0), (6, 1)])

    msp = doc.modelspace()

    def point():
        return rng.uniform(0, 10000), rng.uniform(0, 10000)

    def attribs():
        return {"layer": rng.choice(layers), "color": rng.choice([256, 1, 3, 5, 7, 30, 250])}

    for i in range(count):
        kind = i % 20
        if kind < 6:
            x, y = point()
            msp.add_line((x, y), (x + rng.uniform(-50, 50), y + rng.uniform(-50, 50)), dxfattribs=attribs())
        elif kind < 9:
            msp.add_circle(point(), rng.uniform(0.5, 20), dxfattribs=attribs())
        elif kind < 12:
            msp.add_arc(point(), rng.uniform(0.5, 20), rng.uniform(0, 360), rng.uniform(0, 360),
                        dxfattribs=attribs())
        elif kind < 15:
            x, y = point()
            msp.add_lwpolyline([(x + j * 3, y + rng.uniform(-5, 5)) for j in range(8)], dxfattribs=attribs())
        elif kind < 18:
            attributes = attribs()
            attributes.update({"height": rng.uniform(1, 5), "insert": point()})
            msp.add_text("Valve V%d" % i, dxfattribs=attributes)
        else:
            attributes = attribs()
            attributes["rotation"] = rng.choice([0, 90, 180, 270])
            msp.add_blockref("SYMBOL%d" % rng.randrange(10), point(), dxfattribs=attributes)
    doc.saveas(path)


main()
