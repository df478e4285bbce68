#include "cli/lote.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <ostream>
#include <utility>

#include "cli/comandos.h"
#include "cli/internos.h"
#include "cli/saida.h"
#include "base/erro_arquivo.h"
#include "base/erros.h"
#include "base/numeros.h"
#include "reports/arquivos.h"

namespace arvent::cli {

namespace {

// A row longer than this is refused without being kept, so that a file with
// no line ends cannot take the memory.
constexpr size_t kLinhaMaxima = 65536;
// Output goes out in pieces of about this size.
constexpr size_t kDescarga = 65536;

bool Branco(char c) { return c == ' ' || c == '\t'; }

std::string_view Apara(std::string_view t) {
    while (!t.empty() && Branco(t.front())) t.remove_prefix(1);
    while (!t.empty() && Branco(t.back())) t.remove_suffix(1);
    return t;
}

enum class Lida { Fim, Linha, Longa };

// The next line of `f` into `b`, without its line end ("\n" or "\r\n").
Lida LeLinha(std::istream& f, std::vector<char>& b, std::string_view& linha) {
    f.getline(b.data(), static_cast<std::streamsize>(b.size()));
    const auto n = static_cast<size_t>(f.gcount());
    if (f.fail()) {
        if (f.eof()) return Lida::Fim;
        // Filled the buffer before a line end: skip the rest of the line.
        f.clear();
        f.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
        return Lida::Longa;
    }
    size_t tamanho = f.eof() ? n : n - 1;  // the "\n" is counted, not stored
    if (tamanho > 0 && b[tamanho - 1] == '\r') --tamanho;
    linha = std::string_view(b.data(), tamanho);
    return Lida::Linha;
}

// Splits `linha` at `sep` into the first cells of `celulas` (kept from row
// to row, so that their storage is reused) and returns how many. Blanks
// around a cell are dropped; a cell in double quotes may hold the separator
// (a decimal comma in a comma-separated file) and "" stands for a quote.
size_t Divide(std::string_view linha, char sep, std::vector<std::string>& celulas) {
    size_t n = 0, i = 0;
    for (;;) {
        if (n == celulas.size()) celulas.emplace_back();
        std::string& c = celulas[n++];
        c.clear();
        while (i < linha.size() && Branco(linha[i])) ++i;
        if (i < linha.size() && linha[i] == '"') {
            for (++i;; ++i) {
                if (i >= linha.size()) throw ErroUso("a quote is not closed");
                if (linha[i] == '"') {
                    if (i + 1 < linha.size() && linha[i + 1] == '"') {
                        ++i;
                    } else {
                        ++i;
                        break;
                    }
                }
                c += linha[i];
            }
            while (i < linha.size() && Branco(linha[i])) ++i;
            if (i < linha.size() && linha[i] != sep)
                throw ErroUso(std::string("text after a closing quote where '") + sep + "' was expected");
        } else {
            const size_t fim = std::min(linha.find(sep, i), linha.size());
            c.assign(Apara(linha.substr(i, fim - i)));
            i = fim;
        }
        if (i >= linha.size()) return n;
        ++i;
    }
}

// An error message as a CSV cell: quoted when it holds a comma or a quote.
void CampoCsv(std::string& saida, const std::string& texto) {
    if (texto.find_first_of(",\"") == std::string::npos) {
        saida += texto;
        return;
    }
    saida += '"';
    for (char c : texto) {
        if (c == '"') saida += '"';
        saida += c;
    }
    saida += '"';
}

std::string Minusculas(std::string_view t) {
    std::string r(t);
    for (char& c : r)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return r;
}

}  // namespace

bool OpcaoDoLote(std::string_view nome) {
    return nome == "lote" || nome == "modelo" || nome == "unidades" || nome == "xlsx";
}

int ExecutaLote(const Argumentos& a, const Lote& lote, std::ostream& saida) {
    if (a.json()) throw ErroUso("--lote writes CSV, or JSON Lines with --jsonl; --json is for one answer");
    if (a.Tem("xlsx")) throw ErroUso("--xlsx writes the workbook of one answer: it does not go with --lote");
    // What holds for every row is refused once, before any row.
    LeLocal(a);
    const bool jsonl = a.Marcado("jsonl");
    const std::string& arquivo = a.Texto("lote");
    const std::string nome = arquivo == "-" ? std::string("the standard input") : arquivo;

    std::vector<std::string> aceitas;  // the names a column may take
    for (std::string_view n : lote.nomes)
        if (!OpcaoDoLote(n)) aceitas.emplace_back(n);
    // The inputs first, the site last, as a header would read.
    std::stable_partition(aceitas.begin(), aceitas.end(),
                          [](const std::string& n) { return n != "alt" && n != "patm"; });

    std::string pendente;
    const auto descarrega = [&]() {
        saida.write(pendente.data(), static_cast<std::streamsize>(pendente.size()));
        if (!saida) throw ErroSaida();
        pendente.clear();
    };
    try {
        EntradaArquivo entrada(arquivo);
        if (entrada.Tipo() != TipoPasta::Outro)
            throw ErroUso(nome + " is a workbook: --lote reads CSV text (save the sheet as CSV)");
        std::istream& f = entrada.fluxo();
        std::vector<char> buffer(kLinhaMaxima + 1);
        std::string_view linha;

        Lida lida;
        do lida = LeLinha(f, buffer, linha);
        while (lida == Lida::Linha && Apara(linha).empty());
        if (lida == Lida::Fim)
            throw ErroUso(nome + " is empty: a batch starts with a header naming its columns, such as tbs,ur");
        if (lida == Lida::Longa) throw ErroUso("the header of " + nome + " is too long");
        if (linha.starts_with("\xEF\xBB\xBF")) linha.remove_prefix(3);  // a spreadsheet's byte-order mark
        // No option name holds either separator, so the header tells which.
        const char sep = linha.find(';') != std::string_view::npos ? ';' : ',';

        std::vector<std::string> celulas;
        std::vector<std::string> colunas;
        try {
            const size_t n = Divide(linha, sep, celulas);
            for (size_t j = 0; j < n; ++j) {
                std::string coluna = Minusculas(celulas[j]);
                std::string lista;
                for (const std::string& c : aceitas) lista += (lista.empty() ? "" : ", ") + c;
                if (coluna.empty())
                    throw ErroUso("column " + std::to_string(j + 1) + " has no name (the columns are named by " +
                                  lista + ")");
                if (std::find(aceitas.begin(), aceitas.end(), coluna) == aceitas.end())
                    throw ErroUso("column " + Citacao(celulas[j], '\'') + " is none of " + lista);
                if (std::find(colunas.begin(), colunas.end(), coluna) != colunas.end())
                    throw ErroUso("column " + Citacao(coluna, '\'') + " is named twice");
                colunas.push_back(std::move(coluna));
            }
        } catch (const ErroUso& e) {
            throw ErroUso("the header of " + nome + ": " + e.what());
        }
        const auto indice = [&colunas](std::string_view c) -> std::optional<size_t> {
            const auto it = std::find(colunas.begin(), colunas.end(), c);
            if (it == colunas.end()) return std::nullopt;
            return static_cast<size_t>(it - colunas.begin());
        };
        const std::optional<size_t> colunaAlt = indice("alt"), colunaPatm = indice("patm");
        // A site no row replaces is the batch's: a bad one ends it at once.
        if (!colunaAlt && !colunaPatm) {
            LeLocal(a).Pressao();
            NotaDoLocal();
        }

        // The command line's options, for every row; with the column that
        // may replace each.
        struct Fixa {
            std::string opcao;  // "--name=value"
            std::optional<size_t> coluna;
            bool local;  // alt or patm: a row's own site replaces it
        };
        std::vector<Fixa> fixas;
        for (std::string_view n : lote.nomes)
            if (n != "lote" && n != "xlsx" && a.Tem(n))
                fixas.push_back({"--" + std::string(n) + "=" + a.Texto(n), indice(n), n == "alt" || n == "patm"});

        if (!jsonl) {
            for (const std::string& c : lote.chaves) pendente += c + ",";
            pendente += "erro\n";
        }

        std::vector<std::string> opcoes;
        std::string resposta;
        bool recusou = false;
        std::optional<std::string> nota;  // the site's note of the first row computed
        for (;;) {
            lida = LeLinha(f, buffer, linha);
            if (lida == Lida::Fim) break;
            if (lida == Lida::Linha && Apara(linha).empty()) continue;
            std::optional<std::string> erro;
            resposta.clear();
            try {
                if (lida == Lida::Longa)
                    throw ErroUso("the row is longer than " + std::to_string(kLinhaMaxima) + " bytes");
                const size_t n = Divide(linha, sep, celulas);
                if (n != colunas.size())
                    throw ErroUso("the row has " + std::to_string(n) + " cells where the header has " +
                                  std::to_string(colunas.size()));
                // An empty cell leaves its option out of the row.
                size_t k = 0;
                const auto opcao = [&opcoes, &k]() -> std::string& {
                    if (k == opcoes.size()) opcoes.emplace_back();
                    return opcoes[k++];
                };
                for (size_t j = 0; j < n; ++j) {
                    if (celulas[j].empty()) continue;
                    std::string& o = opcao();
                    o.assign("--").append(colunas[j]).append("=").append(celulas[j]);
                }
                const bool localNaLinha = (colunaAlt && !celulas[*colunaAlt].empty()) ||
                                          (colunaPatm && !celulas[*colunaPatm].empty());
                for (const Fixa& x : fixas) {
                    if ((x.coluna && !celulas[*x.coluna].empty()) || (x.local && localNaLinha)) continue;
                    opcao() = x.opcao;
                }
                lote.calcula(std::span<const std::string>(opcoes.data(), k), jsonl, resposta);
            } catch (const ErroUso& e) {
                erro = e.what();
            } catch (const ErroAritmetico& e) {
                erro = e.what();
            }
            // As after one command, a refused row leaves no note.
            if (auto n = NotaDoLocal(); n && !erro && !nota) nota = std::move(n);
            if (!erro) {
                pendente += resposta;
                if (!jsonl) pendente += ",\n";
            } else {
                recusou = true;
                if (jsonl) {
                    EscritorJson j(true);
                    j.AbreObjeto();
                    j.Chave("erro");
                    j.Texto(UmaLinha(*erro));
                    j.FechaObjeto();
                    pendente += j.Resultado();
                } else {
                    pendente.append(lote.chaves.size(), ',');
                    CampoCsv(pendente, UmaLinha(*erro));
                    pendente += '\n';
                }
            }
            if (pendente.size() >= kDescarga) descarrega();
        }
        descarrega();
        DeixaNotaDoLocal(std::move(nota));
        return recusou ? kSaidaCalculo : kSaidaOk;
    } catch (const ErroArquivo& e) {
        // A read fault: the rows before it are out.
        descarrega();
        throw ErroUso(e.what());
    }
}

}  // namespace arvent::cli
