// The "Clima" window offscreen on a copy of the shipped database: a year of
// an automatic station read and shown (summary, matrix, chart with its
// boundaries), a few days drawn as dots, Cancel and refusals leaving what
// was shown, the exports, and the three languages.
#include <QComboBox>
#include <QDateTime>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QProgressDialog>
#include <QPushButton>
#include <QSqlDatabase>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QtTest>
#include <atomic>
#include <chrono>
#include <cmath>
#include <memory>
#include <thread>

#include "principal.h"
#include "pacote_teste.h"
#include "app/clima/TFClima.h"
#include "app/clima/grafico_horas.h"
#include "chart/GraficoPsicrometrico.h"
#include "chart/escala_ini.h"
#include "common/banco.h"
#include "equilibrium/contexto.h"
#include "fixture.h"
#include "estacao_clima.h"
#include "psychro/modelo.h"
#include "base/numeros.h"
#include "session/sessao.h"
#include "i18n/textos.h"
#include "ui_TFClima.h"

using namespace arvent;
using namespace arvent::teste;

namespace {

// Gives the window under test what it would get from the main program: two table models on one
// connection, the texts, an interaction that records messages and errors, and a session. The tests
// read back `io` and change the texts through it.
class Contexto final : public ContextoEquilibrio {
public:
    // Qt keeps connections in a registry by name, so each object needs its own: the shared counter
    // is raised before use, giving "clima-1", then "clima-2". The models take `db_`, so it has to
    // be opened before they are made.
    explicit Contexto(const PastaPrograma& p) : conexao_(QStringLiteral("clima-%1").arg(++contador_)) {
        db_ = AbrirBancoDados(p.Arquivo("data/arvent.sqlite"), conexao_, ModoBanco::LeituraEscrita);
        eq_ = std::make_unique<ModeloTabela>(nullptr, db_, "Equacao", QStringList{"Equacao"});
        eq_->Abrir();
        prod_ = std::make_unique<ModeloTabela>(nullptr, db_, "Produto", QStringList{"Equacao", "Produto"}, "Equacao");
        prod_->Abrir();
        textos_ = LerArquivoIdioma(p.Arquivo("Brasil.xml"));
        sessao.config = EscalaPadrao();
    }
    // The order matters: the models use the connection, so they go first; then the handle is
    // closed and overwritten with an empty one. QSqlDatabase::removeDatabase warns and leaves
    // queries unusable if a copy of the connection is still held when it runs.
    ~Contexto() override {
        eq_.reset();
        prod_.reset();
        db_.close();
        db_ = QSqlDatabase();
        QSqlDatabase::removeDatabase(conexao_);
    }
    // Replaces the texts in place, so a reference obtained earlier from textos() reads the new
    // language. It tells no window about it: tresIdiomas hides and shows the window afterwards.
    void Idioma(const PastaPrograma& p, const QString& arquivo) { textos_ = LerArquivoIdioma(p.Arquivo(arquivo)); }
    ModeloTabela* Tequacao() override { return eq_.get(); }
    ModeloTabela* TProduto() override { return prod_.get(); }
    const Textos& textos() const override { return textos_; }
    LegendasPrincipal Legendas() const override {
        const Textos& t = textos_;
        return {t.auxgbequilibrio, t.msgdesenhargrafico, t.msgbtnlimpar, t.auxescala, t.auxgbpropriedadegrafico,
                {t.auxtbsprop, t.auxtbuprop, t.auxtptoorvalhoprop, t.auxur, t.auxrm, "Patm", "PVS", t.auxppv,
                 t.auxentalpia, t.auxvolesp}};
    }
    Interacao& interacao() override { return io; }
    QString Altitude() const override { return altitude; }
    void AbrirEscala() override {}
    bool UsarCruz() const override { return false; }
    QColor CrossHairColor() const override { return Qt::yellow; }
    Qt::PenStyle CrossHairStyle() const override { return Qt::SolidLine; }

    InteracaoGravada io;
    QString altitude = "0";
    Sessao sessao;

private:
    static inline int contador_ = 0;
    QString conexao_;
    QSqlDatabase db_;
    std::unique_ptr<ModeloTabela> eq_, prod_;
    Textos textos_;
};

// The window with its context, sized, shown and set to one equation and to maize, so that a test
// only has to fill in the fields it is about.
struct Janela {
    explicit Janela(const PastaPrograma& p) : contexto(p), w(contexto.sessao, contexto) {
        w.resize(1180, 760);
        w.show();
        auto& u = *w.ui();
        u.CBeq->setCurrentIndex(u.CBeq->findText(QString::fromUtf8("Henderson modificada")));
        u.CBProd->setCurrentIndex(u.CBProd->findData("Milho"));
    }
    Ui::TFClima& u() { return *w.ui(); }
    // The table's cell as shown.
    static QString Em(const QTableWidget* t, int r, int c) { return t->item(r, c) ? t->item(r, c)->text() : QString(); }
    // Columns are found by their translated heading, so the tests don't depend on the column
    // order. A heading that isn't there gives -1, which the callers reject with a "> 0" check
    // before using the index.
    static int Coluna(const QTableWidget* t, const QString& titulo) {
        for (int c = 0; c < t->columnCount(); ++c)
            if (t->horizontalHeaderItem(c)->text() == titulo) return c;
        return -1;
    }
    // Declared before `w` because the window's constructor receives references to the context and
    // its session; members are destroyed in reverse, so the window goes while both still exist.
    Contexto contexto;
    TFClima w;
};

QString Num0(double v) { return QString::fromStdString(FormataFixo(v, 0)); }

// Counts the plottables that are a T or derive from it: qobject_cast gives null for the others,
// and the comparison adds 1 or 0. QCPColorMap counted this way tells the histogram from the dots.
template <class T>
int Contar(QCustomPlot& g) {
    int n = 0;
    for (int i = 0; i < g.plottableCount(); ++i) n += qobject_cast<T*>(g.plottable(i)) != nullptr;
    return n;
}

}  // namespace

class TesteClima : public QObject {
    Q_OBJECT
private slots:
    // A year read: the summary's months add up to its total, the matrix's
    // cells to the aeration hours, and the chart shows the year as a
    // histogram under the four boundaries, the condensation line at the
    // saturation of the grain's temperature at the file's pressure.
    void umAnoMostrado() {
        PastaPrograma p;
        p.Escrever("ano.csv", Estacao(8760));
        Janela j(p);
        const Textos& t = j.contexto.textos();
        j.u().LEArquivo->setText(p.Arquivo("ano.csv"));
        j.u().LETgrao->setText("25");
        QVERIFY(j.w.Analisar());
        QVERIFY(j.contexto.io.mensagens.isEmpty() && j.contexto.io.erros.isEmpty());

        const QTableWidget* r = j.u().TBResumo;
        // Grouped in local time (UTC−3): the first three hours are December's.
        QCOMPARE(r->rowCount(), 14);
        QCOMPARE(Janela::Em(r, 0, 0), QString("2025-12"));
        QCOMPARE(Janela::Em(r, 0, 1), QString("3"));
        // The 8760 hours run from 2026-01-01 00:00 UTC, which is 21:00 of 31 December in local
        // time. That makes thirteen months, December 2025 in row 0 and the twelve of 2026 in rows
        // 1 to 12, with the total in row 13.
        QCOMPARE(Janela::Em(r, 12, 0), QString("2026-12"));
        QCOMPARE(Janela::Em(r, 13, 0), t.auxclimatotal);
        const int horas = Janela::Coluna(r, t.auxclimahoras), aera = Janela::Coluna(r, t.auxclimaaera);
        QVERIFY(horas > 0 && aera > 0);
        QCOMPARE(Janela::Em(r, 13, horas), QString("8751"));  // 9 hours without a dry bulb
        int soma = 0, somaAera = 0;
        // Stops before row 13, the total itself; including it would double both sums and the
        // comparison with the total would fail.
        for (int m = 0; m < 13; ++m) {
            soma += Janela::Em(r, m, horas).toInt();
            somaAera += Janela::Em(r, m, aera).toInt();
        }
        QCOMPARE(soma, 8751);
        QCOMPARE(Janela::Em(r, 13, aera).toInt(), somaAera);
        QVERIFY(somaAera > 0);
        // Maize has a storage life; a year at 25 °C and 13 % uses part of it.
        const int vida = Janela::Coluna(r, t.auxclimavidatotal);
        QVERIFY(vida > 0);
        const double usada = Janela::Em(r, 13, vida).replace(',', '.').toDouble();
        QVERIFY2(usada > 0 && usada < 100, qPrintable(Janela::Em(r, 13, vida)));
        QVERIFY(j.u().lbsituacao->text().contains("8751"));
        QVERIFY(j.u().lbsituacao->text().contains("A999"));

        const QTableWidget* m = j.u().TBMatriz;
        QCOMPARE(m->rowCount(), 24);
        QCOMPARE(m->columnCount(), 12);
        // The matrix has 12 columns although the summary spans 13 months. Its cells must still add
        // up to the same aeration hours, so no hour may be lost or counted twice when the months
        // are folded together.
        int celulas = 0;
        for (int h = 0; h < 24; ++h)
            for (int c = 0; c < 12; ++c) celulas += Janela::Em(m, h, c).toInt();
        QCOMPARE(celulas, somaAera);
        // Cool dry nights aerate; the hot afternoon never does.
        QVERIFY(Janela::Em(m, 15, 6).toInt() == 0);

        GraficoPsicrometrico& g = *j.u().Graf;
        QCOMPARE(Contar<QCPColorMap>(g), 1);
        QVERIFY(g.findChild<QCPColorScale*>());
        QStringList legenda;
        for (const auto& [nome, cor] : g.Legenda()) legenda << nome;
        for (const QString& f : {t.auxclimalinhacondensa, t.auxclimalimiteresfria, t.auxclimalimiteur.arg("85"),
                                 t.auxclimaisolinha.arg("13,0")})
            QVERIFY2(legenda.contains(f), qPrintable(f + " in " + legenda.join(" | ")));
        QVERIFY(std::abs(j.w.Patm() - 88.77) < 1e-9);
        // The factor 1000 turns kg/kg into the g/kg of the chart's vertical axis. The pressure is
        // checked just before because this expected value is worked out with the same 88.77; the
        // curve must have two points and start at this humidity.
        const double Wsat = 1000 * FuncoesDe(ModeloAr::Arvent).UmidadeAbsolutaSaturada(25, 88.77);
        bool linha = false;
        for (int i = 0; i < g.plottableCount(); ++i)
            if (auto* c = qobject_cast<QCPCurve*>(g.plottable(i)); c && c->name() == t.auxclimalinhacondensa)
                linha = std::abs(c->data()->begin()->value - Wsat) < 1e-6 && c->data()->size() == 2;
        QVERIFY(linha);
        QVERIFY(j.u().btnPlanilha->isEnabled() && j.u().btnFigura->isEnabled() && j.u().btnImprimir->isEnabled());

        // The read-out names the EMC under the mouse: at the isoline's own
        // air the plenum's is the lot's 13 %.
        j.w.CalculaGraf(20, 1000 * grao::IsolinhaUE(FuncoesDe(ModeloAr::Arvent), 20,
                                                       grao::Isoterma(j.w.Analise()->lote.textoProduto), 0.13,
                                                       j.w.Analise()->regras, 88.77)
                                          .value());
        // A round trip: the isoline gives the humidity at which 20 °C air is in equilibrium with a
        // moisture of 0.13, and the read-out has to solve the same relation backwards to 13,00,
        // written with the comma and two decimals.
        QVERIFY2(j.u().stueg->text().contains("13,00"), qPrintable(j.u().stueg->text()));
        QVERIFY(!j.u().sttbsg->text().isEmpty());
    }

    // Cells of 1 °C × 0,5 g/kg on whole multiples: a point on an edge
    // counts in the cell above it, whatever the other points are.
    void histogramaPorCelula() {
        const std::vector<GrupoHoras> grupos{{"a", {}, {{20.0, 10.0}, {20.99, 10.49}, {21.0, 10.5}}},
                                             {"b", {}, {{-3.5, 2.2}, {20.5, 10.25}}}};
        const Histograma2D h = ContarHoras(grupos);
        // The origin is the lowest point rounded down to a cell edge: -3.5 goes to -4 and 2.2 to
        // 2.0. From there to the far edges, 22 and 11, are 26 columns of 1 °C and 9 / 0.5 = 18
        // rows.
        QCOMPARE(h.x0, -4.0);
        QCOMPARE(h.y0, 2.0);
        QCOMPARE(h.nx, 26);
        QCOMPARE(h.ny, 18);
        QCOMPARE(h.Em(24, 16), 3);  // [20, 21) × [10, 10,5)
        QCOMPARE(h.Em(25, 17), 1);  // [21, 22) × [10,5, 11)
        QCOMPARE(h.Em(0, 0), 1);
        QCOMPARE(h.maximo, 3);
        // The counts have to add up to the five points given in the two groups together, so a
        // point falling outside the grid or counted in two cells would show here.
        int total = 0;
        for (int n : h.contagem) total += n;
        QCOMPARE(total, 5);
        QCOMPARE(ContarHoras({}).nx, 0);
    }

    // A few days dropped on the window are dots, each class its legend
    // entry with its count.
    void poucasHorasSaoPontos() {
        PastaPrograma p;
        p.Escrever("dias.csv", Estacao(72));
        Janela j(p);
        // The mime data is declared before both events because they only hold a pointer to it.
        // sendEvent delivers at once, so acceptance and the finished analysis can be checked on
        // the lines right after, without running an event loop.
        QMimeData dados;
        dados.setUrls({QUrl::fromLocalFile(p.Arquivo("dias.csv"))});
        QDragEnterEvent entra(QPoint(10, 10), Qt::CopyAction, &dados, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&j.w, &entra);
        QVERIFY(entra.isAccepted());
        QDropEvent solta(QPointF(10, 10), Qt::CopyAction, &dados, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&j.w, &solta);
        QVERIFY(j.w.Analise());
        QCOMPARE(j.w.Analise()->horas.size(), size_t{72});
        GraficoPsicrometrico& g = *j.u().Graf;
        QCOMPARE(Contar<QCPColorMap>(g), 0);
        QVERIFY(!g.findChild<QCPColorScale*>());
        // The dots are split into one graph per class. Adding their sizes must give all 72 hours,
        // and each name must end with its own count in brackets, as in "(12)" for a graph of
        // twelve dots.
        int pontos = 0;
        for (int i = 0; i < g.plottableCount(); ++i)
            if (auto* s = qobject_cast<QCPGraph*>(g.plottable(i))) {
                pontos += s->dataCount();
                QVERIFY(s->name().endsWith(QStringLiteral("(%1)").arg(s->dataCount())));
            }
        QCOMPARE(pontos, 72);
        // Row 0 of the table is the heading, so 72 hours make 73 rows and the first hour is row 1.
        QCOMPARE(static_cast<int>(j.w.TabelaHoras().size()), 73);
        QCOMPARE(QString::fromStdString(j.w.TabelaHoras()[1][0]), QString("2025-12-31T21:00:00-03:00"));
    }

    // Soybean's storage life is said to be approximate; a product without
    // a rule has none, its columns empty.
    void vidaPorProduto() {
        PastaPrograma p;
        p.Escrever("dias.csv", Estacao(72));
        Janela j(p);
        const Textos& t = j.contexto.textos();
        j.u().LEArquivo->setText(p.Arquivo("dias.csv"));
        const QTableWidget* r = j.u().TBResumo;
        const struct {
            const char* produto;
            QString nota;
            bool vida;
        } casos[] = {{"Soja", t.auxclimaaproximada, true}, {"Arroz em casca", t.auxclimavidanaoaplica, false}};
        for (const auto& c : casos) {
            j.u().CBProd->setCurrentIndex(j.u().CBProd->findData(QString::fromUtf8(c.produto)));
            QVERIFY(j.w.Analisar());
            QVERIFY2(j.u().lbsituacao->text().contains(c.nota), c.produto);
            const int vida = Janela::Coluna(r, t.auxclimavidames);
            QCOMPARE(!Janela::Em(r, r->rowCount() - 1, vida).isEmpty(), c.vida);
        }
    }

    // With an air flow and a target the status line says how the drying
    // went; a target not below the lot's moisture is refused.
    void secagemAteAMeta() {
        PastaPrograma p;
        p.Escrever("ano.csv", Estacao(8760));
        Janela j(p);
        const Textos& t = j.contexto.textos();
        j.u().LEArquivo->setText(p.Arquivo("ano.csv"));
        j.u().LEUmidade->setText("18");
        j.u().LEVazao->setText("2");
        j.u().LEUmidadeFinal->setText("14,5");
        QVERIFY(j.w.Analisar());
        const auto& s = j.w.Analise()->resultado.secagem;
        QVERIFY(s && s->alvoAlcancavel && s->horas);
        // The 40,94 follows from the dry matter staying constant: 1000 × (18 - 14.5) / (100 -
        // 14.5) = 40.94, the kilograms of water leaving 1000 kg of wet grain.
        QVERIFY2(j.u().lbsituacao->text().contains(t.auxclimasecagem.arg("14,5", "40,94", Num0(*s->horas),
                                                                          QString::fromStdString(*s->quando))),
                 qPrintable(j.u().lbsituacao->text()));
        // The boundary case: a target equal to the lot's 18 % leaves nothing to dry, so it is
        // refused like a higher one, with one message.
        j.u().LEUmidadeFinal->setText("18");
        QVERIFY(!j.w.Analisar());
        QCOMPARE(j.contexto.io.mensagens.size(), 1);
    }

    // Cancel while a year is read leaves the days shown before, whole; a
    // refused field or a file of another kind leaves them too.
    void canceladoOuRecusadoNadaMuda() {
        PastaPrograma p;
        p.Escrever("dias.csv", Estacao(72));
        p.Escrever("ano.csv", Estacao(8760));
        p.Escrever("outro.csv", "isto;nao;e;clima\r\n1;2;3;4\r\n");
        Janela j(p);
        j.u().LEArquivo->setText(p.Arquivo("dias.csv"));
        QVERIFY(j.w.Analisar());
        // The address is kept as well as the contents: the same pointer shows that the analysis
        // object was not replaced, and comparing the summary and the number of series shows that
        // what is displayed was not altered either.
        const AnaliseMostrada* antes = j.w.Analise();
        const Tabela resumo = j.w.TabelaResumo();
        const int series = j.u().Graf->plottableCount();

        std::atomic<bool> liberado{false};
        bool dialogo = false;
        // Holds the reading back until the timer below has pressed Cancel, so the year cannot
        // finish first. The flag is atomic because it is shared with the thread that runs the
        // hook. The 30000 steps of 1 ms bound the wait if no dialog appears.
        j.w.DefinirGancho([&] {
            for (int i = 0; !liberado && i < 30000; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        });
        // Analisar() does not return until the reading ends, so the button has to be pressed from
        // a timer that fires meanwhile. `dialogo` makes it press once, and the hook is released
        // after the click, so the cancellation comes before the reading goes on.
        QTimer relogio;
        QObject::connect(&relogio, &QTimer::timeout, [&] {
            auto* d = j.w.findChild<QProgressDialog*>("progressoConversao");
            if (d && d->isVisible() && !dialogo) {
                dialogo = true;
                d->findChild<QPushButton*>()->click();
                liberado = true;
            }
        });
        relogio.start(5);
        j.u().LEArquivo->setText(p.Arquivo("ano.csv"));
        QVERIFY(!j.w.Analisar());
        relogio.stop();
        // The hook captures a local by reference, and that local is destroyed before the window,
        // so it is taken off here.
        j.w.DefinirGancho({});
        QVERIFY(dialogo);
        QCOMPARE(j.w.Analise(), antes);
        QVERIFY(j.w.TabelaResumo() == resumo);
        QCOMPARE(j.u().Graf->plottableCount(), series);
        QVERIFY(j.contexto.io.mensagens.isEmpty() && j.contexto.io.erros.isEmpty());

        j.u().LEURmax->setText("95");
        QVERIFY(!j.w.Analisar());
        QCOMPARE(j.contexto.io.mensagens.size(), 1);
        QVERIFY(j.contexto.io.mensagens.front().contains("65,0") && j.contexto.io.mensagens.front().contains("90,0"));
        // A valid limit goes back in, so that the next refusal can only come from the file.
        // Refused fields are recorded in `mensagens`, an unreadable file in `erros`.
        j.u().LEURmax->setText("85");

        j.u().LEArquivo->setText(p.Arquivo("outro.csv"));
        QVERIFY(!j.w.Analisar());
        QCOMPARE(j.contexto.io.erros.size(), 1);
        QVERIFY(j.contexto.io.erros.front().contains("outro.csv"));
        QCOMPARE(j.w.Analise(), antes);
        QVERIFY(j.w.TabelaResumo() == resumo);
    }

    // The workbook holds the summary and every hour; the chart saves as
    // SVG and prints.
    void exportacoes() {
        PastaPrograma p;
        p.Escrever("dias.csv", Estacao(72));
        Janela j(p);
        j.u().LEArquivo->setText(p.Arquivo("dias.csv"));
        QVERIFY(j.w.Analisar());
        // The answer has no extension and the file is then read as clima.xlsx, so the export has
        // to add it.
        j.contexto.io.respostaSalvar = p.Arquivo("clima");
        j.u().btnPlanilha->click();
        QVERIFY(j.contexto.io.erros.isEmpty());
        // The leading "::" is needed: with the using directives above, a plain `teste` could mean
        // either the global namespace or arvent::teste, and the compiler would call it ambiguous.
        const auto partes = ::teste::LePacote(p.Arquivo("clima.xlsx").toStdString());
        const Textos& t = j.contexto.textos();
        const std::string& livro = partes.at("xl/workbook.xml");
        QVERIFY(livro.find(t.auxclimafolharesumo.toStdString()) != std::string::npos);
        QVERIFY(livro.find(t.auxclimafolhahoras.toStdString()) != std::string::npos);
        const auto resumo = ::teste::Celulas(partes, "xl/worksheets/sheet1.xml");
        QCOMPARE(QString::fromStdString(resumo.at("A1").texto), t.auxclimames);
        QCOMPARE(QString::fromStdString(resumo.at("A2").texto), QString("2025-12"));
        const auto horas = ::teste::Celulas(partes, "xl/worksheets/sheet2.xml");
        QCOMPARE(QString::fromStdString(horas.at("A2").texto), QString("2025-12-31T21:00:00-03:00"));
        // Numbers stay numbers: the first hour's dry bulb, 2026-01-01 00 UTC.
        QCOMPARE(::teste::Numero(horas.at("B2")), QString::fromStdString(j.w.TabelaHoras()[1][1]).replace(',', '.').toDouble());
        // Row 1 is the heading and the 72 hours fill rows 2 to 73: the last one must reach column
        // H, and nothing may follow in row 74.
        QVERIFY(horas.count("H73") && !horas.count("A74"));
        j.contexto.io.respostaSalvar = p.Arquivo("grafico.svg");
        j.u().btnFigura->click();
        QVERIFY(j.contexto.io.erros.isEmpty());
        QVERIFY(p.Ler("grafico.svg").contains("<svg"));
        j.contexto.io.arquivoImpressao = p.Arquivo("impresso.pdf");
        j.u().btnImprimir->click();
        QCOMPARE(Paginas(p.Ler("impresso.pdf")), 1);
    }

    // Every caption follows the language, and the summary's headings too.
    void tresIdiomas() {
        PastaPrograma p;
        p.Escrever("dias.csv", Estacao(72));
        for (const char* arquivo : {"Brasil.xml", "Ingles.xml", "Espanhol.xml"}) {
            Janela j(p);
            j.contexto.Idioma(p, arquivo);
            const Textos& t = j.contexto.textos();
            // The window was already shown in Portuguese when Janela was built, so it is hidden
            // and shown again for its captions to be taken from the texts just loaded.
            j.w.hide();
            j.w.show();
            j.u().LEArquivo->setText(p.Arquivo("dias.csv"));
            QVERIFY(j.w.Analisar());
            QCOMPARE(j.w.windowTitle(), t.auxclimatitulo);
            QCOMPARE(j.u().TabClima->tabText(1), t.auxclimamatriz);
            QCOMPARE(j.u().gbregras->title(), t.auxclimaregras);
            QCOMPARE(j.u().TBResumo->horizontalHeaderItem(1)->text(), t.auxclimahoras);
            QCOMPARE(Janela::Em(j.u().TBResumo, j.u().TBResumo->rowCount() - 1, 0), t.auxclimatotal);
            QVERIFY(!t.auxclimatitulo.isEmpty());
        }
    }
};

ARVENT_QTEST_MAIN(TesteClima)
#include "test_clima.moc"
