#!/usr/bin/python3
"""Times PIL writing the exchange benchmark's sheet as TIFF, BMP and JPEG
(quality 90), for comparison with bench_exchange. Make the sheet first:
    ZOR_BENCH_SHEET=/tmp/sheet.bmp build/release/bench/bench_exchange --benchmark_filter=BM_Bmp
then: bench/pictures_pil.py /tmp/sheet.bmp"""

import os
import sys
import tempfile
import time

from PIL import Image


def main():
    sheet = Image.open(sys.argv[1])
    sheet.load()
    rounds = int(sys.argv[2]) if len(sys.argv) > 2 else 5
    with tempfile.TemporaryDirectory() as folder:
        for name, options in (("TIFF", {}), ("BMP", {}), ("JPEG", {"quality": 90})):
            path = os.path.join(folder, "sheet." + name.lower())
            times = []
            for _ in range(rounds):
                start = time.perf_counter()
                sheet.save(path, name, **options)
                times.append(time.perf_counter() - start)
            times.sort()
            print("PIL %-4s median %7.1f ms  min %7.1f ms  %d bytes" %
                  (name, 1000 * times[len(times) // 2], 1000 * times[0], os.path.getsize(path)))


if __name__ == "__main__":
    main()
