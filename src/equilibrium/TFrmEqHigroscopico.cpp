/*
 * Draws equilibrium curves on a psychrometric chart for a chosen product and a typed moisture
 * content, and reads out the air state and grain moisture under the mouse. Drawing checks the
 * inputs, lays the grid if needed, finds the product's row, computes the curve and adds it with a
 * legend entry. Pressure and scale are replaced only by an accepted drawing, and the read-out uses
 * those same values, so it matches the chart. The product itself is looked up anew for each curve
 * and each mouse move. The two registry windows open from here, and the lists are refilled when
 * they close.
 */
#include "equilibrium/TFrmEqHigroscopico.h"

#include <QLabel>
#include <QMouseEvent>
#include <QScrollArea>
#include <QShowEvent>
#include <tuple>

#include "chart/GraficoPsicrometrico.h"
#include "chart/LeituraGrafico.h"
#include "equilibrium/TFProd.h"
#include "equilibrium/TFeq.h"
#include "equilibrium/evaluator/avaliador.h"
#include "common/banco.h"
#include "equilibrium/contexto.h"
#include "equilibrium/cores.h"
#include "equilibrium/curva.h"
#include "base/erros.h"
#include "chart/geometry/geometria.h"
#include "common/interacao.h"
#include "equilibrium/janelas.h"
#include "base/numeros.h"
#include "psychro/psicrometria.h"
#include "equilibrium/registro.h"
#include "grain/clima.h"
#include "psychro/modelo.h"
#include "session/sessao.h"
#include "common/teclas.h"
#include "i18n/textos.h"
#include "ui_TFrmEqHigroscopico.h"

namespace arvent {

namespace {

// Two scales share a grid when their limits, steps and air model are all exactly equal. The
// pressure is not part of the scale, so DesenhaBaseGraf compares it separately.
bool MesmaGrade(const EscalaGrafico& a, const EscalaGrafico& b) {
    const auto valores = [](const EscalaGrafico& e) {
        // The tuple holds references into the argument, so no values are copied; both scales
        // outlive the comparison.
        return std::tie(e.Tmin, e.Tmax, e.sizet, e.Wmin, e.Wmax, e.ppmin, e.ppmax, e.sizew,
                        e.sizeUR, e.sizeh, e.sizeV, e.modelo);
    };
    return valores(a) == valores(b);
}

// Refills a list from one column of a table, keeping the chosen text when it
// is still there (item 0 otherwise).
void Preencher(QComboBox* cb, ModeloTabela* m, const QString& coluna, const QString& escolhido) {
    // Refilling must not look like a choice by the user: without this, CBeq would run CBeqChange
    // at each step and rebuild the product list.
    const QSignalBlocker b(cb);
    cb->clear();
    if (m) {
        BuscarTudo(*m);
        for (int r = 0; r < m->rowCount(); ++r) cb->addItem(Campo(*m, r, coluna).toString());
    }
    // A null text means there is nothing to keep and leads to item 0. An empty list ends with no
    // selection, as does a null table.
    const int i = escolhido.isNull() ? -1 : cb->findText(escolhido);
    cb->setCurrentIndex(i >= 0 ? i : (cb->count() > 0 ? 0 : -1));
}

// The product list: a name stored under several equations shows each one's,
// and the item keeps the bare name, which is what the product is looked up by.
constexpr int kEquacaoDoProduto = Qt::UserRole + 1;

// Product and equation must both match to restore a choice, since the name alone may occur several
// times. A product "P" stored under "A" and "B" shows as "P (A)" and "P (B)", and both items carry
// "P" as their data.
void PreencherProdutos(QComboBox* cb, ModeloTabela* m, const QString& produto = QString(),
                       const QString& equacao = QString()) {
    const QSignalBlocker b(cb);
    cb->clear();
    int escolhido = -1;
    if (m) {
        BuscarTudo(*m);
        for (int r = 0; r < m->rowCount(); ++r) {
            const QString nome = Campo(*m, r, QStringLiteral("Produto")).toString();
            const QString eq = Campo(*m, r, QStringLiteral("Equacao")).toString();
            cb->addItem(nome + QStringLiteral(" (") + eq + QLatin1Char(')'), nome);
            cb->setItemData(cb->count() - 1, eq, kEquacaoDoProduto);
            // One item is added per row to an emptied list, so the row number is also the item
            // index. The first match wins.
            if (escolhido < 0 && !produto.isNull() && nome == produto && eq == equacao) escolhido = r;
        }
    }
    cb->setCurrentIndex(escolhido >= 0 ? escolhido : (cb->count() > 0 ? 0 : -1));
}

// Reads the bare name from the item's data, not the visible text, which has the equation in
// brackets and would match no stored product. With nothing selected the result is empty.
QString ProdutoEscolhido(const QComboBox* cb) { return cb->currentData().toString(); }

}  // namespace

TFrmEqHigroscopico::TFrmEqHigroscopico(Sessao& sessao, ContextoEquilibrio& contexto, QWidget* parent)
    : QDialog(parent), ui_(new Ui::TFrmEqHigroscopico), sessao_(sessao), contexto_(contexto) {
    auto& u = *ui_;
    u.setupUi(this);
    connect(u.CBeq, &QComboBox::currentIndexChanged, this, &TFrmEqHigroscopico::CBeqChange);
    connect(u.btnDesenhar, &QPushButton::clicked, this, &TFrmEqHigroscopico::btnDesenharClick);
    connect(u.blimpar, &QPushButton::clicked, this, &TFrmEqHigroscopico::blimparClick);
    connect(u.btnEscala, &QPushButton::clicked, this, &TFrmEqHigroscopico::btnEscalaClick);
    connect(u.btnequacao, &QPushButton::clicked, this, &TFrmEqHigroscopico::btnequacaoClick);
    connect(u.btnProduto, &QPushButton::clicked, this, &TFrmEqHigroscopico::btnProdutoClick);
    connect(u.btnvoltar, &QPushButton::clicked, this, &TFrmEqHigroscopico::btnvoltarClick);
    connect(u.Graf, &QCustomPlot::mouseMove, this, &TFrmEqHigroscopico::GrafMouseMove);
}

TFrmEqHigroscopico::~TFrmEqHigroscopico() = default;

void TFrmEqHigroscopico::showEvent(QShowEvent* e) {
    // Only a showing asked for by the program refills the lists; a window restored by the desktop
    // keeps its choices.
    if (!e->spontaneous()) FormShow();
    QDialog::showEvent(e);
}

void TFrmEqHigroscopico::FormShow() {
    auto& u = *ui_;
    CentralizarNaTela(this);
    // This filling is silent, so CBeqChange does not run and the products are filled separately in
    // the next line.
    Preencher(u.CBeq, contexto_.Tequacao(), QStringLiteral("Equacao"), QString());
    PreencherProdutos(u.CBProd, contexto_.TProduto());
    const Textos& t = contexto_.textos();
    const LegendasPrincipal l = contexto_.Legendas();
    setWindowTitle(t.auxtituloequilibrio);
    u.lbgrafico->setText(t.auxtitulografico);
    u.grpboxequilibrio->setTitle(QLatin1Char(' ') + l.RBEquilibrio + QLatin1Char(' '));
    u.lbequacao->setText(t.auxequacao);
    u.lbproduto->setText(t.auxproduto);
    u.stteoragua->setText(t.auxteoragua);
    u.lblegenda->setText(t.auxlegenda);
    u.btnDesenhar->setText(l.btnDesenhar);
    u.blimpar->setText(l.blimpar);
    u.btnEscala->setText(l.btnEscala);
    u.btnvoltar->setText(t.auxvoltar);
    u.gbpropgrafico->setTitle(l.gbpropgrafico);
    // The labels pair with l.leitura by position alone; a changed order here would put captions
    // beside the wrong values. The eleventh caption, for the grain moisture, is set apart below.
    QLabel* nomes[10] = {u.stgbs,  u.stgbm,  u.stgpo,  u.stgur, u.stgrm,
                         u.stpatm, u.stgpvs, u.stgppv, u.stge,  u.stgve};
    for (int k = 0; k < 10; ++k) nomes[k]->setText(l.leitura[static_cast<size_t>(k)]);
    u.stgue->setText(t.auxeqleiturague);
    MarcarAceleradores({u.btnDesenhar, u.blimpar, u.btnEscala, u.btnvoltar});
    Rotular(u.lbequacao, u.CBeq);
    Rotular(u.lbproduto, u.CBProd);
    Rotular(u.stteoragua, u.Ui);
    // "…" says nothing aloud: the registries are named by their titles.
    u.btnequacao->setAccessibleName(t.auxequacao);
    u.btnProduto->setAccessibleName(t.auxproduto);
    u.CBeq->setFocus();
}

void TFrmEqHigroscopico::CBeqChange() {
    // The list holds the products of all equations, not just the chosen one, and goes back to its
    // first item.
    PreencherProdutos(ui_->CBProd, contexto_.TProduto());
}

bool TFrmEqHigroscopico::VerificaDadosSecado() {
    try {
        // The assignment happens only if the conversion succeeds, so a refused text leaves the
        // earlier content in ui1_.
        ui1_ = LeNumeroDigitado(ui_->Ui->text().toStdString());
        return true;
    } catch (const ErroConversao&) {
        Mensagem(contexto_.textos().auxmsgdadossecado);
        return false;
    }
}

// Accepts pressure and scale together or not at all. An altitude without a pressure, a scale that
// is not valid and a failed conversion or calculation all end at the same message and false, with
// Patm_ and escala_ unchanged.
bool TFrmEqHigroscopico::VerificaDados() {
    try {
        if (const auto P = sessao_.PressaoDoCampo(LeNumeroDigitado(contexto_.Altitude().toStdString()))) {
            // Kept only when accepted: the chart and its read-out stay those
            // of the curves drawn.
            const EscalaGrafico escala = CalculaEscala(sessao_.config, *P, sessao_.modelo);
            if (EscalaValida(escala)) {
                Patm_ = *P;
                escala_ = escala;
                return true;
            }
        }
    } catch (const std::exception&) {
        // a non-numeric altitude, or a scale whose limits do not compute
    }
    Mensagem(contexto_.textos().auxmsgdadossecado);
    return false;
}

// Does not return a negative row: a table that is not open or a pair with no match is thrown as
// ErroEquacao. Equilibrio turns that into a message and CalculaUE into an empty read-out. The row
// found may belong to another pair than the one chosen, which Equilibrio checks.
int TFrmEqHigroscopico::LinhaDoProduto() {
    ModeloTabela* p = contexto_.TProduto();
    if (!p) throw ErroEquacao("The product table is not open");
    const int r = LocalizaProduto(*p, ui_->CBeq->currentText(), ProdutoEscolhido(ui_->CBProd));
    if (r < 0) throw ErroEquacao("No stored product matches the chosen one");
    return r;
}

QString TFrmEqHigroscopico::TextoDoProduto() {
    return Campo(*contexto_.TProduto(), LinhaDoProduto(), QStringLiteral("Coeficientes")).toString();
}

double TFrmEqHigroscopico::CalculaURE(double T, double U) {
    return AvaliaURE(TextoDoProduto().toStdString(), T, U).valor;
}

void TFrmEqHigroscopico::DesenhaBaseGraf() {
    GraficoPsicrometrico* g = ui_->Graf;
    const Textos& t = contexto_.textos();
    // A new style shows from the next grid on (after clearing or a new scale).
    g->DefinirEstilo(sessao_.config.estiloLegivel);
    g->FundoDesenhado();
    // Curves accumulate on one grid: the same grid laid again over itself
    // would only darken its lines and slow every redraw. A changed scale or
    // pressure gets its grid drawn, as always.
    if (!grade_ || !MesmaGrade(grade_->escala, escala_) || grade_->Patm != Patm_) {
        g->AdicionarGrade(escala_, Patm_);
        // Remembers what the grid on the chart was drawn with. Code that empties the chart must
        // reset this too, or the next drawing would take the grid as present and leave it out.
        grade_ = Grade{escala_, Patm_};
    }
    g->DefinirTitulos(t.auxtbs, t.auxrm, t.auxppv);
    g->DefinirEscala(escala_);
}

void TFrmEqHigroscopico::Equilibrio() {
    // Both checks come before any change, so a refused input uses up no colour and no legend
    // space.
    if (!VerificaDadosSecado()) return;
    if (!VerificaDados()) return;
    auto& u = *ui_;
    const Textos& t = contexto_.textos();
    GraficoPsicrometrico* g = u.Graf;
    // Kept apart because ui1_ is overwritten below with the dry-basis value, while the curve
    // calculation and the legend go by the content as typed.
    const double teor = ui1_;  // % w.b. as typed
    bool criada = false;  // the curve exists (and is added to the chart even without points)
    int& pto2 = pto2_;
    QString substituto;  // said once the curve is drawn
    try {
        pto2 = pto2 + 1;
        // Moves to the next legend line. A wrapped label adds its extra lines in Legenda, on top
        // of this fixed step.
        tp_ += 16;
        sessao_.BGraf = true;
        // Colours are numbered from 1 and start over after the last: when pto2 was kNumeroCores,
        // the increment passes the limit and the curve gets colour 1 again.
        if (pto2 > kNumeroCores || pto2 < 1) pto2 = 1;
        ui1_ = TeorBaseSeca(teor);
        DesenhaBaseGraf();
        // From here until the curve is added, a failure makes the handlers below add an empty
        // series in its place.
        criada = true;
        // Fetched once, so the legend, the notice of a substitute and the coefficients all come
        // from the same row.
        const int linha = LinhaDoProduto();
        ModeloTabela& prod = *contexto_.TProduto();
        // The legend names the row drawn, which is not always the pair chosen.
        const QString produto = Campo(prod, linha, QStringLiteral("Produto")).toString();
        const QString equacao = Campo(prod, linha, QStringLiteral("Equacao")).toString();
        if (produto != ProdutoEscolhido(u.CBProd) || equacao != u.CBeq->currentText())
            substituto = t.auxmsgprodutosubstituto.arg(ProdutoEscolhido(u.CBProd), u.CBeq->currentText(),
                                                       produto, equacao);
        const CurvaEquilibrio curva = CalculaCurva(
            Campo(prod, linha, QStringLiteral("Coeficientes")).toString().toStdString(), teor,
            escala_, Patm_);
        // A curve without points gets no legend entry, though its series may still be added to the
        // chart.
        if (!curva.pontos.empty()) {
            // The content as typed, its decimal mark as the program writes it.
            const QString teorDigitado =
                QString::fromStdString(ComVirgula(u.Ui->text().toStdString()).value_or(u.Ui->text().toStdString()));
            const QString texto = teorDigitado + QStringLiteral(" %bu - ") + produto +
                                  QStringLiteral(" (") + equacao + QLatin1Char(')');
            Legenda(texto);
            // The text is filed under the colour number, so it replaces that of an earlier curve
            // once the colours start over.
            lab_[static_cast<size_t>(pto2)] = texto.toStdString();
        }
        if (curva.acimaDaSaturacao || curva.semAr) {
            // Above saturation, or where such air would not exist, the curve
            // means nothing: the chart is emptied, the legend stays.
            Mensagem(curva.semAr
                         ? TextoArInexistente(t, QString::fromStdString(FormataFixo(curva.semAr->PV, 2)),
                                              QString::fromStdString(FormataFixo(Patm_, 3)))
                         : t.auxmsgdadossecado);
            g->Esvaziar();
            // Emptying took the grid away as well; forgetting it makes the next drawing lay it
            // again.
            grade_.reset();
        } else {
            g->Adicionar(SerieDaCurva(curva, pto2));
        }
        // The curve has been dealt with, so the rethrow below must not make a handler add a
        // second, empty series.
        criada = false;
        // An error met part way along the curve is raised only now, after the points computed
        // before it were added. It then gets its message from the same handlers as errors thrown
        // directly.
        if (curva.erro) std::rethrow_exception(curva.erro);
    } catch (const ErroPressaoVaporSaturado&) {
        if (criada) g->Adicionar(SerieDaCurva(CurvaEquilibrio{}, pto2));
        Mensagem(t.auxmsgpressaovsat);
    } catch (const std::exception&) {
        // What was drawn so far stays.
        if (criada) g->Adicionar(SerieDaCurva(CurvaEquilibrio{}, pto2));
        Mensagem(t.auxmsgeqhigro);
    }
    // Reached on success and after the handled errors alike, so whatever was added or emptied
    // becomes visible. The notice of a substitute comes after it, with the curve already in view.
    g->replot();
    if (!substituto.isEmpty()) Mensagem(substituto);
}

void TFrmEqHigroscopico::Legenda(const QString& texto) {
    QWidget* sb = ui_->SB->widget();
    // This entry's own position is fixed first, because tp_ may grow below for the entries that
    // follow.
    const int tp = tp_;
    auto* amostra = new QFrame(sb);
    amostra->setObjectName(QStringLiteral("amostra"));
    amostra->setGeometry(12, tp + 5, 25, 2);
    // A plain frame does not paint its background by itself; without this the sample would not
    // show the palette colour set below.
    amostra->setAutoFillBackground(true);
    QPalette p = amostra->palette();
    // The chart may draw the table's colour darker (readable style).
    p.setColor(QPalette::Window, ui_->Graf->CorDesenhada(SerieDaCurva(CurvaEquilibrio{}, pto2_)));
    amostra->setPalette(p);
    auto* rotulo = new QLabel(sb);
    rotulo->setObjectName(QStringLiteral("rotulo"));
    // Product and equation names are user text; plain format shows characters such as < as they
    // are instead of reading them as markup.
    rotulo->setTextFormat(Qt::PlainText);
    QFont f = rotulo->font();
    f.setPointSize(8);
    rotulo->setFont(f);
    rotulo->setText(texto);
    // The width compared below is right only after the label has taken the size of its text.
    rotulo->adjustSize();
    // A text wider than the box wraps, whole in sight; the entries below
    // move down by the lines it adds.
    const int x = 45, largura = ui_->SB->viewport()->width() - x - 6;
    if (rotulo->width() > largura && largura > 0) {
        rotulo->setWordWrap(true);
        rotulo->resize(largura, rotulo->heightForWidth(largura));
        // Only the lines beyond the first are added. With a line height of 13 and a label 39 high,
        // tp_ grows by 26, and the fixed step of 16 then puts the next entry 42 lower.
        tp_ += rotulo->height() - QFontMetrics(f).height();
    }
    rotulo->move(x, tp);
    // The scroll box grows with its entries.
    sb->resize(std::max(sb->width(), rotulo->geometry().right() + 6),
               std::max(sb->height(), rotulo->geometry().bottom() + 6));
    // Children added to a parent that is already visible start hidden, so both must be shown
    // explicitly.
    amostra->show();
    rotulo->show();
}

void TFrmEqHigroscopico::blimparClick() {
    ui_->Graf->Esvaziar();
    // The grid went with the curves, so the next drawing must lay it anew even if scale and
    // pressure are the same.
    grade_.reset();
    ui_->Graf->replot();
    // Direct children only: deleting a widget deletes its own children, and a list including those
    // would hold dead pointers. The list is a copy, so deleting entries does not disturb the loop.
    const auto entradas = ui_->SB->widget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    for (auto it = entradas.rbegin(); it != entradas.rend(); ++it) delete *it;
}

void TFrmEqHigroscopico::btnDesenharClick() { Equilibrio(); }

void TFrmEqHigroscopico::btnEscalaClick() { contexto_.AbrirEscala(); }

// Guards both registry windows, whose constructors use the tables without checking them. Both
// tables are required even for one window, because deleting an equation also works on the
// products.
bool TFrmEqHigroscopico::BancoAberto() {
    if (contexto_.Tequacao() && contexto_.TProduto()) return true;
    contexto_.interacao().ErroGeral(this, contexto_.textos().auxerrobanconaoaberto);
    return false;
}

void TFrmEqHigroscopico::btnequacaoClick() {
    if (!BancoAberto()) return;
    // The pointer is set only while the window is open; exec blocks until it closes, and the
    // pointer is cleared after the deletion.
    Feq_ = new TFeq(contexto_, this);
    Feq_->exec();
    delete Feq_;
    Feq_ = nullptr;
    // Deleted rows must not stay selectable here.
    Preencher(ui_->CBeq, contexto_.Tequacao(), QStringLiteral("Equacao"), ui_->CBeq->currentText());
    PreencherProdutos(ui_->CBProd, contexto_.TProduto(), ProdutoEscolhido(ui_->CBProd),
                      ui_->CBProd->currentData(kEquacaoDoProduto).toString());
}

void TFrmEqHigroscopico::btnProdutoClick() {
    if (!BancoAberto()) return;
    FProd_ = new TFProd(contexto_, this);
    FProd_->exec();
    delete FProd_;
    FProd_ = nullptr;
    // Name and equation are both read before the list is cleared, to find the same item again
    // among products with equal names.
    PreencherProdutos(ui_->CBProd, contexto_.TProduto(), ProdutoEscolhido(ui_->CBProd),
                      ui_->CBProd->currentData(kEquacaoDoProduto).toString());
}

void TFrmEqHigroscopico::btnvoltarClick() { reject(); }

void TFrmEqHigroscopico::Mensagem(const QString& texto) {
    contexto_.interacao().Mensagem(this, texto);
}

// ---- read-out ----

CelulasLeitura TFrmEqHigroscopico::Celulas() const {
    const auto& u = *ui_;
    // The order counts: the cells are handed over by position and receive the read-out values that
    // way.
    return {u.sttbsg, u.sttbmg, u.sttpog, u.sturg, u.strmg, u.stpatmg, u.stpvsg, u.stppvg, u.steg, u.stveg};
}

void TFrmEqHigroscopico::CalculaGraf(double T, double W) {
    // The qualifier is needed because the member of the same name hides the namespace function.
    // The model comes from the accepted scale, not the session, so the numbers follow the chart as
    // drawn.
    arvent::CalculaGraf(Celulas(), T, W, Patm_, escala_.modelo);
    CalculaUE(T, W);
}

// Finds the grain moisture in equilibrium with the air at this point. The text starts empty and is
// written at the end whatever happens, so a point without a result clears the previous one.
void TFrmEqHigroscopico::CalculaUE(double T, double W) {
    QString texto;
    try {
        // Looked up at every move: the registry may have changed the
        // coefficients or the choice since.
        const std::string equacao = TextoDoProduto().toStdString();
        // Mouse moves are frequent, so the isotherm is rebuilt only when the stored equation text
        // differs from the one it was made from.
        if (!isoterma_ || isoterma_->Texto() != equacao) isoterma_ = std::make_unique<grao::Isoterma>(equacao);
        const FuncoesAr& f = FuncoesDe(escala_.modelo);
        const double PV = f.PressaoVapor(W / 1000, Patm_), PVS = f.PressaoVaporSaturado(T);
        // Keeps the relative humidity above 0 and at most 1, and also rules out a division by
        // zero, as PVS is at least PV. With PV 1.2 and PVS 2.4 the humidity passed on is 0.5.
        if (PV > 0 && PV <= PVS) {
            const grao::ResultadoUE r = isoterma_->UE(T, PV / PVS);
            const Textos& t = contexto_.textos();
            // Above the humidity the fits are for, the moisture at it: at least that.
            const QString minimo = r.urLimitada ? QStringLiteral("≥ ") : QString();
            // Moisture arrives as a fraction and is shown as a percentage with two decimals: 0.135
            // is formatted as 13.5 per cent. The sign for a minimum goes before both values.
            const auto num = [&](double v) { return minimo + QString::fromStdString(FormataFixo(v * 100, 2)); };
            // Outside the range of the fit the read-out says on which side; outside the domain or
            // after an error it stays empty.
            switch (r.situacao) {
                case grao::SituacaoUE::Ok: texto = t.auxeqleituravalor.arg(num(r.BaseUmida()), num(r.U)); break;
                case grao::SituacaoUE::AbaixoDaFaixa: texto = t.auxeqleituraabaixo; break;
                case grao::SituacaoUE::AcimaDaFaixa: texto = t.auxeqleituraacima; break;
                case grao::SituacaoUE::ForaDoDominio:
                case grao::SituacaoUE::Erro: break;
            }
        }
    } catch (const std::exception&) {
        // no product chosen, or an equation the core refuses: the read-out never interrupts
    }
    ui_->stueg->setText(texto);
}

void TFrmEqHigroscopico::GrafMouseMove(QMouseEvent* e) {
    auto& u = *ui_;
    LeituraSobOMouse(Celulas(), *u.Graf, escala_, *e, Patm_, escala_.modelo);
    const QPointF p = u.Graf->PixelParaGrafico(e->position());
    // The borders of the scale count as inside. Beyond them the moisture is cleared, so no value
    // from the last valid point stays on display.
    if (escala_.Tmin <= p.x() && p.x() <= escala_.Tmax && escala_.Wmin <= p.y() && p.y() <= escala_.Wmax)
        CalculaUE(p.x(), p.y());
    else
        u.stueg->clear();
    if (contexto_.UsarCruz()) {
        const QPoint pixel = e->position().toPoint();
        // Mouse moves can arrive with a position outside the widget, for instance while a button
        // is held; the cross is then removed instead of being left at its last place.
        if (u.Graf->rect().contains(pixel))
            u.Graf->DesenharCruz(pixel, contexto_.CrossHairColor(), contexto_.CrossHairStyle());
        else
            u.Graf->ApagarCruz();
    }
}

}  // namespace arvent
