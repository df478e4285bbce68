#!/usr/bin/python3
"""Writes the .xlsx workbooks of the readings' rules tests, each made by the
client that makes such files for our users. Run once with Debian's Python
(python3-xlsxwriter, python3-pandas) and LibreOffice (soffice) installed;
the output is committed.

xlsxwriter_formulas.xlsx, pandas_formulas.xlsx: B2 (=40+10) and A3 (=20+10)
are formulas, stored as 0 by writers that do not calculate, which ask for a
full recalculation on load instead.
libreoffice_formulas.xlsx: xlsxwriter_formulas.xlsx opened, recalculated and
saved by LibreOffice, so that the formulas' values (50, 30) are stored.
xlsxwriter_percentual.xlsx: B2 0,5 shown as "0%" (built-in format 9), B3
0,655 as "0.00%" (built-in 10), B4 40 as a plain number.
libreoffice_percentual.xlsx: typed as 50 % and 65,5 % in LibreOffice (its own
format code "0.00%"), B4 40 a plain number.
libreoffice_intervalo.xlsx: 25/50, 0/40 (skipped), 30/120 and 20/-5
(humidities out of range), 0/70 (skipped), an empty row 7, then readings in
rows 8, 9 and 11 that the conversion never reaches.
"""
import os
import shutil
import subprocess
import tempfile

import pandas
import xlsxwriter

aqui = os.path.dirname(os.path.abspath(__file__))


def caminho(nome):
    return os.path.join(aqui, nome)


def formulas_xlsxwriter():
    wb = xlsxwriter.Workbook(caminho("xlsxwriter_formulas.xlsx"))
    ws = wb.add_worksheet("Leituras")
    ws.write_row(0, 0, ["TBS", "UR"])
    ws.write(1, 0, 25)
    ws.write_formula(1, 1, "=40+10")
    ws.write_formula(2, 0, "=20+10")
    ws.write(2, 1, 60)
    wb.close()


def formulas_pandas():
    quadro = pandas.DataFrame({"TBS": [25, "=20+10"], "UR": ["=40+10", 60]})
    quadro.to_excel(caminho("pandas_formulas.xlsx"), index=False, sheet_name="Leituras")


def percentual_xlsxwriter():
    wb = xlsxwriter.Workbook(caminho("xlsxwriter_percentual.xlsx"))
    ws = wb.add_worksheet("Leituras")
    ws.write_row(0, 0, ["TBS", "UR"])
    ws.write_row(1, 0, [25, 0.5])
    ws.write_row(2, 0, [30, 0.655])
    ws.write_row(3, 0, [20, 40])
    ws.set_row(1, None, None)
    ws.write_number(1, 1, 0.5, wb.add_format({"num_format": "0%"}))
    ws.write_number(2, 1, 0.655, wb.add_format({"num_format": "0.00%"}))
    wb.close()


# A LibreOffice profile that recalculates an .xlsx when it opens one, as a
# user does before saving a workbook whose values were never calculated
# (its default trusts the stored values, here the writer's zeros).
RECALCULA = """<?xml version="1.0" encoding="UTF-8"?>
<oor:items xmlns:oor="http://openoffice.org/2001/registry" xmlns:xs="http://www.w3.org/2001/XMLSchema">
<item oor:path="/org.openoffice.Office.Calc/Formula/Load"><prop oor:name="OOXMLRecalcMode" oor:op="fuse"><value>0</value></prop></item>
</oor:items>
"""


def soffice(entrada, pasta, filtro=None):
    """Converts `entrada` to .xlsx in `pasta` with LibreOffice headless."""
    casa = tempfile.mkdtemp()
    perfil = os.path.join(casa, ".config/libreoffice/4/user")
    os.makedirs(perfil)
    with open(os.path.join(perfil, "registrymodifications.xcu"), "w") as f:
        f.write(RECALCULA)
    try:
        comando = ["soffice", "--headless"]
        if filtro:
            comando.append("--infilter=" + filtro)
        comando += ["--convert-to", "xlsx", "--outdir", pasta, entrada]
        ambiente = dict(os.environ, HOME=casa, LC_ALL="C.UTF-8")
        subprocess.run(comando, check=True, env=ambiente, stdout=subprocess.DEVNULL, timeout=180)
    finally:
        shutil.rmtree(casa)


def libreoffice(nome, csv):
    """A CSV typed into LibreOffice (it takes "50%" as 0,5 shown as a
    percentage) and saved as .xlsx."""
    with tempfile.TemporaryDirectory() as pasta:
        base = os.path.splitext(nome)[0]
        entrada = os.path.join(pasta, base + ".csv")
        with open(entrada, "w") as f:
            f.write(csv)
        soffice(entrada, pasta, "CSV:44,34,76,1")
        shutil.copy(os.path.join(pasta, nome), caminho(nome))


def formulas_libreoffice():
    with tempfile.TemporaryDirectory() as pasta:
        entrada = os.path.join(pasta, "libreoffice_formulas.xlsx")
        shutil.copy(caminho("xlsxwriter_formulas.xlsx"), entrada)
        saida = os.path.join(pasta, "saida")
        soffice(entrada, saida)
        shutil.copy(os.path.join(saida, "libreoffice_formulas.xlsx"), caminho("libreoffice_formulas.xlsx"))


formulas_xlsxwriter()
formulas_pandas()
formulas_libreoffice()
percentual_xlsxwriter()
libreoffice("libreoffice_percentual.xlsx", "TBS,UR\n25,50%\n30,65.5%\n20,40\n")
libreoffice("libreoffice_intervalo.xlsx",
            "TBS,UR\n25,50\n0,40\n30,120\n20,-5\n0,70\n,\n22,55\n23,60\n,\n24,65\n")
