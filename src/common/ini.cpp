/*
 * Decides which folder holds the settings files, loads an INI file into memory and puts it back on
 * disk as one replacement. A program folder's path goes through PastaDeConfiguracao, which picks
 * the folder and, where needed, creates and fills it. An ArquivoIni reads its file once, in the
 * constructor; Ler and Escrever then work on the copy in memory, and changes reach the disk only
 * through Gravar, which hands the text to GravarAtomico.
 */
#include "common/ini.h"

#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QSaveFile>
#include <SimpleIni.h>
#include <string>

namespace arvent {

struct ArquivoIni::Dados {
    // The flags, in order, switch off UTF-8 mode, several values under one key and multi-line
    // values.
    CSimpleIniA ini{false, false, false};
};

void GravarAtomico(const QString& caminho, const QByteArray& dados) {
    QSaveFile f(caminho);
    const auto falha = [&](const QString& motivo) {
        // Once writing is cancelled, commit() can no longer replace the old file, and the
        // temporary one is discarded.
        f.cancelWriting();
        return ErroArquivo(FalhaArquivo::Escrita, caminho.toStdString(),
                           QStringLiteral("Cannot write %1: %2").arg(caminho, motivo).toStdString());
    };
    if (!f.open(QIODevice::WriteOnly)) throw falha(f.errorString());
    // A full disk or a file-size limit can take part of the data without an
    // error from write() or commit(): check what the file holds.
    if (f.write(dados) != dados.size() || !f.flush()) throw falha(f.errorString());
    if (f.size() != dados.size()) throw falha(QStringLiteral("the disk is full"));
    if (!f.commit()) throw falha(f.errorString());
}

namespace {

QString ComBarra(const QString& pasta) {
    return pasta.endsWith(QLatin1Char('/')) ? pasta : pasta + QLatin1Char('/');
}

}  // namespace

LocalConfiguracao OndeFicamAsConfiguracoes(const QString& caminho) {
    const QString pasta = ComBarra(caminho);
    const bool portatil =
        QFileInfo(pasta + QLatin1String(kMarcaPortatil)).isFile() ||
        ((QFileInfo::exists(pasta + QStringLiteral("arvent.ini")) ||
          QFileInfo::exists(pasta + QStringLiteral("escala.ini"))) &&
         QFileInfo(pasta).ownerId() != 0);
    // The system's answer, not a probe file: an installed program's folder
    // gets nothing written, and access() knows read-only mounts and root.
    if (portatil && ::access(QFile::encodeName(pasta).constData(), W_OK | X_OK) == 0)
        return {pasta, false};
    // `portatil` is still true here only when access() refused the folder, so copies are asked for
    // in that case alone.
    return {ComBarra(QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation)), portatil};
}

QString PastaDeConfiguracao(const QString& caminho) {
    const QString programa = ComBarra(caminho);
    const LocalConfiguracao local = OndeFicamAsConfiguracoes(programa);
    // Both sides went through ComBarra, so "/opt/x" and "/opt/x/" count as the same folder;
    // nothing is created or copied then.
    if (local.pasta == programa) return programa;
    QDir().mkpath(local.pasta);
    if (local.copiaDoPrograma)
        for (const char* nome : {"arvent.ini", "escala.ini"}) {
            const QString destino = local.pasta + QLatin1String(nome);
            // A file the user already has wins, so later runs do not overwrite changed settings.
            if (!QFile::exists(destino) && QFile::exists(programa + QLatin1String(nome)))
                QFile::copy(programa + QLatin1String(nome), destino);
        }
    return local.pasta;
}

ArquivoIni::ArquivoIni(QString caminho) : caminho_(std::move(caminho)), d_(new Dados) {
    d_->ini.SetSpaces(false);
    QFile f(caminho_);
    if (f.exists()) {
        if (!f.open(QIODevice::ReadOnly))
            throw ErroArquivo(FalhaArquivo::Leitura, caminho_.toStdString(),
                              QStringLiteral("Cannot read %1: %2").arg(caminho_, f.errorString()).toStdString());
        const QByteArray conteudo = f.readAll();
        if (d_->ini.LoadData(conteudo.constData(), static_cast<size_t>(conteudo.size())) < 0)
            throw ErroArquivo(FalhaArquivo::Conteudo, caminho_.toStdString(),
                              QStringLiteral("Cannot read %1").arg(caminho_).toStdString());
    }
}

// Has to stay where Dados is a complete type, which unique_ptr needs to delete it.
ArquivoIni::~ArquivoIni() = default;

QString ArquivoIni::Ler(const char* secao, const char* chave, const QString& padrao) const {
    // GetValue may return this very pointer as the fallback, so `p` must live until fromUtf8 has
    // copied the text.
    const std::string p = padrao.toStdString();
    return QString::fromUtf8(d_->ini.GetValue(secao, chave, p.c_str()));
}

void ArquivoIni::Escrever(const char* secao, const char* chave, const QString& valor) {
    d_->ini.SetValue(secao, chave, valor.toStdString().c_str());
}

void ArquivoIni::Gravar() const {
    std::string texto;
    // Serialised in memory first, so a failure here leaves the disk untouched.
    if (d_->ini.Save(texto) < 0)
        throw ErroArquivo(FalhaArquivo::Escrita, caminho_.toStdString(),
                          QStringLiteral("Cannot write %1").arg(caminho_).toStdString());
    GravarAtomico(caminho_, QByteArray(texto.data(), static_cast<qsizetype>(texto.size())));
}

}  // namespace arvent
