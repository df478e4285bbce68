// INI settings files beside the executable, kept in key order and written
// atomically (a temporary file in the same folder, then a rename), so a
// failed write never leaves a half-written file.
#pragma once

#include <QString>
#include <memory>
#include <stdexcept>

#include "base/erro_arquivo.h"

namespace arvent {

// Writes `dados` as the whole new content of `caminho`: into a temporary
// file beside it, checked to hold every byte, then renamed over it. Throws
// ErroArquivo with the reason; the old file is then untouched.
void GravarAtomico(const QString& caminho, const QByteArray& dados);

// The file that makes a program folder portable. The build folder has it,
// and so does a `cmake --install` made by a user into their own space; the
// Debian package and an install made by root do not.
inline constexpr char kMarcaPortatil[] = "portatil";

// Where the settings files of the program in the folder `caminho` live,
// found without writing anything, so that the window and arvent-cli agree:
//  - a portable folder the user can write to keeps them itself;
//  - a portable folder the user cannot write to leaves them to the user's
//    configuration folder, which starts from copies of the folder's own;
//  - any other folder is an installed program's, shared by every user: its
//    files are neither used nor copied, each user (root too) keeps theirs in
//    their configuration folder.
// Portable: the folder holds the marker or, as older versions left portable
// folders, arvent.ini or escala.ini while it is not owned by root.
struct LocalConfiguracao {
    QString pasta;                 // with a trailing separator
    bool copiaDoPrograma = false;  // a missing file there starts as the program folder's
};
LocalConfiguracao OndeFicamAsConfiguracoes(const QString& caminho);

// The folder to read and write the settings files in, as
// OndeFicamAsConfiguracoes says; the user's folder is created, and gets its
// copies, when it is the one.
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
