// arvent-cli ure: the equation evaluator.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "apoio.h"

namespace {

// The equation evaluator: the value as its 15-digit text, or in JSON with the
// full-precision number beside it.
TEST(UreCli, WorkedExampleInTextAndJson) {
    const Execucao texto =
        Roda({"ure", "--texto", "URE = 1-exp(-30/(T+273)/U^2)", "--t", "25", "--u", "0,25"});
    ASSERT_EQ(texto.codigo, 0) << texto.erro;
    EXPECT_EQ(texto.saida, "0,80025989950407\n");
    EXPECT_EQ(texto.erro, "");

    // Points and a bare expression here, commas and the "URE = " prefix above: both spellings of
    // the same input must give the same digits.
    const Execucao json = Roda(
        {"ure", "--texto", "1-exp(-30/(T+273)/U^2)", "--t", "25.0", "--u", "0.25", "--json"});
    ASSERT_EQ(json.codigo, 0) << json.erro;
    const Json j = LeJson(json.saida);
    EXPECT_EQ(j.objeto().size(), 2u);
    // Compared exactly, because the number equals what the 15-digit text reads back as.
    EXPECT_EQ(j["valor"].numero(), 0.80025989950407);
    EXPECT_EQ(j["texto"].texto(), "0,80025989950407");
}

// The last two rows can be worked by hand: 15,303 + (-0,10184 * -5) is 15,303 + 0,5092 = 15,8122,
// and 1 - 0,999999 falls below 0,00001, so it is printed in exponent form, with the binary
// rounding of the subtraction visible in its digits.
TEST(UreCli, NegativeValuesAndExponentForm) {
    struct Caso { std::vector<std::string> args; std::string saida; };
    const std::vector<Caso> casos = {
        {{"--texto", "URE = T-40", "--t", "25", "--u", "0,1"}, "-15\n"},
        {{"--texto", "URE = 15,303+-0,10184*T", "--t", "-5", "--u", "0,1"}, "15,8122\n"},
        {{"--texto", "URE = 1-0,999999", "--t", "0", "--u", "0"}, "1,00000000002876E-6\n"},
    };
    for (const Caso& c : casos) {
        std::vector<std::string> args = {"ure"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        // args[0] is "--texto", so args[1] is the equation itself.
        SCOPED_TRACE(c.args[1]);
        const Execucao r = Roda(args);
        ASSERT_EQ(r.codigo, 0) << r.erro;
        EXPECT_EQ(r.saida, c.saida);
    }
}

}  // namespace
