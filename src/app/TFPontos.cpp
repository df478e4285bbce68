#include "app/TFPontos.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFontDatabase>
#include <QMenuBar>
#include <QPrinter>

#include <QFileInfo>

#include "common/ini.h"
#include "common/interacao.h"

#include "ui_TFPontos.h"

namespace arvent {

TFPontos::TFPontos(const QString& titulo, TextoRelatorio linhas, const QString& legendaSalvar,
                   std::function<void()> salvar, QWidget* parent)
    : QDialog(parent), ui_(new Ui::TFPontos) {
    ui_->setupUi(this);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(titulo);
    // No label stands over the report: a screen reader names it by the window's title.
    ui_->mpontos->setAccessibleName(titulo);
    // "Courier New" maps to a metric-compatible font where installed; any
    // fixed-pitch font keeps the columns aligned.
    QFont f = ui_->mpontos->font();
    f.setStyleHint(QFont::TypeWriter);
    f.setFixedPitch(true);
    ui_->mpontos->setFont(f);
    ui_->mpontos->DefinirTexto(std::move(linhas));
    ui_->msalvar->setText(legendaSalvar);
    connect(ui_->msalvar, &QAction::triggered, this, [salvar] { salvar(); });
    // QDialog closes on Esc already.
}

// Defined here because unique_ptr needs the complete Ui::TFPontos, which the header only declares.
TFPontos::~TFPontos() = default;

void TFPontos::DefinirSaidas(const SaidasRelatorio& s) {
    saidas_ = s;
    const auto item = [this](const QString& texto, const QKeySequence& atalho, auto acao) {
        QAction* a = ui_->menuprincipal->addAction(texto);
        if (!atalho.isEmpty()) {
            a->setShortcut(atalho);
            a->setShortcutContext(Qt::WindowShortcut);
        }
        connect(a, &QAction::triggered, this, acao);
        return a;
    };
    item(s.salvarTexto, QKeySequence(), &TFPontos::SalvarTexto)->setObjectName(QStringLiteral("msalvartexto"));
    item(s.imprimir, QKeySequence::Print, &TFPontos::Imprimir)->setObjectName(QStringLiteral("mimprimir"));
    // Ctrl+C belongs to the text box: the selection, or the whole report.
    item(s.copiarRelatorio, QKeySequence(), &TFPontos::CopiarRelatorio)
        ->setObjectName(QStringLiteral("mcopiarrelatorio"));
    if (!s.tabela.isEmpty())
        item(s.copiarTabela, QKeySequence(), &TFPontos::CopiarTabela)
            ->setObjectName(QStringLiteral("mcopiartabela"));
}

QString TFPontos::Texto() const { return ui_->mpontos->toPlainText(); }

void TFPontos::CopiarRelatorio() { QApplication::clipboard()->setText(Texto()); }

void TFPontos::CopiarTabela() { QApplication::clipboard()->setText(saidas_.tabela); }

void TFPontos::ImprimirEm(QPrinter& impressora) { ui_->mpontos->Imprimir(impressora); }

void TFPontos::Imprimir() {
    // Without DefinirSaidas there is no interacao, and the call does nothing.
    if (!saidas_.interacao) return;
    QPrinter impressora(QPrinter::HighResolution);
    saidas_.interacao->Imprimir(this, impressora, [this](QPrinter& p) { ImprimirEm(p); });
}

void TFPontos::SalvarTexto() {
    if (!saidas_.interacao) return;
    QString arquivo = saidas_.interacao->ArquivoParaSalvar(
        this, saidas_.salvarTexto, saidas_.arquivoTexto + QStringLiteral(" (*.txt)"), QString());
    if (arquivo.isEmpty()) return;
    if (QFileInfo(arquivo).suffix().isEmpty()) arquivo += QStringLiteral(".txt");
    try {
        // Written from the text as it is held, not from a copy of it.
        const std::string_view b = ui_->mpontos->Conteudo().ComoArquivo();
        GravarAtomico(arquivo, QByteArray::fromRawData(b.data(), static_cast<qsizetype>(b.size())));
    } catch (const std::exception&) {
        saidas_.interacao->ErroGeral(this, saidas_.falhaGravar.arg(arquivo));
    }
}

}  // namespace arvent
