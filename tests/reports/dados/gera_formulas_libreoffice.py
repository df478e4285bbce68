#!/usr/bin/env python3
"""Writes formulas_libreoffice.xlsx: a readings workbook saved by LibreOffice
Calc, whose formulas depend on column C, the column the conversion writes.

Sheet "Leituras": row 1 headings, rows 2-4 readings (A dry bulb, B relative
humidity), C empty, D2:D4 the depression =A2-C2 ... Sheet "Resumo": A1
=SUM(Leituras!C2:C4), B1 =SUM(Leituras!C:C), A2 a formula of its own (=2*3).
LibreOffice stores each formula's value as it computed it with C empty.

Made from a flat OpenDocument text through LibreOffice headless, as a user's
LibreOffice saves it. Run once (needs soffice); the output is committed.
"""
import os
import shutil
import subprocess
import sys
import tempfile

LINHAS = [(25, 50), (30.5, 100), (20, 60)]


def celula(valor=None, formula=None, texto=None):
    if texto is not None:
        return '<table:table-cell office:value-type="string"><text:p>%s</text:p></table:table-cell>' % texto
    if formula is not None:
        return '<table:table-cell table:formula="of:=%s"/>' % formula
    if valor is not None:
        return '<table:table-cell office:value-type="float" office:value="%s"/>' % valor
    return "<table:table-cell/>"


def linha(*celulas):
    return "<table:table-row>" + "".join(celulas) + "</table:table-row>"


def documento():
    leituras = [linha(celula(texto="TBS (ºC)"), celula(texto="UR (%)"), celula(), celula(texto="Depressão"))]
    for i, (tbs, ur) in enumerate(LINHAS, start=2):
        leituras.append(linha(celula(tbs), celula(ur), celula(), celula(formula="[.A%d]-[.C%d]" % (i, i))))
    resumo = [linha(celula(formula="SUM([$Leituras.C2:.C4])"), celula(formula="SUM([$Leituras.C:.C])")),
              linha(celula(formula="2*3"))]
    return ('<?xml version="1.0" encoding="UTF-8"?>\n'
            '<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0" '
            'xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0" '
            'xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0" '
            'xmlns:of="urn:oasis:names:tc:opendocument:xmlns:of:1.2" office:version="1.2" '
            'office:mimetype="application/vnd.oasis.opendocument.spreadsheet">'
            '<office:body><office:spreadsheet>'
            '<table:table table:name="Leituras">' + "".join(leituras) + "</table:table>"
            '<table:table table:name="Resumo">' + "".join(resumo) + "</table:table>"
            "</office:spreadsheet></office:body></office:document>")


def main():
    destino = os.path.join(os.path.dirname(os.path.abspath(__file__)), "formulas_libreoffice.xlsx")
    with tempfile.TemporaryDirectory() as pasta:
        fonte = os.path.join(pasta, "formulas_libreoffice.fods")
        with open(fonte, "w", encoding="utf-8") as f:
            f.write(documento())
        env = dict(os.environ, HOME=pasta, LC_ALL="C.UTF-8")
        subprocess.run(["soffice", "--headless", "--convert-to", "xlsx", "--outdir", pasta, fonte],
                       check=True, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        shutil.copyfile(os.path.join(pasta, "formulas_libreoffice.xlsx"), destino)
    print("wrote", destino)


if __name__ == "__main__":
    sys.exit(main())
