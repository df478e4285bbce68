#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <vector>

#include <sys/resource.h>
#include <sys/wait.h>
#include <csignal>
#include <zlib.h>

#include "reports/arquivos.h"
#include "base/erro_arquivo.h"
#include "reports/erro_leitura.h"
#include "base/erros.h"
#include "reports/leituras.h"
#include "workbook/pacote_xlsx.h"
#include "base/numeros.h"
#include "pacote_teste.h"
#include "psychro/psicrometria.h"

using namespace arvent;
using namespace teste;

namespace {

// Pressure given to the conversions unless a test needs a special one. The expected wet bulb
// "17,90" for 25 °C and 50 % belongs to this value, so changing it changes those expectations too.
constexpr double P0 = 101.325;
// The part behind the workbook's first sheet: "Leituras" carries r:id rId2, and rId2 targets
// worksheets/sheet1.xml. Column C is expected to be written here.
const char* const kPlanilha1 = "xl/worksheets/sheet1.xml";

// Default namespace plus the r: prefix, shared by the generated worksheets, workbook, styles and
// shared strings. The workbook part needs the prefix for its r:id attributes.
const char* const kNs = R"(xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" )"
                        R"(xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships")";

// Wraps rows in a complete worksheet. The line end after the declaration, the dimension and the
// page margins are there to be checked later: the first and last must survive a conversion, while
// the dimension must grow from A1:B6 to A1:C6 once column C is filled.
std::string Worksheet(const std::string& sheetData, const std::string& dimensao = "A1:B6") {
    return std::string(R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)") + "\n<worksheet " + kNs +
           "><dimension ref=\"" + dimensao + "\"/><sheetViews><sheetView workbookViewId=\"0\"/></sheetViews>"
           "<sheetData>" + sheetData + "</sheetData><pageMargins left=\"0.7\" right=\"0.7\" top=\"0.75\" "
           "bottom=\"0.75\" header=\"0.3\" footer=\"0.3\"/></worksheet>";
}

// A package as Excel lays it out. The first sheet of the workbook ("Leituras")
// is deliberately not the first relationship, and a second worksheet follows.
Partes Pasta(const std::string& planilha1, bool cadeias = true, bool cadeiaCalculo = false) {
    // A calculation chain has three traces in a package: an entry here, a relationship and the
    // part itself. One flag switches the three together, so a test can check that removing the
    // chain leaves none of them.
    const std::string ct = std::string(
        R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
        R"(<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">)"
        R"(<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>)"
        R"(<Default Extension="xml" ContentType="application/xml"/>)"
        R"(<Override PartName="/xl/workbook.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml"/>)"
        R"(<Override PartName="/xl/worksheets/sheet1.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml"/>)"
        R"(<Override PartName="/xl/worksheets/sheet2.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml"/>)"
        R"(<Override PartName="/xl/styles.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml"/>)"
        R"(<Override PartName="/xl/sharedStrings.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sharedStrings+xml"/>)") +
        (cadeiaCalculo ? R"(<Override PartName="/xl/calcChain.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.calcChain+xml"/>)" : "") +
        "</Types>";
    // Targets are relative to xl/. rId1 leads to sheet2.xml and rId2 to sheet1.xml, so a reader
    // that takes the first worksheet relationship, without following the sheet's r:id, ends up in
    // "Notas".
    const std::string rels = std::string(
        R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
        R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
        R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/sheet2.xml"/>)"
        R"(<Relationship Id="rId2" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/sheet1.xml"/>)"
        R"(<Relationship Id="rId3" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles" Target="styles.xml"/>)") +
        (cadeias ? R"(<Relationship Id="rId4" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings" Target="sharedStrings.xml"/>)" : "") +
        (cadeiaCalculo ? R"(<Relationship Id="rId5" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/calcChain" Target="calcChain.xml"/>)" : "") +
        "</Relationships>";
    // The styles define two cell formats. Index 0 is plain and index 1 is bold with the number
    // format 0.000, which is what s="1" refers to in the test rows. sheet2.xml and
    // docProps/app.xml are bystanders that a conversion must carry over byte for byte.
    Partes p = {
        {"[Content_Types].xml", ct},
        {"_rels/.rels",
         R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
         R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
         R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="xl/workbook.xml"/>)"
         R"(</Relationships>)"},
        {"xl/workbook.xml",
         std::string(R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)") + "<workbook " + kNs +
             R"(><sheets><sheet name="Leituras" sheetId="1" r:id="rId2"/><sheet name="Notas" sheetId="2" r:id="rId1"/></sheets></workbook>)"},
        {"xl/_rels/workbook.xml.rels", rels},
        {"xl/styles.xml",
         std::string(R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)") + "<styleSheet " + kNs +
             R"(><numFmts count="1"><numFmt numFmtId="164" formatCode="0.000"/></numFmts><fonts count="2"><font><sz val="11"/></font><font><b/><sz val="11"/></font></fonts>)"
             R"(<fills count="2"><fill><patternFill patternType="none"/></fill><fill><patternFill patternType="gray125"/></fill></fills><borders count="1"><border/></borders>)"
             R"(<cellStyleXfs count="1"><xf numFmtId="0" fontId="0" fillId="0" borderId="0"/></cellStyleXfs><cellXfs count="2"><xf numFmtId="0" fontId="0" fillId="0" borderId="0" xfId="0"/>)"
             R"(<xf numFmtId="164" fontId="1" fillId="0" borderId="0" xfId="0" applyFont="1" applyNumberFormat="1"/></cellXfs></styleSheet>)"},
        {kPlanilha1, planilha1},
        {"xl/worksheets/sheet2.xml",
         Worksheet(R"(<row r="1"><c r="A1" t="s"><v>2</v></c><c r="C1"><v>7</v></c></row>)", "A1:C1")},
        {"docProps/app.xml", "<Properties><Application>Microsoft Excel</Application></Properties>"},
    };
    // Cells refer to these strings by position: 0 and 1 are the headings, 2 is a text split into
    // two formatted runs that must be joined to "nota em negrito", and 3 is a number typed as text
    // with a decimal comma. A string appended by a test gets index 4.
    if (cadeias)
        p.push_back({"xl/sharedStrings.xml",
                     std::string(R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)") + "<sst " + kNs +
                         R"( count="4" uniqueCount="4"><si><t>TBS (ºC)</t></si><si><t>UR (%)</t></si>)"
                         R"(<si><r><t>nota </t></r><r><rPr><b/></rPr><t>em negrito</t></r></si><si><t>30,5</t></si></sst>)"});
    // The chain lists C2 of sheet 1, the very cell whose formula a conversion replaces.
    if (cadeiaCalculo)
        p.push_back({"xl/calcChain.xml", std::string("<calcChain ") + kNs + R"(><c r="C2" i="1"/></calcChain>)"});
    // The order of this list is the order of the parts in the package, with the content types
    // first.
    return p;
}

// Headings in row 1; readings 25/50, 0/40 (skipped), "30,5"/100 (a text
// number, saturated, over a styled old value in C4); an empty styled A5 ends
// the list before a reading in row 6. D2 is a styled cell after column C.
const std::string kDados =
    R"(<row r="1" spans="1:4"><c r="A1" t="s"><v>0</v></c><c r="B1" t="s"><v>1</v></c><c r="D1" t="inlineStr"><is><t xml:space="preserve"> nota </t></is></c></row>)"
    R"(<row r="2" spans="1:2"><c r="A2"><v>25</v></c><c r="B2"><v>50</v></c><c r="D2" s="1" t="s"><v>2</v></c></row>)"
    R"(<row r="3"><c r="A3"><v>0</v></c><c r="B3"><v>40</v></c></row>)"
    R"(<row r="4"><c r="A4" t="s"><v>3</v></c><c r="B4"><v>100</v></c><c r="C4" s="1"><v>999</v></c></row>)"
    R"(<row r="5"><c r="A5" s="1"/><c r="B5"><v>70</v></c></row>)"
    R"(<row r="6"><c r="A6"><v>20</v></c><c r="B6"><v>60</v></c></row>)";

// A fault the windows can word in their language: a general kind of file
// failure, or a readings fault of its own kind.
bool TemTipo(const ErroArquivo& e) {
    // The cast is needed because an ErroLeitura carries its own kind in falha(), so it counts as
    // worded even when its general kind is Outra.
    return e.tipo() != FalhaArquivo::Outra || dynamic_cast<const ErroLeitura*>(&e) != nullptr;
}

// Writes a package into the folder and returns its full path. `nome` may include a subfolder,
// which must exist already. Loops that reuse one name count on the earlier package being replaced.
std::string Fixa(const PastaTemporaria& pasta, const std::string& nome, const Partes& partes) {
    const std::string arq = pasta / nome;
    GravaPacote(arq, partes);
    return arq;
}

// Two decimals with a decimal comma, so 17.9 becomes "17,90". Computed wet bulbs are compared in
// this form where their further digits do not matter.
std::string Fixo2(double v) { return FormataFixo(v, 2); }

// A package whose one part, _rels/.rels, holds 16 stored bytes but states
// (ZIP64) an uncompressed size of 2^40 bytes.
std::string PacoteComTamanhoFalso() {
    // The name has 11 bytes and the data 16. With the 30 fixed bytes of a local header, the
    // central directory therefore starts at offset 57.
    const std::string nome = "_rels/.rels", dados = "<Relationships/>";
    std::string z;
    // Appends the low `bytes` bytes of v, least significant first, as zip headers require: 45 in
    // two bytes gives 2D 00. The shift binds tighter than the mask, so each round isolates one
    // byte.
    const auto n = [&z](std::uint64_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) z += static_cast<char>(v >> (8 * i) & 0xFF);
    };
    // The checksum matches the data, which leaves the stated size as the thing to be refused.
    const std::uint32_t crc = 0xD51CD982;  // of `dados`
    // Local header of a stored part, with 16 for both sizes. This header tells the truth; the
    // false size appears in the central directory alone.
    n(0x04034B50, 4), n(45, 2), n(0, 2), n(0, 2), n(0, 4), n(crc, 4), n(16, 4), n(16, 4), n(nome.size(), 2), n(0, 2);
    z += nome + dados;
    const size_t central = z.size();
    // An uncompressed size of 0xFFFFFFFF is the ZIP64 marker that the real value stands in the
    // extra field, while the compressed size stays at 16.
    n(0x02014B50, 4), n(45, 2), n(45, 2), n(0, 2), n(0, 2), n(0, 4), n(crc, 4), n(16, 4), n(0xFFFFFFFF, 4);
    // The extra field takes 12 bytes: two for its identifier, two for its length and eight for the
    // size. The last value is the local header's offset, 0 because the part comes first.
    n(nome.size(), 2), n(12, 2), n(0, 2), n(0, 2), n(0, 2), n(0, 4), n(0, 4);
    z += nome;
    n(1, 2), n(8, 2), n(std::uint64_t{1} << 40, 8);  // ZIP64 extra field: the uncompressed size
    const size_t fim = z.size();
    // End record for one entry. The directory's length is 46 fixed bytes plus 11 of name plus 12
    // of extra field, 69 in total, and its offset is 57.
    n(0x06054B50, 4), n(0, 2), n(0, 2), n(1, 2), n(1, 2), n(fim - central, 4), n(central, 4), n(0, 2);
    return z;
}

// A zip package written by hand: each part stored, or given already
// deflated with its inflated size and checksum.
struct ParteCrua {
    // `dados` holds the bytes exactly as they go into the archive, so for a deflated part it is
    // the raw deflate stream and not the text.
    std::string nome, dados;
    // When false, `tamanho` and `crc` are ignored and both are worked out from `dados`.
    bool deflate = false;
    // Size after inflating; the compressed size is taken from `dados`. Together with `crc` it must
    // be filled in by whoever deflated the part.
    std::uint64_t tamanho = 0;
    std::uint32_t crc = 0;
};

// Builds the local headers with their data and the central directory side by side in one pass,
// then joins them. Sizes and offsets are written in four bytes and the entry count in two, without
// ZIP64, so parts and package must stay under 4 GiB and the list under 65536 parts.
std::string ZipManual(const std::vector<ParteCrua>& partes) {
    std::string z, central;
    // The target string is a parameter here because each part adds to two buffers.
    const auto n = [](std::string& s, std::uint64_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) s += static_cast<char>(v >> (8 * i) & 0xFF);
    };
    for (const ParteCrua& p : partes) {
        // The checksum in a zip is that of the inflated content. For a stored part this is `dados`
        // itself; for a deflated one it cannot be computed from `dados` without inflating.
        const std::uint32_t crc = p.deflate ? p.crc : static_cast<std::uint32_t>(
            crc32(0, reinterpret_cast<const Bytef*>(p.dados.data()), static_cast<uInt>(p.dados.size())));
        const std::uint64_t tamanho = p.deflate ? p.tamanho : p.dados.size();
        // Taken before the header is appended, since the directory entry must point at the
        // header's first byte.
        const size_t local = z.size();
        // Method 8 is deflate and 0 is stored; it must agree with the method repeated in the
        // directory entry below.
        n(z, 0x04034B50, 4), n(z, 20, 2), n(z, 0, 2), n(z, p.deflate ? 8 : 0, 2), n(z, 0, 4), n(z, crc, 4);
        // Compressed size first, then inflated size. For a stored part the two are equal.
        n(z, p.dados.size(), 4), n(z, tamanho, 4), n(z, p.nome.size(), 2), n(z, 0, 2);
        z += p.nome + p.dados;
        // The directory entry repeats the method, checksum and sizes of the local header and ends
        // with the offset saved in `local`, by which a reader finds the part.
        n(central, 0x02014B50, 4), n(central, 20, 2), n(central, 20, 2), n(central, 0, 2);
        n(central, p.deflate ? 8 : 0, 2), n(central, 0, 4), n(central, crc, 4), n(central, p.dados.size(), 4);
        n(central, tamanho, 4), n(central, p.nome.size(), 2), n(central, 0, 2), n(central, 0, 2);
        n(central, 0, 2), n(central, 0, 2), n(central, 0, 4), n(central, local, 4);
        central += p.nome;
    }
    // The directory starts where the last part's data ends, so this must be taken before `central`
    // is appended.
    const size_t inicio = z.size();
    z += central;
    n(z, 0x06054B50, 4), n(z, 0, 2), n(z, 0, 2), n(z, partes.size(), 2), n(z, partes.size(), 2);
    n(z, central.size(), 4), n(z, inicio, 4), n(z, 0, 2);
    return z;
}

// The readings workbook whose first sheet inflates to 400 MiB (a comment
// padding its data) from about 400 KB: deflated here, never stored.
const std::string& BombaZip() {
    static const std::string bomba = [] {
        const std::string ws = Worksheet(kDados);
        const size_t corte = ws.find("</sheetData>");
        const std::string antes = ws.substr(0, corte) + "<!--", depois = "-->" + ws.substr(corte);
        const std::string bloco(1 << 20, 'x');
        z_stream d{};
        deflateInit2(&d, 9, Z_DEFLATED, -15, 9, Z_DEFAULT_STRATEGY);  // level 9: about 400 KB
        ParteCrua bomba{kPlanilha1, "", true, 0, 0};
        const auto entra = [&](const std::string& dados, int fim) {
            d.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(dados.data()));
            d.avail_in = static_cast<uInt>(dados.size());
            char saida[65536];
            do {
                d.next_out = reinterpret_cast<Bytef*>(saida);
                d.avail_out = sizeof saida;
                deflate(&d, fim);
                bomba.dados.append(saida, sizeof saida - d.avail_out);
            } while (d.avail_out == 0);
            bomba.crc = static_cast<std::uint32_t>(
                crc32(bomba.crc, reinterpret_cast<const Bytef*>(dados.data()), static_cast<uInt>(dados.size())));
            bomba.tamanho += dados.size();
        };
        entra(antes, Z_NO_FLUSH);
        for (int i = 0; i < 400; ++i) entra(bloco, Z_NO_FLUSH);
        entra(depois, Z_FINISH);
        deflateEnd(&d);
        std::vector<ParteCrua> partes;
        for (const auto& [nome, dados] : Pasta(ws))
            partes.push_back(nome == kPlanilha1 ? bomba : ParteCrua{nome, dados});
        return ZipManual(partes);
    }();
    return bomba;
}

// The workbook of kDados written by hand with one more entry, `nome`, after
// the others: what other readers take for the first sheet when the name is
// the sheet's.
std::string ComEntradaRepetida(const std::string& nome) {
    std::vector<ParteCrua> partes;
    for (const auto& [n, dados] : Pasta(Worksheet(kDados))) partes.push_back({n, dados});
    partes.push_back({nome, Worksheet(R"(<row r="2"><c r="A2"><v>30</v></c><c r="B2"><v>90</v></c></row>)")});
    return ZipManual(partes);
}

// The workbook of kDados with `de` replaced by `por` in part `parte`.
std::string ComTroca(const std::string& parte, const std::string& de, const std::string& por) {
    Partes partes = Pasta(Worksheet(kDados));
    for (auto& [n, dados] : partes)
        if (n == parte) dados.replace(dados.find(de), de.size(), por);
    PastaTemporaria p;
    GravaPacote(p / "t", partes);
    return LeBytes(p / "t");
}

// A sheet of readings in Latin-1 ("Médias" in D1) under the declaration `decl`.
std::string Latin1(const std::string& decl) {
    return decl + "<worksheet " + kNs + "><sheetData><row r=\"1\"><c r=\"D1\" t=\"inlineStr\"><is><t>M\xE9" "dias</t></is></c></row>" +
           R"(<row r="2"><c r="A2"><v>25</v></c><c r="B2"><v>50</v></c></row></sheetData></worksheet>)";
}

}  // namespace

TEST(Lerarquivo, ReadsUntilTheFirstEmptyACell) {
    PastaTemporaria pasta;
    const Leituras l = Lerarquivo(Fixa(pasta, "l.xlsx", Pasta(Worksheet(kDados))));
    EXPECT_EQ(l.mattbs, (std::vector<double>{25, 0, 30.5}));
    EXPECT_EQ(l.matur, (std::vector<double>{50, 40, 100}));
    EXPECT_EQ(l.mattbu, (std::vector<double>{0, 0, 0}));
    EXPECT_EQ(l.linhaFinal, 5);
    EXPECT_EQ(l.motivo, "");
    EXPECT_FALSE(l.FimAntecipado());
    // B5 beside the empty A5, and the reading in row 6, were never read.
    EXPECT_EQ(l.dadosDe, 5);
    EXPECT_EQ(l.dadosAte, 6);
    EXPECT_EQ(l.LinhasPuladas(), std::vector<int>{3});
}

// A cell that cannot be read as a number is no exception here: the readings before it are kept,
// and `motivo` tells which cell ended the list.
TEST(Lerarquivo, UnreadableCellEndsTheListAndSaysWhere) {
    PastaTemporaria pasta;
    // `leituras` counts the complete pairs before the bad cell. With text in A3 the pair of row 2
    // remains; where B2 is at fault there is none.
    const struct {
        const char* nome;
        std::string dados;
        size_t leituras;
        const char* celula;
    } casos[] = {
        {"text in A", R"(<row r="2"><c r="A2"><v>25</v></c><c r="B2"><v>50</v></c></row><row r="3"><c r="A3" t="inlineStr"><is><t>média</t></is></c><c r="B3"><v>1</v></c></row>)", 1, "A3"},
        {"empty B", R"(<row r="2"><c r="A2"><v>25</v></c></row>)", 0, "B2"},
        {"error value in B", R"(<row r="2"><c r="A2"><v>25</v></c><c r="B2" t="e"><v>#DIV/0!</v></c></row>)", 0, "B2"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        const Leituras l = Lerarquivo(Fixa(pasta, "u.xlsx", Pasta(Worksheet(c.dados))));
        EXPECT_EQ(l.mattbs.size(), c.leituras);
        // The two lists must stay the same length. When B2 is missing, the 25 already seen in A2
        // may not remain alone in `mattbs`.
        EXPECT_EQ(l.matur.size(), c.leituras);
        EXPECT_NE(l.motivo.find(c.celula), std::string::npos) << l.motivo;
    }
}

// Compares the package before and after part by part and cell by cell, so that an edit reaching
// beyond column C, the dimension and the row spans shows up.
TEST(ProcessarLeitura, WritesColumnCAndKeepsEverythingElse) {
    PastaTemporaria pasta;
    const Partes antes = Pasta(Worksheet(kDados));
    const std::string arq = Fixa(pasta, "l.xlsx", antes);
    // Set before the conversion so that the mode can be compared afterwards. The result replaces
    // the file, and a replacement does not inherit permissions by itself.
    chmod(arq.c_str(), 0640);
    Leituras l = Lerarquivo(arq);
    // An .xlsx is converted in place, so the path returned is the one given. No permission to
    // overwrite is passed, although C4 already holds the number 999: a plain number there does not
    // stop a conversion.
    EXPECT_EQ(ProcessarLeitura(arq, P0, l), arq);
    EXPECT_EQ(Fixo2(l.mattbu[0]), "17,90");
    EXPECT_EQ(l.mattbu[1], 0);     // 0 °C skipped
    EXPECT_EQ(l.mattbu[2], 30.5);  // saturated: the dry bulb

    const auto depois = LePacote(arq);
    ASSERT_EQ(depois.size(), antes.size());
    for (const auto& [nome, dados] : antes)
        if (nome != kPlanilha1) {
            EXPECT_EQ(depois.at(nome), dados) << nome;
        }

    // The cells before the conversion, read from the parts in memory, as the baseline for the
    // comparison below.
    const auto velhas = Celulas(std::map<std::string, std::string>(antes.begin(), antes.end()), kPlanilha1);
    const auto cel = Celulas(depois, kPlanilha1);
    EXPECT_EQ(cel.at("C1").tipo, "inlineStr");
    EXPECT_EQ(cel.at("C1").texto, "TBU (ºC)");
    EXPECT_EQ(cel.at("C2").tipo, "");
    // Compared as exact doubles: the number written must have enough digits to read back as the
    // very same value.
    EXPECT_EQ(Numero(cel.at("C2")), l.mattbu[0]);  // the full value, not a rounded text
    // The skipped 0 °C reading gets no cell at all, not even one holding 0.
    EXPECT_EQ(cel.count("C3"), 0u);
    EXPECT_EQ(Numero(cel.at("C4")), 30.5);
    EXPECT_EQ(cel.at("C4").estilo, 1);  // the old cell's format stays
    // Rows 5 and 6 lie at and beyond the end of the list, so nothing is written there even though
    // row 6 looks like a reading.
    EXPECT_EQ(cel.count("C5") + cel.count("C6"), 0u);
    // Every other cell exactly as it was written, styled ones included.
    for (const auto& [ref, c] : velhas)
        if (ref[0] != 'C') {
            EXPECT_EQ(cel.at(ref).xml, c.xml) << ref;
        }
    // C1 and C2 are the two new cells. C4 existed already and only changes its value.
    EXPECT_EQ(cel.size(), velhas.size() + 2);

    // Cells must stand in column order within a row, so C1 and C2 have to be inserted before the
    // existing D1 and D2 and not added at the end.
    const auto ordem = Ordem(depois.at(kPlanilha1));
    ASSERT_EQ(ordem.size(), 6u);
    EXPECT_EQ(ordem[0].second, (std::vector<std::string>{"A1", "B1", "C1", "D1"}));
    EXPECT_EQ(ordem[1].second, (std::vector<std::string>{"A2", "B2", "C2", "D2"}));
    const std::string& xml = depois.at(kPlanilha1);
    EXPECT_NE(xml.find(R"(<dimension ref="A1:C6"/>)"), std::string::npos);
    // The span of row 2 was 1:2 and has to widen to take in column 3.
    EXPECT_NE(xml.find(R"(<row r="2" spans="1:3">)"), std::string::npos);
    EXPECT_NE(xml.find(R"(<pageMargins left="0.7")"), std::string::npos);

    struct stat st {};
    stat(arq.c_str(), &st);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    // Shows that no temporary file stayed in the folder after a successful conversion.
    EXPECT_EQ(pasta.Arquivos(), std::vector<std::string>{"l.xlsx"});
    // Still a workbook that reads the same readings.
    EXPECT_EQ(Lerarquivo(arq).mattbs, l.mattbs);
}

// Positions may be left out in a sheet: a cell without a reference follows the previous one, and a
// row without a number is one more than the row before. Element names may also carry a prefix,
// which new elements have to share.
TEST(ProcessarLeitura, AddsMissingRowsInOrderAndFollowsPrefixesAndImpliedReferences) {
    PastaTemporaria pasta;
    // The cells of the first row are A2 and B2 by position alone, and the second row is number 3
    // because it follows row 2. There is no row 1, so the heading needs a new one.
    const std::string ws =
        R"(<x:worksheet xmlns:x="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><x:sheetData>)"
        R"(<x:row r="2"><x:c><x:v>25</x:v></x:c><x:c><x:v>50</x:v></x:c></x:row>)"
        R"(<x:row><x:c r="A3"><x:v>30</x:v></x:c><x:c r="B3"><x:v>100</x:v></x:c></x:row>)"
        R"(</x:sheetData></x:worksheet>)";
    // Built without shared strings, so the heading cannot rely on that part being present.
    const std::string arq = Fixa(pasta, "p.xlsx", Pasta(ws, false));
    Leituras l = Lerarquivo(arq);
    ASSERT_EQ(l.mattbs, (std::vector<double>{25, 30}));
    ProcessarLeitura(arq, P0, l);
    const auto p = LePacote(arq);
    const std::string& xml = p.at(kPlanilha1);
    const auto ordem = Ordem(xml);
    ASSERT_EQ(ordem.size(), 3u);
    // The new row must come before row 2, since rows stand in ascending order.
    EXPECT_EQ(ordem[0], (std::pair<int, std::vector<std::string>>{1, {"C1"}}));
    EXPECT_EQ(ordem[1], (std::pair<int, std::vector<std::string>>{2, {"A2", "B2", "C2"}}));
    EXPECT_EQ(ordem[2], (std::pair<int, std::vector<std::string>>{3, {"A3", "B3", "C3"}}));
    // The new cell uses x: like the rest of the sheet. An unprefixed element would lie outside the
    // spreadsheet namespace here.
    EXPECT_NE(xml.find(R"(<x:c r="C1" t="inlineStr"><x:is><x:t>TBU (ºC)</x:t></x:is></x:c>)"), std::string::npos) << xml;
    // At 100 % humidity the wet bulb equals the dry bulb, which is 30 in row 3.
    EXPECT_EQ(Numero(Celulas(p, kPlanilha1).at("C3")), 30);
}

// A replaced formula takes the calculation chain with it, but only a part
// declared as a calculation chain: a relationship naming another part (the
// sheet, the workbook) removes nothing.
TEST(ProcessarLeitura, ReplacedFormulaLeavesOnlyARealCalculationChain) {
    // `alvo` is written into the relationship of the calculation chain type. Plain targets are
    // resolved from xl/, while one with a leading slash starts at the package root.
    const struct {
        const char* alvo;
        bool removida;
    } casos[] = {{"calcChain.xml", true}, {"worksheets/sheet1.xml", false}, {"/xl/workbook.xml", false}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.alvo);
        PastaTemporaria pasta;
        const std::string dados =
            R"(<row r="2"><c r="A2"><v>25</v></c><c r="B2"><v>50</v></c><c r="C2"><f>A2*2</f><v>50</v></c></row>)";
        Partes partes = Pasta(Worksheet(dados), true, true);
        // Changes the target and leaves the relationship's type alone, so the sheet or the
        // workbook is presented as a calculation chain.
        for (auto& [nome, conteudo] : partes)
            if (nome == "xl/_rels/workbook.xml.rels") {
                const std::string de = R"(Target="calcChain.xml")";
                conteudo.replace(conteudo.find(de), de.size(), std::string("Target=\"") + c.alvo + "\"");
            }
        const std::string arq = Fixa(pasta, "f.xlsx", partes);
        Leituras l = Lerarquivo(arq);
        // Overwriting is allowed here because C2 holds a formula, which would otherwise be
        // refused.
        ProcessarLeitura(arq, P0, l, true);
        const auto p = LePacote(arq);
        EXPECT_EQ(Celulas(p, kPlanilha1).at("C2").xml.find("<f>"), std::string::npos);
        // The entry for the shared strings must outlive the removal of its neighbour, the entry
        // for the chain.
        EXPECT_NE(p.at("[Content_Types].xml").find("sharedStrings"), std::string::npos);
        if (c.removida) {
            // Part, relationship and content type must go together; one left behind would point at
            // something absent or leave a part nothing refers to.
            EXPECT_EQ(p.count("xl/calcChain.xml"), 0u);
            EXPECT_EQ(p.at("xl/_rels/workbook.xml.rels").find("calcChain"), std::string::npos);
            EXPECT_EQ(p.at("[Content_Types].xml").find("calcChain"), std::string::npos);
        } else {
            // Every part still there, the workbook as it was, and it reads.
            EXPECT_EQ(p.size(), partes.size());
            const std::map<std::string, std::string> antes(partes.begin(), partes.end());
            EXPECT_EQ(p.at("xl/workbook.xml"), antes.at("xl/workbook.xml"));
            EXPECT_EQ(Lerarquivo(arq).mattbs, l.mattbs);
        }
    }
}

// Column C is the conversion's: it asks before overwriting anything there
// that an earlier conversion did not write, naming the first such cell.
TEST(ProcessarLeitura, ColumnCHoldingTheUsersDataIsOverwrittenOnlyWhenAllowed) {
    // The marks %C2% to %C4% are replaced by each case's own cells. Row 3 is included because a
    // text in a row that receives no wet bulb must not cause a refusal.
    const std::string leituras =  // rows 2 and 4 are written, row 3 (0 °C) is not
        R"(<row r="2"><c r="A2"><v>25</v></c><c r="B2"><v>50</v></c>%C2%</row>)"
        R"(<row r="3"><c r="A3"><v>0</v></c><c r="B3"><v>40</v></c>%C3%</row>)"
        R"(<row r="4"><c r="A4"><v>30</v></c><c r="B4"><v>100</v></c>%C4%</row>)";
    // With the heading in C1 foreign and a note in C4, the cell named is C1, the first from the
    // top. A number below the heading, a styled empty cell and the known heading in either string
    // form pass as an earlier conversion's work.
    const struct {
        const char* nome;
        std::string c1, c2, c3, c4;
        const char* recusada;  // the cell named, or nullptr when it converts
    } casos[] = {
        {"empty column", "", "", "", "", nullptr},
        {"an earlier conversion", R"(<c r="C1" t="inlineStr"><is><t>TBU (ºC)</t></is></c>)",
         R"(<c r="C2" s="1"><v>17.9</v></c>)", "", R"(<c r="C4"><v>30</v></c>)", nullptr},
        {"heading as a shared string, styled empty cell", R"(<c r="C1" t="s"><v>4</v></c>)",
         R"(<c r="C2" s="1"/>)", "", "", nullptr},
        {"a text in a row not written", "", "", R"(<c r="C3" t="inlineStr"><is><t>nota</t></is></c>)", "", nullptr},
        {"a note below the heading", "", "", "", R"(<c r="C4" t="inlineStr"><is><t>nota</t></is></c>)", "C4"},
        {"a formula", "", R"(<c r="C2"><f>A2*2</f><v>50</v></c>)", "", "", "C2"},
        {"another heading", R"(<c r="C1" t="inlineStr"><is><t>Observações</t></is></c>)", "", "",
         R"(<c r="C4" t="inlineStr"><is><t>nota</t></is></c>)", "C1"},
        {"a number as heading", R"(<c r="C1"><v>3</v></c>)", "", "", "", "C1"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        PastaTemporaria pasta;
        std::string dados = std::string(R"(<row r="1"><c r="A1" t="s"><v>0</v></c>)") + c.c1 + "</row>" + leituras;
        // Each mark occurs once in the text and must be replaced even by an empty string, or it
        // would stay in the sheet as stray text.
        for (const auto& [marca, celula] : {std::pair{"%C2%", c.c2}, {"%C3%", c.c3}, {"%C4%", c.c4}})
            dados.replace(dados.find(marca), std::string(marca).size(), celula);
        Partes partes = Pasta(Worksheet(dados));
        for (auto& [nome, conteudo] : partes)
            if (nome == "xl/sharedStrings.xml")
                conteudo.replace(conteudo.find("</sst>"), 6, "<si><t>TBU (ºC)</t></si></sst>");
        // By now the shared strings hold the heading a fifth time round at index 4, which is what
        // the case with `<v>4</v>` in C1 refers to.
        const std::string arq = Fixa(pasta, "c.xlsx", partes);
        const std::string original = LeBytes(arq);
        Leituras l = Lerarquivo(arq);
        // A refused case is tried twice: first without permission, which must leave the file
        // alone, then again below with it. The same readings serve both attempts.
        if (c.recusada) {
            try {
                ProcessarLeitura(arq, P0, l);
                ADD_FAILURE() << "no refusal";
            } catch (const ErroColunaOcupada& e) {
                EXPECT_EQ(e.celula(), c.recusada);
                EXPECT_NE(std::string(e.what()).find(std::string("cell ") + c.recusada), std::string::npos) << e.what();
            }
            EXPECT_EQ(LeBytes(arq), original);
            EXPECT_EQ(pasta.Arquivos(), std::vector<std::string>{"c.xlsx"});
        }
        // Permission is given only where a refusal is expected. The other cases thus prove that
        // they convert without it.
        ProcessarLeitura(arq, P0, l, c.recusada != nullptr);
        const auto cel = Celulas(LePacote(arq), kPlanilha1);
        EXPECT_EQ(cel.at("C1").texto, "TBU (ºC)");
        EXPECT_EQ(Fixo2(Numero(cel.at("C2"))), "17,90");
        EXPECT_EQ(Numero(cel.at("C4")), 30);
        // A second conversion finds only its own cells.
        Leituras de_novo = Lerarquivo(arq);
        // Run without permission: the heading and numbers just written must be recognised as a
        // conversion's own, or each repeat would ask again.
        EXPECT_NO_THROW(ProcessarLeitura(arq, P0, de_novo));
    }
}

std::string Dados(const std::string& nome) { return std::string(ARVENT_DADOS_TESTE) + "/" + nome; }

// A package of the test folder with one part's text replaced.
std::string Editada(const PastaTemporaria& pasta, const std::string& fixture, const std::string& parte,
                    const std::string& de, const std::string& para) {
    auto partes = LePacote(Dados(fixture));
    std::string& texto = partes.at(parte);
    const size_t i = texto.find(de);
    EXPECT_NE(i, std::string::npos) << de;
    if (i != std::string::npos) texto.replace(i, de.size(), para);
    return Fixa(pasta, "editada.xlsx", Partes(partes.begin(), partes.end()));
}

// Where the list ends and which rows after it hold data the conversion did
// not read, found in the same pass over the sheet.
TEST(Lerarquivo, SaysWhereTheReadingsEndAndWhatIsLeftAfterThem) {
    PastaTemporaria pasta;
    const std::string r2 = R"(<row r="2"><c r="A2"><v>25</v></c><c r="B2"><v>50</v></c></row>)";
    const struct {
        const char* nome;
        std::string dados;
        int linhaFinal;
        bool antecipado;
        int de, ate;
    } casos[] = {
        {"nothing after", r2, 3, false, 0, 0},
        {"rows missing, then data", r2 + R"(<row r="7"><c r="B7"><v>1</v></c></row><row r="9"><c r="A9"><v>2</v></c></row>)",
         3, false, 7, 9},
        {"styles and other columns are not data",
         r2 + R"(<row r="3"><c r="A3" s="1"/><c r="D3"><v>1</v></c></row><row r="4"><c r="B4" s="1"/><c r="C4"><v>9</v></c></row>)",
         3, false, 0, 0},
        {"a text ends the list, data after it",
         r2 + R"(<row r="3"><c r="A3" t="inlineStr"><is><t>média</t></is></c></row><row r="4"/><row r="5"><c r="A5"><f>1</f></c></row>)",
         3, true, 5, 5},
        {"an empty B ends the list", r2 + R"(<row r="3"><c r="A3"><v>20</v></c></row>)", 3, true, 0, 0},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        const Leituras l = Lerarquivo(Fixa(pasta, "f.xlsx", Pasta(Worksheet(c.dados))));
        EXPECT_EQ(l.mattbs, std::vector<double>{25});
        EXPECT_EQ(l.linhaFinal, c.linhaFinal);
        EXPECT_EQ(l.FimAntecipado(), c.antecipado);
        EXPECT_EQ(l.dadosDe, c.de);
        EXPECT_EQ(l.dadosAte, c.ate);
    }
}

// Column B formatted as a percentage holds 0,5 for 50 %: read as shown, per
// cell, and counted. Workbooks from LibreOffice (its own format code) and
// xlsxwriter (the built-in formats 9 and 10), then format codes crafted.
TEST(Lerarquivo, PercentFormattedHumiditiesAreReadAsTheyShow) {
    for (const char* f : {"libreoffice_percentual.xlsx", "xlsxwriter_percentual.xlsx"}) {
        SCOPED_TRACE(f);
        const Leituras l = Lerarquivo(Dados(f));
        EXPECT_EQ(l.mattbs, (std::vector<double>{25, 30, 20}));
        ASSERT_EQ(l.matur.size(), 3u);
        EXPECT_EQ(l.matur[0], 50);
        EXPECT_NEAR(l.matur[1], 65.5, 1e-12);
        EXPECT_EQ(l.matur[2], 40);
        EXPECT_EQ(l.urPercentual, 2);
    }
    PastaTemporaria pasta;
    const struct {
        const char* xf;  // the numFmtId of cell format 1
        const char* codigo;  // format 164's code
        bool percentual;
    } casos[] = {
        {"164", "0.0%", true},
        {"164", "#,##0.00;[Red]-0.00%", true},
        {"164", R"(0.0&quot;%&quot;)", false},  // a quoted % is a text
        {"164", R"(0.0\%)", false},                // so is an escaped one
        {"164", "[$-416]0.00", false},
        {"9", "0.000", true},
        {"10", "0.000", true},
        {"11", "0.000", false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.codigo + std::string(" / ") + c.xf);
        Partes partes = Pasta(Worksheet(R"(<row r="2"><c r="A2"><v>25</v></c><c r="B2" s="1"><v>0.5</v></c></row>)"
                                        R"(<row r="3"><c r="A3" s="1"><v>20</v></c><c r="B3"><v>0.5</v></c></row>)"));
        for (auto& [nome, texto] : partes) {
            if (nome != "xl/styles.xml") continue;
            texto.replace(texto.find(R"(formatCode="0.000")"), 18, std::string("formatCode=\"") + c.codigo + "\"");
            texto.replace(texto.find(R"(<xf numFmtId="164" fontId="1")"), 18, std::string("<xf numFmtId=\"") + c.xf + "\"");
        }
        const Leituras l = Lerarquivo(Fixa(pasta, "p.xlsx", partes));
        // Only B2 carries the format; A3 has it too, but a dry bulb is a temperature.
        EXPECT_EQ(l.matur, (std::vector<double>{c.percentual ? 50 : 0.5, 0.5}));
        EXPECT_EQ(l.mattbs, (std::vector<double>{25, 20}));
        EXPECT_EQ(l.urPercentual, c.percentual ? 1 : 0);
    }
}

// xlsxwriter and pandas store 0 for every formula and ask for a full
// recalculation on load: those zeros are no values. A workbook that stored
// its values keeps them, also once an earlier conversion has asked for the
// recalculation; and without that request a stored 0 is a value.
TEST(Lerarquivo, FormulaZerosOfWritersThatDoNotCalculateAreNoValues) {
    for (const char* f : {"xlsxwriter_formulas.xlsx", "pandas_formulas.xlsx"}) {
        SCOPED_TRACE(f);
        try {
            Lerarquivo(Dados(f));
            ADD_FAILURE() << "read";
        } catch (const ErroLeitura& e) {
            EXPECT_EQ(e.falha(), FalhaLeitura::FormulaSemValor);
            EXPECT_EQ(e.dados().at(1), "B2");
        }
    }
    PastaTemporaria pasta;
    const auto le = [&](const std::string& arquivo) {
        const Leituras l = Lerarquivo(arquivo);
        EXPECT_EQ(l.mattbs, (std::vector<double>{25, 30}));
        EXPECT_EQ(l.matur, (std::vector<double>{50, 60}));
    };
    le(Dados("libreoffice_formulas.xlsx"));
    le(Editada(pasta, "libreoffice_formulas.xlsx", "xl/workbook.xml", "<calcPr ", R"(<calcPr fullCalcOnLoad="1" )"));
    // The xlsxwriter workbook, its zeros the only values: A3's 0 is a
    // skipped reading, as a stored value always was.
    const std::string sem = Editada(pasta, "xlsxwriter_formulas.xlsx", "xl/workbook.xml", R"( fullCalcOnLoad="1")", "");
    const Leituras l = Lerarquivo(sem);
    EXPECT_EQ(l.mattbs, (std::vector<double>{25, 0}));
    EXPECT_EQ(l.matur, (std::vector<double>{0, 60}));
    // "true" asks the same as "1"; A3 is the first reading cell then.
    auto partes = LePacote(Dados("xlsxwriter_formulas.xlsx"));
    std::string& wb = partes.at("xl/workbook.xml");
    wb.replace(wb.find(R"(fullCalcOnLoad="1")"), 18, R"(fullCalcOnLoad="true")");
    std::string& ws = partes.at("xl/worksheets/sheet1.xml");
    ws.replace(ws.find("<f>40+10</f><v>0</v>"), 20, "<v>50</v>");
    try {
        Lerarquivo(Fixa(pasta, "t.xlsx", Partes(partes.begin(), partes.end())));
        ADD_FAILURE() << "read";
    } catch (const ErroLeitura& e) {
        EXPECT_EQ(e.dados().at(1), "A3");
    }
}

// A NaN or an infinity stored as a reading is refused before anything is
// written, naming the cell; in a row past the end it is only data.
TEST(ProcessarLeitura, NonFiniteReadingIsRefusedBeforeAnythingIsWritten) {
    PastaTemporaria pasta;
    const std::string r2 = R"(<row r="2"><c r="A2"><v>25</v></c><c r="B2"><v>50</v></c></row>)";
    const struct {
        std::string dados;
        const char* celula;
    } casos[] = {
        {r2 + R"(<row r="3"><c r="A3"><v>20</v></c><c r="B3"><v>NaN</v></c></row>)", "B3"},
        {r2 + R"(<row r="3"><c r="A3"><v>INF</v></c><c r="B3"><v>50</v></c></row>)", "A3"},
        {R"(<row r="2"><c r="A2"><v>-inf</v></c><c r="B2"><v>50</v></c></row>)", "A2"},
        {R"(<row r="2"><c r="A2"><f>1/0</f><v>nan</v></c><c r="B2"><v>50</v></c></row>)", "A2"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.dados);
        const std::string arq = Fixa(pasta, "n.xlsx", Pasta(Worksheet(c.dados)));
        const std::string antes = LeBytes(arq);
        try {
            Lerarquivo(arq);
            ADD_FAILURE() << "read";
        } catch (const ErroLeitura& e) {
            EXPECT_EQ(e.falha(), FalhaLeitura::NaoFinito);
            EXPECT_EQ(e.dados().at(1), c.celula);
            EXPECT_NE(std::string(e.what()).find("cell " + std::string(c.celula)), std::string::npos) << e.what();
        }
        EXPECT_EQ(LeBytes(arq), antes);
    }
    const Leituras l = Lerarquivo(Fixa(pasta, "d.xlsx", Pasta(Worksheet(r2 + R"(<row r="4"><c r="B4"><v>NaN</v></c></row>)"))));
    EXPECT_EQ(l.dadosDe, 4);
}

// LibreOffice's workbook with a gap and 0 °C rows: readings up to the gap;
// the humidities outside 0 to 100 % (and an earlier conversion's value in
// C of one of them) left without a wet bulb and listed, the 0 °C rows
// skipped; nothing past the gap written.
TEST(ProcessarLeitura, HumidityOutOfRangeGetsNoWetBulbAndIsListed) {
    PastaTemporaria pasta;
    const std::string arq =
        Editada(pasta, "libreoffice_intervalo.xlsx", kPlanilha1, R"(<v>-5</v></c>)", R"(<v>-5</v></c><c r="C5"><v>20.5</v></c>)");
    Leituras l = Lerarquivo(arq);
    EXPECT_EQ(l.mattbs, (std::vector<double>{25, 0, 30, 20, 0}));
    EXPECT_EQ(l.matur, (std::vector<double>{50, 40, 120, -5, 70}));
    EXPECT_EQ(l.linhaFinal, 7);
    EXPECT_FALSE(l.FimAntecipado());
    EXPECT_EQ(l.dadosDe, 8);
    EXPECT_EQ(l.dadosAte, 11);
    EXPECT_EQ(l.LinhasPuladas(), (std::vector<int>{3, 6}));
    ProcessarLeitura(arq, P0, l);
    EXPECT_EQ(l.linhasURForaDaFaixa, (std::vector<int>{4, 5}));
    EXPECT_EQ(l.linhasSemTBU, std::vector<int>{});
    EXPECT_EQ(Fixo2(l.mattbu[0]), "17,90");
    EXPECT_EQ(l.mattbu[2], 0);
    const auto cel = Celulas(LePacote(arq), kPlanilha1);
    EXPECT_EQ(Numero(cel.at("C2")), l.mattbu[0]);
    EXPECT_EQ(cel.at("C5").xml, R"(<c r="C5"/>)");
    for (const char* r : {"C3", "C4", "C6", "C7", "C8", "C9", "C11"}) EXPECT_EQ(cel.count(r), 0u) << r;
}

// A formula cell is read by the value stored with it; one without a value
// stops the conversion naming the cell, never "empty".
TEST(Lerarquivo, FormulaCellsAreReadByTheirStoredValue) {
    PastaTemporaria pasta;
    // Two outcomes are told apart. A stored but empty text in B2 ends the list with a reason,
    // while a value missing from the file is an exception, because the number exists only once the
    // workbook is calculated again.
    const struct {
        const char* nome;
        std::string dados;
        std::vector<double> tbs;
        const char* motivo;  // of the end of the list, or of the refusal
        bool recusada;
    } casos[] = {
        {"stored numbers", R"(<row r="2"><c r="A2"><f>20+5</f><v>25</v></c><c r="B2"><f>100/2</f><v>50</v></c></row>)",
         {25}, "", false},
        {"shared formula with a stored text number",
         R"(<row r="2"><c r="A2" t="str"><f t="shared" si="0">T(1)</f><v>25,5</v></c><c r="B2"><v>50</v></c></row>)",
         {25.5}, "", false},
        {"formula giving an empty text", R"(<row r="2"><c r="A2"><v>25</v></c><c r="B2" t="str"><f>""</f><v></v></c></row>)",
         {}, "cell B2 holds a formula whose value is an empty text", false},
        {"no stored value in A", R"(<row r="2"><c r="A2"><v>25</v></c><c r="B2"><v>50</v></c></row><row r="3"><c r="A3"><f>A2+1</f></c><c r="B3"><v>50</v></c></row>)",
         {}, "cell A3 holds a formula whose value is not stored", true},
        {"empty stored value in B", R"(<row r="2"><c r="A2"><v>25</v></c><c r="B2"><f>1</f><v></v></c></row>)",
         {}, "cell B2 holds a formula whose value is not stored", true},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        const std::string arq = Fixa(pasta, "f.xlsx", Pasta(Worksheet(c.dados)));
        // The message must name the cell and also tell the user to save the workbook, which stores
        // the missing value.
        if (c.recusada) {
            try {
                Lerarquivo(arq);
                ADD_FAILURE() << "no error";
            } catch (const ErroArquivo& e) {
                EXPECT_NE(std::string(e.what()).find(c.motivo), std::string::npos) << e.what();
                EXPECT_NE(std::string(e.what()).find("save it"), std::string::npos) << e.what();
            }
            // There are no readings to compare after an exception.
            continue;
        }
        const Leituras l = Lerarquivo(arq);
        EXPECT_EQ(l.mattbs, c.tbs);
        EXPECT_NE(l.motivo.find(c.motivo), std::string::npos) << l.motivo;
    }
}

// A reading whose state the model cannot compute is left without a wet bulb
// (its stale value emptied) and counted; the other readings are converted.
TEST(ProcessarLeitura, ReadingThatFaultsIsLeftWithoutAWetBulbAndCounted) {
    PastaTemporaria pasta;
    // At this pressure 25 °C / 50 % has the vapour pressure of the air itself.
    const double Patm = 0.5 * PressaoVaporSaturado(25);
    // Row 2 is the one that faults and carries an old result in C2. Row 3 is skipped for its 0 °C,
    // and row 4 has far less vapour than this pressure, so it converts.
    const std::string dados =
        R"(<row r="2"><c r="A2"><v>25</v></c><c r="B2"><v>50</v></c><c r="C2" s="1"><v>17.9</v></c></row>)"
        R"(<row r="3"><c r="A3"><v>0</v></c><c r="B3"><v>40</v></c></row>)"
        R"(<row r="4"><c r="A4"><v>10</v></c><c r="B4"><v>50</v></c></row>)";
    const std::string arq = Fixa(pasta, "e.xlsx", Pasta(Worksheet(dados)));
    Leituras l = Lerarquivo(arq);
    ProcessarLeitura(arq, Patm, l);
    // Holds sheet row numbers, not positions in the lists. Row 3 has no wet bulb either but is
    // absent, since skipping 0 °C is not a fault.
    EXPECT_EQ(l.linhasSemTBU, std::vector<int>{2});
    EXPECT_EQ(l.mattbu[0], 0);
    // The exact result at this unusual pressure is not the point; the wet bulb must lie below the
    // dry bulb of 10 and within reason.
    EXPECT_GT(l.mattbu[2], -20);
    EXPECT_LT(l.mattbu[2], 10);
    const auto cel = Celulas(LePacote(arq), kPlanilha1);
    // The old 17.9 must go, or it would pass for the result of this reading. The cell itself
    // stays, with its format.
    EXPECT_EQ(cel.at("C2").xml, R"(<c r="C2" s="1"/>)");
    EXPECT_EQ(Numero(cel.at("C4")), l.mattbu[2]);
}

// Through a symbolic link the workbook is converted where it lives; the
// link stays a link and neither folder keeps anything else.
TEST(ProcessarLeitura, WorkbookBehindASymbolicLinkIsUpdatedWhereItLives) {
    PastaTemporaria pasta;
    // Link and workbook live in different folders, so a replacement written beside the link
    // instead of beside the workbook would be noticed.
    std::filesystem::create_directory(pasta / "real");
    std::filesystem::create_directory(pasta / "atalhos");
    const std::string alvo = Fixa(pasta, "real/l.xlsx", Pasta(Worksheet(kDados)));
    chmod(alvo.c_str(), 0640);
    const std::string link = pasta / "atalhos/l.xlsx";
    // The target is relative to the folder holding the link, not to the working folder, so the
    // conversion has to resolve it from there.
    std::filesystem::create_symlink("../real/l.xlsx", link);
    Leituras l = Lerarquivo(link);
    // The path returned is the link as given, not the resolved workbook.
    EXPECT_EQ(ProcessarLeitura(link, P0, l), link);
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    // The link's text is compared too, since a link recreated with an absolute path would still
    // reach the workbook.
    EXPECT_EQ(std::filesystem::read_symlink(link), "../real/l.xlsx");
    EXPECT_EQ(Celulas(LePacote(alvo), kPlanilha1).at("C1").texto, "TBU (ºC)");
    struct stat st {};
    stat(alvo.c_str(), &st);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    EXPECT_EQ(std::filesystem::directory_iterator(pasta / "real")->path().filename(), "l.xlsx");
    // Exactly one entry per folder: the workbook in one, the link in the other.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(pasta / "real"), {}), 1);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(pasta / "atalhos"), {}), 1);
}

// The converted workbook is the user's file still: its owner and group, mode,
// extended attributes and access list; a file with a second hard link is
// rewritten in place, so both names show the conversion.
TEST(ProcessarLeitura, WorkbookKeepsItsOwnerModeAttributesAndLinks) {
    PastaTemporaria pasta;
    const std::string alvo = Fixa(pasta, "l.xlsx", Pasta(Worksheet(kDados)));
    ASSERT_EQ(chmod(alvo.c_str(), 0664), 0);
    const bool root = geteuid() == 0;
    if (root) ASSERT_EQ(chown(alvo.c_str(), 2001, 3000), 0);
    ASSERT_EQ(setxattr(alvo.c_str(), "user.arvent", "origem", 6, 0), 0);
    // An access list as setfacl writes it: u::rw-, u:2002:rw-, g::r--, m::rw-, o::r--.
    struct Entrada {
        std::uint16_t tag, perm;
        std::uint32_t id;
    };
    struct {
        std::uint32_t versao = 2;
        Entrada e[5] = {{0x01, 6, ~0u}, {0x02, 6, 2002}, {0x04, 4, ~0u}, {0x10, 6, ~0u}, {0x20, 4, ~0u}};
    } acl;
    const bool comAcl = setxattr(alvo.c_str(), "system.posix_acl_access", &acl, sizeof acl, 0) == 0;
    struct stat antes {};
    ASSERT_EQ(stat(alvo.c_str(), &antes), 0);

    Leituras l = Lerarquivo(alvo);
    ProcessarLeitura(alvo, P0, l);
    struct stat depois {};
    ASSERT_EQ(stat(alvo.c_str(), &depois), 0);
    EXPECT_EQ(Celulas(LePacote(alvo), kPlanilha1).at("C1").texto, "TBU (ºC)");
    EXPECT_EQ(depois.st_uid, antes.st_uid);
    EXPECT_EQ(depois.st_gid, antes.st_gid);
    EXPECT_EQ(depois.st_mode, antes.st_mode);
    char valor[16] = {};
    EXPECT_EQ(getxattr(alvo.c_str(), "user.arvent", valor, sizeof valor), 6);
    EXPECT_STREQ(valor, "origem");
    if (comAcl) {
        decltype(acl) lida{};
        EXPECT_EQ(getxattr(alvo.c_str(), "system.posix_acl_access", &lida, sizeof lida), ssize_t(sizeof acl));
        EXPECT_EQ(std::memcmp(&lida, &acl, sizeof acl), 0);
    }

    const std::string outro = pasta / "outro_nome.xlsx";
    ASSERT_EQ(link(alvo.c_str(), outro.c_str()), 0);
    Leituras l2 = Lerarquivo(alvo);
    ProcessarLeitura(alvo, P0 - 10, l2);
    struct stat ligado {};
    ASSERT_EQ(stat(outro.c_str(), &ligado), 0);
    EXPECT_EQ(ligado.st_ino, depois.st_ino);
    EXPECT_EQ(ligado.st_nlink, 2u);
    EXPECT_EQ(LeBytes(outro), LeBytes(alvo));
    EXPECT_EQ(Numero(Celulas(LePacote(outro), kPlanilha1).at("C4")), l2.mattbu[2]);
    EXPECT_NE(l2.mattbu, l.mattbu);
    if (!root) GTEST_LOG_(INFO) << "not root: the owner was not changed for this test";
}

// A path that reaches its file through a descriptor is the stream the
// program was handed: never a file to replace by that name.
TEST(ProcessarLeitura, DescriptorPathsAreNotFilesToReplace) {
    PastaTemporaria pasta;
    const std::string alvo = Fixa(pasta, "l.xlsx", Pasta(Worksheet(kDados)));
    const std::string original = LeBytes(alvo);
    const int fd = open(alvo.c_str(), O_RDONLY);
    ASSERT_GE(fd, 0);
    const std::string porDescritor = "/proc/self/fd/" + std::to_string(fd);
    EXPECT_TRUE(ViaDescritor(porDescritor));
    EXPECT_TRUE(ViaDescritor("/dev/fd/" + std::to_string(fd)));
    EXPECT_TRUE(ViaDescritor("/dev/stdin"));
    EXPECT_FALSE(ViaDescritor(alvo));
    Leituras l = Lerarquivo(porDescritor);
    EXPECT_THROW(ProcessarLeitura(porDescritor, P0, l), ErroArquivo);
    close(fd);
    EXPECT_EQ(LeBytes(alvo), original);
}

// Whatever goes wrong, the user's file is left exactly as it was and no
// temporary file stays behind.
TEST(ProcessarLeitura, FailuresLeaveTheFileUnchanged) {
    const std::string bom = [] {
        PastaTemporaria p;
        GravaPacote(p / "x", Pasta(Worksheet(kDados)));
        return LeBytes(p / "x");
    }();
    const struct {
        const char* nome;
        std::string bytes;
        void (*prepara)(const std::string& arquivo);
        bool lerFalha;
        std::vector<double> tbs;
        const char* mensagem;  // part of the error's text
    } casos[] = {
        {"not a zip", "just some text\n", nullptr, true, {25}, "not a workbook"},
        {"truncated package", bom.substr(0, bom.size() / 2), nullptr, true, {25}, "not a workbook"},
        {"zip without a workbook", [] {
             PastaTemporaria p;
             GravaPacote(p / "z", {{"readme.txt", "hello"}});
             return LeBytes(p / "z");
         }(), nullptr, true, {25}, "no part _rels/.rels"},
        {"damaged worksheet XML", [] {
             PastaTemporaria p;
             GravaPacote(p / "d", Pasta("<worksheet><sheetData><row r=\"2\">"));
             return LeBytes(p / "d");
         }(), nullptr, true, {25}, "is damaged"},
        // Found by fuzzing: the stated size was allocated before any data was
        // read, and a row without a number after the largest one overflowed.
        {"part stating a size it does not hold", PacoteComTamanhoFalso(), nullptr, true, {25}, "inflates to"},
        {"sheet inflating beyond any workbook of readings", BombaZip(), nullptr, true, {25}, "inflates to 400 MiB"},
        // Packages that other readers read otherwise.
        {"two entries of the first sheet's name", ComEntradaRepetida(kPlanilha1), nullptr, true, {25},
         "two parts named xl/worksheets/sheet1.xml"},
        {"two entries whose names differ in case", ComEntradaRepetida("XL/worksheets/Sheet1.xml"), nullptr, true, {25},
         "two parts named XL/worksheets/Sheet1.xml"},
        {"a relationship id twice in the workbook's relationships",
         ComTroca("xl/_rels/workbook.xml.rels", R"(Id="rId1")", R"(Id="rId2")"), nullptr, true, {25},
         "part xl/_rels/workbook.xml.rels is damaged (the relationship id rId2 is given twice)"},
        {"a relationship id twice in the package's relationships",
         ComTroca("_rels/.rels", "</Relationships>",
                  R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/package/2006/relationships/metadata/core-properties" Target="docProps/core.xml"/></Relationships>)"),
         nullptr, true, {25}, "part _rels/.rels is damaged (the relationship id rId1 is given twice)"},
        {"row after the largest row number", [] {
             PastaTemporaria p;
             GravaPacote(p / "r", Pasta(Worksheet(R"(<row r="2"><c r="A2"><v>25</v></c><c r="B2"><v>50</v></c></row>)"
                                                  R"(<row r="2147483647"/><row><c><v>1</v></c></row>)")));
             return LeBytes(p / "r");
         }(), nullptr, true, {25}, "follows the last row number"},
        {"read-only file", bom, [](const std::string& a) { chmod(a.c_str(), 0444); }, false, {25}, "read-only"},
        {"open in an office program", bom, [](const std::string& a) {
             const auto p = std::filesystem::path(a);
             GravaBytes((p.parent_path() / (".~lock." + p.filename().string() + "#")).string(), "x");
         }, false, {25}, "open in another program"},
        {"write-locked by another program", bom, [](const std::string& a) {
             // An open-file-description lock conflicts even with this process.
             static int fd = -1;
             if (fd >= 0) close(fd);
             fd = open(a.c_str(), O_RDWR);
             struct flock fl {};
             fl.l_type = F_WRLCK;
             fl.l_whence = SEEK_SET;
             ASSERT_EQ(fcntl(fd, F_OFD_SETLK, &fl), 0);
         }, false, {25}, "locked by another program"},
        {"a reading the model cannot convert", bom, nullptr, false, {2000}, ""},
        {"no reading at all", bom, nullptr, false, {}, "holds no reading"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        PastaTemporaria pasta;
        const std::string arq = pasta / "dados.xlsx";
        GravaBytes(arq, c.bytes);
        if (c.prepara) c.prepara(arq);
        const auto arquivos = pasta.Arquivos();
        if (c.lerFalha) {
            EXPECT_THROW(Lerarquivo(arq), ErroArquivo);
        }
        Leituras l;
        l.mattbs = c.tbs;
        l.matur.assign(c.tbs.size(), 50);
        try {
            ProcessarLeitura(arq, P0, l);
            ADD_FAILURE() << "no error";
        } catch (const ErroArquivo& e) {
            const std::string m = e.what();
            EXPECT_NE(m.find("dados.xlsx"), std::string::npos) << m;
            EXPECT_NE(m.find(c.mensagem), std::string::npos) << m;
            EXPECT_TRUE(TemTipo(e)) << m;
        } catch (const ErroPressaoVaporSaturado&) {
            EXPECT_EQ(c.tbs.at(0), 2000);
        }
        EXPECT_EQ(LeBytes(arq), c.bytes);
        EXPECT_EQ(pasta.Arquivos(), arquivos);
    }
}

TEST(ProcessarLeitura, XlsIsReadAndItsResultGoesToANewXlsxBesideIt) {
    PastaTemporaria pasta;
    const std::string xls = pasta / "leituras.xls";
    std::filesystem::copy_file(std::string(ARVENT_DADOS_TESTE) + "/leituras.xls", xls);
    const std::string original = LeBytes(xls);

    Leituras l = Lerarquivo(xls);
    EXPECT_EQ(l.mattbs, (std::vector<double>{25, 0, 30.5}));
    EXPECT_EQ(l.matur, (std::vector<double>{50, 40, 100}));
    EXPECT_EQ(l.linhaFinal, 5);
    EXPECT_EQ(l.dadosDe, 6);  // the reading after the gap
    EXPECT_EQ(l.dadosAte, 6);

    const std::string novo = ProcessarLeitura(xls, P0, l);
    EXPECT_EQ(novo, pasta / "leituras.xlsx");
    EXPECT_EQ(LeBytes(xls), original);

    const auto p = LePacote(novo);
    EXPECT_NE(p.at("xl/workbook.xml").find(R"(name="Leituras")"), std::string::npos);
    EXPECT_NE(p.at("xl/workbook.xml").find(R"(name="Notas")"), std::string::npos);
    const auto cel = Celulas(p, kPlanilha1);
    EXPECT_EQ(cel.at("A1").texto, "TBS (ºC)");
    EXPECT_EQ(cel.at("D2").texto, "nota");
    EXPECT_EQ(Numero(cel.at("A6")), 20);
    EXPECT_EQ(cel.at("C1").texto, "TBU (ºC)");
    EXPECT_EQ(Fixo2(Numero(cel.at("C2"))), "17,90");
    EXPECT_EQ(cel.count("C3"), 0u);
    EXPECT_EQ(Numero(cel.at("C4")), 30.5);
    EXPECT_EQ(Celulas(p, "xl/worksheets/sheet2.xml").at("A1").texto, "Notas de campo");
    // The new file reads back as the same readings.
    EXPECT_EQ(Lerarquivo(novo).mattbs, l.mattbs);

    // A second conversion would overwrite that workbook: refused.
    const std::string escrito = LeBytes(novo);
    EXPECT_THROW(ProcessarLeitura(xls, P0, l), ErroArquivo);
    EXPECT_EQ(LeBytes(novo), escrito);
    EXPECT_EQ(pasta.Arquivos(), (std::vector<std::string>{"leituras.xls", "leituras.xlsx"}));
}

// FreeXL gives formula cells as empty; their stored results are read from
// the records. A stored number or text converts and the new workbook keeps
// it, a boolean as a boolean; an error in a reading's cell is no number, and
// the readings end there.
TEST(ProcessarLeitura, XlsFormulaCellsAreReadByTheirStoredResult) {
    PastaTemporaria pasta;
    // The same workbook in ordinary sectors and in the mini stream.
    for (const char* nome : {"formulas.xls", "formulas_mini.xls"}) {
        SCOPED_TRACE(nome);
        const std::string xls = pasta / nome;
        std::filesystem::copy_file(std::string(ARVENT_DADOS_TESTE) + "/" + nome, xls);
        Leituras l = Lerarquivo(xls);
        EXPECT_EQ(l.mattbs, (std::vector<double>{25, 30.5}));
        EXPECT_EQ(l.matur, (std::vector<double>{50, 100}));
        const auto cel = Celulas(LePacote(ProcessarLeitura(xls, P0, l)), kPlanilha1);
        EXPECT_EQ(Numero(cel.at("B2")), 50);
        EXPECT_EQ(cel.at("A3").texto, "30,5");
        EXPECT_EQ(cel.at("D2").tipo, "b");
        EXPECT_EQ(cel.at("D2").texto, "1");
        EXPECT_EQ(Fixo2(Numero(cel.at("C2"))), "17,90");
        EXPECT_EQ(Numero(cel.at("C3")), 30.5);
    }

    const std::string erro = pasta / "formula_erro.xls";
    std::filesystem::copy_file(std::string(ARVENT_DADOS_TESTE) + "/formula_erro.xls", erro);
    const std::string original = LeBytes(erro);
    Leituras l = Lerarquivo(erro);
    EXPECT_EQ(l.mattbs, std::vector<double>{25});
    EXPECT_EQ(l.linhaFinal, 3);
    EXPECT_EQ(l.fim.tipo, CelulaNaoLida::Tipo::NaoNumero);
    EXPECT_EQ(l.fim.celula, "B3");
    EXPECT_NE(l.motivo.find("#DIV/0!"), std::string::npos) << l.motivo;
    const auto cel = Celulas(LePacote(ProcessarLeitura(erro, P0, l)), kPlanilha1);
    EXPECT_EQ(LeBytes(erro), original);
    EXPECT_EQ(cel.at("B3").tipo, "e") << cel.at("B3").xml;
    EXPECT_EQ(cel.at("B3").texto, "#DIV/0!");
}

// Workbooks as LibreOffice and Gnumeric save them: errors, long text results
// and booleans around the readings, dates with a time, number formats,
// widths, merges, a second sheet of formulas, comments, a chart and a name.
// Every value reaches the new workbook as it was stored; what it cannot hold
// is named.
TEST(ProcessarLeitura, XlsFromSpreadsheetProgramsKeepsEveryStoredValue) {
    const struct {
        const char* nome;
        size_t texto;  // characters of D3's stored result (Gnumeric stores 8221 of them)
        unsigned naoCopiado;
    } casos[] = {
        {"lo_completo.xls", 10000, kXlsSemFormulas | kXlsSemComentarios | kXlsSemGraficos | kXlsSemNomes},
        {"gnumeric_grafico.xls", 8221, kXlsSemFormulas | kXlsSemComentarios | kXlsSemGraficos | kXlsSemNomes},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        PastaTemporaria pasta;
        const std::string xls = pasta / "dados.XLS";
        std::filesystem::copy_file(std::string(ARVENT_DADOS_TESTE) + "/" + c.nome, xls);
        const std::string original = LeBytes(xls);
        Leituras l = Lerarquivo(xls);
        EXPECT_EQ(l.mattbs, (std::vector<double>{25, 30, 20}));
        EXPECT_EQ(l.matur, (std::vector<double>{50, 60, 40}));
        // The new name's extension is .xlsx whatever the case of the old one.
        const std::string novo = ProcessarLeitura(xls, P0, l);
        EXPECT_EQ(novo, pasta / "dados.xlsx");
        EXPECT_EQ(LeBytes(xls), original);
        EXPECT_EQ(l.xlsNaoCopiado, c.naoCopiado);
        EXPECT_TRUE(l.xlsNaoFinitos.empty());

        const auto p = LePacote(novo);
        const auto cel = Celulas(p, kPlanilha1);
        EXPECT_EQ(Fixo2(Numero(cel.at("C2"))), "17,90");
        EXPECT_EQ(cel.at("D2").tipo, "e");
        EXPECT_NE(cel.at("D2").xml.find("<f>#DIV/0!</f><v>#DIV/0!</v>"), std::string::npos) << cel.at("D2").xml;
        EXPECT_EQ(cel.at("D3").texto, std::string(c.texto, 'a'));
        EXPECT_EQ(cel.at("D4").tipo, "b");
        EXPECT_EQ(cel.at("D4").texto, "1");
        EXPECT_EQ(cel.at("G2").tipo, "b");
        EXPECT_EQ(cel.at("G3").tipo, "e");
        EXPECT_EQ(cel.at("G3").texto, "#N/A");
        EXPECT_EQ(cel.at("H20").tipo, "e");
        EXPECT_EQ(cel.at("H20").texto, "#N/A");
        // The instant with its time, under its own format, also where the format shows the day alone.
        EXPECT_EQ(Numero(cel.at("E2")), 45306.5);
        EXPECT_EQ(Numero(cel.at("E3")), 45306.5);
        EXPECT_EQ(Numero(cel.at("F2")), 0.25);
        // Each under a format of its own (as each program writes it: "dd/mm/yyyy\ hh:mm", a built-in 0.00%).
        const std::string& estilos = p.at("xl/styles.xml");
        EXPECT_NE(estilos.find("hh:mm\"/>"), std::string::npos) << estilos;
        EXPECT_NE(estilos.find("formatCode=\"dd/mm/yyyy\"/>"), std::string::npos) << estilos;
        EXPECT_NE(cel.at("E2").estilo, 0);
        EXPECT_NE(cel.at("F2").estilo, 0);
        EXPECT_NE(cel.at("E2").estilo, cel.at("E3").estilo);
        EXPECT_NE(cel.at("E2").estilo, cel.at("F2").estilo);
        const std::string& folha = p.at(kPlanilha1);
        EXPECT_NE(folha.find(R"(<mergeCell ref="D6:F6"/>)"), std::string::npos);
        EXPECT_EQ(cel.at("D6").texto, "mesclada");
        EXPECT_NE(folha.find(R"(<col min="4" max="4" width="30)"), std::string::npos) << folha.substr(0, 600);
        const auto calculos = Celulas(p, "xl/worksheets/sheet2.xml");
        EXPECT_EQ(Numero(calculos.at("A2")), 42);
        EXPECT_EQ(calculos.at("A3").texto, "x2");
    }
}

// What the .xls reader cannot read is refused in words a user can act on,
// and nothing is written.
TEST(Lerarquivo, XlsThatCannotBeReadIsRefusedSayingWhy) {
    const struct {
        const char* nome;
        std::string bytes;
        FalhaLeitura falha;
        const char* mensagem;
    } casos[] = {
        {"lo_cifrada.xls", LeBytes(std::string(ARVENT_DADOS_TESTE) + "/lo_cifrada.xls"), FalhaLeitura::XlsCifrada,
         "is encrypted"},
        {"lo_texto_longo.xls", LeBytes(std::string(ARVENT_DADOS_TESTE) + "/lo_texto_longo.xls"),
         FalhaLeitura::XlsTextoLongo, "worksheet 1, cell D2 holds a text too long"},
        // Cut short inside its sectors.
        {"cortada.xls", LeBytes(std::string(ARVENT_DADOS_TESTE) + "/leituras.xls").substr(0, 1536),
         FalhaLeitura::XlsEstrutura, "cut short"},
        // Found by fuzzing: a compound document FreeXL follows for half a
        // million seeks before it runs out of memory.
        {"fat_sem_fim.xls", LeBytes(std::string(ARVENT_DADOS_TESTE) + "/fat_sem_fim.xls"), FalhaLeitura::XlsEstrutura,
         "internal structure is damaged"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        PastaTemporaria pasta;
        const std::string xls = pasta / c.nome;
        GravaBytes(xls, c.bytes);
        try {
            Lerarquivo(xls);
            ADD_FAILURE() << "no error";
        } catch (const ErroLeitura& e) {
            EXPECT_EQ(e.falha(), c.falha) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.mensagem), std::string::npos) << e.what();
            EXPECT_EQ(std::string(e.what()).find("FreeXL"), std::string::npos) << e.what();
        }
        Leituras l;
        l.mattbs = {25};
        l.matur = {50};
        EXPECT_THROW(ProcessarLeitura(xls, P0, l), ErroArquivo);
        EXPECT_EQ(LeBytes(xls), c.bytes);
        EXPECT_EQ(pasta.Arquivos(), std::vector<std::string>{c.nome});
    }
}

// A number that is not finite has no place in an .xlsx: the cell gets the
// error #NUM! and is named, on every sheet.
TEST(ProcessarLeitura, XlsNumbersThatAreNotFiniteBecomeAnErrorAndAreNamed) {
    PastaTemporaria pasta;
    const std::string xls = pasta / "nao_finitos.xls";
    std::filesystem::copy_file(std::string(ARVENT_DADOS_TESTE) + "/nao_finitos.xls", xls);
    Leituras l = Lerarquivo(xls);
    EXPECT_EQ(l.mattbs, (std::vector<double>{25, 30}));
    const auto p = LePacote(ProcessarLeitura(xls, P0, l));
    EXPECT_EQ(l.xlsNaoFinitos, (std::vector<std::string>{"Leituras!D2", "Notas!A2"}));
    for (const auto& [parte, ref] : {std::pair{kPlanilha1, "D2"}, {"xl/worksheets/sheet2.xml", "A2"}}) {
        const Celula c = Celulas(p, parte).at(ref);
        EXPECT_EQ(c.tipo, "e") << c.xml;
        EXPECT_EQ(c.texto, "#NUM!") << c.xml;
    }
    for (const auto& [nome, parte] : p) {
        EXPECT_EQ(parte.find("<v>nan"), std::string::npos) << nome;
        EXPECT_EQ(parte.find("<v>inf"), std::string::npos) << nome;
    }
}

// Found by fuzzing: FreeXL converts a directory entry's name with the length
// the entry states, reading past the 64-byte name when it is longer.
TEST(Lerarquivo, XlsWhoseDirectoryOverstatesANameIsRefused) {
    const std::string fixture = LeBytes(std::string(ARVENT_DADOS_TESTE) + "/leituras.xls");
    // The fixture's directory is sector 1 (offset 1024); its second entry is
    // the "Workbook" stream, whose name length (18) sits at offset 64.
    constexpr size_t kComprimento = 1024 + 128 + 64;
    // Makes sure the offset still hits the right field before it is overwritten. "Workbook" has 8
    // characters and a terminator at two bytes each, which gives 18, stored low byte first.
    ASSERT_EQ(fixture.substr(kComprimento, 2), std::string("\x12\0", 2));
    // The name field has 64 bytes: 64 is the largest length that fits, 66 the next even one, and
    // 0xC000 is far beyond. The first must still be read, so the limit is tested from both sides.
    const struct { unsigned comprimento; bool le; } casos[] = {{64, true}, {66, false}, {0xC000, false}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.comprimento);
        PastaTemporaria pasta;
        const std::string xls = pasta / "leituras.xls";
        std::string bytes = fixture;
        // Writes the length low byte first: 66 becomes 42 00 and 0xC000 becomes 00 C0.
        bytes[kComprimento] = static_cast<char>(c.comprimento & 0xFF);
        bytes[kComprimento + 1] = static_cast<char>(c.comprimento >> 8);
        GravaBytes(xls, bytes);
        if (c.le) {
            EXPECT_EQ(Lerarquivo(xls).mattbs, (std::vector<double>{25, 0, 30.5}));
            continue;
        }
        try {
            Lerarquivo(xls);
            ADD_FAILURE() << "no error";
        } catch (const ErroArquivo& e) {
            EXPECT_NE(std::string(e.what()).find("directory is damaged"), std::string::npos) << e.what();
            EXPECT_EQ(e.tipo(), FalhaArquivo::Conteudo);
        }
        // With readings made by hand the conversion still has to open the .xls to copy its sheets,
        // so it must refuse the directory by itself.
        Leituras l;
        l.mattbs = {25};
        l.matur = {50};
        EXPECT_THROW(ProcessarLeitura(xls, P0, l), ErroArquivo);
        EXPECT_EQ(LeBytes(xls), bytes);
        EXPECT_EQ(pasta.Arquivos(), std::vector<std::string>{"leituras.xls"});
    }
}

// The sheet is edited as it streams by: what the edit does not touch keeps
// its bytes (the line end after the declaration, a comment between rows,
// single quotes, a row past the readings), and what a one-pass reader
// cannot follow is refused, the file untouched.
TEST(ProcessarLeitura, StreamedSheetKeepsUntouchedBytesAndRefusesWhatItCannotFollow) {
    PastaTemporaria pasta;
    const std::string cauda = "<!-- notas -->\n<row r='9' spans='1:1'><c r='A9' t='inlineStr'><is><t>fim</t></is></c></row>";
    const std::string ws = Worksheet(R"(<row r="2"><c r="A2"><v>25</v></c><c r="B2"><v>50</v></c></row>)" + cauda);
    const std::string arq = Fixa(pasta, "s.xlsx", Pasta(ws));
    Leituras l = Lerarquivo(arq);
    ProcessarLeitura(arq, P0, l);
    const std::string xml = LePacote(arq).at(kPlanilha1);
    EXPECT_EQ(xml.substr(0, ws.find("<worksheet")), ws.substr(0, ws.find("<worksheet")));
    EXPECT_NE(xml.find(cauda + "</sheetData><pageMargins"), std::string::npos) << xml;
    EXPECT_EQ(Numero(Celulas(LePacote(arq), kPlanilha1).at("C2")), l.mattbu[0]);
    // UTF-8 however its declaration is spaced, with or without its mark.
    for (const std::string decl : {"<?xml\nversion=\"1.0\"\n\tencoding='UTF-8'?>", "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"utf-8\"?>"}) {
        std::string utf8 = Latin1(decl);
        utf8.replace(utf8.find('\xE9'), 1, "\xC3\xA9");
        const std::string a = Fixa(pasta, "u.xlsx", Pasta(utf8));
        Leituras lu = Lerarquivo(a);
        ProcessarLeitura(a, P0, lu);
        const auto cel = Celulas(LePacote(a), kPlanilha1);
        EXPECT_EQ(cel.at("D1").texto, "M\xC3\xA9" "dias");
        EXPECT_EQ(Fixo2(Numero(cel.at("C2"))), "17,90");
        std::filesystem::remove(a);
    }

    const struct {
        const char* nome;
        std::string planilha;
        const char* mensagem;
    } casos[] = {
        {"rows out of order",
         Worksheet(R"(<row r="3"><c r="A3"><v>25</v></c></row><row r="2"><c r="A2"><v>25</v></c></row>)"),
         "row 2 follows row 3"},
        {"the same row twice", Worksheet(R"(<row r="2"/><row r="2"/>)"), "row 2 follows row 2"},
        {"another encoding declared",
         R"(<?xml version="1.0" encoding="ISO-8859-1"?><worksheet><sheetData/></worksheet>)", "ISO-8859-1"},
        // The declaration as XML reads it: any whitespace, either quote.
        {"another encoding after a line end", Latin1("<?xml\nversion=\"1.0\" encoding=\"ISO-8859-1\"?>"), "ISO-8859-1"},
        {"another encoding after tabs", Latin1("<?xml\tversion='1.0'\r\n\tencoding = 'windows-1252'?>"), "windows-1252"},
        {"another encoding after a UTF-8 mark", Latin1("\xEF\xBB\xBF<?xml version='1.0' encoding='latin1'?>"), "latin1"},
        {"UTF-16", std::string("\xFF\xFE<\0w\0>\0", 8), "UTF-16"},
        {"UTF-16 with a mark and a UTF-8 declaration",
         std::string("\xFE\xFF\0<\0?\0x\0m\0l\0 \0e\0n\0c\0o\0d\0i\0n\0g\0=\0'\0U\0T\0F\0-\08\0'\0?\0>", 44),
         "UTF-16"},
        {"a tag that never ends", Worksheet("") .substr(0, 200) + std::string(1 << 20, 'x'), "is damaged"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        const std::string a = Fixa(pasta, "r.xlsx", Pasta(c.planilha));
        const std::string antes = LeBytes(a);
        try {
            Lerarquivo(a);
            ADD_FAILURE() << "read";
        } catch (const ErroArquivo& e) {
            EXPECT_NE(std::string(e.what()).find(c.mensagem), std::string::npos) << e.what();
            EXPECT_TRUE(TemTipo(e)) << e.what();
        }
        Leituras lidas;
        lidas.mattbs = {25};
        lidas.matur = {50};
        EXPECT_THROW(ProcessarLeitura(a, P0, lidas, true), ErroArquivo);
        EXPECT_EQ(LeBytes(a), antes);
        EXPECT_EQ(pasta.Arquivos(), (std::vector<std::string>{"r.xlsx", "s.xlsx"}));
    }
}

// A damaged .xls on which FreeXL itself crashes (found by fuzzing): the
// program reports a damaged file and goes on; nothing is written.
TEST(Lerarquivo, XlsThatCrashesTheReaderIsRefused) {
    PastaTemporaria pasta;
    const std::string xls = pasta / "danificado.xls";
    // Written as a copy under another name, so the shared fixture is never the file under test.
    GravaBytes(xls, LeBytes(std::string(ARVENT_DADOS_TESTE) + "/danificado_freexl.xls"));
    try {
        Lerarquivo(xls);
        ADD_FAILURE() << "no error";
    } catch (const ErroArquivo& e) {
        EXPECT_NE(std::string(e.what()).find("damaged"), std::string::npos) << e.what();
    }
    Leituras l;
    // The conversion has to survive the same file, reporting an error to the caller instead of
    // taking the test process down.
    EXPECT_THROW(ProcessarLeitura(xls, 101.325, l), ErroArquivo);
    EXPECT_FALSE(std::filesystem::exists(pasta / "danificado.xlsx"));
}

// Peak memory a call adds, in MiB: run in a child process, whose own peak
// (getrusage) is taken before and after.
template <class F>
long PicoMiB(F f) {
    int tubo[2];
    if (pipe(tubo) != 0) return -1;
    const pid_t filho = fork();
    if (filho == 0) {
        rusage antes{}, depois{};
        getrusage(RUSAGE_SELF, &antes);
        try {
            f();
        } catch (...) {
        }
        getrusage(RUSAGE_SELF, &depois);
        const long mib = (depois.ru_maxrss - antes.ru_maxrss) / 1024;
        _exit(write(tubo[1], &mib, sizeof mib) == sizeof mib ? 0 : 1);
    }
    close(tubo[1]);
    long mib = -1;
    if (read(tubo[0], &mib, sizeof mib) != sizeof mib) mib = -1;
    close(tubo[0]);
    waitpid(filho, nullptr, 0);
    return mib;
}

// A 400 KB package whose sheet inflates to 400 MiB is refused before it is
// inflated: no memory grows with the bomb, nothing is written.
TEST(ProcessarLeitura, ZipBombIsRefusedWithoutInflatingIt) {
    PastaTemporaria pasta;
    const std::string arq = pasta / "bomba.xlsx";
    const std::string bytes = BombaZip();
    ASSERT_LT(bytes.size(), 1u << 20);
    GravaBytes(arq, bytes);
    const long mib = PicoMiB([&] { Lerarquivo(arq); });
    EXPECT_GE(mib, 0);
    EXPECT_LT(mib, 16);
    Leituras l;
    l.mattbs = {25};
    l.matur = {50};
    try {
        ProcessarLeitura(arq, P0, l, true);
        ADD_FAILURE() << "no error";
    } catch (const ErroLeitura& e) {
        // What the window's text names: the file, the part, its size, the limit.
        EXPECT_EQ(e.falha(), FalhaLeitura::ParteExcessiva);
        ASSERT_EQ(e.dados().size(), 4u);
        EXPECT_EQ(e.dados()[0], arq);
        EXPECT_EQ(e.dados()[2], "400 MiB");
    }
    EXPECT_EQ(LeBytes(arq), bytes);
    EXPECT_EQ(pasta.Arquivos(), std::vector<std::string>{"bomba.xlsx"});
}

// The sheet's bound leaves room for what a conversion adds to each row, so
// that a sheet the program wrote converts again. Measured here on the rows
// that grow most (no row number, no cell references, no C cell, with and
// without a namespace prefix), each row's growth taken as it would be at the
// bottom of a full sheet: its four references (the row's, A, B and C) with
// the seven digits of row 1 048 576, its wet bulb's text 24 characters long.
TEST(ProcessarLeitura, WhatAConversionAddsToARowFitsTheSheetsBound) {
    using pasta::kCrescimentoPorLinha;
    for (const std::string p : {"", "x:"}) {
        SCOPED_TRACE(p);
        std::string linhas = "<" + p + "row><" + p + "c t=\"inlineStr\"><" + p + "is><" + p + "t>TBS</" + p + "t></" + p +
                             "is></" + p + "c></" + p + "row>";
        for (int i = 0; i < 12; ++i)
            linhas += "<" + p + "row><" + p + "c><" + p + "v>" + std::to_string(10 + i) + ".7</" + p + "v></" + p + "c><" +
                      p + "c><" + p + "v>" + std::to_string(40 + 5 * i) + "</" + p + "v></" + p + "c></" + p + "row>";
        std::string ws = Worksheet(linhas, "A1:B13");
        if (!p.empty()) {
            for (const char* e : {"<worksheet ", "<dimension", "<sheetViews", "<sheetView ", "</sheetViews", "<sheetData",
                                  "</sheetData", "<pageMargins", "</worksheet"}) {
                const std::string de = e, por = de.substr(0, de[1] == '/' ? 2 : 1) + p + de.substr(de[1] == '/' ? 2 : 1);
                ws.replace(ws.find(de), de.size(), por);
            }
            ws.replace(ws.find("xmlns="), 6, "xmlns:x=");
        }
        PastaTemporaria pasta;
        const std::string arq = Fixa(pasta, "g.xlsx", Pasta(ws));
        Leituras l = Lerarquivo(arq);
        ASSERT_EQ(l.mattbs.size(), 12u);
        ProcessarLeitura(arq, P0, l);
        const std::string escrito = LePacote(arq).at(kPlanilha1);
        // The rows before and after, in order.
        const auto Linhas = [&](const std::string& xml) {
            std::vector<std::string> r;
            const std::string abre = "<" + p + "row", fecha = "</" + p + "row>";
            for (size_t i = xml.find(abre); i != std::string::npos; i = xml.find(abre, i + 1))
                r.push_back(xml.substr(i, xml.find(fecha, i) + fecha.size() - i));
            return r;
        };
        const auto antes = Linhas(ws), depois = Linhas(escrito);
        ASSERT_EQ(depois.size(), antes.size());
        EXPECT_LE(depois[0].size() - antes[0].size(), kCrescimentoPorLinha) << depois[0];
        for (size_t i = 1; i < antes.size(); ++i) {
            const std::string numero = std::to_string(i + 1);
            char tbu[32];
            const auto fim = std::to_chars(tbu, tbu + sizeof tbu, l.mattbu[i - 1]).ptr;
            ASSERT_NE(depois[i].find(std::string(tbu, fim)), std::string::npos) << depois[i];
            const size_t cresce = depois[i].size() - antes[i].size() + 4 * (7 - numero.size()) + (24 - (fim - tbu));
            EXPECT_LE(cresce, kCrescimentoPorLinha) << depois[i];
            EXPECT_EQ(cresce, p.empty() ? 89u : 97u) << depois[i];  // as the bound's comment counts it
        }
        EXPECT_EQ(Lerarquivo(arq).mattbs, l.mattbs);
    }
}

// The replacement has no name while it is written: a process killed before
// it is moved into place leaves nothing beside the file.
TEST(ArquivoTemporario, KillBeforeTheRenameLeavesNothingBehind) {
    PastaTemporaria pasta;
    const std::string destino = pasta / "l.xlsx";
    GravaBytes(destino, "original");
    const pid_t filho = fork();
    // The child gets as far as a half-written replacement and then kills itself. SIGKILL cannot be
    // caught, so no destructor gets to tidy up.
    if (filho == 0) {
        ArquivoTemporario t(destino);
        const std::string meio(1 << 20, 'n');
        // Exit codes mark the ways in which the child misses its purpose. Any of them makes the
        // WIFSIGNALED check in the parent fail.
        if (write(t.fd(), meio.data(), meio.size()) != static_cast<ssize_t>(meio.size())) _exit(1);
        raise(SIGKILL);
        _exit(2);
    }
    int estado = 0;
    waitpid(filho, &estado, 0);
    ASSERT_TRUE(WIFSIGNALED(estado));
    EXPECT_EQ(pasta.Arquivos(), std::vector<std::string>{"l.xlsx"});
    EXPECT_EQ(LeBytes(destino), "original");

    // Written by name, as the libraries that take one do, then confirmed.
    chmod(destino.c_str(), 0604);
    {
        // The inner block ends the object's life before the final checks, so they also cover what
        // its destructor does after a confirmation.
        ArquivoTemporario t(destino);
        // The path reaches the open file although it has no name in the folder, which the listing
        // on the next step confirms.
        GravaBytes(t.caminho(), "novo");
        EXPECT_EQ(pasta.Arquivos(), std::vector<std::string>{"l.xlsx"});
        // Until Confirmar is called, a reader of the destination still gets the old content in
        // full.
        EXPECT_EQ(LeBytes(destino), "original");
        t.Confirmar();
    }
    EXPECT_EQ(LeBytes(destino), "novo");
    struct stat st {};
    stat(destino.c_str(), &st);
    // 0604 is a mode no usual default yields, so finding it shows that it was carried over from
    // the old file.
    EXPECT_EQ(st.st_mode & 0777, 0604u);
    EXPECT_EQ(pasta.Arquivos(), std::vector<std::string>{"l.xlsx"});
}

namespace {

// The sheets of `arquivo` as LibreOffice headless shows them (the en-US
// locale, every sheet to a CSV file of its own), by sheet name; empty when
// LibreOffice is not installed.
std::map<std::string, std::vector<std::string>> VistoPeloLibreOffice(const PastaTemporaria& pasta,
                                                                     const std::string& arquivo) {
    std::map<std::string, std::vector<std::string>> r;
    if (std::system("command -v soffice >/dev/null 2>&1") != 0) return r;
    const std::string saida = pasta / "csv";
    std::filesystem::create_directory(saida);
    const std::string comando = "cd " + saida + " && HOME=" + saida +
                                " LC_ALL=C.UTF-8 timeout 120 soffice --headless --convert-to "
                                "'csv:Text - txt - csv (StarCalc):59,34,76,1,,1033,false,true,true,false,false,-1' "
                                "--outdir " + saida + " '" + arquivo + "' >/dev/null 2>&1";
    EXPECT_EQ(std::system(comando.c_str()), 0);
    const std::string base = std::filesystem::path(arquivo).stem().string() + "-";
    for (const auto& e : std::filesystem::directory_iterator(saida)) {
        const std::string nome = e.path().filename().string();
        if (e.path().extension() != ".csv" || nome.rfind(base, 0) != 0) continue;
        std::vector<std::string> linhas;
        std::string texto = LeBytes(e.path().string()), linha;
        for (char c : texto) {
            if (c == '\n') linhas.push_back(linha), linha.clear();
            else if (c != '\r') linha += c;
        }
        r[nome.substr(base.size(), nome.size() - base.size() - 4)] = linhas;
    }
    return r;
}

// Column `coluna` (0 = A) of a CSV line, as a number.
double Campo(const std::string& linha, size_t coluna) {
    size_t i = 0;
    for (size_t c = 0; c < coluna; ++c) i = linha.find(';', i) + 1;
    return std::stod(linha.substr(i, linha.find(';', i) - i));
}

// Rows 2-10 as Excel saves a filled-down formula: C2 the master of
// C2:C10 (=E2*2), C3:C10 pointing to it, values 204…220; D2:D10 shared
// =A2-C2; E2:E10 102…110. Readings in rows 2-6 (`tbs`), A7 empty.
std::string CompartilhadaComoExcel(const std::vector<double>& tbs) {
    std::string s = R"(<row r="1"><c r="A1" t="s"><v>0</v></c><c r="B1" t="s"><v>1</v></c></row>)";
    for (int l = 2; l <= 10; ++l) {
        const std::string n = std::to_string(l), e = std::to_string(100 + l), c = std::to_string(2 * (100 + l));
        s += "<row r=\"" + n + "\" spans=\"1:5\">";
        if (l <= 6) s += "<c r=\"A" + n + "\"><v>" + std::to_string(static_cast<int>(tbs[l - 2])) + "</v></c><c r=\"B" + n + "\"><v>50</v></c>";
        s += "<c r=\"C" + n + "\">" +
             (l == 2 ? std::string(R"(<f t="shared" ref="C2:C10" si="0">E2*2</f>)") : R"(<f t="shared" si="0"/>)") +
             "<v>" + c + "</v></c>";
        s += "<c r=\"D" + n + "\">" +
             (l == 2 ? std::string(R"(<f t="shared" ref="D2:D10" si="1">A2-C2</f>)") : R"(<f t="shared" si="1"/>)") +
             "<v>0</v></c><c r=\"E" + n + "\"><v>" + e + "</v></c></row>";
    }
    return s;
}

}  // namespace

// Overwriting the master of a shared formula hands its role to the first
// cell of the group left out, its text moved there: the cells below the
// readings keep their formulas and values. Formulas that read column C lose
// their stale values, and the workbook recalculates when opened.
TEST(ProcessarLeitura, SharedFormulaInColumnCPassesToTheFirstCellLeftOut) {
    const struct {
        const char* nome;
        std::vector<double> tbs;
        const char* mestre;  // the new master, its range and text
        const char* faixa;
        const char* texto;
    } casos[] = {
        {"readings in rows 2-6", {25, 30, 20, 22, 28}, "C7", "C7:C10", "E7*2"},
        {"row 4 skipped (0 °C)", {25, 30, 0, 22, 28}, "C4", "C4:C10", "E4*2"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        PastaTemporaria pasta;
        const Partes antes = Pasta(Worksheet(CompartilhadaComoExcel(c.tbs), "A1:E10"));
        const std::string arq = Fixa(pasta, "compartilhada.xlsx", antes);
        Leituras l = Lerarquivo(arq);
        ASSERT_EQ(l.mattbs, c.tbs);
        ProcessarLeitura(arq, P0, l, true);

        const auto p = LePacote(arq);
        const auto cel = Celulas(p, kPlanilha1);
        EXPECT_NE(cel.at(c.mestre).xml.find(std::string(R"(<f t="shared" ref=")") + c.faixa + R"(" si="0">)" + c.texto + "</f>"),
                  std::string::npos) << cel.at(c.mestre).xml;
        EXPECT_EQ(cel.at(c.mestre).texto, std::to_string(2 * (100 + std::stoi(c.mestre + 1))));
        EXPECT_EQ(cel.at("C8").xml, R"(<c r="C8"><f t="shared" si="0"/><v>216</v></c>)");
        EXPECT_EQ(cel.at("C2").xml.find("<f"), std::string::npos);
        EXPECT_EQ(Numero(cel.at("C2")), l.mattbu[0]);
        // D reads C: no stored value left; E is untouched.
        for (const char* d : {"D2", "D5", "D10"}) EXPECT_EQ(cel.at(d).xml.find("<v>"), std::string::npos) << d;
        EXPECT_EQ(cel.at("E7").texto, "107");
        // Only the request to recalculate is added: every other byte stays.
        std::string wb = std::find_if(antes.begin(), antes.end(), [](const auto& x) {
                             return x.first == "xl/workbook.xml";
                         })->second;
        wb.insert(wb.rfind("</workbook>"), R"(<calcPr fullCalcOnLoad="1"/>)");
        EXPECT_EQ(p.at("xl/workbook.xml"), wb);
        for (const auto& [nome, dados] : antes)
            if (nome != kPlanilha1 && nome != "xl/workbook.xml") {
                EXPECT_EQ(p.at(nome), dados) << nome;
            }

        const auto vista = VistoPeloLibreOffice(pasta, arq);
        if (vista.empty()) continue;
        const auto& folha = vista.at("Leituras");
        ASSERT_GE(folha.size(), 10u);
        for (int linha = 7; linha <= 10; ++linha) EXPECT_EQ(Campo(folha[linha - 1], 2), 2 * (100 + linha)) << linha;
        for (int linha = 2; linha <= 6; ++linha) {
            const double tbs = c.tbs[linha - 2];
            const double cc = tbs == 0 ? 2 * (100 + linha) : l.mattbu[linha - 2];
            EXPECT_NEAR(Campo(folha[linha - 1], 2), cc, 1e-9) << linha;
            EXPECT_NEAR(Campo(folha[linha - 1], 3), tbs - cc, 1e-9) << linha;
        }
    }
}

// A formula whose parts writing column C would tear apart is refused, the
// file left as it was: an array formula partly in the written cells, a
// shared formula that cannot be handed on.
TEST(ProcessarLeitura, FormulaThatWritingColumnCWouldCutIsRefused) {
    const std::string leitura3 = R"(<row r="3"><c r="A3"><v>30</v></c><c r="B3"><v>60</v></c></row>)";
    const struct {
        const char* nome;
        std::string dados;
        bool sobrescrever;
        FalhaLeitura falha;
        const char* faixa;
    } casos[] = {
        {"array formula over C2:D2",
         R"(<row r="2"><c r="A2"><v>25</v></c><c r="B2"><v>50</v></c><c r="C2"><f t="array" ref="C2:D2">A2:B2*2</f><v>50</v></c><c r="D2"><v>100</v></c></row>)" + leitura3,
         true, FalhaLeitura::MatrizCortada, "C2:D2"},
        {"array formula over C2:C8, readings in rows 2-3",
         R"(<row r="2"><c r="A2"><v>25</v></c><c r="B2"><v>50</v></c><c r="C2"><f t="array" ref="C2:C8">E2:E8</f><v>1</v></c></row>)" + leitura3,
         true, FalhaLeitura::MatrizCortada, "C2:C8"},
        {"array formula from B2 whose C cell holds a number",
         R"(<row r="2"><c r="A2"><v>25</v></c><c r="B2"><f t="array" ref="B2:C2">{50,1}</f><v>50</v></c><c r="C2"><v>1</v></c></row>)" + leitura3,
         false, FalhaLeitura::MatrizCortada, "B2:C2"},
        {"shared formula over C2:D10, readings in rows 2-3",
         R"(<row r="2"><c r="A2"><v>25</v></c><c r="B2"><v>50</v></c><c r="C2"><f t="shared" ref="C2:D10" si="0">E2</f><v>1</v></c><c r="D2"><f t="shared" si="0"/><v>1</v></c></row>)" + leitura3,
         true, FalhaLeitura::CompartilhadaCortada, "C2:D10"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        PastaTemporaria pasta;
        const std::string arq = Fixa(pasta, "m.xlsx", Pasta(Worksheet(c.dados)));
        const std::string original = LeBytes(arq);
        Leituras l = Lerarquivo(arq);
        ASSERT_EQ(l.mattbs.size(), 2u);
        try {
            ProcessarLeitura(arq, P0, l, c.sobrescrever);
            ADD_FAILURE() << "no refusal";
        } catch (const ErroLeitura& e) {
            EXPECT_EQ(e.falha(), c.falha) << e.what();
            ASSERT_EQ(e.dados().size(), 2u);
            EXPECT_EQ(e.dados()[1], c.faixa);
            EXPECT_NE(std::string(e.what()).find(c.faixa), std::string::npos) << e.what();
        }
        EXPECT_EQ(LeBytes(arq), original);
        EXPECT_EQ(pasta.Arquivos(), std::vector<std::string>{"m.xlsx"});
    }
}

// A workbook LibreOffice saved, with D2=A2-C2 and sums over C on another
// sheet: after the conversion LibreOffice shows the values of the new
// column everywhere; the formula that does not read C keeps its value.
TEST(ProcessarLeitura, FormulasThatReadColumnCShowTheNewValuesInLibreOffice) {
    PastaTemporaria pasta;
    const std::string arq = pasta / "formulas.xlsx";
    std::filesystem::copy_file(std::string(ARVENT_DADOS_TESTE) + "/formulas_libreoffice.xlsx", arq);
    const auto antes = LePacote(arq);
    Leituras l = Lerarquivo(arq);
    ASSERT_EQ(l.mattbs, (std::vector<double>{25, 30.5, 20}));
    ProcessarLeitura(arq, P0, l);

    const auto p = LePacote(arq);
    const std::string resumo = "xl/worksheets/sheet2.xml";
    const auto cel = Celulas(p, resumo);
    EXPECT_EQ(cel.at("A1").xml.find("<v>"), std::string::npos);
    EXPECT_EQ(cel.at("B1").xml.find("<v>"), std::string::npos);
    EXPECT_EQ(cel.at("A2").texto, "6");
    EXPECT_EQ(Celulas(p, kPlanilha1).at("D2").xml.find("<v>"), std::string::npos);
    // Its other attributes kept beside the new one.
    EXPECT_NE(p.at("xl/workbook.xml").find(R"(<calcPr iterateCount="100" refMode="A1" iterate="false" iterateDelta="0.001" fullCalcOnLoad="1"/>)"),
              std::string::npos) << p.at("xl/workbook.xml");
    // ... and nothing else of the part changes (LibreOffice's line ends).
    std::string wb = antes.at("xl/workbook.xml");
    const size_t calc = wb.find("<calcPr ");
    ASSERT_NE(calc, std::string::npos);
    wb.insert(wb.find("/>", calc), R"( fullCalcOnLoad="1")");
    EXPECT_EQ(p.at("xl/workbook.xml"), wb);
    for (const auto& [nome, dados] : antes)
        if (nome != kPlanilha1 && nome != resumo && nome != "xl/workbook.xml") {
            EXPECT_EQ(p.at(nome), dados) << nome;
        }

    const auto vista = VistoPeloLibreOffice(pasta, arq);
    if (vista.empty()) GTEST_SKIP() << "LibreOffice (soffice) is not installed: the workbook is not opened";
    const auto& leituras = vista.at("Leituras");
    ASSERT_EQ(leituras.size(), 4u);
    double soma = 0;
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_NEAR(Campo(leituras[i + 1], 2), l.mattbu[i], 1e-9);
        EXPECT_NEAR(Campo(leituras[i + 1], 3), l.mattbs[i] - l.mattbu[i], 1e-9);
        soma += l.mattbu[i];
    }
    const auto& r = vista.at("Resumo");
    ASSERT_GE(r.size(), 2u);
    EXPECT_NEAR(Campo(r[0], 0), soma, 1e-9);
    EXPECT_NEAR(Campo(r[0], 1), soma, 1e-9);
    EXPECT_EQ(Campo(r[1], 0), 6);
}
