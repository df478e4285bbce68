/*
 * Checks how numbers pass between text and values, and how a user's text is quoted in messages.
 * LeNumero reads comma notation, LeNumeroDigitado also takes a point, and LeInteiro reads whole
 * numbers; each throws ErroConversao on text it cannot take whole. FormataFixo goes the other way,
 * from value to text with a comma. Citacao cuts and escapes what the readers' messages repeat.
 */
#include <gtest/gtest.h>

#include "base/erros.h"
#include "base/numeros.h"

using namespace arvent;

TEST(LeNumero, AcceptsCommaNotation) {
    struct { const char* texto; double valor; } casos[] = {
        {"25", 25}, {" 20,5 ", 20.5}, {"-1,25", -1.25}, {"+3", 3}, {",5", 0.5},
        {"5,", 5}, {"1e3", 1000}, {"2,5E-2", 0.025}, {"\t7\t", 7}, {"0", 0},
    };
    for (const auto& c : casos) EXPECT_DOUBLE_EQ(LeNumero(c.texto), c.valor) << c.texto;
}

TEST(LeNumero, RefusesEverythingElse) {
    // A point is refused here, though LeNumeroDigitado takes it. 1e400 is beyond a double and must
    // throw instead of becoming infinity.
    for (const char* t : {"20.5", "", "   ", "2,5x", "abc", ",", "--5", "1,2,3", "1e", "1e400",
                          "-1e400", "nan", "inf", "e5", "+"})
        EXPECT_THROW(LeNumero(t), ErroConversao) << t;
}

TEST(LeNumeroDigitado, EitherDecimalMarkOnce) {
    struct { const char* texto; double valor; } aceitos[] = {
        {"25,5", 25.5}, {"25.5", 25.5}, {" 2.5e1 ", 25}, {"-0.25", -0.25}, {".5", 0.5}, {"7", 7},
    };
    for (const auto& c : aceitos) EXPECT_DOUBLE_EQ(LeNumeroDigitado(c.texto), c.valor) << c.texto;
    // Two marks are refused even when they look like thousands and decimals: 1.000,5 is not read
    // as 1000.5.
    for (const char* t : {"1.000,5", "1,000.5", "25.5.1", "25,5,1", ".", "", "2.5x", "1.e", "1e400"})
        EXPECT_THROW(LeNumeroDigitado(t), ErroConversao) << t;
    // The message quotes what was typed, not the text the reader made of it.
    try {
        LeNumeroDigitado("25.5.1");
        FAIL();
    } catch (const ErroConversao& e) {
        EXPECT_NE(std::string(e.what()).find("\"25.5.1\""), std::string::npos) << e.what();
    }
    EXPECT_EQ(ComVirgula("2.5e1"), "2,5e1");
    EXPECT_EQ(ComVirgula("25,5"), "25,5");
    // With two marks there is no single comma form, so the caller must handle an empty optional.
    EXPECT_EQ(ComVirgula("1.000,5"), std::nullopt);
}

TEST(LeInteiro, WholeNumbersOnly) {
    EXPECT_EQ(LeInteiro("10"), 10);
    EXPECT_EQ(LeInteiro(" -5 "), -5);
    EXPECT_EQ(LeInteiro("2147483647"), 2147483647);
    // Written as a subtraction because 2147483648 does not fit a 32-bit int before the minus
    // applies.
    EXPECT_EQ(LeInteiro("-2147483648"), -2147483647 - 1);
    for (const char* t : {"2,5", "", "x", "2147483648", "1e2", "- 1"})
        EXPECT_THROW(LeInteiro(t), ErroConversao) << t;
}

// The six digits win over the decimals asked for: 99999.96 with two decimals would fit as 99999,96
// but becomes 100000,00. 1234567 has seven digits before the comma, so it turns to exponent form.
TEST(FormataFixo, RoundsToSixSignificantDigitsWithComma) {
    struct { double v; int d; const char* texto; } casos[] = {
        {17.9, 2, "17,90"},
        {101.325, 3, "101,325"},
        {0.85811, 3, "0,858"},
        {1234.5678, 2, "1234,57"},
        {12345.678, 2, "12345,70"},  // six significant digits, then zeros
        {123456.7, 2, "123457,00"},
        {99999.96, 2, "100000,00"},
        {-5, 2, "-5,00"},
        {-0.001, 2, "0,00"},         // no negative zero
        {0, 1, "0,0"},
        {3.14159, 0, "3"},
        {1234567, 2, "1,23457E+006"},
    };
    for (const auto& c : casos) EXPECT_EQ(FormataFixo(c.v, c.d), c.texto) << c.v;
}

// Every message quotes a user's text through Citacao: its start only, whole
// characters, control characters made visible.
TEST(Citacao, QuotesTheStartOfAUsersText) {
    const std::string oitenta(80, 'a');
    std::string graus;
    // Each º takes two bytes in UTF-8, so a limit of 80 bytes would keep only 40 of them.
    for (int i = 0; i < 100; ++i) graus += "º";
    std::string graus80;
    for (int i = 0; i < 80; ++i) graus80 += "º";
    const std::pair<std::string, std::string> casos[] = {
        {"", "\"\""},
        {"25,0 18,0", "\"25,0 18,0\""},
        {oitenta, "\"" + oitenta + "\""},
        {oitenta + "b", "\"" + oitenta + "...\""},
        {std::string(32767, '7'), "\"" + std::string(80, '7') + "...\""},
        {graus, "\"" + graus80 + "...\""},  // 80 characters, never half of one
        // Stray continuation bytes are characters of their own.
        {std::string(200, '\x82'), "\"" + std::string(80, '\x82') + "...\""},
        {std::string("2\0" "5", 3), "\"2\\x005\""},
        {"\x1b[31m\t\x7f", "\"\\x1B[31m\t\\x7F\""},
    };
    // A failure prints the length, since some of these texts run to 32767 bytes.
    for (const auto& [texto, citado] : casos) EXPECT_EQ(Citacao(texto), citado) << texto.size();
    EXPECT_EQ(Citacao("abc", '\''), "'abc'");
    // The number readers' messages quote through it.
    try {
        LeInteiro(std::string(32767, '9'));
        FAIL();
    } catch (const ErroConversao& e) {
        // The quote takes at most 80 characters of the 32767 digits, so the whole message stays
        // short.
        EXPECT_LT(std::string(e.what()).size(), 120u);
    }
}
