// The hygroscopic-equilibrium window: equilibrium curves of stored products
// on a psychrometric chart of its own, each in its colour with a legend
// entry, and the read-out under the mouse.
#pragma once

#include <QDialog>
#include <array>
#include <memory>
#include <optional>
#include <string>

#include "chart/LeituraGrafico.h"
#include "chart/geometry/escala.h"

namespace Ui { class TFrmEqHigroscopico; }
class QMouseEvent;

namespace arvent::grao { class Isoterma; }

namespace arvent {

class ContextoEquilibrio;
class Sessao;
class TFeq;
class TFProd;

class TFrmEqHigroscopico final : public QDialog {
    Q_OBJECT
public:
    // `sessao` holds the pressure and the scale settings the curves share
    // with the main window.
    TFrmEqHigroscopico(Sessao& sessao, ContextoEquilibrio& contexto, QWidget* parent = nullptr);
    ~TFrmEqHigroscopico() override;

    Ui::TFrmEqHigroscopico* ui() const { return ui_.get(); }

    // Moisture content: % wet basis as typed, then decimal dry basis.
    double ui1() const { return ui1_; }
    // The scale and pressure (kPa) of the last check: this window's chart
    // and read-out. The main window's pressure is its own.
    const EscalaGrafico& escala() const { return escala_; }
    double Patm() const { return Patm_; }
    // The registry open at the moment, if any.
    TFeq* Feq() const { return Feq_; }
    TFProd* FProd() const { return FProd_; }

    // The legend: the number of the last curve drawn (1 to kNumeroCores,
    // its colour; 0 before the first) and the text of curve i (1 up to it).
    int CurvaAtual() const { return pto2_; }
    const std::string& RotuloCurva(int i) const { return lab_.at(static_cast<size_t>(i)); }
    // The next curve is number 1 again and its entry goes on top.
    void RecomecaLegenda() { pto2_ = tp_ = 0; }

    bool VerificaDadosSecado();
    bool VerificaDados();
    // Draws one curve for the chosen product at the typed moisture content.
    void Equilibrio();
    // Equilibrium relative humidity (fraction) of the chosen product at T °C
    // and moisture content U (decimal, dry basis). Throws when the product
    // is missing or its text does not evaluate.
    double CalculaURE(double T, double U);
    void DesenhaBaseGraf();
    // The read-out's cells at (T °C, W g/kg), the equilibrium moisture of
    // the chosen product in that air among them.
    void CalculaGraf(double T, double W /* g/kg */);
    void CalculaUE(double T, double W /* g/kg */);
    CelulasLeitura Celulas() const;
    void GrafMouseMove(QMouseEvent* e);

public slots:
    void CBeqChange();
    void btnDesenharClick();
    void blimparClick();
    void btnEscalaClick();
    void btnequacaoClick();
    void btnProdutoClick();
    void btnvoltarClick();

protected:
    void showEvent(QShowEvent* e) override;

private:
    void FormShow();
    void Mensagem(const QString& texto);
    void Legenda(const QString& texto);
    bool BancoAberto();
    // The row of the product table the chosen product is drawn from
    // (LocalizaProduto). Throws ErroEquacao when the table is not open or
    // nothing matches.
    int LinhaDoProduto();
    // The stored equation text of that row.
    QString TextoDoProduto();

    std::unique_ptr<Ui::TFrmEqHigroscopico> ui_;
    Sessao& sessao_;
    ContextoEquilibrio& contexto_;
    double ui1_ = 0;
    TFeq* Feq_ = nullptr;
    TFProd* FProd_ = nullptr;
    EscalaGrafico escala_;
    double Patm_ = 0;
    int pto2_ = 0;                       // number of the last curve
    int tp_ = 0;                         // offset of the next legend entry, pixels
    std::array<std::string, 101> lab_;  // legend text of curve i in lab_[i]
    // The grid on the chart since it was last emptied, and what it was drawn for.
    struct Grade {
        EscalaGrafico escala;
        double Patm;
    };
    std::optional<Grade> grade_;
    // The chosen product's equation as the read-out last solved it.
    std::unique_ptr<grao::Isoterma> isoterma_;
};

}  // namespace arvent
