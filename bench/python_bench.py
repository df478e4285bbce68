#!/usr/bin/env python3
"""10^6 states from arrays through the Python module, against the C++ loop
over the same library and the same states, and against PsychroLib C's
loop, in one run.

  python_bench.py ESTADO_LACO [PSYCHROLIB_STATES]

The states: dry bulb -10 to 50 °C, relative humidity 5 to 100 %, every
other one at 0 m and at 1500 m (101,325 and 84,556 kPa), as PsychroLib's
yardstick draws them. After one untimed call, the module's rounds and the
C++ loop's alternate, so that the machine's load weighs on both alike.
Against the C++ loop the figures are the best of five rounds (the medians
shown beside): what other processes add to a round is noise, not the
code's cost, and the module, which allocates its results in every call,
suffers more of it than a loop over buffers in place. Against PsychroLib,
whose yardstick gives the median of its rounds, the medians. Fails when
the module costs more than 1,5 times the C++ loop's time per state, or is
not at least 5 times faster than PsychroLib."""

import os
import statistics
import struct
import subprocess
import sys
import tempfile
import time

import numpy

import arvent

N = 1_000_000
RODADAS = 5
LIMITE_LACO = 1.5
VANTAGEM_PSYCHROLIB = 5.0


def main():
    laco = sys.argv[1]
    psychrolib = sys.argv[2] if len(sys.argv) > 2 else None
    sorteio = numpy.random.default_rng(20261221)
    tbs = sorteio.uniform(-10, 50, N)
    ur = sorteio.uniform(5, 100, N)
    patm = numpy.where(numpy.arange(N) % 2 == 1, 84.556, 101.325)

    with tempfile.TemporaryDirectory() as pasta:
        entrada, saida = os.path.join(pasta, "entrada"), os.path.join(pasta, "saida")
        with open(entrada, "wb") as f:
            f.write(struct.pack("<Q", N))
            for v in (tbs, ur, patm):
                f.write(numpy.ascontiguousarray(v, dtype="<f8").tobytes())
        modulo, cpp = [], []
        # One call untimed, as the C++ loop's buffers are in place before
        # it starts its clock: the process's heap grows to hold a result.
        r = arvent.estado(tbs=tbs, ur=ur, patm=patm)
        for _ in range(RODADAS):
            # The last round's result freed first, as the C++ loop reuses
            # its buffers: with two results alive the fresh allocation of
            # the new one's 100 MB weighs on the figure.
            r = None
            inicio = time.perf_counter()
            r = arvent.estado(tbs=tbs, ur=ur, patm=patm)
            modulo.append((time.perf_counter() - inicio) / N * 1e9)
            cpp.append(float(subprocess.run([laco, entrada, saida, "1"], capture_output=True, text=True,
                                            check=True).stdout))
        tbu_cpp = numpy.fromfile(saida, dtype="<f8")
    if not r["ok"].all():
        sys.exit("FAIL: the module refused states the benchmark draws")
    if tbu_cpp.tobytes() != r["TBU"].tobytes():
        sys.exit("FAIL: the C++ loop and the module disagree")

    ns_modulo, ns_cpp = min(modulo), min(cpp)
    rodadas = lambda xs: ", ".join(f"{x:.1f}" for x in xs)
    print(f"states per round:          {N}")
    print(f"arvent.estado (arrays):    {ns_modulo:8.1f} ns/state  (median {statistics.median(modulo):.1f}; rounds: {rodadas(modulo)})")
    print(f"C++ loop, libarvent:       {ns_cpp:8.1f} ns/state  (median {statistics.median(cpp):.1f}; rounds: {rodadas(cpp)})")
    razao = ns_modulo / ns_cpp
    print(f"module / C++ loop:         {razao:8.2f}  (at most {LIMITE_LACO}; medians: "
          f"{statistics.median(modulo) / statistics.median(cpp):.2f})")
    falhas = []
    if razao > LIMITE_LACO:
        falhas.append(f"the module costs {razao:.2f} times the C++ loop per state")
    if psychrolib:
        estados_s = float(subprocess.run([psychrolib], capture_output=True, text=True).stdout)
        ns_psychrolib = 1e9 / estados_s
        # PsychroLib's yardstick gives the median of its rounds: so does
        # this side of the comparison.
        vantagem = ns_psychrolib / statistics.median(modulo)
        print(f"PsychroLib C loop:         {ns_psychrolib:8.1f} ns/state  (median of its 5 rounds of 200000)")
        print(f"PsychroLib / module:       {vantagem:8.2f}  (medians; at least {VANTAGEM_PSYCHROLIB})")
        if vantagem < VANTAGEM_PSYCHROLIB:
            falhas.append(f"the module is only {vantagem:.2f} times faster than PsychroLib C")
    else:
        print("PsychroLib C loop:         not measured (no yardstick built)")
    for f in falhas:
        print("FAIL:", f)
    sys.exit(1 if falhas else 0)


if __name__ == "__main__":
    main()
