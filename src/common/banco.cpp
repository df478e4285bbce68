/*
 * Opens SQLite files through Qt and loads their tables into an editable model, turning failures
 * into ErroBanco with a FalhaBanco kind and the file, table or column concerned. A ModeloTabela
 * works on a connection that is already open, such as one from AbrirBancoDados, and holds no rows
 * until Abrir has run. BancoOcupado lets Abrir tell a lock, which may pass, from a wrong
 * structure.
 */
#include "common/banco.h"

#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlField>
#include <QSqlIndex>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QUrl>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace arvent {

bool BancoOcupado(const QSqlError& erro) {
    bool ok = false;
    // SQLite keeps the primary code in the low byte: the extended code 261 masks to 5. A code that
    // is not a number leaves `ok` false and counts as not busy.
    const int codigo = erro.nativeErrorCode().toInt(&ok) & 0xff;  // primary of an extended code
    return ok && (codigo == 5 || codigo == 6);                    // SQLITE_BUSY, SQLITE_LOCKED
}

QSqlDatabase AbrirBancoDados(const QString& arquivo, const QString& conexao, ModoBanco modo,
                             int esperaMs) {
    if (!QFileInfo(arquivo).isFile())
        throw ErroBanco(QStringLiteral("Database file not found: %1").arg(arquivo).toStdString(),
                        FalhaBanco::Ausente, arquivo.toStdString());
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), conexao);
    // mode=rw or ro: SQLite must not create an empty file in place of a missing one.
    const bool leitura = modo == ModoBanco::SomenteLeitura;
    // Without the URI option the "file:" name and its mode set below would not be read as a URI.
    db.setConnectOptions((leitura ? QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_OPEN_READONLY")
                                  : QStringLiteral("QSQLITE_OPEN_URI")) +
                         QStringLiteral(";QSQLITE_BUSY_TIMEOUT=%1").arg(esperaMs));
    QUrl url = QUrl::fromLocalFile(QFileInfo(arquivo).absoluteFilePath());
    url.setQuery(leitura ? QStringLiteral("mode=ro") : QStringLiteral("mode=rw"));
    // Encoded in full, so that a "#", "?" or "%" in the path is not taken as URI syntax.
    db.setDatabaseName(url.toString(QUrl::FullyEncoded));
    if (!db.open())
        throw ErroBanco(QStringLiteral("Cannot open the database %1: %2")
                            .arg(arquivo, db.lastError().text()).toStdString(),
                        FalhaBanco::Abrir, arquivo.toStdString());
    return db;
}

namespace {
bool Protegido(const QString& caminho) {
#ifdef Q_OS_UNIX
    const QByteArray c = QFile::encodeName(caminho);
    // A path that does not exist fails here too and counts as protected.
    if (::access(c.constData(), W_OK) != 0) return true;
    struct stat st {};
    // For root, access() grants writing whatever the permission bits say, so the bits are read
    // directly: mode 0444 counts as protected.
    return ::geteuid() == 0 && ::stat(c.constData(), &st) == 0 && (st.st_mode & 0222) == 0;
#else
    return !QFileInfo(caminho).isWritable();
#endif
}
}  // namespace

bool BancoSomenteLeitura(const QSqlDatabase& db) {
    if (db.connectOptions().contains(QStringLiteral("QSQLITE_OPEN_READONLY"))) return true;
    const QString nome = db.databaseName();
    // Undoes the URL that AbrirBancoDados builds; another name is taken as a plain path.
    const QString arquivo = nome.startsWith(QStringLiteral("file:")) ? QUrl(nome).toLocalFile() : nome;
    // The folder matters as well, because SQLite creates its journal beside the database.
    return Protegido(arquivo) || Protegido(QFileInfo(arquivo).absolutePath());
}

ModeloTabela::ModeloTabela(QObject* parent, const QSqlDatabase& db, QString tabela,
                           QStringList chaves, QString ordem)
    : QSqlTableModel(parent, db), tabela_(std::move(tabela)), chaves_(std::move(chaves)),
      ordem_(std::move(ordem)) {
    // Edits stay in the model until they are submitted explicitly.
    setEditStrategy(QSqlTableModel::OnManualSubmit);
}

void ModeloTabela::Abrir() {
    {
        // Reading the table's columns says only "none" when the database is
        // locked: ask the catalogue first, so a busy database is told apart.
        QSqlQuery q(database());
        // Only a lock is reported here; another error is left for the steps below to meet.
        if (!q.exec(QStringLiteral("SELECT count(*) FROM sqlite_master")) && BancoOcupado(q.lastError()))
            throw ErroBanco("the database is locked by another program", FalhaBanco::Ocupado,
                            database().databaseName().toStdString());
    }
    setTable(tabela_);
    const QSqlRecord campos = record();
    if (campos.isEmpty())
        throw ErroBanco(QStringLiteral("Table %1 not found in the database").arg(tabela_).toStdString(),
                        FalhaBanco::Estrutura, tabela_.toStdString());
    // The key comes from chaves_, and Qt uses it to find the row to update or delete. It must be
    // set after setTable, which resets the model's key.
    QSqlIndex chave(QString(), tabela_);
    for (const QString& c : chaves_) {
        if (campos.indexOf(c) < 0)
            throw ErroBanco(QStringLiteral("Column %1.%2 not found in the database").arg(tabela_, c).toStdString(),
                            FalhaBanco::Estrutura, (tabela_ + QLatin1Char('.') + c).toStdString());
        chave.append(campos.field(c));
    }
    setPrimaryKey(chave);
    // setSort only records the order, which select() then applies.
    if (!ordem_.isEmpty()) setSort(campos.indexOf(ordem_), Qt::AscendingOrder);
    if (!select()) {
        // A lock can also arrive after the catalogue query succeeded, so it is tested again.
        if (BancoOcupado(lastError()))
            throw ErroBanco("the database is locked by another program", FalhaBanco::Ocupado,
                            database().databaseName().toStdString());
        throw ErroBanco(QStringLiteral("Cannot read table %1: %2").arg(tabela_, lastError().text()).toStdString(),
                        FalhaBanco::Ler, tabela_.toStdString());
    }
}

}  // namespace arvent
