/*
 * Holds a report as one UTF-8 buffer with an index of line starts, and shows, selects, copies and
 * prints it, decoding lines to QString as they are needed. The vertical scroll bar counts lines
 * and the horizontal one pixels, so painting and hit testing both start from the bars' values.
 * Changes to the selection, from the mouse, the keyboard or a screen reader, go through Marcar,
 * which stores both ends, repaints and sends the accessibility events. The accessible interface
 * talks in UTF-16 offsets over the joined text; Desvio and PosicaoNoDesvio convert between those
 * and line and column.
 */
#include "app/VisorRelatorio.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPrinter>
#include <QScrollBar>
#include <QTextBoundaryFinder>
#include <algorithm>
#include <climits>

#include "reports/relatorio.h"

namespace arvent {

namespace {

QString ParaQt(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

}  // namespace

// ---- the lines ----

void TextoRelatorio::Acrescenta(std::string_view linha) {
    // The start is recorded before the text goes in: after "ab" and "c" the buffer is "ab\nc\n"
    // and inicio_ holds 0 and 3. A newline inside `linha` would stay part of that one line. Growth
    // may move the buffer, so views got earlier from Linha or Bruto must not be kept across a
    // call.
    inicio_.push_back(texto_.size());
    texto_.append(linha);
    texto_.push_back('\n');
    colunas_ = std::max(colunas_, Comprimento(linha));
}

void TextoRelatorio::Compacta() {
    // Shrinking may move the buffer too, so call it before handing out views.
    texto_.shrink_to_fit();
    inicio_.shrink_to_fit();
}

std::string_view TextoRelatorio::Linha(std::size_t i) const {
    const std::size_t fim = i + 1 < inicio_.size() ? inicio_[i + 1] : texto_.size();
    return std::string_view(texto_).substr(inicio_[i], fim - 1 - inicio_[i]);
}

std::string_view TextoRelatorio::Bruto() const {
    // With no lines there is no final newline to drop, and size() - 1 would wrap round.
    return texto_.empty() ? std::string_view() : std::string_view(texto_.data(), texto_.size() - 1);
}

QString TextoRelatorio::Texto() const {
    const std::string_view b = Bruto();
    return QString::fromUtf8(b.data(), static_cast<qsizetype>(b.size()));
}

// Entry i is the UTF-16 offset where line i starts, and one extra entry closes the table as if a
// newline followed the last line. For the lines "é" and "ab" it holds 0, 2, 5. Adding a line makes
// the sizes differ, so the next call rebuilds the table. Since a const method fills it, two
// threads must not make the first call together.
const std::vector<long long>& TextoRelatorio::IndiceUtf16() const {
    if (utf16_.size() != inicio_.size() + 1) {
        utf16_.clear();
        utf16_.reserve(inicio_.size() + 1);
        long long desvio = 0;
        for (std::size_t i = 0; i < inicio_.size(); ++i) {
            utf16_.push_back(desvio);
            const std::string_view l = Linha(i);
            // Most lines are ASCII: one unit a byte, nothing to decode.
            const bool ascii =
                std::all_of(l.begin(), l.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
            desvio += (ascii ? static_cast<long long>(l.size()) : ParaQt(l).size()) + 1;
        }
        utf16_.push_back(desvio);
    }
    return utf16_;
}

// The extra entry counts a newline that the joined text does not have: 0, 2, 5 gives a length of
// 4.
long long TextoRelatorio::TamanhoUtf16() const { return Linhas() == 0 ? 0 : IndiceUtf16().back() - 1; }

long long TextoRelatorio::InicioUtf16(std::size_t linha) const { return IndiceUtf16()[linha]; }

std::size_t TextoRelatorio::LinhaNoUtf16(long long desvio) const {
    if (Linhas() == 0) return 0;
    const auto& d = IndiceUtf16();
    const auto depois = std::upper_bound(d.begin(), d.end() - 1, desvio);
    return depois == d.begin() ? 0 : static_cast<std::size_t>(depois - d.begin()) - 1;
}

// ---- what a screen reader reads ----

namespace {

// Qt's text interface counts in int, while a report's offsets are 64-bit: larger values stop at
// INT_MAX, and -1 passes through as "none".
int ParaInt(long long n) { return static_cast<int>(std::clamp(n, -1LL, static_cast<long long>(INT_MAX))); }

}  // namespace

// The report as a read-only multi-line text, read line by line without
// building the whole text for each question.
class AcessivelRelatorio final : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit AcessivelRelatorio(VisorRelatorio* v) : QAccessibleWidget(v, QAccessible::EditableText) {}

    void* interface_cast(QAccessible::InterfaceType t) override {
        // The cast matters: the text interface is the second base, so its address differs from
        // that of the object's first base.
        if (t == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleWidget::interface_cast(t);
    }
    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        s.readOnly = true;
        s.multiLine = true;
        s.focusable = true;
        s.selectableText = true;
        return s;
    }

    int characterCount() const override { return ParaInt(t().TamanhoUtf16()); }

    // Returns [inicio, fim) after clamping both ends to the text. It decodes just the lines the
    // range touches, joins them and cuts the piece out relative to the first line's offset. For
    // "é" and "ab", text(1, 3) joins both lines and takes two units from 1: "\na".
    QString text(int inicio, int fim) const override {
        const long long total = t().TamanhoUtf16();
        const long long a = std::clamp<long long>(inicio, 0, total), b = std::clamp<long long>(fim, 0, total);
        if (a >= b) return QString();
        if (a == 0 && b == total) return t().Texto();
        // b - 1 is the last character wanted, so a range that ends right after a newline does not
        // pull in the following line.
        const std::size_t primeira = t().LinhaNoUtf16(a), ultima = t().LinhaNoUtf16(b - 1);
        QString r;
        for (std::size_t i = primeira; i <= ultima; ++i) {
            r += ParaQt(t().Linha(i));
            if (i + 1 < t().Linhas()) r += QLatin1Char('\n');
        }
        const long long base = t().InicioUtf16(primeira);
        return r.mid(static_cast<qsizetype>(a - base), static_cast<qsizetype>(b - a));
    }

    QString textAtOffset(int desvio, QAccessible::TextBoundaryType tipo, int* inicio, int* fim) const override {
        long long a, b;
        if (!Trecho(desvio, tipo, &a, &b)) return Nada(inicio, fim);
        return Pedaco(a, b, inicio, fim);
    }
    QString textBeforeOffset(int desvio, QAccessible::TextBoundaryType tipo, int* inicio, int* fim) const override {
        long long a, b;
        // At the very end no character or word piece exists, yet there is still one before it, so
        // the search steps back from the end itself.
        if (!Trecho(desvio, tipo, &a, &b)) {
            if (desvio != t().TamanhoUtf16()) return Nada(inicio, fim);
            a = desvio;  // past the last character: the one before it
        }
        // The unit just before the piece's start lies in the preceding piece, whatever its length.
        // A piece starting at 0 has none before it.
        if (a <= 0 || !Trecho(a - 1, tipo, &a, &b)) return Nada(inicio, fim);
        return Pedaco(a, b, inicio, fim);
    }
    QString textAfterOffset(int desvio, QAccessible::TextBoundaryType tipo, int* inicio, int* fim) const override {
        long long a, b;
        // The order of the tests matters: the first Trecho sets b, which is checked against the
        // end and then used as the start of the following piece, and the second call overwrites a
        // and b with that piece.
        if (!Trecho(desvio, tipo, &a, &b) || b >= t().TamanhoUtf16() || !Trecho(b, tipo, &a, &b))
            return Nada(inicio, fim);
        return Pedaco(a, b, inicio, fim);
    }

    int cursorPosition() const override { return ParaInt(v()->Desvio(v()->cursor_)); }
    void setCursorPosition(int desvio) override {
        // Anchor and cursor at the same place leave no selection, so moving the cursor also clears
        // what was selected.
        const auto p = v()->PosicaoNoDesvio(desvio);
        v()->Marcar(p, p);
        v()->MostrarLinha(p.linha);
    }

    int selectionCount() const override { return v()->TemSelecao() ? 1 : 0; }
    void selection(int i, int* inicio, int* fim) const override {
        *inicio = *fim = 0;
        if (i != 0 || !v()->TemSelecao()) return;
        *inicio = ParaInt(v()->Desvio(std::min(v()->ancora_, v()->cursor_)));
        *fim = ParaInt(v()->Desvio(std::max(v()->ancora_, v()->cursor_)));
    }
    // One selection at most, as the view shows.
    void addSelection(int inicio, int fim) override { setSelection(0, inicio, fim); }
    void removeSelection(int i) override {
        if (i == 0) v()->Marcar(v()->cursor_, v()->cursor_);
    }
    void setSelection(int i, int inicio, int fim) override {
        if (i != 0) return;
        // `inicio` becomes the anchor and `fim` the cursor, so the line scrolled to is the one
        // holding `fim`. Marcar accepts them in either order.
        v()->Marcar(v()->PosicaoNoDesvio(inicio), v()->PosicaoNoDesvio(fim));
        v()->MostrarLinha(v()->cursor_.linha);
    }

    // Only what is on screen has a place; elsewhere an empty rectangle.
    QRect characterRect(int desvio) const override {
        VisorRelatorio* w = v();
        if (desvio < 0 || desvio > t().TamanhoUtf16() || t().Linhas() == 0) return QRect();
        const auto p = w->PosicaoNoDesvio(desvio);
        const std::size_t primeira = w->PrimeiraLinhaVisivel();
        // LinhasNaTela() counts whole rows, so a row cut off at the bottom counts as off screen
        // here, although paintEvent draws it.
        if (p.linha < primeira || p.linha >= primeira + static_cast<std::size_t>(w->LinhasNaTela())) return QRect();
        const QString linha = ParaQt(t().Linha(p.linha));
        ++w->formatadas_;
        const QFontMetrics fm = w->fontMetrics();
        const int x = VisorRelatorio::kMargem - w->horizontalScrollBar()->value() +
                      fm.horizontalAdvance(linha.left(p.coluna));
        // At the line's end there is no glyph to measure, so the newline gets the width of a
        // space, as in the painted selection.
        const int largura = p.coluna < linha.size() ? fm.horizontalAdvance(linha.mid(p.coluna, 1))
                                                    : fm.horizontalAdvance(QLatin1Char(' '));
        const int y = static_cast<int>(p.linha - primeira) * w->AlturaLinha();
        return QRect(w->viewport()->mapToGlobal(QPoint(x, y)), QSize(largura, w->AlturaLinha()));
    }
    int offsetAtPoint(const QPoint& ponto) const override {
        VisorRelatorio* w = v();
        const QPoint p = w->viewport()->mapFromGlobal(ponto);
        if (t().Linhas() == 0 || !w->viewport()->rect().contains(p)) return -1;
        const std::size_t linha = w->PrimeiraLinhaVisivel() + static_cast<std::size_t>(p.y() / w->AlturaLinha());
        if (linha >= t().Linhas()) return -1;
        // The character whose box holds the point, measured as characterRect
        // measures it; past the text, the line's end.
        const QString texto = ParaQt(t().Linha(linha));
        ++w->formatadas_;
        const QFontMetrics fm = w->fontMetrics();
        const int x = p.x() + w->horizontalScrollBar()->value() - VisorRelatorio::kMargem;
        qsizetype ini = 0, fim = texto.size();  // the last column starting at or before x
        while (ini < fim) {
            // Rounding up keeps the search moving: with ini 3 and fim 4 the middle is 4, while
            // rounding down would give 3 again and, on a match, never end. An x left of the text
            // ends at column 0.
            const qsizetype meio = (ini + fim + 1) / 2;
            if (fm.horizontalAdvance(texto.left(meio)) <= x) ini = meio; else fim = meio - 1;
        }
        return ParaInt(t().InicioUtf16(linha) + ini);
    }
    void scrollToSubstring(int inicio, int) override {
        if (t().Linhas() == 0) return;
        // Only the start is brought into view. The column is turned into pixels with the width of
        // "0", the same unit AjustarBarras uses for the horizontal range.
        const auto p = v()->PosicaoNoDesvio(inicio);
        v()->MostrarLinha(p.linha);
        QScrollBar* h = v()->horizontalScrollBar();
        const int x = p.coluna * v()->fontMetrics().horizontalAdvance(QLatin1Char('0'));
        if (x < h->value() || x >= h->value() + v()->viewport()->width() - 2 * VisorRelatorio::kMargem)
            h->setValue(x);
    }
    // One run, nothing but the view's font.
    QString attributes(int, int* inicio, int* fim) const override {
        *inicio = 0;
        *fim = characterCount();
        return QString();
    }

private:
    VisorRelatorio* v() const { return static_cast<VisorRelatorio*>(widget()); }
    const TextoRelatorio& t() const { return v()->texto_; }

    static QString Nada(int* inicio, int* fim) {
        *inicio = *fim = -1;
        return QString();
    }
    // The text is read back with the offsets already narrowed to int, so the string and the range
    // reported to the caller agree.
    QString Pedaco(long long a, long long b, int* inicio, int* fim) const {
        *inicio = ParaInt(a);
        *fim = ParaInt(b);
        return text(*inicio, *fim);
    }

    // The piece `tipo` marks out around `desvio`: [*a, *b). A line holds its
    // "\n"; the end of the text belongs to the last line.
    bool Trecho(long long desvio, QAccessible::TextBoundaryType tipo, long long* a, long long* b) const {
        const long long total = t().TamanhoUtf16();
        const std::size_t n = t().Linhas();
        if (n == 0 || desvio < 0 || desvio > total) return false;
        switch (tipo) {
        case QAccessible::NoBoundary:
            *a = 0;
            *b = total;
            return total > 0;
        case QAccessible::CharBoundary:
        case QAccessible::WordBoundary: {
            if (desvio == total) return false;
            const std::size_t i = t().LinhaNoUtf16(desvio);
            // Boundaries are sought within a single line, newline included, so the cost does not
            // depend on the report's size.
            QString linha = ParaQt(t().Linha(i));
            if (i + 1 < n) linha += QLatin1Char('\n');
            const long long base = t().InicioUtf16(i);
            const auto coluna = static_cast<qsizetype>(desvio - base);
            QTextBoundaryFinder f(
                tipo == QAccessible::CharBoundary ? QTextBoundaryFinder::Grapheme : QTextBoundaryFinder::Word, linha);
            // The position is set again before looking forward, because toPreviousBoundary() moves
            // the finder. For words in "ab cd", column 4 goes back to 3 and forward to 5, giving
            // "cd"; column 2 is itself a boundary and gives the space.
            f.setPosition(coluna);
            const qsizetype ini = f.isAtBoundary() ? coluna : f.toPreviousBoundary();
            f.setPosition(coluna);
            const qsizetype fim = f.toNextBoundary();
            *a = base + std::max<qsizetype>(ini, 0);
            *b = base + (fim < 0 ? linha.size() : fim);
            return true;
        }
        default: {  // lines, and a report's sentences and paragraphs are its lines
            const std::size_t i = desvio == total ? n - 1 : t().LinhaNoUtf16(desvio);
            *a = t().InicioUtf16(i);
            *b = i + 1 < n ? t().InicioUtf16(i + 1) : total;
            return true;
        }
        }
    }
};

namespace {

// Qt offers a factory the class name and the object; nullptr tells it to look elsewhere. Matching
// the exact name limits this factory to the report view.
QAccessibleInterface* Fabrica(const QString& classe, QObject* o) {
    if (classe == QLatin1String(VisorRelatorio::staticMetaObject.className()))
        if (auto* v = qobject_cast<VisorRelatorio*>(o)) return new AcessivelRelatorio(v);
    return nullptr;
}

}  // namespace

// ---- the view ----

VisorRelatorio::VisorRelatorio(QWidget* parent) : QAbstractScrollArea(parent) {
    // A static initialiser runs once per process, so the factory is installed with the first view
    // and not again for later ones.
    static const bool fabrica = (QAccessible::installFactory(&Fabrica), true);
    (void)fabrica;
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setCursor(Qt::IBeamCursor);
    // Base and text colours are fixed as black on white whatever the desktop theme; the highlight
    // colours still come from the palette.
    QPalette p = palette();
    p.setColor(QPalette::Base, Qt::white);
    p.setColor(QPalette::Text, Qt::black);
    setPalette(p);
    viewport()->setBackgroundRole(QPalette::Base);
    viewport()->setAutoFillBackground(true);
}

void VisorRelatorio::DefinirTexto(TextoRelatorio texto) {
    texto_ = std::move(texto);
    formatadas_ = 0;
    Marcar({}, {});
    AjustarBarras();
    verticalScrollBar()->setValue(0);
    horizontalScrollBar()->setValue(0);
    viewport()->update();
}

// Never below 1, since the row count and the mouse positions divide by it.
int VisorRelatorio::AlturaLinha() const { return std::max(1, fontMetrics().lineSpacing()); }

int VisorRelatorio::LinhasNaTela() const { return std::max(1, viewport()->height() / AlturaLinha()); }

// Must run whenever the text, the viewport size or the font changes. Vertically, 1000 lines with
// 40 on screen give the range 0 to 960, so the maximum puts the last line in the bottom row.
// Horizontally, 120 columns of 8 pixels plus two margins of 4 make 968, which in a viewport 800
// wide gives 0 to 168. Sums are 64-bit and clamped before narrowing, and content that fits gives
// an empty range.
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
    // Dragging backwards puts the cursor before the anchor, so the ends are put in order first.
    const Posicao ini = std::min(ancora_, cursor_), fim = std::max(ancora_, cursor_);
    const QColor realce = palette().color(QPalette::Highlight);
    const QColor textoRealce = palette().color(QPalette::HighlightedText);
    const QColor texto = palette().color(QPalette::Text);
    const int altura = viewport()->height();
    // Runs until a row's top passes the viewport's bottom, so a last row that only partly fits is
    // painted too.
    for (std::size_t i = PrimeiraLinhaVisivel(), r = 0; i < texto_.Linhas() && static_cast<int>(r) * h < altura;
         ++i, ++r) {
        const QString linha = ParaQt(texto_.Linha(i));
        ++formatadas_;
        const int y = static_cast<int>(r) * h;
        p.setPen(texto);
        // drawText places the baseline, not the top, hence the ascent.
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
            // The whole line is drawn again, clipped to the strip, so the selected glyphs land
            // exactly on the plain ones; drawing just the selected part could shift them.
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
    // The ranges are measured in the font's row height and digit width, so a new font makes them
    // stale.
    if (e->type() == QEvent::FontChange) {
        AjustarBarras();
        viewport()->update();
    }
}

long long VisorRelatorio::Desvio(const Posicao& p) const {
    // The first line needs no table: a report just opened costs nothing more.
    return p.linha == 0 ? p.coluna : texto_.InicioUtf16(p.linha) + p.coluna;
}

VisorRelatorio::Posicao VisorRelatorio::PosicaoNoDesvio(long long desvio) const {
    if (texto_.Linhas() == 0) return {};
    desvio = std::clamp(desvio, 0LL, texto_.TamanhoUtf16());
    Posicao p;
    p.linha = texto_.LinhaNoUtf16(desvio);
    const long long inicio = texto_.InicioUtf16(p.linha), fim = texto_.InicioUtf16(p.linha + 1) - 1;
    p.coluna = static_cast<int>(std::min(desvio, fim) - inicio);
    return p;
}

void VisorRelatorio::Marcar(Posicao ancora, Posicao cursor) {
    // The old ends are kept to tell afterwards what changed.
    const Posicao ancoraAntes = ancora_, cursorAntes = cursor_;
    const bool selecaoAntes = TemSelecao();
    ancora_ = ancora;
    cursor_ = cursor;
    viewport()->update();
    // Without an assistive client the offsets are not computed, which also spares building the
    // UTF-16 table on a click or drag.
    if (!QAccessible::isActive()) return;
    if (cursor_ != cursorAntes) {
        QAccessibleTextCursorEvent e(this, static_cast<int>(std::min(Desvio(cursor_), static_cast<long long>(INT_MAX))));
        QAccessible::updateAccessibility(&e);
    }
    // The former selection counts too, so that clearing one is reported: the event then carries
    // equal start and end.
    if ((selecaoAntes || TemSelecao()) && (ancora_ != ancoraAntes || cursor_ != cursorAntes)) {
        const auto limite = [this](const Posicao& p) {
            return static_cast<int>(std::min(Desvio(p), static_cast<long long>(INT_MAX)));
        };
        QAccessibleTextSelectionEvent e(this, limite(std::min(ancora_, cursor_)), limite(std::max(ancora_, cursor_)));
        e.setCursorPosition(limite(cursor_));
        QAccessible::updateAccessibility(&e);
    }
}

VisorRelatorio::Posicao VisorRelatorio::PosicaoEm(const QPoint& ponto) {
    if (texto_.Linhas() == 0) return {};
    // Division truncates towards zero, so a point just above the viewport (-5 / 16) would give row
    // 0. The explicit -1 lets a drag above the edge reach the line before the first visible one.
    const long long linha = static_cast<long long>(PrimeiraLinhaVisivel()) +
                            (ponto.y() < 0 ? -1 : ponto.y() / AlturaLinha());
    Posicao pos;
    pos.linha = static_cast<std::size_t>(std::clamp(linha, 0LL, static_cast<long long>(texto_.Linhas()) - 1));
    const QString texto = ParaQt(texto_.Linha(pos.linha));
    ++formatadas_;
    // Fixed pitch: the character whose left half the point is past.
    const int largura = std::max(1, fontMetrics().horizontalAdvance(QLatin1Char('0')));
    const int x = ponto.x() + horizontalScrollBar()->value() - kMargem;
    // Half a width is added to round to the nearest gap between characters: with a width of 8, x =
    // 11 gives column 1 and x = 12 gives 2. Points beyond the text clamp to its ends.
    pos.coluna = std::clamp((x + largura / 2) / largura, 0, static_cast<int>(texto.size()));
    return pos;
}

QString VisorRelatorio::TextoSelecionado() const {
    const Posicao ini = std::min(ancora_, cursor_), fim = std::max(ancora_, cursor_);
    if (ini == fim) return QString();
    // When everything is selected the buffer is converted in one go instead of being joined line
    // by line.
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
    // With no lines the end stays at the default position, so nothing becomes selected.
    Posicao fim;
    if (texto_.Linhas() > 0) {
        fim.linha = texto_.Linhas() - 1;
        fim.coluna = static_cast<int>(ParaQt(texto_.Linha(fim.linha)).size());
    }
    Marcar({}, fim);
}

// The navigation keys move the scroll bars, not the cursor, so a selection survives them. The key
// sequences are matched before the switch, which looks at the key alone and would take Ctrl+Home
// for a plain Home.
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
        // Returns before accept(), leaving it to the base class whether the key goes on to the
        // parent.
        default: QAbstractScrollArea::keyPressEvent(e); return;
        }
    }
    e->accept();
}

void VisorRelatorio::mousePressEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton) return QAbstractScrollArea::mousePressEvent(e);
    const Posicao pos = PosicaoEm(e->position().toPoint());
    // Shift keeps the old anchor, so the click extends the selection; otherwise both ends meet at
    // the click.
    Marcar(e->modifiers() & Qt::ShiftModifier ? ancora_ : pos, pos);
}

void VisorRelatorio::mouseMoveEvent(QMouseEvent* e) {
    if (!(e->buttons() & Qt::LeftButton)) return QAbstractScrollArea::mouseMoveEvent(e);
    const QPoint p = e->position().toPoint();
    // Dragged past an edge: the text comes along.
    if (p.y() < 0) verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepSub);
    if (p.y() > viewport()->height()) verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    // Must follow the scrolling, since PosicaoEm reads the bars. Each move event scrolls one line
    // at most.
    Marcar(ancora_, PosicaoEm(p));
}

void VisorRelatorio::mouseDoubleClickEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton || texto_.Linhas() == 0) return QAbstractScrollArea::mouseDoubleClickEvent(e);
    const Posicao pos = PosicaoEm(e->position().toPoint());
    // Selects the whole line, without its newline.
    Marcar({pos.linha, 0}, {pos.linha, static_cast<int>(ParaQt(texto_.Linha(pos.linha)).size())});
}

// ---- printing ----

void VisorRelatorio::Imprimir(QPrinter& impressora) const {
    // linhaImpressa counts printed rows over the whole report, and page and height both follow
    // from it: with 60 rows a page, row 125 is on page 125 / 60 + 1 = 3, at row 5 from the top.
    QPainter p;
    if (!p.begin(&impressora)) return;
    p.setFont(font());
    // Measured through the painter after its font is set, so the metrics are in the printer's
    // resolution, like the area below, and not the screen's.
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
        // c == 0 lets an empty line still take a row. With 90 columns a line of 200 characters
        // prints as rows of 90, 90 and 20.
        for (int c = 0; c == 0 || c < linha.size(); c += colunasPorLinha, ++linhaImpressa) {
            const int pagina = static_cast<int>(linhaImpressa / linhasPorPagina) + 1;
            // Pages only go up, so nothing after this one can be wanted; the painter's destructor
            // finishes the job.
            if (ultima > 0 && pagina > ultima) return;
            // Skipped rows still pass through the loop's increment, so the pages that follow keep
            // their numbers.
            if (primeira > 0 && pagina < primeira) continue;
            if (pagina != desenhada) {
                // Asked for only between two drawn pages: the printer starts on a page already,
                // and pages skipped before the range must not come out blank.
                if (desenhada != 0) impressora.newPage();
                desenhada = pagina;
            }
            const double y = static_cast<double>(linhaImpressa % linhasPorPagina) * h + fm.ascent();
            p.drawText(QPointF(0, y), linha.mid(c, colunasPorLinha));
        }
    }
}

}  // namespace arvent
