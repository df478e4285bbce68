// The first worksheet's part parsed whole with pugixml, read, and edited as
// a tree: cells of column C set, rows and cells kept in the order the format
// requires.
#include "planilha_xlsx.h"

#include <charconv>
#include <deque>
#include <limits>
#include <map>

#include "celulas.h"
#include "erro_arquivo.h"
#include "pacote_xlsx.h"

namespace arvent::pasta {

namespace {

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

// Rows of a worksheet's sheetData by number. Rows and cells may leave out
// their reference (they then follow the previous one); `normaliza` writes the
// implied reference into them, so cells can be inserted in order.
std::map<int, pugi::xml_node> MapaLinhas(const pugi::xml_node& sheetData, bool normaliza,
                                         const std::string& arquivo) {
    std::map<int, pugi::xml_node> linhas;
    int anterior = 0;
    ParaCadaFilho(sheetData, "row", [&](pugi::xml_node row) {
        int r = 0;
        const std::string_view s = row.attribute("r").value();
        if (std::from_chars(s.data(), s.data() + s.size(), r).ec != std::errc() || r < 1) {
            if (anterior == std::numeric_limits<int>::max())
                throw ErroArquivo(arquivo + " is not a valid workbook: a row of its first worksheet "
                                            "follows the last row number there can be");
            r = anterior + 1;
            if (normaliza) {
                row.remove_attribute("r");
                row.prepend_attribute("r") = r;
            }
        }
        anterior = r;
        linhas.emplace(r, row);
    });
    return linhas;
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

pugi::xml_node Planilha(Xml& x, const std::string& arquivo) {
    const pugi::xml_node sd = Filho(x.doc.document_element(), "sheetData");
    if (!sd) throw ErroArquivo(arquivo + " is not a valid workbook: its first worksheet has no data part");
    return sd;
}

// The edit of the first worksheet: cells of column C set, rows and cells
// kept in the order the format requires.
class EdicaoPlanilha {
public:
    EdicaoPlanilha(Xml& x, const std::string& arquivo)
        : raiz_(x.doc.document_element()), dados_(Planilha(x, arquivo)), prefixo_(Prefixo(dados_)),
          linhas_(MapaLinhas(dados_, true, arquivo)) {}

    void Texto(int linha, const char* texto) {
        pugi::xml_node c = Celula(linha);
        c.append_attribute("t") = "inlineStr";
        c.append_child((prefixo_ + "is").c_str()).append_child((prefixo_ + "t").c_str()).text() = texto;
    }
    void Numero(int linha, double v) {
        Celula(linha).append_child((prefixo_ + "v").c_str()).text() = TextoNumero(v).c_str();
    }
    // Empties the C cell of `linha` (its style kept) when there is one.
    void Limpa(int linha) {
        const auto it = linhas_.find(linha);
        if (it == linhas_.end()) return;
        pugi::xml_node c;
        ParaCadaCelula(it->second, linha, true, [&](int coluna, pugi::xml_node n) {
            if (coluna == kColunaTBU && !c) c = n;
        });
        if (c) Esvazia(c);
    }
    bool formulaRemovida() const { return formulaRemovida_; }

    // Widens the used range recorded in <dimension> to the cells written.
    void AtualizaDimensao() {
        pugi::xml_attribute ref = Filho(raiz_, "dimension").attribute("ref");
        if (!ref || maiorLinha_ == 0) return;
        const std::string_view s = ref.value();
        const size_t dp = s.find(':');
        const auto a = LeRef(s.substr(0, dp));
        const auto b = dp == std::string_view::npos ? a : LeRef(s.substr(dp + 1));
        if (!a || !b) return;
        const std::string novo = Ref(std::min(a->first, kColunaTBU), std::min(a->second, menorLinha_)) + ":" +
                                 Ref(std::max(b->first, kColunaTBU), std::max(b->second, maiorLinha_));
        ref.set_value(novo.c_str());
    }

private:
    // The cell C `linha`, emptied of its value (its style kept), created in
    // order when absent.
    pugi::xml_node Celula(int linha) {
        menorLinha_ = std::min(menorLinha_, linha);
        maiorLinha_ = std::max(maiorLinha_, linha);
        pugi::xml_node row = Linha(linha);
        AtualizaSpans(row);
        pugi::xml_node c, depois;
        ParaCadaCelula(row, linha, true, [&](int coluna, pugi::xml_node n) {
            if (coluna == kColunaTBU && !c) c = n;
            if (coluna > kColunaTBU && !depois) depois = n;
        });
        if (!c) {
            const std::string nome = prefixo_ + "c";
            c = depois ? row.insert_child_before(nome.c_str(), depois) : row.append_child(nome.c_str());
            c.append_attribute("r") = Ref(kColunaTBU, linha).c_str();
            return c;
        }
        Esvazia(c);
        return c;
    }

    void Esvazia(pugi::xml_node c) {
        if (Filho(c, "f")) formulaRemovida_ = true;
        while (c.first_child()) c.remove_child(c.first_child());
        for (const char* a : {"t", "cm", "vm", "ph"}) c.remove_attribute(a);
    }

    pugi::xml_node Linha(int linha) {
        if (const auto it = linhas_.find(linha); it != linhas_.end()) return it->second;
        const std::string nome = prefixo_ + "row";
        const auto depois = linhas_.upper_bound(linha);
        pugi::xml_node row = depois == linhas_.end() ? dados_.append_child(nome.c_str())
                                                     : dados_.insert_child_before(nome.c_str(), depois->second);
        row.append_attribute("r") = linha;
        linhas_.emplace(linha, row);
        return row;
    }

    // "spans" is an optional hint of the row's first and last columns.
    static void AtualizaSpans(pugi::xml_node row) {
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

    pugi::xml_node raiz_, dados_;
    std::string prefixo_;
    std::map<int, pugi::xml_node> linhas_;
    int menorLinha_ = 1 << 30, maiorLinha_ = 0;
    bool formulaRemovida_ = false;
};

}  // namespace

Leituras LeXlsx(const std::string& arquivo) {
    Pacote p(arquivo, false);
    const Partes partes = LocalizaPartes(p);
    const std::vector<std::string> sst = LeSharedStrings(p, partes);
    Xml x;
    Analisa(x, p.LeObrigatoria(partes.planilha, kLimitePlanilha), partes.planilha, arquivo);
    const auto linhas = MapaLinhas(Planilha(x, arquivo), false, arquivo);
    Leituras r;
    LeLinhas(r, arquivo, [&](int linha, int coluna) {
        const auto it = linhas.find(linha);
        if (it == linhas.end()) return Valor{};
        pugi::xml_node achada;
        ParaCadaCelula(it->second, linha, false, [&](int c, pugi::xml_node n) {
            if (c == coluna && !achada) achada = n;
        });
        return ValorXlsx(achada, sst);
    });
    return r;
}

void EscreveXlsx(const std::string& arquivo, const Leituras& l, const std::vector<double>& tbu,
                 const std::vector<int>& semTBU, bool sobrescrever) {
    Pacote p(arquivo, true);
    Partes partes = LocalizaPartes(p);
    Xml x;
    Analisa(x, p.LeObrigatoria(partes.planilha, kLimitePlanilha), partes.planilha, arquivo);
    const std::vector<Escrita> escritas = Escritas(l, tbu, semTBU);
    if (!sobrescrever) {
        const std::vector<std::string> sst = LeSharedStrings(p, partes);
        const auto linhas = MapaLinhas(Planilha(x, arquivo), false, arquivo);
        const auto verifica = [&](int linha) {
            const auto it = linhas.find(linha);
            if (it == linhas.end()) return;
            pugi::xml_node c;
            ParaCadaCelula(it->second, linha, false, [&](int coluna, pugi::xml_node n) {
                if (coluna == kColunaTBU && !c) c = n;
            });
            const Valor v = ValorXlsx(c, sst);
            if (!DeConversao(v, linha)) RecusaColunaOcupada(arquivo, linha, Conteudo(v));
        };
        verifica(1);
        for (const Escrita& e : escritas) verifica(e.linha);
    }
    EdicaoPlanilha ed(x, arquivo);
    ed.Texto(1, kCabecalhoTBU);
    for (const Escrita& e : escritas) {
        if (e.tbu) ed.Numero(e.linha, *e.tbu);
        else ed.Limpa(e.linha);
    }
    ed.AtualizaDimensao();

    std::deque<std::string> novos;  // buffers the package reads when it is closed
    p.Substitui(partes.planilha, novos.emplace_back(Serializa(x)));

    // A cell whose formula was replaced must leave the calculation chain too,
    // or Excel reports the file as damaged; without the chain it rebuilds one.
    // Only a part declared as a calculation chain goes: a relationship that
    // names any other part (the sheet, the workbook) leaves everything as is.
    if (ed.formulaRemovida() && !partes.calcChain.empty() && p.Indice(partes.calcChain) &&
        partes.calcChain != partes.planilha && partes.calcChain != partes.workbook) {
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
    p.Fechar();
}

}  // namespace arvent::pasta
