// The equation and product database ("data/arvent.sqlite" beside the
// executable): opened read-write, never created, for the program's life;
// readers that must leave the file alone open it read-only.
#pragma once

#include <QSqlTableModel>
#include <QStringList>
#include <stdexcept>

namespace arvent {

// Kind of a database failure, for the windows' language texts.
enum class FalhaBanco {
    Outra,
    Ausente,    // no database file
    Abrir,      // the file cannot be opened
    Estrutura,  // a table or a column is missing
    Ler,        // a table cannot be read
    Ocupado,    // another program holds the database locked
};

class ErroBanco : public std::runtime_error {
public:
    // `nome`: the file, the table or the column the failure names.
    explicit ErroBanco(const std::string& mensagem, FalhaBanco tipo = FalhaBanco::Outra,
                       std::string nome = {})
        : std::runtime_error(mensagem), tipo_(tipo), nome_(std::move(nome)) {}
    FalhaBanco tipo() const noexcept { return tipo_; }
    const std::string& nome() const noexcept { return nome_; }

private:
    FalhaBanco tipo_;
    std::string nome_;
};

enum class ModoBanco { LeituraEscrita, SomenteLeitura };

// How long a statement waits for a database another program holds (ms).
inline constexpr int kEsperaBancoMs = 5000;

// The error says another connection or program holds the database.
bool BancoOcupado(const QSqlError& erro);

// Opens the existing database file under the connection name `conexao`.
// SomenteLeitura: SQLite itself refuses every write, and no journal file is
// made beside the database. Throws ErroBanco when the file is missing or
// cannot be opened. `esperaMs`: the wait for a database held by another
// program before a statement gives up.
QSqlDatabase AbrirBancoDados(const QString& arquivo, const QString& conexao,
                             ModoBanco modo = ModoBanco::LeituraEscrita,
                             int esperaMs = kEsperaBancoMs);

// The database cannot take a change: the connection is a read-only one, or
// the file or its folder (where SQLite keeps its journal) is not writable.
// Root, whom the system lets write anywhere, is held to the write bits, so an
// install protected with chmod stays protected for every user.
bool BancoSomenteLeitura(const QSqlDatabase& db);

// A table held in memory until its changes are applied. Updates and deletes
// are keyed on `chaves` only, so rows are identified as the tables define.
class ModeloTabela final : public QSqlTableModel {
public:
    ModeloTabela(QObject* parent, const QSqlDatabase& db, QString tabela, QStringList chaves,
                 QString ordem = QString());
    // Selects the rows; throws ErroBanco (e.g. a missing table, or a
    // database another program holds locked).
    void Abrir();

private:
    QString tabela_;
    QStringList chaves_;
    QString ordem_;
};

}  // namespace arvent
