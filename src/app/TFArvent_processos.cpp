// The main window's process analysis: choosing a treatment, the entry
// fields each one opens, the dispatcher and the display of the treatments'
// points and paths, chained one into the next.
#include <QComboBox>
#include <QLineEdit>
#include <QTableWidget>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

#include "chart/GraficoPsicrometrico.h"
#include "app/TFArvent.h"
#include "app/unidades.h"
#include "base/erros.h"
#include "psychro/grandezas.h"
#include "chart/geometry/geometria.h"
#include "common/interacao.h"
#include "i18n/mensagens.h"
#include "base/numeros.h"
#include "psychro/pedidos.h"
#include "psychro/processos.h"
#include "psychro/psicrometria.h"
#include "ui_TFArvent.h"

namespace arvent {

namespace {

void Abrir(QLineEdit* e) { AbreCampo(e, true); }

// The entry field of each value a treatment takes, by the value's option
// name in the process table.
QLineEdit* CampoDoValor(const Ui::TFArvent& u, const CampoProcesso& c) {
    // These values use the rows of the state panels: the plain names go to point 1, the names
    // ending in 2 to the second panel. "rm" and EPROP3 are the same field that the state point's
    // pairs call UA.
    const std::pair<std::string_view, QLineEdit*> campos[] = {
        {"tbs", u.LETBS},      {"ur", u.EPROP2},    {"rm", u.EPROP3},      {"vazao", u.EPROP4},
        {"tbs2", u.LETBS2},    {"ur2", u.EPROP2_2}, {"rm2", u.EPROP3_2},   {"vazao2", u.EPROP4_2},
    };
    for (const auto& [opcao, campo] : campos)
        if (opcao == c.opcao) return campo;
    // The equipment's own fields, under the process list: "LE" and the
    // option without its hyphen ("fator-desvio": LEFATORDESVIO).
    QString nome = QStringLiteral("LE") + QString::fromLatin1(c.opcao.data(), static_cast<qsizetype>(c.opcao.size()));
    // remove edits nome in place before toUpper copies it. A new equipment option therefore needs
    // a line edit inside gbtipografico with exactly the name built here.
    if (auto* e = u.gbtipografico->findChild<QLineEdit*>(nome.remove(QLatin1Char('-')).toUpper())) return e;
    // Callers use the returned pointer without testing it, so an option with no field stops here
    // with its name instead of going on as null.
    throw std::logic_error("no entry field for the value " + std::string(c.opcao));
}

}  // namespace

// Matches the panels and the point 1 fields to the selected mode and treatment. It opens and
// closes fields but leaves their texts to the click handlers that call it.
void TFArvent::HabilitaQuadros() {
    auto& u = *ui_;
    u.LCondensa->hide();
    const bool processos = u.RBProcessos->isChecked();
    const DefinicaoProcesso* d = ProcessoEscolhido(u);
    u.panelponto2->setVisible(d != nullptr);
    u.PanelPonto3->setVisible(d && d->mistura);
    if (!d) PreparaCamposEquipamento(nullptr);
    u.RBProc->setEnabled(processos);
    if (u.RBPontoEstado->isChecked()) {
        for (QLineEdit* e : {u.EPROP0, u.EPROP1, u.EPROP2}) Abrir(e);
        // A state has no air flow; a treatment's stays behind otherwise.
        for (QLineEdit* e : {u.EPROP3, u.EPROP4}) AbreCampo(e, false);
    }
    // Must stay last: it narrows the default fields opened above to the chosen pair. With TBS_UA,
    // for instance, EPROP0 to EPROP2 have just been opened and EPROP3 closed; AplicaPar closes
    // them all and opens only LETBS and EPROP3. Run earlier, its choice would be undone.
    AplicaPar();
}

void TFArvent::RBPontoEstadoClick() {
    auto& u = *ui_;
    HabilitaQuadros();
    grafico_.GradeApagada();
    sessao_.seca = false;
    sessao_.RecomecaPontos();
    resultados_.EsqueceCargas();
    // LETBS is not in the list, so a dry bulb already typed stays. CriarEscolhaPar must have run
    // by now, since it creates the last two fields.
    for (QLineEdit* e : {u.EPROP0, u.EPROP1, u.EPROP2, u.EPROP3, u.EPROP4, leEntalpia_, leVolume_}) e->clear();
    for (QLabel* l : {u.stpressaoatmp1, u.stpvsatp1, u.stparcialvpp1, u.stentalpiap1, u.stvep1})
        l->clear();
    u.LETBS->setFocus();
}

void TFArvent::RBProcessosClick() {
    auto& u = *ui_;
    grafico_.EsvaziarGrafico();
    sessao_.RecomecaPontos();
    grafico_.GradeApagada();
    {
        // Going to -1 is a reset and not a user's pick, so the list must not announce it.
        // HabilitaQuadros comes after the reset to set the panels for no treatment.
        const QSignalBlocker b(u.RBProc);
        u.RBProc->setCurrentIndex(-1);
    }
    HabilitaQuadros();
    // Taken before the loop, because EPROP3 is itself closed and recoloured there. All the listed
    // fields end up with this one colour.
    const QColor cor = CorDoCampo(u.EPROP3);
    for (QLineEdit* e : {u.EPROP0, u.EPROP1, u.EPROP2, u.EPROP3, u.LETBS2, u.EPROP0_2, u.EPROP1_2,
                         u.EPROP2_2, u.EPROP3_2}) {
        AbreCampo(e, false);
        CorCampo(e, cor);
    }
    for (QLineEdit* e : {u.LETBS2, u.EPROP0_2, u.EPROP1_2, u.EPROP2_2, u.EPROP3_2, u.EPROP4_2})
        e->clear();
}

// Prepares the form for the treatment just picked: everything is closed and emptied, then the
// fields its table entry names are opened, and last the chain's previous outlet is written in as
// the new inlet.
void TFArvent::RBProcChange() {
    auto& u = *ui_;
    // Leaving the mixing clears the chart and the chain and lands on item 0.
    if (sessao_.MisturaEscolhida()) blimparClick();
    sessao_.SeparaProximoTratamento();
    for (QLineEdit* e : {u.LETBS2, u.EPROP0, u.EPROP1, u.EPROP2, u.EPROP3, u.EPROP4, u.EPROP0_2,
                         u.EPROP1_2, u.EPROP2_2, u.EPROP3_2, u.EPROP4_2})
        AbreCampo(e, false);
    // Read after blimparClick, which may have moved the list; a definition fetched earlier could
    // belong to the treatment being left.
    const DefinicaoProcesso* escolhido = ProcessoEscolhido(u);
    u.panelponto2->setVisible(escolhido != nullptr);
    u.PanelPonto3->setVisible(escolhido && escolhido->mistura);
    resultados_.CabecalhoColuna(0, 1);
    for (QLineEdit* e : {u.LETBS, u.EPROP0, u.EPROP1, u.EPROP2, u.EPROP3, u.EPROP4}) e->clear();
    for (QLabel* l : {u.stpressaoatmp1, u.stpvsatp1, u.stparcialvpp1, u.stentalpiap1, u.stvep1})
        l->clear();
    resultados_.CabecalhoColuna(1, 2);
    for (QLineEdit* e : {u.LETBS2, u.EPROP0_2, u.EPROP1_2, u.EPROP2_2, u.EPROP3_2, u.EPROP4_2})
        e->clear();
    for (QLabel* l : {u.stpressaoatmp2, u.stpvsatp2, u.stparcialvpp2, u.stentalpiap2, u.stvep2})
        l->clear();
    PreparaCamposEquipamento(escolhido);
    if (escolhido) {
        const DefinicaoProcesso& d = *escolhido;
        // Opens from the all-closed state made above, so a field used by the previous treatment
        // but not by this one stays closed.
        AbreCamposDoConjunto(d);
        // Every treatment but the mixing takes the flow of its inlet air, for its loads.
        if (!d.mistura) Abrir(u.EPROP4);
        sessao_.EscolheTratamento(d.mistura);
        if (d.mistura) {
            for (QLabel* l : {u.LETBS3, u.EPROP0_3, u.EPROP1_3, u.EPROP2_3, u.EPROP3_3, u.stpressaoatmp3,
                              u.stpvsatp3, u.stparcialvpp3, u.stentalpiap3, u.stvep3, u.EPROP4_3})
                l->clear();
        }
    }
    // Carry the previous point 2 over as point 1, as its texts show it.
    if (escolhido && !escolhido->mistura && sessao_.Anterior()) {
        const Estado& anterior = *sessao_.Anterior();
        const auto carrega = [&](QLineEdit* e, Propriedade p) {
            // The text goes through the same quantity format and units as the other fields, so
            // what is carried is the rounded value shown and not the full precision of the state.
            const Grandeza& g = GrandezaDe(p);
            EscreveValor(e, FormatoDe(g), unidades_, g.valorSI(anterior));
        };
        carrega(u.LETBS, Propriedade::TBS);
        // The humidity goes into the field that QuadroProcesso later reads for its chain test:
        // EPROP3 for a treatment entered by humidity ratio, EPROP2 otherwise. Filling the other
        // one would make the continued point look like a new one.
        if (escolhido->razaoMistura)
            carrega(u.EPROP3, Propriedade::UA);
        else
            carrega(u.EPROP2, Propriedade::UR);
    }
    u.LETBS->setFocus();
}

// Each visit starts from an empty field. Leaving it empty is accepted by LETBS2Exit, so passing
// through raises no message.
void TFArvent::LETBS2Enter() { ui_->LETBS2->clear(); }

// Returns false only when the target temperature breaks the limit checked by LimiteTBS2. An empty
// field, another treatment or unreadable input all return true.
bool TFArvent::LETBS2Exit() {
    auto& u = *ui_;
    resultados_.EditDireita(u.LETBS2);
    const DefinicaoProcesso* d = ProcessoEscolhido(u);
    if (!d || d->processo != Processo::UmidificacaoT || u.LETBS2->text().isEmpty()) return true;
    // Starts as accepted because every early return in the lambda leaves it untouched. It is
    // captured by reference, so Acao has to run the lambda before returning.
    bool aceito = true;
    Acao([&] {
        // Point 1 or the altitude not (yet) valid: the user must stay free to
        // go and correct them; "Calcular" checks everything again.
        double tbs, ur, tbs2;
        try {
            tbs = LeCampo(u.LETBS, Dimensao::Temperatura);
            ur = LeCampo(u.EPROP2, Dimensao::UmidadeRelativa);
            tbs2 = LeCampo(u.LETBS2, Dimensao::Temperatura);
        } catch (const ErroConversao&) {
            return;
        }
        const auto P = PressaoDoLocal(false);
        PedidoProcesso pedido;
        pedido.processo = Processo::UmidificacaoT;
        pedido.TBS = tbs;
        pedido.p12 = ur;
        pedido.p21 = tbs2;
        // A missing pressure or a refused request ends quietly here; the limit is only worth
        // testing on otherwise valid input.
        if (!P || ConfereProcesso(pedido)) return;
        aceito = LimiteTBS2(tbs, ur, tbs2, *P);
    });
    return aceito;
}

void TFArvent::AbreCamposDoConjunto(const DefinicaoProcesso& d) {
    // Alternative 0 marks a value common to every set. With set 2 chosen, values marked 0 or 2
    // open and those marked 1 close. VerificaDados3 skips values by the same test, so the two must
    // change together or a closed field would be read.
    const int conjunto = ConjuntoEscolhido();
    // A field the other set computes into keeps what it last showed.
    for (const CampoProcesso& c : d.campos)
        AbreCampo(CampoDoValor(*ui_, c), c.alternativa == 0 || c.alternativa == conjunto);
    stSemAparelho_->hide();
}

// Tests the target dry bulb against the limit at pressure P under the model in use, and shows the
// refusal itself; the caller needs only the result.
bool TFArvent::LimiteTBS2(double tbs, double ur, double tbs2, double P) {
    PedidoProcesso pedido;
    pedido.processo = Processo::UmidificacaoT;
    pedido.TBS = tbs;
    pedido.p12 = ur;
    pedido.p21 = tbs2;
    pedido.modelo = sessao_.modelo;
    const auto r = LimiteUmidificaT(pedido, P);
    if (!r) return true;
    Mensagem(TextoRecusa(*r));
    return false;
}

// ---- the dispatcher ----

bool TFArvent::VerificaDados3() {
    // Builds the request from the process table: each entry names its field, its dimension and the
    // member of PedidoProcesso it fills. A new value therefore needs a table entry and a field,
    // not code here.
    const DefinicaoProcesso* escolhido = ProcessoEscolhido(*ui_);
    if (!escolhido) return false;  // no process chosen: nothing to say
    const DefinicaoProcesso& d = *escolhido;
    PedidoProcesso p;
    p.processo = d.processo;
    p.modelo = sessao_.modelo;
    p.alternativa = ConjuntoEscolhido();
    // Follows the field being read, so that the handler below can point to the one that failed. It
    // has to be set before each LeCampo.
    const QLineEdit* e = nullptr;
    try {
        for (const CampoProcesso& c : d.campos) {
            if (c.alternativa != 0 && c.alternativa != p.alternativa) continue;
            e = CampoDoValor(*ui_, c);
            // Only a value with a default may be left blank. The default is stored as it stands,
            // so it must be in the unit LeCampo returns for that dimension.
            if (c.padrao && e->text().trimmed().isEmpty()) {
                p.*(c.valor) = *c.padrao;
                continue;
            }
            p.*(c.valor) = LeCampo(e, c.dimensao);
        }
        // The flow is optional here: blank leaves the request's initial value. The mixing gets its
        // flows through its own table entries instead.
        if (!d.mistura && !ui_->EPROP4->text().trimmed().isEmpty()) {
            e = ui_->EPROP4;
            p.vazao = LeCampo(e, Dimensao::Vazao);
        }
    } catch (const ErroConversao&) {
        MensagemCampoInvalido(e);
        return false;
    }
    // As the state point: dry air under ASHRAE, the own model's word for 0 %.
    p.aceitaArSeco = p.modelo != ModeloAr::Arvent;
    // Stored before the check, so a refused request also stays in the member; it may be used only
    // when this method returns true.
    pedidoProcesso_ = p;
    if (const auto r = ConfereProcesso(p)) {
        Mensagem(TextoRecusa(*r));
        return false;
    }
    return true;
}

void TFArvent::Processos(bool montargrafico) {
    auto& u = *ui_;
    u.LCondensa->hide();
    u.LNeblina->hide();
    // Comes before VerificaDados so that, with no treatment chosen, the calculation ends without
    // any message about the other fields.
    if (!VerificaDados3()) return;
    if (!VerificaDados()) return;
    sessao_.BGraf = true;  // VerificaDados has set Patm from the altitude
    const Processo processo = pedidoProcesso_.processo;
    // A mixing is not chained to earlier treatments, so it starts on an empty chart; the others
    // add to what is drawn.
    if (DefinicaoDe(processo).mistura && montargrafico) grafico_.EsvaziarGrafico();
    // Point 1 may have changed since a target temperature was typed: the
    // entry checks it again.
    const CalculoProcesso r = CalculaProcesso(pedidoProcesso_, sessao_.Patm);
    // The display methods below index r.pontos without checks of their own, so a refusal has to
    // end here.
    if (r.recusa) {
        Mensagem(TextoRecusa(*r.recusa));
        return;
    }
    switch (processo) {
    case Processo::AquecimentoResfriamento: AqueceResfria(r, montargrafico); break;
    case Processo::UmidificacaoUR: UmidificaUR(r, montargrafico); break;
    case Processo::UmidificacaoRM: UmidificaRM(r, montargrafico); break;
    case Processo::UmidificacaoT: UmidificaT(r, montargrafico); break;
    case Processo::Mistura: MisturaFluxos(r, montargrafico); break;
    case Processo::Serpentina:
    case Processo::Vapor:
    case Processo::Evaporativo: Equipamento(r, montargrafico); break;
    }
}

// ---- the four treatments ----

void TFArvent::QuadroProcesso(const CalculoProcesso& r, bool montargrafico, bool razaoMistura) {
    // Shows a treatment's inlet and outlet and links it to the chain. The inlet gets the number
    // ponto and the outlet ponto + 1: with ponto 2, a continued chain adds only point 3, as point
    // 2 is already there.
    const Estado& a = r.pontos[0];
    const Estado& b = r.pontos[1];
    if (montargrafico && !grafico_.BaseDesenhada()) grafico_.DesenhaBaseGraf();
    const int ponto = sessao_.NumeraTratamento();
    // Point 1 is the previous point 2 when its values, as typed in the units
    // in use, are those the chain left.
    auto& u = *ui_;
    const auto digitado = [](const QLineEdit* e) { return LeNumeroDigitado(e->text().toStdString()); };
    // Has to be asked before Encadeia(b) below, which replaces the state the typed values are
    // compared with.
    const bool repetido =
        sessao_.ContinuaCadeia(digitado(u.LETBS), razaoMistura ? Propriedade::UA : Propriedade::UR,
                               digitado(razaoMistura ? u.EPROP3 : u.EPROP2), unidades_);
    if (!repetido) {
        resultados_.MostraResultados4(a, 0, ponto,
                          true, false);
        if (montargrafico) grafico_.DesenhaPontoEstado2(a.UA, a.TBS, ponto);
    }
    sessao_.Encadeia(b);
    resultados_.MostraResultados4(b, 0, ponto + 1,
                      false, false);
    // The first treatment of a chain drops the old loads; done after MostraCargas, it would drop
    // the new ones too. Loads are filed under the outlet's number.
    if (ponto == 1) resultados_.EsqueceCargas();
    resultados_.MostraCargas(r.cargas, ponto + 1);
    if (montargrafico) grafico_.DesenhaPontoEstado2(b.UA, b.TBS, ponto + 1);
}

void TFArvent::Caminho(const CalculoProcesso& r) {
    const Estado &a = r.pontos[0], &b = r.pontos[1];
    const Processo p = pedidoProcesso_.processo;
    // The chart's series take the dry bulb first and the humidity ratio in g/kg: 0.010 kg/kg is
    // plotted as 10. DesenhaPontoEstado2 takes the ratio first and unscaled, so the two orders
    // must not be mixed up.
    const PontoSerie p1{a.TBS, a.UA * 1000}, p2{b.TBS, b.UA * 1000};
    grafico_.Caminho(p, {p1, p2});
    if (!DefinicaoDe(p).mistura) {
        grafico_.Seta(p, {p1, p2});
        return;
    }
    // Both streams flow into the mixture.
    const Estado& m = r.pontos[2];
    // The third point is read only past the return above, as the mixing alone uses it here.
    const PontoSerie p3{m.TBS, m.UA * 1000};
    grafico_.Seta(p, {p1, p3});
    grafico_.Seta(p, {p2, p3});
}

void TFArvent::AqueceResfria(const CalculoProcesso& r, bool montargrafico) {
    QuadroProcesso(r, montargrafico, false);
    if (!montargrafico) return;
    constexpr Processo p = Processo::AquecimentoResfriamento;
    const Estado &a = r.pontos[0], &b = r.pontos[1];
    // Without condensation the humidity ratio does not change, so both ends use the inlet's and
    // the line is exactly horizontal.
    if (!r.condensa) {
        grafico_.Caminho(p, {{a.TBS, a.UA * 1000}, {b.TBS, a.UA * 1000}});
        grafico_.Seta(p, {{a.TBS, a.UA * 1000}, {b.TBS, a.UA * 1000}});
        return;
    }
    ui_->LCondensa->show();
    // The air first cools at constant humidity ratio to its dew point, then follows saturation.
    // From 30 °C with a dew point of 18 °C to an outlet at 10 °C, this stretch covers 30 to 18 and
    // the curve 18 to 10.
    grafico_.Caminho(p, {{a.TBS, a.UA * 1000}, {a.TPO, a.UA * 1000}});
    std::vector<PontoSerie> saturacao;
    for (const PontoGrafico& q : CaminhoCondensacao(b.TBS, a.TPO, sessao_.Patm, sessao_.modelo)) saturacao.push_back({q.x, q.y});
    // The saturation stretch runs up from the outlet: the arrow follows the
    // air, along the dry-bulb stretch and down the curve.
    std::vector<PontoSerie> percurso{{a.TBS, a.UA * 1000}, {a.TPO, a.UA * 1000}};
    // The points are copied in reverse before the next line moves saturacao away; after the move
    // its contents can no longer be relied on.
    percurso.insert(percurso.end(), saturacao.rbegin(), saturacao.rend());
    grafico_.Caminho(p, std::move(saturacao));
    grafico_.Seta(p, std::move(percurso));
}

void TFArvent::UmidificaUR(const CalculoProcesso& r, bool montargrafico) {
    QuadroProcesso(r, montargrafico, false);
    if (montargrafico) Caminho(r);
}

void TFArvent::UmidificaRM(const CalculoProcesso& r, bool montargrafico) {
    // The true makes the chain test compare the humidity ratio in EPROP3, the value this treatment
    // is entered with, rather than the relative humidity.
    QuadroProcesso(r, montargrafico, true);
    if (montargrafico) Caminho(r);
}

void TFArvent::UmidificaT(const CalculoProcesso& r, bool montargrafico) {
    QuadroProcesso(r, montargrafico, false);
    if (montargrafico) Caminho(r);
}

// ---- the mixing of two streams ----

void TFArvent::MisturaFluxos(const CalculoProcesso& r, bool montargrafico) {
    // Two inlets and their mixture, numbered 1, 2 and 3 every time: no number is asked of the
    // session and nothing is passed to Encadeia.
    const Estado &a = r.pontos[0], &b = r.pontos[1], &m = r.pontos[2];
    resultados_.EsqueceCargas();
    if (montargrafico) {
        // Drawn without asking whether the base is there, since Processos has just emptied the
        // chart.
        grafico_.DesenhaBaseGraf();
        Caminho(r);
    }
    resultados_.MostraResultados4(a, r.fluxo1, 1,
                      true, false);
    resultados_.MostraResultados4(b, r.fluxo2, 2,
                      false, false);
    // Dereferenced without a test: it relies on an accepted mixing carrying its total flow.
    resultados_.MostraResultados4(m, *r.vazao, 3,
                      false, true);
    if (montargrafico) {
        grafico_.DesenhaPontoEstado2(m.UA, m.TBS, 3);
        grafico_.DesenhaPontoEstado2(a.UA, a.TBS, 1);
        grafico_.DesenhaPontoEstado2(b.UA, b.TBS, 2);
    }
    resultados_.ColunasDaTabela();
}

}  // namespace arvent
