// The main window's state-point analysis: the fields a second property
// opens and closes, the checks that read them into a request, and the state
// shown.
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

#include "app/TFArvent.h"
#include "common/interacao.h"
#include "base/erros.h"
#include "i18n/mensagens.h"
#include "base/numeros.h"
#include "psychro/pedidos.h"
#include "psychro/psicrometria.h"
#include "ui_TFArvent.h"

namespace arvent {

namespace {

// Either decimal mark, as people type it.
double Numero(const QLineEdit* e) { return LeNumeroDigitado(e->text().toStdString()); }

}  // namespace

// Passes false, so only the numbers are worked out and shown; btnDesenharClick runs the same
// Calcula with true to draw as well.
void TFArvent::btnCalcularClick() {
    Acao([this] { Calcula(false); });
}

// Runs the analysis whose radio button is checked. An arithmetic fault becomes the dry-air message
// only when a zero humidity was really typed; any other goes on to the caller.
void TFArvent::Calcula(bool montargrafico) {
    try {
        if (ui_->RBPontoEstado->isChecked()) PontoEstado(montargrafico);
        if (ui_->RBProcessos->isChecked()) Processos(montargrafico);
    } catch (const ErroPressaoVaporSaturado&) {
        // Kept ahead of the ErroAritmetico handler so that a saturation-pressure fault leaves with
        // its own type, even when a 0 % humidity is on the form.
        throw;
    } catch (const ErroAritmetico&) {
        // Completely dry air has no dew point: said as such, not as the
        // logarithm that fails on it.
        if (!UmidadeZeroDigitada()) throw;
        interacao_.ErroGeral(this, textos_.auxmsgarseco);
    }
}

// Looks at the relative humidity of both columns, but only in fields that are open, visible and
// filled in: a zero left in a closed or hidden field does not count. The number is compared, not
// the text, so "0" and "0,00" both match; text that is no number is passed over.
bool TFArvent::UmidadeZeroDigitada() const {
    for (const QLineEdit* e : {ui_->EPROP2, ui_->EPROP2_2}) {
        if (!CampoAberto(e) || !e->isVisible() || e->text().trimmed().isEmpty()) continue;
        try {
            if (Numero(e) == 0) return true;
        } catch (const ErroConversao&) {
        }
    }
    return false;
}

// Finds the caption that names a field in a message. The altitude field and the equipment panel
// are settled first; the rest go by the start of the object name, so LETBS and LETBS2 share one
// caption, and a name matching no prefix, such as EPROP4, gets the air flow's.
QString TFArvent::RotuloCampo(const QLineEdit* e) const {
    const auto& u = *ui_;
    if (e == u.LEAlt) return DigitaPressao() ? textos_.auxpatmentrada : u.staltitude->text().simplified();
    if (const QString r = RotuloCampoEquipamento(e); !r.isEmpty()) return r;
    const QString nome = e->objectName();
    const QLabel* linha = nome.startsWith(QLatin1String("LETBS"))    ? u.sttbs
                          : nome.startsWith(QLatin1String("EPROP0")) ? u.stEPROP0
                          : nome.startsWith(QLatin1String("EPROP1")) ? u.stEPROP1
                          : nome.startsWith(QLatin1String("EPROP2")) ? u.stEPROP2
                          : nome.startsWith(QLatin1String("EPROP3")) ? u.strazaomistura
                          : nome.startsWith(QLatin1String("EPROP5")) ? u.stentalpia
                          : nome.startsWith(QLatin1String("EPROP6")) ? u.stvolesp
                                                                     : u.stvazaoar;
    QString r = linha->text().simplified();
    // A treatment's fields are in two columns: the column's heading says which.
    if (u.RBProcessos->isChecked())
        r += QStringLiteral(", ") + (nome.endsWith(QLatin1String("2")) ? u.stp2 : u.stp1)->text().simplified();
    return r;
}

void TFArvent::MensagemCampoInvalido(const QLineEdit* e) {
    Mensagem(textos_.auxmsgdadoscampo.arg(RotuloCampo(e)));
}

// Keeps a single second property in play: text in X closes and empties Y and Z, and emptying X
// opens them again. It acts only in the state-point analysis.
void TFArvent::Segunda(QLineEdit* X, QLineEdit* Y, QLineEdit* Z) {
    // A pair keeps its two fields open whatever is typed.
    if (!ui_->RBPontoEstado->isChecked() || ParEscolhido()) return;
    const bool abre = X->text().isEmpty();
    AbreCampo(Y, abre);
    AbreCampo(Z, abre);
    Y->clear();
    Z->clear();
}

// The first open field with text wins, in the order EPROP0, EPROP1, EPROP2; null means that only
// the dry bulb was given. Text in a closed field is not taken as input.
QLineEdit* TFArvent::CampoSegundaPropriedade() const {
    for (QLineEdit* e : {ui_->EPROP0, ui_->EPROP1, ui_->EPROP2})
        if (!e->text().isEmpty() && CampoAberto(e)) return e;
    return nullptr;
}

// The two checks fill what the calculation reads: VerificaDados2 the request, VerificaDados the
// pressure. The chart is emptied before them, so a refused input still leaves it emptied.
void TFArvent::PontoEstado(bool montargrafico) {
    if (montargrafico) grafico_.EsvaziarGrafico();
    if (!VerificaDados2()) return;
    if (!VerificaDados()) return;
    sessao_.BGraf = true;  // VerificaDados has set Patm from the altitude
    if (pedidoPar_) {
        EstadoDoPar(montargrafico);
        return;
    }
    if (pedidoEstado_.tipo == SegundaPropriedade::Nenhuma) return;
    const CalculoEstado c = CalculaEstado(pedidoEstado_, sessao_.Patm);
    if (c.recusa) {
        Mensagem(TextoRecusa(*c.recusa));
        return;
    }
    switch (pedidoEstado_.tipo) {
    case SegundaPropriedade::TBU: TBSTBU(c.estado, montargrafico); break;
    case SegundaPropriedade::TPO: TBSTPO(c.estado, montargrafico); break;
    default: TBSUR(c.estado, montargrafico); break;
    }
}

// Reads the typed properties into pedidoPar_ or pedidoEstado_. The pair is reset first, or
// PontoEstado would go on with one from an earlier calculation.
bool TFArvent::VerificaDados2() {
    pedidoPar_.reset();
    if (const auto par = ParEscolhido()) return LePar(*par);
    // Follows the field being read, so that a conversion error names the right one.
    const QLineEdit* lendo = ui_->LETBS;
    try {
        PedidoEstado p;
        p.TBS = LeCampo(ui_->LETBS, Dimensao::Temperatura);
        if (QLineEdit* campo = CampoSegundaPropriedade()) {
            lendo = campo;
            p.tipo = campo == ui_->EPROP0   ? SegundaPropriedade::TBU
                     : campo == ui_->EPROP1 ? SegundaPropriedade::TPO
                                            : SegundaPropriedade::UR;
            p.prop2 = LeCampo(campo, p.tipo == SegundaPropriedade::UR ? Dimensao::UmidadeRelativa
                                                                      : Dimensao::Temperatura);
        }
        p.modelo = sessao_.modelo;
        // The window shows dry air's missing dew point as "—"; the program's
        // own model keeps its word for 0 % (Calcula).
        p.aceitaArSeco = p.modelo != ModeloAr::Arvent;
        // Stored before it is checked: after a refusal pedidoEstado_ holds the refused request,
        // and only the false returned stops its use.
        pedidoEstado_ = p;
        if (const auto r = ConfereEstado(p)) {
            Mensagem(TextoRecusa(*r));
            return false;
        }
        return true;
    } catch (const ErroConversao&) {
        MensagemCampoInvalido(lendo);
        return false;
    }
}

// Unreadable text and a value that gives no pressure end alike, in an empty result; avisar decides
// whether the user is told.
std::optional<double> TFArvent::PressaoDoLocal(bool avisar) {
    try {
        // Whether the air exists at this pressure is the state's own check.
        if (const auto P = sessao_.PressaoDoCampo(
                LeCampo(ui_->LEAlt, DigitaPressao() ? Dimensao::Pressao : Dimensao::Altitude)))
            return P;
    } catch (const ErroConversao&) {
    }
    if (avisar) MensagemCampoInvalido(ui_->LEAlt);
    return std::nullopt;
}

// Empty when the field holds a pressure instead, or cannot be read.
std::optional<double> TFArvent::AltitudeDoCampo() const {
    if (DigitaPressao()) return std::nullopt;
    try {
        return LeCampo(ui_->LEAlt, Dimensao::Altitude);
    } catch (const ErroConversao&) {
        return std::nullopt;
    }
}

// The scale is worked out from the new pressure, so Patm has to be set first. If the scale is
// refused, the session already holds the new pressure, altitude and scale.
bool TFArvent::VerificaDados() {
    const auto P = PressaoDoLocal();
    if (!P) return false;
    sessao_.Patm = *P;
    sessao_.altitude = AltitudeDoCampo();
    sessao_.escala = CalculaEscala(sessao_.config, sessao_.Patm, sessao_.modelo);
    if (!EscalaValida(sessao_.escala)) {
        Mensagem(textos_.auxmsgdadossecado);
        return false;
    }
    return true;
}

void TFArvent::TBSTBU(const Estado& s, bool montargrafico) { MostrarEstado(s, montargrafico); }

void TFArvent::TBSTPO(const Estado& s, bool montargrafico) { MostrarEstado(s, montargrafico); }

// While sessao_.seca is set, the results go to the current point, sessao_.pto(), and the chart's
// base is not redrawn; otherwise they go to point 0 over a fresh base.
void TFArvent::TBSUR(const Estado& s, bool montargrafico) {
    if (!sessao_.seca) {
        if (montargrafico) grafico_.DesenhaBaseGraf();
        resultados_.MostraResultados(s, 0);
    } else {
        resultados_.MostraResultados4(s, 0, sessao_.pto(),
                          true, false);
    }
    if (montargrafico) grafico_.DesenhaPontoEstado(s.UA, s.TBS, s.UR, s.E, s.VE, s.TBU, s.TPO);
}

// Unlike TBSUR, pays no heed to sessao_.seca. The base is drawn before the point, which goes on
// top of it.
void TFArvent::MostrarEstado(const Estado& s, bool montargrafico) {
    resultados_.MostraResultados(s, 0);
    if (montargrafico) {
        grafico_.DesenhaBaseGraf();
        grafico_.DesenhaPontoEstado(s.UA, s.TBS, s.UR, s.E, s.VE, s.TBU, s.TPO);
    }
}

// ---- result cells and the results table ----

}  // namespace arvent
