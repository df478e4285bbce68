/*
 * Lays weather hours and boundary curves over a chart whose grid is already drawn. DesenharHoras
 * clears the scale an earlier histogram left, totals the points of the groups and either makes one
 * scatter graph per group or fills a colour map from ContarHoras. Hours, map and boundary names
 * are all placed on xAxis and yAxis2, so they share the same °C and g/kg coordinates. Nothing here
 * replots: the caller does it once its last layer is added.
 */
#include "app/clima/grafico_horas.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "chart/GraficoPsicrometrico.h"
#include "chart/fonte_grafico.h"

namespace arvent {

namespace {

// The scale is known only by this object name: DesenharHoras sets it and RemoverEscalaHoras
// searches the chart's children for it, so both must use the same constant.
const QString kNomeEscala = QStringLiteral("escalaHoras");

QColor Qt_(Cor c) { return QColor(c.r, c.g, c.b); }

// Light for a few hours, dark for many, readable over the grid's colours.
QCPColorGradient GradienteHoras() {
    QCPColorGradient g;
    g.clearColorStops();
    g.setColorStopAt(0.0, QColor(255, 237, 160));
    g.setColorStopAt(0.35, QColor(254, 178, 76));
    g.setColorStopAt(0.7, QColor(240, 59, 32));
    g.setColorStopAt(1.0, QColor(128, 0, 38));
    // DesenharHoras stores NaN in cells without hours; transparent handling lets the grid show
    // through them.
    g.setNanHandling(QCPColorGradient::nhTransparent);
    return g;
}

}  // namespace

Histograma2D ContarHoras(const std::vector<GrupoHoras>& grupos, double dx, double dy) {
    Histograma2D h;
    h.dx = dx;
    h.dy = dy;
    double xmin = std::numeric_limits<double>::infinity(), xmax = -xmin, ymin = xmin, ymax = -xmin;
    for (const auto& g : grupos)
        for (const auto& p : g.pontos) {
            xmin = std::min(xmin, p.x);
            xmax = std::max(xmax, p.x);
            ymin = std::min(ymin, p.y);
            ymax = std::max(ymax, p.y);
        }
    // With no points the limits keep their starting infinities, xmin above xmax, and the result
    // has nx = ny = 0 and an empty contagem, on which Em must not be called.
    if (!(xmin <= xmax)) return h;
    // The origin is the multiple of the cell size at or below the smallest value: 23.4 °C with dx
    // = 1 gives 23, and 9.7 g/kg with dy = 0.5 gives 9.5.
    h.x0 = std::floor(xmin / dx) * dx;
    h.y0 = std::floor(ymin / dy) * dy;
    // The added one is the cell that holds the maximum itself. From x0 = 23 to xmax = 25 the
    // division gives 2, and the three cells 23, 24 and 25 are needed because a cell excludes its
    // upper edge.
    h.nx = static_cast<int>(std::floor((xmax - h.x0) / dx)) + 1;
    h.ny = static_cast<int>(std::floor((ymax - h.y0) / dy)) + 1;
    h.contagem.assign(static_cast<std::size_t>(h.nx) * static_cast<std::size_t>(h.ny), 0);
    for (const auto& g : grupos)
        for (const auto& p : g.pontos) {
            // The clamp keeps a division rounded across an edge from indexing outside contagem.
            const int i = std::clamp(static_cast<int>(std::floor((p.x - h.x0) / dx)), 0, h.nx - 1);
            const int j = std::clamp(static_cast<int>(std::floor((p.y - h.y0) / dy)), 0, h.ny - 1);
            h.maximo = std::max(h.maximo, ++h.contagem[static_cast<std::size_t>(i + h.nx * j)]);
        }
    return h;
}

HorasDesenhadas DesenharHoras(GraficoPsicrometrico& g, const std::vector<GrupoHoras>& grupos,
                              const std::string& tituloContagem) {
    RemoverEscalaHoras(g);
    QCPLayoutInset* inset = g.axisRect()->insetLayout();
    for (int i = 0; i < inset->elementCount(); ++i)
        if (inset->elementAt(i) == g.legend) inset->setInsetAlignment(i, Qt::AlignRight | Qt::AlignBottom);
    HorasDesenhadas r;
    for (const auto& gr : grupos) r.horas += gr.pontos.size();
    // With no hours the old scale is already gone and the legend moved, but nothing is added.
    if (r.horas == 0) return r;
    QCPLayer* camada = g.layer(QStringLiteral("main"));
    if (r.horas <= kLimitePontosHoras) {
        for (const auto& gr : grupos) {
            if (gr.pontos.empty()) continue;
            // The graph registers itself with the chart that owns its axes, and that chart deletes
            // it; the same holds for the colour map below.
            auto* s = new QCPGraph(g.xAxis, g.yAxis2);
            s->setLayer(camada);
            s->setLineStyle(QCPGraph::lsNone);
            const QColor cor = Qt_(gr.cor);
            s->setScatterStyle(QCPScatterStyle(QCPScatterStyle::ssDisc, cor, cor, 5));
            s->setPen(QPen(cor));
            QVector<double> x, y;
            x.reserve(static_cast<int>(gr.pontos.size()));
            y.reserve(static_cast<int>(gr.pontos.size()));
            for (const auto& p : gr.pontos) {
                x.append(p.x);
                y.append(p.y);
            }
            s->setData(x, y);
            s->setName(QStringLiteral("%1 (%2)").arg(QString::fromStdString(gr.nome)).arg(gr.pontos.size()));
            s->addToLegend();
            g.legend->setVisible(true);
        }
        return r;
    }
    const Histograma2D h = ContarHoras(grupos);
    r.histograma = true;
    r.maximo = h.maximo;
    auto* mapa = new QCPColorMap(g.xAxis, g.yAxis2);
    mapa->setLayer(camada);
    mapa->setInterpolate(false);
    mapa->setTightBoundary(true);
    // The map's range names cell centres.
    mapa->data()->setSize(h.nx, h.ny);
    // For x0 = 20, dx = 1 and nx = 5 the cells span 20 to 25, while the range given runs from 20.5
    // to 24.5.
    mapa->data()->setRange(QCPRange(h.x0 + h.dx / 2, h.x0 + (h.nx - 0.5) * h.dx),
                           QCPRange(h.y0 + h.dy / 2, h.y0 + (h.ny - 0.5) * h.dy));
    const double nada = std::numeric_limits<double>::quiet_NaN();
    for (int j = 0; j < h.ny; ++j)
        for (int i = 0; i < h.nx; ++i) {
            const int n = h.Em(i, j);
            mapa->data()->setCell(i, j, n > 0 ? n : nada);
        }
    mapa->setGradient(GradienteHoras());
    // Coloured cells start at 1, since empty ones are NaN. The floor of 2 keeps the range from
    // collapsing to a point when no cell holds more than one hour.
    mapa->setDataRange(QCPRange(1, std::max(2, h.maximo)));
    // The scale sits inside the plot, top right, so the chart keeps its
    // layout and its axes line up with every other chart of the program.
    auto* escala = new QCPColorScale(&g);
    escala->setObjectName(kNomeEscala);
    escala->setType(QCPAxis::atRight);
    // The scale is not linked to the map, so gradient and range are given to both; a change to one
    // must be made to the other.
    escala->setGradient(GradienteHoras());
    escala->setDataRange(mapa->dataRange());
    escala->setLabel(QString::fromStdString(tituloContagem));
    escala->axis()->setLabelFont(FonteGrafico(8));
    escala->axis()->setTickLabelFont(FonteGrafico(8));
    escala->setBarWidth(10);
    // A free inset: a fraction of the plot's width and height.
    // In the right band, below the condensation line's name and above the legend.
    g.axisRect()->insetLayout()->addElement(escala, QRectF(0.9, 0.14, 0.08, 0.4));
    return r;
}

void DesenharFronteira(GraficoPsicrometrico& g, const std::string& nome, Cor cor,
                       std::vector<PontoSerie> pontos, int linha) {
    if (pontos.empty()) return;
    // Copied now because `pontos` is moved into the series below, and the name still needs the
    // last point.
    const PontoSerie fim = pontos.back();
    Serie s;
    s.cor = cor;
    s.largura = 2;
    s.profundidade = 1;
    s.legenda = nome;
    s.pontos = std::move(pontos);
    g.Adicionar(s);
    // Written inside its far end, where curves that rise or run right meet
    // the edge of the view, in the curve's colour.
    auto* t = new QCPItemText(&g);
    t->setLayer(g.layer(QStringLiteral("main")));
    t->position->setAxes(g.xAxis, g.yAxis2);
    t->position->setCoords(fim.x, fim.y);
    t->setPositionAlignment(Qt::AlignRight | Qt::AlignTop);
    const QFont fonte = FonteGrafico(9, true);
    // The top padding pushes the name down by whole lines: linha = 2 with a font 15 px high gives
    // 33 px. The 5 px on the right keep it off the curve's end.
    t->setPadding(QMargins(0, 3 + linha * QFontMetrics(fonte).height(), 5, 0));
    t->setText(QString::fromStdString(nome));
    t->setFont(fonte);
    t->setColor(g.CorDesenhada(s));
    t->setClipToAxisRect(true);
}

void RemoverEscalaHoras(GraficoPsicrometrico& g) {
    if (auto* e = g.findChild<QCPColorScale*>(kNomeEscala)) {
        // take releases the scale from the layout without destroying it, so the delete is due
        // here.
        g.axisRect()->insetLayout()->take(e);
        delete e;
    }
}

}  // namespace arvent
