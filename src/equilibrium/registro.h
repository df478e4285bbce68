// The equation builder's text, the product text, the product to evaluate,
// and the storing of the registries' changes.
#pragma once

#include <QSqlError>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <initializer_list>
#include <optional>

class QSqlTableModel;

namespace arvent {

// Every equation text starts with it; the builder never removes it.
inline const QString kPrefixoEquacao = QStringLiteral("URE = ");
// Column widths of the two tables.
inline constexpr int kLarguraIdentificacao = 30;  // Equacao, Produto
inline constexpr int kLarguraTexto = 200;         // Eq, Coeficientes

// The builder text without its last token: "log10", "exp", "Ln", "Raiz" and
// a parameter "Cn" go whole (so the text stays in the builder's alphabet and
// no parameter number is left half-removed), any other token is one
// character. The prefix stays.
QString RemoveUltimo(const QString& texto);

// Number of the next parameter: 1 + the highest Cn in the text. Parameters
// are numbered in order of insertion, so that is also 1 + their count.
int ProximoParametro(const QString& texto);

// The product's text: for k = 1 … n in order, the first "C<k>" of the
// equation text replaced by valores[k-1] exactly as typed. A parameter that
// does not occur gets no replacement.
QString SubstituiParametros(QString equacao, const QStringList& valores);

// The row of the product table to evaluate for the chosen equation and
// product: the row with both names equal; else the first row (table order)
// whose product name is equal; else the first whose product name begins
// with `produto` (case-sensitive). -1 when there is none.
int LocalizaProduto(QSqlTableModel& TProduto, const QString& equacao, const QString& produto);

// Reads every row of the table into the model (it fetches lazily).
void BuscarTudo(QSqlTableModel& modelo);

// The row is an insertion not yet stored.
bool InclusaoPendente(const QSqlTableModel& modelo, int linha);
// The row's deletion is pending.
bool ExclusaoPendente(const QSqlTableModel& modelo, int linha);
// The last such row; -1 if none.
int LinhaPendente(const QSqlTableModel& modelo);

// The value the model shows in a named column of a row.
QVariant Campo(const QSqlTableModel& modelo, int linha, const QString& coluna);

// The value of a cell as the file holds it, whatever edit is pending on it.
QVariant ValorGravado(const QSqlTableModel& modelo, int linha, int coluna);

// Applies the pending changes of the models, in the order given, in one
// transaction of their (shared) connection. Returns the database's error
// when a change is rejected or the commit fails: then nothing of the
// transaction stays in the file, and each model shows the stored rows again
// with every change that was pending before the call still pending (none
// counts as done), so the user can correct it.
std::optional<QSqlError> Gravar(std::initializer_list<QSqlTableModel*> modelos);

// Takes back the pending deletions of the rows whose stored key columns
// hold `chave` (in the model's key order; a prefix of the key selects every
// row that starts with it).
void DesfazerExclusoes(QSqlTableModel& modelo, const QVariantList& chave);

}  // namespace arvent
