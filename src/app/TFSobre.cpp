/*
 * Fills a modal dialog with the texts of the language it is handed and paints a sample chart for
 * it. Mostrar stores the texts and version, then blocks in exec(), which triggers showEvent; there
 * the version label is composed, and the chart is drawn if the image label holds no pixmap.
 * titulos_ says which titles the kept picture belongs to: when they change, the pixmap is cleared
 * and the next show redraws it.
 */
#include "app/TFSobre.h"

#include <QKeyEvent>

#include "chart/GraficoPsicrometrico.h"
#include "chart/escala_ini.h"
#include "chart/geometry/escala.h"
#include "psychro/estado.h"
#include "chart/geometry/geometria.h"
#include "psychro/psicrometria.h"
#include "i18n/textos.h"
#include "ui_TFSobre.h"

namespace arvent {

namespace {

// A default chart with one state point and its guide lines, drawn offscreen.
QPixmap Ilustracao(QSize tamanho, const QStringList& titulos) {
    GraficoPsicrometrico g;
    g.resize(tamanho);
    const double Patm = kAtmPadrao;
    ConfigEscala c = EscalaPadrao();
    c.auxtempmin = 0;
    c.auxtempmax = 50;
    c.auxrazaomax = 30;
    c.auxurint = 20;
    // The grid and the point must share this scale and Patm, or the point would not match the
    // grid's axes.
    const EscalaGrafico e = CalculaEscala(c, Patm);
    const Estado s = TBSUR(25, 50, Patm);
    g.DesenharGrade(e, Patm, titulos[0], titulos[1], titulos[2]);
    g.Adicionar(DesenhaPontoEstado(e, Patm, true, true, s.UA, s.TBS, s.UR, s.E, s.VE, s.TBU, s.TPO));
    return g.toPixmap(tamanho.width(), tamanho.height());
}

}  // namespace

TFSobre::TFSobre(QWidget* parent)
    : QDialog(parent),
      ui_(new Ui::TFSobre),
      versao_(QString::fromUtf8("Versão: %1")),
      titulos_{QString::fromUtf8("Temperatura de bulbo seco (ºC)"), QString::fromUtf8("Razão de mistura (g/kg)"),
               QString::fromUtf8("Pressão parcial de vapor (kPa)")} {
    ui_->setupUi(this);
    connect(ui_->brnok, &QPushButton::clicked, this, [this] { done(6); });
}

// Defined here because unique_ptr needs the complete Ui::TFSobre to delete it.
TFSobre::~TFSobre() = default;

void TFSobre::Mostrar(const QString& flagversao, const Textos& t, const QString& manual,
                     const QString& tutorial) {
    flagversao_ = flagversao;
    auto& u = *ui_;
    setWindowTitle(t.auxsobretitulo);
    u.Label13->setText(t.auxsobreprograma);
    versao_ = t.auxsobreversao;
    u.Label16->setText(t.auxsobremaisinfo);
    u.Label5->setText(t.auxsobremanual.arg(manual, tutorial));
    u.Label6->setText(t.auxsobrecontato);
    u.Label3->setText(t.auxsobreequipe);
    u.Label7->setText(t.auxsobreresolucao);
    if (!t.auxvoltar.isEmpty()) u.brnok->setText(t.auxvoltar);
    // A language without the property names keeps the illustration's own.
    const QStringList titulos{t.auxtbs, t.auxrm, t.auxppv};
    if (!t.auxtbs.isEmpty() && titulos != titulos_) {
        titulos_ = titulos;
        u.Image1->setPixmap(QPixmap());
    }
    // Must come after the assignments above, since showEvent reads flagversao_, versao_ and
    // titulos_.
    exec();
}

void TFSobre::showEvent(QShowEvent* e) {
    // arg() fills the %1: "Versão: %1" with "2.0" reads "Versão: 2.0".
    ui_->lbversao->setText(versao_.arg(flagversao_));
    // Drawn when first shown in a language: start-up pays nothing for it.
    if (ui_->Image1->pixmap().isNull()) ui_->Image1->setPixmap(Ilustracao(QSize(440, 440), titulos_));
    QDialog::showEvent(e);
}

void TFSobre::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QDialog::keyPressEvent(e);
}

}  // namespace arvent
