#!/usr/bin/env python3
"""Seeds of fuzz_planilha for packages that other readers read otherwise:
two entries of one name, a relationship id given twice, a sheet declared in
Latin-1 behind a line end, and a row whose start tag is a long run of
attributes; and formulas around column C as Excel saves them (a shared
formula filled down C, an array formula reading C, a sum over C on
another sheet). Run from this folder: python3 gera_planilha.py"""
import warnings
import zipfile

NS = ('xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" '
      'xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"')
REL = 'http://schemas.openxmlformats.org/officeDocument/2006/relationships/'
DECL = '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n'


def rels(*rs):
    return (DECL + '<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">' +
            ''.join('<Relationship Id="%s" Type="%s%s" Target="%s"/>' % r for r in rs) + '</Relationships>')


def planilha(dados, decl=DECL):
    return (decl + '<worksheet %s><dimension ref="A1:B3"/><sheetData>'
            '<row r="1"><c r="A1" t="inlineStr"><is><t>TBS</t></is></c><c r="B1" t="inlineStr"><is><t>UR</t></is></c></row>'
            '%s</sheetData></worksheet>' % (NS, dados))


LEITURAS = ('<row r="2"><c r="A2"><v>25</v></c><c r="B2"><v>50</v></c></row>'
            '<row r="3"><c r="A3"><v>30</v></c><c r="B3"><v>80</v></c></row>')


def partes(sheet1=planilha(LEITURAS), relacoes_pasta=None):
    return [
        ('[Content_Types].xml',
         DECL + '<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">'
         '<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>'
         '<Default Extension="xml" ContentType="application/xml"/>'
         '<Override PartName="/xl/workbook.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml"/>'
         '<Override PartName="/xl/worksheets/sheet1.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml"/>'
         '<Override PartName="/xl/worksheets/sheet2.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml"/>'
         '</Types>'),
        ('_rels/.rels', rels(('rId1', REL, 'officeDocument', 'xl/workbook.xml'))),
        ('xl/workbook.xml', DECL + '<workbook %s><sheets><sheet name="Leituras" sheetId="1" r:id="rId1"/>'
         '<sheet name="Notas" sheetId="2" r:id="rId2"/></sheets></workbook>' % NS),
        ('xl/_rels/workbook.xml.rels', relacoes_pasta or rels(('rId1', REL, 'worksheet', 'worksheets/sheet1.xml'),
                                                              ('rId2', REL, 'worksheet', 'worksheets/sheet2.xml'))),
        ('xl/worksheets/sheet1.xml', sheet1),
        ('xl/worksheets/sheet2.xml', planilha('')),
    ]


def grava(nome, ps, compressao=zipfile.ZIP_STORED):
    with warnings.catch_warnings():
        warnings.simplefilter('ignore')  # zipfile warns of a duplicate name, and writes it
        with zipfile.ZipFile(nome, 'w', compressao) as z:
            for n, d in ps:
                z.writestr(n, d.encode('latin-1') if isinstance(d, str) and 'ISO-8859-1' in d[:60] else d)


outra = planilha('<row r="2"><c r="A2"><v>10</v></c><c r="B2"><v>20</v></c></row>')
grava('planilha/entrada_repetida.xlsx', partes() + [('xl/worksheets/sheet1.xml', outra)])
grava('planilha/entrada_repetida_caixa.xlsx', partes() + [('XL/Worksheets/Sheet1.xml', outra)])
grava('planilha/id_repetido.xlsx', partes(relacoes_pasta=rels(('rId1', REL, 'worksheet', 'worksheets/sheet2.xml'),
                                                               ('rId1', REL, 'worksheet', 'worksheets/sheet1.xml'))))
grava('planilha/declaracao_latin1_quebrada.xlsx',
      partes(planilha(LEITURAS.replace('</row><row r="3">',
                                       '<c r="D2" t="inlineStr"><is><t>M\u00e9dia</t></is></c></row><row r="3">'),
                      '<?xml\nversion="1.0"\tencoding=\'ISO-8859-1\'?>\n')))
grava('planilha/atributos_longos.xlsx',
      partes(planilha(LEITURAS.replace('<row r="2">', '<row r="2"%s>' % ''.join(' a%d="x>\'"' % i for i in range(3000))))),
      zipfile.ZIP_DEFLATED)

# Excel's fill-down: one master in C2, the rest of C2:C8 pointing to it, D
# reading C; an array formula beside them reading C; the other sheet sums C.
compartilhada = ''.join(
    '<row r="%d"><c r="A%d"><v>%d</v></c><c r="B%d"><v>%d</v></c>%s<c r="D%d"><f>A%d-C%d</f><v>0</v></c></row>'
    % (r, r, 20 + r, r, 40 + r,
       '<c r="C%d"><f t="shared" ref="C2:C8" si="0">E%d*2</f><v>%d</v></c>' % (r, r, 200 + r) if r == 2
       else '<c r="C%d"><f t="shared" si="0"/><v>%d</v></c>' % (r, 200 + r), r, r, r)
    for r in range(2, 9))
compartilhada += ('<row r="10"><c r="E10"><f t="array" ref="E10:F10">C2:C3*2</f><v>0</v></c>'
                  '<c r="F10"><v>0</v></c></row>')
soma = ('<row r="1"><c r="A1"><f>SUM(Leituras!C:C)</f><v>0</v></c>'
        '<c r="B1"><f>\'Leituras\'!C3+1</f><v>1</v></c></row>')
ps = partes(planilha(compartilhada))
ps = [(n, planilha(soma) if n == 'xl/worksheets/sheet2.xml' else
       d.replace('</sheets>', '</sheets><calcPr calcId="191029"/>') if n == 'xl/workbook.xml' else d)
      for n, d in ps]
grava('planilha/formulas_como_excel.xlsx', ps, zipfile.ZIP_DEFLATED)
