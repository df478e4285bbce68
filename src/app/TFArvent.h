// The main window: state-point entry, result cells, the results table, the
// language switch and the program's start-up and closing.
#pragma once

#include <QColor>
#include <QSqlDatabase>
#include <QWidget>
#include <functional>
#include <exception>
#include <memory>
#include <optional>
#include <vector>

#include "banco.h"
#include "escala.h"
#include "estado.h"
#include "LeituraGrafico.h"
#include "geometria.h"
#include "leituras.h"
#include "processos.h"
#include "relatorio.h"
#include "textos.h"

namespace Ui { class TFArvent; }
class QButtonGroup;
class QLineEdit;
class QLabel;
class QMouseEvent;
class QTranslator;

namespace arvent {

class Interacao;
class ModeloTabela;
class TFrmEscala;
class TFSobre;
class TFrmEqHigroscopico;
class ContextoEquilibrio;

class TFArvent final : public QWidget {
    Q_OBJECT
public:
    // `caminho`: the program folder (settings, language files and data/),
    // with a trailing separator. `esperaBancoMs`: how long a database
    // statement waits for another program's lock.
    TFArvent(QString caminho, Interacao& interacao, QWidget* parent = nullptr,
             int esperaBancoMs = kEsperaBancoMs);
    ~TFArvent() override;

    Ui::TFArvent* ui() const { return ui_.get(); }
    TFrmEscala* FrmEscala() const { return FrmEscala_; }
    const Textos& textos() const { return textos_; }
    ModeloTabela* ModeloEquacao() const { return Tequacao; }
    ModeloTabela* ModeloProduto() const { return TProduto; }

    // Process-wide state of the window, named as the rest of the program
    // refers to it.
    double Patm = 0;
    double TBS = 0, prop2 = 0, p12 = 0, p13 = 0, p21 = 0, p22 = 0, p23 = 0;
    EscalaGrafico escala;  // Tmin, Tmax, … of the last calculation
    ConfigEscala config;   // auxtempmin, … and exibirtracospontoestado
    int pto = 0;
    bool incrementa = false;
    double TBSant = -1000, URant = -1000, RMant = -1000;
    int iant = 0;
    bool BGraf = false, basedesenhada = false, cliquegrafico = false, seca = false;
    int pto2 = 0, tp = 0;
    int OldX = -1, OldY = 0;
    QColor CrossHairColor;
    Qt::PenStyle CrossHairStyle = Qt::SolidLine;
    QString caminho, arqescala, arqini;
    int flagidioma = 0;
    QString flagversao;
    QColor cordisable{213, 222, 242};
    Leituras leituras;  // mattbs, matur, mattbu of the last workbook converted

    // Routines other windows and the tests call.
    void PontoEstado(bool montargrafico);
    bool VerificaDados2();
    bool VerificaDados();
    // Patm from the altitude field; nothing (after the invalid-data message)
    // when the field is not a number or the altitude leaves no pressure
    // (`avisar` false: without the message).
    std::optional<double> PressaoDoLocal(bool avisar = true);
    void IncrementaPonto();
    void MostraResultados(double UR, double PVS, double PV, double UA, double VE, double TPO,
                          double TBU, double TBS, double E, double ft);
    void MostraResultados4(double UR, double PVS, double PV, double UA, double VE, double TPO,
                           double TBU, double TBS, double E, double ft, int pt, bool primeiroponto,
                           bool mistura);
    void MontaTab();
    QLineEdit* EditDireita(QLineEdit* Edt);
    void LerXML();
    void Idioma(int id);
    // Processes (TFArvent_processos.cpp).
    void HabilitaQuadros();
    bool VerificaDados3();
    void Processos(bool montargrafico);
    // Chart (TFArvent_grafico.cpp).
    void DesenhaBaseGraf();
    void EsvaziarGrafico();
    void DesenhaPontoEstado(double UA, double TBS, double UR, double H, double VE, double TBU,
                            double TPO);
    void DesenhaPontoEstado2(double UA, double TBS, int ponto);
    void CalculaGraf(double T, double W);
    void GrafMouseMove(QMouseEvent* e);
    void GrafMouseDown(QMouseEvent* e);

public slots:
    void btnCalcularClick();
    void btnlimparClick();
    void btnSairClick();
    void btnEscalaClick();
    void btnSobreClick();
    void btnTutorialClick();
    void RBEquilibrioClick();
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

private:
    void FormCreate();
    void FormShow();
    void FormClose();
    void FormResize();
    void CriarJanelaEquilibrio();
    void AbrirBanco();
    void LerArventIni();
    void TBSTBU(bool montargrafico);
    void TBSTPO(bool montargrafico);
    void TBSUR(bool montargrafico);
    void MostrarEstado(const Estado& s, bool montargrafico);
    CelulasLeitura Celulas() const;
    Tabela CelulasSGRel() const;
    void MostrarRelatorio(const QString& titulo, const QStringList& linhas);

    void QuadroProcesso(const ResultadoProcesso& r, bool montargrafico, bool razaoMistura);
    void Caminho(const ResultadoProcesso& r, Cor cor);
    void AqueceResfria(bool montargrafico);
    void UmidificaUR(bool montargrafico);
    void UmidificaRM(bool montargrafico);
    void UmidificaT(bool montargrafico);
    void MisturaFluxos(bool montargrafico);
    void Segunda(QLineEdit* X, QLineEdit* Y, QLineEdit* Z);
    QLineEdit* CampoSegundaPropriedade() const;
    void AplicarTextos();
    void TraduzirQt();
    void Mensagem(const QString& texto);
    // One user action: arithmetic faults become the general error report.
    void Acao(const std::function<void()>& f);

    std::unique_ptr<Ui::TFArvent> ui_;
    Interacao& interacao_;
    Textos textos_;
    QString conexao_;
    QSqlDatabase SQLCon;
    ModeloTabela* Tequacao = nullptr;
    ModeloTabela* TProduto = nullptr;
    TFrmEscala* FrmEscala_ = nullptr;
    TFSobre* FSobre = nullptr;
    std::unique_ptr<ContextoEquilibrio> contexto_;
    TFrmEqHigroscopico* FrmEqHigroscopico_ = nullptr;
    bool mostrada_ = false;
    int esperaBancoMs_;
    bool recusaLETBS2_ = false;
    QButtonGroup* grupoIdioma_ = nullptr;
    // Start-up failures, reported once the language file is read.
    std::vector<std::exception_ptr> falhasPartida_;
    std::vector<std::function<QString()>> avisosPartida_;
    int lidosEscala_ = 10;  // scale settings read from escala.ini (see TFrmEscala)
    std::unique_ptr<QTranslator> traducaoQt_;
};

// Paints an open (white) or closed (`cordisable`) entry field.
void CorCampo(QWidget* w, const QColor& cor);
QColor CorDoCampo(const QWidget* w);

}  // namespace arvent
