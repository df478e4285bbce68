// What the keyboard and a screen reader need of a window: accelerator letters
// on its buttons and the names of its fields.
#pragma once

#include <QChar>
#include <QString>
#include <vector>

class QAbstractButton;
class QLabel;
class QWidget;

namespace arvent {

// The caption as shown: without its accelerator marker ("&&" is a literal "&").
QString SemAcelerador(const QString& legenda);

// The letter the caption marks as its accelerator, in lower case; null when
// none is marked.
QChar Acelerador(const QString& legenda);

// Marks one accelerator letter in each button's caption, the buttons taking
// their pick in the order given: the first free initial of a word, else the
// first free letter of the caption. Only the letters A to Z count (a key on
// every keyboard the three languages use); `reservadas` are letters the
// window already uses elsewhere (its menu). A caption already marked is
// marked anew, so a language change starts from the new texts. A button left
// without a free letter keeps its caption unmarked.
void MarcarAceleradores(const std::vector<QAbstractButton*>& botoes, const QString& reservadas = {});

// `rotulo` labels `campo`: its buddy, and the name a screen reader announces
// for the field (`nome`, or the label's caption when `nome` is empty).
void Rotular(QLabel* rotulo, QWidget* campo, const QString& nome = {});

}  // namespace arvent
