// What the hygroscopic-equilibrium windows take from the main window: its
// tables, its interface texts and captions, its scale dialog and cross-hair.
// The values the windows share are the session's (sessao.h), handed to the
// equilibrium window on its own. The main window implements it; tests
// provide their own.
#pragma once

#include <QColor>
#include <QString>
#include <array>

namespace arvent {

class Interacao;
class ModeloTabela;
struct Textos;

// Captions of main-window controls that the equilibrium windows repeat, so
// both follow the language the main window shows.
struct LegendasPrincipal {
    QString RBEquilibrio, btnDesenhar, blimpar, btnEscala, gbpropgrafico;
    // The read-out names, in the order stgbs, stgbm, stgpo, stgur, stgrm,
    // stpatm, stgpvs, stgppv, stge, stgve.
    std::array<QString, 10> leitura;
};

class ContextoEquilibrio {
public:
    virtual ~ContextoEquilibrio() = default;

    // The equation and product tables; null when the database is not open.
    virtual ModeloTabela* Tequacao() = 0;
    virtual ModeloTabela* TProduto() = 0;

    virtual const Textos& textos() const = 0;
    virtual LegendasPrincipal Legendas() const = 0;
    virtual Interacao& interacao() = 0;

    // The altitude as typed in the main window (metres, either decimal mark).
    virtual QString Altitude() const = 0;
    // Shows the main window's scale dialog modally (it edits the session's
    // scale settings).
    virtual void AbrirEscala() = 0;

    // The cross-hair: drawn only while the main window's "Usar CRUZ" is checked.
    virtual bool UsarCruz() const = 0;
    virtual QColor CrossHairColor() const = 0;
    virtual Qt::PenStyle CrossHairStyle() const = 0;
};

}  // namespace arvent
