#include "app/VisorRelatorio.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPrinter>
#include <QScrollBar>
#include <algorithm>
#include <climits>

#include "reports/relatorio.h"

namespace arvent {

// ---- the lines ----

void TextoRelatorio::Acrescenta(std::string_view linha) {
    inicio_.push_back(texto_.size());
    texto_.append(linha);
    texto_.push_back('\n');
    colunas_ = std::max(colunas_, Comprimento(linha));
}

void TextoRelatorio::Compacta() {
    texto_.shrink_to_fit();
    inicio_.shrink_to_fit();
}

std::string_view TextoRelatorio::Linha(std::size_t i) const {
    const std::size_t fim = i + 1 < inicio_.size() ? inicio_[i + 1] : texto_.size();
    return std::string_view(texto_).substr(inicio_[i], fim - 1 - inicio_[i]);
}

std::string_view TextoRelatorio::Bruto() const {
    return texto_.empty() ? std::string_view() : std::string_view(texto_.data(), texto_.size() - 1);
}

QString TextoRelatorio::Texto() const {
    const std::string_view b = Bruto();
    return QString::fromUtf8(b.data(), static_cast<qsizetype>(b.size()));
}

// ---- the view ----

namespace {

QString ParaQt(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

}  // namespace

VisorRelatorio::VisorRelatorio(QWidget* parent) : QAbstractScrollArea(parent) {
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setCursor(Qt::IBeamCursor);
    QPalette p = palette();
    p.setColor(QPalette::Base, Qt::white);
    p.setColor(QPalette::Text, Qt::black);
    setPalette(p);
    viewport()->setBackgroundRole(QPalette::Base);
    viewport()->setAutoFillBackground(true);
}

void VisorRelatorio::DefinirTexto(TextoRelatorio texto) {
    texto_ = std::move(texto);
    ancora_ = cursor_ = {};
    formatadas_ = 0;
    AjustarBarras();
    verticalScrollBar()->setValue(0);
    horizontalScrollBar()->setValue(0);
    viewport()->update();
}

int VisorRelatorio::AlturaLinha() const { return std::max(1, fontMetrics().lineSpacing()); }

int VisorRelatorio::LinhasNaTela() const { return std::max(1, viewport()->height() / AlturaLinha()); }

void VisorRelatorio::AjustarBarras() {
    const auto linhas = static_cast<long long>(texto_.Linhas());
    QScrollBar* v = verticalScrollBar();
    v->setRange(0, static_cast<int>(std::clamp(linhas - LinhasNaTela(), 0LL, static_cast<long long>(INT_MAX))));
    v->setPageStep(LinhasNaTela());
    v->setSingleStep(1);
    const int largura = fontMetrics().horizontalAdvance(QLatin1Char('0'));
    const long long conteudo = static_cast<long long>(texto_.ColunasMaximas()) * largura + 2 * kMargem;
    QScrollBar* h = horizontalScrollBar();
    h->setRange(0, static_cast<int>(std::clamp(conteudo - viewport()->width(), 0LL, static_cast<long long>(INT_MAX))));
    h->setPageStep(viewport()->width());
    h->setSingleStep(largura);
}

std::size_t VisorRelatorio::PrimeiraLinhaVisivel() const {
    return static_cast<std::size_t>(verticalScrollBar()->value());
}

void VisorRelatorio::MostrarLinha(std::size_t linha) {
    QScrollBar* v = verticalScrollBar();
    const auto primeira = PrimeiraLinhaVisivel();
    if (linha < primeira)
        v->setValue(static_cast<int>(linha));
    else if (linha >= primeira + static_cast<std::size_t>(LinhasNaTela()))
        v->setValue(static_cast<int>(linha) - LinhasNaTela() + 1);
}

void VisorRelatorio::paintEvent(QPaintEvent*) {
    QPainter p(viewport());
    const QFontMetrics fm = fontMetrics();
    const int h = AlturaLinha();
    const int x0 = kMargem - horizontalScrollBar()->value();
    const Posicao ini = std::min(ancora_, cursor_), fim = std::max(ancora_, cursor_);
    const QColor realce = palette().color(QPalette::Highlight);
    const QColor textoRealce = palette().color(QPalette::HighlightedText);
    const QColor texto = palette().color(QPalette::Text);
    const int altura = viewport()->height();
    for (std::size_t i = PrimeiraLinhaVisivel(), r = 0; i < texto_.Linhas() && static_cast<int>(r) * h < altura;
         ++i, ++r) {
        const QString linha = ParaQt(texto_.Linha(i));
        ++formatadas_;
        const int y = static_cast<int>(r) * h;
        p.setPen(texto);
        p.drawText(x0, y + fm.ascent(), linha);
        if (TemSelecao() && !(i < ini.linha) && !(fim.linha < i)) {
            const int c0 = i == ini.linha ? std::min(ini.coluna, static_cast<int>(linha.size())) : 0;
            const int c1 = i == fim.linha ? std::min(fim.coluna, static_cast<int>(linha.size()))
                                          : static_cast<int>(linha.size());
            const int xa = x0 + fm.horizontalAdvance(linha.left(c0));
            int xb = x0 + fm.horizontalAdvance(linha.left(c1));
            if (i != fim.linha) xb += fm.horizontalAdvance(QLatin1Char(' '));  // the line's end is selected too
            const QRect faixa(xa, y, xb - xa, h);
            p.fillRect(faixa, realce);
            p.save();
            p.setClipRect(faixa);
            p.setPen(textoRealce);
            p.drawText(x0, y + fm.ascent(), linha);
            p.restore();
        }
    }
}

void VisorRelatorio::resizeEvent(QResizeEvent* e) {
    QAbstractScrollArea::resizeEvent(e);
    AjustarBarras();
}

void VisorRelatorio::changeEvent(QEvent* e) {
    QAbstractScrollArea::changeEvent(e);
    if (e->type() == QEvent::FontChange) {
        AjustarBarras();
        viewport()->update();
    }
}

VisorRelatorio::Posicao VisorRelatorio::PosicaoEm(const QPoint& ponto) {
    if (texto_.Linhas() == 0) return {};
    const long long linha = static_cast<long long>(PrimeiraLinhaVisivel()) +
                            (ponto.y() < 0 ? -1 : ponto.y() / AlturaLinha());
    Posicao pos;
    pos.linha = static_cast<std::size_t>(std::clamp(linha, 0LL, static_cast<long long>(texto_.Linhas()) - 1));
    const QString texto = ParaQt(texto_.Linha(pos.linha));
    ++formatadas_;
    // Fixed pitch: the character whose left half the point is past.
    const int largura = std::max(1, fontMetrics().horizontalAdvance(QLatin1Char('0')));
    const int x = ponto.x() + horizontalScrollBar()->value() - kMargem;
    pos.coluna = std::clamp((x + largura / 2) / largura, 0, static_cast<int>(texto.size()));
    return pos;
}

QString VisorRelatorio::TextoSelecionado() const {
    const Posicao ini = std::min(ancora_, cursor_), fim = std::max(ancora_, cursor_);
    if (ini == fim) return QString();
    if (ini == Posicao{} && fim.linha + 1 == texto_.Linhas() &&
        fim.coluna == static_cast<int>(ParaQt(texto_.Linha(fim.linha)).size()))
        return toPlainText();
    QString r;
    for (std::size_t i = ini.linha; i <= fim.linha && i < texto_.Linhas(); ++i) {
        const QString linha = ParaQt(texto_.Linha(i));
        const int c0 = i == ini.linha ? ini.coluna : 0;
        if (i == fim.linha) {
            r += linha.mid(c0, fim.coluna - c0);
        } else {
            r += linha.mid(c0);
            r += QLatin1Char('\n');
        }
    }
    return r;
}

void VisorRelatorio::SelecionarTudo() {
    ancora_ = {};
    cursor_ = {};
    if (texto_.Linhas() > 0) {
        cursor_.linha = texto_.Linhas() - 1;
        cursor_.coluna = static_cast<int>(ParaQt(texto_.Linha(cursor_.linha)).size());
    }
    viewport()->update();
}

void VisorRelatorio::keyPressEvent(QKeyEvent* e) {
    QScrollBar* v = verticalScrollBar();
    QScrollBar* h = horizontalScrollBar();
    if (e->matches(QKeySequence::Copy)) {
        // Nothing selected: the whole report.
        QApplication::clipboard()->setText(TemSelecao() ? TextoSelecionado() : toPlainText());
    } else if (e->matches(QKeySequence::SelectAll)) {
        SelecionarTudo();
    } else if (e->matches(QKeySequence::MoveToStartOfDocument)) {
        v->setValue(v->minimum());
    } else if (e->matches(QKeySequence::MoveToEndOfDocument)) {
        v->setValue(v->maximum());
    } else {
        switch (e->key()) {
        case Qt::Key_Up: v->triggerAction(QAbstractSlider::SliderSingleStepSub); break;
        case Qt::Key_Down: v->triggerAction(QAbstractSlider::SliderSingleStepAdd); break;
        case Qt::Key_PageUp: v->triggerAction(QAbstractSlider::SliderPageStepSub); break;
        case Qt::Key_PageDown: v->triggerAction(QAbstractSlider::SliderPageStepAdd); break;
        case Qt::Key_Left: h->triggerAction(QAbstractSlider::SliderSingleStepSub); break;
        case Qt::Key_Right: h->triggerAction(QAbstractSlider::SliderSingleStepAdd); break;
        case Qt::Key_Home: h->setValue(h->minimum()); break;
        case Qt::Key_End: h->setValue(h->maximum()); break;
        default: QAbstractScrollArea::keyPressEvent(e); return;
        }
    }
    e->accept();
}

void VisorRelatorio::mousePressEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton) return QAbstractScrollArea::mousePressEvent(e);
    const Posicao pos = PosicaoEm(e->position().toPoint());
    if (!(e->modifiers() & Qt::ShiftModifier)) ancora_ = pos;
    cursor_ = pos;
    viewport()->update();
}

void VisorRelatorio::mouseMoveEvent(QMouseEvent* e) {
    if (!(e->buttons() & Qt::LeftButton)) return QAbstractScrollArea::mouseMoveEvent(e);
    const QPoint p = e->position().toPoint();
    // Dragged past an edge: the text comes along.
    if (p.y() < 0) verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepSub);
    if (p.y() > viewport()->height()) verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    cursor_ = PosicaoEm(p);
    viewport()->update();
}

void VisorRelatorio::mouseDoubleClickEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton || texto_.Linhas() == 0) return QAbstractScrollArea::mouseDoubleClickEvent(e);
    const Posicao pos = PosicaoEm(e->position().toPoint());
    ancora_ = {pos.linha, 0};
    cursor_ = {pos.linha, static_cast<int>(ParaQt(texto_.Linha(pos.linha)).size())};
    viewport()->update();
}

// ---- printing ----

void VisorRelatorio::Imprimir(QPrinter& impressora) const {
    QPainter p;
    if (!p.begin(&impressora)) return;
    p.setFont(font());
    const QFontMetricsF fm = p.fontMetrics();
    const QRect area = impressora.pageLayout().paintRectPixels(impressora.resolution());
    const double h = fm.lineSpacing();
    const int linhasPorPagina = std::max(1, static_cast<int>(area.height() / h));
    const int colunasPorLinha = std::max(1, static_cast<int>(area.width() / fm.horizontalAdvance(QLatin1Char('0'))));
    const int primeira = impressora.fromPage(), ultima = impressora.toPage();  // 0: every page
    long long linhaImpressa = 0;
    int desenhada = 0;  // the page the painter is on; 0 before the first
    for (std::size_t i = 0; i < texto_.Linhas(); ++i) {
        const QString linha = ParaQt(texto_.Linha(i));
        for (int c = 0; c == 0 || c < linha.size(); c += colunasPorLinha, ++linhaImpressa) {
            const int pagina = static_cast<int>(linhaImpressa / linhasPorPagina) + 1;
            if (ultima > 0 && pagina > ultima) return;
            if (primeira > 0 && pagina < primeira) continue;
            if (pagina != desenhada) {
                if (desenhada != 0) impressora.newPage();
                desenhada = pagina;
            }
            const double y = static_cast<double>(linhaImpressa % linhasPorPagina) * h + fm.ascent();
            p.drawText(QPointF(0, y), linha.mid(c, colunasPorLinha));
        }
    }
}

}  // namespace arvent
