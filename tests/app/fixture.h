// A temporary program folder with the shipped data files, and an Interacao
// that records what the program would have shown.
#pragma once

#include <QDir>
#include <QFile>
#include <QPrinter>
#include <QStringList>
#include <QTemporaryDir>
#include <optional>

#include "common/interacao.h"

namespace arvent::teste {

// The pages of a PDF file.
inline int Paginas(const QByteArray& pdf) {
    // Each page object is "/Type /Page" not followed by "s".
    int n = 0;
    for (qsizetype i = pdf.indexOf("/Type /Page"); i >= 0; i = pdf.indexOf("/Type /Page", i + 1))
        if (pdf.mid(i + 11, 1) != "s") ++n;
    return n;
}

struct InteracaoGravada final : Interacao {
    QStringList mensagens, erros;
    QStringList abertos;
    QList<QUrl> enderecos;                      // every address opened, in order
    QStringList titulosSalvar, iniciaisSalvar;  // every save dialog, in order
    QStringList respostasSalvar;                // answers in order; then respostaSalvar
    QString respostaSalvar, respostaAbrir;
    QStringList perguntas;
    bool respostaPergunta = false;
    QString filtroEscolhido;                    // the type every save dialog answers with
    QStringList confirmacoes, botoesConfirmacao;  // every confirmation: its text, "sim|nao"
    bool respostaConfirma = false;              // false: the default button
    void Mensagem(QWidget*, const QString& t) override { mensagens << t; }
    bool Pergunta(QWidget*, const QString& t) override { perguntas << t; return respostaPergunta; }
    bool Confirma(QWidget*, const QString& t, const QString& sim, const QString& nao) override {
        confirmacoes << t;
        botoesConfirmacao << sim + '|' + nao;
        return respostaConfirma;
    }
    void ErroGeral(QWidget*, const QString& t) override { erros << t; }
    bool AbrirDocumento(const QString& c) override { abertos << c; return true; }
    bool AbrirEndereco(const QUrl& e) override { enderecos << e; return true; }
    QString ArquivoParaSalvar(QWidget*, const QString& titulo, const QString&, const QString& inicial,
                              QString* escolhido = nullptr) override {
        if (escolhido) *escolhido = filtroEscolhido;
        titulosSalvar << titulo;
        iniciaisSalvar << inicial;
        return respostasSalvar.isEmpty() ? respostaSalvar : respostasSalvar.takeFirst();
    }
    QStringList iniciaisAbrir;                  // every open dialog's start, in order
    QStringList filtrosAbrir;                   // and its filter
    QString ArquivoParaAbrir(QWidget*, const QString&, const QString& filtro, const QString& inicial) override {
        iniciaisAbrir << inicial;
        filtrosAbrir << filtro;
        return respostaAbrir;
    }
    // Printing goes to this PDF file instead of a printer; empty: cancelled.
    QString arquivoImpressao;
    int impressoes = 0;
    bool Imprimir(QWidget*, QPrinter& impressora, const std::function<void(QPrinter&)>& desenhar) override {
        ++impressoes;
        if (arquivoImpressao.isEmpty()) return false;
        impressora.setOutputFormat(QPrinter::PdfFormat);
        impressora.setOutputFileName(arquivoImpressao);
        desenhar(impressora);
        return true;
    }
    // Picture options: every dialog's defaults in order; the answer is OK with
    // them unless `respostaFigura` says otherwise, or cancel.
    QList<OpcoesFigura> opcoesFiguraPedidas;
    std::optional<OpcoesFigura> respostaFigura;
    bool cancelaFigura = false;
    bool PerguntaOpcoesFigura(QWidget*, const RotulosOpcoesFigura&, OpcoesFigura& opcoes) override {
        opcoesFiguraPedidas << opcoes;
        if (cancelaFigura) return false;
        if (respostaFigura) opcoes = *respostaFigura;
        return true;
    }
    void Limpar() {
        mensagens.clear(); erros.clear(); abertos.clear(); enderecos.clear();
        confirmacoes.clear(); botoesConfirmacao.clear();
    }
};

// Copies the language files, the database and the portable marker of the
// build folder: the settings files are the test's, beside the program.
class PastaPrograma {
public:
    explicit PastaPrograma(bool comBanco = true) {
        const QString origem = QStringLiteral(ARVENT_BUILD_DIR);
        for (const char* f : {"Brasil.xml", "Ingles.xml", "Espanhol.xml", "portatil"})
            QFile::copy(origem + "/" + f, Arquivo(f));
        QDir(dir_.path()).mkdir("data");
        if (comBanco) QFile::copy(origem + "/data/arvent.sqlite", Arquivo("data/arvent.sqlite"));
    }
    QString caminho() const { return dir_.path() + "/"; }
    QString Arquivo(const QString& nome) const { return dir_.path() + "/" + nome; }
    QByteArray Ler(const QString& nome) const {
        QFile f(Arquivo(nome));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    void Escrever(const QString& nome, const QByteArray& conteudo) const {
        QFile f(Arquivo(nome));
        f.open(QIODevice::WriteOnly);
        f.write(conteudo);
    }

private:
    QTemporaryDir dir_;
};

}  // namespace arvent::teste
