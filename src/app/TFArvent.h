// The main window: state-point entry and processes, the language switch and
// the program's start-up and closing, over the session it is given.
#pragma once

#include <QColor>
#include <QSqlDatabase>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <exception>
#include <memory>
#include <optional>
#include <vector>

#include "common/banco.h"
#include "chart/geometry/escala.h"
#include "psychro/estado.h"
#include "psychro/grandezas.h"
#include "app/grafico_principal.h"
#include "reports/leituras.h"
#include "psychro/pares.h"
#include "psychro/pedidos.h"
#include "app/resultados.h"
#include "app/VisorRelatorio.h"
#include "session/sessao.h"
#include "i18n/textos.h"

namespace Ui { class TFArvent; }
class QButtonGroup;
class QDragEnterEvent;
class QDropEvent;
class QComboBox;
class QLineEdit;
class QLabel;
class QMouseEvent;
class QTranslator;

class QPrinter;
class QPushButton;

namespace arvent {

class ArquivoIni;
class Interacao;
class ModeloTabela;
class TFrmEscala;
class TFSobre;
class TFrmEqHigroscopico;
class ContextoEquilibrio;
class TFClima;

// The window keeps no session data of its own: it reads its fields into
// requests, hands them to the calculation layer and shows the answers; what
// the session is lives in the Sessao it is given. Its helpers own the results
// table and point columns (Resultados) and the chart (GraficoPrincipal).
class TFArvent final : public QWidget {
    Q_OBJECT
public:
    // `caminho`: the program folder (settings, language files and data/),
    // with a trailing separator. `sessao` outlives the window. `esperaBancoMs`:
    // how long a database statement waits for another program's lock.
    TFArvent(QString caminho, Sessao& sessao, Interacao& interacao, QWidget* parent = nullptr,
             int esperaBancoMs = kEsperaBancoMs);
    ~TFArvent() override;

    Ui::TFArvent* ui() const { return ui_.get(); }
    const Sessao& sessao() const { return sessao_; }
    TFrmEscala* FrmEscala() const { return FrmEscala_; }
    const Textos& textos() const { return textos_; }
    ModeloTabela* ModeloEquacao() const { return Tequacao; }
    ModeloTabela* ModeloProduto() const { return TProduto; }
    Resultados& resultados() { return resultados_; }
    const GraficoPrincipal& grafico() const { return grafico_; }
    // The program folder and the two settings files in it.
    const QString& caminho() const { return caminho_; }
    const QString& arqini() const { return arqini_; }
    const QString& arqescala() const { return arqescala_; }
    // What the last workbook conversion came to (its values are not held).
    const Leituras& leituras() const { return leituras_; }
    // The colour of a closed entry field.
    static inline const QColor cordisable{213, 222, 242};

    // Routines other windows and the tests call.
    void PontoEstado(bool montargrafico);
    bool VerificaDados2();
    // Calculates (or draws) the state point or the treatment.
    void Calcula(bool montargrafico);
    // The label that names an entry field in messages: its row and, in a
    // treatment, its point's column.
    QString RotuloCampo(const QLineEdit* e) const;
    bool VerificaDados();
    // Patm from the altitude field; nothing (after the invalid-data message)
    // when the field is not a number or the altitude leaves no pressure
    // (`avisar` false: without the message).
    std::optional<double> PressaoDoLocal(bool avisar = true);
    // The altitude (m) in the site field; nothing when it holds the pressure
    // or no number.
    std::optional<double> AltitudeDoCampo() const;
    void LerXML();
    void Idioma(int id);
    // Processes (TFArvent_processos.cpp).
    void HabilitaQuadros();
    bool VerificaDados3();
    void Processos(bool montargrafico);
    // Picking the point (dry bulb °C, mixing ratio g/kg) clicked on the
    // chart (TFArvent_grafico.cpp).
    void GrafMouseDown(const QPointF& ponto);
    // Psychrometer readings (TFArvent_relatorios.cpp): a text file of dry
    // and wet bulbs into the report, a workbook of dry bulbs and relative
    // humidities into its wet bulbs; each off the GUI thread.
    void ConverterTexto(const QString& arquivo);
    void ConverterPlanilha(const QString& arquivo);
    // A file dropped on the window or named on the command line: by its
    // extension one of the two conversions, run only once the user has seen
    // what it writes and chosen Convert; or refused with a message.
    void AbrirArquivoLeituras(const QString& arquivo);
    // Tests only: runs on the converting thread at each progress report.
    void DefinirGanchoConversao(std::function<void()> gancho) { ganchoConversao_ = std::move(gancho); }

    // The kinds of file whose dialogs start in the folder last used for them,
    // kept in arvent.ini ([Pastas]).
    enum class TipoArquivo { Leituras, Figuras, Planilhas };
    QString PastaInicial(TipoArquivo tipo) const;
    // Opens the way to the equilibrium window: its button enabled, with its
    // hint (the "--equilibrio" option, or Equilibrio=1 in arvent.ini).
    void HabilitarEquilibrio();
    // The manual's section "Ajuda" opens for the analysis in use.
    QString SecaoDaAnalise() const;
    // The units the fields are read and written in (TFArvent_unidades.cpp).
    SistemaUnidades unidades() const { return unidades_; }

public slots:
    void btnCalcularClick();
    void btnlimparClick();
    void btnSairClick();
    void btnEscalaClick();
    // Print and clipboard of the chart (TFArvent_saidas.cpp).
    void btnImprimirClick();
    void ImprimirGrafico(QPrinter& impressora);
    void CopiarGrafico();
    // The chart's "Legível" button: the readable style or the classic one,
    // kept in escala.ini like the scale dialog's choice.
    void btnLegivelClick(bool legivel);
    void btnSobreClick();
    void btnTutorialClick();
    // The manual at the section of the analysis in use (also F1).
    void btnAjudaClick();
    void RBEquilibrioClick();
    // The weather analysis window (TFArvent_clima.cpp).
    void btnClimaClick();
    TFClima* FrmClima() const { return FrmClima_; }
    // Legend of the equilibrium curves drawn so far, for the legend workbook.
    void LegendaEquilibrio(std::vector<std::string>& rotulos, std::vector<std::uint32_t>& cores) const;
    TFrmEqHigroscopico* FrmEqHigroscopico() const { return FrmEqHigroscopico_; }
    TFSobre* Sobre() const { return FSobre; }
    void btnDesenharClick();
    void blimparClick();
    void btnSalvarClick();
    void btnpontosClick();
    void BSeTBU1Click();
    void BSeUR1Click();
    void RBPontoEstadoClick();
    void RBProcessosClick();
    void RBProcChange();
    void LETBS2Enter();
    // False when the target temperature is refused (the focus goes back).
    bool LETBS2Exit();
    // Target of the humidification to a temperature not below the wet bulb
    // of point 1; false after the message.
    bool LimiteTBS2(double tbs, double ur1pct, double tbs2, double Patm);
    void RBBrasilClick();
    void RBInglesClick();
    void RBEspanholClick();

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;
    void dragEnterEvent(QDragEnterEvent* e) override;
    void dropEvent(QDropEvent* e) override;

private:
    void FormCreate();
    void FormShow();
    void FormClose();
    void FormResize();
    void CriarJanelaEquilibrio();
    // The equilibrium legend starts again with the main window's points.
    void RecomecaLegendaEquilibrio();
    void InstalarClima();
    void AbrirBanco();
    void LerArventIni();
    // The moist-air model and the pressure entry (TFArvent_modelo.cpp).
    void CriarEscolhaModelo();
    void AplicarTextosModelo();
    void MostrarModelo();
    // The note under the site field where the program's altitude rule strays
    // from the standard atmosphere at the typed altitude.
    void MostrarNotaAltitude();
    void LerModeloIni();
    void GravarModeloIni();
    void EscolheModelo(ModeloAr modelo);
    void EscolheEntradaPressao(bool pressao);
    // The units (TFArvent_unidades.cpp): the choice beside the language, kept
    // in arvent.ini; a change converts what the window shows.
    void CriarEscolhaUnidades();
    void MostrarUnidades();
    void LerUnidadesIni();
    void GravarUnidadesIni();
    void EscolheUnidades(SistemaUnidades s);
    // A caption with the units in use.
    QString ComUnidadesDoSistema(const QString& texto) const;
    // The number typed in `e`, in the units in use, as an SI value of `d`;
    // throws ErroConversao.
    double LeCampo(const QLineEdit* e, Dimensao d) const;
    // The same for a field marked with what it takes (CriarEscolhaUnidades);
    // an unmarked one reads as typed.
    double LeCampo(const QLineEdit* e) const;
    // The state point's input pair (TFArvent_pares.cpp): the selector, the
    // fields it opens, the request read from them and the state it gives.
    void CriarEscolhaPar();
    void AplicarTextosPar();
    void AplicaPar();
    void EscolhePar();
    // The pair chosen; nothing for the usual entry or out of the state point.
    std::optional<ParEstado> ParEscolhido() const;
    QLineEdit* CampoDaPropriedade(Propriedade p) const;
    bool LePar(ParEstado par);
    void EstadoDoPar(bool montargrafico);
    // The pair's enthalpy and volume fields, where shown, with the state's values.
    void EscreveCamposDoPar(Estado s);
    // A refusal's message, the value it names in the units in use.
    QString TextoRecusa(Recusado r) const;
    // The altitude field holds the atmospheric pressure (kPa).
    bool DigitaPressao() const;
    // The site field rewritten for the entry now in use, when its meaning
    // changed from `eraPressao`.
    void ConverteLocal(bool eraPressao);
    // Show the state the state-point analysis computed.
    void TBSTBU(const Estado& s, bool montargrafico);
    void TBSTPO(const Estado& s, bool montargrafico);
    void TBSUR(const Estado& s, bool montargrafico);
    void MostrarEstado(const Estado& s, bool montargrafico);
    void MostrarRelatorio(const QString& titulo, TextoRelatorio linhas, const QString& tabela = QString());
    void InstalarSaidas();
    // The "Legível" button shows the style in use.
    void MostrarEstilo();
    void LerPastas(const ArquivoIni& ini);
    // `arquivo`'s folder becomes the start of `tipo`'s dialogs.
    void LembrarPasta(TipoArquivo tipo, const QString& arquivo);
    // Runs a conversion of `arquivo` off the GUI thread (see ConverterEmFundo).
    void EmFundo(const QString& arquivo, const std::function<void(const Andamento&)>& trabalho);
    // "Modelo de ar úmido: ASHRAE 2017", the line reports add for that model.
    std::string LinhaModelo() const;
    // The pressure, the altitude it came from and the model a conversion
    // computed under, as its report and closing message say them.
    QString TextoLocal(double Patm, std::optional<double> altitude) const;

    // Show the points and paths of a computed treatment.
    void QuadroProcesso(const CalculoProcesso& r, bool montargrafico, bool razaoMistura);
    void Caminho(const CalculoProcesso& r);
    void AqueceResfria(const CalculoProcesso& r, bool montargrafico);
    void UmidificaUR(const CalculoProcesso& r, bool montargrafico);
    void UmidificaRM(const CalculoProcesso& r, bool montargrafico);
    void UmidificaT(const CalculoProcesso& r, bool montargrafico);
    void MisturaFluxos(const CalculoProcesso& r, bool montargrafico);
    // The coil, steam humidification and evaporative cooler
    // (TFArvent_equipamentos.cpp): their own fields under the process list,
    // the choice of which set of inputs the coil and steam are given, and
    // their results.
    void CriarCamposEquipamento();
    void AplicarTextosEquipamento();
    // Shows and closes the fields for `d` (nothing: none), the first set chosen.
    void PreparaCamposEquipamento(const DefinicaoProcesso* d);
    // Opens the fields of the treatment's set in use (0: always asked).
    void AbreCamposDoConjunto(const DefinicaoProcesso& d);
    // The set of inputs chosen (CampoProcesso::alternativa), 1 when the
    // treatment has none.
    int ConjuntoEscolhido() const;
    void Equipamento(const CalculoProcesso& r, bool montargrafico);
    // The caption naming one of these fields in messages; empty for others.
    QString RotuloCampoEquipamento(const QLineEdit* e) const;
    void Segunda(QLineEdit* X, QLineEdit* Y, QLineEdit* Z);
    QLineEdit* CampoSegundaPropriedade() const;
    // The invalid-data message naming the field.
    void MensagemCampoInvalido(const QLineEdit* e);
    // An open relative-humidity field holds exactly 0.
    bool UmidadeZeroDigitada() const;
    void AplicarTextos();
    // The captions that name a unit, in the units in use.
    void AplicarLegendasUnidades();
    // The entry fields' names for a screen reader, from their captions.
    void RotularCampos();
    // Keyboard and screen reader (TFArvent_ajuda.cpp): the shortcuts, the
    // buttons' accelerator letters and the fields' names in the language
    // in use.
    void CriarAtalhos();
    void AplicarTeclado();
    void AbrirManual(const QString& secao);
    void LerOpcaoEquilibrio();
    void TraduzirQt();
    void Mensagem(const QString& texto);
    // One user action: arithmetic faults become the general error report.
    void Acao(const std::function<void()>& f);

    std::unique_ptr<Ui::TFArvent> ui_;
    Sessao& sessao_;
    Interacao& interacao_;
    Textos textos_;
    Resultados resultados_;
    GraficoPrincipal grafico_;
    QString caminho_, arqini_, arqescala_;
    Leituras leituras_;
    QString conexao_;
    QSqlDatabase SQLCon;
    ModeloTabela* Tequacao = nullptr;
    ModeloTabela* TProduto = nullptr;
    TFrmEscala* FrmEscala_ = nullptr;
    QPushButton* btnImprimir_ = nullptr;
    QPushButton* btnLegivel_ = nullptr;
    TFSobre* FSobre = nullptr;
    std::unique_ptr<ContextoEquilibrio> contexto_;
    TFrmEqHigroscopico* FrmEqHigroscopico_ = nullptr;
    bool mostrada_ = false;
    int esperaBancoMs_;
    bool recusaLETBS2_ = false;
    // The requests the last checks read from the fields.
    PedidoEstado pedidoEstado_;
    PedidoProcesso pedidoProcesso_;
    std::optional<PedidoPar> pedidoPar_;  // set: the state point reads a pair
    QComboBox* cbPar_ = nullptr;          // "CBPar"
    QLineEdit* leEntalpia_ = nullptr;     // "EPROP5": enthalpy of point 1, typed for a pair
    QLineEdit* leVolume_ = nullptr;       // "EPROP6": specific volume of point 1
    QButtonGroup* grupoIdioma_ = nullptr;
    QComboBox* cbModelo_ = nullptr;   // "CBModelo"
    QComboBox* cbPressao_ = nullptr;  // "CBPressao": altitude or pressure in LEAlt
    QLabel* stModelo_ = nullptr;      // "stmodelo"
    QComboBox* cbUnidades_ = nullptr;  // "CBUnidades"
    QLabel* stUnidades_ = nullptr;     // "stunidades"
    SistemaUnidades unidades_ = SistemaUnidades::SI;
    // The site as typed before the program last rewrote the field, and what
    // it wrote: converting back while the field still shows that gives the
    // typed text again instead of a rounded one.
    struct LocalDigitado {
        QString texto, escrito;
        bool pressao = false;
    };
    std::optional<LocalDigitado> localDigitado_;
    // Start-up failures, reported once the language file is read.
    std::vector<std::exception_ptr> falhasPartida_;
    std::vector<std::function<QString()>> avisosPartida_;
    int lidosEscala_ = 10;  // scale settings read from escala.ini (see TFrmEscala)
    std::unique_ptr<QTranslator> traducaoQt_;
    QString pastas_[3];  // by TipoArquivo
    std::function<void()> ganchoConversao_;
    bool equilibrioLiberado_ = false;
    QPushButton* btnClima_ = nullptr;
    TFClima* FrmClima_ = nullptr;
    // The equipment treatments' panel (CriarCamposEquipamento).
    QWidget* panelEquipamento_ = nullptr;
    QComboBox* cbConjunto_ = nullptr;  // "CBConjunto"
    QLabel* stConjunto_ = nullptr;
    QLabel* stSemAparelho_ = nullptr;  // "stsemaparelho"
};

// Paints an open (white) or closed (`cordisable`) entry field.
void CorCampo(QWidget* w, const QColor& cor);
QColor CorDoCampo(const QWidget* w);
// Opens an entry field for typing (white) or closes it (`cordisable`). A
// closed field is read-only, never disabled: the value computed into it keeps
// the typed values' full-contrast text, and Tab and a screen reader reach it.
void AbreCampo(QLineEdit* e, bool aberto);
bool CampoAberto(const QLineEdit* e);

}  // namespace arvent
