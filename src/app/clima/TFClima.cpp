/*
 * Lets the user judge the hours of a weather file for aerating a lot of grain and shows the
 * outcome as a monthly summary, a month-by-hour matrix and a psychrometric chart. LerPedido turns
 * the form into a request, Analisar runs it into a separate result, and Mostrar draws the three
 * views from the result kept in atual_. The chart step also leaves escala_ and Patm_ behind, which
 * the mouse read-out needs together with atual_ and isoterma_. The read-out and the exports
 * therefore do nothing until an analysis has succeeded. Reopening the dialog rereads the product
 * lists and texts, then redraws the last result without analysing again.
 */
#include "app/clima/TFClima.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QDir>
#include <QDropEvent>
#include <QFileInfo>
#include <QHeaderView>
#include <QMimeData>
#include <QMouseEvent>
#include <QPrinter>
#include <QShowEvent>
#include <QTableWidget>
#include <algorithm>
#include <cmath>

#include "app/clima/grafico_horas.h"
#include "app/conversao.h"
#include "chart/GraficoPsicrometrico.h"
#include "chart/LeituraGrafico.h"
#include "common/banco.h"
#include "common/interacao.h"
#include "common/teclas.h"
#include "equilibrium/contexto.h"
#include "equilibrium/janelas.h"
#include "equilibrium/registro.h"
#include "i18n/textos.h"
#include "base/numeros.h"
#include "reports/planilha.h"
#include "session/sessao.h"
#include "ui_TFClima.h"

namespace arvent {

namespace {

using grao::ClasseHora;

// One past Qt::UserRole, because addItem already keeps the product's name under UserRole itself.
constexpr int kEquacaoDoProduto = Qt::UserRole + 1;

// Class colours, in the order of precedence; the boundaries take darker
// tones of their own so that no curve reads as a class.
struct Aparencia {
    ClasseHora classe;
    Cor cor;
    // A pointer to a member of Textos, not a text: the name is looked up when the chart is drawn,
    // so it comes out in the language in force at that moment.
    QString Textos::*nome;
};
// DesenharGrafico builds one group of points per row here and fills the groups by the same index.
// A class without a row would have its hours left out of the chart.
const Aparencia kClasses[] = {
    {ClasseHora::Condensa, {31, 120, 180}, &Textos::auxclimaclassecondensa},
    {ClasseHora::Reumedece, {152, 78, 163}, &Textos::auxclimaclassereumedece},
    {ClasseHora::Aera, {51, 160, 44}, &Textos::auxclimaclasseaera},
    {ClasseHora::Seca, {255, 127, 0}, &Textos::auxclimaclasseseca},
    {ClasseHora::Resfria, {90, 200, 220}, &Textos::auxclimaclasseresfria},
    {ClasseHora::Nenhuma, {150, 150, 150}, &Textos::auxclimaclassenenhuma},
};
constexpr Cor kCorCondensacao{0, 0, 150}, kCorResfriamento{0, 100, 0}, kCorURmax{190, 0, 0},
    kCorIsolinha{120, 60, 0};

QString Num(double v, int decimais) { return QString::fromStdString(FormataFixo(v, decimais)); }
// An absent value becomes an empty cell rather than a zero. The factor turns fractions into
// percentages: 0.132 with factor 100 and two decimals reads as 13.20.
QString Opcional(const std::optional<double>& v, double fator, int decimais) {
    return v ? Num(*v * fator, decimais) : QString();
}

// Keeps the chosen equation if it is still in the table, otherwise takes the first one, or no
// selection (-1) when the list is empty. Signals are blocked because the constructor ties this
// box's index change to a refill of the products; a caller must therefore refill the products
// itself afterwards, as FormShow does.
void PreencherEquacoes(QComboBox* cb, ModeloTabela* m, const QString& escolhido) {
    const QSignalBlocker b(cb);
    cb->clear();
    if (m) {
        BuscarTudo(*m);
        for (int r = 0; r < m->rowCount(); ++r) cb->addItem(Campo(*m, r, QStringLiteral("Equacao")).toString());
    }
    const int i = cb->findText(escolhido);
    cb->setCurrentIndex(i >= 0 ? i : (cb->count() > 0 ? 0 : -1));
}

// The products stored under the chosen equation, by their bare names.
void PreencherProdutos(QComboBox* cb, ModeloTabela* m, const QString& equacao, const QString& escolhido) {
    // Blocked so that clearing and refilling do not announce passing selections, such as the -1
    // after clear().
    const QSignalBlocker b(cb);
    cb->clear();
    if (m) {
        BuscarTudo(*m);
        for (int r = 0; r < m->rowCount(); ++r) {
            if (Campo(*m, r, QStringLiteral("Equacao")).toString() != equacao) continue;
            const QString nome = Campo(*m, r, QStringLiteral("Produto")).toString();
            cb->addItem(nome, nome);
            cb->setItemData(cb->count() - 1, equacao, kEquacaoDoProduto);
        }
    }
    // The search goes by the item's data, the same value LerPedido later passes to
    // LocalizaProduto. A product that also exists under the new equation stays chosen; otherwise
    // the first one is taken.
    const int i = cb->findData(escolhido);
    cb->setCurrentIndex(i >= 0 ? i : (cb->count() > 0 ? 0 : -1));
}

// Left-aligns the first column, which holds the period's name, and right-aligns the numbers. The
// table takes ownership of the item, so nothing here deletes it.
void Celula(QTableWidget* t, int r, int c, const QString& texto) {
    auto* item = new QTableWidgetItem(texto);
    item->setTextAlignment(c == 0 ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignRight | Qt::AlignVCenter);
    t->setItem(r, c, item);
}

// A curve sampled across the view, cut where it leaves the top: its last
// point sits on the edge, where its name is written.
std::vector<PontoSerie> CurvaNaVista(const EscalaGrafico& e, const std::function<std::optional<double>(double)>& W) {
    // Points are T against 1000 times W, the chart's own units. The result is empty when the curve
    // already starts above the top, or when W gives no value at all.
    std::vector<PontoSerie> p;
    constexpr int kPassos = 240;
    for (int i = 0; i <= kPassos; ++i) {
        // The loop runs to kPassos inclusive, 241 samples, so both edges of the view are sampled.
        const double T = e.Tmin + (e.Tmax - e.Tmin) * i / kPassos;
        const std::optional<double> w = W(T);
        // Temperatures without a value are skipped and the sampling goes on, so the points on
        // either side of such a gap become neighbours in the series.
        if (!w) continue;
        const double y = *w * 1000;
        if (y > e.Wmax) {
            if (!p.empty() && p.back().y < e.Wmax) {
                const PontoSerie a = p.back();
                // Linear interpolation to the top edge. With the top at 25, a last point at (30,
                // 24) and a next one at (30.2, 26), the cut falls at 30 + 0.2 * 1 / 2 = 30.1. The
                // test above, that the last point lies below the top, keeps the divisor above zero
                // and avoids a second point on the edge.
                p.push_back({a.x + (T - a.x) * (e.Wmax - a.y) / (y - a.y), e.Wmax});
            }
            break;
        }
        p.push_back({T, y});
    }
    return p;
}

}  // namespace

TFClima::TFClima(Sessao& sessao, ContextoEquilibrio& contexto, QWidget* parent)
    : QDialog(parent), ui_(new Ui::TFClima), sessao_(sessao), contexto_(contexto) {
    auto& u = *ui_;
    u.setupUi(this);
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    connect(u.btnArquivo, &QPushButton::clicked, this, &TFClima::btnArquivoClick);
    connect(u.btnAnalisar, &QPushButton::clicked, this, &TFClima::btnAnalisarClick);
    connect(u.btnPlanilha, &QPushButton::clicked, this, &TFClima::btnPlanilhaClick);
    connect(u.btnFigura, &QPushButton::clicked, this, &TFClima::btnFiguraClick);
    connect(u.btnImprimir, &QPushButton::clicked, this, &TFClima::btnImprimirClick);
    connect(u.btnvoltar, &QPushButton::clicked, this, &TFClima::btnvoltarClick);
    connect(u.Graf, &QCustomPlot::mouseMove, this, &TFClima::GrafMouseMove);
    // Fires on a change of equation by the user. The product chosen so far is passed along, so it
    // survives if the new equation has it too.
    connect(u.CBeq, &QComboBox::currentIndexChanged, this, [this] {
        PreencherProdutos(ui_->CBProd, contexto_.TProduto(), ui_->CBeq->currentText(),
                          ui_->CBProd->currentData().toString());
    });
    // Row headings are shown for the matrix alone, where they name the hours; the summary names
    // its rows in the first column.
    for (QTableWidget* t : {u.TBResumo, u.TBMatriz}) t->verticalHeader()->setVisible(t == u.TBMatriz);
    // Each item carries its multiplier; the texts follow the language.
    u.CBVida->addItem(QString(), static_cast<int>(grao::MultiplicadorTemperatura::D535));
    u.CBVida->addItem(QString(), static_cast<int>(grao::MultiplicadorTemperatura::Thompson));
    // The exports need a result to work on; Mostrar enables them after the first successful
    // analysis.
    for (QPushButton* b : {u.btnPlanilha, u.btnFigura, u.btnImprimir}) b->setEnabled(false);
}

TFClima::~TFClima() = default;

void TFClima::showEvent(QShowEvent* e) {
    // Spontaneous show events come from the window system, for instance when a minimised window is
    // restored. Skipping them keeps the window from being centred again and the result from being
    // redrawn at that point.
    if (!e->spontaneous()) FormShow();
    QDialog::showEvent(e);
}

void TFClima::FormShow() {
    auto& u = *ui_;
    CentralizarNaTela(this);
    // Equations come first, because the product list is filtered by the equation selected here.
    // currentText() and currentData() hand over copies taken before the boxes are cleared, so the
    // earlier choices can be found again.
    PreencherEquacoes(u.CBeq, contexto_.Tequacao(), u.CBeq->currentText());
    PreencherProdutos(u.CBProd, contexto_.TProduto(), u.CBeq->currentText(), u.CBProd->currentData().toString());
    AplicarTextos();
    // What is shown follows the language and the chart style of today.
    if (atual_) Mostrar();
}

// Puts the current language on the form. It runs at each showing, before Mostrar, and touches
// captions only: what the user typed or selected stays.
void TFClima::AplicarTextos() {
    auto& u = *ui_;
    const Textos& t = contexto_.textos();
    const LegendasPrincipal l = contexto_.Legendas();
    setWindowTitle(t.auxclimatitulo);
    u.gbarquivo->setTitle(t.auxclimaarquivo);
    u.btnArquivo->setText(t.auxclimaabrir);
    u.lbfuso->setText(t.auxclimafuso);
    u.gbproduto->setTitle(t.auxproduto);
    u.lbequacao->setText(t.auxequacao);
    u.lbproduto->setText(t.auxproduto);
    u.gbgrao->setTitle(t.auxclimalote);
    u.lbumidade->setText(t.auxclimaumidade);
    u.lbtgrao->setText(t.auxclimatgrao);
    u.LETgrao->setPlaceholderText(t.auxclimatgraomedia);
    u.gbregras->setTitle(t.auxclimaregras);
    u.lbventilador->setText(t.auxclimaventilador);
    u.lbresfriamento->setText(t.auxclimaresfriamento);
    u.lburmax->setText(t.auxclimaurmax);
    u.lbfaixa->setText(t.auxclimafaixa);
    u.lbmargem->setText(t.auxclimamargem);
    u.lbvazao->setText(t.auxclimavazao);
    u.lbumidadefinal->setText(t.auxclimaumidadefinal);
    u.lbvida->setText(t.auxclimavida);
    // The caption is chosen by the multiplier stored in the item, not by its position, so the
    // items can be reordered in the constructor without mixing up the texts.
    for (int i = 0; i < u.CBVida->count(); ++i)
        u.CBVida->setItemText(i, static_cast<grao::MultiplicadorTemperatura>(u.CBVida->itemData(i).toInt()) ==
                                         grao::MultiplicadorTemperatura::Thompson
                                     ? t.auxclimavidathompson
                                     : t.auxclimavidad535);
    u.btnAnalisar->setText(t.auxclimaanalisar);
    u.btnvoltar->setText(t.auxvoltar);
    u.TabClima->setTabText(0, t.auxclimaresumo);
    u.TabClima->setTabText(1, t.auxclimamatriz);
    u.TabClima->setTabText(2, t.auxclimagrafico);
    u.lbmatriz->setText(t.auxclimamatriznota);
    u.btnPlanilha->setText(t.auxclimaplanilha);
    u.btnFigura->setText(t.auxclimafigura);
    u.btnImprimir->setText(t.auxmsgimprimir);
    u.gbpropgrafico->setTitle(l.gbpropgrafico);
    // The order must match that of l.leitura, and also the order of the value cells in Celulas, or
    // captions would stand beside the wrong values.
    QLabel* nomes[10] = {u.stgbs, u.stgbm, u.stgpo, u.stgur, u.stgrm, u.stpatm, u.stgpvs, u.stgppv, u.stge, u.stgve};
    for (int k = 0; k < 10; ++k) nomes[k]->setText(l.leitura[static_cast<size_t>(k)]);
    u.stgue->setText(t.auxclimaue);
    // Comes after the buttons' texts are set, since setText would replace whatever had been marked
    // in them. The pairs below likewise go to Rotular once the labels have their new texts.
    MarcarAceleradores({u.btnAnalisar, u.btnArquivo, u.btnvoltar, u.btnPlanilha, u.btnFigura, u.btnImprimir});
    const std::pair<QLabel*, QWidget*> campos[] = {
        {u.lbfuso, u.LEFuso},           {u.lbequacao, u.CBeq},         {u.lbproduto, u.CBProd},
        {u.lbumidade, u.LEUmidade},     {u.lbtgrao, u.LETgrao},        {u.lbventilador, u.LEVentilador},
        {u.lbresfriamento, u.LEResfriamento}, {u.lburmax, u.LEURmax},  {u.lbfaixa, u.LEFaixa},
        {u.lbmargem, u.LEMargemOrvalho}, {u.lbvazao, u.LEVazao},       {u.lbumidadefinal, u.LEUmidadeFinal},
        {u.lbvida, u.CBVida}};
    for (const auto& [rotulo, campo] : campos) Rotular(rotulo, campo);
    u.LEArquivo->setAccessibleName(t.auxclimaarquivo);
}

void TFClima::Mensagem(const QString& texto) { contexto_.interacao().Mensagem(this, texto); }

// Reads and checks the whole form, and gives nothing after telling the user of the first problem
// found. Percentages typed in the form leave here as fractions, so 13 becomes 0.13.
std::optional<TFClima::Pedido> TFClima::LerPedido() {
    auto& u = *ui_;
    const Textos& t = contexto_.textos();
    Pedido p;
    p.arquivo = u.LEArquivo->text();
    if (p.arquivo.isEmpty()) {
        Mensagem(t.auxclimasemarquivo);
        return std::nullopt;
    }
    // Set by the first refused field. The later calls of ler then return at once, so the user sees
    // one message and the focus stays on the field to correct.
    bool recusado = false;
    // A number within [min, max]; an empty optional field gives nothing.
    const auto ler = [&](QLineEdit* e, const QLabel* rotulo, double min, double max,
                         bool opcional) -> std::optional<double> {
        if (recusado) return std::nullopt;
        const QString texto = e->text().trimmed();
        if (opcional && texto.isEmpty()) return std::nullopt;
        // Unreadable text and a number out of range end in the same refusal: the first through the
        // exception, the second by falling past the return. A NaN fails both comparisons and is
        // refused as well.
        try {
            const double v = LeNumeroDigitado(texto.toStdString());
            if (v >= min && v <= max) return v;
        } catch (const std::exception&) {
        }
        recusado = true;
        // The field is named by its own label, stripped of accelerator mark and colon, so the
        // message follows the language on screen.
        Mensagem(t.auxclimaparametro.arg(SemAcelerador(rotulo->text()).remove(QLatin1Char(':')).trimmed(),
                                         Num(min, 1), Num(max, 1)));
        e->setFocus();
        return std::nullopt;
    };
    const auto fuso = ler(u.LEFuso, u.lbfuso, -12, 14, true);
    // Required field: once recusado has been found false, this optional is sure to hold a value,
    // and the same goes for the others read with false. That is what allows them to be
    // dereferenced further down.
    const auto umidade = ler(u.LEUmidade, u.lbumidade, 1, 50, false);
    const auto Tgrao = ler(u.LETgrao, u.lbtgrao, -40, 55, true);
    const auto ventilador = ler(u.LEVentilador, u.lbventilador, 0, 3, false);
    const auto resfriamento = ler(u.LEResfriamento, u.lbresfriamento, 3, 10, false);
    const auto urmax = ler(u.LEURmax, u.lburmax, 65, 90, false);
    const auto faixa = ler(u.LEFaixa, u.lbfaixa, 0, 1, false);
    const auto margem = ler(u.LEMargemOrvalho, u.lbmargem, 0, 2, false);
    const auto vazao = ler(u.LEVazao, u.lbvazao, 0.01, 100, true);
    // The target lies below the lot's moisture.
    const auto final_ = ler(u.LEUmidadeFinal, u.lbumidadefinal, 1, umidade ? *umidade - 0.1 : 50, true);
    // Must stand before the first dereference below. It also covers the limit of 50 just above,
    // which stands in when the moisture itself was refused and so never decides a request that
    // goes on.
    if (recusado) return std::nullopt;

    ModeloTabela* produtos = contexto_.TProduto();
    // A row of -1 stands both for a missing table and for a product not found under the equation;
    // either way the request is refused.
    const int linha = produtos ? LocalizaProduto(*produtos, u.CBeq->currentText(), u.CBProd->currentData().toString()) : -1;
    if (linha < 0) {
        Mensagem(t.auxmsgeqhigro);
        return std::nullopt;
    }
    // Name, equation and coefficients are all taken from the same row found, so the lot cannot mix
    // the coefficients of one product with the name of another.
    p.lote.produto = Campo(*produtos, linha, QStringLiteral("Produto")).toString().toStdString();
    p.lote.equacao = Campo(*produtos, linha, QStringLiteral("Equacao")).toString().toStdString();
    p.lote.textoProduto = Campo(*produtos, linha, QStringLiteral("Coeficientes")).toString().toStdString();
    p.lote.umidade = *umidade / 100;
    p.lote.Tgrao = Tgrao;
    p.lote.grao = grao::GraoDoProduto(p.lote.produto);
    p.lote.multiplicador = static_cast<grao::MultiplicadorTemperatura>(u.CBVida->currentData().toInt());
    p.regras.dTventilador = *ventilador;
    p.regras.dTresfriamento = *resfriamento;
    p.regras.URmax = *urmax / 100;
    p.regras.faixa = *faixa / 100;
    p.regras.margemOrvalho = *margem;
    p.regras.vazaoEspecifica = vazao;
    // Without a target umidadeFinal is left unset, and Mostrar relies on it being set whenever the
    // result carries a drying forecast.
    if (final_) p.regras.umidadeFinal = *final_ / 100;
    p.opcoes.modelo = sessao_.modelo;
    p.opcoes.fusoHoras = fuso;
    // A file with neither pressure nor elevation is taken at the main
    // window's site.
    try {
        // Unlike the fields of this form, an altitude that cannot be read refuses nothing:
        // PatmUsuario simply stays unassigned and the request goes on.
        p.opcoes.PatmUsuario = sessao_.PressaoDoCampo(LeNumeroDigitado(contexto_.Altitude().toStdString()));
    } catch (const std::exception&) {
        // no site typed: the core's sea-level pressure
    }
    return p;
}

// Returns true only when a new result is on screen. On refusal, cancellation, error or a file
// without hours it returns false and the previous result stays as it was.
bool TFClima::Analisar() {
    const auto pedido = LerPedido();
    if (!pedido) return false;
    const Textos& t = contexto_.textos();
    // Besides the result, the inputs are stored with it. Drawing and exporting read them from
    // here, so fields edited after the analysis do not alter what is shown.
    auto novo = std::make_unique<AnaliseMostrada>();
    novo->arquivo = pedido->arquivo;
    novo->lote = pedido->lote;
    novo->regras = pedido->regras;
    novo->modelo = pedido->opcoes.modelo;
    novo->PatmUsuario = pedido->opcoes.PatmUsuario;
    const std::string arquivo = QFileInfo(pedido->arquivo).absoluteFilePath().toStdString();
    try {
        // Everything is built aside; only a whole result replaces what shows.
        ConverterEmFundo(this, {t.auxclimatitulo, t.auxclimalendo}, [&](const Andamento& a) {
            // Bridges the two progress interfaces: cancellation is handed on as it is, while the
            // byte or record counts change from unsigned to signed on the way.
            grao::Andamento g;
            g.cancelar = a.cancelar;
            g.progresso = [&a](std::uint64_t lidos, std::uint64_t total) {
                if (a.progresso) a.progresso(static_cast<std::int64_t>(lidos), static_cast<std::int64_t>(total));
            };
            auto& horas = novo->horas;
            // The callback receives one hour at a time and keeps just the values the chart and the
            // hourly sheet use. It and the surrounding lambda hold references to locals of
            // Analisar, which reads novo right after the call, so the work must be over when
            // ConverterEmFundo returns.
            novo->resultado = grao::AnalisaArquivo(
                arquivo, pedido->opcoes, pedido->lote, pedido->regras,
                [&horas](const grao::HoraAnalisada& h) {
                    HoraMostrada m;
                    m.ar = h.ar;
                    m.W = h.W;
                    m.Tgrao = h.Tgrao;
                    // UE stays empty when the equilibrium moisture could not be calculated, and
                    // the hourly sheet then shows a blank cell instead of a false zero.
                    if (h.UEplenum.Ok()) m.UE = h.UEplenum.BaseUmida();
                    m.dW = h.potencial.ok ? h.potencial.dW : 0;
                    m.classe = h.classe;
                    horas.push_back(m);
                },
                g);
            // The analysis reports cancellation as a flag in its result. Turning it into the
            // exception keeps a partial result from passing as a whole one, and the handler below
            // then ends quietly, with no message.
            if (novo->resultado.cancelado) throw ConversaoCancelada();
        }, gancho_);
    } catch (const ConversaoCancelada&) {
        return false;
    } catch (const grao::ErroClima& e) {
        contexto_.interacao().ErroGeral(this, t.auxclimaformato.arg(pedido->arquivo, QString::fromUtf8(e.what())));
        return false;
    } catch (const std::exception& e) {
        contexto_.interacao().ErroGeral(this, QString::fromUtf8(e.what()));
        return false;
    }
    // Also a precondition of the chart, which divides by the number of hours to get the mean grain
    // temperature.
    if (novo->horas.empty()) {
        Mensagem(t.auxclimasemhoras.arg(pedido->arquivo));
        return false;
    }
    // isoterma_ and atual_ must change together, before Mostrar: the chart's moisture line and the
    // mouse read-out combine the two, and a leftover isotherm would belong to another product.
    isoterma_ = std::make_unique<grao::Isoterma>(novo->lote.textoProduto);
    atual_ = std::move(novo);
    Mostrar();
    return true;
}

// Shared by the file button and by dropping a file. The path goes through the field because
// LerPedido reads it from there, and the rest of the form must be valid too for the analysis to
// run.
void TFClima::AbrirArquivo(const QString& arquivo) {
    ui_->LEArquivo->setText(QDir::toNativeSeparators(arquivo));
    Analisar();
}

// Needs atual_ and isoterma_ to be set. It writes the situation text first, one line per remark
// that applies, then fills the three views and enables the exports.
void TFClima::Mostrar() {
    auto& u = *ui_;
    const Textos& t = contexto_.textos();
    const grao::ResultadoClima& r = atual_->resultado;
    const grao::MetaClima& m = r.meta;
    // The format's name is passed with its explicit size, so the conversion does not depend on a
    // terminating zero.
    QString origem = QFileInfo(atual_->arquivo).fileName() + QStringLiteral(" (") +
                     QString::fromUtf8(grao::NomeFormato(m.formato).data(),
                                       static_cast<int>(grao::NomeFormato(m.formato).size()));
    if (!m.estacao.empty()) origem += QStringLiteral(", ") + QString::fromStdString(m.estacao);
    if (!m.codigo.empty()) origem += QStringLiteral(" ") + QString::fromStdString(m.codigo);
    origem += QLatin1Char(')');
    QStringList linhas{t.auxclimasituacao.arg(origem).arg(r.contagem.horas).arg(r.contagem.ignoradas)};
    // The sign is written apart from the number, which is taken without it: -180 minutes give a
    // minus and 3.0, and 330 give a plus and 5.5.
    linhas << QStringLiteral("%1 (%2) · %3 %4 · UTC%5%6")
                  .arg(QString::fromStdString(atual_->lote.produto), QString::fromStdString(atual_->lote.equacao),
                       t.auxmodelousado, QString::fromUtf8(TituloModelo(r.modelo).data()))
                  .arg(m.fusoMinutos < 0 ? QStringLiteral("−") : QStringLiteral("+"))
                  .arg(Num(std::abs(m.fusoMinutos) / 60.0, 1));
    if (r.TgraoEstimada) linhas << t.auxclimamedia24h;
    if (r.contagem.pressaoDoLocal > 0) {
        // The pressure shown for hours that took the site's value: from the file's own altitude if
        // it has one, else the user's site, else 101.325.
        const double P = m.altitude ? FuncoesDe(r.modelo).PressaoAtmosferica(*m.altitude)
                                    : atual_->PatmUsuario.value_or(101.325);
        linhas << t.auxclimaaltitude.arg(r.contagem.pressaoDoLocal).arg(Num(P, 3));
    }
    if (const auto& s = r.secagem) {
        // Dereferences the target without a test, on the rule that a drying forecast exists only
        // when a target was asked for. Three outcomes follow: the target cannot be reached, it is
        // reached after some hours, or the file ends first and the water removed so far is given.
        const QString alvo = Num(*atual_->regras.umidadeFinal * 100, 1), agua = Num(s->aguaRemover, 2);
        if (!s->alvoAlcancavel) linhas << t.auxclimasecagemimpossivel.arg(alvo);
        else if (s->horas)
            linhas << t.auxclimasecagem.arg(alvo, agua, Num(*s->horas, 0), QString::fromStdString(s->quando.value_or("")));
        else linhas << t.auxclimasecagemfalta.arg(alvo, agua, Num(s->aguaRemovida, 2));
    }
    if (r.semVida) linhas << t.auxclimavidanaoaplica;
    else if (r.vidaAproximada) linhas << t.auxclimaaproximada;
    u.lbsituacao->setText(linhas.join(QLatin1Char('\n')));
    MostrarResumo();
    MostrarMatriz();
    DesenharGrafico();
    for (QPushButton* b : {u.btnPlanilha, u.btnFigura, u.btnImprimir}) b->setEnabled(true);
}

// Builds headings, one row per month and the total as the last row. The screen and the spreadsheet
// both use this table, so they show the same figures, already formatted as text.
Tabela TFClima::TabelaResumo() const {
    Tabela tab;
    if (!atual_) return tab;
    const Textos& t = contexto_.textos();
    const grao::ResultadoClima& r = atual_->resultado;
    // The extra column appears only if the result has this value. Heading and rows test the same
    // flag and insert at the same place; otherwise the cells after it would shift by one against
    // their headings.
    const bool frente = r.horasFrente.has_value();
    std::vector<QString> cab{t.auxclimames,      t.auxclimahoras,     t.auxclimaresfria,  t.auxclimaaera,
                             t.auxclimaseca,     t.auxclimareumedece, t.auxclimacondensa, t.auxclimaseguidas};
    if (frente) cab.push_back(t.auxclimafrente);
    for (const QString* s : {&t.auxclimatbsmedia, &t.auxclimaurmedia, &t.auxclimauemedia,
                             &t.auxclimauemediaplenum, &t.auxclimaagua,
                             &t.auxclimavidames, &t.auxclimavidatotal})
        cab.push_back(*s);
    std::vector<std::string> linha;
    for (const QString& s : cab) linha.push_back(s.toStdString());
    tab.push_back(linha);
    const auto mes = [&](const grao::ResumoPeriodo& p, const QString& nome) {
        std::vector<QString> c{nome,
                               QString::number(p.horas),
                               QString::number(p.resfria),
                               QString::number(p.aera),
                               QString::number(p.seca),
                               QString::number(p.reumedece),
                               QString::number(p.condensa),
                               QString::number(p.aeraSeguidas)};
        // One figure for the whole analysis, repeated in each row.
        if (frente) c.push_back(Num(*r.horasFrente, 1));
        // A period without hours has no mean, so its cell stays blank instead of showing zero.
        c.push_back(p.horas > 0 ? Num(p.tbsMedia, 2) : QString());
        c.push_back(p.horas > 0 ? Num(p.urMedia * 100, 1) : QString());
        // Means of the hourly EMCs, of the outside air and of the plenum's.
        c.push_back(Opcional(p.ueArMedia, 100, 2));
        c.push_back(Opcional(p.ueMedia, 100, 2));
        c.push_back(Opcional(p.aguaKgT, 1, 2));
        c.push_back(Opcional(p.vidaUsada, 100, 2));
        c.push_back(Opcional(p.vidaAcumulada, 100, 2));
        std::vector<std::string> l;
        for (const QString& s : c) l.push_back(s.toStdString());
        tab.push_back(l);
    };
    // Year and month are padded with zeros, as in 2021-03, so the names also sort in order of
    // time.
    for (const auto& p : r.meses)
        mes(p, QStringLiteral("%1-%2").arg(p.ano, 4, 10, QLatin1Char('0')).arg(p.mes, 2, 10, QLatin1Char('0')));
    mes(r.total, t.auxclimatotal);
    return tab;
}

// One row per hour kept, under fixed column names that do not follow the language. UR and UE are
// written as percentages and dW times 1000, the scale the chart uses for W.
Tabela TFClima::TabelaHoras() const {
    Tabela tab;
    if (!atual_) return tab;
    tab.push_back({"hora", "TBS", "UR", "TPO", "Patm", "UE", "dW", "classe"});
    tab.reserve(atual_->horas.size() + 1);
    for (const HoraMostrada& h : atual_->horas)
        tab.push_back({grao::Iso8601(h.ar), FormataFixo(h.ar.TBS, 2), FormataFixo(h.ar.UR * 100, 1),
                       FormataFixo(h.ar.TPO, 2), FormataFixo(h.ar.Patm, 3),
                       h.UE ? FormataFixo(*h.UE * 100, 2) : std::string(), FormataFixo(h.dW * 1000, 3),
                       std::string(grao::NomeClasse(h.classe))});
    return tab;
}

// Needs atual_, since without it TabelaResumo would give no heading row to read. That row becomes
// the horizontal header, so the table has one row fewer and table row r lands on screen row r - 1.
void TFClima::MostrarResumo() {
    QTableWidget* tb = ui_->TBResumo;
    const Tabela tab = TabelaResumo();
    tb->clear();
    tb->setRowCount(static_cast<int>(tab.size()) - 1);
    tb->setColumnCount(tab.empty() ? 0 : static_cast<int>(tab.front().size()));
    QStringList cab;
    for (const auto& s : tab.front()) cab << QString::fromStdString(s);
    tb->setHorizontalHeaderLabels(cab);
    for (size_t r = 1; r < tab.size(); ++r)
        for (size_t c = 0; c < tab[r].size(); ++c)
            Celula(tb, static_cast<int>(r) - 1, static_cast<int>(c), QString::fromStdString(tab[r][c]));
    // The total row stands out.
    QFont negrito = tb->font();
    negrito.setBold(true);
    for (int c = 0; c < tb->columnCount(); ++c)
        if (auto* it = tb->item(tb->rowCount() - 1, c)) it->setFont(negrito);
    // Columns as wide as their numbers; the long headings wrap.
    QHeaderView* h = tb->horizontalHeader();
    h->setDefaultAlignment(Qt::Alignment(Qt::AlignCenter) | Qt::Alignment(Qt::TextWordWrap));
    h->setSectionResizeMode(QHeaderView::Interactive);
    // Measured in the bold font of the total row, so the widths also fit the cells set in bold.
    const QFontMetrics fm(negrito);
    for (int c = 0; c < tb->columnCount(); ++c) {
        // At least 72 pixels, widened to the longest heading word or cell plus 16 of padding: a
        // word 80 pixels wide makes the column 96.
        int largura = 72;
        // No word of the heading is cut.
        for (const QString& palavra : cab.value(c).split(QLatin1Char(' ')))
            largura = std::max(largura, fm.horizontalAdvance(palavra) + 16);
        for (int r = 0; r < tb->rowCount(); ++r)
            if (const auto* it = tb->item(r, c)) largura = std::max(largura, fm.horizontalAdvance(it->text()) + 16);
        tb->setColumnWidth(c, largura);
    }
    // Room for four lines of wrapped heading and 10 pixels more; with a line height of 16 that is
    // 74.
    h->setFixedHeight(tb->fontMetrics().height() * 4 + 10);
}

void TFClima::MostrarMatriz() {
    QTableWidget* tb = ui_->TBMatriz;
    const grao::MatrizHoras& m = atual_->resultado.matriz;
    tb->clear();
    tb->setRowCount(24);
    tb->setColumnCount(12);
    QStringList meses, horas;
    // Names come as one text separated by commas. If there are fewer than twelve, the loop below
    // fills up with the month's number, so each column gets a heading.
    meses = contexto_.textos().auxclimameses.split(QLatin1Char(','));
    while (meses.size() < 12) meses << QString::number(meses.size() + 1);
    for (int h = 0; h < 24; ++h) horas << QStringLiteral("%1h").arg(h, 2, 10, QLatin1Char('0'));
    tb->setHorizontalHeaderLabels(meses);
    tb->setVerticalHeaderLabels(horas);
    for (int mes = 0; mes < 12; ++mes)
        for (int h = 0; h < 24; ++h) {
            // The matrix is indexed by month and then hour, while the table takes row and then
            // column, which is hour and then month in setItem below.
            const int n = m.aera[static_cast<size_t>(mes)][static_cast<size_t>(h)];
            const int total = m.horas[static_cast<size_t>(mes)][static_cast<size_t>(h)];
            // A blank cell means the file has no such hour in that month; a 0 means there were
            // hours but none fit to aerate.
            auto* it = new QTableWidgetItem(total > 0 ? QString::number(n) : QString());
            it->setTextAlignment(Qt::AlignCenter);
            // The share of that hour's days fit to aerate: white to green.
            if (total > 0) {
                // With 15 of 30 hours f is 0.5 and the colour (0.625, 0.825, 0.625); with all of
                // them it is (0.25, 0.65, 0.25). Above 0.6 the text turns white to stay legible on
                // the darker green.
                const double f = static_cast<double>(n) / total;
                it->setBackground(QColor::fromRgbF(1 - 0.75 * f, 1 - 0.35 * f, 1 - 0.75 * f));
                if (f > 0.6) it->setForeground(Qt::white);
            }
            tb->setItem(h, mes, it);
        }
    tb->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    tb->verticalHeader()->setSectionResizeMode(QHeaderView::Stretch);
}

// Works out a scale that fits the data, then clears the chart and draws grid, hours and boundaries
// in that order. The grid and the curves need escala_, so it has to be calculated before them.
void TFClima::DesenharGrafico() {
    GraficoPsicrometrico* g = ui_->Graf;
    const Textos& t = contexto_.textos();
    const grao::ResultadoClima& r = atual_->resultado;
    const FuncoesAr& f = FuncoesDe(atual_->modelo);
    const double P = r.PatmMedia > 0 ? r.PatmMedia : atual_->PatmUsuario.value_or(101.325);
    // The extremes start beyond any real temperature, so the first hour replaces them. Wmax is
    // collected times 1000, to match the chart's axis.
    double Tmin = 1e9, Tmax = -1e9, Wmax = 0, Tg = 0;
    for (const HoraMostrada& h : atual_->horas) {
        Tmin = std::min(Tmin, h.ar.TBS);
        Tmax = std::max(Tmax, h.ar.TBS);
        Wmax = std::max(Wmax, h.W * 1000);
        Tg += h.Tgrao;
    }
    // The boundaries are drawn for the grain temperature given, or for the
    // mean of the day means the hours were judged against.
    Tg /= static_cast<double>(atual_->horas.size());
    const grao::Regras& regras = atual_->regras;
    const double Wcond = grao::FronteiraCondensacao(f, Tg, regras, P) * 1000;
    const double Tresf = grao::FronteiraResfriamento(Tg, regras);
    // The view spans the hours and the boundaries, in whole steps of the
    // chart's own intervals.
    ConfigEscala c = sessao_.config;
    const int passoT = 5, passoW = 5;
    // The 0.2 leaves at least a fifth of a step free at the edge. A minimum of 12 gives floor(2.4
    // - 0.2) = 2, so the axis starts at 10; with 10.5 it is floor(1.9) = 1 and the axis starts at
    // 5. The maximum mirrors this: 33 ends at 35, but 34.5 at 40.
    c.auxtempmin = static_cast<int>(std::floor(std::min(Tmin, Tresf) / passoT - 0.2)) * passoT;
    c.auxtempmax = static_cast<int>(std::ceil(std::max(Tmax, Tg) / passoT + 0.2)) * passoT;
    // Room on the right for the histogram's colour scale.
    if (atual_->horas.size() > kLimitePontosHoras) c.auxtempmax += passoT;
    c.auxtempint = passoT;
    c.auxrazaomin = 0;
    c.auxrazaomax = static_cast<int>(std::ceil(std::max(Wmax, Wcond) / passoW + 0.2)) * passoW;
    c.auxrazaoint = passoW;
    // The remaining intervals come from the user's configuration; a zero or negative one is
    // replaced, in this copy only, so that the grid gets a positive step.
    if (c.auxpvaporint <= 0) c.auxpvaporint = 1;
    if (c.auxurint <= 0) c.auxurint = 10;
    if (c.auxentalpiaint <= 0) c.auxentalpiaint = 10;
    if (c.auxvolespint <= 0) c.auxvolespint = 1;
    // Kept as members because the mouse read-out converts and calculates with the same scale and
    // pressure the chart was drawn with.
    escala_ = CalculaEscala(c, P, atual_->modelo);
    Patm_ = P;
    g->Esvaziar();
    RemoverEscalaHoras(*g);
    g->DefinirEstilo(sessao_.config.estiloLegivel);
    g->DesenharGrade(escala_, P, t.auxtbs, t.auxrm, t.auxppv);

    std::vector<GrupoHoras> grupos;
    // All groups are created, even those that stay empty, so the index of a group equals the index
    // of its class in kClasses.
    for (const Aparencia& a : kClasses) grupos.push_back({(t.*(a.nome)).toStdString(), a.cor, {}});
    for (const HoraMostrada& h : atual_->horas)
        for (size_t i = 0; i < std::size(kClasses); ++i)
            if (kClasses[i].classe == h.classe) grupos[i].pontos.push_back({h.ar.TBS, h.W * 1000});
    DesenharHoras(*g, grupos, t.auxclimahorascelula.toStdString());

    // The condensation limit depends on the grain temperature, not on that of the air, so two
    // points at the same height across the view are enough.
    DesenharFronteira(*g, t.auxclimalinhacondensa.toStdString(), kCorCondensacao,
                      {{escala_.Tmin, Wcond}, {escala_.Tmax, Wcond}});
    // The cooling limit is a vertical line, stopped at saturation or at the top of the view,
    // whichever is lower, so it does not run on above the saturation curve.
    const double Wsat = f.UmidadeAbsolutaSaturada(Tresf, P) * 1000;
    DesenharFronteira(*g, t.auxclimalimiteresfria.toStdString(), kCorResfriamento,
                      {{Tresf, escala_.Wmin}, {Tresf, std::min(escala_.Wmax, Wsat)}});
    DesenharFronteira(*g, t.auxclimalimiteur.arg(Num(regras.URmax * 100, 0)).toStdString(), kCorURmax,
                      CurvaNaVista(escala_, [&](double T) -> std::optional<double> {
                          return grao::FronteiraURmax(f, T, regras, P);
                      }));
    // The same isotherm the read-out uses, made from the coefficients of the lot in atual_; the
    // line is drawn at the lot's initial moisture.
    const grao::Isoterma& iso = *isoterma_;
    const double umidade = atual_->lote.umidade;
    // Its name a line below the humidity limit's, which ends a little to
    // the left.
    DesenharFronteira(*g, t.auxclimaisolinha.arg(Num(umidade * 100, 1)).toStdString(), kCorIsolinha,
                      CurvaNaVista(escala_, [&](double T) { return grao::IsolinhaUE(f, T, iso, umidade, regras, P); }),
                      1);
    g->DefinirEscala(escala_);
    g->replot();
}

// ---- read-out ----

CelulasLeitura TFClima::Celulas() const {
    // The order is that of the captions in AplicarTextos, and the receiving structure is filled by
    // position, so two cells swapped here would show each other's values.
    const auto& u = *ui_;
    return {u.sttbsg, u.sttbmg, u.sttpog, u.sturg, u.strmg, u.stpatmg, u.stpvsg, u.stppvg, u.steg, u.stveg};
}

void TFClima::CalculaGraf(double T, double W) {
    if (!atual_) return;
    // The qualifier is needed: inside the class the plain name finds this method, which hides the
    // free function.
    arvent::CalculaGraf(Celulas(), T, W, Patm_, escala_.modelo);
    QString texto;
    try {
        const FuncoesAr& f = FuncoesDe(escala_.modelo);
        const double PV = f.PressaoVapor(W / 1000, Patm_);
        // The fan warms the air without adding water, so PV stays the same while saturation
        // pressure rises. Air at 20 with a rise of 2 is judged at 22, at a lower relative humidity
        // than outside.
        const double Tp = T + atual_->regras.dTventilador;
        const grao::ResultadoUE ar = isoterma_->UE(T, PV / f.PressaoVaporSaturado(T));
        const grao::ResultadoUE plenum = isoterma_->UE(Tp, PV / f.PressaoVaporSaturado(Tp));
        const auto mostra = [](const grao::ResultadoUE& u) {
            return u.Ok() ? Num(u.BaseUmida() * 100, 2) : QStringLiteral("—");
        };
        // Points without vapour or above saturation are not moist air, so the cell is left blank.
        // Within the range, a moisture that could not be calculated shows as a dash.
        if (PV > 0 && PV <= f.PressaoVaporSaturado(T))
            texto = contexto_.textos().auxclimauemouse.arg(mostra(ar), mostra(plenum));
    } catch (const std::exception&) {
        // the read-out never interrupts
    }
    ui_->stueg->setText(texto);
}

void TFClima::GrafMouseMove(QMouseEvent* e) {
    // Before the first analysis there is no scale to turn a pixel into a state of the air.
    if (!atual_) return;
    auto& u = *ui_;
    LeituraSobOMouse(Celulas(), *u.Graf, escala_, *e, Patm_, escala_.modelo);
    const QPointF p = u.Graf->PixelParaGrafico(e->position());
    // Outside the axes the moisture cell is cleared, so it does not keep the value of the last
    // point visited.
    if (p.x() >= escala_.Tmin && p.x() <= escala_.Tmax && p.y() >= escala_.Wmin && p.y() <= escala_.Wmax)
        CalculaGraf(p.x(), p.y());
    else
        u.stueg->clear();
    // The cross follows a wider limit than the values: the whole chart widget, margins included.
    // Leaving it erases the cross.
    if (contexto_.UsarCruz()) {
        const QPoint pixel = e->position().toPoint();
        if (u.Graf->rect().contains(pixel))
            u.Graf->DesenharCruz(pixel, contexto_.CrossHairColor(), contexto_.CrossHairStyle());
        else
            u.Graf->ApagarCruz();
    }
}

// ---- files and exports ----

void TFClima::btnArquivoClick() {
    const QString a = contexto_.interacao().ArquivoParaAbrir(this, contexto_.textos().auxclimaarquivo,
                                                             contexto_.textos().auxclimafiltro,
                                                             QFileInfo(ui_->LEArquivo->text()).path());
    // An empty name means the dialog was cancelled; the file and result already there stay.
    if (!a.isEmpty()) AbrirArquivo(a);
}

void TFClima::btnAnalisarClick() { Analisar(); }

void TFClima::dragEnterEvent(QDragEnterEvent* e) {
    const auto urls = e->mimeData()->urls();
    // Accepts exactly one local file. For anything else the event is left unaccepted, and the
    // pointer shows that dropping is not possible.
    if (urls.size() == 1 && urls.front().isLocalFile()) e->acceptProposedAction();
}

void TFClima::dropEvent(QDropEvent* e) {
    const auto urls = e->mimeData()->urls();
    // The same test as on entering, so urls.front() is reached only when there is one element.
    if (urls.size() != 1 || !urls.front().isLocalFile()) return;
    e->acceptProposedAction();
    AbrirArquivo(urls.front().toLocalFile());
}

void TFClima::btnPlanilhaClick() {
    if (!atual_) return;
    const Textos& t = contexto_.textos();
    // Suggests the weather file's folder and name with the new extension. completeBaseName drops
    // only the last suffix, so dados.2021.csv becomes dados.2021.xlsx.
    QString arquivo = contexto_.interacao().ArquivoParaSalvar(
        this, SemAcelerador(t.auxclimaplanilha).remove(QStringLiteral("...")),
        t.auxfiltroplanilhaxlsx + QStringLiteral(" (*.xlsx)"),
        QFileInfo(atual_->arquivo).path() + QLatin1Char('/') + QFileInfo(atual_->arquivo).completeBaseName() +
            QStringLiteral(".xlsx"));
    if (arquivo.isEmpty()) return;
    // Done before saving, so that the file written and the name in an error message are the same.
    arquivo = QString::fromStdString(NomeComExtensaoXlsx(arquivo.toStdString()));
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        SalvarPlanilhas(arquivo.toStdString(), {{t.auxclimafolharesumo.toStdString(), TabelaResumo()},
                                                {t.auxclimafolhahoras.toStdString(), TabelaHoras()}});
    } catch (const std::exception&) {
        // Override cursors are stacked, so each way out needs its own restore. Here it comes
        // before the message, which would otherwise open under the wait cursor.
        QApplication::restoreOverrideCursor();
        contexto_.interacao().ErroGeral(this, t.auxerroarquivogravar.arg(arquivo));
        return;
    }
    QApplication::restoreOverrideCursor();
}

void TFClima::btnFiguraClick() {
    if (!atual_) return;
    const Textos& t = contexto_.textos();
    const QString png = QStringLiteral("PNG (*.png)"), svg = QStringLiteral("SVG (*.svg)"),
                  pdf = QStringLiteral("PDF (*.pdf)");
    // Receives the filter picked in the dialog, which decides the extension when the name typed
    // has no known one.
    QString tipo;
    QString figura = contexto_.interacao().ArquivoParaSalvar(this, t.auxsalvarfiggraf,
                                                             QStringList{png, svg, pdf}.join(QStringLiteral(";;")),
                                                             QFileInfo(atual_->arquivo).path(), &tipo);
    if (figura.isEmpty()) return;
    // A recognised extension wins over the filter. The name clima with the SVG filter becomes
    // clima.svg, while clima.pdf stays as typed; with no known filter the extension is .png.
    if (!GraficoPsicrometrico::FormatoDeImagem(figura))
        figura += tipo == svg ? QStringLiteral(".svg") : tipo == pdf ? QStringLiteral(".pdf") : QStringLiteral(".png");
    // Judged from the final name, after an extension may have been added. Resolution matters to
    // PNG alone, so the other formats pass 0 here and again when saving.
    const bool ehPng = QFileInfo(figura).suffix().compare(QLatin1String("png"), Qt::CaseInsensitive) == 0;
    OpcoesFigura o{ui_->Graf->width(), ui_->Graf->height(), ehPng ? GraficoPsicrometrico::DpiPadraoPng() : 0, false};
    if (!contexto_.interacao().PerguntaOpcoesFigura(
            this, {t.auxfiguraopcoes, t.auxfiguralargura, t.auxfiguraaltura, t.auxfiguradpi, t.auxfiguratitulo}, o))
        return;
    // Bounds the size typed: 0 is raised to 1, and anything larger than the limit is cut to it.
    const int lado = Interacao::kLadoMaximoFigura;
    if (!ui_->Graf->SalvarImagem(figura, std::clamp(o.largura, 1, lado), std::clamp(o.altura, 1, lado),
                                 ehPng ? o.dpi : 0, o.tituloELegenda ? t.auxclimatitulo : QString()))
        contexto_.interacao().ErroGeral(this, t.auxerrofigura.arg(figura));
}

void TFClima::btnImprimirClick() {
    if (!atual_) return;
    // Orientation is set before the printer is handed over, so it is already in place when the
    // printing starts.
    QPrinter impressora(QPrinter::ScreenResolution);
    impressora.setPageOrientation(QPageLayout::Landscape);
    // One landscape page, as the main window prints its chart.
    contexto_.interacao().Imprimir(this, impressora, [this](QPrinter& p) { ui_->Graf->Imprimir(p); });
}

// Closes with the rejected result but leaves atual_ alone, so showing this same dialog again
// brings back the last analysis.
void TFClima::btnvoltarClick() { reject(); }

}  // namespace arvent
