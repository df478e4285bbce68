// The psychrometric chart widget: draws the series of the geometry layer on
// a QCustomPlot, dry bulb on the bottom axis, mixing ratio on the right axis
// and the matching partial pressure on the left axis. It never computes
// psychrometrics itself.
#pragma once

#include <qcustomplot.h>

#include <optional>
#include <vector>

#include "escala.h"
#include "geometria.h"

namespace arvent {

class GraficoPsicrometrico final : public QCustomPlot {
    Q_OBJECT
public:
    explicit GraficoPsicrometrico(QWidget* parent = nullptr);

    // Ranges of the three axes. Both vertical axes span the same height, so
    // the right axis [Wmin, Wmax] maps linearly onto the left one
    // [ppmin, ppmax].
    void DefinirEscala(const EscalaGrafico& e);
    void DefinirTitulos(const QString& inferior, const QString& direito, const QString& esquerdo);
    // The background once a grid has been drawn.
    void FundoDesenhado();
    // The whole grid for a scale, with the axis titles and ranges: what every
    // chart of the program draws before its points.
    void DesenharGrade(const EscalaGrafico& e, double Patm, const QString& inferior,
                       const QString& direito, const QString& esquerdo);

    // Adds series; depth 0 lies beneath depth 1.
    void Adicionar(const Serie& s);
    void Adicionar(const std::vector<Serie>& series);
    // Removes every series and label.
    void Esvaziar();
    int NumeroSeries() const { return plottableCount(); }
    int NumeroRotulos() const { return itemCount() - 2; }  // minus the cross-hair lines
    std::vector<QString> Rotulos() const;
    // Redraws now (coalesced by QCustomPlot's queued replot when asked for).
    void Redesenhar();

    // Pixel position to (dry bulb °C, mixing ratio g/kg) and back.
    QPointF PixelParaGrafico(const QPointF& pixel) const;
    QPointF GraficoParaPixel(double T, double W) const;

    // The cross-hair: two lines through the pointer on a layer of their own,
    // replotted alone, gone at the next full redraw.
    void DesenharCruz(const QPoint& pixel, const QColor& cor, Qt::PenStyle estilo);
    void ApagarCruz();

    // The picture format a file name asks for ("png", "bmp", "jpg", …), or
    // nothing when its extension names no format Qt can write.
    static std::optional<QByteArray> FormatoDeImagem(const QString& arquivo);
    // Saves the chart as it shows (or at the given size) in the format of the
    // extension, BMP when it names none. Returns false when the file cannot
    // be written.
    bool SalvarImagem(const QString& arquivo, int largura = 0, int altura = 0);

private:
    QCPLayer* camadaGrade_;
    QCPLayer* camadaCruz_;
    QCPItemStraightLine* cruzV_;
    QCPItemStraightLine* cruzH_;
};

}  // namespace arvent
