#include "TFArvent.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFileInfo>
#include <QHeaderView>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLibraryInfo>
#include <QAction>
#include <QButtonGroup>
#include <QMenu>
#include <QToolButton>
#include <QTableWidget>
#include <QTimer>
#include <QTranslator>
#include <QPainter>

#include "TFSobre.h"
#include "TFrmEqHigroscopico.h"
#include "TFrmEscala.h"
#include "contexto.h"
#include "banco.h"
#include "bandeiras.h"
#include "erros.h"
#include "escala_ini.h"
#include "ini.h"
#include "interacao.h"
#include "mensagens.h"
#include "numeros.h"
#include "psicrometria.h"
#include "GraficoPsicrometrico.h"
#include "ui_TFArvent.h"

namespace arvent {

namespace {

QString Fixo(double v, int decimais) { return QString::fromStdString(FormataFixo(v, decimais)); }

double Numero(const QLineEdit* e) { return LeNumero(e->text().toStdString()); }

// Ten result values in the order of the table's rows 1 to 10.
struct Linha {
    QString texto[10];
};

Linha Textos10(double UR, double PVS, double PV, double UA, double VE, double TPO, double TBU,
               double TBS, double E, double Patm) {
    return Linha{{Fixo(TBS, 2), Fixo(TBU, 2), Fixo(TPO, 2), Fixo(UR * 100, 2), Fixo(UA, 2),
                  Fixo(Patm, 3), Fixo(PVS, 2), Fixo(PV, 2), Fixo(E, 2), Fixo(VE, 3)}};
}

void Celula(QTableWidget* g, int linha, int coluna, const QString& texto) {
    auto* item = g->item(linha, coluna);
    if (!item) {
        item = new QTableWidgetItem;
        g->setItem(linha, coluna, item);
    }
    item->setText(texto);
}

}  // namespace

void CorCampo(QWidget* w, const QColor& cor) {
    QPalette p = w->palette();
    p.setColor(QPalette::Base, cor);  // every colour group, so a disabled field shows it too
    w->setPalette(p);
}

QColor CorDoCampo(const QWidget* w) { return w->palette().color(QPalette::Active, QPalette::Base); }

TFArvent::TFArvent(QString caminhoPrograma, Interacao& interacao, QWidget* parent, int esperaBancoMs)
    : QWidget(parent), ui_(new Ui::TFArvent), interacao_(interacao), esperaBancoMs_(esperaBancoMs) {
    ui_->setupUi(this);
    caminho = std::move(caminhoPrograma);
    if (!caminho.endsWith(QLatin1Char('/'))) caminho += QLatin1Char('/');
    conexao_ = QStringLiteral("arvent-%1").arg(reinterpret_cast<quintptr>(this));

    auto& u = *ui_;
    u.Image1->setPixmap(BandeiraBrasil(u.Image1->size()));
    u.Image2->setPixmap(BandeiraReinoUnido(u.Image2->size()));
    u.Image3->setPixmap(BandeiraEspanha(u.Image3->size()));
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
    connect(u.Graf, &QCustomPlot::mouseMove, this, &TFArvent::GrafMouseMove);
    connect(u.Graf, &QCustomPlot::mousePress, this, &TFArvent::GrafMouseDown);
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
    for (QWidget* w : findChildren<QWidget*>()) w->installEventFilter(this);

    FormCreate();

    FSobre = new TFSobre(this);
    CriarJanelaEquilibrio();
    FrmEscala_ = new TFrmEscala(config, arqescala, interacao_, this);
    FrmEscala_->DefinirLidos(lidosEscala_);
}

TFArvent::~TFArvent() {
    delete FrmEqHigroscopico_;  // before the context it reads goes
    FormClose();
    if (traducaoQt_) QCoreApplication::removeTranslator(traducaoQt_.get());
}

void TFArvent::FormCreate() {
    auto& u = *ui_;
    cliquegrafico = false;
    for (QLineEdit* e : {u.EPROP3, u.EPROP3_2, u.EPROP4, u.EPROP4_2}) {
        CorCampo(e, cordisable);
        e->setEnabled(false);
    }
    for (QLineEdit* e : {u.LETBS, u.EPROP0, u.EPROP1, u.EPROP2, u.LETBS2, u.EPROP0_2, u.EPROP1_2,
                         u.EPROP2_2})
        CorCampo(e, Qt::white);
    FormResize();
    const QString configuracao = PastaDeConfiguracao(caminho);
    arqini = configuracao + QStringLiteral("arvent.ini");
    arqescala = configuracao + QStringLiteral("escala.ini");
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
        flagidioma = 0;
        falha(e);
    }
    try {
        LerOuCriarEscala(arqescala, config);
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
        u.RBBrasil->setChecked(flagidioma == 0);
        u.RBIngles->setChecked(flagidioma == 1);
        u.RBEspanhol->setChecked(flagidioma == 2);
    }
    try {
        if (flagidioma == 1) RBInglesClick();
        if (flagidioma == 2) RBEspanholClick();
    } catch (const std::exception& e) {
        falha(e);
    }
    OldX = -1;
    CrossHairColor = QColor(255, 255, 0);
    CrossHairStyle = Qt::SolidLine;
}

// Qt scales the window for the screen's pixel density itself; the font
// factor of the original sizing is 1 on every screen the window fits, so
// nothing more is done here.
void TFArvent::FormResize() {}

void TFArvent::AbrirBanco() {
    SQLCon = AbrirBancoDados(caminho + QStringLiteral("data/arvent.sqlite"), conexao_,
                             ModoBanco::LeituraEscrita, esperaBancoMs_);
    Tequacao = new ModeloTabela(this, SQLCon, QStringLiteral("Equacao"), {QStringLiteral("Equacao")});
    Tequacao->Abrir();
    TProduto = new ModeloTabela(this, SQLCon, QStringLiteral("Produto"),
                                {QStringLiteral("Equacao"), QStringLiteral("Produto")},
                                QStringLiteral("Equacao"));
    TProduto->Abrir();
}

void TFArvent::LerArventIni() {
    if (!QFileInfo::exists(arqini)) {
        flagidioma = 0;
        flagversao = QStringLiteral("9.0");
        ArquivoIni ini(arqini);
        ini.Escrever("Idioma", "ID", QStringLiteral("0"));
        ini.Escrever("Idioma", "VERSAO", QStringLiteral("9.0"));
        ini.Gravar();
        return;
    }
    const ArquivoIni ini(arqini);
    flagversao = ini.Ler("Idioma", "VERSAO", QString());
    const QString id = ini.Ler("Idioma", "ID", QStringLiteral("0"));
    try {
        flagidioma = LeInteiro(id.toStdString());
    } catch (const ErroConversao&) {
        flagidioma = 0;
        avisosPartida_.push_back([this, id] { return textos_.auxerroidiomaid.arg(arqini, id); });
    }
    // No file belongs to other numbers: a hand-edited value means Portuguese.
    if (flagidioma < 0 || flagidioma > 2) flagidioma = 0;
}

void TFArvent::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    if (!mostrada_) {
        mostrada_ = true;
        FormShow();
    }
}

void TFArvent::FormShow() {
    basedesenhada = false;
    TBSant = URant = RMant = -1000;
    pto2 = pto = tp = 0;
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
    ui_->Graf->DefinirTitulos(textos_.auxtbs, textos_.auxrm, QString());
    // The empty chart already spans the scale settings, at sea level until a
    // calculation sets the pressure.
    const EscalaGrafico inicial = CalculaEscala(config, kAtmPadrao);
    if (EscalaValida(inicial)) ui_->Graf->DefinirEscala(inicial);
    ui_->Graf->replot();
}

void TFArvent::closeEvent(QCloseEvent* e) {
    FormClose();
    QWidget::closeEvent(e);
}

void TFArvent::FormClose() {
    // Unapplied changes of the two tables are dropped here, as on every close.
    delete Tequacao;
    Tequacao = nullptr;
    delete TProduto;
    TProduto = nullptr;
    if (SQLCon.isValid()) {
        SQLCon.close();
        SQLCon = QSqlDatabase();
        QSqlDatabase::removeDatabase(conexao_);
    }
}

bool TFArvent::eventFilter(QObject* o, QEvent* e) {
    if (o == ui_->LETBS2) {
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

// ---- languages ----

void TFArvent::Idioma(int id) {
    flagidioma = id;
    ArquivoIni ini(arqini);
    ini.Escrever("Idioma", "ID", QString::number(id));
    ini.Gravar();
}

void TFArvent::RBBrasilClick() { Acao([this] { Idioma(0); LerXML(); }); }
void TFArvent::RBInglesClick() { Acao([this] { Idioma(1); LerXML(); }); }
void TFArvent::RBEspanholClick() { Acao([this] { Idioma(2); LerXML(); }); }

void TFArvent::LerXML() {
    try {
        textos_ = LerArquivoIdioma(caminho + NomeArquivoIdioma(flagidioma));
    } catch (const ErroIdioma&) {
        // The texts in use stay, and say it in their language.
        interacao_.ErroGeral(this, textos_.auxerroidioma.arg(caminho + NomeArquivoIdioma(flagidioma)));
        return;
    }
    AplicarTextos();
    TraduzirQt();
}

// Qt's own dialogs (file dialogs, "replace?" questions) in the chosen
// language too, when Debian's Qt translations are installed.
void TFArvent::TraduzirQt() {
    static const char* const nomes[] = {"qtbase_pt_BR", "qtbase_en", "qtbase_es"};
    if (traducaoQt_) QCoreApplication::removeTranslator(traducaoQt_.get());
    traducaoQt_ = std::make_unique<QTranslator>();
    const int i = flagidioma >= 0 && flagidioma <= 2 ? flagidioma : 0;
    if (traducaoQt_->load(QLatin1String(nomes[i]), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(traducaoQt_.get());
}

void TFArvent::AplicarTextos() {
    auto& u = *ui_;
    const Textos& t = textos_;
    const auto moldura = [](const QString& s) { return QLatin1Char(' ') + s + QLatin1Char(' '); };
    u.btnSalvar->setText(t.msgbtnsalvar);
    u.btnSobre->setText(t.msgbtnsobre);
    u.btnSair->setText(t.msgbtnsair);
    u.RBPontoEstado->setText(t.msgabapontoestado);
    u.RBProcessos->setText(t.msgabaprocessos);
    u.RBEquilibrio->setText(t.auxgbequilibrio);
    u.staltitude->setText(t.msgaltitude);
    {
        // The list is refilled and, as always, left without a selection.
        const QSignalBlocker b(u.RBProc);
        u.RBProc->clear();
        // Each item carries the colour its path has on the chart.
        const QString itens[5] = {t.auxaqueceresfria, t.auxumidadiabur, t.auxumidadiabrm,
                                  t.auxmist2fluxostemp, t.auxmist2fluxos};
        const QColor cores[5] = {{255, 0, 0}, {128, 0, 128}, {0, 128, 0}, {0, 0, 255}, {0, 128, 128}};
        for (int i = 0; i < 5; ++i) {
            QPixmap p(16, 10);
            p.fill(Qt::transparent);
            QPainter g(&p);
            g.setPen(QPen(cores[i], 3));
            g.drawLine(1, 5, 15, 5);
            g.end();
            u.RBProc->addItem(QIcon(p), itens[i]);
        }
        u.RBProc->setCurrentIndex(-1);
    }
    u.blimpar->setText(t.msgbtnlimpar);
    u.btnlimpar->setText(t.msgbtnlimpar);
    u.btnDesenhar->setText(t.msgdesenhargrafico);
    u.btnpontos->setText(t.auxbotaoponto);
    u.btnpsicrometro->setText(t.auxpsicrometro);
    u.btnCalcular->setText(t.auxcalcular);
    u.btnAjuda->setText(t.auxajuda);
    u.btnTutorial->setText(t.auxtutorial);
    u.btnEscala->setText(t.auxescala);
    btnImprimir_->setText(t.auxmsgimprimir);
    u.gbtipografico->setTitle(moldura(t.auxgbtipografico));
    u.gbparametrosgrafico->setTitle(moldura(t.auxgbparametrosgrafico));
    u.gbproppontos->setTitle(moldura(t.auxgbpropriedadeponto));
    u.gbpropgrafico->setTitle(moldura(t.auxgbpropriedadegrafico));
    u.stgbs->setText(t.auxtbsprop);
    u.stgbm->setText(t.auxtbuprop);
    u.stgpo->setText(t.auxtptoorvalhoprop);

    u.sttbs->setText(t.auxtbs);
    u.stEPROP0->setText(t.auxtbu);
    u.stEPROP1->setText(t.auxtptoorvalho);
    u.stEPROP2->setText(t.auxur);
    u.strazaomistura->setText(t.auxrm);
    u.stpressaoatm->setText(t.auxpatm);
    u.stpvs->setText(t.auxpvs);
    u.stppv->setText(t.auxppv);
    u.stentalpia->setText(t.auxentalpia);
    u.stvolesp->setText(t.auxvolesp);
    u.stvazaoar->setText(t.auxvazaototalm3h);
    u.stp1->setText(t.auxmsgponto + QStringLiteral("  1"));
    u.stp2->setText(t.auxmsgponto + QStringLiteral("  2"));
    u.stp3->setText(t.auxmsgponto + QStringLiteral("  3"));
    u.stgur->setText(t.auxur);
    u.stgrm->setText(t.auxrm);
    u.stge->setText(t.auxentalpia);
    u.stgppv->setText(t.auxppv);
    u.stgve->setText(t.auxvolesp);
}

// ---- state points ----

void TFArvent::btnCalcularClick() {
    Acao([this] {
        if (ui_->RBPontoEstado->isChecked()) PontoEstado(false);
        if (ui_->RBProcessos->isChecked()) Processos(false);
    });
}

void TFArvent::Segunda(QLineEdit* X, QLineEdit* Y, QLineEdit* Z) {
    if (!ui_->RBPontoEstado->isChecked()) return;
    const bool abre = X->text().isEmpty();
    Y->setEnabled(abre);
    Z->setEnabled(abre);
    Y->clear();
    Z->clear();
    CorCampo(Y, Y->isEnabled() ? QColor(Qt::white) : cordisable);
    CorCampo(Z, CorDoCampo(Y));
}

QLineEdit* TFArvent::CampoSegundaPropriedade() const {
    for (QLineEdit* e : {ui_->EPROP0, ui_->EPROP1, ui_->EPROP2})
        if (!e->text().isEmpty() && e->isEnabled()) return e;
    return nullptr;
}

void TFArvent::PontoEstado(bool montargrafico) {
    if (montargrafico) EsvaziarGrafico();
    if (!VerificaDados2()) return;
    if (!VerificaDados()) return;
    BGraf = true;  // VerificaDados has set Patm from the altitude
    QLineEdit* campo = CampoSegundaPropriedade();
    if (campo == ui_->EPROP0) TBSTBU(montargrafico);
    else if (campo == ui_->EPROP1) TBSTPO(montargrafico);
    else if (campo == ui_->EPROP2) TBSUR(montargrafico);
}

bool TFArvent::VerificaDados2() {
    try {
        TBS = Numero(ui_->LETBS);
        QLineEdit* campo = CampoSegundaPropriedade();
        if (!campo) return true;
        prop2 = Numero(campo);
        const SegundaPropriedade tipo = campo == ui_->EPROP0   ? SegundaPropriedade::TBU
                                        : campo == ui_->EPROP1 ? SegundaPropriedade::TPO
                                                               : SegundaPropriedade::UR;
        if (const auto tag = RegraPontoEstado(tipo, TBS, prop2)) {
            const Textos& t = textos_;
            Mensagem(*tag == "auxmsgdados21"   ? t.auxmsgdados21
                     : *tag == "auxmsgdados22" ? t.auxmsgdados22
                                               : t.auxmsgdados32);
            return false;
        }
        return true;
    } catch (const ErroConversao&) {
        Mensagem(textos_.auxmsgdadossecado);
        return false;
    }
}

std::optional<double> TFArvent::PressaoDoLocal(bool avisar) {
    try {
        // Whether the air exists at this pressure is the state's own check.
        const double P = PressaoAtmosferica(Numero(ui_->LEAlt));
        if (PressaoAtmosfericaAceita(P)) return P;
    } catch (const ErroConversao&) {
    }
    if (avisar) Mensagem(textos_.auxmsgdadossecado);
    return std::nullopt;
}

bool TFArvent::VerificaDados() {
    const auto P = PressaoDoLocal();
    if (!P) return false;
    Patm = *P;
    escala = CalculaEscala(config, Patm);
    if (!EscalaValida(escala)) {
        Mensagem(textos_.auxmsgdadossecado);
        return false;
    }
    return true;
}

void TFArvent::IncrementaPonto() {
    pto = pto + 1;
    incrementa = false;
}

void TFArvent::TBSTBU(bool montargrafico) {
    MostrarEstado(arvent::TBSTBU(TBS, prop2, Patm), montargrafico);
}

void TFArvent::TBSTPO(bool montargrafico) {
    MostrarEstado(arvent::TBSTPO(TBS, prop2, Patm), montargrafico);
}

void TFArvent::TBSUR(bool montargrafico) {
    const Estado s = arvent::TBSUR(TBS, prop2, Patm);
    if (!seca) {
        if (montargrafico) DesenhaBaseGraf();
        MostraResultados(s.UR, s.PVS, s.PV, s.UA * 1000, s.VE, s.TPO, s.TBU, s.TBS, s.E, 0);
    } else {
        MostraResultados4(s.UR, s.PVS, s.PV, s.UA * 1000, s.VE, s.TPO, s.TBU, s.TBS, s.E, 0, pto,
                          true, false);
    }
    if (montargrafico) DesenhaPontoEstado(s.UA, s.TBS, s.UR, s.E, s.VE, s.TBU, s.TPO);
}

void TFArvent::MostrarEstado(const Estado& s, bool montargrafico) {
    MostraResultados(s.UR, s.PVS, s.PV, s.UA * 1000, s.VE, s.TPO, s.TBU, s.TBS, s.E, 0);
    if (montargrafico) {
        DesenhaBaseGraf();
        DesenhaPontoEstado(s.UA, s.TBS, s.UR, s.E, s.VE, s.TBU, s.TPO);
    }
}

// ---- result cells and the results table ----

void TFArvent::MontaTab() {
    QTableWidget* g = ui_->SGRel;
    g->setColumnWidth(0, 250);
    const Textos& t = textos_;
    const QString rotulos[10] = {t.auxtbs, t.auxtbu, t.auxtptoorvalho, t.auxur, t.auxrm,
                                 t.auxpatm, t.auxpvs, t.auxppv, t.auxentalpia, t.auxvolesp};
    for (int i = 0; i < 10; ++i) Celula(g, i + 1, 0, rotulos[i]);
}

QLineEdit* TFArvent::EditDireita(QLineEdit* Edt) {
    // The point edits are right-aligned edits: the text stays a plain number.
    Edt->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return Edt;
}

void TFArvent::MostraResultados(double UR, double PVS, double PV, double UA, double VE,
                                double TPO, double TBU, double TBS_, double E, double ft) {
    auto& u = *ui_;
    u.btnpontos->setEnabled(true);
    QTableWidget* g = u.SGRel;
    g->setColumnCount(2);
    g->setRowCount(11);
    if (ft != 0) {
        g->setRowCount(12);
        Celula(g, 11, 0, textos_.auxvazaototalm3h);
        Celula(g, 11, 1, QString::fromStdString(FormataFixo(ft, 1, 5)));
    }
    g->horizontalHeader()->setDefaultSectionSize(100);
    MontaTab();
    u.LNeblina->setVisible(u.RBProcessos->isChecked() && u.RBProc->currentIndex() == 4 && UR == 1);
    const Linha l = Textos10(UR, PVS, PV, UA, VE, TPO, TBU, TBS_, E, Patm);
    for (int i = 0; i < 10; ++i) Celula(g, i + 1, 1, l.texto[i]);
    QLineEdit* edits[5] = {u.LETBS, u.EPROP0, u.EPROP1, u.EPROP2, u.EPROP3};
    QLabel* statics[5] = {u.stpressaoatmp1, u.stpvsatp1, u.stparcialvpp1, u.stentalpiap1, u.stvep1};
    for (int i = 0; i < 5; ++i) EditDireita(edits[i])->setText(l.texto[i]);
    for (int i = 0; i < 5; ++i) statics[i]->setText(l.texto[5 + i]);
    u.EPROP4->clear();
}

void TFArvent::MostraResultados4(double UR, double PVS, double PV, double UA, double VE,
                                 double TPO, double TBU, double TBS_, double E, double ft, int pt,
                                 bool primeiroponto, bool mistura) {
    auto& u = *ui_;
    u.btnpontos->setEnabled(true);
    QTableWidget* g = u.SGRel;
    g->setColumnCount(pt + 1);
    g->setRowCount(11);
    g->horizontalHeader()->setDefaultSectionSize(60);
    if (ft != 0) {
        g->setRowCount(12);
        Celula(g, 11, 0, textos_.auxvazaototalm3h);
        Celula(g, 11, pt, QString::fromStdString(FormataFixo(ft, 1, 5)));
    }
    MontaTab();
    Celula(g, 0, pt, (pt < 10 ? textos_.auxmsgponto0 : textos_.auxmsgponto) + QString::number(pt));
    u.LNeblina->setVisible(u.RBProcessos->isChecked() && u.RBProc->currentIndex() == 4 && UR == 1);
    const Linha l = Textos10(UR, PVS, PV, UA, VE, TPO, TBU, TBS_, E, Patm);
    for (int i = 0; i < 10; ++i) Celula(g, i + 1, pt, l.texto[i]);
    const QString cabecalho = textos_.auxmsgponto + QStringLiteral("  ") + QString::number(pt);
    if (primeiroponto && !mistura) {
        u.stp1->setText(cabecalho);
        QLineEdit* edits[5] = {u.LETBS, u.EPROP0, u.EPROP1, u.EPROP2, u.EPROP3};
        QLabel* statics[5] = {u.stpressaoatmp1, u.stpvsatp1, u.stparcialvpp1, u.stentalpiap1, u.stvep1};
        for (int i = 0; i < 5; ++i) EditDireita(edits[i])->setText(l.texto[i]);
        for (int i = 0; i < 5; ++i) statics[i]->setText(l.texto[5 + i]);
        EditDireita(u.EPROP4);
    } else if (!primeiroponto && !mistura) {
        QLineEdit* edits[5] = {u.LETBS2, u.EPROP0_2, u.EPROP1_2, u.EPROP2_2, u.EPROP3_2};
        QLabel* statics[5] = {u.stpressaoatmp2, u.stpvsatp2, u.stparcialvpp2, u.stentalpiap2, u.stvep2};
        for (int i = 0; i < 5; ++i) EditDireita(edits[i])->setText(l.texto[i]);
        for (int i = 0; i < 5; ++i) statics[i]->setText(l.texto[5 + i]);
        EditDireita(u.EPROP4_2);
        u.stp2->setText(cabecalho);
    }
    if (u.RBProcessos->isChecked() && u.RBProc->currentIndex() < 4) {
        u.EPROP4->clear();
        u.EPROP4_2->clear();
        u.EPROP4_3->clear();
    }
}

void TFArvent::btnlimparClick() {
    auto& u = *ui_;
    u.btnpontos->setEnabled(false);
    tp = pto2 = pto = 0;
    TBSant = URant = RMant = -1000;
    // The chain starts afresh, as when the analysis was chosen: a mixing
    // left behind would clear the next treatment's points.
    iant = 0;
    incrementa = true;
    if (u.RBProcessos->isChecked()) {
        const QSignalBlocker b(u.RBProc);
        u.RBProc->setCurrentIndex(0);
    } else {
        u.RBPontoEstado->setChecked(true);
    }
    u.stp1->setText(QStringLiteral("Ponto 0"));
    for (QLineEdit* e : {u.LETBS, u.EPROP0, u.EPROP1, u.EPROP2, u.EPROP3, u.EPROP4}) e->clear();
    if (u.RBPontoEstado->isChecked()) {
        for (QLineEdit* e : {u.EPROP0, u.EPROP1, u.EPROP2}) {
            e->setEnabled(true);
            CorCampo(e, Qt::white);
        }
    } else {
        u.stp2->setText(QStringLiteral("Ponto 1"));
        u.LETBS2->setEnabled(false);
        CorCampo(u.LETBS2, cordisable);
        for (QLineEdit* e : {u.EPROP0, u.EPROP0_2, u.EPROP1, u.EPROP1_2, u.EPROP2, u.EPROP2_2,
                             u.EPROP3, u.EPROP3_2, u.EPROP4, u.EPROP4_2}) {
            e->setEnabled(u.LETBS2->isEnabled());
            CorCampo(e, CorDoCampo(u.LETBS2));
        }
        u.PanelPonto3->hide();
        for (QLineEdit* e : {u.EPROP2, u.LETBS2}) {
            e->setEnabled(true);
            CorCampo(e, Qt::white);
        }
    }
    for (QLabel* l : {u.stpressaoatmp1, u.stpvsatp1, u.stparcialvpp1, u.stentalpiap1, u.stvep1,
                      u.stpressaoatmp2, u.stpvsatp2, u.stparcialvpp2, u.stentalpiap2, u.stvep2})
        l->clear();
    for (QLineEdit* e : {u.LETBS2, u.EPROP0_2, u.EPROP1_2, u.EPROP2_2, u.EPROP3_2, u.EPROP4_2})
        e->clear();
}

void TFArvent::btnSairClick() { close(); }

void TFArvent::btnEscalaClick() {
    const Textos& t = textos_;
    TextosEscala te{t.msgtempminima, t.msgtempmaxima, t.msgintervalotemperatura, t.msgmisturaminima,
                    t.msgmisturamaxima, t.msgintervalomistura, t.msgintervalopressaovapor,
                    t.msgintervaloumdrelativa, t.msgintervalorentalpia,
                    t.msgintervalorvolespecifico, t.auxescalagrafico, t.auxexibirtracos,
                    t.auxvoltar, ui_->btnSalvar->text(), ui_->btnEscala->text(),
                    t.auxerrocampointeiro,
                    [this](const std::exception& e) { return TextoDaFalha(textos_, e); },
                    QString()};
    te.auxestilolegivel = t.auxestilolegivel;
    FrmEscala_->Mostrar(te);
}

void TFArvent::btnSobreClick() { FSobre->Mostrar(flagversao); }

void TFArvent::btnTutorialClick() {
    const QString manual = caminho + QStringLiteral("MANUAL_USUARIO_ARVENT.html");
    if (!QFileInfo::exists(manual)) {
        Mensagem(textos_.auxmsgmanualausente.arg(manual));
        return;
    }
    if (!interacao_.AbrirDocumento(manual)) Mensagem(textos_.auxmsgmanualabrir);
}

}  // namespace arvent
