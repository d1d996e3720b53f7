#!/usr/bin/python3
"""Times DXF import builds against the outside reader's readfile, in turns.

    dxf_import_rounds.py [--rounds N] FILE.dxf NAME=IMPORT_ONCE [NAME=IMPORT_ONCE ...]

Each IMPORT_ONCE is a bench_dxf_import_once binary (say of two trees, before
and after a change). Every round runs each build once and then readfile once,
each in a process of its own, so that a change of the machine's load falls on
all of them alike. The import times are the programs' own (the import alone,
not the start); readfile's is that of the call alone. Prints each run's
processor and wall seconds, then per build the ranges over the rounds and its
time in readfile's of the same round, the ratio the benchmark reports.
Needs python3-ezdxf.
"""

import argparse
import subprocess
import sys
import time

READFILE = ('import sys, time, ezdxf\n'
            'start = time.perf_counter()\n'
            'cpu = time.process_time()\n'
            'ezdxf.readfile(sys.argv[1])\n'
            'print(time.perf_counter() - start, time.process_time() - cpu)\n')


def run(command):
    """Wall and processor seconds the command prints first."""
    output = subprocess.run(command, check=True, capture_output=True, text=True).stdout.split()
    return float(output[0]), float(output[1])


def span(values):
    return '%.3f (%.3f-%.3f)' % (sorted(values)[len(values) // 2], min(values), max(values))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument('--rounds', type=int, default=3)
    parser.add_argument('file')
    parser.add_argument('builds', nargs='+', metavar='NAME=IMPORT_ONCE')
    args = parser.parse_args()
    builds = [build.split('=', 1) for build in args.builds]
    if any(len(build) != 2 for build in builds):
        parser.error('each build is NAME=IMPORT_ONCE')

    times = {name: [] for name, _ in builds}
    times['readfile'] = []
    for round_number in range(1, args.rounds + 1):
        for name, binary in builds:
            times[name].append(run([binary, args.file]))
            print('round %d %-10s wall %.3f cpu %.3f' % ((round_number, name) + times[name][-1]), flush=True)
        times['readfile'].append(run([sys.executable, '-c', READFILE, args.file]))
        print('round %d %-10s wall %.3f cpu %.3f' % ((round_number, 'readfile') + times['readfile'][-1]), flush=True)
        time.sleep(0.1)

    print('\nmedian (min-max) over %d rounds' % args.rounds)
    theirs = times['readfile']
    for name, runs in times.items():
        line = '%-10s cpu %s  wall %s' % (name, span([r[1] for r in runs]), span([r[0] for r in runs]))
        if name != 'readfile':
            line += '  readfile/this cpu %s wall %s' % (span([t[1] / r[1] for r, t in zip(runs, theirs)]),
                                                        span([t[0] / r[0] for r, t in zip(runs, theirs)]))
        print(line)


if __name__ == '__main__':
    main()
