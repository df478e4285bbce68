/*
 * Builds a product from a stored equation by writing typed values in place of its parameters, and
 * saves or deletes the result through the context's product table. Choosing an equation in the
 * list sets its text and the number of value columns; inserting reads both back, substitutes,
 * checks the length and saves. The tables belong to the context and are shared with other windows,
 * so a row refused by the database can still be pending when the next insertion starts. Each
 * showing refills the list and the captions.
 */
#include "equilibrium/TFProd.h"

#include <QHeaderView>
#include <QMenuBar>
#include <QShowEvent>
#include <QTableWidgetItem>
#include <algorithm>
#include <cmath>

#include "common/banco.h"
#include "equilibrium/contexto.h"
#include "common/interacao.h"
#include "equilibrium/janelas.h"
#include "i18n/mensagens.h"
#include "base/numeros.h"
#include "equilibrium/registro.h"
#include "common/teclas.h"
#include "i18n/textos.h"
#include "ui_TFProd.h"

namespace arvent {

namespace {
// More columns than any equation the builder can hold (200 characters).
constexpr int kMaximoParametros = 66;
}  // namespace

TFProd::TFProd(ContextoEquilibrio& contexto, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      ui_(new Ui::TFProd),
      contexto_(contexto) {
    auto& u = *ui_;
    u.setupUi(this);
    MenuVoltar(this, u.Volver1);
    connect(u.CB, &QComboBox::currentIndexChanged, this, &TFProd::CBChange);
    connect(u.btnincluir, &QPushButton::clicked, this, &TFProd::btnincluirClick);
    connect(u.btnexcluir, &QPushButton::clicked, this, &TFProd::btnexcluirClick);
    u.Leq->setTextFormat(Qt::PlainText);
    u.SG->verticalHeader()->hide();
    u.SG->setRowCount(1);

    ModeloTabela* m = contexto_.TProduto();
    // The model goes in before the header is touched: the sections that are moved and sized below
    // exist only once the view has columns.
    u.DBGrid1->setModel(m);
    QHeaderView* h = u.DBGrid1->horizontalHeader();
    const int cp = m->fieldIndex(QStringLiteral("Produto"));
    // This moves the column in the view alone. Model column numbers stay as they were, so
    // fieldIndex remains right for reading and writing.
    h->moveSection(h->visualIndex(cp), 0);
    u.DBGrid1->setColumnWidth(cp, 164);
    u.DBGrid1->setColumnWidth(m->fieldIndex(QStringLiteral("Equacao")), 150);
    u.DBGrid1->setColumnWidth(m->fieldIndex(QStringLiteral("Coeficientes")), 367);
    h->setStretchLastSection(true);
    // Kept before FormShow can replace them with NoEditTriggers, so that a later showing on a
    // writable database can put them back.
    gatilhos_ = u.DBGrid1->editTriggers();
}

TFProd::~TFProd() = default;

void TFProd::showEvent(QShowEvent* e) {
    // A spontaneous event comes from the window system, for instance on restoring a minimized
    // window; refilling then would reset the chosen equation.
    if (!e->spontaneous()) FormShow();
    QDialog::showEvent(e);
}

void TFProd::FormShow() {
    auto& u = *ui_;
    const Textos& t = contexto_.textos();
    setWindowTitle(t.auxproduto);
    CentralizarNaTela(this);
    ModeloTabela* eq = contexto_.Tequacao();
    BuscarTudo(*eq);
    {
        // Clearing, adding and selecting would each fire CBChange on a half-filled list. It is
        // called once by hand after the block, which also covers an empty list.
        const QSignalBlocker b(u.CB);
        u.CB->clear();
        for (int r = 0; r < eq->rowCount(); ++r)
            u.CB->addItem(Campo(*eq, r, QStringLiteral("Equacao")).toString());
        u.CB->setCurrentIndex(u.CB->count() > 0 ? 0 : -1);
    }
    CBChange();
    u.btnincluir->setText(t.auxincluir + QLatin1Char(' ') + t.auxproduto.toLower());
    u.btnexcluir->setText(t.auxexcluir + QLatin1Char(' ') + t.auxproduto.toLower());
    ModeloTabela* m = contexto_.TProduto();
    m->setHeaderData(m->fieldIndex(QStringLiteral("Produto")), Qt::Horizontal, t.auxproduto);
    m->setHeaderData(m->fieldIndex(QStringLiteral("Equacao")), Qt::Horizontal, t.auxequacao);
    m->setHeaderData(m->fieldIndex(QStringLiteral("Coeficientes")), Qt::Horizontal,
                     t.auxcoeficiente);
    u.lblidentificacao->setText(t.auxidentificacao);
    u.lblproduto->setText(t.auxproduto);
    u.lblparametros->setText(t.auxparametros);
    u.Volver1->setText(QLatin1Char('&') + t.auxvoltar);
    MarcarAceleradores({u.btnincluir, u.btnexcluir}, Acelerador(u.Volver1->text()));
    Rotular(u.lblidentificacao, u.CB);
    Rotular(u.lblproduto, u.EProd);
    Rotular(u.lblparametros, u.SG);
    // The equation list stays: it shows what each equation is.
    const bool somenteLeitura = BancoSomenteLeitura(m->database());
    NotaSomenteLeitura(this, somenteLeitura, t.auxmsgcadastrosomenteleitura);
    for (QWidget* w : std::initializer_list<QWidget*>{u.EProd, u.SG, u.btnincluir, u.btnexcluir})
        w->setEnabled(!somenteLeitura);
    u.DBGrid1->setEditTriggers(somenteLeitura ? QAbstractItemView::NoEditTriggers : gatilhos_);
}

void TFProd::CBChange() {
    auto& u = *ui_;
    ModeloTabela* eq = contexto_.Tequacao();
    // The row is found by the text of the list item, and the search stops at the first match. With
    // no selection or no match linha stays -1, which leaves no equation text and no value columns.
    int linha = -1;
    if (u.CB->currentIndex() >= 0)
        for (int r = 0; r < eq->rowCount() && linha < 0; ++r)
            if (Campo(*eq, r, QStringLiteral("Equacao")).toString() == u.CB->currentText())
                linha = r;
    int n = 0;
    if (linha >= 0) {
        u.Leq->setText(Campo(*eq, linha, QStringLiteral("Eq")).toString());
        const double ncoefs = Campo(*eq, linha, QStringLiteral("NCoefs")).toDouble();
        // The clamp comes before the cast because converting a double outside the range of int is
        // undefined. A stored 3.0 gives three columns, 120 gives 66, -2 gives none, and a value
        // that is not finite leaves n at 0.
        if (std::isfinite(ncoefs))
            n = static_cast<int>(std::clamp(std::round(ncoefs), 0.0, double{kMaximoParametros}));
    } else {
        u.Leq->clear();
    }
    // Values typed earlier stay in the columns that remain.
    u.SG->setColumnCount(n);
    QStringList cabecalhos;
    // Headers count from 1 while columns count from 0: column 0 is C1, column 2 is C3.
    for (int k = 1; k <= n; ++k) cabecalhos << QLatin1Char('C') + QString::number(k);
    u.SG->setHorizontalHeaderLabels(cabecalhos);
}

// Returns one text per column, in column order. A cell never edited has no item and yields an
// empty string, so the values after it keep their positions: with C2 untouched, the third entry is
// still the one for C3.
QStringList TFProd::Coeficientes() const {
    QStringList valores;
    for (int k = 0; k < ui_->SG->columnCount(); ++k) {
        const QTableWidgetItem* item = ui_->SG->item(0, k);
        const QString texto = item ? item->text() : QString();
        // The equation's syntax knows only the comma: a coefficient typed
        // with "." is stored with ",". Any other text goes in as typed, and
        // the curve refuses it as it always has.
        const auto virgula = ComVirgula(texto.toStdString());
        valores << (virgula ? QString::fromStdString(*virgula) : texto);
    }
    return valores;
}

void TFProd::btnincluirClick() {
    auto& u = *ui_;
    // The length is judged after substitution, since a value can be longer than the parameter it
    // replaces: "C1" takes two characters, "0,00125" takes seven.
    const QString texto = SubstituiParametros(u.Leq->text(), Coeficientes());
    // A cut text would evaluate as another equation, or not at all.
    if (texto.size() > kLarguraTexto) {
        contexto_.interacao().Mensagem(
            this, contexto_.textos().auxmsgcoeficientelongo.arg(kLarguraTexto));
        return;
    }
    ModeloTabela* m = contexto_.TProduto();
    BuscarTudo(*m);
    // A rejected insertion still pending is the one being corrected.
    int r = LinhaPendente(*m);
    if (r < 0) {
        // The index is taken after BuscarTudo, so the new row goes behind the rows already loaded.
        r = m->rowCount();
        m->insertRow(r);
    }
    // Names are shortened to their column width, whereas the equation text above is refused when
    // too long: a shortened name is still a name.
    m->setData(m->index(r, m->fieldIndex(QStringLiteral("Produto"))),
               u.EProd->text().left(kLarguraIdentificacao));
    m->setData(m->index(r, m->fieldIndex(QStringLiteral("Equacao"))),
               u.CB->currentText().left(kLarguraIdentificacao));
    m->setData(m->index(r, m->fieldIndex(QStringLiteral("Coeficientes"))), texto);
    // Only this registry's own table, as each dataset applies its own.
    if (const auto erro = Gravar({m}))
        contexto_.interacao().ErroGeral(this, TextoErroBanco(contexto_.textos(), *erro));
}

void TFProd::btnexcluirClick() {
    const QModelIndex atual = ui_->DBGrid1->currentIndex();
    if (!atual.isValid()) return;
    ModeloTabela* m = contexto_.TProduto();
    // Asked before the removal, because afterwards this row number may belong to another row.
    const bool nuncaGravado = InclusaoPendente(*m, atual.row());
    m->removeRow(atual.row());
    // The database has no such row, so dropping it from the model completes the deletion and
    // nothing is written.
    if (nuncaGravado) return;
    if (const auto erro = Gravar({m}))
        contexto_.interacao().ErroGeral(this, TextoErroBanco(contexto_.textos(), *erro));
}

}  // namespace arvent
