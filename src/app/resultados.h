// Where the main window shows results: the results table (SGRel) and the
// columns of fields of points 1, 2 and 3 beside it.
#pragma once

#include "psychro/grandezas.h"
#include "reports/relatorio.h"

namespace Ui { class TFArvent; }
class QLineEdit;
class QString;

namespace arvent {

struct DefinicaoProcesso;
class Sessao;
struct Textos;

// The row of the process chosen in the process analysis; nothing out of it
// or before a pick. The list's items carry their Processo.
const DefinicaoProcesso* ProcessoEscolhido(const Ui::TFArvent& u);

class Resultados {
public:
    Resultados(Ui::TFArvent& ui, const Textos& textos, const Sessao& sessao)
        : ui_(ui), textos_(textos), sessao_(sessao) {}

    // The row labels of the table, in the interface language.
    void MontaTab();
    // The point fields are right-aligned edits: the text stays a plain number.
    QLineEdit* EditDireita(QLineEdit* Edt);
    // One state in the table's value column and in the point-1 column (`ft`
    // an air flow shown in a twelfth row when not 0). Its Patm is the
    // session's.
    void MostraResultados(const Estado& s, double ft);
    // One state as column `pt` of the table, and in the column of point 1
    // (`primeiroponto`) or point 2 unless it is the mixture.
    void MostraResultados4(const Estado& s, double ft, int pt, bool primeiroponto, bool mistura);
    // The same from the values (UA in g/kg, UR a fraction).
    void MostraResultados(double UR, double PVS, double PV, double UA, double VE, double TPO,
                          double TBU, double TBS, double E, double ft);
    void MostraResultados4(double UR, double PVS, double PV, double UA, double VE, double TPO,
                           double TBU, double TBS, double E, double ft, int pt, bool primeiroponto,
                           bool mistura);
    // The mixing: the three point columns show the table's columns 1 to 3.
    void ColunasDaTabela();
    // The table's texts, row by row.
    Tabela CelulasSGRel() const;

    // The heading above window column `coluna` (0 to 2) for the point it
    // shows, in the interface language; `CabecalhoFixo` for a column that
    // shows none and keeps a fixed text until the next language is read.
    void CabecalhoColuna(int coluna, int ponto);
    void CabecalhoFixo(int coluna, const QString& texto);
    // After a language file is read: the column headings, the table's labels
    // and point headings in the new language.
    void Retraduz();
    // The units values are shown in from now on (what is shown is converted
    // by the window, see ConverteValores).
    void DefinirUnidades(SistemaUnidades s) { unidades_ = s; }
    // The table's row labels in the units now in use (a fresh table stays empty).
    void RotulosComUnidades();
    SistemaUnidades Unidades() const { return unidades_; }

private:
    // The table's heading of point `pt`, as the table's column `pt` holds it.
    QString CabecalhoTabela(int pt) const;

    Ui::TFArvent& ui_;
    const Textos& textos_;
    const Sessao& sessao_;
    // The point each window column shows; 0: none (its own number then).
    int pontoDaColuna_[3] = {1, 2, 3};
    SistemaUnidades unidades_ = SistemaUnidades::SI;
};

}  // namespace arvent
