#include "app/resultados.h"

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QComboBox>
#include <QRadioButton>
#include <QTableWidget>

#include "psychro/numeros.h"
#include "psychro/pedidos.h"
#include "sessao/sessao.h"
#include "i18n/textos.h"
#include "ui_TFArvent.h"

namespace arvent {

namespace {

QString Fixo(double v, int decimais) { return QString::fromStdString(FormataFixo(v, decimais)); }

// Ten result values in the order of the table's rows 1 to 10.
struct Linha {
    QString texto[10];
};

Linha Textos10(double UR, double PVS, double PV, double UA, double VE, double TPO, double TBU,
               double TBS, double E, double Patm) {
    return Linha{{Fixo(TBS, 2), Fixo(TBU, 2), Fixo(TPO, 2), Fixo(UR * 100, 2), Fixo(UA, 2),
                  Fixo(Patm, 3), Fixo(PVS, 2), Fixo(PV, 2), Fixo(E, 2), Fixo(VE, 3)}};
}

void Celula(QTableWidget* g, int linha, int coluna, const QString& texto) {
    auto* item = g->item(linha, coluna);
    if (!item) {
        item = new QTableWidgetItem;
        g->setItem(linha, coluna, item);
    }
    item->setText(texto);
}

}  // namespace

const DefinicaoProcesso* ProcessoEscolhido(const Ui::TFArvent& u) {
    if (!u.RBProcessos->isChecked()) return nullptr;
    const QVariant v = u.RBProc->currentData();
    return v.isValid() ? &DefinicaoDe(static_cast<Processo>(v.toInt())) : nullptr;
}

void Resultados::MontaTab() {
    QTableWidget* g = ui_.SGRel;
    g->setColumnWidth(0, 250);
    const Textos& t = textos_;
    const QString rotulos[10] = {t.auxtbs, t.auxtbu, t.auxtptoorvalho, t.auxur, t.auxrm,
                                 t.auxpatm, t.auxpvs, t.auxppv, t.auxentalpia, t.auxvolesp};
    for (int i = 0; i < 10; ++i) Celula(g, i + 1, 0, rotulos[i]);
}

QLineEdit* Resultados::EditDireita(QLineEdit* Edt) {
    Edt->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return Edt;
}

void Resultados::MostraResultados(double UR, double PVS, double PV, double UA, double VE,
                                double TPO, double TBU, double TBS_, double E, double ft) {
    auto& u = ui_;
    u.btnpontos->setEnabled(true);
    QTableWidget* g = u.SGRel;
    g->setColumnCount(2);
    g->setRowCount(11);
    if (ft != 0) {
        g->setRowCount(12);
        Celula(g, 11, 0, textos_.auxvazaototalm3h);
        Celula(g, 11, 1, QString::fromStdString(FormataFixo(ft, 1, 5)));
    }
    g->horizontalHeader()->setDefaultSectionSize(100);
    MontaTab();
    // Headed like any point, so that a copied or saved table says what it is.
    Celula(g, 0, 1, CabecalhoTabela(1));
    const DefinicaoProcesso* processo = ProcessoEscolhido(u);
    u.LNeblina->setVisible(processo && processo->neblina && UR == 1);
    const Linha l = Textos10(UR, PVS, PV, UA, VE, TPO, TBU, TBS_, E, sessao_.Patm);
    for (int i = 0; i < 10; ++i) Celula(g, i + 1, 1, l.texto[i]);
    QLineEdit* edits[5] = {u.LETBS, u.EPROP0, u.EPROP1, u.EPROP2, u.EPROP3};
    QLabel* statics[5] = {u.stpressaoatmp1, u.stpvsatp1, u.stparcialvpp1, u.stentalpiap1, u.stvep1};
    for (int i = 0; i < 5; ++i) EditDireita(edits[i])->setText(l.texto[i]);
    for (int i = 0; i < 5; ++i) statics[i]->setText(l.texto[5 + i]);
    u.EPROP4->clear();
}

void Resultados::MostraResultados4(double UR, double PVS, double PV, double UA, double VE,
                                 double TPO, double TBU, double TBS_, double E, double ft, int pt,
                                 bool primeiroponto, bool mistura) {
    auto& u = ui_;
    u.btnpontos->setEnabled(true);
    QTableWidget* g = u.SGRel;
    g->setColumnCount(pt + 1);
    g->setRowCount(11);
    g->horizontalHeader()->setDefaultSectionSize(60);
    if (ft != 0) {
        g->setRowCount(12);
        Celula(g, 11, 0, textos_.auxvazaototalm3h);
        Celula(g, 11, pt, QString::fromStdString(FormataFixo(ft, 1, 5)));
    }
    MontaTab();
    Celula(g, 0, pt, CabecalhoTabela(pt));
    const DefinicaoProcesso* processo = ProcessoEscolhido(u);
    u.LNeblina->setVisible(processo && processo->neblina && UR == 1);
    const Linha l = Textos10(UR, PVS, PV, UA, VE, TPO, TBU, TBS_, E, sessao_.Patm);
    for (int i = 0; i < 10; ++i) Celula(g, i + 1, pt, l.texto[i]);
    if (primeiroponto && !mistura) {
        CabecalhoColuna(0, pt);
        QLineEdit* edits[5] = {u.LETBS, u.EPROP0, u.EPROP1, u.EPROP2, u.EPROP3};
        QLabel* statics[5] = {u.stpressaoatmp1, u.stpvsatp1, u.stparcialvpp1, u.stentalpiap1, u.stvep1};
        for (int i = 0; i < 5; ++i) EditDireita(edits[i])->setText(l.texto[i]);
        for (int i = 0; i < 5; ++i) statics[i]->setText(l.texto[5 + i]);
        EditDireita(u.EPROP4);
    } else if (!primeiroponto && !mistura) {
        QLineEdit* edits[5] = {u.LETBS2, u.EPROP0_2, u.EPROP1_2, u.EPROP2_2, u.EPROP3_2};
        QLabel* statics[5] = {u.stpressaoatmp2, u.stpvsatp2, u.stparcialvpp2, u.stentalpiap2, u.stvep2};
        for (int i = 0; i < 5; ++i) EditDireita(edits[i])->setText(l.texto[i]);
        for (int i = 0; i < 5; ++i) statics[i]->setText(l.texto[5 + i]);
        EditDireita(u.EPROP4_2);
        CabecalhoColuna(1, pt);
    }
    if (processo && !processo->mistura) {
        u.EPROP4->clear();
        u.EPROP4_2->clear();
        u.EPROP4_3->clear();
    }
}

Tabela Resultados::CelulasSGRel() const {
    const QTableWidget* g = ui_.SGRel;
    Tabela t(static_cast<size_t>(g->rowCount()), std::vector<std::string>(static_cast<size_t>(g->columnCount())));
    for (int r = 0; r < g->rowCount(); ++r)
        for (int c = 0; c < g->columnCount(); ++c)
            if (const auto* i = g->item(r, c)) t[r][c] = i->text().toStdString();
    return t;
}

// The typed flows stay in their fields.
void Resultados::ColunasDaTabela() {
    auto& u = ui_;
    QTableWidget* g = u.SGRel;
    auto celula = [g](int linha, int coluna) {
        const auto* i = g->item(linha, coluna);
        return i ? i->text() : QString();
    };
    CabecalhoColuna(0, 1);
    CabecalhoColuna(1, 2);
    CabecalhoColuna(2, 3);
    QWidget* colunas[3][11] = {
        {u.LETBS, u.EPROP0, u.EPROP1, u.EPROP2, u.EPROP3, u.stpressaoatmp1, u.stpvsatp1,
         u.stparcialvpp1, u.stentalpiap1, u.stvep1, nullptr},
        {u.LETBS2, u.EPROP0_2, u.EPROP1_2, u.EPROP2_2, u.EPROP3_2, u.stpressaoatmp2, u.stpvsatp2,
         u.stparcialvpp2, u.stentalpiap2, u.stvep2, nullptr},
        {u.LETBS3, u.EPROP0_3, u.EPROP1_3, u.EPROP2_3, u.EPROP3_3, u.stpressaoatmp3, u.stpvsatp3,
         u.stparcialvpp3, u.stentalpiap3, u.stvep3, u.EPROP4_3},
    };
    for (int c = 0; c < 3; ++c)
        for (int linha = 1; linha <= 11; ++linha) {
            QWidget* w = colunas[c][linha - 1];
            if (!w) continue;
            if (auto* e = qobject_cast<QLineEdit*>(w))
                EditDireita(e)->setText(celula(linha, c + 1));
            else if (auto* l = qobject_cast<QLabel*>(w))
                l->setText(celula(linha, c + 1));
        }
}

QString Resultados::CabecalhoTabela(int pt) const {
    return (pt < 10 ? textos_.auxmsgponto0 : textos_.auxmsgponto) + QString::number(pt);
}

namespace {

QLabel* RotuloDaColuna(Ui::TFArvent& u, int coluna) {
    QLabel* const cabecalhos[3] = {u.stp1, u.stp2, u.stp3};
    return cabecalhos[coluna];
}

}  // namespace

void Resultados::CabecalhoColuna(int coluna, int ponto) {
    pontoDaColuna_[coluna] = ponto;
    RotuloDaColuna(ui_, coluna)->setText(textos_.auxmsgponto + QStringLiteral("  ") + QString::number(ponto));
}

void Resultados::CabecalhoFixo(int coluna, const QString& texto) {
    pontoDaColuna_[coluna] = 0;
    RotuloDaColuna(ui_, coluna)->setText(texto);
}

void Resultados::Retraduz() {
    for (int c = 0; c < 3; ++c) CabecalhoColuna(c, pontoDaColuna_[c] ? pontoDaColuna_[c] : c + 1);
    QTableWidget* g = ui_.SGRel;
    const auto texto = [g](int linha, int coluna) {
        const auto* i = g->item(linha, coluna);
        return i ? i->text() : QString();
    };
    // The empty table of a fresh start stays empty.
    if (g->rowCount() < 11 || texto(1, 0).isEmpty()) return;
    MontaTab();
    if (g->rowCount() > 11) Celula(g, 11, 0, textos_.auxvazaototalm3h);
    // Column c holds point c.
    for (int c = 1; c < g->columnCount(); ++c)
        if (!texto(0, c).isEmpty() || !texto(1, c).isEmpty()) Celula(g, 0, c, CabecalhoTabela(c));
}

}  // namespace arvent
