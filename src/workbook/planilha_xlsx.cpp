// The first worksheet's part streamed: read in one pass as it inflates, and
// rewritten in one pass into the new package while libzip writes it. Only
// the rows the conversion reads or writes are parsed (with pugixml, one row
// at a time); every other byte goes through as it stands.
#include "workbook/planilha_xlsx.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstring>
#include <ctime>
#include <deque>
#include <exception>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <set>

#include "workbook/celulas.h"
#include "workbook/formulas.h"
#include "base/erro_arquivo.h"
#include "workbook/pacote_xlsx.h"
#include "workbook/varredura_xml.h"
#include "psychro/modelo.h"

namespace arvent::pasta {

namespace {

constexpr size_t kBloco = 65536;

Valor ValorXlsx(const pugi::xml_node& c, const std::vector<std::string>& sst) {
    Valor v;
    if (!c) return v;
    const std::string_view t = c.attribute("t").value();
    if (t == "inlineStr") {
        v.texto = TextoRico(Filho(c, "is"));
        return v;
    }
    const pugi::xml_node valor = Filho(c, "v");
    v.formula = static_cast<bool>(Filho(c, "f"));
    const std::string_view bruto = valor.text().get();
    // A formula that evaluates to an empty text stores <v></v> with t="str".
    if (v.formula && (!valor || (bruto.empty() && t != "str"))) {
        v.formulaSemValor = true;
        return v;
    }
    if (t == "s") {
        size_t i = 0;
        const auto r = std::from_chars(bruto.data(), bruto.data() + bruto.size(), i);
        if (r.ec == std::errc() && i < sst.size()) v.texto = sst[i];
        else v.texto = "#REF";  // a broken index reads as a text, not as empty
        return v;
    }
    v.texto = bruto;
    if (t.empty() || t == "n") {
        double d = 0;
        const auto r = std::from_chars(bruto.data(), bruto.data() + bruto.size(), d);
        if (r.ec == std::errc() && r.ptr == bruto.data() + bruto.size() && !bruto.empty()) v.numero = d;
    }
    return v;
}

template <class F>
void ParaCadaCelula(const pugi::xml_node& row, int linha, bool normaliza, F f) {
    int anterior = 0;
    ParaCadaFilho(row, "c", [&](pugi::xml_node c) {
        const auto ref = LeRef(c.attribute("r").value());
        const int coluna = ref ? ref->first : anterior + 1;
        if (!ref && normaliza) {
            c.remove_attribute("r");
            c.prepend_attribute("r") = Ref(coluna, linha).c_str();
        }
        anterior = coluna;
        f(coluna, c);
    });
}

// ---- rows ----

// One row parsed on its own, its element `row`.
struct LinhaXml {
    pugi::xml_document doc;
    pugi::xml_node row;
};

void AnalisaLinha(LinhaXml& l, std::string_view xml, const std::string& arquivo, const std::string& parte) {
    const pugi::xml_parse_result r = l.doc.load_buffer(xml.data(), xml.size(), kLeituraFiel, pugi::encoding_utf8);
    if (!r)
        throw ErroArquivo(FalhaArquivo::Conteudo, arquivo,
                          arquivo + " is not a valid workbook: part " + parte + " is damaged (" + r.description() + ")");
    l.row = l.doc.document_element();
}

// The first cell of column `coluna` of a row.
pugi::xml_node CelulaDe(const pugi::xml_node& row, int linha, int coluna) {
    pugi::xml_node achada;
    ParaCadaCelula(row, linha, false, [&](int c, pugi::xml_node n) {
        if (c == coluna && !achada) achada = n;
    });
    return achada;
}

// ---- formulas ----

// Whether a row may hold a formula (an element <f> or <x:f>): rows that do
// not are handed on unparsed. A text that looks like one only costs a parse.
bool PodeTerFormula(std::string_view xml) {
    for (size_t p = xml.find('f'); p != std::string_view::npos; p = xml.find('f', p + 1)) {
        if (p == 0 || p + 1 >= xml.size() || (xml[p - 1] != '<' && xml[p - 1] != ':')) continue;
        const char d = xml[p + 1];
        if (d == '>' || d == '/' || d == ' ' || d == '\t' || d == '\r' || d == '\n') return true;
    }
    return false;
}

// A range of cells as an attribute "ref" gives it ("C2:D10", "C2").
struct Caixa {
    int c1, l1, c2, l2;
};
std::optional<Caixa> LeCaixa(std::string_view ref) {
    const size_t dp = ref.find(':');
    const auto a = LeRef(ref.substr(0, dp));
    const auto b = dp == std::string_view::npos ? a : LeRef(ref.substr(dp + 1));
    if (!a || !b) return std::nullopt;
    return Caixa{std::min(a->first, b->first), std::min(a->second, b->second), std::max(a->first, b->first),
                 std::max(a->second, b->second)};
}

[[noreturn]] void RecusaFormula(FalhaLeitura falha, const std::string& arquivo, const std::string& faixa) {
    if (falha == FalhaLeitura::MatrizCortada)
        throw ErroLeitura(falha,
                          arquivo + ": the array formula over " + faixa +
                              " covers cells of column C that the conversion writes and cells it does not; "
                              "writing column C would cut it. Nothing was written: move or clear that formula "
                              "and convert again",
                          {arquivo, faixa});
    throw ErroLeitura(falha,
                      arquivo + ": the shared formula over " + faixa +
                          " starts in a cell of column C that the conversion writes, and cannot be handed to its "
                          "cells that the conversion does not write. Nothing was written: open the workbook in a "
                          "spreadsheet program, save it there and convert it again, or move that formula out of "
                          "column C",
                      {arquivo, faixa});
}

// The groups of shared formulas (by "si") whose master was seen, and whether
// their values may depend on column C; beyond this many, a group counts as
// one that may.
constexpr size_t kMaximoGrupos = size_t{1} << 20;

// The cached values of a sheet's formulas that may depend on column C of
// the converted sheet, dropped as the rows stream by, so that no program
// shows a value computed from the old column.
class FormulasDaPlanilha {
public:
    explicit FormulasDaPlanilha(AlvoFormulas alvo) : alvo_(std::move(alvo)) {}

    // A cell at `coluna`; true when its value was dropped.
    bool Celula(pugi::xml_node c, int coluna) {
        const pugi::xml_node f = Filho(c, "f");
        if (!f) return false;
        const std::string_view t = f.attribute("t").value();
        bool depende = true;
        if (t == "shared") {
            if (f.attribute("ref")) {
                depende = Grupo(f, coluna);
            } else {
                // A group whose master was not seen (yet) may depend.
                const auto si = Indice(f);
                depende = !si || *si >= grupos_.size() || grupos_[*si] != 1;
            }
        } else if (t != "dataTable") {
            depende = DependeDaColuna(f.text().get(), alvo_);
        }
        if (!depende) return false;
        const pugi::xml_node v = Filho(c, "v");
        if (!v) return false;
        c.remove_child(v);
        ++removidos_;
        return true;
    }
    std::int64_t removidos() const { return removidos_; }

    // The master `f` of a shared formula, at `coluna`: whether the values of
    // its group may depend on column C, kept for the group's other cells.
    bool Grupo(const pugi::xml_node& f, int coluna) {
        const auto caixa = LeCaixa(f.attribute("ref").value());
        const bool depende = !caixa || DependeDaColuna(f.text().get(), alvo_, caixa->c1 - coluna, caixa->c2 - coluna);
        if (const auto si = Indice(f); si && *si < kMaximoGrupos) {
            if (grupos_.size() <= *si) grupos_.resize(*si + 1, 0);
            grupos_[*si] = depende ? 2 : 1;
        }
        return depende;
    }
    static std::optional<size_t> Indice(const pugi::xml_node& f) {
        const std::string_view s = f.attribute("si").value();
        size_t i = 0;
        const auto r = std::from_chars(s.data(), s.data() + s.size(), i);
        if (r.ec != std::errc() || r.ptr != s.data() + s.size() || s.empty()) return std::nullopt;
        return i;
    }

private:
    AlvoFormulas alvo_;
    std::vector<std::uint8_t> grupos_;  // 0 not seen, 1 independent of C, 2 may depend
    std::int64_t removidos_ = 0;
};

// A worksheet other than the converted one: only the cached values of its
// formulas that may depend on the converted sheet's column C go.
class FormulasDeOutraPlanilha : public VarreduraPlanilha {
public:
    FormulasDeOutraPlanilha(const std::string& arquivo, const std::string& parte, bool escreve, AlvoFormulas alvo)
        : VarreduraPlanilha(arquivo, parte, escreve), parte_(parte), formulas_(std::move(alvo)) {}
    std::int64_t removidos() const { return formulas_.removidos(); }

protected:
    void Linha(int numero, bool, std::string_view xml) override {
        if (!PodeTerFormula(xml)) return Escreve(xml);
        AnalisaLinha(linha_, xml, arquivo(), parte_);
        bool mudou = false;
        ParaCadaCelula(linha_.row, numero, false, [&](int coluna, pugi::xml_node c) { mudou |= formulas_.Celula(c, coluna); });
        if (!mudou) return Escreve(xml);
        struct Escritor : pugi::xml_writer {
            FormulasDeOutraPlanilha& e;
            explicit Escritor(FormulasDeOutraPlanilha& e) : e(e) {}
            void write(const void* dados, size_t n) override {
                e.Escreve(std::string_view(static_cast<const char*>(dados), n));
            }
        } w(*this);
        linha_.row.print(w, "", pugi::format_raw, pugi::encoding_utf8);
    }

private:
    std::string parte_;
    FormulasDaPlanilha formulas_;
    LinhaXml linha_;
};

// ---- reading ----

// The reading cells as the conversion takes them.
class LeitorCelulas {
public:
    LeitorCelulas(const std::vector<std::string>& sst, std::vector<bool> percentuais, bool recalcula)
        : sst_(sst), percentuais_(std::move(percentuais)), recalcula_(recalcula) {}

    Valor Leitura(const pugi::xml_node& c, int coluna) const {
        Valor v = ValorXlsx(c, sst_);
        // A writer that does not calculate (xlsxwriter, pandas) stores 0 for
        // every formula and asks for the recalculation it did not make. A
        // calculated 0 in such a file is refused with them: a reading of
        // 0 °C or 0 % is far rarer than a workbook from such a writer.
        if (recalcula_ && v.formula && v.numero && *v.numero == 0) {
            v.formulaSemValor = true;
            v.numero.reset();
        }
        if (coluna == 2 && v.numero) {
            const unsigned s = c.attribute("s").as_uint();
            v.percentual = s < percentuais_.size() && percentuais_[s];
        }
        return v;
    }
    // The reading of a row the readings took, as PassoLeitura took it.
    void Le(const pugi::xml_node& row, int numero, double& tbs, double& ur) const {
        tbs = NumeroDe(Leitura(CelulaDe(row, numero, 1), 1), Ref(1, numero));
        const Valor b = Leitura(CelulaDe(row, numero, 2), 2);
        ur = NumeroDe(b, Ref(2, numero));
        if (b.percentual) ur *= 100;
    }

private:
    const std::vector<std::string>& sst_;
    std::vector<bool> percentuais_;
    bool recalcula_;
};

class LeituraPlanilha : public VarreduraPlanilha {
public:
    // `aoLer`, when given, takes each reading's row and values, which are
    // then not kept in `r`.
    LeituraPlanilha(const std::string& arquivo, const Partes& partes, const std::vector<std::string>& sst,
                    std::vector<bool> percentuais, Leituras& r,
                    std::function<void(int, double, double)> aoLer = {})
        : VarreduraPlanilha(arquivo, partes.planilha, false), parte_(partes.planilha),
          leitor_(sst, std::move(percentuais), partes.recalculaAoAbrir), r_(r), aoLer_(std::move(aoLer)) {}

    // After the last row: a row the list reached but the sheet does not have
    // is an empty one.
    void Conclui() {
        // An empty row holds no reading: nothing for `aoLer`.
        if (!acabou_) PassoLeitura(r_, arquivo(), proxima_, [](int) { return Valor{}; });
        acabou_ = true;
    }

protected:
    void Linha(int numero, bool, std::string_view xml) override {
        if (numero < proxima_) return;
        if (numero > proxima_ && !acabou_) Conclui();
        AnalisaLinha(linha_, xml, arquivo(), parte_);
        const auto celula = [&](int coluna) { return leitor_.Leitura(CelulaDe(linha_.row, numero, coluna), coluna); };
        // Past the end only whether the row holds data, for the message:
        // one row at a time, as the list itself.
        bool lida;
        if (acabou_) {
            if (Ocupada(celula(1)) || Ocupada(celula(2))) AnotaDados(r_, numero);
            return;
        } else if (aoLer_) {
            lida = PassoLeitura(r_, arquivo(), numero, celula,
                                [&](Leituras&, int linha, double tbs, double ur) { aoLer_(linha, tbs, ur); });
        } else {
            lida = PassoLeitura(r_, arquivo(), numero, celula);
        }
        if (lida) ++proxima_;
        else acabou_ = true;
    }

private:
    std::string parte_;
    LeitorCelulas leitor_;
    Leituras& r_;
    std::function<void(int, double, double)> aoLer_;
    LinhaXml linha_;
    int proxima_ = 2;
    bool acabou_ = false;
};

void Varre(const Pacote& p, const std::string& parte, VarreduraPlanilha& v) {
    ParteEmFluxo f(p, parte, kLimitePlanilha);
    std::unique_ptr<char[]> bloco(new char[kBloco]);
    while (const size_t n = f.Le(bloco.get(), kBloco)) v.Alimenta(std::string_view(bloco.get(), n));
    v.Termina();
}

// ---- the edit ----

// Column C as the conversion writes it, row by row: the heading, then each
// reading's wet bulb (nothing for a skipped reading, an emptied cell for one
// left without a wet bulb).
class EscritasEmOrdem {
public:
    enum class Tipo { Texto, Numero, Limpa };
    struct Escrita {
        int linha;
        Tipo tipo;
        double tbu;
    };

    // `tbu` the readings' wet bulbs, or empty: then each Numero's `tbu` is
    // NaN, to be computed from its row.
    EscritasEmOrdem(const Leituras& l, const std::vector<double>& tbu, const std::vector<int>& semTBU)
        : quantas_(l.quantas), zero_(l.linhasZero), tbu_(tbu), semTBU_(semTBU) {
        Procura();
    }
    bool Ha() const { return atual_.linha > 0; }
    const Escrita& Atual() const { return atual_; }
    void Avanca() {
        if (atual_.linha > 1) ++i_;
        Procura();
    }
    // The last row that gets a value (the heading's, when no other).
    int UltimaComValor() const {
        for (std::int64_t i = quantas_; i-- > 0;) {
            const int linha = static_cast<int>(i) + 2;
            if (!SemTBU(semTBU_, linha) && !std::binary_search(zero_.begin(), zero_.end(), linha)) return linha;
        }
        return 1;
    }

private:
    void Procura() {
        if (!cabecalho_) {
            cabecalho_ = true;
            atual_ = {1, Tipo::Texto, 0};
            return;
        }
        for (; i_ < quantas_; ++i_) {
            const int linha = static_cast<int>(i_) + 2;
            while (s_ < semTBU_.size() && semTBU_[s_] < linha) ++s_;
            if (s_ < semTBU_.size() && semTBU_[s_] == linha) {
                atual_ = {linha, Tipo::Limpa, 0};
                return;
            }
            while (z_ < zero_.size() && zero_[z_] < linha) ++z_;
            if (!(z_ < zero_.size() && zero_[z_] == linha)) {
                atual_ = {linha, Tipo::Numero, tbu_.empty() ? NAN : tbu_[static_cast<size_t>(i_)]};
                return;
            }
        }
        atual_ = {0, Tipo::Limpa, 0};
    }

    std::int64_t quantas_;
    const std::vector<int>& zero_;
    const std::vector<double>& tbu_;
    const std::vector<int>& semTBU_;
    std::int64_t i_ = 0;
    size_t s_ = 0, z_ = 0;
    bool cabecalho_ = false;
    Escrita atual_{0, Tipo::Limpa, 0};
};

void AtualizaSpans(pugi::xml_node row) {
    pugi::xml_attribute a = row.attribute("spans");
    if (!a) return;
    int i = 0, f = 0;
    const std::string_view s = a.value();
    const size_t dp = s.find(':');
    if (dp != std::string_view::npos &&
        std::from_chars(s.data(), s.data() + dp, i).ptr == s.data() + dp &&
        std::from_chars(s.data() + dp + 1, s.data() + s.size(), f).ptr == s.data() + s.size()) {
        a.set_value((std::to_string(std::min(i, kColunaTBU)) + ":" + std::to_string(std::max(f, kColunaTBU))).c_str());
    } else {
        row.remove_attribute(a);
    }
}

// The wet bulbs computed as their rows are written, where no list of them
// is held, and handed on with their readings.
struct CalculoNaEscrita {
    const LeitorCelulas& leitor;
    const FuncoesAr& f;
    double Patm;
    SistemaUnidades unidades;  // of the dry bulbs read and the wet bulbs
    const std::vector<int>& urFora;  // readings without a wet bulb for their humidity
    const std::function<void(const LeituraPasta&)>& escrita;
};

// The edit of the first worksheet as it streams by: cells of column C set,
// rows and cells kept in the order the format requires, and no formula
// around them broken or left with a value computed from the old column.
// Without `escreve`, it only looks: for formulas that the edit would
// replace, for values it would drop, and for what it must refuse.
class EdicaoPlanilha : public VarreduraPlanilha {
public:
    EdicaoPlanilha(const std::string& arquivo, const std::string& parte, bool escreve, const Leituras& l,
                   const std::vector<double>& tbu, const std::vector<int>& semTBU,
                   const std::vector<std::string>* sstVerificacao, AlvoFormulas alvo, std::string cabecalho,
                   const Andamento* andamento = nullptr, const CalculoNaEscrita* calculo = nullptr)
        : VarreduraPlanilha(arquivo, parte, escreve), parte_(parte), escritas_(l, tbu, semTBU),
          sst_(sstVerificacao), maiorLinha_(escritas_.UltimaComValor()), andamento_(andamento),
          cabecalho_(std::move(cabecalho)),
          total_(l.quantas), formulas_(std::move(alvo)), ultimaEscrita_(static_cast<int>(l.quantas) + 1),
          calculo_(escreve ? calculo : nullptr) {
        for (const int linha : l.linhasZero)
            if (!SemTBU(semTBU, linha)) puladas_.push_back(linha);
    }

    bool formulaRemovida() const { return formulaRemovida_; }
    std::int64_t valoresRemovidos() const { return formulas_.removidos(); }

protected:
    void Linha(int numero, bool implicita, std::string_view xml) override {
        // Thrown from here, a cancel fails the package's write: the file stays.
        if (andamento_ && ++linhas_ % kPassoAndamento == 0) andamento_->Passo(std::min<std::int64_t>(numero, total_), total_);
        while (escritas_.Ha() && escritas_.Atual().linha < numero) {
            NovaLinha(escritas_.Atual());
            escritas_.Avanca();
        }
        std::erase_if(repasses_, [&](const Repasse& r) {
            if (r.caixa.l2 >= numero) return false;
            bytesRepasses_ -= r.texto.size();
            return true;
        });
        if (escritas_.Ha() && escritas_.Atual().linha == numero) {
            Edita(numero, implicita, xml, escritas_.Atual());
            escritas_.Avanca();
            return;
        }
        if (calculo_ && numero >= 2 && numero <= ultimaEscrita_ &&
            std::binary_search(puladas_.begin(), puladas_.end(), numero)) {
            // A skipped reading: heard all the same, its row left as it is.
            AnalisaLinha(linha_, xml, arquivo(), parte_);
            LeituraPasta lp{numero, 0, 0, 0, LeituraPasta::Desfecho::Pulada};
            calculo_->leitor.Le(linha_.row, numero, lp.TBS, lp.UR);
            if (calculo_->escrita) calculo_->escrita(lp);
        }
        const bool formulas = PodeTerFormula(xml);
        if (!formulas && !(implicita && escreve())) return Escreve(xml);
        AnalisaLinha(linha_, xml, arquivo(), parte_);
        bool mudou = formulas && Formulas(numero, false);
        if (implicita && escreve()) {
            // Its number written into it, since rows may be added before it.
            NumeraLinha(numero);
            mudou = true;
        }
        if (mudou) Serializa();
        else Escreve(xml);
    }

    void FimDosDados() override {
        if (andamento_) andamento_->Verifica();
        for (; escritas_.Ha(); escritas_.Avanca()) NovaLinha(escritas_.Atual());
    }

    // The used range it records widened to the cells written.
    void Dimensao(std::string_view tag) override {
        std::string_view ref;
        if (!ValorDoAtributo(tag, "ref", ref)) return Escreve(tag);
        const size_t dp = ref.find(':');
        const auto a = LeRef(ref.substr(0, dp));
        const auto b = dp == std::string_view::npos ? a : LeRef(ref.substr(dp + 1));
        if (!a || !b) return Escreve(tag);
        const std::string novo = Ref(std::min(a->first, kColunaTBU), std::min(a->second, 1)) + ":" +
                                 Ref(std::max(b->first, kColunaTBU), std::max(b->second, maiorLinha_));
        Escreve(tag.substr(0, static_cast<size_t>(ref.data() - tag.data())));
        Escreve(novo);
        Escreve(tag.substr(static_cast<size_t>(ref.data() + ref.size() - tag.data())));
    }

private:
    using Tipo = EscritasEmOrdem::Tipo;

    // A shared formula whose master is a C cell the conversion writes: the
    // master's role goes to the first cell of the group left out.
    struct Repasse {
        size_t si;
        std::string texto, faixa;
        int coluna, linha;  // the old master
        Caixa caixa;        // the group's range; from the new master on, once handed
        bool passado = false;
    };
    // What the pending hand-overs may hold: far beyond any real workbook's.
    static constexpr size_t kLimiteRepasses = size_t{16} << 20;

    // Whether the conversion writes the C cell of `linha`.
    bool EscreveC(int linha) const {
        return linha == 1 || (linha >= 2 && linha <= ultimaEscrita_ &&
                              !std::binary_search(puladas_.begin(), puladas_.end(), linha));
    }
    // How many C cells of rows l1..l2 the conversion writes.
    std::int64_t EscritasEntre(int l1, int l2) const {
        const int de = std::max(l1, 1), ate = std::min(l2, ultimaEscrita_);
        if (de > ate) return 0;
        const auto p = std::lower_bound(puladas_.begin(), puladas_.end(), de);
        const auto q = std::upper_bound(puladas_.begin(), puladas_.end(), ate);
        return std::int64_t{ate} - de + 1 - (q - p);
    }

    // An array formula is one block: either column C writes all of it or
    // none of it.
    void VerificaMatriz(const pugi::xml_node& f) const {
        const auto caixa = LeCaixa(f.attribute("ref").value());
        if (!caixa || caixa->c1 > kColunaTBU || caixa->c2 < kColunaTBU) return;
        const std::int64_t escritas = EscritasEntre(caixa->l1, caixa->l2);
        if (escritas == 0) return;
        if (caixa->c1 == kColunaTBU && caixa->c2 == kColunaTBU && escritas == std::int64_t{caixa->l2} - caixa->l1 + 1)
            return;
        RecusaFormula(FalhaLeitura::MatrizCortada, arquivo(), f.attribute("ref").value());
    }

    // The master of a shared formula in the C cell of `linha`, about to be
    // written over.
    void RegistraRepasse(const pugi::xml_node& f, int linha) {
        const std::string faixa = f.attribute("ref").value();
        const auto caixa = LeCaixa(faixa);
        const auto si = FormulasDaPlanilha::Indice(f);
        if (!caixa || !si) RecusaFormula(FalhaLeitura::CompartilhadaCortada, arquivo(), faixa);
        const std::int64_t celulas = (std::int64_t{caixa->c2} - caixa->c1 + 1) * (std::int64_t{caixa->l2} - caixa->l1 + 1);
        const std::int64_t escritas = caixa->c1 <= kColunaTBU && caixa->c2 >= kColunaTBU ? EscritasEntre(caixa->l1, caixa->l2) : 0;
        if (celulas == escritas) return;  // every cell of it written: nothing left to keep
        // The cells left out must follow the new master, as a range's cells
        // follow its first: the master at the range's start, and, when the
        // range goes beyond column C, every C cell of it written.
        if (caixa->c1 != kColunaTBU || caixa->l1 != linha ||
            (caixa->c2 > kColunaTBU && escritas != std::int64_t{caixa->l2} - caixa->l1 + 1) ||
            bytesRepasses_ + std::strlen(f.text().get()) > kLimiteRepasses)
            RecusaFormula(FalhaLeitura::CompartilhadaCortada, arquivo(), faixa);
        Repasse r{*si, f.text().get(), faixa, kColunaTBU, linha, *caixa};
        bytesRepasses_ += r.texto.size();
        repasses_.push_back(std::move(r));
    }

    // A cell of a shared formula that the conversion leaves: the new master
    // of its group, when that group's master is being written over.
    bool Repassa(pugi::xml_node f, int coluna, int linha) {
        if (f.attribute("ref")) return false;
        const auto si = FormulasDaPlanilha::Indice(f);
        if (!si) return false;
        for (Repasse& r : repasses_) {
            if (r.si != *si) continue;
            const bool fora = coluna < r.caixa.c1 || coluna > r.caixa.c2 || linha < r.caixa.l1;
            if (r.passado) {
                // Every later cell of the group within the new master's range.
                if (fora) RecusaFormula(FalhaLeitura::CompartilhadaCortada, arquivo(), r.faixa);
                return false;
            }
            if (fora) continue;
            const auto texto = MoveFormula(r.texto, linha - r.linha, coluna - r.coluna);
            if (!texto) RecusaFormula(FalhaLeitura::CompartilhadaCortada, arquivo(), r.faixa);
            r.caixa.c1 = coluna;
            r.caixa.l1 = linha;
            r.passado = true;
            const std::string faixa = Ref(r.caixa.c1, r.caixa.l1) + ":" + Ref(r.caixa.c2, r.caixa.l2);
            f.remove_attribute("ref");
            pugi::xml_attribute t = f.attribute("t");
            (t ? f.insert_attribute_after("ref", t) : f.append_attribute("ref")) = faixa.c_str();
            while (f.first_child()) f.remove_child(f.first_child());
            f.text() = texto->c_str();
            return true;
        }
        return false;
    }

    // The formulas of the parsed row: array formulas that the written cells
    // would cut refused, shared formulas handed on, stale values dropped.
    // `comC`: the row's C cell is written, and left alone here.
    bool Formulas(int numero, bool comC) {
        bool mudou = false;
        ParaCadaCelula(linha_.row, numero, false, [&](int coluna, pugi::xml_node c) {
            if (comC && coluna == kColunaTBU) return;
            const pugi::xml_node f = Filho(c, "f");
            if (!f) return;
            const std::string_view t = f.attribute("t").value();
            if (t == "array") VerificaMatriz(f);
            if (t == "shared") mudou |= Repassa(f, coluna, numero);
            mudou |= formulas_.Celula(c, coluna);
        });
        return mudou;
    }

    void NumeraLinha(int numero) {
        linha_.row.remove_attribute("r");
        linha_.row.prepend_attribute("r") = numero;
    }

    void Serializa() {
        struct Escritor : pugi::xml_writer {
            EdicaoPlanilha& e;
            explicit Escritor(EdicaoPlanilha& e) : e(e) {}
            void write(const void* dados, size_t n) override {
                e.Escreve(std::string_view(static_cast<const char*>(dados), n));
            }
        } w(*this);
        linha_.row.print(w, "", pugi::format_raw, pugi::encoding_utf8);
    }

    // A row the sheet does not have, holding only its C cell.
    void NovaLinha(const EscritasEmOrdem::Escrita& e) {
        if (e.tipo == Tipo::Limpa || !escreve()) return;
        // Every reading's row is in the sheet: only the heading's may be new.
        if (e.tipo == Tipo::Numero && std::isnan(e.tbu))
            throw ErroArquivo(FalhaArquivo::Conteudo, arquivo(), arquivo() + " changed while it was converted");
        const std::string& p = prefixo();
        const std::string linha = std::to_string(e.linha);
        std::string s = "<" + p + "row r=\"" + linha + "\"><" + p + "c r=\"" + Ref(kColunaTBU, e.linha) + "\"";
        if (e.tipo == Tipo::Texto)
            s += " t=\"inlineStr\"><" + p + "is><" + p + "t>" + cabecalho_ + "</" + p + "t></" + p + "is>";
        else
            s += "><" + p + "v>" + TextoNumero(e.tbu) + "</" + p + "v>";
        s += "</" + p + "c></" + p + "row>";
        Escreve(s);
    }

    void Edita(int numero, bool implicita, std::string_view xml, const EscritasEmOrdem::Escrita& e) {
        AnalisaLinha(linha_, xml, arquivo(), parte_);
        pugi::xml_node row = linha_.row;
        double tbu = e.tbu;
        if (calculo_ && numero >= 2) {
            // The reading read from its row before anything of it changes;
            // the wet bulb as the reading pass computed it.
            using Desfecho = LeituraPasta::Desfecho;
            LeituraPasta lp{numero, 0, 0, 0, Desfecho::SemEstado};
            calculo_->leitor.Le(row, numero, lp.TBS, lp.UR);
            if (e.tipo == Tipo::Numero) {
                lp.desfecho = CalculaUma(calculo_->f, lp.TBS, lp.UR, calculo_->Patm, lp.TBU, calculo_->unidades);
                if (lp.desfecho != Desfecho::Convertida)
                    throw ErroArquivo(FalhaArquivo::Conteudo, arquivo(), arquivo() + " changed while it was converted");
                tbu = lp.TBU;
            } else if (std::binary_search(calculo_->urFora.begin(), calculo_->urFora.end(), numero)) {
                lp.desfecho = Desfecho::URForaDaFaixa;
            }
            if (calculo_->escrita) calculo_->escrita(lp);
        }
        if (implicita) NumeraLinha(numero);
        pugi::xml_node c, depois;
        ParaCadaCelula(row, numero, escreve(), [&](int coluna, pugi::xml_node n) {
            if (coluna == kColunaTBU && !c) c = n;
            if (coluna > kColunaTBU && !depois) depois = n;
        });
        if (sst_) {
            const Valor v = ValorXlsx(c, *sst_);
            if (!DeConversao(v, numero)) RecusaColunaOcupada(arquivo(), numero, Conteudo(v));
        }
        if (const pugi::xml_node f = c ? Filho(c, "f") : pugi::xml_node()) {
            formulaRemovida_ = true;
            const std::string_view t = f.attribute("t").value();
            if (t == "array") VerificaMatriz(f);
            if (t == "shared" && f.attribute("ref")) {
                // Its group's other cells still read it: what their values
                // depend on is the master's.
                formulas_.Grupo(f, kColunaTBU);
                RegistraRepasse(f, numero);
            }
        }
        Formulas(numero, true);
        if (!escreve()) return;
        if (e.tipo != Tipo::Limpa) AtualizaSpans(row);
        if (c) {
            while (c.first_child()) c.remove_child(c.first_child());
            for (const char* a : {"t", "cm", "vm", "ph"}) c.remove_attribute(a);
        } else if (e.tipo != Tipo::Limpa) {
            const std::string nome = prefixo() + "c";
            c = depois ? row.insert_child_before(nome.c_str(), depois) : row.append_child(nome.c_str());
            c.append_attribute("r") = Ref(kColunaTBU, numero).c_str();
        }
        if (e.tipo == Tipo::Texto) {
            c.append_attribute("t") = "inlineStr";
            c.append_child((prefixo() + "is").c_str()).append_child((prefixo() + "t").c_str()).text() = cabecalho_.c_str();
        } else if (e.tipo == Tipo::Numero) {
            c.append_child((prefixo() + "v").c_str()).text() = TextoNumero(tbu).c_str();
        }
        Serializa();
    }

    std::string parte_;
    EscritasEmOrdem escritas_;
    const std::vector<std::string>* sst_;
    int maiorLinha_;
    const Andamento* andamento_;
    std::string cabecalho_;  // C1's text
    std::int64_t total_, linhas_ = 0;
    LinhaXml linha_;
    bool formulaRemovida_ = false;
    FormulasDaPlanilha formulas_;
    // The C cells written: rows 1 to `ultimaEscrita_`, but for the skipped
    // readings (ascending).
    int ultimaEscrita_;
    std::vector<int> puladas_;
    std::vector<Repasse> repasses_;
    size_t bytesRepasses_ = 0;
    const CalculoNaEscrita* calculo_;
};

// The new sheet as libzip asks for it while it writes the package: the old
// sheet inflated from a second, read-only handle and edited as it arrives.
// A failure (a damaged sheet, a refusal to overwrite column C) is kept and
// ends the write, which then leaves the file as it was.
class FonteEdicao {
public:
    FonteEdicao(const Pacote& leitura, std::string parte, VarreduraPlanilha& ed, zip_uint64_t tamanho)
        : leitura_(leitura), parte_(std::move(parte)), ed_(ed), tamanho_(tamanho) {
        zip_error_init(&erro_);
    }
    ~FonteEdicao() { zip_error_fini(&erro_); }
    FonteEdicao(const FonteEdicao&) = delete;
    FonteEdicao& operator=(const FonteEdicao&) = delete;

    static zip_int64_t Comando(void* ud, void* dados, zip_uint64_t n, zip_source_cmd_t cmd) {
        return static_cast<FonteEdicao*>(ud)->Executa(dados, n, cmd);
    }
    const std::exception_ptr& falha() const { return falha_; }

private:
    zip_int64_t Executa(void* dados, zip_uint64_t n, zip_source_cmd_t cmd) {
        try {
            switch (cmd) {
                case ZIP_SOURCE_SUPPORTS:
                    return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE,
                                                          ZIP_SOURCE_STAT, ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE,
                                                          ZIP_SOURCE_SUPPORTS, static_cast<zip_source_cmd_t>(-1));
                case ZIP_SOURCE_OPEN:
                    fluxo_ = std::make_unique<ParteEmFluxo>(leitura_, parte_, kLimitePlanilha);
                    bloco_.reset(new char[kBloco]);
                    entregues_ = 0;
                    escritos_ = 0;
                    return 0;
                case ZIP_SOURCE_READ: return Le(static_cast<char*>(dados), n);
                case ZIP_SOURCE_CLOSE: fluxo_.reset(); return 0;
                case ZIP_SOURCE_STAT: {
                    if (n < sizeof(zip_stat_t)) return Falha(ZIP_ER_INVAL);
                    auto* z = static_cast<zip_stat_t*>(dados);
                    zip_stat_init(z);
                    // A hint of the size, so that libzip does not write the
                    // sheet as ZIP64, which some readers refuse.
                    z->size = tamanho_;
                    z->mtime = std::time(nullptr);
                    z->valid |= ZIP_STAT_SIZE | ZIP_STAT_MTIME;
                    return sizeof(zip_stat_t);
                }
                case ZIP_SOURCE_ERROR: return zip_error_to_data(&erro_, dados, n);
                case ZIP_SOURCE_FREE: return 0;
                default: return Falha(ZIP_ER_OPNOTSUPP);
            }
        } catch (...) {
            falha_ = std::current_exception();
            return Falha(ZIP_ER_INTERNAL);
        }
    }

    zip_int64_t Le(char* dados, zip_uint64_t n) {
        // Only as much as one piece of the old sheet gives: libzip may ask
        // for far more at once, and short reads are its normal case.
        std::string& s = ed_.saida();
        while (s.size() == entregues_ && !fim_) {
            if (const size_t lidos = fluxo_->Le(bloco_.get(), kBloco)) {
                ed_.Alimenta(std::string_view(bloco_.get(), lidos));
            } else {
                ed_.Termina();
                fim_ = true;
            }
        }
        const size_t k = std::min<size_t>(n, s.size() - entregues_);
        // Beyond the bound the next reading applies, the file would no longer
        // convert: refused here, before anything replaces it.
        if ((escritos_ += k) > kLimitePlanilha)
            throw ErroLeitura(FalhaLeitura::PlanilhaExcessiva,
                              leitura_.arquivo() + " is not converted: its first worksheet would grow beyond " +
                                  EmMiB(kLimitePlanilha) +
                                  ", more than the program reads as a workbook of readings; the file is left as it was",
                              {leitura_.arquivo(), EmMiB(kLimitePlanilha)});
        std::copy_n(s.data() + entregues_, k, dados);
        entregues_ += k;
        if (entregues_ == s.size()) {
            s.clear();
            entregues_ = 0;
        }
        return static_cast<zip_int64_t>(k);
    }

    zip_int64_t Falha(int codigo) {
        zip_error_set(&erro_, codigo, 0);
        return -1;
    }

    const Pacote& leitura_;
    std::string parte_;
    VarreduraPlanilha& ed_;
    zip_uint64_t tamanho_;
    zip_error_t erro_;
    std::unique_ptr<ParteEmFluxo> fluxo_;
    std::unique_ptr<char[]> bloco_;
    size_t entregues_ = 0;
    zip_uint64_t escritos_ = 0;
    bool fim_ = false;
    std::exception_ptr falha_;
};

// Deflated at zlib's fastest level: the sheet is most of the package, and
// level 9 costs several times the time for a few percent. libzip keeps the
// level only when the method changes, so the entry is given the default
// method (deflate) at that level.
constexpr zip_uint32_t kNivelCompressao = 1;

void SubstituiPorFonte(Pacote& p, const std::string& parte, FonteEdicao& fonte) {
    const auto i = p.Indice(parte);
    zip_error_t ze;
    zip_error_init(&ze);
    zip_source_t* s = zip_source_function(p.zip(), &FonteEdicao::Comando, &fonte);
    zip_error_fini(&ze);
    if (!s || !i || zip_file_replace(p.zip(), *i, s, 0) != 0 ||
        zip_set_file_compression(p.zip(), *i, ZIP_CM_DEFAULT, kNivelCompressao) != 0) {
        if (s) zip_source_free(s);
        throw ErroArquivo(FalhaArquivo::Escrita, p.arquivo(), "Cannot update " + p.arquivo() + ": " + zip_strerror(p.zip()));
    }
}

// Defined names whose definition may refer to column C of the converted
// sheet, directly or through another such name (upper case).
std::set<std::string> NomesQueDependem(const Partes& partes) {
    std::vector<std::pair<std::string, std::string>> definicoes;
    ParaCadaFilho(Filho(partes.wb.doc.document_element(), "definedNames"), "definedName", [&](pugi::xml_node n) {
        definicoes.emplace_back(Maiusculas(n.attribute("name").value()), n.text().get());
    });
    std::set<std::string> nomes;
    const AlvoFormulas alvo{partes.nomePlanilha, kColunaTBU, true, &nomes};
    for (bool mais = true; mais;) {
        mais = false;
        for (const auto& [nome, texto] : definicoes)
            if (!nomes.count(nome) && DependeDaColuna(texto, alvo)) mais = nomes.insert(nome).second;
    }
    return nomes;
}

// The element before which <calcPr> goes when it is added: the first of
// those the format places after it, or none (then at the end).
pugi::xml_node DepoisDoCalcPr(const pugi::xml_node& raiz) {
    for (pugi::xml_node c = raiz.first_child(); c; c = c.next_sibling()) {
        if (c.type() != pugi::node_element) continue;
        for (const char* n : {"oleSize", "customWorkbookViews", "pivotCaches", "smartTagPr", "smartTagTypes",
                              "webPublishing", "fileRecoveryPr", "webPublishObjects", "extLst"})
            if (Local(c.name()) == n) return c;
    }
    return {};
}

// <calcPr fullCalcOnLoad="1"/>: added where the format places it (after the
// defined names, before what follows them), or its attribute set.
void RecalculaAoAbrir(Xml& wb) {
    pugi::xml_node raiz = wb.doc.document_element();
    pugi::xml_node calc = Filho(raiz, "calcPr");
    if (!calc) {
        const std::string nome = Prefixo(raiz) + "calcPr";
        const pugi::xml_node depois = DepoisDoCalcPr(raiz);
        calc = depois ? raiz.insert_child_before(nome.c_str(), depois) : raiz.append_child(nome.c_str());
    }
    pugi::xml_attribute a = calc.attribute("fullCalcOnLoad");
    (a ? a : calc.append_attribute("fullCalcOnLoad")) = "1";
}

// The same as a change of the part's own bytes, so that nothing else of it
// changes (its spacing, quotes, declaration); nullopt where the bytes cannot
// be edited so (not UTF-8, an unexpected shape): then the part is written
// again from its tree.
std::optional<std::string> RecalculaAoAbrirNoTexto(const std::string& bruto) {
    pugi::xml_document doc;
    if (!doc.load_buffer(bruto.data(), bruto.size(), pugi::parse_default, pugi::encoding_utf8)) return std::nullopt;
    const pugi::xml_node raiz = doc.document_element();
    if (!raiz) return std::nullopt;
    // offset_debug() is where the element's name starts, just past its "<".
    const auto inicio = [&](const pugi::xml_node& n) -> std::optional<size_t> {
        const std::ptrdiff_t o = n.offset_debug();
        if (o < 1 || static_cast<size_t>(o) >= bruto.size() || bruto[static_cast<size_t>(o) - 1] != '<' ||
            bruto.compare(static_cast<size_t>(o), std::strlen(n.name()), n.name()) != 0)
            return std::nullopt;
        return static_cast<size_t>(o);
    };
    if (const pugi::xml_node calc = Filho(raiz, "calcPr")) {
        const auto o = inicio(calc);
        if (!o) return std::nullopt;
        // The start tag's end, quotes respected.
        size_t fim = *o;
        for (char aspa = 0; fim < bruto.size(); ++fim) {
            const char c = bruto[fim];
            if (aspa) { if (c == aspa) aspa = 0; }
            else if (c == '"' || c == '\'') aspa = c;
            else if (c == '>') break;
        }
        if (fim >= bruto.size()) return std::nullopt;
        std::string r = bruto;
        if (calc.attribute("fullCalcOnLoad")) {
            // name = "value": the value between its quotes becomes 1.
            size_t i = *o + std::strlen(calc.name());
            for (;;) {
                i = r.find("fullCalcOnLoad", i);
                if (i == std::string::npos || i >= fim) return std::nullopt;
                const bool inicioDeNome = std::isspace(static_cast<unsigned char>(r[i - 1]));
                size_t j = i + 14;
                while (j < fim && std::isspace(static_cast<unsigned char>(r[j]))) ++j;
                if (inicioDeNome && j < fim && r[j] == '=') {
                    ++j;
                    while (j < fim && std::isspace(static_cast<unsigned char>(r[j]))) ++j;
                    const size_t fecha = j < fim ? r.find(r[j], j + 1) : std::string::npos;
                    if (fecha == std::string::npos || fecha > fim) return std::nullopt;
                    return r.replace(j + 1, fecha - j - 1, "1");
                }
                i += 14;
            }
        }
        // After its other attributes, before "/>" or ">".
        return r.insert(fim > *o && r[fim - 1] == '/' ? fim - 1 : fim, " fullCalcOnLoad=\"1\"");
    }
    const std::string elemento = "<" + Prefixo(raiz) + "calcPr fullCalcOnLoad=\"1\"/>";
    if (const pugi::xml_node depois = DepoisDoCalcPr(raiz)) {
        const auto o = inicio(depois);
        if (!o) return std::nullopt;
        return std::string(bruto).insert(*o - 1, elemento);
    }
    const size_t fecha = bruto.rfind("</" + std::string(raiz.name()));
    if (fecha == std::string::npos) return std::nullopt;
    return std::string(bruto).insert(fecha, elemento);
}

}  // namespace

Leituras LeXlsx(const std::string& arquivo) {
    Pacote p(arquivo, false);
    const Partes partes = LocalizaPartes(p);
    const std::vector<std::string> sst = LeSharedStrings(p, partes);
    Leituras r;
    LeituraPlanilha leitura(arquivo, partes, sst, FormatosPercentuais(p, partes), r);
    Varre(p, partes.planilha, leitura);
    leitura.Conclui();
    return r;
}

Leituras LeResumoXlsx(const std::string& arquivo, const CalculoPasta& calculo,
                      const std::function<void(const LeituraPasta&)>& lida, std::vector<int>& semTBU,
                      std::vector<int>& urFora, const Andamento* andamento) {
    using Desfecho = LeituraPasta::Desfecho;
    Pacote p(arquivo, false);
    const Partes partes = LocalizaPartes(p);
    const std::vector<std::string> sst = LeSharedStrings(p, partes);
    const FuncoesAr& f = FuncoesDe(calculo.modelo);
    semTBU.clear();
    urFora.clear();
    Leituras r;
    LeituraPlanilha leitura(arquivo, partes, sst, FormatosPercentuais(p, partes), r,
                            [&](int linha, double tbs, double ur) {
                                if (andamento && r.quantas % kPassoAndamento == 0) andamento->Passo(r.quantas, 0);
                                LeituraPasta lp{linha, tbs, ur, 0, Desfecho::Convertida};
                                lp.desfecho = CalculaUma(f, tbs, ur, calculo.Patm, lp.TBU, calculo.unidades);
                                if (lp.desfecho == Desfecho::SemEstado || lp.desfecho == Desfecho::URForaDaFaixa)
                                    semTBU.push_back(linha);
                                if (lp.desfecho == Desfecho::URForaDaFaixa) urFora.push_back(linha);
                                if (lida) lida(lp);
                            });
    Varre(p, partes.planilha, leitura);
    leitura.Conclui();
    return r;
}

void EscreveXlsx(const std::string& arquivo, const Leituras& l, const std::vector<double>& tbu,
                 const std::vector<int>& semTBU, bool sobrescrever, const Andamento* andamento,
                 std::string_view cabecalho, const CalculoPasta* calculo) {
    Pacote p(arquivo, true);
    Partes partes = LocalizaPartes(p);
    // The sheets are read from a handle of their own while `p` writes.
    const Pacote leitura(arquivo, false);
    const std::vector<std::string> sst =
        sobrescrever && !calculo ? std::vector<std::string>() : LeSharedStrings(p, partes);
    const bool temCadeia = !partes.calcChain.empty() && p.Indice(partes.calcChain) &&
                           partes.calcChain != partes.planilha && partes.calcChain != partes.workbook;
    const std::set<std::string> nomes = NomesQueDependem(partes);
    const AlvoFormulas alvo{partes.nomePlanilha, kColunaTBU, true, &nomes};
    // A first pass finds what the edit must refuse before anything is
    // written, whether a formula in column C is replaced (the calculation
    // chain must then go in the same write) and whether a formula's value
    // is dropped (the workbook must then be recalculated when opened).
    EdicaoPlanilha prova(arquivo, partes.planilha, false, l, tbu, semTBU, sobrescrever ? nullptr : &sst, alvo,
                         std::string(cabecalho));
    Varre(leitura, partes.planilha, prova);
    const bool formulaRemovida = prova.formulaRemovida();
    bool recalcular = prova.valoresRemovidos() > 0;

    std::optional<LeitorCelulas> leitor;
    std::optional<CalculoNaEscrita> naEscrita;
    if (calculo) {
        leitor.emplace(sst, FormatosPercentuais(p, partes), partes.recalculaAoAbrir);
        naEscrita.emplace(CalculoNaEscrita{*leitor, FuncoesDe(calculo->modelo), calculo->Patm, calculo->unidades,
                                           *calculo->urFora, *calculo->escrita});
    }
    EdicaoPlanilha ed(arquivo, partes.planilha, true, l, tbu, semTBU, sobrescrever ? nullptr : &sst, alvo,
                      std::string(cabecalho), andamento, naEscrita ? &*naEscrita : nullptr);
    std::deque<FonteEdicao> fontes;
    const auto substitui = [&](const std::string& parte, VarreduraPlanilha& edicao) {
        zip_stat_t st;
        const auto i = leitura.Indice(parte);
        const zip_uint64_t tamanho =
            i && zip_stat_index(leitura.zip(), *i, 0, &st) == 0 && (st.valid & ZIP_STAT_SIZE) ? st.size : 0;
        SubstituiPorFonte(p, parte, fontes.emplace_back(leitura, parte, edicao, tamanho));
    };
    substitui(partes.planilha, ed);

    // The other worksheets' formulas that refer to the converted column: a
    // sheet that holds one is streamed through the same kind of edit, every
    // other one is copied as it is. A sheet that cannot be read through is
    // left as it is, and the workbook recalculated when opened.
    const AlvoFormulas alvoOutras{partes.nomePlanilha, kColunaTBU, false, &nomes};
    std::deque<FormulasDeOutraPlanilha> outras;
    std::vector<std::string> vistas = {partes.planilha, partes.workbook};
    for (const std::string& parte : partes.outrasPlanilhas) {
        if (std::any_of(vistas.begin(), vistas.end(), [&](const std::string& v) { return IguaisSemCaixa(v, parte); }) ||
            !leitura.Indice(parte))
            continue;
        vistas.push_back(parte);
        FormulasDeOutraPlanilha olhar(arquivo, parte, false, alvoOutras);
        try {
            Varre(leitura, parte, olhar);
        } catch (const ErroArquivo&) {
            recalcular = true;
            continue;
        }
        if (olhar.removidos() == 0) continue;
        recalcular = true;
        substitui(parte, outras.emplace_back(arquivo, parte, true, alvoOutras));
    }

    std::deque<std::string> novos;  // buffers the package reads when it is closed
    if (recalcular && !IguaisSemCaixa(partes.workbook, partes.planilha)) {
        std::optional<std::string> editado;
        if (partes.wb.codificacao == pugi::encoding_utf8)
            if (const auto bruto = p.Le(partes.workbook)) editado = RecalculaAoAbrirNoTexto(*bruto);
        if (!editado) {
            RecalculaAoAbrir(partes.wb);
            editado = Serializa(partes.wb);
        }
        p.Substitui(partes.workbook, novos.emplace_back(std::move(*editado)));
    }
    // A cell whose formula was replaced must leave the calculation chain too,
    // or Excel reports the file as damaged; without the chain it rebuilds one.
    // Only a part declared as a calculation chain goes: a relationship that
    // names any other part (the sheet, the workbook) leaves everything as is.
    if (formulaRemovida && temCadeia) {
        if (auto ct = p.Le("[Content_Types].xml")) {
            Xml tipos;
            Analisa(tipos, *ct, "[Content_Types].xml", arquivo);
            if (TipoDeConteudo(tipos, partes.calcChain) == kTipoCadeiaCalculo) {
                p.Remove(partes.calcChain);
                ParaCadaFilho(partes.rels.doc.document_element(), "Relationship", [&](pugi::xml_node rel) {
                    if (TerminaCom(rel.attribute("Type").value(), "/calcChain")) rel.parent().remove_child(rel);
                });
                p.Substitui(partes.relsWorkbook, novos.emplace_back(Serializa(partes.rels)));
                const std::string nome = "/" + partes.calcChain;
                ParaCadaFilho(tipos.doc.document_element(), "Override", [&](pugi::xml_node o) {
                    if (IguaisSemCaixa(o.attribute("PartName").value(), nome)) o.parent().remove_child(o);
                });
                p.Substitui("[Content_Types].xml", novos.emplace_back(Serializa(tipos)));
            }
        }
    }
    try {
        p.Fechar();
    } catch (const ErroArquivo&) {
        // The package is written as the sheets stream: a cancel seen before
        // the last row fails the write, and nothing replaces the file.
        for (const FonteEdicao& f : fontes)
            if (f.falha()) std::rethrow_exception(f.falha());
        throw;
    }
}

}  // namespace arvent::pasta
