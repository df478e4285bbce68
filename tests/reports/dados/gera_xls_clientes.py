#!/usr/bin/env python3
"""Writes the .xls workbooks of the .xls conversion tests the way users' own
programs write them: LibreOffice (soffice --headless --convert-to xls, and
through UNO for a password) and Gnumeric (ssconvert), from a source workbook
made with openpyxl. Needs python3-openpyxl, LibreOffice, python3-uno and
gnumeric; run once, the outputs are committed:

lo_completo.xls (LibreOffice): sheet "Leituras" with readings in rows 2-4
  (25/50, 30/60, 20/40) and around them D2 =1/0, D3 =REPT("a",10000), D4
  =A4>10 (TRUE), H20 =NA(), E2 15/01/2024 12:00 as "dd/mm/yyyy hh:mm", E3
  the same instant as a date alone ("dd/mm/yyyy"), F2 25 % ("0.00%"), G2
  the boolean TRUE, G3 the error #N/A, D6:F6 merged ("mesclada"), column D
  30 characters wide, a comment on A1, a chart, a defined name; sheet
  "Calculos" with A1 2, A2 =A1*21 (42), A3 ="x"&A1 ("x2").
gnumeric_grafico.xls (Gnumeric): lo_completo.xls saved again by Gnumeric,
  chart included.
lo_cifrada.xls (LibreOffice): the readings, saved with the password "senha".
lo_texto_longo.xls (LibreOffice): the readings and a 32 767-character text
  in D2, the longest a cell holds.
"""
import datetime
import os
import shutil
import subprocess
import sys
import tempfile
import time

import openpyxl
from openpyxl.chart import LineChart, Reference
from openpyxl.comments import Comment
from openpyxl.workbook.defined_name import DefinedName


def leituras(ws):
    ws.title = "Leituras"
    ws.append(["TBS (ºC)", "UR (%)"])
    for tbs, ur in [(25, 50), (30, 60), (20, 40)]:
        ws.append([tbs, ur])


def completo(caminho):
    wb = openpyxl.Workbook()
    ws = wb.active
    leituras(ws)
    ws["D1"] = "nota"
    ws["D2"] = "=1/0"
    ws["D3"] = '=REPT("a",10000)'
    ws["D4"] = "=A4>10"
    ws["H20"] = "=NA()"
    ws["E2"] = datetime.datetime(2024, 1, 15, 12, 0)
    ws["E2"].number_format = "dd/mm/yyyy hh:mm"
    ws["E3"] = datetime.datetime(2024, 1, 15, 12, 0)
    ws["E3"].number_format = "dd/mm/yyyy"
    ws["F2"] = 0.25
    ws["F2"].number_format = "0.00%"
    ws["G2"] = True
    ws["G3"] = "#N/A"
    ws.merge_cells("D6:F6")
    ws["D6"] = "mesclada"
    ws.column_dimensions["D"].width = 30
    ws["A1"].comment = Comment("termômetro de bulbo seco", "Arvent")
    grafico = LineChart()
    grafico.add_data(Reference(ws, min_col=1, min_row=1, max_row=4), titles_from_data=True)
    ws.add_chart(grafico, "J2")
    wb.defined_names.append(DefinedName("TBS", attr_text="Leituras!$A$2:$A$4"))
    calculos = wb.create_sheet("Calculos")
    calculos["A1"] = 2
    calculos["A2"] = "=A1*21"
    calculos["A3"] = '="x"&A1'
    wb.save(caminho)


def texto_longo(caminho):
    wb = openpyxl.Workbook()
    ws = wb.active
    leituras(ws)
    ws["D2"] = "a" * 32767
    wb.save(caminho)


def so_leituras(caminho):
    wb = openpyxl.Workbook()
    leituras(wb.active)
    wb.save(caminho)


def soffice(pasta, *args):
    env = dict(os.environ, HOME=pasta, LC_ALL="C.UTF-8")
    subprocess.run(["soffice", "--headless", *args], cwd=pasta, env=env, check=True,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=180)


def cifrada(pasta, origem, destino):
    # A password is given only through UNO: a LibreOffice listening on a pipe.
    env = dict(os.environ, HOME=pasta, LC_ALL="C.UTF-8")
    sof = subprocess.Popen(["soffice", "--headless", "--invisible", "--norestore",
                            "--accept=pipe,name=arvent_gera;urp;"], env=env,
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        import uno
        from com.sun.star.beans import PropertyValue

        def prop(n, v):
            p = PropertyValue()
            p.Name, p.Value = n, v
            return p

        local = uno.getComponentContext()
        resolvedor = local.ServiceManager.createInstanceWithContext("com.sun.star.bridge.UnoUrlResolver", local)
        for _ in range(60):
            try:
                ctx = resolvedor.resolve("uno:pipe,name=arvent_gera;urp;StarOffice.ComponentContext")
                break
            except Exception:
                time.sleep(1)
        desktop = ctx.ServiceManager.createInstanceWithContext("com.sun.star.frame.Desktop", ctx)
        doc = desktop.loadComponentFromURL(uno.systemPathToFileUrl(origem), "_blank", 0, (prop("Hidden", True),))
        doc.storeToURL(uno.systemPathToFileUrl(destino), (prop("FilterName", "MS Excel 97"), prop("Password", "senha")))
        doc.close(True)
    finally:
        sof.terminate()
        sof.wait(timeout=60)


if __name__ == "__main__":
    saida = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else ".")
    with tempfile.TemporaryDirectory() as t:
        completo(os.path.join(t, "lo_completo.xlsx"))
        texto_longo(os.path.join(t, "lo_texto_longo.xlsx"))
        so_leituras(os.path.join(t, "lo_cifrada.xlsx"))
        soffice(t, "--convert-to", "xls", "lo_completo.xlsx", "lo_texto_longo.xlsx")
        cifrada(t, os.path.join(t, "lo_cifrada.xlsx"), os.path.join(t, "lo_cifrada.xls"))
        subprocess.run(["ssconvert", "lo_completo.xls", "gnumeric_grafico.xls"], cwd=t, check=True,
                       env=dict(os.environ, HOME=t), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        for nome in ["lo_completo.xls", "gnumeric_grafico.xls", "lo_cifrada.xls", "lo_texto_longo.xls"]:
            shutil.copy(os.path.join(t, nome), os.path.join(saida, nome))
