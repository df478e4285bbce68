/*
 * Writes computed states into the results table and the three columns of fields of the main
 * window, and reads the table back as text. In the table, column 0 holds the labels and column n
 * point n; row 0 is the heading, the properties follow in the order of Grandezas(), and row 11
 * holds the air flow or the first of the loads. Loads are kept per column in cargas_, so
 * EscreveCargas can write them again after a change of language, units or table size. The
 * pontoDaColuna_ array does the same for the headings of the window's columns.
 */
#include "app/resultados.h"

#include <QHeaderView>
#include <array>
#include <QLabel>
#include <QLineEdit>
#include <QComboBox>
#include <QRadioButton>
#include <QTableWidget>

#include "app/unidades.h"
#include "i18n/mensagens.h"
#include "base/numeros.h"
#include "psychro/pedidos.h"
#include "session/sessao.h"
#include "i18n/textos.h"
#include "ui_TFArvent.h"

namespace arvent {

namespace {

// A table cell has no item until one is set, so it is made on first use and then belongs to the
// table. The row and column must already exist, which is why callers set the table's size before
// writing.
QTableWidgetItem* Item(QTableWidget* g, int linha, int coluna) {
    auto* item = g->item(linha, coluna);
    if (!item) {
        item = new QTableWidgetItem;
        g->setItem(linha, coluna, item);
    }
    return item;
}

void Celula(QTableWidget* g, int linha, int coluna, const QString& texto) { Item(g, linha, coluna)->setText(texto); }

// The fields of window column `c` (0 to 2) in the order of Grandezas(), and
// its air-flow field.
std::array<QWidget*, kNumPropriedades> Campos(Ui::TFArvent& u, int c) {
    // The order must match Grandezas(), because callers pair the two by index. Any `c` other than
    // 0 and 1 gives the third column.
    switch (c) {
    case 0:
        return {u.LETBS, u.EPROP0, u.EPROP1, u.EPROP2, u.EPROP3, u.stpressaoatmp1, u.stpvsatp1,
                u.stparcialvpp1, u.stentalpiap1, u.stvep1};
    case 1:
        return {u.LETBS2, u.EPROP0_2, u.EPROP1_2, u.EPROP2_2, u.EPROP3_2, u.stpressaoatmp2, u.stpvsatp2,
                u.stparcialvpp2, u.stentalpiap2, u.stvep2};
    default:
        return {u.LETBS3, u.EPROP0_3, u.EPROP1_3, u.EPROP2_3, u.EPROP3_3, u.stpressaoatmp3, u.stpvsatp3,
                u.stparcialvpp3, u.stentalpiap3, u.stvep3};
    }
}

QWidget* CampoVazao(Ui::TFArvent& u, int c) {
    // `c` indexes the array unchecked and must be 0 to 2.
    QWidget* const campos[3] = {u.EPROP4, u.EPROP4_2, u.EPROP4_3};
    return campos[c];
}

// Works on its own copy: the caller's state keeps its pressure, and the one shown carries the
// session's. It also fills in Patm for states from DeValores, which leaves it unset.
Estado ComPressao(Estado s, double Patm) {
    s.Patm = Patm;
    return s;
}

Estado DeValores(double UR, double PVS, double PV, double UA, double VE, double TPO, double TBU, double TBS,
                 double E) {
    Estado s;
    s.TBS = TBS;
    s.TBU = TBU;
    s.TPO = TPO;
    s.UR = UR;
    // UA arrives in g/kg and Estado holds kg/kg: 12.5 becomes 0.0125.
    s.UA = UA / 1000;
    s.PVS = PVS;
    s.PV = PV;
    s.E = E;
    s.VE = VE;
    return s;
}

}  // namespace

const DefinicaoProcesso* ProcessoEscolhido(const Ui::TFArvent& u) {
    // Null when the process option is off or the list has no current entry, so callers test the
    // pointer before using it.
    if (!u.RBProcessos->isChecked()) return nullptr;
    const QVariant v = u.RBProc->currentData();
    return v.isValid() ? &DefinicaoDe(static_cast<Processo>(v.toInt())) : nullptr;
}

void Resultados::MontaTab() {
    QTableWidget* g = ui_.SGRel;
    g->setColumnWidth(0, 250);
    for (size_t i = 0; i < kNumPropriedades; ++i) {
        const QString* rotulo = TextoDaTag(textos_, Grandezas()[i].tag);
        // A tag without a text gives an empty label rather than a null dereference.
        Celula(g, static_cast<int>(i) + 1, 0,
               rotulo ? QString::fromStdString(ComUnidades(rotulo->toStdString(), unidades_)) : QString());
    }
}

QLineEdit* Resultados::EditDireita(QLineEdit* Edt) {
    Edt->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return Edt;
}

void Resultados::MostraResultados(double UR, double PVS, double PV, double UA, double VE, double TPO, double TBU,
                                  double TBS, double E, double ft) {
    MostraResultados(DeValores(UR, PVS, PV, UA, VE, TPO, TBU, TBS, E), ft);
}

void Resultados::MostraResultados4(double UR, double PVS, double PV, double UA, double VE, double TPO,
                                   double TBU, double TBS, double E, double ft, int pt, bool primeiroponto,
                                   bool mistura) {
    MostraResultados4(DeValores(UR, PVS, PV, UA, VE, TPO, TBU, TBS, E), ft, pt, primeiroponto, mistura);
}

void Resultados::MostraResultados(const Estado& estado, double ft) {
    auto& u = ui_;
    // This table holds a single state, so loads of earlier treatments are dropped before it is
    // resized.
    EsqueceCargas();
    const Estado s = ComPressao(estado, sessao_.Patm);
    u.btnpontos->setEnabled(true);
    QTableWidget* g = u.SGRel;
    g->setColumnCount(2);
    // Eleven rows are the heading and ten properties; shrinking to them removes a flow or loads
    // left by an earlier result. A zero `ft` means no flow, and row 11 is then not made.
    g->setRowCount(11);
    if (ft != 0) {
        g->setRowCount(12);
        Celula(g, 11, 0, QString::fromStdString(ComUnidades(textos_.auxvazaototalm3h.toStdString(), unidades_)));
        EscreveValor(Item(g, 11, 1), kFormatoVazao, unidades_, ft);
    }
    g->horizontalHeader()->setDefaultSectionSize(100);
    MontaTab();
    // Headed like any point, so that a copied or saved table says what it is.
    Celula(g, 0, 1, CabecalhoTabela(1));
    const DefinicaoProcesso* processo = ProcessoEscolhido(u);
    // UR is a fraction and the comparison is exact: the fog label needs a process that can give
    // fog and a UR of 1, while 0.9999 hides it.
    u.LNeblina->setVisible(processo && processo->neblina && s.UR == 1);
    const auto campos = Campos(u, 0);
    for (size_t i = 0; i < kNumPropriedades; ++i) {
        const Grandeza& q = Grandezas()[i];
        EscreveValor(Item(g, static_cast<int>(i) + 1, 1), FormatoDe(q), unidades_, q.valorSI(s));
        // Some of the fields may not be line edits; the cast gives null for those and they keep
        // their alignment.
        if (auto* e = qobject_cast<QLineEdit*>(campos[i])) EditDireita(e);
        EscreveValor(campos[i], FormatoDe(q), unidades_, q.valorSI(s));
    }
    u.EPROP4->clear();
}

void Resultados::MostraResultados4(const Estado& estado, double ft, int pt, bool primeiroponto, bool mistura) {
    auto& u = ui_;
    const Estado s = ComPressao(estado, sessao_.Patm);
    u.btnpontos->setEnabled(true);
    QTableWidget* g = u.SGRel;
    // Columns before `pt` keep their items and those after it are cut, so points are to be written
    // in ascending order. Writing point 1 leaves only the labels and that point.
    g->setColumnCount(pt + 1);
    // The cut also takes row 11 from the earlier points, so after a series of calls only the last
    // point's flow is in the table. Loads cut here are still in cargas_, and the next
    // EscreveCargas writes them again.
    g->setRowCount(11);
    g->horizontalHeader()->setDefaultSectionSize(60);
    if (ft != 0) {
        g->setRowCount(12);
        Celula(g, 11, 0, QString::fromStdString(ComUnidades(textos_.auxvazaototalm3h.toStdString(), unidades_)));
        EscreveValor(Item(g, 11, pt), kFormatoVazao, unidades_, ft);
    }
    MontaTab();
    Celula(g, 0, pt, CabecalhoTabela(pt));
    const DefinicaoProcesso* processo = ProcessoEscolhido(u);
    u.LNeblina->setVisible(processo && processo->neblina && s.UR == 1);
    for (size_t i = 0; i < kNumPropriedades; ++i) {
        const Grandeza& q = Grandezas()[i];
        EscreveValor(Item(g, static_cast<int>(i) + 1, pt), FormatoDe(q), unidades_, q.valorSI(s));
    }
    if (!mistura) {
        // The first point goes to the window's first column and any later one to the second, which
        // thus shows the latest point. A mixing writes no fields here; ColunasDaTabela copies them
        // from the table.
        const int coluna = primeiroponto ? 0 : 1;
        if (primeiroponto) CabecalhoColuna(0, pt);
        const auto campos = Campos(u, coluna);
        for (size_t i = 0; i < kNumPropriedades; ++i) {
            const Grandeza& q = Grandezas()[i];
            if (auto* e = qobject_cast<QLineEdit*>(campos[i])) EditDireita(e);
            EscreveValor(campos[i], FormatoDe(q), unidades_, q.valorSI(s));
        }
        EditDireita(static_cast<QLineEdit*>(CampoVazao(u, coluna)));
        if (!primeiroponto) CabecalhoColuna(1, pt);
    }
    // Only the mixing takes air flows at its points; the other treatments'
    // flow of point 1, typed for their loads, stays where it was typed.
    if (u.RBProcessos->isChecked() && !(processo && processo->mistura)) {
        u.EPROP4_2->clear();
        u.EPROP4_3->clear();
    }
}

Tabela Resultados::CelulasSGRel() const {
    const QTableWidget* g = ui_.SGRel;
    // Sized like the whole table, heading and labels included; a cell without an item stays an
    // empty string.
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
    for (int c = 0; c < 3; ++c) {
        // Window column c takes table column c + 1, so points 1 to 3 must already be in the table.
        CabecalhoColuna(c, c + 1);
        const auto campos = Campos(u, c);
        for (size_t i = 0; i < kNumPropriedades; ++i) {
            if (auto* e = qobject_cast<QLineEdit*>(campos[i])) EditDireita(e);
            CopiaValor(g->item(static_cast<int>(i) + 1, c + 1), campos[i]);
        }
    }
    // Only point 3, the result, takes its flow from the table.
    CopiaValor(g->item(11, 3), u.EPROP4_3);
}

QString Resultados::CabecalhoTabela(int pt) const {
    // Points 1 to 9 use a text of their own: 7 follows auxmsgponto0 and 12 follows auxmsgponto.
    return (pt < 10 ? textos_.auxmsgponto0 : textos_.auxmsgponto) + QString::number(pt);
}

namespace {

QLabel* RotuloDaColuna(Ui::TFArvent& u, int coluna) {
    QLabel* const cabecalhos[3] = {u.stp1, u.stp2, u.stp3};
    return cabecalhos[coluna];
}

}  // namespace

void Resultados::CabecalhoColuna(int coluna, int ponto) {
    // Remembered so that Retraduz can build the heading again in another language.
    pontoDaColuna_[coluna] = ponto;
    RotuloDaColuna(ui_, coluna)->setText(textos_.auxmsgponto + QStringLiteral("  ") + QString::number(ponto));
}

void Resultados::CabecalhoFixo(int coluna, const QString& texto) {
    // Zero marks a heading that names no point. Retraduz then heads the column as point c + 1, so
    // the fixed text lasts only until that call.
    pontoDaColuna_[coluna] = 0;
    RotuloDaColuna(ui_, coluna)->setText(texto);
}

void Resultados::RotulosComUnidades() {
    QTableWidget* g = ui_.SGRel;
    const auto* rotulo = g->rowCount() > 1 ? g->item(1, 0) : nullptr;
    // An empty first label means MontaTab has not filled the table yet, and it is left empty.
    if (!rotulo || rotulo->text().isEmpty()) return;
    MontaTab();
    if (g->rowCount() > 11)
        Celula(g, 11, 0, QString::fromStdString(ComUnidades(textos_.auxvazaototalm3h.toStdString(), unidades_)));
    // Loads share row 11 with the flow, so they are written after the flow's label and replace it
    // where there are any. The property values are not touched here, only their labels.
    EscreveCargas();
}

void Resultados::Retraduz() {
    // A column that has had no point number is headed by its own position, 1 to 3.
    for (int c = 0; c < 3; ++c) CabecalhoColuna(c, pontoDaColuna_[c] ? pontoDaColuna_[c] : c + 1);
    QTableWidget* g = ui_.SGRel;
    const auto texto = [g](int linha, int coluna) {
        const auto* i = g->item(linha, coluna);
        return i ? i->text() : QString();
    };
    // The empty table of a fresh start stays empty.
    if (g->rowCount() < 11 || texto(1, 0).isEmpty()) return;
    MontaTab();
    if (g->rowCount() > 11)
        Celula(g, 11, 0, QString::fromStdString(ComUnidades(textos_.auxvazaototalm3h.toStdString(), unidades_)));
    // Column c holds point c.
    for (int c = 1; c < g->columnCount(); ++c)
        if (!texto(0, c).isEmpty() || !texto(1, c).isEmpty()) Celula(g, 0, c, CabecalhoTabela(c));
    EscreveCargas();
}

// An empty `c` forgets the loads of that column; either way the rows and the summary are written
// again from what is left.
void Resultados::MostraCargas(const std::optional<Cargas>& c, int coluna) {
    if (c) cargas_[coluna] = *c;
    else cargas_.erase(coluna);
    EscreveCargas();
}

void Resultados::EscreveCargas() {
    QTableWidget* g = ui_.SGRel;
    // Columns a shorter table no longer has took their loads with them.
    for (auto i = cargas_.begin(); i != cargas_.end();)
        i = i->first < g->columnCount() ? std::next(i) : cargas_.erase(i);
    QLabel* resumo = RotuloCargas();
    // Hidden before the early returns below, so that no summary of earlier loads stays on view.
    resumo->hide();
    if (cargas_.empty()) return;
    // Loads start right after the heading and the ten properties. kLinhas must match the number of
    // rows AcrescentaCargas appends, since that many are read from `t` below.
    constexpr int kPrimeira = 11, kLinhas = 6;
    if (g->rowCount() < kPrimeira + kLinhas) g->setRowCount(kPrimeira + kLinhas);
    const RotulosTabela rotulos = RotulosDaTabela(textos_);
    for (const auto& [coluna, c] : cargas_) {
        // A scratch table with one blank row, as wide as the load's column needs: for column 3 it
        // has four cells. The loads are appended under it, so load i is read from row i + 1, its
        // label in cell 0 and its value in cell 3.
        Tabela t(1, std::vector<std::string>(static_cast<size_t>(coluna) + 1));
        AcrescentaCargas(t, rotulos, c, unidades_);
        for (int i = 0; i < kLinhas; ++i) {
            const auto& linha = t[static_cast<size_t>(i) + 1];
            // setItem deletes the item it replaces, so a flow written earlier in this cell goes
            // with it.
            g->setItem(kPrimeira + i, 0, new QTableWidgetItem(QString::fromStdString(linha[0])));
            g->setItem(kPrimeira + i, coluna, new QTableWidgetItem(QString::fromStdString(linha[coluna])));
        }
    }
    // The heading says the loads of the treatment that ends the table.
    const int ultima = g->columnCount() - 1;
    // When only earlier columns have loads, their rows are written but the summary stays hidden.
    if (cargas_.count(ultima) == 0) return;
    const auto celula = [&](int linha, int coluna) {
        const auto* i = g->item(kPrimeira + linha, coluna);
        return i ? i->text() : QString();
    };
    // "Calor total (kW)" and its value as "Calor total: 3,369 kW".
    const auto item = [&](int linha) {
        QString rotulo = celula(linha, 0).trimmed(), unidade;
        // The last " (" is taken, so brackets earlier in a label stay in it. In "Calor total
        // (kW)", 16 characters long, i is 11; mid(13, 2) gives "kW" and the label is cut to "Calor
        // total". A label without a unit is used whole.
        const qsizetype i = rotulo.lastIndexOf(QLatin1String(" ("));
        if (i > 0 && rotulo.endsWith(QLatin1Char(')'))) {
            unidade = QLatin1Char(' ') + rotulo.mid(i + 2, rotulo.size() - i - 3);
            rotulo.truncate(i);
        }
        return rotulo + QStringLiteral(": ") + celula(linha, ultima) + unidade;
    };
    // Offsets from kPrimeira, so table rows 14 and 15; they depend on the order in which
    // AcrescentaCargas writes its rows.
    constexpr int kTotal = 3, kAgua = 4;
    const QString texto = item(kTotal) + QString::fromUtf8(" · ") + item(kAgua);
    resumo->setText(texto);
    // Where the heading has no room for it all, the rest is in the tip.
    resumo->setToolTip(texto);
    resumo->show();
}

void Resultados::EsqueceCargas() {
    // The load rows already in the table are left alone; the caller resizes it.
    cargas_.clear();
    RotuloCargas()->hide();
}

QLabel* Resultados::RotuloCargas() {
    QWidget* pai = ui_.LNeblina->parentWidget();
    // The label is made on the first call and found by its name on later ones, so there is only
    // one.
    if (auto* l = pai->findChild<QLabel*>(QStringLiteral("LCargas"), Qt::FindDirectChildrenOnly)) return l;
    auto* l = new QLabel(pai);
    l->setObjectName(QStringLiteral("LCargas"));
    // It never widens the window: it takes the heading's room that is left.
    l->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    l->setMinimumWidth(0);
    l->hide();
    // Placed right after the fog label, with a stretch of 1 to take up the room left in the row.
    ui_.layCabecalho->insertWidget(ui_.layCabecalho->indexOf(ui_.LNeblina) + 1, l, 1);
    return l;
}

}  // namespace arvent
