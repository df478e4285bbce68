// The .xls path: the workbook read by the arvent-xls helper (posix_spawn, a
// pipe, a deadline), its cells held here, and its result written with
// libxlsxwriter as a new .xlsx.
#include "workbook/leituras_xls.h"

#include <fcntl.h>
#include <limits.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>
#include <xlsxwriter.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <list>
#include <map>
#include <optional>

#include "reports/arquivos.h"
#include "workbook/celulas.h"
#include "base/erro_arquivo.h"
#include "reports/erro_leitura.h"
#include "workbook/pacote_xlsx.h"
#include "workbook/protocolo_xls.h"

extern char** environ;

namespace arvent::pasta {

namespace {

using namespace xls;

// ConverteXls copies the helper's bits into naoCopiado unchanged, so each pair of constants has to
// keep one value.
static_assert(kFaltaComentarios == kXlsSemComentarios && kFaltaGraficos == kXlsSemGraficos &&
              kFaltaDesenhos == kXlsSemDesenhos && kFaltaNomes == kXlsSemNomes && kFaltaEstilos == kXlsSemEstilos &&
              kFaltaFormulas == kXlsSemFormulas && kFaltaLigacoes == kXlsSemLigacoes);

struct CelulaXls {
    unsigned linha, coluna;  // from 0
    char tipo;               // kTipo…
    unsigned formato = 0;    // number format index
    std::string valor;
};

// Columns primeira to ultima, both included and from 0, share one width in 1/256 of a character;
// oculta other than 0 hides them.
struct ColunaXls {
    unsigned primeira, ultima, largura, oculta;
};
struct MesclaXls {
    unsigned linha1, linha2, coluna1, coluna2;
};

struct PlanilhaXls {
    std::optional<std::string> nome;
    bool legivel = false;
    unsigned linhas = 0, colunas = 0;
    std::vector<ColunaXls> larguras;
    std::vector<MesclaXls> mesclas;
    std::vector<CelulaXls> celulas;  // row by row, as the helper writes them
};

struct PastaXls {
    std::map<unsigned, std::string> formatos;
    std::vector<PlanilhaXls> planilhas;
    unsigned falta = 0;
};

// ---- the helper process ----

// arvent-xls beside the running program: the installed folder, or the build
// folder, which holds every program and test.
std::string CaminhoLeitor() {
    char b[PATH_MAX];
    // readlink writes no terminating zero, so its count sets the length. On failure the path stays
    // empty and the helper is looked for in the current folder.
    const ssize_t n = ::readlink("/proc/self/exe", b, sizeof b - 1);
    std::string proprio = n > 0 ? std::string(b, static_cast<size_t>(n)) : std::string();
    const size_t barra = proprio.rfind('/');
    return (barra == std::string::npos ? std::string(".") : proprio.substr(0, barra)) + "/" + kLeitorXls;
}

// Milliseconds of a clock that setting the system time does not move; the deadlines given to Le
// and Espera are instants on it.
long long Agora() {
    timespec t{};
    ::clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<long long>(t.tv_sec) * 1000 + t.tv_nsec / 1'000'000;
}

// Owns the child process and the reading end of its output. Le comes first, then Espera: a child
// blocked on a full pipe would not exit before its output is drained. If a caller throws in
// between, the destructor ends the child, so no process is left behind.
class Processo {
public:
    Processo(const std::string& programa, const std::string& arquivo) {
        int tubo[2];
        if (::pipe2(tubo, O_CLOEXEC) != 0)
            throw ErroArquivo(FalhaArquivo::Leitura, arquivo, "Cannot read " + arquivo + ": " + TextoErro(errno));
        saida_ = tubo[0];
        posix_spawn_file_actions_t acoes;
        posix_spawn_file_actions_init(&acoes);
        posix_spawn_file_actions_addopen(&acoes, 0, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_adddup2(&acoes, tubo[1], 1);
        // A crash report of FreeXL is no message for the user: the damaged
        // file is reported once, by the program.
        posix_spawn_file_actions_addopen(&acoes, 2, "/dev/null", O_WRONLY, 0);
        std::string a0 = programa, a1 = arquivo;
        char* argv[] = {a0.data(), a1.data(), nullptr};
        // posix_spawn returns the error number itself instead of setting errno, so e is what
        // TextoErro gets.
        const int e = ::posix_spawn(&pid_, programa.c_str(), &acoes, nullptr, argv, environ);
        // The parent's copy of the writing end is closed right after; while it stayed open, Le
        // would wait for an end of output that never comes.
        posix_spawn_file_actions_destroy(&acoes);
        ::close(tubo[1]);
        if (e != 0) {
            pid_ = -1;
            throw ErroLeitura(FalhaLeitura::LeitorXlsAusente,
                              "Cannot read " + arquivo + ": its reader " + programa + " cannot be started (" +
                                  TextoErro(e) + "); reinstall Arvent",
                              {arquivo, programa});
        }
    }
    ~Processo() {
        if (saida_ >= 0) ::close(saida_);
        // pid_ is above 0 only while the child has not been collected. Killing and waiting leaves
        // no zombie, and skipping a collected child avoids signalling a process that has since
        // been given the same number.
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            int estado;
            while (::waitpid(pid_, &estado, 0) < 0 && errno == EINTR) {}
        }
    }
    Processo(const Processo&) = delete;
    Processo& operator=(const Processo&) = delete;

    // Everything the process writes until it closes its output; false when
    // it goes past `limite` ms from now or `maximo` bytes.
    bool Le(std::string& dados, long long limite, size_t maximo) {
        char bloco[65536];
        for (;;) {
            // limite is an instant of Agora(), not a length of time. Each poll waits at most one
            // second and the time left is worked out again on the next turn, so a child that keeps
            // writing without end is still stopped.
            const long long resta = limite - Agora();
            if (resta <= 0) return false;
            pollfd p{saida_, POLLIN, 0};
            const int r = ::poll(&p, 1, static_cast<int>(std::min<long long>(resta, 1000)));
            if (r < 0 && errno != EINTR) return false;
            if (r <= 0) continue;
            const ssize_t n = ::read(saida_, bloco, sizeof bloco);
            if (n < 0 && errno == EINTR) continue;
            // Zero bytes is the end of the output, the one way to succeed; a negative count is a
            // failed read.
            if (n <= 0) return n == 0;
            if (dados.size() + static_cast<size_t>(n) > maximo) return false;
            dados.append(bloco, static_cast<size_t>(n));
        }
    }

    // The exit status, waited for until `limite`; nothing when it is not
    // over by then (the process is then killed).
    std::optional<int> Espera(long long limite) {
        int estado = 0;
        for (;;) {
            // Asks without blocking, about once a millisecond. The status is asked for before the
            // clock is read, so a child that has already ended is collected even when the deadline
            // has passed.
            const pid_t r = ::waitpid(pid_, &estado, WNOHANG);
            if (r == pid_) {
                // Collected: the destructor must not kill or wait for this number any more.
                pid_ = -1;
                return estado;
            }
            if ((r < 0 && errno != EINTR) || Agora() >= limite) return std::nullopt;
            ::usleep(1000);
        }
    }

private:
    pid_t pid_ = -1;
    int saida_ = -1;
};

// ---- the helper's output ----

class Leitor {
public:
    // Reads from the front of a text it does not own, which must outlive it. Palavra, Numero and
    // Caractere take off what they matched and leave the rest untouched when they fail; Texto may
    // have used up its length by then.
    explicit Leitor(std::string_view s) : s_(s) {}
    bool Palavra(std::string_view p) {
        if (s_.substr(0, p.size()) != p) return false;
        s_.remove_prefix(p.size());
        return true;
    }
    template <class N>
    bool Numero(N& n) {
        // from_chars skips no spaces, takes no '+', and refuses a number too large for N or, for
        // an unsigned N, a minus sign. That makes "l -1" an error rather than a huge column.
        const auto r = std::from_chars(s_.data(), s_.data() + s_.size(), n);
        if (r.ec != std::errc()) return false;
        s_.remove_prefix(static_cast<size_t>(r.ptr - s_.data()));
        return true;
    }
    bool Caractere(char& c) {
        if (s_.empty()) return false;
        c = s_[0];
        s_.remove_prefix(1);
        return true;
    }
    // "BYTES\nTEXT\n"; BYTES -1 → nothing.
    bool Texto(std::optional<std::string>& t) {
        long long n = 0;
        if (!Numero(n) || !Palavra("\n")) return false;
        if (n < 0) {
            t.reset();
            return n == -1;
        }
        // The count, not the line break, ends the text, so it may hold line breaks itself. With
        // "3\nabc\n" four characters are left after the count's line; 3 is below 4 and character 3
        // is the closing line break. A count equal to what is left has no room for that break.
        if (static_cast<unsigned long long>(n) >= s_.size() || s_[static_cast<size_t>(n)] != '\n') return false;
        t = std::string(s_.substr(0, static_cast<size_t>(n)));
        s_.remove_prefix(static_cast<size_t>(n) + 1);
        return true;
    }
    bool Fim() const { return s_.empty(); }

private:
    std::string_view s_;
};

// Accepts one exact order: the header, the formats, the number of sheets, then for each sheet its
// widths, merges and cells, and last falta and fim. Each loop runs while the next line has its
// prefix, so a line out of place stops the loop and fails the test after it. Nothing partial is
// returned.
std::optional<PastaXls> Interpreta(std::string_view dados) {
    Leitor l(dados);
    unsigned n = 0;
    PastaXls pasta;
    if (!l.Palavra(kCabecalhoXls) || !l.Palavra("\n")) return std::nullopt;
    while (l.Palavra("formato ")) {
        unsigned indice = 0;
        std::optional<std::string> texto;
        if (!l.Numero(indice) || !l.Palavra(" ") || !l.Texto(texto) || !texto) return std::nullopt;
        pasta.formatos[indice] = std::move(*texto);
    }
    if (!l.Palavra("planilhas ") || !l.Numero(n) || !l.Palavra("\n")) return std::nullopt;
    std::vector<PlanilhaXls>& r = pasta.planilhas;
    for (unsigned i = 0; i < n; ++i) {
        PlanilhaXls p;
        int legivel = 0;
        if (!l.Palavra("planilha ") || !l.Numero(legivel) || !l.Palavra(" ") || !l.Numero(p.linhas) ||
            !l.Palavra(" ") || !l.Numero(p.colunas) || !l.Palavra(" ") || !l.Texto(p.nome))
            return std::nullopt;
        p.legivel = legivel == 1;
        while (l.Palavra("l ")) {
            // For example "l 0 2 2560 0": columns A to C, 2560 / 256 = 10 characters wide, shown.
            ColunaXls c{};
            if (!l.Numero(c.primeira) || !l.Palavra(" ") || !l.Numero(c.ultima) || !l.Palavra(" ") ||
                !l.Numero(c.largura) || !l.Palavra(" ") || !l.Numero(c.oculta) || !l.Palavra("\n"))
                return std::nullopt;
            p.larguras.push_back(c);
        }
        while (l.Palavra("m ")) {
            MesclaXls m{};
            if (!l.Numero(m.linha1) || !l.Palavra(" ") || !l.Numero(m.linha2) || !l.Palavra(" ") ||
                !l.Numero(m.coluna1) || !l.Palavra(" ") || !l.Numero(m.coluna2) || !l.Palavra("\n"))
                return std::nullopt;
            p.mesclas.push_back(m);
        }
        while (l.Palavra("c ")) {
            CelulaXls c{};
            std::optional<std::string> valor;
            if (!l.Numero(c.linha) || !l.Palavra(" ") || !l.Numero(c.coluna) || !l.Palavra(" ") ||
                !l.Caractere(c.tipo) || !l.Palavra(" ") || !l.Numero(c.formato) || !l.Palavra(" ") ||
                !l.Texto(valor) || !valor)
                return std::nullopt;
            c.valor = std::move(*valor);
            p.celulas.push_back(std::move(c));
        }
        r.push_back(std::move(p));
    }
    // The closing fim with nothing after it shows that the output was not cut short.
    if (!l.Palavra("falta ") || !l.Numero(pasta.falta) || !l.Palavra("\nfim\n") || !l.Fim()) return std::nullopt;
    return pasta;
}

ErroLeitura EstruturaDanificada(const std::string& arquivo) {
    return ErroLeitura(FalhaLeitura::XlsEstrutura,
                       arquivo + " is not a valid .xls workbook: the file is cut short or its internal "
                                 "structure is damaged",
                       {arquivo});
}

// What FreeXL's refusal means to the user.
ErroLeitura RecusaFreeXL(const std::string& arquivo, int codigo) {
    // -20 and -21 are the encoding refusals and -7 to -13 the structural ones; other codes, -14
    // for example, fall to the general message about damaged contents.
    if (codigo == -20 || codigo == -21)
        return ErroLeitura(FalhaLeitura::XlsCodificacao,
                           arquivo + " cannot be read: its texts are in a character encoding the .xls reader "
                                     "does not know; save it again as .xlsx in a spreadsheet program",
                           {arquivo});
    if (codigo <= -7 && codigo >= -13) return EstruturaDanificada(arquivo);
    return ErroLeitura(FalhaLeitura::XlsRegistros,
                       arquivo + " is not a valid .xls workbook: its contents are damaged", {arquivo});
}

// Every sheet of the .xls, as the helper read it. A helper that dies (a
// crash, the memory limit), fails, or does not end in time means a damaged
// file.
PastaXls LePastaXls(const std::string& arquivo) {
    const std::string leitor = CaminhoLeitor();
    // Checked beforehand so that a missing helper gets its own message, apart from one that is
    // there but cannot be started.
    if (::access(leitor.c_str(), X_OK) != 0)
        throw ErroLeitura(FalhaLeitura::LeitorXlsAusente,
                          "Cannot read " + arquivo + ": the .xls reader " + leitor + " is missing (" +
                              TextoErro(errno) + "); reinstall Arvent",
                          {arquivo, leitor});
    // One deadline for both steps: what reading uses up is no longer there for waiting.
    const long long limite = Agora() + kEsperaXlsMs;
    Processo p(leitor, arquivo);
    std::string dados;
    const bool lido = p.Le(dados, limite, kSaidaMaximaXls);
    // After a failed read no status is waited for; the empty estado leads to a throw, and p then
    // kills the helper on its way out.
    const std::optional<int> estado = lido ? p.Espera(limite) : std::nullopt;
    if (!estado) {
        if (dados.size() >= kSaidaMaximaXls)
            throw ErroArquivo(FalhaArquivo::Conteudo, arquivo,
                              arquivo + " is not a valid .xls workbook (it holds more than any workbook of readings)");
        throw ErroArquivo(FalhaArquivo::Conteudo, arquivo, arquivo + " is not a valid .xls workbook (reading it does not end)");
    }
    // Death by a signal skips the switch and ends at the general message below, as do an
    // unreadable output and an unknown exit code.
    if (WIFEXITED(*estado)) {
        switch (WEXITSTATUS(*estado)) {
            case kXlsLida:
                if (auto r = Interpreta(dados)) return std::move(*r);
                break;
            case kXlsNaoEncontrada: throw ErroArquivo(FalhaArquivo::Leitura, arquivo, "Cannot open " + arquivo);
            case kXlsDiretorio:
                throw ErroArquivo(FalhaArquivo::Conteudo, arquivo,
                                  arquivo + " is not a valid .xls workbook (its directory is damaged)");
            case kXlsRecusada: {
                Leitor l(dados);
                int codigo = 0;
                if (l.Palavra("recusa ") && l.Numero(codigo)) throw RecusaFreeXL(arquivo, codigo);
                break;
            }
            case kXlsCifrada:
                throw ErroLeitura(FalhaLeitura::XlsCifrada,
                                  arquivo + " is encrypted (protected by a password to open it), and cannot be "
                                            "read; remove the password in a spreadsheet program and convert it again",
                                  {arquivo});
            case kXlsTextoLongo: {
                Leitor l(dados);
                int planilha = -1;
                unsigned linha = 0, coluna = 0;
                std::string onde = "?", celula = "?";
                // Positions in the output count from 0 and the message from 1: "texto 0 4 2" is
                // worksheet 1 and Ref(3, 5), column 3 of row 5. An output that cannot be read
                // whole leaves both as "?".
                if (l.Palavra("texto ") && l.Numero(planilha) && l.Palavra(" ") && l.Numero(linha) &&
                    l.Palavra(" ") && l.Numero(coluna) && planilha >= 0) {
                    onde = std::to_string(planilha + 1);
                    celula = Ref(static_cast<int>(coluna) + 1, static_cast<int>(linha) + 1);
                }
                throw ErroLeitura(FalhaLeitura::XlsTextoLongo,
                                  arquivo + ": worksheet " + onde + ", cell " + celula +
                                      " holds a text too long for the .xls reader (more than about 16 000 "
                                      "characters); shorten it, or save the workbook as .xlsx and convert that",
                                  {arquivo, onde, celula});
            }
            case kXlsEstrutura: throw EstruturaDanificada(arquivo);
            case kXlsDanificada:
                throw ErroLeitura(FalhaLeitura::XlsRegistros,
                                  arquivo + " is not a valid .xls workbook: its contents are damaged", {arquivo});
            default: break;
        }
    }
    throw ErroArquivo(FalhaArquivo::Conteudo, arquivo, arquivo + " is not a valid .xls workbook (it is damaged)");
}

// The workbook as the conversion reads it: sheets selected one at a time.
class Xls {
public:
    explicit Xls(const std::string& arquivo) : arquivo_(arquivo), pasta_(LePastaXls(arquivo)) {}

    unsigned Planilhas() const { return static_cast<unsigned>(planilhas_.size()); }
    std::string Nome(unsigned i) const {
        return planilhas_[i].nome ? *planilhas_[i].nome : "Sheet" + std::to_string(i + 1);
    }
    // Selects sheet `i`; returns its rows and columns.
    std::pair<unsigned, unsigned> Seleciona(unsigned i) {
        // Has to be called before Celula, Celulas or Selecionada, which follow atual_ without a
        // test. i must be below Planilhas(). A sheet the helper could not read is reported only
        // when it is chosen, so LeXls is not stopped by a bad second sheet.
        if (!planilhas_[i].legivel)
            throw ErroArquivo(FalhaArquivo::Conteudo, arquivo_,
                              arquivo_ + ": worksheet " + std::to_string(i + 1) + " cannot be read");
        atual_ = &planilhas_[i];
        return {atual_->linhas, atual_->colunas};
    }
    // Cell of the selected sheet, from 0; nothing when it is empty.
    const CelulaXls* Celula(unsigned linha, unsigned coluna) const {
        // A binary search, which relies on the helper's order, by row and then by column. The
        // pointer is into the sheet's own vector and lasts as long as this Xls.
        const auto& c = atual_->celulas;
        const auto it = std::lower_bound(c.begin(), c.end(), std::pair{linha, coluna}, [](const CelulaXls& a, auto b) {
            return std::pair{a.linha, a.coluna} < b;
        });
        return it != c.end() && it->linha == linha && it->coluna == coluna ? &*it : nullptr;
    }
    // The cells of the selected sheet that are not empty, row by row.
    const std::vector<CelulaXls>& Celulas() const { return atual_->celulas; }
    const PlanilhaXls& Selecionada() const { return *atual_; }
    const std::map<unsigned, std::string>& Formatos() const { return pasta_.formatos; }
    unsigned Falta() const { return pasta_.falta; }

private:
    std::string arquivo_;
    PastaXls pasta_;
    // Bound to this object's own pasta_, so it is declared after it; in a copy it would still
    // refer to the sheets of the first object.
    std::vector<PlanilhaXls>& planilhas_ = pasta_.planilhas;
    const PlanilhaXls* atual_ = nullptr;
};

Valor ValorXls(const CelulaXls* c) {
    Valor v;
    if (!c) return v;
    if (c->tipo == kTipoFormulaSemValor) {
        v.formulaSemValor = true;
        return v;
    }
    v.formula = c->tipo == kTipoFormula || c->tipo == kTipoFormulaTexto || c->tipo == kTipoFormulaBooleano ||
                c->tipo == kTipoFormulaErro;
    v.texto = c->valor;
    // Dates, texts, booleans and errors keep just their text. Text that is not a number leaves
    // numero as Valor starts it.
    if (c->tipo == kTipoInteiro || c->tipo == kTipoReal || c->tipo == kTipoFormula || c->tipo == kTipoNaoFinito) {
        double d = 0;
        if (std::from_chars(c->valor.data(), c->valor.data() + c->valor.size(), d).ec == std::errc()) v.numero = d;
    }
    return v;
}

// ---- the new .xlsx ----

class Formatos {
public:
    Formatos(lxw_workbook* wb, const std::map<unsigned, std::string>& textos) : wb_(wb), textos_(textos) {}
    lxw_format* De(const char* mascara) {
        // A format is added to the workbook once for each mask and shared by the cells that use
        // it. The workbook owns it, so nothing is freed here.
        auto& f = f_[mascara];
        if (!f) {
            f = workbook_add_format(wb_);
            format_set_num_format(f, mascara);
        }
        return f;
    }
    // The .xls number format `indice`: its own text, or a built-in one.
    lxw_format* DoIndice(unsigned indice) {
        const auto t = textos_.find(indice);
        // The file's own text wins over the built-in meaning of the number. A null format is
        // libxlsxwriter's default, which is General.
        if (t != textos_.end()) return t->second.empty() || t->second == "General" ? nullptr : De(t->second.c_str());
        // Numbers from 164 on belong to the file's own formats and mean nothing without a text.
        // Stopping there also keeps the index within uint8_t.
        if (indice == 0 || indice >= 164) return nullptr;
        auto& f = indices_[indice];
        if (!f) {
            f = workbook_add_format(wb_);
            format_set_num_format_index(f, static_cast<uint8_t>(indice));
        }
        return f;
    }

private:
    lxw_workbook* wb_;
    const std::map<unsigned, std::string>& textos_;
    std::map<std::string, lxw_format*> f_;
    std::map<unsigned, lxw_format*> indices_;
};

void Verifica(lxw_error e, const std::string& destino) {
    if (e != LXW_NO_ERROR)
        throw ErroArquivo(FalhaArquivo::Escrita, destino, "Cannot write " + destino + ": " + lxw_strerror(e));
}

// A date or time cell as FreeXL gives it ("YYYY-MM-DD", "YYYY-MM-DD HH:MM:SS"
// or "HH:MM:SS") written as the same date or time.
lxw_error EscreveData(lxw_worksheet* ws, lxw_row_t r, lxw_col_t c, const CelulaXls& v, Formatos& f) {
    const char* t = v.valor.c_str();
    // The number of fields read decides the case. In a kTipoDataHora cell, "2024-03-05 14:30:00"
    // gives all six and is written as date and time; a text that fits no shape stays a text. The
    // cell's own format is not used.
    lxw_datetime d{};
    double s = 0;
    if (v.tipo == kTipoHora && std::sscanf(t, "%d:%d:%lf", &d.hour, &d.min, &s) == 3) {
        d.sec = s;
        return worksheet_write_datetime(ws, r, c, &d, f.De("hh:mm:ss"));
    }
    if (v.tipo == kTipoData && std::sscanf(t, "%d-%d-%d", &d.year, &d.month, &d.day) == 3)
        return worksheet_write_datetime(ws, r, c, &d, f.De("yyyy-mm-dd"));
    if (std::sscanf(t, "%d-%d-%d %d:%d:%lf", &d.year, &d.month, &d.day, &d.hour, &d.min, &s) == 6) {
        d.sec = s;
        return worksheet_write_datetime(ws, r, c, &d, f.De("yyyy-mm-dd hh:mm:ss"));
    }
    return worksheet_write_string(ws, r, c, t, nullptr);
}

// An error value, as a formula of that error alone with the error as its
// result: libxlsxwriter writes no error cell, so it writes the result as a
// text, which TipoErro then makes an error.
lxw_error EscreveErro(lxw_worksheet* ws, lxw_row_t r, lxw_col_t c, const std::string& erro, lxw_format* f) {
    return worksheet_write_formula_str(ws, r, c, ("=" + erro).c_str(), f, erro.c_str());
}

// Gives the results EscreveErro wrote the error type (t="e") in the
// written workbook `arquivo`, so that every reader sees an error, not a
// text, without computing the formula. The new workbook holds no other
// formula, and its texts are shared strings, so every formula with a text
// result in its sheets is one of those.
void TipoErro(const std::string& arquivo, unsigned planilhas) {
    // Matching up to <f> limits the change to formula cells; a '<' inside a cell's text is escaped
    // in XML and cannot look like it.
    static constexpr std::string_view kTexto = " t=\"str\"><f>", kErro = " t=\"e\"><f>";
    Pacote p(arquivo, true);
    // A list keeps each string at its address while others are added; in a vector, growth would
    // move them.
    std::list<std::string> novas;  // live until Fechar()
    for (unsigned i = 1; i <= planilhas; ++i) {
        const std::string parte = "xl/worksheets/sheet" + std::to_string(i) + ".xml";
        // Its own sheet, of any size the program writes.
        auto xml = p.Le(parte, ~zip_uint64_t{0});
        if (!xml) continue;
        bool mudou = false;
        // The new text is shorter than the old one, so the search goes on from pos plus the new
        // length, just behind it.
        for (size_t pos = xml->find(kTexto); pos != std::string::npos; pos = xml->find(kTexto, pos + kErro.size())) {
            xml->replace(pos, kTexto.size(), kErro);
            mudou = true;
        }
        if (!mudou) continue;
        novas.push_back(std::move(*xml));
        p.Substitui(parte, novas.back());
    }
    p.Fechar();
}

// libxlsxwriter's width for a column of `largura` 1/256 characters as an
// .xls gives it: both count the cell's padding, libxlsxwriter adds its own.
double LarguraColuna(unsigned largura) {
    // 5/7 of a character is the padding: 2560 gives 10 - 0.714 = 9.286, and 128, half a character,
    // would fall below zero and gives 0.
    const double w = largura / 256.0 - 5.0 / 7;
    return w < 0 ? 0 : w;
}

double NumeroXls(const CelulaXls& v) {
    double d = 0;
    std::from_chars(v.valor.data(), v.valor.data() + v.valor.size(), d);
    return d;
}

}  // namespace

Leituras LeXls(const std::string& arquivo) {
    Xls x(arquivo);
    // Comes before Seleciona(0), which would index an empty vector.
    if (x.Planilhas() == 0) throw ErroLeitura(FalhaLeitura::SemPlanilha, arquivo + " has no worksheet", {arquivo});
    x.Seleciona(0);
    Leituras r;
    LeLinhas(r, arquivo, [&](int linha, int coluna) {
        return ValorXls(x.Celula(static_cast<unsigned>(linha - 1), static_cast<unsigned>(coluna - 1)));
    });
    // Then the cells themselves are walked: rows below linhaFinal with something in column A or B
    // are noted in r.
    for (const CelulaXls& c : x.Celulas()) {
        const int linha = static_cast<int>(c.linha) + 1;
        if (linha > r.linhaFinal && c.coluna < 2 && Ocupada(ValorXls(&c))) AnotaDados(r, linha);
    }
    return r;
}

// Reads and checks first, writes second. The refusals about the target column come before temp
// exists; the new workbook is then built at temp's path and takes its own name only at Confirmar.
// Errors get their type last, in the file already at destino.
ResultadoXls ConverteXls(const std::string& origem, const std::string& destino, const Leituras& l,
                         const std::vector<double>& tbu, const std::vector<int>& semTBU, bool sobrescrever,
                         const Andamento* andamento, std::string_view cabecalho) {
    Xls x(origem);
    const std::vector<Escrita> escritas = Escritas(l, tbu, semTBU);
    if (!sobrescrever && x.Planilhas() > 0) {
        x.Seleciona(0);
        // Looks at the header and at the rows in escritas, and refuses the workbook when
        // DeConversao does not accept what a cell holds.
        const auto verifica = [&](int linha) {
            const Valor v = ValorXls(x.Celula(static_cast<unsigned>(linha - 1), kColunaTBU - 1));
            if (!DeConversao(v, linha)) RecusaColunaOcupada(origem, linha, Conteudo(v));
        };
        verifica(1);
        for (const Escrita& e : escritas) verifica(e.linha);
    }
    ResultadoXls resultado;
    resultado.naoCopiado = x.Falta();
    // Declared before fecha, so that on a throw the workbook is closed first and temp is destroyed
    // afterwards.
    ArquivoTemporario temp(destino);
    const SemMensagensDaBiblioteca silencio;
    lxw_workbook* wb = workbook_new(temp.caminho().c_str());
    if (!wb) throw ErroArquivo(FalhaArquivo::Escrita, destino, "Cannot start the workbook " + destino);
    // Holds a reference to wb, not a copy: setting wb to null after the normal close is what keeps
    // a second close from happening.
    struct Fecha {
        lxw_workbook*& wb;
        ~Fecha() { if (wb) workbook_close(wb); }
    } fecha{wb};
    Formatos formatos(wb, x.Formatos());
    // Set once EscreveErro has been used; without it the finished file is not opened again for
    // TipoErro.
    bool erros = false;
    const unsigned n = x.Planilhas();
    if (n == 0) throw ErroLeitura(FalhaLeitura::SemPlanilha, origem + " has no worksheet", {origem});
    for (unsigned s = 0; s < n; ++s) {
        lxw_worksheet* ws = workbook_add_worksheet(wb, x.Nome(s).c_str());
        if (!ws) ws = workbook_add_worksheet(wb, nullptr);  // a name libxlsxwriter refuses
        if (!ws) throw ErroArquivo(FalhaArquivo::Escrita, destino, "Cannot add a worksheet to " + destino);
        x.Seleciona(s);
        for (const ColunaXls& c : x.Selecionada().larguras) {
            // Ranges that begin beyond the last column or run backwards are passed over; one that
            // only ends beyond is cut to LXW_COL_MAX - 1, the last index.
            if (c.primeira > LXW_COL_MAX - 1 || c.ultima < c.primeira) continue;
            lxw_row_col_options oculta{static_cast<uint8_t>(c.oculta ? 1 : 0), 0, 0};
            Verifica(worksheet_set_column_opt(ws, static_cast<lxw_col_t>(c.primeira),
                                              static_cast<lxw_col_t>(std::min(c.ultima, LXW_COL_MAX - 1u)),
                                              LarguraColuna(c.largura), nullptr, &oculta),
                     destino);
        }
        // Merged first: a merge writes its first cell, which the cell's value then replaces. A merge
        // libxlsxwriter refuses (one cell, an overlap) is only lost.
        for (const MesclaXls& m : x.Selecionada().mesclas)
            worksheet_merge_range(ws, m.linha1, static_cast<lxw_col_t>(m.coluna1), m.linha2,
                                  static_cast<lxw_col_t>(m.coluna2), "", nullptr);
        for (const CelulaXls& v : x.Celulas()) {
            // In the first sheet, an old value in the column of a semTBU row is not copied, so the
            // cell ends up empty.
            if (s == 0 && v.coluna == kColunaTBU - 1 && SemTBU(semTBU, static_cast<int>(v.linha) + 1)) continue;
            const auto lr = static_cast<lxw_row_t>(v.linha);
            const auto lc = static_cast<lxw_col_t>(v.coluna);
            lxw_format* f = formatos.DoIndice(v.formato);
            lxw_error e = LXW_NO_ERROR;
            switch (v.tipo) {
                case kTipoFormulaSemValor: break;  // a result the reader cannot read: left empty
                case kTipoInteiro:
                case kTipoFormula:
                case kTipoReal: e = worksheet_write_number(ws, lr, lc, NumeroXls(v), f); break;
                case kTipoNaoFinito:
                    // An .xlsx number cannot be an infinity or a NaN; the cell becomes #NUM!, and
                    // the caller is told which cells did.
                    resultado.naoFinitos.push_back(x.Nome(s) + "!" +
                                                   Ref(static_cast<int>(v.coluna) + 1, static_cast<int>(v.linha) + 1));
                    e = EscreveErro(ws, lr, lc, "#NUM!", f);
                    erros = true;
                    break;
                case kTipoBooleano:
                case kTipoFormulaBooleano: e = worksheet_write_boolean(ws, lr, lc, v.valor == "TRUE", f); break;
                case kTipoErro:
                case kTipoFormulaErro:
                    e = EscreveErro(ws, lr, lc, v.valor, f);
                    erros = true;
                    break;
                case kTipoData:
                case kTipoDataHora:
                case kTipoHora: e = EscreveData(ws, lr, lc, v, formatos); break;
                default: e = worksheet_write_string(ws, lr, lc, v.valor.c_str(), f);
            }
            Verifica(e, destino);
        }
        // After the cells, since a later write to the same cell replaces the earlier one: the
        // header and the new values win over what was copied.
        if (s == 0) {
            Verifica(worksheet_write_string(ws, 0, kColunaTBU - 1, std::string(cabecalho).c_str(), nullptr), destino);
            for (const Escrita& e : escritas)
                if (e.tbu)
                    Verifica(worksheet_write_number(ws, static_cast<lxw_row_t>(e.linha - 1), kColunaTBU - 1, *e.tbu,
                                                    nullptr),
                             destino);
        }
    }
    // The package is written here, so a failure to write it shows only now. wb is set to null
    // before the result is checked because workbook_close frees it even when it fails, and Fecha
    // would close it again.
    const lxw_error e = workbook_close(wb);
    wb = nullptr;
    Verifica(e, destino);
    if (andamento) {
        const auto n = static_cast<std::int64_t>(l.mattbs.size());
        andamento->Passo(n, n);
    }
    temp.Confirmar();
    // The new workbook did not exist: when it cannot be finished, it goes.
    if (erros) try {
            TipoErro(destino, n);
        } catch (...) {
            // With an error_code, remove does not throw, so the failure that reaches the caller is
            // the one from TipoErro.
            std::error_code e;
            std::filesystem::remove(destino, e);
            throw;
        }
    return resultado;
}


}  // namespace arvent::pasta
