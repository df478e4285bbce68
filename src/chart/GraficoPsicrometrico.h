// The psychrometric chart widget: draws the series of the geometry layer on
// a QCustomPlot, dry bulb on the bottom axis, mixing ratio on the right axis
// and the matching partial pressure on the left axis. It never computes
// psychrometrics itself.
#pragma once

#include <qcustomplot.h>

#include <QTimer>

#include <memory>
#include <optional>
#include <variant>
#include <vector>

#include "chart/geometry/anotacoes.h"
#include "chart/geometry/escala.h"
#include "chart/geometry/geometria.h"
#include "chart/geometry/legivel.h"
#include "psychro/grandezas.h"

class QPaintDevice;
class QPrinter;

namespace arvent {

class CamadaRotulos;
class CamadaSetas;

class GraficoPsicrometrico final : public QCustomPlot {
    Q_OBJECT
public:
    explicit GraficoPsicrometrico(QWidget* parent = nullptr);

    // Ranges of the three axes. Both vertical axes span the same height, so
    // the right axis [Wmin, Wmax] maps linearly onto the left one
    // [ppmin, ppmax].
    void DefinirEscala(const EscalaGrafico& e);
    // The axis titles as the language file writes them (SI units); under
    // IP units they show with the IP units (ComUnidades). A null `esquerdo`
    // keeps the left title.
    void DefinirTitulos(const QString& inferior, const QString& direito, const QString& esquerdo);
    // The background once a grid has been drawn (white in the readable style).
    void FundoDesenhado();
    // The whole grid for a scale, with the axis titles and ranges: what every
    // chart of the program draws before its points.
    void DesenharGrade(const EscalaGrafico& e, double Patm, const QString& inferior,
                       const QString& direito, const QString& esquerdo);

    // The grid alone in the style asked for, with its background.
    void AdicionarGrade(const EscalaGrafico& e, double Patm);
    // The style of the next grid: classic (the default) or readable. What is
    // drawn already keeps its style until the next grid.
    void DefinirEstilo(bool legivel) { legivelPedido_ = legivel; }
    bool Legivel() const { return legivel_; }
    // The units of the next grid: SI (the default) or inch-pound. In IP the
    // chart keeps its coordinates (°C, g/kg: points, paths, picks and
    // PixelParaGrafico are unchanged); its lines lie at round IP values, the
    // axes show °F, gr/lb and psia, and so do the titles and labels. What is
    // drawn already keeps its units until the next grid.
    void DefinirUnidades(SistemaUnidades unidades) { unidadesPedidas_ = unidades; }
    SistemaUnidades Unidades() const { return unidades_; }
    // As TrocarEstilo, for the units: draws what the chart shows again in
    // `unidades`, in the same view and style.
    void TrocarUnidades(SistemaUnidades unidades);
    // Draws what the chart shows again in the style asked for: its grids (of
    // the scale and pressure they were drawn for) and every series added
    // since it was last emptied, in the same view. With nothing drawn only
    // the next grid takes the style.
    void TrocarEstilo(bool legivel);
    // Labels of the readable grid as last drawn (pixel boxes).
    std::vector<RotuloPosto> RotulosPostos() const;

    // Zoom and pan. The wheel zooms about the pointer, the right or middle
    // button drags the view; a double click, and every grid, returns to the
    // scale of the last grid.
    //
    // A click (any button, released without dragging) is a pick: `Escolha`
    // gives the (dry bulb °C, mixing ratio g/kg) under the press once the
    // desktop's double-click interval has passed with no second click, or
    // sooner when the pointer leaves the chart or another click comes. Both
    // clicks of a double click only return to the scale.
    void Ampliar(double fator, const QPointF& centro);  // fator < 1 zooms in
    void Deslocar(const QPointF& pixels);               // moves the content by so many pixels
    void VoltarEscala();

    // Adds series; depth 0 lies beneath depth 1. A series with a legend
    // name shows in the legend (top left, shown once it has an entry), once
    // for each name and colour.
    void Adicionar(const Serie& s);
    // The colour Adicionar draws `s` in under the present style (legends
    // show the same).
    QColor CorDesenhada(const Serie& s) const;
    void Adicionar(const std::vector<Serie>& series);
    // An arrow head at the end of `caminho` (°C, g/kg, its last point the
    // outlet), pointing along it, in the colour of its path.
    void AdicionarSeta(Cor cor, std::vector<PontoSerie> caminho);
    // Removes every series, label, arrow and legend entry.
    void Esvaziar();
    // The legend's entries (name, colour) in order.
    std::vector<std::pair<QString, QColor>> Legenda() const;
    // Renames the legend's entries called `antigo` (a language switch).
    void RenomearLegenda(const QString& antigo, const QString& novo);
    int NumeroSetas() const;
    // The arrow heads as last drawn (pixels).
    std::vector<PontaSeta> SetasDesenhadas() const;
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
    // ".svg" and ".pdf" give vector pictures whose texts stay text.
    // `dpi` (> 0) is the resolution a PNG records; `titulo`, when given, is
    // drawn above the chart in the picture only.
    bool SalvarImagem(const QString& arquivo, int largura = 0, int altura = 0, int dpi = 0,
                      const QString& titulo = QString());
    // The resolution a PNG records when none is asked for.
    static int DpiPadraoPng();
    QByteArray Svg(int largura, int altura);
    QByteArray Pdf(int largura, int altura);
    // The chart fitted into `destino` (device pixels) of a device whose
    // resolution matches the screen's, drawn as if it were largura × altura.
    void Renderizar(QPaintDevice* dispositivo, const QRect& destino, int largura, int altura);
    // One landscape page, the chart laid out at the page's size.
    void Imprimir(QPrinter& impressora);

signals:
    void Escolha(const QPointF& ponto);

protected:
    void wheelEvent(QWheelEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void leaveEvent(QEvent* e) override;

private:
    void AdicionarLinha(const LinhaLegivel& l);
    void AdicionarGrade(const EscalaGrafico& e, double Patm, SistemaUnidades unidades);
    // Draws everything drawn since the chart was last emptied again.
    void RefazerDesenho(std::optional<SistemaUnidades> unidades);
    // The titles as given, shown in the units of the grid.
    // The axes' ticks (`marcasT` on the dry bulb) and titles in the units of
    // the grid drawn last, or of the empty chart.
    void EixosEmUnidades(const QSharedPointer<QCPAxisTicker>& marcasT);
    void MostrarTitulos();
    // A click waits for the double-click interval (see Escolha).
    void AdiarEscolha(const QPointF& pixel);
    void SoltarEscolha();

    QCPLayer* camadaGrade_;
    CamadaRotulos* rotulos_;
    CamadaSetas* setas_;
    QSharedPointer<QCPAxisTicker> tickerPadrao_, tickerPadraoY_, tickerPadraoY2_;
    bool legivel_ = false, legivelPedido_ = false;
    SistemaUnidades unidades_ = SistemaUnidades::SI, unidadesPedidas_ = SistemaUnidades::SI;
    QString tituloInferior_, tituloDireito_, tituloEsquerdo_;
    std::optional<EscalaGrafico> escala_;  // of the last grid
    // What was drawn since the chart was last emptied, in order: the grids
    // and the series and arrow heads added above them, to draw again in
    // another style.
    struct GradeDesenhada {
        EscalaGrafico escala;
        double Patm;
        SistemaUnidades unidades;
    };
    struct SetaDesenhada {
        Cor cor;
        std::vector<PontoSerie> caminho;
    };
    std::vector<std::variant<GradeDesenhada, Serie, SetaDesenhada>> desenho_;
    bool emGrade_ = false;  // the grid's own series are not part of it
    // A drag of the right or middle button: where it started, the view then.
    std::unique_ptr<QMouseEvent> arrasto_;
    QCPRange rx_, ry_, ry2_;
    bool arrastou_ = false;
    // A left (or other) button press awaiting its release.
    std::optional<QPointF> pressao_;
    // The pick of a click awaiting the double-click interval, in chart units.
    std::optional<QPointF> escolha_;
    QTimer* esperaDuplo_;
    bool duplo_ = false;  // the release that ends a double click is no click
    QCPLayer* camadaCruz_;
    QCPItemStraightLine* cruzV_;
    QCPItemStraightLine* cruzH_;
};

}  // namespace arvent
