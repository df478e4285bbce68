/*
 * Edits the equation text token by token, finds the product row for a choice, and stores the
 * pending edits of several table models as one unit. Gravar joins the parts: Pendentes copies each
 * model's edits, submitAll writes them inside one transaction, and on failure Repor rereads the
 * stored rows and lays the copies over them. Rows are found again by stored key values, not by row
 * number, because a reselect can renumber them. The models must share one connection, since the
 * transaction is opened on the first one's.
 */
#include "equilibrium/registro.h"

#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlIndex>
#include <QSqlRecord>
#include <QSqlTableModel>
#include <vector>

#include "common/banco.h"
#include "equilibrium/evaluator/avaliador.h"

namespace arvent {

QString RemoveUltimo(const QString& texto) {
    if (texto.size() <= kPrefixoEquacao.size() || !texto.startsWith(kPrefixoEquacao)) return texto;
    // "log10" first: it is the one name that ends in a digit.
    for (const QString& nome : {QStringLiteral("log10"), QStringLiteral("exp"),
                                QStringLiteral("Raiz"), QStringLiteral("Ln")})
        if (texto.endsWith(nome) && texto.size() - nome.size() >= kPrefixoEquacao.size())
            return texto.left(texto.size() - nome.size());
    qsizetype fim = texto.size();
    while (fim > kPrefixoEquacao.size() && texto.at(fim - 1).isDigit()) --fim;
    // A digit run goes whole only when a C stands before it: "URE = C12" becomes "URE = ", while
    // "URE = 2*30" loses one character and becomes "URE = 2*3".
    if (fim < texto.size() && fim > kPrefixoEquacao.size() && texto.at(fim - 1) == QLatin1Char('C'))
        return texto.left(fim - 1);
    return texto.left(texto.size() - 1);
}

int ProximoParametro(const QString& texto) {
    static const QRegularExpression parametro(QStringLiteral("C(\\d+)"));
    // Starting at 0 makes a text without parameters yield 1; "C1*U+C3" yields 4, the gap at 2 left
    // unused.
    int maior = 0;
    for (const auto& m : parametro.globalMatch(texto))
        maior = std::max(maior, m.captured(1).toInt());
    return maior + 1;
}

QString SubstituiParametros(QString equacao, const QStringList& valores) {
    std::vector<std::string> v;
    v.reserve(static_cast<size_t>(valores.size()));
    for (const QString& valor : valores) v.push_back(valor.toStdString());
    return QString::fromStdString(SubstituiParametros(equacao.toStdString(), v));
}

void BuscarTudo(QSqlTableModel& m) {
    while (m.canFetchMore()) m.fetchMore();
}

QVariant Campo(const QSqlTableModel& m, int linha, const QString& coluna) {
    return m.data(m.index(linha, m.fieldIndex(coluna)), Qt::EditRole);
}

QVariant ValorGravado(const QSqlTableModel& m, int r, int c) {
    // The qualified call skips QSqlTableModel's override, which would return a pending edit in
    // place of the stored value.
    return m.QSqlQueryModel::data(m.index(r, c), Qt::EditRole);
}

int LocalizaProduto(QSqlTableModel& TProduto, const QString& equacao, const QString& produto) {
    BuscarTudo(TProduto);
    const auto nome = [&](int r) {
        return Campo(TProduto, r, QStringLiteral("Produto")).toString();
    };
    const int n = TProduto.rowCount();
    // Three separate passes let a stricter match further down win over a looser one above it: with
    // rows "Milho 2" and "Milho", asking for "Milho" under an equation neither has gives the
    // second row.
    for (int r = 0; r < n; ++r)
        if (nome(r) == produto &&
            Campo(TProduto, r, QStringLiteral("Equacao")).toString() == equacao)
            return r;
    for (int r = 0; r < n; ++r)
        if (nome(r) == produto) return r;
    for (int r = 0; r < n; ++r)
        if (nome(r).startsWith(produto)) return r;
    return -1;
}

// QSqlTableModel marks its pending insertions "*" and deletions "!" in the
// vertical header; it has no other public way to tell them apart.
namespace {

enum class Operacao { Nenhuma, Inclusao, Alteracao, Exclusao };

Operacao OperacaoDaLinha(const QSqlTableModel& m, int r) {
    const QString marca = m.headerData(r, Qt::Vertical, Qt::DisplayRole).toString();
    // The marks are tested before isDirty, because the cells of an inserted row count as dirty too
    // and the row would pass for an alteration.
    if (marca == QLatin1String("*")) return Operacao::Inclusao;
    if (marca == QLatin1String("!")) return Operacao::Exclusao;
    for (int c = 0; c < m.columnCount(); ++c)
        if (m.isDirty(m.index(r, c))) return Operacao::Alteracao;
    return Operacao::Nenhuma;
}

// One row's pending change, copied out of the model because select() discards unsubmitted edits.
struct Pendente {
    Operacao op;
    QVariantList chave;        // stored key values of the row (alterations, deletions)
    QSqlRecord valores;        // values as the model shows them
    std::vector<int> colunas;  // changed columns (alterations)
};

std::vector<int> ColunasChave(const QSqlTableModel& m) {
    std::vector<int> r;
    const QSqlIndex pk = m.primaryKey();
    for (int i = 0; i < pk.count(); ++i) r.push_back(m.fieldIndex(pk.fieldName(i)));
    return r;
}

std::vector<Pendente> Pendentes(QSqlTableModel& m) {
    BuscarTudo(m);
    std::vector<Pendente> lista;
    const std::vector<int> chave = ColunasChave(m);
    for (int r = 0; r < m.rowCount(); ++r) {
        const Operacao op = OperacaoDaLinha(m, r);
        if (op == Operacao::Nenhuma) continue;
        Pendente p{op, {}, m.record(r), {}};
        // The key comes from the stored values, since the edit may have changed a key column
        // itself; an insertion has no stored row to find again.
        if (op != Operacao::Inclusao)
            for (int c : chave) p.chave << ValorGravado(m, r, c);
        if (op == Operacao::Alteracao)
            for (int c = 0; c < m.columnCount(); ++c)
                if (m.isDirty(m.index(r, c))) p.colunas.push_back(c);
        lista.push_back(std::move(p));
    }
    return lista;
}

// After a rollback: the stored rows again, with the changes that were
// pending laid over them once more.
void Repor(QSqlTableModel& m, const std::vector<Pendente>& lista) {
    m.select();
    BuscarTudo(m);
    const std::vector<int> chave = ColunasChave(m);
    // Counted before any insertion is put back: insertRecord(-1) appends, so the search below
    // stays within the stored rows.
    const int gravadas = m.rowCount();
    const auto linha = [&](const QVariantList& valores) {
        for (int r = 0; r < gravadas; ++r) {
            bool igual = true;
            for (size_t i = 0; i < chave.size() && igual; ++i)
                igual = ValorGravado(m, r, chave[i]) == valores.at(static_cast<qsizetype>(i));
            if (igual) return r;
        }
        return -1;
    };
    for (const Pendente& p : lista) {
        if (p.op == Operacao::Inclusao) {
            m.insertRecord(-1, p.valores);
            continue;
        }
        const int r = linha(p.chave);
        if (r < 0) continue;  // the row is not in the file: nothing to change or delete
        if (p.op == Operacao::Exclusao) {
            m.removeRow(r);
        } else {
            for (int c : p.colunas) m.setData(m.index(r, c), p.valores.value(c));
        }
    }
}

}  // namespace

bool InclusaoPendente(const QSqlTableModel& modelo, int linha) {
    return OperacaoDaLinha(modelo, linha) == Operacao::Inclusao;
}

bool ExclusaoPendente(const QSqlTableModel& modelo, int linha) {
    return OperacaoDaLinha(modelo, linha) == Operacao::Exclusao;
}

int LinhaPendente(const QSqlTableModel& modelo) {
    for (int r = modelo.rowCount() - 1; r >= 0; --r)
        if (InclusaoPendente(modelo, r)) return r;
    return -1;
}

void DesfazerExclusoes(QSqlTableModel& m, const QVariantList& chave) {
    const std::vector<int> colunas = ColunasChave(m);
    for (int r = m.rowCount() - 1; r >= 0; --r) {
        if (OperacaoDaLinha(m, r) != Operacao::Exclusao) continue;
        bool igual = true;
        // Compares as many columns as the shorter list has: one value against a two-column key
        // takes back each deletion sharing that first value, and an empty list takes back all of
        // them.
        for (qsizetype i = 0; i < chave.size() && i < static_cast<qsizetype>(colunas.size()) && igual; ++i)
            igual = ValorGravado(m, r, colunas[static_cast<size_t>(i)]) == chave.at(i);
        if (igual) m.revertRow(r);
    }
}

std::optional<QSqlError> Gravar(std::initializer_list<QSqlTableModel*> modelos) {
    if (modelos.size() == 0) return std::nullopt;
    QSqlDatabase db = (*modelos.begin())->database();
    std::vector<std::vector<Pendente>> antes;
    // Copied before anything is submitted: a successful submitAll clears its model's pending
    // edits, and a later model's failure rolls that work back too.
    for (QSqlTableModel* m : modelos) antes.push_back(Pendentes(*m));
    if (!db.transaction()) return db.lastError();
    std::optional<QSqlError> erro;
    for (QSqlTableModel* m : modelos) {
        if (!m->submitAll()) {
            erro = m->lastError();
            break;
        }
    }
    // A failed commit takes this branch even when the database is busy, and so goes on to Repor:
    // by now the models have submitted their edits and no longer hold them.
    if (!erro && !db.commit()) {
        erro = db.lastError();
    } else if (erro && BancoOcupado(*erro)) {
        // Held by another program from before our first write: nothing was
        // submitted, and the stored rows could not be read again anyway.
        db.rollback();
        return erro;
    }
    if (!erro) return std::nullopt;
    // Must come before Repor, whose select() would otherwise read the transaction's own
    // uncommitted rows.
    db.rollback();
    size_t i = 0;
    for (QSqlTableModel* m : modelos) Repor(*m, antes[i++]);
    return erro;
}

}  // namespace arvent
