// The main window's side of the hygroscopic-equilibrium windows: what they
// read of it, the entry that opens them and the legend for the export.
#include <QCheckBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QToolButton>

#include "app/TFArvent.h"
#include "equilibrium/TFrmEqHigroscopico.h"
#include "equilibrium/contexto.h"
#include "equilibrium/cores.h"
#include "common/ini.h"
#include "common/teclas.h"
#include "ui_TFArvent.h"

namespace arvent {

namespace {

class ContextoPrincipal final : public ContextoEquilibrio {
public:
    ContextoPrincipal(TFArvent& w, Interacao& io) : w_(w), io_(io) {}
    ModeloTabela* Tequacao() override { return w_.ModeloEquacao(); }
    ModeloTabela* TProduto() override { return w_.ModeloProduto(); }
    const Textos& textos() const override { return w_.textos(); }
    LegendasPrincipal Legendas() const override {
        const auto& u = *w_.ui();
        // The captions as shown: each window marks its own accelerators.
        return {SemAcelerador(u.RBEquilibrio->text()), SemAcelerador(u.btnDesenhar->text()),
                SemAcelerador(u.blimpar->text()), SemAcelerador(u.btnEscala->text()),
                u.gbpropgrafico->title(),
                {u.stgbs->text(), u.stgbm->text(), u.stgpo->text(), u.stgur->text(), u.stgrm->text(),
                 u.stpatm->text(), u.stgpvs->text(), u.stgppv->text(), u.stge->text(), u.stgve->text()}};
    }
    Interacao& interacao() override { return io_; }
    QString Altitude() const override { return w_.ui()->LEAlt->text(); }
    void AbrirEscala() override { w_.btnEscalaClick(); }
    bool UsarCruz() const override { return w_.ui()->chkCruz->isChecked(); }
    QColor CrossHairColor() const override { return w_.grafico().CrossHairColor(); }
    Qt::PenStyle CrossHairStyle() const override { return w_.grafico().CrossHairStyle(); }

private:
    TFArvent& w_;
    Interacao& io_;
};

}  // namespace

void TFArvent::CriarJanelaEquilibrio() {
    contexto_ = std::make_unique<ContextoPrincipal>(*this, interacao_);
    FrmEqHigroscopico_ = new TFrmEqHigroscopico(sessao_, *contexto_, this);
}

// Only "1" opens the way; the section is the user's to add, never written.
void TFArvent::LerOpcaoEquilibrio() {
    if (!QFileInfo::exists(arqini_)) return;
    const ArquivoIni ini(arqini_);
    if (ini.Ler("Equilibrio", "Equilibrio", QString()).trimmed() == QLatin1String("1")) HabilitarEquilibrio();
}

void TFArvent::HabilitarEquilibrio() {
    equilibrioLiberado_ = true;
    ui_->RBEquilibrio->setEnabled(true);
    ui_->RBEquilibrio->setToolTip(textos_.auxdicaequilibrio);
}

// Disabled, as shipped, unless the user asks for it (HabilitarEquilibrio).
// The equilibrium analysis is active while its window is open: the main
// window's next state point is its own again, with its grid.
void TFArvent::RBEquilibrioClick() {
    HabilitaQuadros();
    sessao_.seca = true;
    struct Fim {
        bool& seca;
        ~Fim() { seca = false; }
    } fim{sessao_.seca};
    FrmEqHigroscopico_->exec();
}

void TFArvent::RecomecaLegendaEquilibrio() {
    if (FrmEqHigroscopico_) FrmEqHigroscopico_->RecomecaLegenda();
}

void TFArvent::LegendaEquilibrio(std::vector<std::string>& rotulos,
                                 std::vector<std::uint32_t>& cores) const {
    rotulos.clear();
    cores.clear();
    for (int i = 1; i <= FrmEqHigroscopico_->CurvaAtual() && i <= kNumeroCores; ++i) {
        rotulos.push_back(FrmEqHigroscopico_->RotuloCurva(i));
        const Cor c = CorRGB(cor[static_cast<size_t>(i)]);
        cores.push_back(static_cast<std::uint32_t>(c.r) << 16 | static_cast<std::uint32_t>(c.g) << 8 |
                        static_cast<std::uint32_t>(c.b));
    }
}

}  // namespace arvent
