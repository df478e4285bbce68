// INI settings files beside the executable, kept in key order and written
// atomically (a temporary file in the same folder, then a rename), so a
// failed write never leaves a half-written file.
#pragma once

#include <QString>
#include <memory>
#include <stdexcept>

#include "erros/erro_arquivo.h"

namespace arvent {

// Writes `dados` as the whole new content of `caminho`: into a temporary
// file beside it, checked to hold every byte, then renamed over it. Throws
// ErroArquivo with the reason; the old file is then untouched.
void GravarAtomico(const QString& caminho, const QByteArray& dados);

// The folder the settings files live in: the program folder when the
// program can write there, otherwise the user's configuration folder, which
// gets a copy of the shipped files on first use.
QString PastaDeConfiguracao(const QString& caminho);

class ArquivoIni {
public:
    // Loads `caminho` when it exists; a missing file is an empty one.
    explicit ArquivoIni(QString caminho);
    ~ArquivoIni();

    QString Ler(const char* secao, const char* chave, const QString& padrao) const;
    void Escrever(const char* secao, const char* chave, const QString& valor);
    // Writes the whole file; throws ErroArquivo with the reason on failure.
    void Gravar() const;

private:
    struct Dados;
    QString caminho_;
    std::unique_ptr<Dados> d_;
};

}  // namespace arvent
