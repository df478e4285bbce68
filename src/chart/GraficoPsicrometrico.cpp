#include "GraficoPsicrometrico.h"

#include <QFileInfo>
#include <QBuffer>
#include <QImageWriter>

#include "ini.h"
#include "png_rapido.h"

namespace arvent {

namespace {
QColor Qt_(Cor c) { return QColor(c.r, c.g, c.b); }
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
    addLayer(QStringLiteral("cruz"), layer(QStringLiteral("overlay")), QCustomPlot::limAbove);
    camadaCruz_ = layer(QStringLiteral("cruz"));
    camadaCruz_->setMode(QCPLayer::lmBuffered);

    xAxis->setLabel(QStringLiteral("Temperatura de bulbo seco (ºC)"));
    yAxis->setLabel(QStringLiteral("Pressão Parcial de Vapor (kPa)"));
    yAxis2->setVisible(true);
    for (QCPAxis* a : {xAxis, yAxis, yAxis2}) {
        a->grid()->setVisible(false);
        a->setLabelFont(QFont(QStringLiteral("Arial"), 9, QFont::Bold));
        a->setTickLabelFont(QFont(QStringLiteral("Arial"), 8));
    }
    xAxis2->setVisible(true);
    xAxis2->setTicks(false);
    xAxis2->setTickLabels(false);
    connect(xAxis, qOverload<const QCPRange&>(&QCPAxis::rangeChanged), xAxis2,
            qOverload<const QCPRange&>(&QCPAxis::setRange));

    cruzV_ = new QCPItemStraightLine(this);
    cruzH_ = new QCPItemStraightLine(this);
    for (QCPItemStraightLine* l : {cruzV_, cruzH_}) {
        l->setLayer(camadaCruz_);
        l->setVisible(false);
        l->setSelectable(false);
        for (QCPItemPosition* p : {l->point1, l->point2}) p->setType(QCPItemPosition::ptAbsolute);
    }
}

void GraficoPsicrometrico::DefinirEscala(const EscalaGrafico& e) {
    xAxis->setRange(e.Tmin, e.Tmax);
    yAxis2->setRange(e.Wmin, e.Wmax);
    yAxis->setRange(e.ppmin, e.ppmax);
}

void GraficoPsicrometrico::DefinirTitulos(const QString& inferior, const QString& direito,
                                          const QString& esquerdo) {
    xAxis->setLabel(inferior);
    yAxis2->setLabel(direito);
    if (!esquerdo.isNull()) yAxis->setLabel(esquerdo);
}

void GraficoPsicrometrico::FundoDesenhado() { setBackground(QColor(225, 225, 225)); }

void GraficoPsicrometrico::DesenharGrade(const EscalaGrafico& e, double Patm, const QString& inferior,
                                         const QString& direito, const QString& esquerdo) {
    FundoDesenhado();
    Adicionar(GradeCompleta(e, Patm));
    DefinirTitulos(inferior, direito, esquerdo);
    DefinirEscala(e);
}

void GraficoPsicrometrico::Adicionar(const Serie& s) {
    auto* c = new QCPCurve(xAxis, yAxis2);
    c->setLayer(s.profundidade == 0 ? camadaGrade_ : layer(QStringLiteral("main")));
    c->setAntialiased(true);
    QPen pen(Qt_(s.cor), s.largura);
    pen.setCapStyle(Qt::FlatCap);
    c->setPen(pen);
    if (s.marcador) {
        c->setScatterStyle(QCPScatterStyle(QCPScatterStyle::ssCircle, Qt_(s.cor), Qt_(s.cor), 10));
    }
    if (s.pontos.size() == 1 && !s.marcador) c->setLineStyle(QCPCurve::lsNone);
    QVector<QCPCurveData> dados;
    dados.reserve(static_cast<int>(s.pontos.size()));
    for (size_t i = 0; i < s.pontos.size(); ++i)
        dados.append(QCPCurveData(static_cast<double>(i), s.pontos[i].x, s.pontos[i].y));
    c->data()->set(dados, true);
    if (!s.rotulo.empty() && !s.pontos.empty()) {
        auto* t = new QCPItemText(this);
        t->setLayer(layer(QStringLiteral("main")));
        t->position->setAxes(xAxis, yAxis2);
        t->position->setCoords(s.pontos.front().x, s.pontos.front().y);
        t->setPositionAlignment(Qt::AlignLeft | Qt::AlignBottom);
        t->setPadding(QMargins(7, 0, 0, 4));
        t->setText(QString::fromStdString(s.rotulo));
        t->setFont(QFont(QStringLiteral("Arial"), 9, QFont::Bold));
        t->setColor(Qt::black);
        t->setPen(Qt::NoPen);
        t->setBrush(Qt::NoBrush);
        t->setClipToAxisRect(true);
    }
}

void GraficoPsicrometrico::Adicionar(const std::vector<Serie>& series) {
    for (const Serie& s : series) Adicionar(s);
}

void GraficoPsicrometrico::Esvaziar() {
    clearPlottables();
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
    cruzV_->point1->setCoords(p.x(), 0);
    cruzV_->point2->setCoords(p.x(), 1);
    cruzH_->point1->setCoords(0, p.y());
    cruzH_->point2->setCoords(1, p.y());
    cruzV_->setVisible(true);
    cruzH_->setVisible(true);
    camadaCruz_->replot();
}

void GraficoPsicrometrico::ApagarCruz() {
    if (!cruzV_->visible()) return;
    cruzV_->setVisible(false);
    cruzH_->setVisible(false);
    camadaCruz_->replot();
}

std::optional<QByteArray> GraficoPsicrometrico::FormatoDeImagem(const QString& arquivo) {
    const QByteArray ext = QFileInfo(arquivo).suffix().toLower().toLatin1();
    if (!ext.isEmpty() && QImageWriter::supportedImageFormats().contains(ext)) return ext;
    return std::nullopt;
}

bool GraficoPsicrometrico::SalvarImagem(const QString& arquivo, int largura, int altura) {
    const QByteArray formato = FormatoDeImagem(arquivo).value_or("bmp");
    QByteArray dados;
    if (formato == "png") {
        dados = CodificaPng(toPixmap(largura, altura).toImage());
        if (dados.isEmpty()) return false;
    } else {
        QBuffer buffer(&dados);
        buffer.open(QIODevice::WriteOnly);
        if (!toPixmap(largura, altura).save(&buffer, formato.constData())) return false;
    }
    // Written beside the target and renamed: a failed write keeps the old file.
    try {
        GravarAtomico(arquivo, dados);
    } catch (const ErroArquivo&) {
        return false;
    }
    return true;
}

}  // namespace arvent
