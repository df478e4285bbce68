/*
 * Shows a modal about dialog that fills in its version text each time it is shown and paints its
 * chart the first time. Mostrar stores the version and enters exec(), which makes Qt call
 * showEvent, where the stored text is read. The chart comes from a widget that Ilustracao builds,
 * draws into a pixmap and destroys without showing it.
 */
#include "app/TFSobre.h"

#include <QKeyEvent>

#include "chart/GraficoPsicrometrico.h"
#include "chart/escala_ini.h"
#include "chart/geometria/escala.h"
#include "psychro/estado.h"
#include "chart/geometria/geometria.h"
#include "psychro/psicrometria.h"
#include "ui_TFSobre.h"

namespace arvent {

namespace {

// A default chart with one state point and its guide lines, drawn offscreen.
QPixmap Ilustracao(QSize tamanho) {
    GraficoPsicrometrico g;
    g.resize(tamanho);
    const double Patm = kAtmPadrao;
    ConfigEscala c = EscalaPadrao();
    c.auxtempmin = 0;
    c.auxtempmax = 50;
    c.auxrazaomax = 30;
    c.auxurint = 20;
    const EscalaGrafico e = CalculaEscala(c, Patm);
    const Estado s = TBSUR(25, 50, Patm);
    g.DesenharGrade(e, Patm, QStringLiteral("Temperatura de bulbo seco (ºC)"),
                    QStringLiteral("Razão de mistura (g/kg)"),
                    QStringLiteral("Pressão parcial de vapor (kPa)"));
    g.Adicionar(DesenhaPontoEstado(e, Patm, true, true, s.UA, s.TBS, s.UR, s.E, s.VE, s.TBU, s.TPO));
    return g.toPixmap(tamanho.width(), tamanho.height());
}

}  // namespace

TFSobre::TFSobre(QWidget* parent) : QDialog(parent), ui_(new Ui::TFSobre) {
    ui_->setupUi(this);
    // Ends exec() with result 6, neither Accepted (1) nor Rejected (0). Mostrar ignores the
    // result.
    connect(ui_->brnok, &QPushButton::clicked, this, [this] { done(6); });
}

// Defined here because the unique_ptr needs the complete Ui::TFSobre to delete it; the header has
// just a forward declaration.
TFSobre::~TFSobre() = default;

void TFSobre::Mostrar(const QString& flagversao) {
    flagversao_ = flagversao;
    exec();
}

void TFSobre::showEvent(QShowEvent* e) {
    ui_->lbversao->setText(QStringLiteral("Versão: ") + flagversao_);
    // Drawn on first show only: start-up pays nothing for it.
    if (ui_->Image1->pixmap().isNull()) ui_->Image1->setPixmap(Ilustracao(QSize(440, 440)));
    QDialog::showEvent(e);
}

void TFSobre::keyPressEvent(QKeyEvent* e) {
    // Returning here keeps QDialog from handling the same key with its own reject().
    if (e->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QDialog::keyPressEvent(e);
}

}  // namespace arvent
