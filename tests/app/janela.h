// The main window in a temporary program folder, shown offscreen at its
// design size, with the recording dialogs; each test file adds its helpers.
#pragma once

#include <QGuiApplication>
#include <QLineEdit>
#include <QStyleHints>
#include <QPushButton>
#include <QtTest>

#include "app/TFArvent.h"
#include "session/sessao.h"
#include "fixture.h"
#include "common/teclas.h"
#include "ui_TFArvent.h"

namespace arvent::teste {

// A click on the chart picks once the desktop's double-click interval has
// passed without a second click: this waits that long, and a little more.
inline void EsperarDuploClique() {
    QTest::qWait(QGuiApplication::styleHints()->mouseDoubleClickInterval() + 100);
}
// A double click as Qt delivers it: press, release, double click, release.
inline void DuploClique(QWidget* w, const QPoint& px, Qt::MouseButton botao = Qt::LeftButton) {
    QTest::mousePress(w, botao, {}, px);
    QTest::mouseRelease(w, botao, {}, px);
    QTest::mouseDClick(w, botao, {}, px);
    QTest::mouseRelease(w, botao, {}, px);
}

// A button's caption as shown, without its accelerator marker.
inline QString Legenda(const QAbstractButton* b) { return SemAcelerador(b->text()); }

struct JanelaPrincipal {
    explicit JanelaPrincipal(const PastaPrograma& pasta, int esperaBancoMs = kEsperaBancoMs)
        : w(pasta.caminho(), sessao, io, nullptr, esperaBancoMs) {
        w.resize(1014, 566);
        w.show();
    }
    InteracaoGravada io;
    Sessao sessao;  // what the tests read back
    TFArvent w;
    Ui::TFArvent& u() { return *w.ui(); }
    // As the user types: the field's change handlers run.
    void Digitar(QLineEdit* e, const QString& texto) {
        e->clear();
        QTest::keyClicks(e, texto);
    }
    // The reference point, 25 °C and 50 %, typed into the dry bulb and
    // relative humidity of point 1; then calculated or drawn.
    void Digitar25e50() {
        Digitar(u().LETBS, "25");
        Digitar(u().EPROP2, "50");
    }
    void Calcular25e50() {
        Digitar25e50();
        u().btnCalcular->click();
    }
    void Desenhar25e50() {
        Digitar25e50();
        u().btnDesenhar->click();
    }
};

}  // namespace arvent::teste
