#!/usr/bin/python3
"""Writes the text-readings files that data loggers and spreadsheets make.

registrador.txt: a psychrometer logger's export as such loggers write it:
"#" header lines, a tab between the columns, "." as decimal mark, a blank
line between the header and each block of readings, CR LF line ends. The
last reading has its wet bulb so far below the dry bulb that the
psychrometer equation gives a humidity below 0.

planilha_libreoffice.txt: a sheet of readings saved as text by LibreOffice
(tab-separated, '"' as text quote, UTF-8, as the "Text - txt - csv" filter
writes it with the options 9,34,76). The sheet is written with openpyxl: a
header row whose first cell starts with "#", numbers shown with one decimal,
an empty row (which LibreOffice writes as a lone tab). LibreOffice runs with
LC_ALL=C.UTF-8 and a HOME of its own, so it writes "." as decimal mark.

Needs python3-openpyxl and LibreOffice (soffice). Run once from this folder;
the output is committed.
"""
import os
import shutil
import subprocess
import tempfile

import openpyxl


def registrador():
    linhas = [
        "# Registrador TH-2 - psicrometro aspirado, serie 4471",
        "# Exportado em 2024-03-12 14:00, intervalo 10 min",
        "# TBS(C)\tTBU(C)",
        "",
        "25.0\t18.0",
        "30.5\t20.1",
        "20.0\t22.0",
        "",
        "25.0\t25.0",
        "41.2\t12.4",
    ]
    with open("registrador.txt", "wb") as f:
        f.write("".join(l + "\r\n" for l in linhas).encode("ascii"))


def planilha():
    pasta = tempfile.mkdtemp()
    try:
        wb = openpyxl.Workbook()
        ws = wb.active
        ws.append(["# TBS (°C)", "TBU (°C)"])
        for par in [(25, 18), (30.5, 20.1), (None, None), (20, 22), (41.2, 12.35)]:
            ws.append(list(par))
        for linha in ws.iter_rows(min_row=2):
            for c in linha:
                c.number_format = "0.0"
        origem = os.path.join(pasta, "planilha_libreoffice.xlsx")
        wb.save(origem)
        env = dict(os.environ, LC_ALL="C.UTF-8", HOME=os.path.join(pasta, "home"))
        subprocess.run(
            ["soffice", "--headless", "--convert-to", "txt:Text - txt - csv (StarCalc):9,34,76",
             "--outdir", pasta, origem],
            check=True, env=env, stdout=subprocess.DEVNULL, timeout=180)
        shutil.copy(os.path.join(pasta, "planilha_libreoffice.txt"), "planilha_libreoffice.txt")
    finally:
        shutil.rmtree(pasta)


if __name__ == "__main__":
    registrador()
    planilha()
