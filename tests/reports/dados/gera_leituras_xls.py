#!/usr/bin/env python3
"""Writes leituras.xls, the tiny BIFF8 workbook of the .xls conversion test,
and formulas.xls and formula_erro.xls, whose readings come from formulas.

No spreadsheet program is installed on the build machines, so the file is
built by hand: one compound-document stream "Workbook" holding a globals
substream and two worksheets. Run once; the output is committed.

Sheet "Leituras": row 1 headings (shared strings), rows 2-4 readings, a note in
D2; row 5 empty (end of readings), row 6 a reading after the gap.
Sheet "Notas": one text cell and one number.

formulas.xls: B2 a formula storing the number 50, A3 one storing the text
"30,5", D2 one storing TRUE. formula_erro.xls: B3 a formula storing an error
(#DIV/0!). formulas_mini.xls: formulas.xls with its workbook stream small
enough for the mini stream, as some writers save small files.
nao_finitos.xls: readings in rows 2-3, D2 the number NaN; sheet "Notas" A2
infinity. No spreadsheet program writes these; a damaged or hand-made file
may hold them.
"""
import struct
import sys


def rec(tipo, dados=b""):
    return struct.pack("<HH", tipo, len(dados)) + dados


def bof(dt):
    # BIFF8, substream type, build/year as Excel 97 writes them
    return rec(0x0809, struct.pack("<HHHHII", 0x0600, dt, 0x0DBB, 0x07CC, 0, 0x06))


def texto_curto(s):  # ShortXLUnicodeString, compressed (Latin-1)
    b = s.encode("latin-1")
    return struct.pack("<BB", len(s), 0) + b


def texto(s):  # XLUnicodeString, compressed (Latin-1)
    b = s.encode("latin-1")
    return struct.pack("<HB", len(s), 0) + b


def fonte():
    nome = "Arial"
    return rec(0x0031, struct.pack("<HHHHHBBBB", 200, 0, 0x7FFF, 400, 0, 0, 0, 0, 0) + texto_curto(nome))


def xf(estilo):
    # ifnt 0, ifmt 0 (General); style XF or cell XF with parent 0
    tipo = 0xFFF5 if estilo else 0x0001
    return rec(0x00E0, struct.pack("<HHHHHHIIH", 0, 0, tipo, 0x0020, 0, 0, 0, 0, 0x20C0))


cadeias = ["TBS (ºC)", "UR (%)", "nota", "Notas de campo", "depois do intervalo"]


def sst():
    corpo = struct.pack("<II", len(cadeias), len(cadeias))
    for s in cadeias:
        corpo += texto(s)
    return rec(0x00FC, corpo)


def label_sst(r, c, s):
    return rec(0x00FD, struct.pack("<HHHI", r, c, 15, cadeias.index(s)))


def numero(r, c, v):
    return rec(0x0203, struct.pack("<HHHd", r, c, 15, v))


def formula(r, c, resultado, texto=None):
    # =1 as the parsed formula (ptgInt); the stored result is what counts
    f = rec(0x0006, struct.pack("<HHH", r, c, 15) + resultado + struct.pack("<HIH", 0, 0, 3) + b"\x1e\x01\x00")
    if texto is not None:
        f += rec(0x0207, texto_str(texto))
    return f


def texto_str(s):
    return struct.pack("<HB", len(s), 0) + s.encode("latin-1")


def resultado_numero(v):
    return struct.pack("<d", v)


def resultado_especial(tipo, valor=0):  # 0 text, 1 boolean, 2 error, 3 empty
    return struct.pack("<BBBBHH", tipo, 0, valor, 0, 0, 0xFFFF)


def dimensao(r0, r1, c0, c1):
    return rec(0x0200, struct.pack("<IIHHH", r0, r1, c0, c1, 0))


planilhas = [
    ("Leituras", lambda: dimensao(0, 6, 0, 4) + label_sst(0, 0, "TBS (ºC)") + label_sst(0, 1, "UR (%)")
     + numero(1, 0, 25.0) + numero(1, 1, 50.0) + label_sst(1, 3, "nota")
     + numero(2, 0, 0.0) + numero(2, 1, 40.0)
     + numero(3, 0, 30.5) + numero(3, 1, 100.0)
     + numero(5, 0, 20.0) + numero(5, 1, 60.0) + label_sst(5, 3, "depois do intervalo")),
    ("Notas", lambda: dimensao(0, 2, 0, 1) + label_sst(0, 0, "Notas de campo") + numero(1, 0, 42.0)),
]


formulas = [
    ("Leituras", lambda: dimensao(0, 4, 0, 4) + label_sst(0, 0, "TBS (ºC)") + label_sst(0, 1, "UR (%)")
     + numero(1, 0, 25.0) + formula(1, 1, resultado_numero(50.0)) + formula(1, 3, resultado_especial(1, 1))
     + formula(2, 0, resultado_especial(0), "30,5") + numero(2, 1, 100.0)),
]

formula_erro = [
    ("Leituras", lambda: dimensao(0, 4, 0, 2) + label_sst(0, 0, "TBS (ºC)") + label_sst(0, 1, "UR (%)")
     + numero(1, 0, 25.0) + numero(1, 1, 50.0)
     + numero(2, 0, 30.0) + formula(2, 1, resultado_especial(2, 0x07))),
]


nao_finitos = [
    ("Leituras", lambda: dimensao(0, 3, 0, 4) + label_sst(0, 0, "TBS (ºC)") + label_sst(0, 1, "UR (%)")
     + numero(1, 0, 25.0) + numero(1, 1, 50.0) + numero(1, 3, float("nan"))
     + numero(2, 0, 30.0) + numero(2, 1, 60.0)),
    ("Notas", lambda: dimensao(0, 2, 0, 1) + label_sst(0, 0, "Notas de campo") + numero(1, 0, float("inf"))),
]


def globais(planilhas, posicoes):
    g = bof(0x0005) + rec(0x0042, struct.pack("<H", 0x04B0)) + rec(0x0022, struct.pack("<H", 0))
    g += fonte() * 5
    g += b"".join(xf(True) for _ in range(15)) + xf(False)
    for (nome, _), pos in zip(planilhas, posicoes):
        g += rec(0x0085, struct.pack("<IBB", pos, 0, 0) + texto_curto(nome))
    g += sst() + rec(0x000A)
    return g


def fluxo_workbook(planilhas, preenche=True):
    corpos = [bof(0x0010) + f() + rec(0x000A) for _, f in planilhas]
    tam = len(globais(planilhas, [0] * len(planilhas)))
    posicoes = []
    for c in corpos:
        posicoes.append(tam)
        tam += len(c)
    dados = globais(planilhas, posicoes) + b"".join(corpos)
    if not preenche:
        return dados
    # Streams under 4096 bytes belong to the mini stream; pad so the
    # workbook lives in ordinary sectors, as Excel's own files do.
    return dados + b"\0" * max(0, 4096 - len(dados))


def entrada_dir(nome, tipo, filho, inicio, tamanho):
    n = (nome + "\0").encode("utf-16-le") if nome else b""
    return (n.ljust(64, b"\0") + struct.pack("<HBB", len(n), tipo, 1)
            + struct.pack("<III", 0xFFFFFFFF, 0xFFFFFFFF, filho) + b"\0" * 36
            + struct.pack("<IQ", inicio, tamanho))


def composto(fluxo):
    setor = 512
    fluxo += b"\0" * (-len(fluxo) % setor)
    n = len(fluxo) // setor
    FIM, LIVRE, FAT = 0xFFFFFFFE, 0xFFFFFFFF, 0xFFFFFFFD
    fat = [FAT, FIM] + [2 + i + 1 for i in range(n - 1)] + [FIM]
    fat += [LIVRE] * (setor // 4 - len(fat))
    cab = (bytes.fromhex("D0CF11E0A1B11AE1") + b"\0" * 16
           + struct.pack("<HHHHH", 0x003E, 0x0003, 0xFFFE, 9, 6) + b"\0" * 6
           + struct.pack("<IIIIIIIII", 0, 1, 1, 0, 0x1000, FIM, 0, FIM, 0)
           + struct.pack("<I", 0) + struct.pack("<I", LIVRE) * 108)
    diretorio = (entrada_dir("Root Entry", 5, 1, FIM, 0)
                 + entrada_dir("Workbook", 2, 0xFFFFFFFF, 2, len(fluxo))
                 + entrada_dir("", 0, 0xFFFFFFFF, 0, 0) * 2)
    return cab + struct.pack("<%dI" % (setor // 4), *fat) + diretorio + fluxo


def composto_mini(fluxo):
    # sectors: 0 FAT, 1 directory, 2 mini FAT, 3… the mini stream
    setor = 512
    tamanho = len(fluxo)
    mini = fluxo + b"\0" * (-len(fluxo) % 64)
    n = len(mini) // 64
    FIM, LIVRE, FAT = 0xFFFFFFFE, 0xFFFFFFFF, 0xFFFFFFFD
    mini_fat = [i + 1 for i in range(n - 1)] + [FIM]
    mini_fat += [LIVRE] * (setor // 4 - len(mini_fat))
    mini += b"\0" * (-len(mini) % setor)
    m = len(mini) // setor
    fat = [FAT, FIM, FIM] + [3 + i + 1 for i in range(m - 1)] + [FIM]
    fat += [LIVRE] * (setor // 4 - len(fat))
    cab = (bytes.fromhex("D0CF11E0A1B11AE1") + b"\0" * 16
           + struct.pack("<HHHHH", 0x003E, 0x0003, 0xFFFE, 9, 6) + b"\0" * 6
           + struct.pack("<IIIIIIIII", 0, 1, 1, 0, 0x1000, 2, 1, FIM, 0)
           + struct.pack("<I", 0) + struct.pack("<I", LIVRE) * 108)
    diretorio = (entrada_dir("Root Entry", 5, 1, 3, len(mini))
                 + entrada_dir("Workbook", 2, 0xFFFFFFFF, 0, tamanho)
                 + entrada_dir("", 0, 0xFFFFFFFF, 0, 0) * 2)
    return (cab + struct.pack("<%dI" % (setor // 4), *fat) + diretorio
            + struct.pack("<%dI" % (setor // 4), *mini_fat) + mini)


if __name__ == "__main__":
    pasta = sys.argv[1] if len(sys.argv) > 1 else "."
    for nome, p in [("leituras.xls", planilhas), ("formulas.xls", formulas), ("formula_erro.xls", formula_erro),
                    ("nao_finitos.xls", nao_finitos)]:
        with open(pasta + "/" + nome, "wb") as f:
            f.write(composto(fluxo_workbook(p)))
    with open(pasta + "/formulas_mini.xls", "wb") as f:
        f.write(composto_mini(fluxo_workbook(formulas, False)))
