// Every message box, file dialog and "open with the desktop" of the program
// goes through this interface, so tests can record them instead of blocking
// on a modal dialog.
#pragma once

#include <QString>
#include <functional>
#include <QUrl>

class QPrinter;
class QWidget;

namespace arvent {

// What the options dialog of a saved picture asks; the caller fills in the
// defaults and the answer comes back in the same fields.
struct OpcoesFigura {
    int largura = 0, altura = 0;  // pixels
    int dpi = 0;                  // the resolution written in the file; 0: not asked
    bool tituloELegenda = false;  // the chart's title and legend drawn in the picture
};
// The dialog's texts, in the interface's language.
struct RotulosOpcoesFigura {
    QString titulo, largura, altura, dpi, tituloELegenda;
};

class Interacao {
public:
    virtual ~Interacao() = default;
    // One-button message box with an interface text (input checks).
    virtual void Mensagem(QWidget* pai, const QString& texto) = 0;
    // The general error report: an error box with the fault's own message.
    virtual void ErroGeral(QWidget* pai, const QString& texto) = 0;
    // A yes/no question; true only for yes (no is the default answer).
    virtual bool Pergunta(QWidget* pai, const QString& texto) = 0;
    // A question whose two buttons say what they do: true only for `sim`.
    // `nao` is the default button, and also what Escape or closing the box
    // answers, so that only a deliberate choice goes on.
    virtual bool Confirma(QWidget* pai, const QString& texto, const QString& sim, const QString& nao) = 0;
    // Opens a document with the desktop's default application.
    virtual bool AbrirDocumento(const QString& caminho) = 0;
    // Opens an address (a document at one of its sections) the same way.
    virtual bool AbrirEndereco(const QUrl& endereco) = 0;
    // Save and open dialogs; an empty text means the user cancelled. The
    // save dialog tells in `escolhido` (when given) which of the `filtro`
    // types the user chose. `inicial`: the folder (or the suggested file)
    // the dialog starts in; empty, the dialog's own choice.
    virtual QString ArquivoParaSalvar(QWidget* pai, const QString& titulo, const QString& filtro,
                                      const QString& inicial, QString* escolhido = nullptr) = 0;
    virtual QString ArquivoParaAbrir(QWidget* pai, const QString& titulo, const QString& filtro,
                                     const QString& inicial = QString()) = 0;
    // The print dialog with a preview; `desenhar` paints the pages onto the
    // printer. False when the user cancelled.
    virtual bool Imprimir(QWidget* pai, QPrinter& impressora,
                          const std::function<void(QPrinter&)>& desenhar) = 0;
    // The size (at most `kLadoMaximoFigura` pixels a side), the resolution
    // and the title of a picture about to be saved. False when cancelled.
    virtual bool PerguntaOpcoesFigura(QWidget* pai, const RotulosOpcoesFigura& rotulos,
                                      OpcoesFigura& opcoes) = 0;
    static constexpr int kLadoMaximoFigura = 10000;
};

// The real dialogs.
class InteracaoPadrao final : public Interacao {
public:
    void Mensagem(QWidget* pai, const QString& texto) override;
    void ErroGeral(QWidget* pai, const QString& texto) override;
    bool Pergunta(QWidget* pai, const QString& texto) override;
    bool Confirma(QWidget* pai, const QString& texto, const QString& sim, const QString& nao) override;
    bool AbrirDocumento(const QString& caminho) override;
    bool AbrirEndereco(const QUrl& endereco) override;
    QString ArquivoParaSalvar(QWidget* pai, const QString& titulo, const QString& filtro,
                              const QString& inicial, QString* escolhido = nullptr) override;
    QString ArquivoParaAbrir(QWidget* pai, const QString& titulo, const QString& filtro,
                             const QString& inicial = QString()) override;
    bool Imprimir(QWidget* pai, QPrinter& impressora,
                  const std::function<void(QPrinter&)>& desenhar) override;
    bool PerguntaOpcoesFigura(QWidget* pai, const RotulosOpcoesFigura& rotulos,
                              OpcoesFigura& opcoes) override;
};

}  // namespace arvent
