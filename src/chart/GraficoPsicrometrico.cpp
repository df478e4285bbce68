/*
 * Draws a psychrometric chart on a QCustomPlot and turns it into images, SVG, PDF or a printed
 * page. Curves and points are plotted on xAxis and yAxis2, while yAxis is a second vertical scale
 * whose range has to be moved along with them. Grids, series and arrows are recorded in `desenho_`
 * as they are added, so a change of style or units empties the plot and replays that record.
 * Labels and arrow heads are worked out again in pixels at each draw. Zoom and pan need a scale
 * from DefinirEscala first, and a click is held back until it can no longer be half of a double
 * click.
 */
#include "chart/GraficoPsicrometrico.h"

#include <QBuffer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImageWriter>
#include <QPdfWriter>
#include <QPrinter>
#include <QStyleHints>
#include <QSvgGenerator>
#include <algorithm>
#include <cmath>

#include "common/ini.h"
#include "chart/fonte_grafico.h"
#include "chart/png_rapido.h"

namespace arvent {

namespace {
QColor Qt_(Cor c) { return QColor(c.r, c.g, c.b); }

// Guide lines of pure yellow and aqua vanish on white: darker shades.
Cor CorSobreBranco(Cor c) {
    // Only these exact values are replaced; a slightly different yellow or aqua passes through
    // unchanged.
    if (c == Cor{255, 255, 0}) return {175, 140, 0};
    if (c == Cor{0, 255, 255}) return {0, 140, 160};
    return c;
}
}  // namespace

// The labels of the readable grid, and the places of the points' labels
// clear of them. They are placed when drawn, in the pixels of that drawing,
// so they follow zoom, size and output device.
class CamadaRotulos final : public QCPLayerable {
public:
    CamadaRotulos(QCustomPlot* plot, const QString& camada) : QCPLayerable(plot, camada) {}
    // Replaces the grid lines to be labelled and drops the old places, so Postos() is empty until
    // the next draw. The points' labels stay registered; EsquecerPontos drops those.
    void Definir(std::vector<LinhaLegivel> linhas, SistemaUnidades unidades = SistemaUnidades::SI) {
        linhas_ = std::move(linhas);
        unidades_ = unidades;
        postos_.clear();
    }
    const std::vector<RotuloPosto>& Postos() const { return postos_; }
    // The points' labels, drawn on a layer above this one.
    void AdicionarPonto(QCPItemText* t) { pontos_.push_back(t); }
    // The items belong to the plot and only their pointers are kept here. This has to run before
    // the next draw once the items are removed, or PosicionarPontos would follow dangling
    // pointers.
    void EsquecerPontos() { pontos_.clear(); }

protected:
    void applyDefaultAntialiasingHint(QCPPainter* p) const override {
        applyAntialiasingHint(p, true, QCP::aeOther);
    }
    QRect clipRect() const override { return mParentPlot->axisRect()->rect(); }
    // The grid labels are placed first because their boxes are the obstacles for the points'
    // labels. Without grid lines `postos_` stays empty and nothing is avoided.
    void draw(QCPPainter* p) override {
        postos_.clear();
        if (!linhas_.empty()) DesenharGrade(p);
        PosicionarPontos();
    }

private:
    void DesenharGrade(QCPPainter* p) {
        const QCPAxis* x = mParentPlot->xAxis;
        const QCPAxis* y = mParentPlot->yAxis2;
        // A linear map for each axis: the pixel of coordinate 0 and the pixels per unit. If 0
        // falls at pixel 60 and 1 at pixel 70, the pair is 60 and 10. The vertical factor is
        // negative because pixels grow downwards.
        const MapaPixels mapa{x->coordToPixel(0), x->coordToPixel(1) - x->coordToPixel(0),
                              y->coordToPixel(0), y->coordToPixel(1) - y->coordToPixel(0)};
        const QRect r = mParentPlot->axisRect()->rect();
        const Retangulo area{double(r.left()), double(r.top()), double(r.right()), double(r.bottom())};
        const QFont fonte = FonteGrafico(8);
        const QFontMetricsF fm(fonte);
        // The placing code knows no fonts, so it measures each text through this callback. The 4
        // extra pixels leave 2 free on each side of the centred text.
        postos_ = PosicionaRotulos(linhas_, mapa, area, [&](const std::string& t) {
            return std::pair<double, double>(fm.horizontalAdvance(QString::fromStdString(t)) + 4,
                                             fm.height());
        }, unidades_);
        p->setFont(fonte);
        for (const RotuloPosto& r : postos_) {
            const QRectF caixa(r.caixa.x0, r.caixa.y0, r.caixa.x1 - r.caixa.x0, r.caixa.y1 - r.caixa.y0);
            p->setPen(Qt::NoPen);
            // Nearly opaque white, so the grid line under a label is faded and the text stays
            // legible.
            p->setBrush(QColor(255, 255, 255, 225));
            p->drawRect(caixa);
            p->setPen(Qt_(CorLegivel(r.familia)));
            p->drawText(caixa, Qt::AlignCenter, QString::fromStdString(r.texto));
        }
    }

    // With no grid label in the way (always in the classic style) a label
    // keeps its usual place, above and to the right of its point.
    void PosicionarPontos() {
        std::vector<Retangulo> ocupados;
        for (const RotuloPosto& r : postos_) ocupados.push_back(r.caixa);
        for (QCPItemText* t : pontos_) {
            const QPointF px = t->position->pixelPosition();
            // Measured from an empty rectangle without clipping, so the result is the full size of
            // the text, line breaks included.
            const QRectF texto = QFontMetricsF(t->font()).boundingRect(
                QRectF(), Qt::TextDontClip | t->textAlignment(), t->text());
            const LugarRotulo l = LugarDoRotulo({px.x(), px.y()}, texto.width(), texto.height(),
                                                kAfastamentoX, kAfastamentoY, ocupados);
            const bool direita = l.canto == Canto::AcimaDireita || l.canto == Canto::AbaixoDireita;
            const bool acima = l.canto == Canto::AcimaDireita || l.canto == Canto::AcimaEsquerda;
            // The alignment names the corner of the text that sits on the point, so it is the
            // opposite of the side chosen: a label above and to the right is anchored by its
            // bottom left corner. The padding then opens the gap on the two sides facing the
            // point, here 7 pixels at the left and 4 at the bottom.
            t->setPositionAlignment((direita ? Qt::AlignLeft : Qt::AlignRight) |
                                    (acima ? Qt::AlignBottom : Qt::AlignTop));
            t->setPadding(QMargins(direita ? kAfastamentoX : 0, acima ? 0 : kAfastamentoY,
                                   direita ? 0 : kAfastamentoX, acima ? kAfastamentoY : 0));
        }
    }

    // The same gaps as the padding Adicionar gives a new label.
    static constexpr int kAfastamentoX = 7, kAfastamentoY = 4;
    std::vector<LinhaLegivel> linhas_;
    SistemaUnidades unidades_ = SistemaUnidades::SI;
    std::vector<RotuloPosto> postos_;
    std::vector<QCPItemText*> pontos_;
};

// The arrow heads of the process paths, sized in pixels whatever the zoom.
class CamadaSetas final : public QCPLayerable {
public:
    CamadaSetas(QCustomPlot* plot, const QString& camada) : QCPLayerable(plot, camada) {}
    // The path is kept in chart coordinates, so it stays valid through any zoom or change of size.
    struct Seta {
        QColor cor;
        std::vector<PontoSerie> caminho;
    };
    void Adicionar(Seta s) { setas_.push_back(std::move(s)); }
    void Limpar() { setas_.clear(); desenhadas_.clear(); }
    int Numero() const { return static_cast<int>(setas_.size()); }
    // The heads of the last draw, in the pixels of that drawing. There can be fewer than Numero(),
    // since a path for which SetaNoFim gives nothing is skipped.
    const std::vector<PontaSeta>& Desenhadas() const { return desenhadas_; }

protected:
    void applyDefaultAntialiasingHint(QCPPainter* p) const override {
        applyAntialiasingHint(p, true, QCP::aeOther);
    }
    QRect clipRect() const override { return mParentPlot->axisRect()->rect(); }
    void draw(QCPPainter* p) override {
        desenhadas_.clear();
        const QCPAxis* x = mParentPlot->xAxis;
        const QCPAxis* y = mParentPlot->yAxis2;
        for (const Seta& s : setas_) {
            std::vector<PontoPx> px;
            px.reserve(s.caminho.size());
            // Converted to pixels before the geometry is worked out: the two axes have different
            // scales, so a direction taken in chart coordinates would not match the line seen on
            // screen.
            for (const PontoSerie& q : s.caminho) px.push_back({x->coordToPixel(q.x), y->coordToPixel(q.y)});
            // 12 px long, 10 wide, its tip at the edge of the outlet's marker.
            const auto seta = SetaNoFim(px, 12, 5, 6);
            if (!seta) continue;
            desenhadas_.push_back(*seta);
            const QPointF v[3] = {{seta->ponta.x, seta->ponta.y},
                                  {seta->esquerda.x, seta->esquerda.y},
                                  {seta->direita.x, seta->direita.y}};
            p->setPen(QPen(s.cor, 1));
            p->setBrush(s.cor);
            p->drawPolygon(v, 3);
        }
    }

private:
    std::vector<Seta> setas_;
    std::vector<PontaSeta> desenhadas_;
};

namespace {

// Ticks at round values of another system's unit, placed at their positions
// in the chart's own coordinates: `base` lays them out over the range in
// that unit and writes their texts.
class MarcasEmUnidades final : public QCPAxisTicker {
public:
    MarcasEmUnidades(Dimensao d, SistemaUnidades s, QSharedPointer<QCPAxisTicker> base)
        : d_(d), s_(s), base_(std::move(base)) {}
    void generate(const QCPRange& range, const QLocale& locale, QChar formatChar, int precision,
                  QVector<double>& ticks, QVector<double>* subTicks, QVector<QString>* tickLabels) override {
        // The range goes to the other unit, `base` picks round values there, and the positions
        // come back to SI. For 0 to 50 ºC shown in ºF, `base` sees 32 to 122; its tick at 50 ºF is
        // placed at 10 ºC.
        const QCPRange r(DeSI(d_, s_, range.lower), DeSI(d_, s_, range.upper));
        base_->generate(r, locale, formatChar, precision, ticks, subTicks, tickLabels);
        // Only the positions are converted. The texts in `tickLabels` were written from the values
        // in the shown unit and must stay as they are.
        for (double& t : ticks) t = ParaSI(d_, s_, t);
        if (subTicks)
            for (double& t : *subTicks) t = ParaSI(d_, s_, t);
    }

private:
    Dimensao d_;
    SistemaUnidades s_;
    QSharedPointer<QCPAxisTicker> base_;
};

// With ssNone the step is kept exactly as given at every zoom, instead of being adapted to the
// number of ticks in view.
QSharedPointer<QCPAxisTicker> PassoFixo(double passo) {
    QSharedPointer<QCPAxisTickerFixed> t(new QCPAxisTickerFixed);
    t->setTickStep(passo);
    t->setScaleStrategy(QCPAxisTickerFixed::ssNone);
    return t;
}

QSharedPointer<QCPAxisTicker> EmUnidades(Dimensao d, SistemaUnidades s, QSharedPointer<QCPAxisTicker> base) {
    return QSharedPointer<QCPAxisTicker>(new MarcasEmUnidades(d, s, std::move(base)));
}

}  // namespace

GraficoPsicrometrico::GraficoPsicrometrico(QWidget* parent) : QCustomPlot(parent) {
    setCursor(Qt::CrossCursor);
    setBackground(QColor(224, 224, 224));
    setNoAntialiasingOnDrag(true);
    // No legend is shown: do not build an entry for every line.
    setAutoAddPlottableToLegend(false);
    // Solid lines only: one polyline per series instead of a line per segment.
    setPlottingHint(QCP::phFastPolylines, true);
    // Layers: grid under the points, labels above, the cross-hair on top.
    addLayer(QStringLiteral("grade"), layer(QStringLiteral("main")), QCustomPlot::limBelow);
    camadaGrade_ = layer(QStringLiteral("grade"));
    // This layer lies between the grid and "main". Its draw therefore runs before the points'
    // labels, which are on "main", are painted, so the places it sets for them count in the same
    // replot.
    addLayer(QStringLiteral("rotulos"), camadaGrade_, QCustomPlot::limAbove);
    // Both register themselves with the plot, which is their QObject parent and deletes them.
    rotulos_ = new CamadaRotulos(this, QStringLiteral("rotulos"));
    setas_ = new CamadaSetas(this, QStringLiteral("rotulos"));
    addLayer(QStringLiteral("cruz"), layer(QStringLiteral("overlay")), QCustomPlot::limAbove);
    camadaCruz_ = layer(QStringLiteral("cruz"));
    // A buffered layer can be repainted alone, so moving the cross-hair does not redraw the grid
    // and curves.
    camadaCruz_->setMode(QCPLayer::lmBuffered);

    xAxis->setLabel(QStringLiteral("Temperatura de bulbo seco (ºC)"));
    yAxis->setLabel(QStringLiteral("Pressão Parcial de Vapor (kPa)"));
    yAxis2->setVisible(true);
    for (QCPAxis* a : {xAxis, yAxis, yAxis2}) {
        a->grid()->setVisible(false);
        a->setLabelFont(FonteGrafico(9, true));
        a->setTickLabelFont(FonteGrafico(8));
    }
    // The default tickers are kept here because setTicker replaces them later; EixosEmUnidades
    // puts them back or wraps them.
    tickerPadrao_ = xAxis->ticker();
    tickerPadraoY_ = yAxis->ticker();
    tickerPadraoY2_ = yAxis2->ticker();
    tituloInferior_ = xAxis->label();
    tituloEsquerdo_ = yAxis->label();
    // The processes drawn, named in their colours; the top left lies above
    // saturation, where nothing is drawn.
    legend->setVisible(false);
    legend->setFont(FonteGrafico(8));
    legend->setIconSize(24, 10);
    // Element 0 of the inset layout is the legend that QCustomPlot creates itself.
    axisRect()->insetLayout()->setInsetAlignment(0, Qt::AlignTop | Qt::AlignLeft);
    // The top axis has neither ticks nor texts and just closes the frame; it follows the range of
    // the bottom one.
    xAxis2->setVisible(true);
    xAxis2->setTicks(false);
    xAxis2->setTickLabels(false);
    connect(xAxis, qOverload<const QCPRange&>(&QCPAxis::rangeChanged), xAxis2,
            qOverload<const QCPRange&>(&QCPAxis::setRange));

    esperaDuplo_ = new QTimer(this);
    esperaDuplo_->setSingleShot(true);
    connect(esperaDuplo_, &QTimer::timeout, this, &GraficoPsicrometrico::SoltarEscolha);

    cruzV_ = new QCPItemStraightLine(this);
    cruzH_ = new QCPItemStraightLine(this);
    for (QCPItemStraightLine* l : {cruzV_, cruzH_}) {
        l->setLayer(camadaCruz_);
        l->setVisible(false);
        l->setSelectable(false);
        // Absolute positions are widget pixels, so the cross-hair stays under the pointer whatever
        // the axis ranges are.
        for (QCPItemPosition* p : {l->point1, l->point2}) p->setType(QCPItemPosition::ptAbsolute);
    }
}

// Besides setting the view, this stores the scale that VoltarEscala returns to and that limits
// zooming out. Until it is called, Ampliar, Deslocar and VoltarEscala do nothing.
void GraficoPsicrometrico::DefinirEscala(const EscalaGrafico& e) {
    escala_ = e;
    xAxis->setRange(e.Tmin, e.Tmax);
    yAxis2->setRange(e.Wmin, e.Wmax);
    yAxis->setRange(e.ppmin, e.ppmax);
}

void GraficoPsicrometrico::DefinirTitulos(const QString& inferior, const QString& direito,
                                          const QString& esquerdo) {
    tituloInferior_ = inferior;
    tituloDireito_ = direito;
    // A null text keeps the left title as it was, while an empty but not null one clears it.
    if (!esquerdo.isNull()) tituloEsquerdo_ = esquerdo;
    MostrarTitulos();
}

// The stored titles are never overwritten with converted ones; the units are changed only in the
// text shown, so going back to SI restores the originals exactly.
void GraficoPsicrometrico::MostrarTitulos() {
    const auto emUnidades = [this](const QString& t) {
        if (unidades_ == SistemaUnidades::SI) return t;
        return QString::fromStdString(ComUnidades(t.toStdString(), unidades_));
    };
    xAxis->setLabel(emUnidades(tituloInferior_));
    yAxis2->setLabel(emUnidades(tituloDireito_));
    yAxis->setLabel(emUnidades(tituloEsquerdo_));
}

// Follows the style actually drawn, not one that has been asked for and still waits for a grid.
void GraficoPsicrometrico::FundoDesenhado() {
    setBackground(legivel_ ? Qt_(kFundoLegivel) : QColor(225, 225, 225));
}

void GraficoPsicrometrico::DesenharGrade(const EscalaGrafico& e, double Patm, const QString& inferior,
                                         const QString& direito, const QString& esquerdo) {
    // The grid goes first because it settles `unidades_`, which the titles are then written in.
    AdicionarGrade(e, Patm);
    DefinirTitulos(inferior, direito, esquerdo);
    DefinirEscala(e);
}

void GraficoPsicrometrico::AdicionarGrade(const EscalaGrafico& e, double Patm) {
    AdicionarGrade(e, Patm, unidadesPedidas_);
}

void GraficoPsicrometrico::AdicionarGrade(const EscalaGrafico& e, double Patm, SistemaUnidades unidades) {
    // The grid is recorded as one step with its inputs, not as its lines, because another style or
    // unit needs different lines.
    desenho_.emplace_back(GradeDesenhada{e, Patm, unidades});
    // A requested style takes effect here, together with a grid. Series and arrows added
    // afterwards choose their colours by `legivel_`.
    legivel_ = legivelPedido_;
    unidades_ = unidades;
    FundoDesenhado();
    const bool si = unidades_ == SistemaUnidades::SI;
    QSharedPointer<QCPAxisTicker> marcasT;
    if (!legivel_) {
        // While this is set, Adicionar does not record. Otherwise a replay would draw the grid's
        // lines twice, once from the grid's record and once from their own.
        emGrade_ = true;
        Adicionar(GradeCompleta(e, Patm, unidades_));
        emGrade_ = false;
        marcasT = tickerPadrao_;
    } else {
        auto linhas = GradeLegivel(e, Patm, unidades_);
        for (const LinhaLegivel& l : linhas) AdicionarLinha(l);
        // The lines are moved away here, so the curves have to be made before this. The labels are
        // those of the latest readable grid, as Definir replaces the earlier lines.
        rotulos_->Definir(std::move(linhas), unidades_);
        // Ticks every temperature interval; in IP every round °F step not
        // closer than that interval.
        marcasT = PassoFixo(si ? e.sizet : PassosDaGradeIP(e).marcasT);
    }
    EixosEmUnidades(marcasT);
}

// `marcasT` lays out its steps in the unit shown, not in SI. The curves and ranges keep SI
// coordinates in either case; only ticks and titles change.
void GraficoPsicrometrico::EixosEmUnidades(const QSharedPointer<QCPAxisTicker>& marcasT) {
    if (unidades_ == SistemaUnidades::SI) {
        xAxis->setTicker(marcasT);
        yAxis->setTicker(tickerPadraoY_);
        yAxis2->setTicker(tickerPadraoY2_);
    } else {
        xAxis->setTicker(EmUnidades(Dimensao::Temperatura, unidades_, marcasT));
        yAxis->setTicker(EmUnidades(Dimensao::Pressao, unidades_, tickerPadraoY_));
        yAxis2->setTicker(EmUnidades(Dimensao::RazaoMistura, unidades_, tickerPadraoY2_));
    }
    MostrarTitulos();
}

void GraficoPsicrometrico::TrocarEstilo(bool legivel) {
    // Remembered even when nothing is redrawn, so that the next grid takes this style.
    legivelPedido_ = legivel;
    const bool comGrade = std::any_of(desenho_.begin(), desenho_.end(), [](const auto& p) {
        return std::holds_alternative<GradeDesenhada>(p);
    });
    if (!comGrade || legivel == legivel_) return;
    RefazerDesenho(std::nullopt);
}

void GraficoPsicrometrico::TrocarUnidades(SistemaUnidades unidades) {
    // Stored before the early returns, since grids added later without explicit units use it.
    unidadesPedidas_ = unidades;
    const bool comGrade = std::any_of(desenho_.begin(), desenho_.end(), [](const auto& p) {
        return std::holds_alternative<GradeDesenhada>(p);
    });
    if (unidades == unidades_) return;
    if (!comGrade) {
        // The empty chart's axes already speak the units the next grid takes.
        unidades_ = unidades;
        EixosEmUnidades(tickerPadrao_);
        replot();
        return;
    }
    RefazerDesenho(unidades);
}

// In the style asked for, each grid in its own units or in `unidades`; the
// view stays where it was.
void GraficoPsicrometrico::RefazerDesenho(std::optional<SistemaUnidades> unidades) {
    const QCPRange x = xAxis->range(), y = yAxis->range(), y2 = yAxis2->range();
    // Moved out before Esvaziar clears the record, and also because the replay appends each step
    // to `desenho_` again; looping over the member itself would change the vector under the loop.
    const auto desenho = std::move(desenho_);
    Esvaziar();
    for (const auto& passo : desenho) {
        // The steps run in their original order, so a grid sets style and units before the series
        // that followed it pick their colours. Without `unidades`, as in a change of style, each
        // grid keeps the units it was recorded with.
        if (const auto* g = std::get_if<GradeDesenhada>(&passo)) AdicionarGrade(g->escala, g->Patm, unidades.value_or(g->unidades));
        else if (const auto* s = std::get_if<SetaDesenhada>(&passo)) AdicionarSeta(s->cor, s->caminho);
        else Adicionar(std::get<Serie>(passo));
    }
    xAxis->setRange(x);
    yAxis->setRange(y);
    yAxis2->setRange(y2);
    replot();
}

// Draws a line of the readable grid without recording it, as the grid's own record rebuilds it.
// The family decides the pen: saturation is thicker, wet bulb dashed, volume dash-dotted.
void GraficoPsicrometrico::AdicionarLinha(const LinhaLegivel& l) {
    auto* c = new QCPCurve(xAxis, yAxis2);
    c->setLayer(camadaGrade_);
    c->setAntialiased(true);
    const bool saturacao = l.familia == Familia::Saturacao;
    QPen pen(Qt_(l.serie.cor), saturacao ? 2.4 : 1.0);
    if (l.familia == Familia::BulboUmido) pen.setStyle(Qt::DashLine);
    if (l.familia == Familia::Volume) pen.setStyle(Qt::DashDotLine);
    pen.setCapStyle(Qt::FlatCap);
    c->setPen(pen);
    QVector<QCPCurveData> dados;
    dados.reserve(static_cast<int>(l.serie.pontos.size()));
    for (size_t i = 0; i < l.serie.pontos.size(); ++i)
        dados.append(QCPCurveData(static_cast<double>(i), l.serie.pontos[i].x, l.serie.pontos[i].y));
    // The curve parameter is the point's index, which keeps the points in the given order even
    // where x turns back. It rises steadily, so `true` can say that the data are already sorted.
    c->data()->set(dados, true);
}

std::vector<RotuloPosto> GraficoPsicrometrico::RotulosPostos() const { return rotulos_->Postos(); }

QColor GraficoPsicrometrico::CorDesenhada(const Serie& s) const {
    // Series of depth 0 go to the grid layer and keep their colour; the others are darkened where
    // needed, and only in the readable style.
    return Qt_(legivel_ && s.profundidade > 0 ? CorSobreBranco(s.cor) : s.cor);
}

void GraficoPsicrometrico::Adicionar(const Serie& s) {
    // The series is stored with its own colour, not the one drawn, so a replay in another style
    // can choose again.
    if (!emGrade_) desenho_.push_back(s);
    auto* c = new QCPCurve(xAxis, yAxis2);
    c->setLayer(s.profundidade == 0 ? camadaGrade_ : layer(QStringLiteral("main")));
    c->setAntialiased(true);
    const QColor cor = CorDesenhada(s);
    QPen pen(cor, s.largura);
    pen.setCapStyle(Qt::FlatCap);
    c->setPen(pen);
    if (s.marcador) {
        c->setScatterStyle(QCPScatterStyle(QCPScatterStyle::ssCircle, cor, cor, 10));
    }
    // A single point has no segment to draw, so the line style is switched off unless a marker
    // shows it.
    if (s.pontos.size() == 1 && !s.marcador) c->setLineStyle(QCPCurve::lsNone);
    QVector<QCPCurveData> dados;
    dados.reserve(static_cast<int>(s.pontos.size()));
    for (size_t i = 0; i < s.pontos.size(); ++i)
        dados.append(QCPCurveData(static_cast<double>(i), s.pontos[i].x, s.pontos[i].y));
    c->data()->set(dados, true);
    if (!s.legenda.empty()) {
        const QString nome = QString::fromStdString(s.legenda);
        const auto entradas = Legenda();
        // One legend entry for each pair of name and drawn colour. A second series with the same
        // name and colour adds none, while the same name in another colour gets its own.
        if (std::find(entradas.begin(), entradas.end(), std::pair(nome, cor)) == entradas.end()) {
            c->setName(nome);
            c->addToLegend();
            legend->setVisible(true);
        }
    }
    // The label belongs to the first point of the series. The alignment and padding set here are a
    // starting place, which PosicionarPontos revises at each draw.
    if (!s.rotulo.empty() && !s.pontos.empty()) {
        auto* t = new QCPItemText(this);
        t->setLayer(layer(QStringLiteral("main")));
        t->position->setAxes(xAxis, yAxis2);
        t->position->setCoords(s.pontos.front().x, s.pontos.front().y);
        t->setPositionAlignment(Qt::AlignLeft | Qt::AlignBottom);
        t->setPadding(QMargins(7, 0, 0, 4));
        t->setText(QString::fromStdString(s.rotulo));
        t->setFont(FonteGrafico(9, true));
        t->setColor(Qt::black);
        t->setPen(Qt::NoPen);
        t->setBrush(Qt::NoBrush);
        t->setClipToAxisRect(true);
        rotulos_->AdicionarPonto(t);
    }
}

void GraficoPsicrometrico::AdicionarSeta(Cor cor, std::vector<PontoSerie> caminho) {
    // The path is copied into the record before the next line moves it away.
    if (!emGrade_) desenho_.emplace_back(SetaDesenhada{cor, caminho});
    setas_->Adicionar({Qt_(legivel_ ? CorSobreBranco(cor) : cor), std::move(caminho)});
}

int GraficoPsicrometrico::NumeroSetas() const { return setas_->Numero(); }

std::vector<PontaSeta> GraficoPsicrometrico::SetasDesenhadas() const { return setas_->Desenhadas(); }

// Reads the entries back from the legend itself, with names and colours as drawn; Adicionar
// depends on this to find duplicates.
std::vector<std::pair<QString, QColor>> GraficoPsicrometrico::Legenda() const {
    std::vector<std::pair<QString, QColor>> r;
    for (int i = 0; i < legend->itemCount(); ++i)
        if (auto* e = qobject_cast<QCPPlottableLegendItem*>(legend->item(i)))
            r.emplace_back(e->plottable()->name(), e->plottable()->pen().color());
    return r;
}

// Changes the entries on show and also every recorded series with that legend, including those
// that got no entry of their own because they were duplicates.
void GraficoPsicrometrico::RenomearLegenda(const QString& antigo, const QString& novo) {
    for (int i = 0; i < legend->itemCount(); ++i)
        if (auto* e = qobject_cast<QCPPlottableLegendItem*>(legend->item(i)))
            if (e->plottable()->name() == antigo) e->plottable()->setName(novo);
    // A later change of style draws the legend again from these.
    for (auto& passo : desenho_)
        if (auto* s = std::get_if<Serie>(&passo); s && s->legenda == antigo.toStdString()) s->legenda = novo.toStdString();
}

void GraficoPsicrometrico::Adicionar(const std::vector<Serie>& series) {
    for (const Serie& s : series) Adicionar(s);
}

// Removes what was drawn and its record, but keeps the scale, titles, units, axis ranges and
// cross-hair. It does not replot.
void GraficoPsicrometrico::Esvaziar() {
    desenho_.clear();
    clearPlottables();
    legend->clearItems();
    legend->setVisible(false);
    rotulos_->Definir({});
    rotulos_->EsquecerPontos();
    setas_->Limpar();
    // From the last to the first, because removing an item shifts the ones after it. The
    // cross-hair lines are spared: they are created once, in the constructor, and used for as long
    // as the chart lives.
    for (int i = itemCount() - 1; i >= 0; --i) {
        QCPAbstractItem* it = item(i);
        if (it != cruzV_ && it != cruzH_) removeItem(it);
    }
}

std::vector<QString> GraficoPsicrometrico::Rotulos() const {
    std::vector<QString> r;
    for (int i = 0; i < itemCount(); ++i)
        if (auto* t = qobject_cast<QCPItemText*>(item(i))) r.push_back(t->text());
    return r;
}

void GraficoPsicrometrico::Redesenhar() { replot(); }

// The vertical value is read on yAxis2, the axis the curves use, not on the left one.
QPointF GraficoPsicrometrico::PixelParaGrafico(const QPointF& p) const {
    return {xAxis->pixelToCoord(p.x()), yAxis2->pixelToCoord(p.y())};
}

QPointF GraficoPsicrometrico::GraficoParaPixel(double T, double W) const {
    return {xAxis->coordToPixel(T), yAxis2->coordToPixel(W)};
}

void GraficoPsicrometrico::DesenharCruz(const QPoint& p, const QColor& cor, Qt::PenStyle estilo) {
    const QPen pen(cor, 1, estilo);
    cruzV_->setPen(pen);
    cruzH_->setPen(pen);
    // A straight line item runs endlessly through its two points, so these only fix position and
    // direction: same x for the vertical line, same y for the horizontal.
    cruzV_->point1->setCoords(p.x(), 0);
    cruzV_->point2->setCoords(p.x(), 1);
    cruzH_->point1->setCoords(0, p.y());
    cruzH_->point2->setCoords(1, p.y());
    cruzV_->setVisible(true);
    cruzH_->setVisible(true);
    camadaCruz_->replot();
}

void GraficoPsicrometrico::ApagarCruz() {
    // Both lines are shown and hidden together, so testing one is enough, and a cross-hair already
    // hidden costs no repaint.
    if (!cruzV_->visible()) return;
    cruzV_->setVisible(false);
    cruzH_->setVisible(false);
    camadaCruz_->replot();
}

// The format name in lower case, or nothing when the file has no extension or Qt has no writer for
// it.
std::optional<QByteArray> GraficoPsicrometrico::FormatoDeImagem(const QString& arquivo) {
    const QByteArray ext = QFileInfo(arquivo).suffix().toLower().toLatin1();
    if (ext == "svg" || ext == "pdf") return ext;  // drawn as vectors, not through an image writer
    if (!ext.isEmpty() && QImageWriter::supportedImageFormats().contains(ext)) return ext;
    return std::nullopt;
}

int GraficoPsicrometrico::DpiPadraoPng() {
    // A new image carries the platform's default resolution in dots per metre; 3780 × 0.0254 =
    // 96.01, which gives 96 dpi.
    return static_cast<int>(std::lround(QImage(1, 1, QImage::Format_RGB32).dotsPerMeterX() * 0.0254));
}

namespace {

// The title above the chart while a picture is drawn, gone afterwards so
// the window keeps its own layout.
class TituloTemporario {
public:
    TituloTemporario(QCustomPlot& g, const QString& titulo) : g_(g) {
        // With no title the layout is untouched and `elemento_` stays null, which tells the
        // destructor that there is nothing to undo.
        if (titulo.isEmpty()) return;
        g_.plotLayout()->insertRow(0);
        elemento_ = new QCPTextElement(&g_, titulo, FonteGrafico(12, true));
        g_.plotLayout()->addElement(0, 0, elemento_);
    }
    ~TituloTemporario() {
        if (!elemento_) return;
        // Removing the element also deletes it. simplify() then drops the empty row, which would
        // otherwise remain and add up with each picture saved.
        g_.plotLayout()->remove(elemento_);
        g_.plotLayout()->simplify();
    }
    // A copy would remove the same element a second time.
    TituloTemporario(const TituloTemporario&) = delete;
    TituloTemporario& operator=(const TituloTemporario&) = delete;

private:
    QCustomPlot& g_;
    QCPTextElement* elemento_ = nullptr;
};

}  // namespace

bool GraficoPsicrometrico::SalvarImagem(const QString& arquivo, int largura, int altura, int dpi,
                                        const QString& titulo) {
    const QString ext = QFileInfo(arquivo).suffix().toLower();
    // A size of zero or less means the widget's current one.
    const int w = largura > 0 ? largura : width(), h = altura > 0 ? altura : height();
    // Has to live until the drawing below is finished; its destructor restores the layout on every
    // return path.
    const TituloTemporario comTitulo(*this, titulo);
    QByteArray dados;
    if (ext == QLatin1String("svg")) {
        dados = Svg(w, h);
    } else if (ext == QLatin1String("pdf")) {
        dados = Pdf(w, h);
    } else if (ext == QLatin1String("png")) {
        QImage imagem = toPixmap(largura, altura).toImage();
        if (dpi > 0) {
            // This changes only the resolution noted in the file, not the number of pixels: 300
            // dpi becomes 300 / 0.0254 = 11811 dots per metre.
            const int ppm = static_cast<int>(std::lround(dpi / 0.0254));
            imagem.setDotsPerMeterX(ppm);
            imagem.setDotsPerMeterY(ppm);
        }
        dados = CodificaPng(imagem);
    } else {
        // An extension that no writer knows is saved as BMP data under the name given.
        const QByteArray formato = FormatoDeImagem(arquivo).value_or("bmp");
        QBuffer buffer(&dados);
        buffer.open(QIODevice::WriteOnly);
        if (!toPixmap(largura, altura).save(&buffer, formato.constData())) return false;
    }
    // Nothing was encoded, so the target file is not touched.
    if (dados.isEmpty()) return false;
    // Written beside the target and renamed: a failed write keeps the old file.
    try {
        GravarAtomico(arquivo, dados);
    } catch (const ErroArquivo&) {
        return false;
    }
    return true;
}

void GraficoPsicrometrico::Renderizar(QPaintDevice* dispositivo, const QRect& destino, int largura,
                                      int altura) {
    QCPPainter p(dispositivo);
    if (!p.isActive()) return;
    // Vector devices get real lines and text, never cached pixmaps of them.
    p.setMode(QCPPainter::pmVectorized);
    p.setMode(QCPPainter::pmNoCaching);
    // The chart is laid out in a window of `largura` by `altura` units, which the painter
    // stretches onto `destino` in device pixels. A window 1000 wide on a target 3000 wide triples
    // everything, fonts and lines included.
    p.setViewport(destino);
    p.setWindow(0, 0, largura, altura);
    toPainter(&p, largura, altura);
    p.end();
}

QByteArray GraficoPsicrometrico::Svg(int largura, int altura) {
    QByteArray dados;
    QBuffer buffer(&dados);
    buffer.open(QIODevice::WriteOnly);
    QSvgGenerator svg;
    svg.setOutputDevice(&buffer);
    // The screen's resolution: fonts keep the size they have in the window.
    svg.setResolution(logicalDpiX());
    svg.setSize(QSize(largura, altura));
    svg.setViewBox(QRect(0, 0, largura, altura));
    svg.setTitle(QStringLiteral("Arvent"));
    Renderizar(&svg, QRect(0, 0, largura, altura), largura, altura);
    return dados;
}

QByteArray GraficoPsicrometrico::Pdf(int largura, int altura) {
    QByteArray dados;
    QBuffer buffer(&dados);
    buffer.open(QIODevice::WriteOnly);
    {
        // The inner block ends the writer's life before `dados` is returned, so the document is
        // complete by then.
        QPdfWriter pdf(&buffer);
        pdf.setCreator(QStringLiteral("Arvent"));
        pdf.setResolution(logicalDpiX());
        // One page of the picture's size: a pixel becomes 1/dpi inch.
        const double pol = 72.0 / logicalDpiX();
        // At 96 dpi `pol` is 0.75, so a picture 960 pixels wide gives a page of 720 points, or 10
        // inches. ExactMatch keeps this size from being swapped for a near standard one.
        pdf.setPageLayout(QPageLayout(QPageSize(QSizeF(largura * pol, altura * pol), QPageSize::Point,
                                                QString(), QPageSize::ExactMatch),
                                      QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
        const QRect pagina = pdf.pageLayout().fullRectPixels(pdf.resolution());
        Renderizar(&pdf, pagina, largura, altura);
    }
    return dados;
}

void GraficoPsicrometrico::Imprimir(QPrinter& impressora) {
    // Set before the page is measured, since the orientation swaps its width and height.
    impressora.setPageOrientation(QPageLayout::Landscape);
    // Laid out for the page itself, not for the window's shape scaled down:
    // at the printer's resolution in screen pixels the fonts keep their size.
    const QRect pagina = impressora.pageLayout().paintRectPixels(impressora.resolution());
    // Printer dots for each screen pixel. At 1200 dpi against 96, `f` is 12.5, and a printable
    // width of 13000 dots is laid out as 1040 pixels. The lower limit of 1 keeps a tiny page from
    // giving an empty layout.
    const double f = double(impressora.resolution()) / logicalDpiX();
    const int w = std::max(1, int(pagina.width() / f)), h = std::max(1, int(pagina.height() / f));
    Renderizar(&impressora, QRect(0, 0, pagina.width(), pagina.height()), w, h);
}

// ---- zoom and pan ----

void GraficoPsicrometrico::Ampliar(double fator, const QPointF& c) {
    // A factor below 1 zooms in, and `c` is the pixel that should stay still. All three axes are
    // scaled by the same factor about that pixel, which keeps the left and right scales in step.
    if (!escala_) return;
    const double x = xAxis->pixelToCoord(c.x()), y = yAxis->pixelToCoord(c.y()),
                 y2 = yAxis2->pixelToCoord(c.y());
    xAxis->scaleRange(fator, x);
    yAxis->scaleRange(fator, y);
    yAxis2->scaleRange(fator, y2);
    // Never wider than the scale: past it there is nothing to see.
    if (xAxis->range().size() >= escala_->Tmax - escala_->Tmin) {
        VoltarEscala();
        return;
    }
    // This first replot settles the margins, so the pixel conversions below use the new layout. If
    // the pointer was at 20 and its pixel now reads 20.3, the range moves by -0.3; the second
    // replot shows it.
    replot();
    // New tick labels may have changed the margins: bring the point that was
    // under the pointer back under it.
    xAxis->moveRange(x - xAxis->pixelToCoord(c.x()));
    yAxis->moveRange(y - yAxis->pixelToCoord(c.y()));
    yAxis2->moveRange(y2 - yAxis2->pixelToCoord(c.y()));
    replot();
}

// Moves the content by `d` pixels, so the ranges move the other way. With 0 to 50 over 500 pixels,
// a drag of 100 to the right takes the centre's pixel from 25 to 35, and the range shifts by -10
// to -10 to 40.
void GraficoPsicrometrico::Deslocar(const QPointF& d) {
    if (!escala_) return;
    for (QCPAxis* a : {xAxis, yAxis, yAxis2}) {
        const double p = a->orientation() == Qt::Horizontal ? d.x() : d.y();
        const double c0 = a->coordToPixel(a->range().center());
        a->moveRange(a->range().center() - a->pixelToCoord(c0 + p) + 0.0);
    }
    replot();
}

void GraficoPsicrometrico::VoltarEscala() {
    if (!escala_) return;
    DefinirEscala(*escala_);
    replot();
}

void GraficoPsicrometrico::wheelEvent(QWheelEvent* e) {
    // One wheel notch is 120 units. A notch up leaves 85% of the range, a notch down widens it by
    // about 18%, and finer devices give fractions: 60 units scale by 0.85 to the power 0.5, about
    // 0.92.
    const double passos = e->angleDelta().y() / 120.0;
    if (passos != 0) Ampliar(std::pow(0.85, passos), e->position());
    QCustomPlot::wheelEvent(e);
}

void GraficoPsicrometrico::mousePressEvent(QMouseEvent* e) {
    duplo_ = false;
    if (e->button() == Qt::RightButton || e->button() == Qt::MiddleButton) {
        // Held back: a drag pans, a click without moving picks on release.
        arrasto_.reset(static_cast<QMouseEvent*>(e->clone()));
        arrastou_ = false;
        // The ranges at the start of the drag, from which every later move is computed.
        rx_ = xAxis->range();
        ry_ = yAxis->range();
        ry2_ = yAxis2->range();
        e->accept();
        return;
    }
    // Kept for the release: the pick is made where the button went down, not where it came up.
    pressao_ = e->position();
    QCustomPlot::mousePressEvent(e);
}

void GraficoPsicrometrico::mouseMoveEvent(QMouseEvent* e) {
    // Without a scale there is nothing to pan, so `arrastou_` stays false and the release still
    // counts as a click.
    if (arrasto_ && escala_) {
        const QPointF d = e->position() - arrasto_->position();
        // Less than 3 pixels in total, across plus down, is taken as a shaky click. Once the drag
        // has begun it goes on, even if the pointer returns to its start.
        if (arrastou_ || std::abs(d.x()) + std::abs(d.y()) >= 3) {
            arrastou_ = true;
            // Back to the starting ranges before applying the whole distance from the press, so
            // the steps neither add up twice nor gather rounding errors.
            xAxis->setRange(rx_);
            yAxis->setRange(ry_);
            yAxis2->setRange(ry2_);
            Deslocar(d);
        }
    }
    QCustomPlot::mouseMoveEvent(e);
}

void GraficoPsicrometrico::mouseReleaseEvent(QMouseEvent* e) {
    if (arrasto_ && e->button() == arrasto_->button()) {
        // Taken out of the member first, so the gesture is already over when the held press is
        // passed on.
        const std::unique_ptr<QMouseEvent> inicio = std::move(arrasto_);
        if (!arrastou_ && !duplo_) {
            // QCustomPlot did not see this press when it happened; it gets it now, ahead of the
            // release passed on at the end.
            QCustomPlot::mousePressEvent(inicio.get());
            AdiarEscolha(inicio->position());
        }
    } else if (pressao_ && e->button() != Qt::RightButton && e->button() != Qt::MiddleButton) {
        if (!duplo_) AdiarEscolha(*pressao_);
        pressao_.reset();
    }
    duplo_ = false;
    QCustomPlot::mouseReleaseEvent(e);
}

void GraficoPsicrometrico::mouseDoubleClickEvent(QMouseEvent* e) {
    // The first click of the pair picks nothing, nor does this one.
    esperaDuplo_->stop();
    // Forgets the first click's pick and any press still held.
    escolha_.reset();
    pressao_.reset();
    arrasto_.reset();
    // Tells the release that follows this event not to pick; that release, or the next press,
    // clears it.
    duplo_ = true;
    VoltarEscala();
    QCustomPlot::mouseDoubleClickEvent(e);
}

void GraficoPsicrometrico::leaveEvent(QEvent* e) {
    // No second click can come from outside: the pick is due now.
    SoltarEscolha();
    QCustomPlot::leaveEvent(e);
}

void GraficoPsicrometrico::AdiarEscolha(const QPointF& pixel) {
    SoltarEscolha();  // an earlier click is no double click any more
    // Where it was clicked, whatever the view does meanwhile.
    escolha_ = PixelParaGrafico(pixel);
    // The pick waits as long as the system allows for a second click. If one comes,
    // mouseDoubleClickEvent cancels it; if not, the timer calls SoltarEscolha.
    esperaDuplo_->start(QGuiApplication::styleHints()->mouseDoubleClickInterval());
}

// Delivers the waiting pick at once, if there is one. The timer, a newer click and the pointer
// leaving the widget all end up here.
void GraficoPsicrometrico::SoltarEscolha() {
    esperaDuplo_->stop();
    if (!escolha_) return;
    const QPointF p = *escolha_;
    // Cleared before the signal goes out, so a slot that leads back here does not deliver the same
    // pick twice.
    escolha_.reset();
    emit Escolha(p);
}

}  // namespace arvent
