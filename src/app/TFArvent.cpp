#include "app/TFArvent.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFileInfo>
#include <QHeaderView>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QLibraryInfo>
#include <QAction>
#include <QButtonGroup>
#include <QMenu>
#include <QToolButton>
#include <QTableWidget>
#include <QTimer>
#include <QTranslator>
#include <QPainter>

#include "app/TFSobre.h"
#include "equilibrium/TFrmEqHigroscopico.h"
#include "chart/TFrmEscala.h"
#include "equilibrium/contexto.h"
#include "common/banco.h"
#include "app/bandeiras.h"
#include "base/erros.h"
#include "chart/escala_ini.h"
#include "common/ini.h"
#include "common/interacao.h"
#include "common/teclas.h"
#include "i18n/mensagens.h"
#include "base/numeros.h"
#include "psychro/pedidos.h"
#include "psychro/psicrometria.h"
#include "chart/GraficoPsicrometrico.h"
#include "ui_TFArvent.h"

namespace arvent {

// Changes a copy of the widget's own palette, so its other colour roles stay as they were.
void CorCampo(QWidget* w, const QColor& cor) {
    QPalette p = w->palette();
    p.setColor(QPalette::Base, cor);  // every colour group, so a disabled field shows it too
    w->setPalette(p);
}

// Reads the Active group even for a disabled field. CorCampo writes the same colour to every
// group, so this returns what it last painted.
QColor CorDoCampo(const QWidget* w) { return w->palette().color(QPalette::Active, QPalette::Base); }

void AbreCampo(QLineEdit* e, bool aberto) {
    e->setEnabled(true);
    e->setReadOnly(!aberto);
    CorCampo(e, aberto ? QColor(Qt::white) : TFArvent::cordisable);
}

bool CampoAberto(const QLineEdit* e) { return e->isEnabled() && !e->isReadOnly(); }

TFArvent::TFArvent(QString caminhoPrograma, Sessao& sessao, Interacao& interacao, QWidget* parent,
                   int esperaBancoMs)
    : QWidget(parent),
      ui_(new Ui::TFArvent),
      sessao_(sessao),
      interacao_(interacao),
      resultados_(*ui_, textos_, sessao_),
      grafico_(*ui_, textos_, sessao_),
      esperaBancoMs_(esperaBancoMs) {
    ui_->setupUi(this);
    caminho_ = std::move(caminhoPrograma);
    if (!caminho_.endsWith(QLatin1Char('/'))) caminho_ += QLatin1Char('/');
    conexao_ = QStringLiteral("arvent-%1").arg(reinterpret_cast<quintptr>(this));

    auto& u = *ui_;
    u.Image1->setPixmap(BandeiraBrasil(u.Image1->size()));
    u.Image2->setPixmap(BandeiraReinoUnido(u.Image2->size()));
    u.Image3->setPixmap(BandeiraEspanha(u.Image3->size()));
    for (QLabel* b : {u.Image1, u.Image2, u.Image3}) b->setCursor(Qt::PointingHandCursor);
    // Only these two hints are shown; the others stay as status texts.
    for (QWidget* b : {static_cast<QWidget*>(u.btnSalvar), static_cast<QWidget*>(u.btnCalcular),
                       static_cast<QWidget*>(u.btnSobre), static_cast<QWidget*>(u.btnAjuda),
                       static_cast<QWidget*>(u.btnlimpar), static_cast<QWidget*>(u.btnSair),
                       static_cast<QWidget*>(u.btnDesenhar), static_cast<QWidget*>(u.blimpar),
                       static_cast<QWidget*>(u.btnpontos), static_cast<QWidget*>(u.btnEscala)}) {
        b->setStatusTip(b->toolTip());
        b->setToolTip(QString());
    }
    auto* menupsicrometro = new QMenu(u.btnpsicrometro);
    menupsicrometro->setObjectName(QStringLiteral("menupsicrometro"));
    QAction* BSeTBU1 = menupsicrometro->addAction(QStringLiteral("TBS e TBU"));
    BSeTBU1->setObjectName(QStringLiteral("BSeTBU1"));
    connect(BSeTBU1, &QAction::triggered, this, &TFArvent::BSeTBU1Click);
    QAction* BSeUR1 = menupsicrometro->addAction(QStringLiteral("TBS e UR"));
    BSeUR1->setObjectName(QStringLiteral("BSeUR1"));
    connect(BSeUR1, &QAction::triggered, this, &TFArvent::BSeUR1Click);
    u.btnpsicrometro->setMenu(menupsicrometro);

    connect(u.btnCalcular, &QPushButton::clicked, this, &TFArvent::btnCalcularClick);
    connect(u.btnlimpar, &QPushButton::clicked, this, &TFArvent::btnlimparClick);
    connect(u.btnSair, &QPushButton::clicked, this, &TFArvent::btnSairClick);
    connect(u.btnEscala, &QPushButton::clicked, this, &TFArvent::btnEscalaClick);
    connect(u.btnSobre, &QPushButton::clicked, this, &TFArvent::btnSobreClick);
    connect(u.btnTutorial, &QPushButton::clicked, this, &TFArvent::btnTutorialClick);
    connect(u.RBEquilibrio, &QToolButton::clicked, this, &TFArvent::RBEquilibrioClick);
    connect(u.btnDesenhar, &QPushButton::clicked, this, &TFArvent::btnDesenharClick);
    connect(u.blimpar, &QPushButton::clicked, this, &TFArvent::blimparClick);
    connect(u.btnSalvar, &QPushButton::clicked, this, &TFArvent::btnSalvarClick);
    connect(u.btnpontos, &QPushButton::clicked, this, &TFArvent::btnpontosClick);
    InstalarSaidas();
    InstalarClima();
    // The handlers run when the choice changes: clicking the option already
    // chosen keeps the session as it is.
    connect(u.RBPontoEstado, &QRadioButton::toggled, this, [this](bool marcado) {
        if (marcado) RBPontoEstadoClick();
    });
    connect(u.RBProcessos, &QRadioButton::toggled, this, [this](bool marcado) {
        if (marcado) RBProcessosClick();
    });
    // Programmatic selections block the signal, so this is the user's pick.
    connect(u.RBProc, &QComboBox::currentIndexChanged, this, &TFArvent::RBProcChange);
    connect(u.Graf, &QCustomPlot::mouseMove, this, [this](QMouseEvent* e) { grafico_.GrafMouseMove(e); });
    // A click picks; a double click only returns the view to the scale.
    connect(u.Graf, &GraficoPsicrometrico::Escolha, this, &TFArvent::GrafMouseDown);
    // One exclusive group: one language is always chosen, and choosing the
    // one in use does nothing.
    grupoIdioma_ = new QButtonGroup(this);
    grupoIdioma_->setExclusive(true);
    grupoIdioma_->addButton(u.RBBrasil, 0);
    grupoIdioma_->addButton(u.RBIngles, 1);
    grupoIdioma_->addButton(u.RBEspanhol, 2);
    connect(grupoIdioma_, &QButtonGroup::idToggled, this, [this](int id, bool marcado) {
        if (!marcado) return;
        if (id == 0) RBBrasilClick();
        if (id == 1) RBInglesClick();
        if (id == 2) RBEspanholClick();
    });
    // textEdited: only the user's own typing, never the program's results.
    connect(u.EPROP0, &QLineEdit::textEdited, this, [this] { Segunda(ui_->EPROP0, ui_->EPROP1, ui_->EPROP2); });
    connect(u.EPROP1, &QLineEdit::textEdited, this, [this] { Segunda(ui_->EPROP1, ui_->EPROP0, ui_->EPROP2); });
    connect(u.EPROP2, &QLineEdit::textEdited, this, [this] { Segunda(ui_->EPROP2, ui_->EPROP1, ui_->EPROP0); });
    CriarEscolhaModelo();
    CriarEscolhaUnidades();
    CriarEscolhaPar();
    CriarCamposEquipamento();
    for (QWidget* w : findChildren<QWidget*>()) w->installEventFilter(this);
    CriarAtalhos();

    FormCreate();
    MostrarModelo();
    MostrarUnidades();
    MostrarEstilo();

    FSobre = new TFSobre(this);
    CriarJanelaEquilibrio();
    FrmEscala_ = new TFrmEscala(sessao_.config, arqescala_, interacao_, this);
    FrmEscala_->DefinirLidos(lidosEscala_);
}

// FormClose has usually run already from closeEvent; it is repeated for a window destroyed without
// being closed. The translator is taken out of the application before its unique_ptr frees it.
TFArvent::~TFArvent() {
    delete FrmEqHigroscopico_;  // before the context it reads goes
    FormClose();
    if (traducaoQt_) QCoreApplication::removeTranslator(traducaoQt_.get());
}

void TFArvent::FormCreate() {
    auto& u = *ui_;
    // A readings file dropped on the window is converted (see dropEvent).
    setAcceptDrops(true);
    for (QLineEdit* e : {u.EPROP3, u.EPROP3_2, u.EPROP4, u.EPROP4_2}) AbreCampo(e, false);
    for (QLineEdit* e : {u.LETBS, u.EPROP0, u.EPROP1, u.EPROP2, u.LETBS2, u.EPROP0_2, u.EPROP1_2,
                         u.EPROP2_2})
        CorCampo(e, Qt::white);
    FormResize();
    const QString configuracao = PastaDeConfiguracao(caminho_);
    arqini_ = configuracao + QStringLiteral("arvent.ini");
    arqescala_ = configuracao + QStringLiteral("escala.ini");
    // Each step's failure is reported on its own (once the language is
    // known, when the window is shown) and the others still run: the
    // database serves only the equilibrium curves, a bad language setting
    // means Portuguese, and the scale keeps what it could read.
    // Called inside the handler: keeps the fault being handled.
    const auto falha = [this](const std::exception&) {
        falhasPartida_.push_back(std::current_exception());
    };
    try {
        AbrirBanco();
    } catch (const std::exception& e) {
        falha(e);
    }
    try {
        LerArventIni();
    } catch (const std::exception& e) {
        sessao_.idioma = Lingua::Portugues;
        falha(e);
    }
    try {
        LerOpcaoEquilibrio();
        LerUnidadesIni();
        LerModeloIni();
    } catch (const std::exception& e) {
        falha(e);
    }
    try {
        LerOuCriarEscala(arqescala_, sessao_.config);
    } catch (const ErroArquivo& e) {
        // Created with the defaults but not written: those are in force.
        lidosEscala_ = e.tipo() == FalhaArquivo::ValorInvalido ? ChavesAntes(e.chave())
                       : e.tipo() == FalhaArquivo::Escrita     ? 10
                                                               : 0;
        falha(e);
    } catch (const std::exception& e) {
        lidosEscala_ = 0;
        falha(e);
    }
    {
        const QSignalBlocker b(grupoIdioma_);
        u.RBBrasil->setChecked(sessao_.idioma == Lingua::Portugues);
        u.RBIngles->setChecked(sessao_.idioma == Lingua::Ingles);
        u.RBEspanhol->setChecked(sessao_.idioma == Lingua::Espanhol);
    }
    try {
        if (sessao_.idioma == Lingua::Ingles) RBInglesClick();
        if (sessao_.idioma == Lingua::Espanhol) RBEspanholClick();
    } catch (const std::exception& e) {
        falha(e);
    }
}

// Qt scales the window for the screen's pixel density itself; the font
// factor of the original sizing is 1 on every screen the window fits, so
// nothing more is done here.
void TFArvent::FormResize() {}

// If opening throws, both table pointers stay null; if only the second table fails, the first
// remains. FormClose copes with either case, and users of the tables must expect null.
void TFArvent::AbrirBanco() {
    SQLCon = AbrirBancoDados(caminho_ + QStringLiteral("data/arvent.sqlite"), conexao_,
                             ModoBanco::LeituraEscrita, esperaBancoMs_);
    Tequacao = new ModeloTabela(this, SQLCon, QStringLiteral("Equacao"), {QStringLiteral("Equacao")});
    Tequacao->Abrir();
    TProduto = new ModeloTabela(this, SQLCon, QStringLiteral("Produto"),
                                {QStringLiteral("Equacao"), QStringLiteral("Produto")},
                                QStringLiteral("Equacao"));
    TProduto->Abrir();
}

void TFArvent::LerArventIni() {
    if (!QFileInfo::exists(arqini_)) {
        sessao_.idioma = Lingua::Portugues;
        sessao_.flagversao = "9.0";
        ArquivoIni ini(arqini_);
        ini.Escrever("Idioma", "ID", QStringLiteral("0"));
        ini.Escrever("Idioma", "VERSAO", QStringLiteral("9.0"));
        ini.Gravar();
        return;
    }
    const ArquivoIni ini(arqini_);
    LerPastas(ini);
    sessao_.flagversao = ini.Ler("Idioma", "VERSAO", QString()).toStdString();
    const QString id = ini.Ler("Idioma", "ID", QStringLiteral("0"));
    try {
        // No file belongs to other numbers: a hand-edited value means Portuguese.
        sessao_.idioma = LinguaDoNumero(LeInteiro(id.toStdString()));
    } catch (const ErroConversao&) {
        sessao_.idioma = Lingua::Portugues;
        avisosPartida_.push_back([this, id] { return textos_.auxerroidiomaid.arg(arqini_, id); });
    }
}

void TFArvent::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    if (!mostrada_) {
        // Set before the call, so that another show event arriving while FormShow has a message
        // open does not start it again.
        mostrada_ = true;
        FormShow();
    }
}

void TFArvent::FormShow() {
    grafico_.GradeApagada();
    sessao_.RecomecaCadeia();
    RecomecaLegendaEquilibrio();
    LerXML();
    // Start-up failures, now in the language just read.
    for (const auto& aviso : avisosPartida_) interacao_.ErroGeral(this, aviso());
    for (const auto& f : falhasPartida_) {
        try {
            std::rethrow_exception(f);
        } catch (const std::exception& e) {
            interacao_.ErroGeral(this, TextoDaFalha(textos_, e));
        }
    }
    avisosPartida_.clear();
    falhasPartida_.clear();
    // The empty chart already spans the scale settings, at sea level until a
    // calculation sets the pressure.
    const EscalaGrafico inicial = CalculaEscala(sessao_.config, kAtmPadrao);
    if (EscalaValida(inicial)) ui_->Graf->DefinirEscala(inicial);
    ui_->Graf->replot();
}

void TFArvent::closeEvent(QCloseEvent* e) {
    FormClose();
    QWidget::closeEvent(e);
}

// The tables go before the connection they use. Pointers are nulled and the connection handle is
// left invalid, so a second call does nothing.
void TFArvent::FormClose() {
    // Unapplied changes of the two tables are dropped here, as on every close.
    delete Tequacao;
    Tequacao = nullptr;
    delete TProduto;
    TProduto = nullptr;
    if (SQLCon.isValid()) {
        SQLCon.close();
        // Qt expects no QSqlDatabase copy to hold the connection when removeDatabase runs, so the
        // member is replaced by an empty one first.
        SQLCon = QSqlDatabase();
        QSqlDatabase::removeDatabase(conexao_);
    }
}

bool TFArvent::eventFilter(QObject* o, QEvent* e) {
    // A closed point-2 dry bulb shows a computed value: passing through it
    // neither clears nor checks it.
    if (o == ui_->LETBS2 && !ui_->LETBS2->isReadOnly()) {
        if (e->type() == QEvent::FocusIn) {
            // Back after a refused target: keep it, selected, so that what the
            // user types next replaces it.
            if (recusaLETBS2_)
                ui_->LETBS2->selectAll();
            else
                LETBS2Enter();
            recusaLETBS2_ = false;
        }
        if (e->type() == QEvent::FocusOut && !LETBS2Exit()) {
            recusaLETBS2_ = true;
            QTimer::singleShot(0, ui_->LETBS2, [this] { ui_->LETBS2->setFocus(); });
        }
    }
    // A flag answers a click as the radio button beside it does.
    if (e->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton) {
        const std::pair<QObject*, QRadioButton*> bandeiras[] = {
            {ui_->Image1, ui_->RBBrasil}, {ui_->Image2, ui_->RBIngles}, {ui_->Image3, ui_->RBEspanhol}};
        for (const auto& [bandeira, botao] : bandeiras)
            if (o == bandeira) {
                botao->click();
                return true;
            }
    }
    if (e->type() == QEvent::KeyPress) {
        auto* w = qobject_cast<QWidget*>(o);
        const int k = static_cast<QKeyEvent*>(e)->key();
        // Enter moves on like Tab, in the window's own controls only (not in
        // an open drop-down list).
        if (w && w->window() == this && (k == Qt::Key_Return || k == Qt::Key_Enter)) {
            focusNextChild();
            return true;
        }
    }
    return QWidget::eventFilter(o, e);
}

// Qt does not support exceptions passing through its event loop, so they end here as messages. The
// saturation handler must stay first, or that fault would get the general report.
void TFArvent::Acao(const std::function<void()>& f) {
    try {
        f();
    } catch (const ErroPressaoVaporSaturado&) {
        Mensagem(textos_.auxmsgpressaovsat);
    } catch (const std::exception& e) {
        interacao_.ErroGeral(this, TextoDaFalha(textos_, e));
    }
}

void TFArvent::Mensagem(const QString& texto) { interacao_.Mensagem(this, texto); }

void TFArvent::btnlimparClick() {
    auto& u = *ui_;
    u.btnpontos->setEnabled(false);
    sessao_.RecomecaCadeia();
    RecomecaLegendaEquilibrio();
    resultados_.EsqueceCargas();
    if (u.RBProcessos->isChecked()) {
        const QSignalBlocker b(u.RBProc);
        u.RBProc->setCurrentIndex(0);
    } else {
        u.RBPontoEstado->setChecked(true);
    }
    resultados_.CabecalhoFixo(0, QStringLiteral("Ponto 0"));
    for (QLineEdit* e : {u.LETBS, u.EPROP0, u.EPROP1, u.EPROP2, u.EPROP3, u.EPROP4}) e->clear();
    if (u.RBPontoEstado->isChecked()) {
        for (QLineEdit* e : {u.EPROP0, u.EPROP1, u.EPROP2}) AbreCampo(e, true);
    } else {
        resultados_.CabecalhoFixo(1, QStringLiteral("Ponto 1"));
        AbreCampo(u.LETBS2, false);
        for (QLineEdit* e : {u.EPROP0, u.EPROP0_2, u.EPROP1, u.EPROP1_2, u.EPROP2, u.EPROP2_2,
                             u.EPROP3, u.EPROP3_2, u.EPROP4, u.EPROP4_2})
            AbreCampo(e, CampoAberto(u.LETBS2));
        u.PanelPonto3->hide();
        for (QLineEdit* e : {u.EPROP2, u.LETBS2}) AbreCampo(e, true);
    }
    for (QLabel* l : {u.stpressaoatmp1, u.stpvsatp1, u.stparcialvpp1, u.stentalpiap1, u.stvep1,
                      u.stpressaoatmp2, u.stpvsatp2, u.stparcialvpp2, u.stentalpiap2, u.stvep2})
        l->clear();
    for (QLineEdit* e : {u.LETBS2, u.EPROP0_2, u.EPROP1_2, u.EPROP2_2, u.EPROP3_2, u.EPROP4_2})
        e->clear();
    for (QLineEdit* e : {leEntalpia_, leVolume_}) e->clear();
    AplicaPar();
}

void TFArvent::btnSairClick() { close(); }

void TFArvent::btnEscalaClick() {
    const Textos& t = textos_;
    TextosEscala te{t.msgtempminima, t.msgtempmaxima, t.msgintervalotemperatura, t.msgmisturaminima,
                    t.msgmisturamaxima, t.msgintervalomistura, t.msgintervalopressaovapor,
                    t.msgintervaloumdrelativa, t.msgintervalorentalpia,
                    t.msgintervalorvolespecifico, t.auxescalagrafico, t.auxexibirtracos,
                    t.auxvoltar, SemAcelerador(ui_->btnSalvar->text()), SemAcelerador(ui_->btnEscala->text()),
                    t.auxerrocampointeiro,
                    [this](const std::exception& e) { return TextoDaFalha(textos_, e); },
                    QString()};
    te.auxestilolegivel = t.auxestilolegivel;
    te.escalaordem = t.auxmsgescalaordem;
    te.escalaintervalo = t.auxmsgescalaintervalo;
    const bool legivel = sessao_.config.estiloLegivel;
    FrmEscala_->Mostrar(te);
    MostrarEstilo();
    // The style shows at once, as from the "Legível" button; the scale
    // waits for the next drawing.
    if (sessao_.config.estiloLegivel != legivel) ui_->Graf->TrocarEstilo(sessao_.config.estiloLegivel);
}

void TFArvent::btnSobreClick() {
    FSobre->Mostrar(QString::fromStdString(sessao_.flagversao), textos_, NomeArquivoManual(NumeroDaLingua(sessao_.idioma)),
                    SemAcelerador(ui_->btnTutorial->text()));
}

}  // namespace arvent
