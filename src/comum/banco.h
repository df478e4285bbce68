// The equation and product database ("data/arvent.sqlite" beside the
// executable): opened read-write, never created, for the program's life;
// readers that must leave the file alone open it read-only.
#pragma once

#include <QSqlTableModel>
#include <QStringList>
#include <stdexcept>

namespace arvent {

class ErroBanco : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

enum class ModoBanco { LeituraEscrita, SomenteLeitura };

// Opens the existing database file under the connection name `conexao`.
// SomenteLeitura: SQLite itself refuses every write, and no journal file is
// made beside the database. Throws ErroBanco when the file is missing or
// cannot be opened.
QSqlDatabase AbrirBancoDados(const QString& arquivo, const QString& conexao,
                             ModoBanco modo = ModoBanco::LeituraEscrita);

// A table held in memory until its changes are applied. Updates and deletes
// are keyed on `chaves` only, so rows are identified as the tables define.
class ModeloTabela final : public QSqlTableModel {
public:
    ModeloTabela(QObject* parent, const QSqlDatabase& db, QString tabela, QStringList chaves,
                 QString ordem = QString());
    // Selects the rows; throws ErroBanco (e.g. a missing table).
    void Abrir();

private:
    QString tabela_;
    QStringList chaves_;
    QString ordem_;
};

}  // namespace arvent
