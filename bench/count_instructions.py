#!/usr/bin/env python3
"""Instructions per call of each shared workload at two processor levels,
counted under qemu-aarch64 (or any qemu user-mode emulator), or natively
under callgrind (--callgrind), and their ratio.

qemu logs every translated block once (-d in_asm) and every execution of a
block (-d exec, with block chaining off so that none is skipped); the
instructions executed are the sum over blocks of executions times block
length. A run with no calls is subtracted, which leaves the calls alone.

  bench/count_instructions.py build/aarch64/travex_workload_runs
  bench/count_instructions.py --levels plain neon --calls 2 PROGRAM W1 W10
  bench/count_instructions.py --callgrind --levels plain avx2 build/default/travex_workload_runs

Under callgrind only the calls inside the programs' CountedCalls are
counted (an uncounted call runs before them), so no empty run is needed.
bench/compare.py --instructions uses callgrind() for its second table.
"""
import argparse
import os
import re
import subprocess
import sys
import tempfile

WORKLOADS = ["W1", "W2", "W3", "W4", "W5", "W6", "W7", "W8", "W9", "W10", "T1"]
ADDRESS = re.compile(rb"^0x([0-9a-f]+):")


def instructions(emulator, program, workload, level, calls):
    """Guest instructions executed by one run of the program."""
    cmd = emulator + ["-d", "in_asm,exec,nochain", program, workload, level, str(calls)]
    proc = subprocess.Popen(cmd, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                            bufsize=1 << 20)
    length = {}     # block address -> instructions
    executed = {}   # block address -> executions
    block, size = None, 0  # the block being listed, and its instructions so far

    def close():
        if block:
            length[block] = size  # a block translated again replaces the old one

    for line in proc.stderr:
        if line.startswith(b"Trace "):
            close()
            block = None
            pc = line.split(b"[", 1)[1].split(b"/", 2)[1].lstrip(b"0") or b"0"
            executed[pc] = executed.get(pc, 0) + 1
        elif line.startswith(b"IN:"):
            close()
            block, size = b"", 0
        elif block is not None:
            m = ADDRESS.match(line)
            if m:
                if block == b"":
                    block = m.group(1).lstrip(b"0") or b"0"
                size += 1
            elif not line.strip():
                close()
                block = None
    close()
    if proc.wait() != 0:
        sys.exit("failed: " + " ".join(cmd))
    return sum(n * length.get(pc, 0) for pc, n in executed.items())


def callgrind(cmd, calls=1):
    """Instructions per call of the calls a program makes inside its
    CountedCalls function (cmd ends with the number of calls, or the caller
    has put it in)."""
    with tempfile.TemporaryDirectory() as tmp:
        out = os.path.join(tmp, "callgrind.out")
        run = ["valgrind", "--tool=callgrind", "--collect-atstart=no",
               "--toggle-collect=*CountedCalls*", "--callgrind-out-file=" + out] + cmd
        proc = subprocess.run(run, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        if proc.returncode != 0:
            sys.exit("failed: %s\n%s" % (" ".join(cmd), proc.stderr.decode()[-2000:]))
        with open(out) as f:
            for line in f:
                if line.startswith(("summary:", "totals:")):
                    return int(line.split()[1]) / calls
    sys.exit("no totals from callgrind: " + " ".join(cmd))


def main():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("program", help="the travex_workload_runs program of the target build")
    parser.add_argument("workloads", nargs="*", default=WORKLOADS)
    parser.add_argument("--levels", nargs=2, default=["plain", "neon"],
                        metavar=("BASE", "VECTOR"))
    parser.add_argument("--calls", type=int, default=1, help="calls per counted run")
    parser.add_argument("--emulator", default="qemu-aarch64 -L /usr/aarch64-linux-gnu")
    parser.add_argument("--callgrind", action="store_true",
                        help="count a native program under callgrind instead")
    args = parser.parse_args()
    emulator = args.emulator.split()
    base, vector = args.levels
    print(f"| workload | {base} instructions per call | {vector} | {vector} / {base} |")
    print("|---|---|---|---|")
    for w in args.workloads:
        per_call = []
        for level in (base, vector):
            if args.callgrind:
                per_call.append(callgrind([args.program, w, level, str(args.calls)],
                                          args.calls))
                continue
            empty = instructions(emulator, args.program, w, level, 0)
            full = instructions(emulator, args.program, w, level, args.calls)
            per_call.append((full - empty) / args.calls)
        print(f"| {w} | {per_call[0]:,.0f} | {per_call[1]:,.0f} | "
              f"{per_call[1] / per_call[0]:.3f} |", flush=True)


if __name__ == "__main__":
    main()
