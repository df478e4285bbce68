"""Arvent's moist-air calculations for Python programs.

The same calculations as the program and arvent-cli, bit for bit, over
numbers or NumPy arrays: arvent.estado, arvent.processo,
arvent.psicrometro, arvent.tbu_de_ur, and the hygroscopic equilibrium of a
product, arvent.ure and arvent.teor_equilibrio, by a stored product's name
(arvent.produto) or by its equation. help(arvent.estado) and the others
say the units. Values that cannot be computed are NaN, with their reason
in the result's "erro" array.
"""

import pathlib
import sqlite3

from . import _arvent
from ._arvent import estado, processo, psicrometro, tbu_de_ur, versao
from ._pasta import BANCO

__all__ = ["estado", "processo", "psicrometro", "tbu_de_ur", "ure", "teor_equilibrio",
           "produto", "produtos", "versao"]
__version__ = versao


def _abre(banco):
    caminho = pathlib.Path(banco if banco is not None else BANCO).resolve()
    if not caminho.is_file():
        raise FileNotFoundError(f"no database at {caminho}")
    # Read-only, as arvent-cli opens it: nothing in it is ever changed.
    return sqlite3.connect(caminho.as_uri() + "?mode=ro", uri=True)


def produtos(banco=None):
    """The stored products: a list of dicts {"produto", "equacao",
    "coeficientes"} in equation order, as 'arvent-cli equilibrio --listar'
    lists them. banco: the database file (default: the program's
    data/arvent.sqlite)."""
    with _abre(banco) as db:
        linhas = db.execute("SELECT Equacao, Produto, Coeficientes FROM Produto ORDER BY Equacao").fetchall()
    return [{"produto": p, "equacao": e, "coeficientes": c or ""} for e, p, c in linhas]


def produto(nome, equacao=None, banco=None):
    """The stored row of a product, found as arvent-cli equilibrio finds it:
    the row with both names; else the first row with that product name in
    equation order; else the first whose name begins with `nome` (names are
    case-sensitive). Returns {"produto", "equacao", "coeficientes"}, the
    last its equation text; raises LookupError when no row matches."""
    linhas = produtos(banco)
    for regra in (lambda l: l["produto"] == nome and l["equacao"] == equacao,
                  lambda l: l["produto"] == nome,
                  lambda l: l["produto"].startswith(nome)):
        for l in linhas:
            if regra(l):
                return l
    raise LookupError(f"no product named '{nome}' (see arvent.produtos() for the names)")


def _equacao(texto, coeficientes, produto_, equacao, banco):
    if (texto is None) == (produto_ is None):
        raise TypeError("give either texto (an equation text) or produto (a stored product's name)")
    if produto_ is not None:
        if coeficientes is not None:
            raise TypeError("coeficientes go with texto, a form with parameters C1, C2, ...")
        return produto(produto_, equacao, banco)["coeficientes"]
    if equacao is not None:
        raise TypeError("equacao names the stored row of a produto")
    if coeficientes is not None:
        return _arvent.equacao_com_coeficientes(texto, [float(c) for c in coeficientes])
    return texto


def ure(t, u, *, texto=None, coeficientes=None, produto=None, equacao=None, banco=None):
    """arvent.ure - equilibrium relative humidity of a product

Usage:
  arvent.ure(t, u, texto=EQUATION [, coeficientes=[C1, C2, ...]])
  arvent.ure(t, u, produto=NAME [, equacao=NAME] [, banco=FILE])

  t             temperature, °C
  u             moisture content, decimal fraction on dry basis
  texto         the equation text, as the program stores it, e.g.
                "URE = 1-exp(-30/(T+273)/U^2)": T the temperature, °C, U the
                moisture content, decimal dry basis; "," as decimal mark; the
                functions exp, log10, Ln and Raiz. With coeficientes, a form
                with parameters C1, C2, ... ("URE = C1-exp(-C2*(T+C3)*(C4*U)^C5)")
                and their values
  produto       a stored product's name instead ("Milho"), found as
                arvent.produto finds it; equacao: the equation it is stored
                under ("Oswin modificada"); banco: the database file
t and u may be numbers or arrays, broadcast against each other.

Returns a dict of arrays: "URE", the equilibrium relative humidity as a
decimal fraction ('arvent-cli ure --json's "valor"); "ok", "situacao" and
"erro" as for arvent.estado (an equation that is not well formed fails
every element, "situacao" 30).

Examples:
  arvent.ure(25, 0.25, texto="URE = 1-exp(-30/(T+273)/U^2)")
  arvent.ure(t, u, produto="Milho", equacao="Oswin modificada")
"""
    return _arvent.ure(_equacao(texto, coeficientes, produto, equacao, banco), t, u)


def teor_equilibrio(t, ur, *, texto=None, coeficientes=None, produto=None, equacao=None, banco=None):
    """arvent.teor_equilibrio - moisture content the air brings a product to

Usage:
  arvent.teor_equilibrio(t, ur, texto=EQUATION [, coeficientes=[C1, C2, ...]])
  arvent.teor_equilibrio(t, ur, produto=NAME [, equacao=NAME] [, banco=FILE])

  t             temperature of the air, °C
  ur            relative humidity of the air, % (strictly between 0 and 100)
  texto, coeficientes, produto, equacao, banco  the product's equation, as
                for arvent.ure
t and ur may be numbers or arrays, broadcast against each other.

Returns a dict of arrays: "U", the equilibrium moisture content, decimal
fraction on dry basis (the U at which the equation's URE equals ur/100,
searched from 0,0001 to 10); "ok", "situacao" and "erro" as for
arvent.estado. The wet basis, %: 100 * U / (1 + U).

Example:
  arvent.teor_equilibrio(25, 70, produto="Milho")["U"]
"""
    return _arvent.teor_equilibrio(_equacao(texto, coeficientes, produto, equacao, banco), t, ur)
