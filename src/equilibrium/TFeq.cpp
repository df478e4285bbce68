/*
 * Assembles an equation from button tokens and keeps it in the context's equation table, together
 * with the number of parameters it uses. The text on screen and the counter i_ move together:
 * appending a parameter advances the counter, and clearing or removing resets or recomputes it, so
 * that the stored count matches the text. Inserting reuses a row the database refused earlier.
 * Deleting takes the products of the equation along in one save and withdraws those deletions if
 * the save fails.
 */
#include "equilibrium/TFeq.h"

#include <QApplication>
#include <QHeaderView>
#include <QMenuBar>
#include <QShowEvent>

#include "common/banco.h"
#include "equilibrium/contexto.h"
#include "common/interacao.h"
#include "equilibrium/janelas.h"
#include "i18n/mensagens.h"
#include "equilibrium/registro.h"
#include "common/teclas.h"
#include "i18n/textos.h"
#include "ui_TFeq.h"

namespace arvent {

TFeq::TFeq(ContextoEquilibrio& contexto, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      ui_(new Ui::TFeq),
      contexto_(contexto) {
    auto& u = *ui_;
    u.setupUi(this);
    MenuVoltar(this, u.Volver1);

    // These are the texts written into the equation, fixed whatever the language. FormShow
    // translates some of the captions, such as that of btnraiz, without changing the token behind
    // it.
    const std::pair<QPushButton*, QString> tokens[] = {
        {u.SpeedButton1, QStringLiteral("+")},     {u.SpeedButton2, QStringLiteral("-")},
        {u.SpeedButton3, QStringLiteral("*")},     {u.SpeedButton4, QStringLiteral("/")},
        {u.SpeedButton5, QStringLiteral("(")},     {u.SpeedButton6, QStringLiteral(")")},
        {u.SpeedButton7, QStringLiteral("^")},     {u.SpeedButton8, QStringLiteral("exp")},
        {u.SpeedButton9, QStringLiteral("log10")}, {u.SpeedButton10, QStringLiteral("Ln")},
        {u.btnraiz, QStringLiteral("Raiz")},       {u.btntemperatura, QStringLiteral("T")},
        {u.btnteoragua, QStringLiteral("U")}};
    // Each connection holds its own copy of the token, as the array is gone when the constructor
    // returns. The renaming capture is needed because a structured binding cannot be captured by
    // name before C++20.
    for (const auto& [botao, token] : tokens)
        connect(botao, &QPushButton::clicked, this, [this, t = token] { Acrescenta(t); });
    connect(u.btnparametro, &QPushButton::clicked, this, &TFeq::btnparametroClick);
    connect(u.btnlimpar, &QPushButton::clicked, this, &TFeq::btnlimparClick);
    connect(u.btnlimpartudo, &QPushButton::clicked, this, &TFeq::btnlimpartudoClick);
    connect(u.btnincluir, &QPushButton::clicked, this, &TFeq::btnincluirClick);
    connect(u.btnexcluir, &QPushButton::clicked, this, &TFeq::btnexcluirClick);

    ModeloTabela* m = contexto_.Tequacao();
    u.DBGrid1->setModel(m);
    // The count is filled in from i_ on insertion, so it is kept out of the grid.
    u.DBGrid1->setColumnHidden(m->fieldIndex(QStringLiteral("NCoefs")), true);
    u.DBGrid1->setColumnWidth(m->fieldIndex(QStringLiteral("Equacao")), 132);
    u.DBGrid1->setColumnWidth(m->fieldIndex(QStringLiteral("Eq")), 397);
    u.DBGrid1->horizontalHeader()->setStretchLastSection(true);
    // Saved while still unaltered; FormShow switches between these and NoEditTriggers.
    gatilhos_ = u.DBGrid1->editTriggers();
}

TFeq::~TFeq() = default;

void TFeq::showEvent(QShowEvent* e) {
    // Not when the desktop merely restores the window: that would undo the user's work.
    if (!e->spontaneous()) FormShow();
    QDialog::showEvent(e);
}

void TFeq::FormShow() {
    auto& u = *ui_;
    const Textos& t = contexto_.textos();
    const QString limpar = contexto_.Legendas().blimpar;
    setWindowTitle(t.auxequacao);
    CentralizarNaTela(this);
    // Text and counter restart together: a text with only the prefix has no parameters, so the
    // next one is C1.
    u.DBE->setText(kPrefixoEquacao);
    i_ = 1;
    u.btnraiz->setText(t.auxmsgraiz);
    u.btnparametro->setText(t.auxparametros);
    u.btntemperatura->setText(t.auxtemp);
    u.btnteoragua->setText(t.auxteoragua);
    u.btnlimpar->setText(limpar);
    u.btnlimpartudo->setText(limpar + QLatin1Char(' ') + t.auxmsgtudo.toLower());
    u.btnincluir->setText(t.auxincluir + QLatin1Char(' ') + t.auxequacao.toLower());
    u.btnexcluir->setText(t.auxexcluir + QLatin1Char(' ') + t.auxequacao.toLower());
    ModeloTabela* m = contexto_.Tequacao();
    m->setHeaderData(m->fieldIndex(QStringLiteral("Equacao")), Qt::Horizontal, t.auxidentificacao);
    m->setHeaderData(m->fieldIndex(QStringLiteral("Eq")), Qt::Horizontal, t.auxequacao);
    u.lblidentificacao->setText(t.auxidentificacao);
    u.lblequacao->setText(t.auxequacao);
    u.lblobs->setText(t.auxmsgobs);
    u.lbltemperatura->setText(t.auxmsgtemp);
    u.lblteor->setText(t.auxmsgteoragua);
    u.lblumidade->setText(t.auxmsgur);
    u.Volver1->setText(t.auxvoltar);
    MarcarAceleradores({u.btnincluir, u.btnexcluir, u.btnlimpar, u.btnlimpartudo, u.btnparametro,
                        u.btntemperatura, u.btnteoragua, u.btnraiz, u.SpeedButton8, u.SpeedButton9,
                        u.SpeedButton10},
                       Acelerador(u.Volver1->text()));
    Rotular(u.lblidentificacao, u.Eident);
    Rotular(u.lblequacao, u.DBE);
    const bool somenteLeitura = BancoSomenteLeitura(m->database());
    NotaSomenteLeitura(this, somenteLeitura, t.auxmsgcadastrosomenteleitura);
    u.Eident->setEnabled(!somenteLeitura);
    u.DBE->setEnabled(!somenteLeitura);
    for (QPushButton* b : findChildren<QPushButton*>()) b->setEnabled(!somenteLeitura);
    u.DBGrid1->setEditTriggers(somenteLeitura ? QAbstractItemView::NoEditTriggers : gatilhos_);
    // Focus waits until the field's enabled state is settled, as a disabled field cannot take it.
    if (!somenteLeitura) u.Eident->setFocus();
}

bool TFeq::Acrescenta(const QString& token) {
    // The longer text is built apart and shown only if it fits, so a refused token leaves the
    // equation as it was. The result tells the caller whether to count the token.
    const QString texto = ui_->DBE->text() + token;
    // The stored text must fit its column whole: a cut equation would be a
    // different one.
    if (texto.size() > kLarguraTexto) {
        QApplication::beep();
        return false;
    }
    ui_->DBE->setText(texto);
    return true;
}

void TFeq::btnparametroClick() {
    // The counter moves only when the token went in. With i_ at 3, "C3" is appended and i_ becomes
    // 4; if the text is full, i_ stays 3 and the numbering gets no gap.
    if (Acrescenta(QLatin1Char('C') + QString::number(i_))) ++i_;
}

void TFeq::btnlimparClick() {
    ui_->DBE->setText(kPrefixoEquacao);
    i_ = 1;
}

void TFeq::btnlimpartudoClick() {
    ui_->DBE->setText(RemoveUltimo(ui_->DBE->text()));
    // The removed piece may or may not have been a parameter, so the next number is taken from the
    // text that remains instead of being counted down.
    i_ = ProximoParametro(ui_->DBE->text());
}

void TFeq::btnincluirClick() {
    ModeloTabela* m = contexto_.Tequacao();
    BuscarTudo(*m);
    // A rejected insertion still pending is the one being corrected, not a
    // second equation.
    int r = LinhaPendente(*m);
    if (r < 0) {
        r = m->rowCount();
        m->insertRow(r);
    }
    m->setData(m->index(r, m->fieldIndex(QStringLiteral("Equacao"))),
               ui_->Eident->text().left(kLarguraIdentificacao));
    m->setData(m->index(r, m->fieldIndex(QStringLiteral("Eq"))), ui_->DBE->text());
    // i_ is the number of the next parameter, hence one more than the highest used: after C1, C2
    // and C3 it is 4 and 3 is stored. TFProd makes that many value columns.
    m->setData(m->index(r, m->fieldIndex(QStringLiteral("NCoefs"))), static_cast<double>(i_ - 1));
    // Only this registry's own table: a refused product pending in the other
    // is that registry's to correct.
    if (const auto erro = Gravar({m})) Erro(*erro);
}

void TFeq::btnexcluirClick() {
    const QModelIndex atual = ui_->DBGrid1->currentIndex();
    if (!atual.isValid()) return;
    ModeloTabela* eq = contexto_.Tequacao();
    ModeloTabela* prod = contexto_.TProduto();
    // An insertion never stored has no products: dropping it is all.
    if (InclusaoPendente(*eq, atual.row())) {
        eq->removeRow(atual.row());
        return;
    }
    // Products are filed under the stored identification, whatever edit is
    // pending on it in the grid.
    const QString ident =
        ValorGravado(*eq, atual.row(), eq->fieldIndex(QStringLiteral("Equacao"))).toString();
    BuscarTudo(*prod);
    const int ce = prod->fieldIndex(QStringLiteral("Equacao"));
    const int cp = prod->fieldIndex(QStringLiteral("Produto"));
    std::vector<QVariantList> produtos;  // the deletions this click asks for
    // Going from the last row upwards, a removal cannot shift the rows still to be visited.
    // Pending insertions are passed over because they have no stored identification, and pending
    // deletions because this click did not ask for them and must not withdraw them on failure.
    for (int r = prod->rowCount() - 1; r >= 0; --r)
        if (!InclusaoPendente(*prod, r) && !ExclusaoPendente(*prod, r) &&
            ValorGravado(*prod, r, ce).toString() == ident) {
            // The key is read before the removal, in the order equation then product, and is what
            // DesfazerExclusoes gets if the save fails.
            produtos.push_back({ValorGravado(*prod, r, ce), ValorGravado(*prod, r, cp)});
            prod->removeRow(r);
        }
    eq->removeRow(atual.row());
    // The equation and its products go together or not at all.
    if (const auto erro = Gravar({eq, prod})) {
        // Not left half-asked: a later product change, which applies the
        // product table alone, must not delete the products and keep the
        // equation.
        DesfazerExclusoes(*eq, {ident});
        for (const QVariantList& chave : produtos) DesfazerExclusoes(*prod, chave);
        Erro(*erro);
    }
}

void TFeq::Erro(const QSqlError& erro) {
    contexto_.interacao().ErroGeral(this, TextoErroBanco(contexto_.textos(), erro));
}

}  // namespace arvent
