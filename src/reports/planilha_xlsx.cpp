// The first worksheet's part streamed: read in one pass as it inflates, and
// rewritten in one pass into the new package while libzip writes it. Only
// the rows the conversion reads or writes are parsed (with pugixml, one row
// at a time); every other byte goes through as it stands.
#include "reports/planilha_xlsx.h"

#include <algorithm>
#include <charconv>
#include <ctime>
#include <deque>
#include <exception>
#include <limits>
#include <memory>

#include "reports/celulas.h"
#include "erros/erro_arquivo.h"
#include "reports/pacote_xlsx.h"
#include "reports/varredura_xml.h"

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

// ---- reading ----

class LeituraPlanilha : public VarreduraPlanilha {
public:
    LeituraPlanilha(const std::string& arquivo, const Partes& partes, const std::vector<std::string>& sst,
                    std::vector<bool> percentuais, Leituras& r)
        : VarreduraPlanilha(arquivo, partes.planilha, false), parte_(partes.planilha), sst_(sst),
          percentuais_(std::move(percentuais)), recalcula_(partes.recalculaAoAbrir), r_(r) {}

    // After the last row: a row the list reached but the sheet does not have
    // is an empty one.
    void Conclui() {
        if (!acabou_) PassoLeitura(r_, arquivo(), proxima_, [](int) { return Valor{}; });
        acabou_ = true;
    }

protected:
    void Linha(int numero, bool, std::string_view xml) override {
        if (numero < proxima_) return;
        if (numero > proxima_ && !acabou_) Conclui();
        AnalisaLinha(linha_, xml, arquivo(), parte_);
        const auto celula = [&](int coluna) { return Leitura(CelulaDe(linha_.row, numero, coluna), coluna); };
        // Past the end only whether the row holds data, for the message:
        // one row at a time, as the list itself.
        if (acabou_) {
            if (Ocupada(celula(1)) || Ocupada(celula(2))) AnotaDados(r_, numero);
        } else if (PassoLeitura(r_, arquivo(), numero, celula)) {
            ++proxima_;
        } else {
            acabou_ = true;
        }
    }

private:
    // A reading cell as the conversion takes it.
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

    std::string parte_;
    const std::vector<std::string>& sst_;
    std::vector<bool> percentuais_;
    bool recalcula_;
    Leituras& r_;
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

    EscritasEmOrdem(const Leituras& l, const std::vector<double>& tbu, const std::vector<int>& semTBU)
        : l_(l), tbu_(tbu), semTBU_(semTBU) {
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
        for (size_t i = l_.mattbs.size(); i-- > 0;)
            if (!SemTBU(semTBU_, static_cast<int>(i) + 2) && l_.mattbs[i] != 0) return static_cast<int>(i) + 2;
        return 1;
    }

private:
    void Procura() {
        if (!cabecalho_) {
            cabecalho_ = true;
            atual_ = {1, Tipo::Texto, 0};
            return;
        }
        for (; i_ < l_.mattbs.size(); ++i_) {
            const int linha = static_cast<int>(i_) + 2;
            while (s_ < semTBU_.size() && semTBU_[s_] < linha) ++s_;
            if (s_ < semTBU_.size() && semTBU_[s_] == linha) {
                atual_ = {linha, Tipo::Limpa, 0};
                return;
            }
            if (l_.mattbs[i_] != 0) {
                atual_ = {linha, Tipo::Numero, tbu_[i_]};
                return;
            }
        }
        atual_ = {0, Tipo::Limpa, 0};
    }

    const Leituras& l_;
    const std::vector<double>& tbu_;
    const std::vector<int>& semTBU_;
    size_t i_ = 0, s_ = 0;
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

// The edit of the first worksheet as it streams by: cells of column C set,
// rows and cells kept in the order the format requires. Without
// `escreve`, it only looks for formulas that the edit would replace.
class EdicaoPlanilha : public VarreduraPlanilha {
public:
    EdicaoPlanilha(const std::string& arquivo, const std::string& parte, bool escreve, const Leituras& l,
                   const std::vector<double>& tbu, const std::vector<int>& semTBU,
                   const std::vector<std::string>* sstVerificacao, const Andamento* andamento = nullptr)
        : VarreduraPlanilha(arquivo, parte, escreve), parte_(parte), escritas_(l, tbu, semTBU),
          sst_(sstVerificacao), maiorLinha_(escritas_.UltimaComValor()), andamento_(andamento),
          total_(static_cast<std::int64_t>(l.mattbs.size())) {}

    bool formulaRemovida() const { return formulaRemovida_; }

protected:
    void Linha(int numero, bool implicita, std::string_view xml) override {
        // Thrown from here, a cancel fails the package's write: the file stays.
        if (andamento_ && ++linhas_ % kPassoAndamento == 0) andamento_->Passo(std::min<std::int64_t>(numero, total_), total_);
        while (escritas_.Ha() && escritas_.Atual().linha < numero) {
            NovaLinha(escritas_.Atual());
            escritas_.Avanca();
        }
        if (escritas_.Ha() && escritas_.Atual().linha == numero) {
            Edita(numero, implicita, xml, escritas_.Atual());
            escritas_.Avanca();
        } else if (implicita && escreve()) {
            // Its number written into it, since rows may be added before it.
            AnalisaLinha(linha_, xml, arquivo(), parte_);
            NumeraLinha(numero);
            Serializa();
        } else {
            Escreve(xml);
        }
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
        const std::string& p = prefixo();
        const std::string linha = std::to_string(e.linha);
        std::string s = "<" + p + "row r=\"" + linha + "\"><" + p + "c r=\"" + Ref(kColunaTBU, e.linha) + "\"";
        if (e.tipo == Tipo::Texto)
            s += " t=\"inlineStr\"><" + p + "is><" + p + "t>" + kCabecalhoTBU + "</" + p + "t></" + p + "is>";
        else
            s += "><" + p + "v>" + TextoNumero(e.tbu) + "</" + p + "v>";
        s += "</" + p + "c></" + p + "row>";
        Escreve(s);
    }

    void Edita(int numero, bool implicita, std::string_view xml, const EscritasEmOrdem::Escrita& e) {
        AnalisaLinha(linha_, xml, arquivo(), parte_);
        pugi::xml_node row = linha_.row;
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
        if (c && Filho(c, "f")) formulaRemovida_ = true;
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
            c.append_child((prefixo() + "is").c_str()).append_child((prefixo() + "t").c_str()).text() = kCabecalhoTBU;
        } else if (e.tipo == Tipo::Numero) {
            c.append_child((prefixo() + "v").c_str()).text() = TextoNumero(e.tbu).c_str();
        }
        Serializa();
    }

    std::string parte_;
    EscritasEmOrdem escritas_;
    const std::vector<std::string>* sst_;
    int maiorLinha_;
    const Andamento* andamento_;
    std::int64_t total_, linhas_ = 0;
    LinhaXml linha_;
    bool formulaRemovida_ = false;
};

// The new sheet as libzip asks for it while it writes the package: the old
// sheet inflated from a second, read-only handle and edited as it arrives.
// A failure (a damaged sheet, a refusal to overwrite column C) is kept and
// ends the write, which then leaves the file as it was.
class FonteEdicao {
public:
    FonteEdicao(const Pacote& leitura, std::string parte, EdicaoPlanilha& ed, zip_uint64_t tamanho)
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
    EdicaoPlanilha& ed_;
    zip_uint64_t tamanho_;
    zip_error_t erro_;
    std::unique_ptr<ParteEmFluxo> fluxo_;
    std::unique_ptr<char[]> bloco_;
    size_t entregues_ = 0;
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

void EscreveXlsx(const std::string& arquivo, const Leituras& l, const std::vector<double>& tbu,
                 const std::vector<int>& semTBU, bool sobrescrever, const Andamento* andamento) {
    Pacote p(arquivo, true);
    Partes partes = LocalizaPartes(p);
    // The sheet is read from a handle of its own while `p` writes.
    const Pacote leitura(arquivo, false);
    const std::vector<std::string> sst = sobrescrever ? std::vector<std::string>() : LeSharedStrings(p, partes);
    const bool temCadeia = !partes.calcChain.empty() && p.Indice(partes.calcChain) &&
                           partes.calcChain != partes.planilha && partes.calcChain != partes.workbook;
    // A formula in column C is refused unless `sobrescrever`; with leave, a
    // first pass tells whether one is replaced, since the calculation chain
    // must then go in the same write.
    bool formulaRemovida = false;
    if (sobrescrever && temCadeia) {
        EdicaoPlanilha prova(arquivo, partes.planilha, false, l, tbu, semTBU, nullptr);
        Varre(leitura, partes.planilha, prova);
        formulaRemovida = prova.formulaRemovida();
    }

    EdicaoPlanilha ed(arquivo, partes.planilha, true, l, tbu, semTBU, sobrescrever ? nullptr : &sst, andamento);
    zip_stat_t st;
    const auto i = leitura.Indice(partes.planilha);
    const zip_uint64_t tamanho =
        i && zip_stat_index(leitura.zip(), *i, 0, &st) == 0 && (st.valid & ZIP_STAT_SIZE) ? st.size : 0;
    FonteEdicao fonte(leitura, partes.planilha, ed, tamanho);
    SubstituiPorFonte(p, partes.planilha, fonte);

    std::deque<std::string> novos;  // buffers the package reads when it is closed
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
        // The package is written as the sheet streams: a cancel seen before
        // the last row fails the write, and nothing replaces the file.
        if (fonte.falha()) std::rethrow_exception(fonte.falha());
        throw;
    }

}

}  // namespace arvent::pasta
