/*
 * Turns exceptions, refused inputs, database errors and the outcome of a reading into messages in
 * the language of the Textos object passed in. TextoDaFalha finds the dynamic type of an exception
 * and hands it to a helper, which picks a text by the kind of fault and fills its numbered
 * markers; a kind with no text there falls back on the exception's own what(). The functions share
 * no changing state: the tables hold pointers to members of Textos rather than strings, so the
 * same rows serve whichever language comes in.
 */
#include "i18n/mensagens.h"

#include <QSqlError>
#include <QStringList>
#include <array>
#include <cmath>

#include "common/banco.h"
#include "base/erro_arquivo.h"
#include "reports/erro_leitura.h"
#include "base/erros.h"
#include "reports/leituras.h"
#include "base/numeros.h"
#include "i18n/textos.h"

namespace arvent {

namespace {

// One row per kind of arithmetic fault: its text and the decimals each of
// its numbers is shown with (%1, %2, … in the text). A new kind needs its
// enumerator, its tag in Textos and the language files, and a row here.
struct TextoAritmetico {
    FalhaAritmetica tipo;
    // Resolved against a Textos object only when a message is built, so the table itself is tied
    // to no language.
    QString Textos::*texto;
    // Entries left out are zero, so a number without a stated precision is shown with no decimals.
    std::array<int, 4> decimais;
};

// Aritmetico searches this by kind, so the order of rows is free. In the last row the first number
// gets 2 decimals and the second 3.
const TextoAritmetico kAritmeticos[] = {
    {FalhaAritmetica::DivisaoPorZero, &Textos::auxerrodivisaozero, {}},
    {FalhaAritmetica::Logaritmo, &Textos::auxerrologaritmo, {}},
    {FalhaAritmetica::Estouro, &Textos::auxerroestouro, {}},
    {FalhaAritmetica::OperacaoInvalida, &Textos::auxerrooperacaoinvalida, {}},
    {FalhaAritmetica::ForaDaFaixa, &Textos::auxerroforadafaixa, {}},
    {FalhaAritmetica::BuscaSemFim, &Textos::auxerrobusca, {}},
    {FalhaAritmetica::ArInexistente, &Textos::auxmsgarinexistente, {2, 3}},
};

QString Q(const std::string& s) { return QString::fromStdString(s); }

// `texto` with %1, %2, … replaced by `dados` in one pass, so that a file name
// holding "%2" stays as it is.
QString Preenche(const QString& texto, const std::vector<std::string>& dados) {
    QString r;
    for (qsizetype i = 0; i < texto.size(); ++i) {
        const QChar c = texto[i];
        // A marker is '%' and a single digit from 1 to 9, so "%10" reads as marker 1 followed by a
        // plain 0.
        if (c == QLatin1Char('%') && i + 1 < texto.size() && texto[i + 1] >= QLatin1Char('1') &&
            texto[i + 1] <= QLatin1Char('9')) {
            const auto n = static_cast<size_t>(texto[i + 1].unicode() - '1');
            // '1' maps to index 0. A marker with no matching entry is copied as it stands: with
            // two entries, "%3" stays in the message.
            if (n < dados.size()) {
                r += Q(dados[n]);
                ++i;
                continue;
            }
        }
        r += c;
    }
    return r;
}

QString Aritmetico(const Textos& t, const ErroAritmetico& e) {
    for (const auto& k : kAritmeticos) {
        if (k.tipo != e.tipo()) continue;
        QString texto = t.*(k.texto);
        // QString::arg replaces the lowest-numbered marker still present, so the numbers must go
        // in order: the first fills %1, the next %2. The loop stops at the shorter of the numbers
        // and the stated decimals.
        const auto& n = e.numeros();
        for (size_t i = 0; i < n.size() && i < k.decimais.size(); ++i)
            texto = texto.arg(Q(FormataFixo(n[i], k.decimais[i])));
        return texto;
    }
    // Reached by a kind that has no row in kAritmeticos.
    return QString::fromUtf8(e.what());
}

// Says why one cell could not be read. Nenhuma gives an empty string, which Leitura takes as
// nothing to add; only NaoNumero also quotes the cell's content.
QString Celula(const Textos& t, const CelulaNaoLida& c) {
    switch (c.tipo) {
    case CelulaNaoLida::Tipo::Vazia: return Preenche(t.auxerrocelulavazia, {c.celula});
    case CelulaNaoLida::Tipo::FormulaTextoVazio: return Preenche(t.auxerrocelulaformulavazia, {c.celula});
    case CelulaNaoLida::Tipo::NaoNumero: return Preenche(t.auxerrocelulanaonumero, {c.celula, c.citacao});
    case CelulaNaoLida::Tipo::Nenhuma: break;
    }
    return {};
}

// Kinds of reading fault and their texts. Unlike kAritmeticos there are no decimals, since the
// data of these errors are already strings. A kind without a row is shown with the error's what().
const struct {
    FalhaLeitura falha;
    QString Textos::*texto;
} kLeituras[] = {
    {FalhaLeitura::LinhaInvalida, &Textos::auxerroleituralinha},
    {FalhaLeitura::LinhaLonga, &Textos::auxerroleituralonga},
    {FalhaLeitura::LeituraInterrompida, &Textos::auxerroleiturainterrompida},
    {FalhaLeitura::NaoEPasta, &Textos::auxerronaoepasta},
    {FalhaLeitura::SemPlanilha, &Textos::auxerrosemplanilha},
    {FalhaLeitura::FormulaSemValor, &Textos::auxerroformulasemvalor},
    {FalhaLeitura::SemLeitura, &Textos::auxerrosemleitura},
    {FalhaLeitura::ParteExcessiva, &Textos::auxerroparteexcessiva},
    {FalhaLeitura::LeitorXlsAusente, &Textos::auxerroleitorxls},
    {FalhaLeitura::DestinoExiste, &Textos::auxerrodestinoexiste},
    {FalhaLeitura::Codificacao, &Textos::auxerrocodificacao},
    {FalhaLeitura::MatrizCortada, &Textos::auxerromatrizcortada},
    {FalhaLeitura::CompartilhadaCortada, &Textos::auxerrocompartilhadacortada},
    {FalhaLeitura::PlanilhaExcessiva, &Textos::auxerroplanilhaexcessiva},
    {FalhaLeitura::NaoFinito, &Textos::auxerronaofinito},
    {FalhaLeitura::XlsCifrada, &Textos::auxerroxlscifrada},
    {FalhaLeitura::XlsTextoLongo, &Textos::auxerroxlstextolongo},
    {FalhaLeitura::XlsEstrutura, &Textos::auxerroxlsestrutura},
    {FalhaLeitura::XlsRegistros, &Textos::auxerroxlsregistros},
    {FalhaLeitura::XlsCodificacao, &Textos::auxerroxlscodificacao},
};

QString Leitura(const Textos& t, const ErroLeitura& e) {
    for (const auto& k : kLeituras) {
        if (k.falha != e.falha()) continue;
        // The error carries its data in marker order, so dados()[0] fills %1. A language text may
        // use the markers in another order or leave some out.
        QString texto = Preenche(t.*(k.texto), e.dados());
        // When the error also knows the cell where the readings ended, that reason follows as a
        // second sentence.
        if (const QString fim = Celula(t, e.fim()); !fim.isEmpty()) texto += QLatin1Char(' ') + fim;
        return texto;
    }
    return QString::fromUtf8(e.what());
}

QString Arquivo(const Textos& t, const ErroArquivo& e) {
    const QString a = Q(e.arquivo());
    switch (e.tipo()) {
    case FalhaArquivo::Leitura: return t.auxerroarquivoler.arg(a);
    case FalhaArquivo::Escrita: return t.auxerroarquivogravar.arg(a);
    case FalhaArquivo::Conteudo: return t.auxerroarquivoinvalido.arg(a);
    case FalhaArquivo::EmUso: return t.auxerroarquivoemuso.arg(a);
    // The arg overload with several strings replaces them in one pass. Chained calls would search
    // the file name just inserted, and a "%2" in it would be taken for the key's marker.
    case FalhaArquivo::OutroDono: return t.auxerroarquivodono.arg(a, Q(e.chave()));
    case FalhaArquivo::OutroGrupo: return t.auxerroarquivogrupo.arg(a, Q(e.chave()));
    case FalhaArquivo::ValorInvalido: return t.auxerrovalorconfig.arg(a, Q(e.chave()), Q(e.valor()));
    // Outra leaves the switch for what(). With no default case, a compiler that warns about
    // unhandled enumerators can point here when a kind is added.
    case FalhaArquivo::Outra: break;
    }
    return QString::fromUtf8(e.what());
}

QString Banco(const Textos& t, const ErroBanco& e) {
    const QString n = Q(e.nome());
    switch (e.tipo()) {
    case FalhaBanco::Ausente: return t.auxerrobancoausente.arg(n);
    case FalhaBanco::Abrir: return t.auxerrobancoabrir.arg(n);
    case FalhaBanco::Estrutura: return t.auxerrobancoestrutura.arg(n);
    case FalhaBanco::Ler: return t.auxerrobancoler.arg(n);
    // The one text here without the database name; TextoErroBanco uses it too for a busy database.
    case FalhaBanco::Ocupado: return t.auxerrobancoocupado;
    case FalhaBanco::Outra: break;
    }
    return QString::fromUtf8(e.what());
}

}  // namespace

// The order of the tests matters, because dynamic_cast also matches derived types. The specific
// arithmetic faults must come before ErroAritmetico, or the saturation text and the line number
// would be lost. A type matching none of the tests is shown with its what().
QString TextoDaFalha(const Textos& t, const std::exception& e) {
    // An arithmetic fault too, with a text of its own.
    if (dynamic_cast<const ErroPressaoVaporSaturado*>(&e)) return t.auxmsgpressaovsat;
    if (const auto* l = dynamic_cast<const ErroAritmeticoNaLinha*>(&e)) {
        // The fault in the language, or in its own words when it has no kind.
        const QString falha = l->tipo() == FalhaAritmetica::Outra ? Q(l->causa()) : Aritmetico(t, *l);
        return Preenche(t.auxerroleituracalculo, {std::to_string(l->linha()), l->citacao(), falha.toStdString()});
    }
    if (const auto* a = dynamic_cast<const ErroAritmetico*>(&e)) return Aritmetico(t, *a);
    if (const auto* l = dynamic_cast<const ErroLeitura*>(&e)) return Leitura(t, *l);
    if (const auto* a = dynamic_cast<const ErroArquivo*>(&e)) return Arquivo(t, *a);
    if (const auto* b = dynamic_cast<const ErroBanco*>(&e)) return Banco(t, *b);
    // The same general text that TextoDaRecusa gives for VazaoNegativa and for a reason outside
    // its list.
    if (dynamic_cast<const ErroConversao*>(&e)) return t.auxmsgdadossecado;
    return QString::fromUtf8(e.what());
}

// One text for each reason of refusal. Only TBS2AbaixoDaTBU, UAAlemSaturacao and TADPAcimaDoTPO
// use r.limite, shown with two decimals; for the others it is not read.
QString TextoDaRecusa(const Textos& t, const Recusado& r) {
    switch (r.motivo) {
    case Recusa::TBUAcimaDaTBS: return t.auxmsgdados21;
    case Recusa::TPOAcimaDaTBS: return t.auxmsgdados22;
    case Recusa::UR1ForaDaFaixa: return t.auxmsgdados31;
    case Recusa::URForaDaFaixa: return t.auxmsgdados32;
    case Recusa::VazaoNegativa: return t.auxmsgdadossecado;
    case Recusa::RazaoNaoPositiva: return t.auxmsgumidrm1;
    case Recusa::Ponto1AlemSaturacao: return t.auxmsgumidrm2;
    case Recusa::Ponto2AlemSaturacao: return t.auxmsgumidrm3;
    case Recusa::TBS2AbaixoDaTBU: return t.auxmsglimitetbs2.arg(Q(FormataFixo(r.limite, 2)));
    case Recusa::ArSecoNoModeloProprio: return t.auxmsgarseco;
    case Recusa::ParSoNoAshrae: return t.auxmsgparsoashrae;
    case Recusa::UAAlemSaturacao: return t.auxmsgalemsaturacao.arg(Q(FormataFixo(r.limite, 2)));
    case Recusa::ParImpossivel: return t.auxmsgparimpossivel;
    case Recusa::UANegativa: return t.auxmsgrmnegativa;
    case Recusa::FatorDesvioForaDaFaixa: return t.auxmsgfatordesvio;
    case Recusa::TADPAcimaDoTPO: return t.auxmsgtadp.arg(Q(FormataFixo(r.limite, 2)));
    case Recusa::SaidaMaisUmida: return t.auxmsgsaidamaisumida;
    case Recusa::AlvoAbaixoDoPonto1: return t.auxmsgalvoabaixo;
    case Recusa::EfetividadeForaDaFaixa: return t.auxmsgefetividade;
    }
    // Reached only by a value that matches none of the cases above.
    return t.auxmsgdadossecado;
}

QString TextoErroBanco(const Textos& t, const QSqlError& erro) {
    // Tested before the codes, so a busy database gets its own text whatever its native code is.
    if (BancoOcupado(erro)) return t.auxerrobancoocupado;
    bool ok = false;
    // Qt gives the native code as a string. When it is not a number, ok stays false, the code
    // tests are skipped and the database's words are shown.
    const int codigo = erro.nativeErrorCode().toInt(&ok);
    // SQLite's extended codes: the unique and the primary-key constraints.
    if (ok && (codigo == 2067 || codigo == 1555)) return t.auxerrobancorepetido;
    // The low byte of an extended SQLite code is its primary code, so the mask also catches the
    // read-only variants: 264 & 0xff is 8. The constraint codes above are compared whole, since
    // both reduce to 19, which other constraints share.
    if (ok && (codigo & 0xff) == 8) return t.auxerrobancosomenteleitura;  // SQLITE_READONLY
    // Any other refusal: the database's own words are all there is.
    return t.auxerrobancorecusa.arg(erro.databaseText().isEmpty() ? erro.text() : erro.databaseText());
}

QString TextoLocalConversao(const Textos& t, double Patm, std::optional<double> altitude, ModeloAr modelo) {
    const std::string P = FormataFixo(Patm, 3), m(TituloModelo(modelo));
    // Without an altitude the model is marker 2; in the text with an altitude it is marker 3.
    if (!altitude) return Preenche(t.auxmsglocalpressao, {P, m});
    // An altitude as typed: whole metres without decimals.
    const std::string alt = FormataFixo(*altitude, *altitude == std::floor(*altitude) ? 0 : 2);
    return Preenche(t.auxmsglocalaltitude, {P, alt, m});
}

// Builds one message from paragraphs parted by blank lines: the result first, then notes on rows,
// where the readings ended and what an .xls lost. A note with nothing to tell adds no paragraph.
QString TextoLeituraConcluida(const Textos& t, const std::string& arquivo, const std::string& escrito,
                              const Leituras& leituras) {
    // Equal names mean the results went into the file that was read; otherwise the text names the
    // file written.
    QString m = escrito == arquivo ? t.auxmsgleituraconcluida : Preenche(t.auxmsgleituraconcluidanova, {escrito});
    // Rows told by their count and the first of them, which name the place
    // to look.
    const auto linhas = [&](const std::vector<int>& l, const QString& uma, const QString& varias) {
        // The singular text receives only the row number. The plural one receives the count as %1
        // and the list as %2, so the two are not interchangeable.
        const size_t n = l.size();
        if (n == 0) return;
        constexpr size_t kMostradas = 10;
        std::string texto;
        // At most ten rows are listed, in the order they are stored. With 12 rows the count says
        // 12 and the list shows ten, then an ellipsis.
        for (size_t i = 0; i < n && i < kMostradas; ++i) texto += (i ? ", " : "") + std::to_string(l[i]);
        if (n > kMostradas) texto += ", …";
        m += QStringLiteral("\n\n") + (n == 1 ? Preenche(uma, {texto}) : Preenche(varias, {std::to_string(n), texto}));
    };
    linhas(leituras.linhasSemTBU, t.auxmsgleiturasemtbu1, t.auxmsgleiturasemtbu);
    linhas(leituras.linhasURForaDaFaixa, t.auxmsgleiturasurfora1, t.auxmsgleiturasurfora);
    linhas(leituras.LinhasPuladas(), t.auxmsgleiturazero1, t.auxmsgleiturazero);
    // A count alone, without row numbers; the singular text has nothing to fill in.
    if (const auto n = leituras.urPercentual; n > 0)
        m += QStringLiteral("\n\n") +
             (n == 1 ? t.auxmsgleiturapercentual1 : Preenche(t.auxmsgleiturapercentual, {std::to_string(n)}));
    // Where the readings end and why, whenever some data was left unread:
    // a cell that is not a number ends them, and so does an empty A cell
    // with more data after it.
    if (leituras.FimAntecipado() || leituras.dadosDe > 0) {
        const std::string linha = std::to_string(leituras.linhaFinal);
        // An early end has its reason in leituras.fim. Otherwise this block was entered because
        // data follow an empty A cell, so the reason is built from the final row: 57 gives "A57".
        const QString fim = leituras.FimAntecipado() ? Celula(t, leituras.fim) : Preenche(t.auxerrocelulavazia, {"A" + linha});
        m += QStringLiteral("\n\n") + Preenche(t.auxmsgleiturasfim, {linha, fim.toStdString()});
        // dadosDe is 0 when no unread data were found. A range of a single row takes the text with
        // one marker.
        if (leituras.dadosDe > 0)
            m += QLatin1Char(' ') + (leituras.dadosDe == leituras.dadosAte
                                         ? Preenche(t.auxmsgleiturasdados1, {std::to_string(leituras.dadosDe)})
                                         : Preenche(t.auxmsgleiturasdados, {std::to_string(leituras.dadosDe),
                                                                            std::to_string(leituras.dadosAte)}));
    }
    // What the new workbook made from an .xls does not hold.
    if (leituras.xlsNaoCopiado != 0) {
        // Each row ties one bit of xlsNaoCopiado to the name of what was left out. The names
        // follow the order of this table, and a bit without a row here adds none.
        const struct {
            unsigned bit;
            QString Textos::*texto;
        } kNaoCopiado[] = {
            {kXlsSemFormulas, &Textos::auxxlsformulas},   {kXlsSemComentarios, &Textos::auxxlscomentarios},
            {kXlsSemGraficos, &Textos::auxxlsgraficos},   {kXlsSemDesenhos, &Textos::auxxlsdesenhos},
            {kXlsSemNomes, &Textos::auxxlsnomes},         {kXlsSemEstilos, &Textos::auxxlsestilos},
            {kXlsSemLigacoes, &Textos::auxxlsligacoes},
        };
        QStringList nomes;
        for (const auto& k : kNaoCopiado)
            if (leituras.xlsNaoCopiado & k.bit) nomes << t.*(k.texto);
        m += QStringLiteral("\n\n") + Preenche(t.auxmsgxlsnaocopiado, {nomes.join(QStringLiteral(", ")).toStdString()});
    }
    // Cells already come as strings, so they are joined directly, with the same limit of ten and
    // the ellipsis after it.
    if (const auto& c = leituras.xlsNaoFinitos; !c.empty()) {
        constexpr size_t kMostradas = 10;
        std::string celulas;
        for (size_t i = 0; i < c.size() && i < kMostradas; ++i) celulas += (i ? ", " : "") + c[i];
        if (c.size() > kMostradas) celulas += ", …";
        m += QStringLiteral("\n\n") + Preenche(t.auxmsgxlsnaofinitos, {celulas});
    }
    return m;
}

RotulosTabela RotulosDaTabela(const Textos& t) {
    RotulosTabela r;
    // Labels keep the index of Grandezas(), so propriedades[i] belongs to the quantity at i. A tag
    // without a text returns null and leaves that label as RotulosTabela made it.
    for (size_t i = 0; i < kNumPropriedades; ++i)
        if (const QString* rotulo = TextoDaTag(t, Grandezas()[i].tag)) r.propriedades[i] = rotulo->toStdString();
    r.vazao = t.auxvazaototalm3h.toStdString();
    r.ponto0 = t.auxmsgponto0.toStdString();
    r.ponto = t.auxmsgponto.toStdString();
    // The order here fixes the index of each label in r.cargas, from auxcargaarseco at 0 to
    // auxcargafcs at 5. Moving an entry would put its label on another load.
    const QString* c[6] = {&t.auxcargaarseco, &t.auxcargasensivel, &t.auxcargalatente,
                           &t.auxcargatotal, &t.auxcargaagua, &t.auxcargafcs};
    for (int i = 0; i < 6; ++i) r.cargas[i] = c[i]->toStdString();
    return r;
}

}  // namespace arvent
