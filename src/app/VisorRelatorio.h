// The report text box: a read-only, fixed-pitch view over the report's lines
// that lays out and paints only the lines on screen, so that a report of
// millions of lines opens at once and the window keeps painting.
#pragma once

#include <QAbstractScrollArea>
#include <QString>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

class QPrinter;

namespace arvent {

// The report's lines, UTF-8, in one buffer with an index of where each line
// starts: a few bytes per line beside the text itself. Filled on any thread,
// then handed to the view.
class TextoRelatorio {
public:
    void Acrescenta(std::string_view linha);
    // Gives back what the growth reserved beyond the lines held.
    void Compacta();
    std::size_t Linhas() const { return inicio_.size(); }
    std::string_view Linha(std::size_t i) const;
    // Characters of the longest line.
    int ColunasMaximas() const { return colunas_; }
    // The lines joined by "\n" (no newline after the last), as UTF-8 and as text.
    std::string_view Bruto() const;
    QString Texto() const;
    // Every line followed by "\n", as a text file holds them.
    std::string_view ComoArquivo() const { return texto_; }

    // Places in the text as a screen reader counts them: UTF-16 units over
    // the lines joined by "\n". The table of where each line starts is made
    // on first use, so that a report nobody reads this way costs nothing.
    long long TamanhoUtf16() const;
    long long InicioUtf16(std::size_t linha) const;  // linha <= Linhas()
    std::size_t LinhaNoUtf16(long long desvio) const;

private:
    const std::vector<long long>& IndiceUtf16() const;

    std::string texto_;  // each line followed by "\n"
    std::vector<std::size_t> inicio_;
    int colunas_ = 0;
    mutable std::vector<long long> utf16_;  // Linhas() + 1 entries once made
};

class VisorRelatorio final : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit VisorRelatorio(QWidget* parent = nullptr);

    void DefinirTexto(TextoRelatorio texto);
    const TextoRelatorio& Conteudo() const { return texto_; }
    // The whole report, as a multi-line text box would give it.
    QString toPlainText() const { return texto_.Texto(); }

    bool TemSelecao() const { return ancora_ != cursor_; }
    QString TextoSelecionado() const;
    void SelecionarTudo();
    // Brings line `linha` into view.
    void MostrarLinha(std::size_t linha);
    std::size_t PrimeiraLinhaVisivel() const;

    // Lines measured or painted since the text was set: what the view costs
    // grows with the screen, not with the report.
    std::size_t LinhasFormatadas() const { return formatadas_; }

    // Prints the report with the view's font, page after page (the pages the
    // printer's range asks for, all when it asks for none); a line wider
    // than the page goes on in the next row.
    void Imprimir(QPrinter& impressora) const;

protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void changeEvent(QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;

private:
    friend class AcessivelRelatorio;
    // A place in the text: line and character within it.
    struct Posicao {
        std::size_t linha = 0;
        int coluna = 0;
        bool operator==(const Posicao& o) const { return linha == o.linha && coluna == o.coluna; }
        bool operator!=(const Posicao& o) const { return !(*this == o); }
        bool operator<(const Posicao& o) const {
            return linha < o.linha || (linha == o.linha && coluna < o.coluna);
        }
    };
    Posicao PosicaoEm(const QPoint& p);
    // Moves the selection's ends and tells a screen reader what moved.
    void Marcar(Posicao ancora, Posicao cursor);
    long long Desvio(const Posicao& p) const;
    Posicao PosicaoNoDesvio(long long desvio) const;
    void AjustarBarras();
    int AlturaLinha() const;
    int LinhasNaTela() const;

    TextoRelatorio texto_;
    Posicao ancora_, cursor_;
    std::size_t formatadas_ = 0;
    static constexpr int kMargem = 4;  // pixels left of the text
};

}  // namespace arvent
