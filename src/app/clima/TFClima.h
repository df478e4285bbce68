// The "Clima" window: a weather file analysed for a grain lot, hour by hour,
// with the monthly summary, the hour-of-day × month matrix of aeration
// hours and the hours on a psychrometric chart with the decision
// boundaries; exports of the tables and the chart.
#pragma once

#include <QDialog>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "chart/LeituraGrafico.h"
#include "chart/geometry/escala.h"
#include "grain/clima.h"
#include "reports/relatorio.h"

namespace Ui { class TFClima; }
class QDragEnterEvent;
class QDropEvent;
class QMouseEvent;
class QPrinter;

namespace arvent {

class ContextoEquilibrio;
struct Sessao;

// One hour as the window shows and exports it.
struct HoraMostrada {
    grao::HoraClima ar;
    double W = 0;                 // kg/kg
    double Tgrao = 0;             // °C used
    std::optional<double> UE;     // plenum air, fraction w.b.
    double dW = 0;                // kg/kg
    grao::ClasseHora classe = grao::ClasseHora::Nenhuma;
};

// What one analysis gave, kept whole until the next one succeeds.
struct AnaliseMostrada {
    QString arquivo;
    grao::Lote lote;
    grao::Regras regras;
    ModeloAr modelo = ModeloAr::Arvent;
    std::optional<double> PatmUsuario;  // kPa
    grao::ResultadoClima resultado;
    std::vector<HoraMostrada> horas;
};

class TFClima final : public QDialog {
    Q_OBJECT
public:
    // `sessao`: the moist-air model and the chart settings; `contexto`: the
    // registry tables, texts, dialogs and the main window's site.
    TFClima(Sessao& sessao, ContextoEquilibrio& contexto, QWidget* parent = nullptr);
    ~TFClima() override;

    Ui::TFClima* ui() const { return ui_.get(); }
    // The analysis shown; null before the first one.
    const AnaliseMostrada* Analise() const { return atual_.get(); }
    const EscalaGrafico& escala() const { return escala_; }
    double Patm() const { return Patm_; }

    // Reads the fields, then the file off the GUI thread behind a progress
    // dialog with Cancel; shows the result when it is whole. A refusal, a
    // fault or Cancel leaves everything as it was. True when shown.
    bool Analisar();
    // A file chosen or dropped: named in the field, then analysed.
    void AbrirArquivo(const QString& arquivo);
    // The summary and hourly tables as the workbook writes them.
    Tabela TabelaResumo() const;
    Tabela TabelaHoras() const;
    // The read-out at (T °C, W g/kg): the ten cells and the EMC.
    void CalculaGraf(double T, double W);
    void GrafMouseMove(QMouseEvent* e);
    // Tests only: runs on the reading thread at each progress report.
    void DefinirGancho(std::function<void()> gancho) { gancho_ = std::move(gancho); }

public slots:
    void btnArquivoClick();
    void btnAnalisarClick();
    void btnPlanilhaClick();
    void btnFiguraClick();
    void btnImprimirClick();
    void btnvoltarClick();

protected:
    void showEvent(QShowEvent* e) override;
    void dragEnterEvent(QDragEnterEvent* e) override;
    void dropEvent(QDropEvent* e) override;

private:
    void FormShow();
    void AplicarTextos();
    void Mensagem(const QString& texto);
    // The parameters, each checked against its range; nothing after the
    // message naming the first refused field.
    struct Pedido {
        QString arquivo;
        grao::Lote lote;
        grao::Regras regras;
        grao::OpcoesLeitura opcoes;
    };
    std::optional<Pedido> LerPedido();
    void Mostrar();
    void MostrarResumo();
    void MostrarMatriz();
    void DesenharGrafico();
    CelulasLeitura Celulas() const;

    std::unique_ptr<Ui::TFClima> ui_;
    Sessao& sessao_;
    ContextoEquilibrio& contexto_;
    std::unique_ptr<AnaliseMostrada> atual_;
    std::unique_ptr<grao::Isoterma> isoterma_;  // of the analysis shown
    EscalaGrafico escala_;
    double Patm_ = 0;
    std::function<void()> gancho_;
};

}  // namespace arvent
