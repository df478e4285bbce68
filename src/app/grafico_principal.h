// The main window's chart: the grid for the session's scale and pressure,
// state points and numbered points, process paths in their colours, and the
// read-out and cross-hair under the mouse.
#pragma once

#include <QColor>
#include <QPointF>
#include <optional>
#include <vector>

#include "chart/LeituraGrafico.h"
#include "chart/geometry/geometria.h"
#include "psychro/estado.h"
#include "psychro/grandezas.h"

namespace Ui { class TFArvent; }
class QMouseEvent;

namespace arvent {

class Sessao;
struct Textos;

class GraficoPrincipal {
public:
    GraficoPrincipal(Ui::TFArvent& ui, const Textos& textos, Sessao& sessao)
        : ui_(ui), textos_(textos), sessao_(sessao) {}

    void DesenhaBaseGraf();
    void EsvaziarGrafico();
    // Whether the grid lies on the chart since it was last cleared; the
    // treatments of a chain share one.
    bool BaseDesenhada() const { return basedesenhada_; }
    void GradeApagada() { basedesenhada_ = false; }
    // A state point of the state-point analysis with its guide lines (UA kg/kg).
    void DesenhaPontoEstado(double UA, double TBS, double UR, double H, double VE, double TBU,
                            double TPO);
    // A numbered point (UA kg/kg).
    void DesenhaPontoEstado2(double UA, double TBS, int ponto);
    // A treatment's path, in its colour ((°C, g/kg) points in order), named
    // in the legend by the process list's text.
    void Caminho(Processo processo, std::vector<PontoSerie> pontos);
    // The arrow head at the end of `caminho`, its last point the outlet.
    void Seta(Processo processo, std::vector<PontoSerie> caminho);
    // An answered coil, steam humidification or evaporative cooler: its path
    // named in the legend as Caminho does, its arrow and, for the coil, the
    // apparatus point labelled `rotuloAparelho`.
    void Equipamento(Processo processo, const CalculoProcesso& r, const QString& rotuloAparelho,
                     ModeloAr modelo);
    // The read-out of the state at T °C, W g/kg.
    void CalculaGraf(double T, double W);
    void GrafMouseMove(QMouseEvent* e);
    // The units of the read-out (shown again at once) and of the chart.
    void DefinirUnidades(SistemaUnidades s);

    // The cross-hair: where it was last drawn, its colour and style.
    int OldX() const { return OldX_; }
    int OldY() const { return OldY_; }
    QColor CrossHairColor() const { return CrossHairColor_; }
    Qt::PenStyle CrossHairStyle() const { return CrossHairStyle_; }

private:
    CelulasLeitura Celulas() const;

    Ui::TFArvent& ui_;
    const Textos& textos_;
    Sessao& sessao_;
    bool basedesenhada_ = false;
    int OldX_ = -1, OldY_ = 0;
    SistemaUnidades unidades_ = SistemaUnidades::SI;
    // Where the read-out last showed a state (°C, g/kg).
    std::optional<QPointF> lido_;
    QColor CrossHairColor_{255, 255, 0};
    Qt::PenStyle CrossHairStyle_ = Qt::SolidLine;
};

}  // namespace arvent
