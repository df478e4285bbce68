// The window's command line: `arvent [OPTION]... [FILE]`. Read before the
// application starts, so --help and --version need no display.
#pragma once

#include <QString>
#include <QStringList>

namespace arvent {

struct OpcoesArvent {
    bool ajuda = false, versao = false;
    bool equilibrio = false;  // --equilibrio: the equilibrium window's button enabled
    QString arquivo;          // readings to convert once the window is up
    QString erro;             // why the line is refused; empty when it is not
};

// `argumentos`: the command line without the program's name.
OpcoesArvent LerOpcoes(const QStringList& argumentos);

// "arvent (Arvent) 9.0", and the help --help prints (laid out as help2man reads it).
QString TextoVersao();
QString TextoAjuda();

}  // namespace arvent
