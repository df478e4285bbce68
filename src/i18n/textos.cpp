/*
 * Turns the XML of a language file into a filled Textos, finds a text again by its tag, and names
 * the files that belong to a language number. Two tables pair tags with members of Textos: a tag
 * absent from the XML blanks its member when it is in kLeituras, and gives the built-in Portuguese
 * text when it is in TagsComPadrao. LerArquivoIdioma reads the bytes and hands them to
 * LerTextosIdioma, which walks the nodes and applies both tables to them. Parse and structure
 * faults travel back as ErroIdioma, and the path is added on the way out. TextoDaTag searches the
 * same tables, so reading and lookup agree on which tags exist.
 */
#include "i18n/textos.h"

#include <QDomDocument>
#include <QFile>
#include <iterator>

namespace arvent {

namespace {

// A row of the table whose texts have no fallback. It has the same two fields as TagComPadrao, but
// the table a tag stands in decides what its absence means: here the member becomes empty, there
// it returns to its Portuguese initialiser. Moving a row from one table to the other therefore
// changes what older language files show.
struct Leitura {
    // The element name as written in the XML, compared by exact, case-sensitive match. It points
    // at a string literal, which lives as long as the program, so the row needs no copy.
    const char* tag;
    // A pointer to member names a field without tying it to an object: the same row writes into
    // the Textos being filled, and TextoDaTag later uses it to find the field in whichever Textos
    // it is given. Since tag and member are paired by hand, the compiler cannot notice a row whose
    // tag points at the wrong text; both are plain QString members.
    QString Textos::*destino;
};

// Reading order of the tags. "auxteoraguabu" comes after "auxteoragua" and
// replaces it; the two scale-dialog group texts drop their "gb".
const Leitura kLeituras[] = {
    {"auxtemp", &Textos::auxtemp},
    {"auxtbs", &Textos::auxtbs},
    {"auxtbu", &Textos::auxtbu},
    {"auxtptoorvalho", &Textos::auxtptoorvalho},
    {"auxur", &Textos::auxur},
    {"auxrm", &Textos::auxrm},
    {"auxpatm", &Textos::auxpatm},
    {"auxpvs", &Textos::auxpvs},
    {"auxppv", &Textos::auxppv},
    {"auxentalpia", &Textos::auxentalpia},
    {"auxvolesp", &Textos::auxvolesp},
    {"auxvazaototalm3h", &Textos::auxvazaototalm3h},
    {"auxmsgponto0", &Textos::auxmsgponto0},
    {"auxmsgponto", &Textos::auxmsgponto},
    {"auxmsgdadossecado", &Textos::auxmsgdadossecado},
    {"auxmsgdados31", &Textos::auxmsgdados31},
    {"auxmsgdados32", &Textos::auxmsgdados32},
    {"auxmsgdados21", &Textos::auxmsgdados21},
    {"auxmsgdados22", &Textos::auxmsgdados22},
    {"auxmsgpressaovsat", &Textos::auxmsgpressaovsat},
    {"auxmsgpest2", &Textos::auxmsgpest2},
    {"auxmsgumidrm1", &Textos::auxmsgumidrm1},
    {"auxmsgumidrm2", &Textos::auxmsgumidrm2},
    {"auxmsgumidrm3", &Textos::auxmsgumidrm3},
    {"auxmsgeqhigro", &Textos::auxmsgeqhigro},
    {"auxsalvartexto", &Textos::auxsalvartexto},
    {"auxsalvarlegenda", &Textos::auxsalvarlegenda},
    {"auxsalvarfiggraf", &Textos::auxsalvarfiggraf},
    {"auxequacao", &Textos::auxequacao},
    {"auxproduto", &Textos::auxproduto},
    {"auxparametros", &Textos::auxparametros},
    {"auxidentificacao", &Textos::auxidentificacao},
    {"auxlegenda", &Textos::auxlegenda},
    {"auxincluir", &Textos::auxincluir},
    {"auxexcluir", &Textos::auxexcluir},
    {"auxcoeficiente", &Textos::auxcoeficiente},
    {"auxmsgobs", &Textos::auxmsgobs},
    {"auxmsgtemp", &Textos::auxmsgtemp},
    {"auxmsgteoragua", &Textos::auxmsgteoragua},
    {"auxmsgur", &Textos::auxmsgur},
    {"auxmsgtudo", &Textos::auxmsgtudo},
    {"auxteoragua", &Textos::auxteoragua},
    {"auxmsgraiz", &Textos::auxmsgraiz},
    {"auxvoltar", &Textos::auxvoltar},
    {"msgtempminima", &Textos::msgtempminima},
    {"msgtempmaxima", &Textos::msgtempmaxima},
    {"msgintervalotemperatura", &Textos::msgintervalotemperatura},
    {"msgmisturaminima", &Textos::msgmisturaminima},
    {"msgmisturamaxima", &Textos::msgmisturamaxima},
    {"msgintervalomistura", &Textos::msgintervalomistura},
    {"msgintervalopressaovapor", &Textos::msgintervalopressaovapor},
    {"msgintervaloumdrelativa", &Textos::msgintervaloumdrelativa},
    {"msgintervalorentalpia", &Textos::msgintervalorentalpia},
    {"msgintervalorvolespecifico", &Textos::msgintervalorvolespecifico},
    {"auxgbescalagrafico", &Textos::auxescalagrafico},
    {"auxgbexibirtracos", &Textos::auxexibirtracos},
    {"msgerrosalvarstring", &Textos::msgerrosalvarstring},
    {"msgbtnsalvar", &Textos::msgbtnsalvar},
    {"msgbtnsobre", &Textos::msgbtnsobre},
    {"msgbtnsair", &Textos::msgbtnsair},
    {"msgabapontoestado", &Textos::msgabapontoestado},
    {"msgabaprocessos", &Textos::msgabaprocessos},
    {"auxgbequilibrio", &Textos::auxgbequilibrio},
    {"msgaltitude", &Textos::msgaltitude},
    {"auxaqueceresfria", &Textos::auxaqueceresfria},
    {"auxumidadiabur", &Textos::auxumidadiabur},
    {"auxumidadiabrm", &Textos::auxumidadiabrm},
    {"auxmist2fluxostemp", &Textos::auxmist2fluxostemp},
    {"auxmist2fluxos", &Textos::auxmist2fluxos},
    {"msgbtnlimpar", &Textos::msgbtnlimpar},
    {"msgdesenhargrafico", &Textos::msgdesenhargrafico},
    {"auxteoraguabu", &Textos::auxteoragua},
    {"auxbotaoponto", &Textos::auxbotaoponto},
    {"auxpsicrometro", &Textos::auxpsicrometro},
    {"auxcalcular", &Textos::auxcalcular},
    {"auxajuda", &Textos::auxajuda},
    {"auxtutorial", &Textos::auxtutorial},
    {"auxescala", &Textos::auxescala},
    {"auxgbtipografico", &Textos::auxgbtipografico},
    {"auxgbparametrosgrafico", &Textos::auxgbparametrosgrafico},
    {"auxgbpropriedadeponto", &Textos::auxgbpropriedadeponto},
    {"auxgbpropriedadegrafico", &Textos::auxgbpropriedadegrafico},
    {"auxtbsprop", &Textos::auxtbsprop},
    {"auxtbuprop", &Textos::auxtbuprop},
    {"auxtptoorvalhoprop", &Textos::auxtptoorvalhoprop},
};


// Gives the text of the first child of ANode named ATag. An absent element and one present but
// blank both come out as an empty text, so a caller that must tell them apart has to look at the
// element itself, as LerTextosIdioma does for the tags with a fallback.
QString ChildValue(const QDomNode& ANode, const QString& ATag) {
    // Only direct children are searched, so a tag nested deeper inside another element is not
    // found. If the tag occurs twice under the same parent, the first one counts.
    const QDomElement e = ANode.firstChildElement(ATag);
    // text() joins the character data inside the element, CDATA sections included, and drops the
    // markup around it.
    return e.isNull() ? QString() : e.text();
}

}  // namespace

// The table of tags with a built-in text, used for both reading and lookup. A new text of this
// kind needs two edits: a member of Textos with its Portuguese initialiser, and a row here.
// Without the row the file's tag is not read, and the Portuguese text stays in every language;
// without the initialiser the fallback is empty.
const std::vector<TagComPadrao>& TagsComPadrao() {
    // Built at the first call and kept until the program ends, so the returned reference stays
    // valid and the language files read later reuse the same vector. Initialisation of a local
    // static is thread-safe, and the const vector is only read afterwards.
    static const std::vector<TagComPadrao> tags = {
        {"auxmsglimitetbs2", &Textos::auxmsglimitetbs2},
        {"auxerrodivisaozero", &Textos::auxerrodivisaozero},
        {"auxerrologaritmo", &Textos::auxerrologaritmo},
        {"auxerroestouro", &Textos::auxerroestouro},
        {"auxerrooperacaoinvalida", &Textos::auxerrooperacaoinvalida},
        {"auxerroforadafaixa", &Textos::auxerroforadafaixa},
        {"auxerrobusca", &Textos::auxerrobusca},
        {"auxerroarquivoler", &Textos::auxerroarquivoler},
        {"auxerroarquivogravar", &Textos::auxerroarquivogravar},
        {"auxerroarquivoinvalido", &Textos::auxerroarquivoinvalido},
        {"auxerroarquivoemuso", &Textos::auxerroarquivoemuso},
        {"auxerroarquivodono", &Textos::auxerroarquivodono},
        {"auxerroarquivogrupo", &Textos::auxerroarquivogrupo},
        {"auxerrovalorconfig", &Textos::auxerrovalorconfig},
        {"auxerroidiomaid", &Textos::auxerroidiomaid},
        {"auxerroidioma", &Textos::auxerroidioma},
        {"auxerrocampointeiro", &Textos::auxerrocampointeiro},
        {"auxmsgescalaordem", &Textos::auxmsgescalaordem},
        {"auxmsgescalaintervalo", &Textos::auxmsgescalaintervalo},
        {"auxerrobancoausente", &Textos::auxerrobancoausente},
        {"auxerrobancoabrir", &Textos::auxerrobancoabrir},
        {"auxerrobancoestrutura", &Textos::auxerrobancoestrutura},
        {"auxerrobancoler", &Textos::auxerrobancoler},
        {"auxerrobancoocupado", &Textos::auxerrobancoocupado},
        {"auxerrobancorepetido", &Textos::auxerrobancorepetido},
        {"auxerrobancosomenteleitura", &Textos::auxerrobancosomenteleitura},
        {"auxmsgcadastrosomenteleitura", &Textos::auxmsgcadastrosomenteleitura},
        {"auxerrobancorecusa", &Textos::auxerrobancorecusa},
        {"auxerrobanconaoaberto", &Textos::auxerrobanconaoaberto},
        {"auxerrofigura", &Textos::auxerrofigura},
        {"auxmsgmanualausente", &Textos::auxmsgmanualausente},
        {"auxmsgmanualabrir", &Textos::auxmsgmanualabrir},
        {"auxmsgcoeficientelongo", &Textos::auxmsgcoeficientelongo},
        {"auxmsgprodutosubstituto", &Textos::auxmsgprodutosubstituto},
        {"auxmsgarinexistente", &Textos::auxmsgarinexistente},
        {"auxmsgsobrescrevercolunac", &Textos::auxmsgsobrescrevercolunac},
        {"auxestilolegivel", &Textos::auxestilolegivel},
        {"auxmsgimprimir", &Textos::auxmsgimprimir},
        {"auxmsgcopiarrelatorio", &Textos::auxmsgcopiarrelatorio},
        {"auxmsgcopiartabela", &Textos::auxmsgcopiartabela},
        {"auxmsgsalvartexto", &Textos::auxmsgsalvartexto},
        {"auxmsgarquivotexto", &Textos::auxmsgarquivotexto},
        {"auxmsgimpressaofalhou", &Textos::auxmsgimpressaofalhou},
        {"auxerroleituralinha", &Textos::auxerroleituralinha},
        {"auxerroleituralonga", &Textos::auxerroleituralonga},
        {"auxerroleiturainterrompida", &Textos::auxerroleiturainterrompida},
        {"auxerroleituracalculo", &Textos::auxerroleituracalculo},
        {"auxerronaoepasta", &Textos::auxerronaoepasta},
        {"auxerrosemplanilha", &Textos::auxerrosemplanilha},
        {"auxerroformulasemvalor", &Textos::auxerroformulasemvalor},
        {"auxerrosemleitura", &Textos::auxerrosemleitura},
        {"auxerroparteexcessiva", &Textos::auxerroparteexcessiva},
        {"auxerroleitorxls", &Textos::auxerroleitorxls},
        {"auxerrodestinoexiste", &Textos::auxerrodestinoexiste},
        {"auxerrocodificacao", &Textos::auxerrocodificacao},
        {"auxerromatrizcortada", &Textos::auxerromatrizcortada},
        {"auxerrocompartilhadacortada", &Textos::auxerrocompartilhadacortada},
        {"auxerroplanilhaexcessiva", &Textos::auxerroplanilhaexcessiva},
        {"auxerrocelulavazia", &Textos::auxerrocelulavazia},
        {"auxerrocelulaformulavazia", &Textos::auxerrocelulaformulavazia},
        {"auxerrocelulanaonumero", &Textos::auxerrocelulanaonumero},
        {"auxmsgleiturasfim", &Textos::auxmsgleiturasfim},
        {"auxmsgleituraconcluida", &Textos::auxmsgleituraconcluida},
        {"auxmsgleituraconcluidanova", &Textos::auxmsgleituraconcluidanova},
        {"auxmsgleiturasemtbu1", &Textos::auxmsgleiturasemtbu1},
        {"auxmsgleiturasemtbu", &Textos::auxmsgleiturasemtbu},
        {"auxerronaofinito", &Textos::auxerronaofinito},
        {"auxmsgleiturasurfora1", &Textos::auxmsgleiturasurfora1},
        {"auxmsgleiturasurfora", &Textos::auxmsgleiturasurfora},
        {"auxmsgleiturazero1", &Textos::auxmsgleiturazero1},
        {"auxmsgleiturazero", &Textos::auxmsgleiturazero},
        {"auxmsgleiturapercentual1", &Textos::auxmsgleiturapercentual1},
        {"auxmsgleiturapercentual", &Textos::auxmsgleiturapercentual},
        {"auxmsgleiturasdados1", &Textos::auxmsgleiturasdados1},
        {"auxmsgleiturasdados", &Textos::auxmsgleiturasdados},
        {"auxerroxlscifrada", &Textos::auxerroxlscifrada},
        {"auxerroxlstextolongo", &Textos::auxerroxlstextolongo},
        {"auxerroxlsestrutura", &Textos::auxerroxlsestrutura},
        {"auxerroxlsregistros", &Textos::auxerroxlsregistros},
        {"auxerroxlscodificacao", &Textos::auxerroxlscodificacao},
        {"auxmsgxlsnaocopiado", &Textos::auxmsgxlsnaocopiado},
        {"auxxlsformulas", &Textos::auxxlsformulas},
        {"auxxlscomentarios", &Textos::auxxlscomentarios},
        {"auxxlsgraficos", &Textos::auxxlsgraficos},
        {"auxxlsdesenhos", &Textos::auxxlsdesenhos},
        {"auxxlsnomes", &Textos::auxxlsnomes},
        {"auxxlsestilos", &Textos::auxxlsestilos},
        {"auxxlsligacoes", &Textos::auxxlsligacoes},
        {"auxmsgxlsnaofinitos", &Textos::auxmsgxlsnaofinitos},
        {"auxmsgconvertendo", &Textos::auxmsgconvertendo},
        {"auxmsgarquivosoltar", &Textos::auxmsgarquivosoltar},
        {"auxmsgsoltarum", &Textos::auxmsgsoltarum},
        {"auxmsgconfirmaplanilha", &Textos::auxmsgconfirmaplanilha},
        {"auxmsgconfirmaxls", &Textos::auxmsgconfirmaxls},
        {"auxmsgconfirmatexto", &Textos::auxmsgconfirmatexto},
        {"auxnotalinhasignoradas", &Textos::auxnotalinhasignoradas},
        {"auxbotaoconverter", &Textos::auxbotaoconverter},
        {"auxbotaocancelar", &Textos::auxbotaocancelar},
        {"auxdicaequilibrio", &Textos::auxdicaequilibrio},
        {"auxmodelo", &Textos::auxmodelo},
        {"auxpatmentrada", &Textos::auxpatmentrada},
        {"auxmodelousado", &Textos::auxmodelousado},
        {"auxmsglocalaltitude", &Textos::auxmsglocalaltitude},
        {"auxmsglocalpressao", &Textos::auxmsglocalpressao},
        {"auxmsgdadoscampo", &Textos::auxmsgdadoscampo},
        {"auxmsgurzero", &Textos::auxmsgurzero},
        {"auxtitulografico", &Textos::auxtitulografico},
        {"auxpatmprop", &Textos::auxpatmprop},
        {"auxpvsprop", &Textos::auxpvsprop},
        {"auxusarcruz", &Textos::auxusarcruz},
        {"auxmenutbstbu", &Textos::auxmenutbstbu},
        {"auxmenutbsur", &Textos::auxmenutbsur},
        {"auxtituloequilibrio", &Textos::auxtituloequilibrio},
        {"auxfiltroplanilha", &Textos::auxfiltroplanilha},
        {"auxfiltroplanilhaxlsx", &Textos::auxfiltroplanilhaxlsx},
        {"auxsobretitulo", &Textos::auxsobretitulo},
        {"auxsobreprograma", &Textos::auxsobreprograma},
        {"auxsobreversao", &Textos::auxsobreversao},
        {"auxsobremaisinfo", &Textos::auxsobremaisinfo},
        {"auxsobremanual", &Textos::auxsobremanual},
        {"auxsobrecontato", &Textos::auxsobrecontato},
        {"auxsobreequipe", &Textos::auxsobreequipe},
        {"auxsobreresolucao", &Textos::auxsobreresolucao},
        {"auxnotaaltitude", &Textos::auxnotaaltitude},
        {"auxfiguraopcoes", &Textos::auxfiguraopcoes},
        {"auxfiguralargura", &Textos::auxfiguralargura},
        {"auxfiguraaltura", &Textos::auxfiguraaltura},
        {"auxfiguradpi", &Textos::auxfiguradpi},
        {"auxfiguratitulo", &Textos::auxfiguratitulo},
        {"auxmsgarseco", &Textos::auxmsgarseco},
        {"auxmsgparsoashrae", &Textos::auxmsgparsoashrae},
        {"auxmsgalemsaturacao", &Textos::auxmsgalemsaturacao},
        {"auxmsgparimpossivel", &Textos::auxmsgparimpossivel},
        {"auxmsgrmnegativa", &Textos::auxmsgrmnegativa},
        {"auxcargaarseco", &Textos::auxcargaarseco},
        {"auxcargasensivel", &Textos::auxcargasensivel},
        {"auxcargalatente", &Textos::auxcargalatente},
        {"auxcargatotal", &Textos::auxcargatotal},
        {"auxcargaagua", &Textos::auxcargaagua},
        {"auxcargafcs", &Textos::auxcargafcs},
        {"auxunidades", &Textos::auxunidades},
        {"auxclima", &Textos::auxclima},
        {"auxclimatitulo", &Textos::auxclimatitulo},
        {"auxclimaarquivo", &Textos::auxclimaarquivo},
        {"auxclimaabrir", &Textos::auxclimaabrir},
        {"auxclimafuso", &Textos::auxclimafuso},
        {"auxclimaaltitude", &Textos::auxclimaaltitude},
        {"auxclimalote", &Textos::auxclimalote},
        {"auxclimaumidade", &Textos::auxclimaumidade},
        {"auxclimatgrao", &Textos::auxclimatgrao},
        {"auxclimatgraomedia", &Textos::auxclimatgraomedia},
        {"auxclimaregras", &Textos::auxclimaregras},
        {"auxclimaventilador", &Textos::auxclimaventilador},
        {"auxclimaresfriamento", &Textos::auxclimaresfriamento},
        {"auxclimaurmax", &Textos::auxclimaurmax},
        {"auxclimafaixa", &Textos::auxclimafaixa},
        {"auxclimamargem", &Textos::auxclimamargem},
        {"auxclimavazao", &Textos::auxclimavazao},
        {"auxclimaumidadefinal", &Textos::auxclimaumidadefinal},
        {"auxclimavida", &Textos::auxclimavida},
        {"auxclimavidad535", &Textos::auxclimavidad535},
        {"auxclimavidathompson", &Textos::auxclimavidathompson},
        {"auxclimaanalisar", &Textos::auxclimaanalisar},
        {"auxclimaresumo", &Textos::auxclimaresumo},
        {"auxclimamatriz", &Textos::auxclimamatriz},
        {"auxclimamatriznota", &Textos::auxclimamatriznota},
        {"auxclimagrafico", &Textos::auxclimagrafico},
        {"auxclimaplanilha", &Textos::auxclimaplanilha},
        {"auxclimafigura", &Textos::auxclimafigura},
        {"auxclimalendo", &Textos::auxclimalendo},
        {"auxclimasituacao", &Textos::auxclimasituacao},
        {"auxclimames", &Textos::auxclimames},
        {"auxclimahoras", &Textos::auxclimahoras},
        {"auxclimaresfria", &Textos::auxclimaresfria},
        {"auxclimaaera", &Textos::auxclimaaera},
        {"auxclimaseca", &Textos::auxclimaseca},
        {"auxclimareumedece", &Textos::auxclimareumedece},
        {"auxclimacondensa", &Textos::auxclimacondensa},
        {"auxclimaseguidas", &Textos::auxclimaseguidas},
        {"auxclimafrente", &Textos::auxclimafrente},
        {"auxclimatbsmedia", &Textos::auxclimatbsmedia},
        {"auxclimaurmedia", &Textos::auxclimaurmedia},
        {"auxclimauemedia", &Textos::auxclimauemedia},
        {"auxclimaagua", &Textos::auxclimaagua},
        {"auxclimavidames", &Textos::auxclimavidames},
        {"auxclimavidatotal", &Textos::auxclimavidatotal},
        {"auxclimatotal", &Textos::auxclimatotal},
        {"auxclimaclasseaera", &Textos::auxclimaclasseaera},
        {"auxclimaclasseresfria", &Textos::auxclimaclasseresfria},
        {"auxclimaclasseseca", &Textos::auxclimaclasseseca},
        {"auxclimaclassereumedece", &Textos::auxclimaclassereumedece},
        {"auxclimaclassecondensa", &Textos::auxclimaclassecondensa},
        {"auxclimaclassenenhuma", &Textos::auxclimaclassenenhuma},
        {"auxclimalinhacondensa", &Textos::auxclimalinhacondensa},
        {"auxclimalimiteresfria", &Textos::auxclimalimiteresfria},
        {"auxclimalimiteur", &Textos::auxclimalimiteur},
        {"auxclimaisolinha", &Textos::auxclimaisolinha},
        {"auxclimahorascelula", &Textos::auxclimahorascelula},
        {"auxclimaue", &Textos::auxclimaue},
        {"auxclimauemouse", &Textos::auxclimauemouse},
        {"auxclimasemarquivo", &Textos::auxclimasemarquivo},
        {"auxclimaparametro", &Textos::auxclimaparametro},
        {"auxclimaformato", &Textos::auxclimaformato},
        {"auxclimasemhoras", &Textos::auxclimasemhoras},
        {"auxclimavidanaoaplica", &Textos::auxclimavidanaoaplica},
        {"auxclimaaproximada", &Textos::auxclimaaproximada},
        {"auxclimafiltro", &Textos::auxclimafiltro},
        {"auxclimamedia24h", &Textos::auxclimamedia24h},
        {"auxclimafolharesumo", &Textos::auxclimafolharesumo},
        {"auxclimafolhahoras", &Textos::auxclimafolhahoras},
        {"auxclimameses", &Textos::auxclimameses},
        {"auxclimauemediaplenum", &Textos::auxclimauemediaplenum},
        {"auxclimasecagem", &Textos::auxclimasecagem},
        {"auxclimasecagemfalta", &Textos::auxclimasecagemfalta},
        {"auxclimasecagemimpossivel", &Textos::auxclimasecagemimpossivel},
        {"auxserpentina", &Textos::auxserpentina},
        {"auxumidvapor", &Textos::auxumidvapor},
        {"auxresfevaporativo", &Textos::auxresfevaporativo},
        {"auxtadp", &Textos::auxtadp},
        {"auxfatordesvio", &Textos::auxfatordesvio},
        {"auxsemaparelho", &Textos::auxsemaparelho},
        {"auxcondensado", &Textos::auxcondensado},
        {"auxtvapor", &Textos::auxtvapor},
        {"auxefetividade", &Textos::auxefetividade},
        {"auxmsgfatordesvio", &Textos::auxmsgfatordesvio},
        {"auxmsgtadp", &Textos::auxmsgtadp},
        {"auxmsgsaidamaisumida", &Textos::auxmsgsaidamaisumida},
        {"auxmsgalvoabaixo", &Textos::auxmsgalvoabaixo},
        {"auxmsgefetividade", &Textos::auxmsgefetividade},
        {"auxrotuloadp", &Textos::auxrotuloadp},
        {"auxpar", &Textos::auxpar},
        {"auxparpadrao", &Textos::auxparpadrao},
        {"auxpartbsua", &Textos::auxpartbsua},
        {"auxpartbse", &Textos::auxpartbse},
        {"auxpartbsve", &Textos::auxpartbsve},
        {"auxpartpour", &Textos::auxpartpour},
        {"auxparua", &Textos::auxparua},
        {"auxparur", &Textos::auxparur},
        {"auxpartbuur", &Textos::auxpartbuur},
        {"auxpartbutpo", &Textos::auxpartbutpo},
        {"auxpartbuua", &Textos::auxpartbuua},
        {"auxeqleiturague", &Textos::auxeqleiturague},
        {"auxeqleituravalor", &Textos::auxeqleituravalor},
        {"auxeqleituraabaixo", &Textos::auxeqleituraabaixo},
        {"auxeqleituraacima", &Textos::auxeqleituraacima},
        {"auxconjunto", &Textos::auxconjunto},
        {"auxconjuntoadp", &Textos::auxconjuntoadp},
        {"auxconjuntosaida", &Textos::auxconjuntosaida},
        {"auxconjuntorm2", &Textos::auxconjuntorm2},
        {"auxconjuntour2", &Textos::auxconjuntour2},
    };
    return tags;
}

// Returns a bare name with no folder, so the caller has to put the directory in front before
// passing it to LerArquivoIdioma. The numbers must stay in step with those of NomeArquivoManual,
// or the interface and the manual would come up in different languages.
QString NomeArquivoIdioma(int flagidioma) {
    switch (flagidioma) {
    case 1: return QStringLiteral("Ingles.xml");
    case 2: return QStringLiteral("Espanhol.xml");
    // Number 0 has no case of its own: it arrives here together with negative and unknown numbers.
    // A value such as 7 thus still yields a usable name, and the result is never empty.
    default: return QStringLiteral("Brasil.xml");
    }
}

// Follows the same numbering as NomeArquivoIdioma; a language added there needs its case here too,
// otherwise its users get the Portuguese manual from the default branch.
QString NomeArquivoManual(int flagidioma) {
    switch (flagidioma) {
    case 1: return QStringLiteral("MANUAL_USUARIO_ARVENT_en.html");
    case 2: return QStringLiteral("MANUAL_USUARIO_ARVENT_es.html");
    default: return QStringLiteral("MANUAL_USUARIO_ARVENT.html");
    }
}

// Works in three steps: parse the bytes, descend to the first "det", then apply both tables to
// each node in the "prod" position. The result is built in a local Textos and returned only at the
// end, so a caller that assigns it keeps its previous texts when an exception is thrown.
Textos LerTextosIdioma(const QByteArray& xml) {
    QDomDocument doc;
    QString erro;
    int linha = 0, coluna = 0;
    // The parser gets raw bytes, not a QString, so it can work out the encoding itself from the
    // byte order mark or the XML declaration. On failure it fills the three variables, which place
    // the fault in the message thrown below.
    if (!doc.setContent(xml, &erro, &linha, &coluna))
        throw ErroIdioma(QStringLiteral("%1 (line %2, column %3)")
                             .arg(erro).arg(linha).arg(coluna).toStdString());
    // The root's first child is taken by position, whatever its name; a "det" under a later child
    // of the root is not found. With an empty root this is a null node, and searching a null node
    // gives a null element, so the single check after the next line covers both cases.
    const QDomNode primeiro = doc.documentElement().firstChild();
    QDomNode det = primeiro.firstChildElement(QStringLiteral("det"));
    if (det.isNull()) throw ErroIdioma("the language file has no \"det\" element");
    Textos t;
    // An untouched Textos, kept as the source of the fallback texts. They cannot be taken from t,
    // because an earlier "prod" may already have replaced them there. For example, if a first
    // "prod" sets auxpar to "Input pair" and a second one lacks the tag, the result is "Par de
    // entrada", not the first node's text.
    const Textos padrao;
    // Becomes true once a node in the "prod" position has been read. It separates a file whose
    // texts are blank, which is accepted, from one that has a "det" but nowhere any "prod", which
    // is refused after the loops.
    bool lido = false;
    // The first node was selected by the name "det", but the step to the next one goes by position
    // and ignores names. The loop ends when nextSibling returns a null node after the last one.
    for (; !det.isNull(); det = det.nextSibling()) {
        QDomNode prod = det.firstChildElement(QStringLiteral("prod"));
        if (prod.isNull()) continue;  // a sibling without texts adds nothing
        // Later nodes overwrite earlier ones completely; they are not merged. If the first has
        // auxtbs and the second does not, auxtbs ends up empty, because the second pass assigns
        // every member of both tables again.
        for (; !prod.isNull(); prod = prod.nextSibling()) {
            // Assigns without checking whether the tag exists, in table order. That order matters
            // where two tags share a member: auxteoraguabu is applied after auxteoragua and
            // decides the final value, even when its element is absent and the value is therefore
            // empty.
            for (const auto& l : kLeituras) t.*(l.destino) = ChildValue(prod, QString::fromLatin1(l.tag));
            for (const auto& l : TagsComPadrao()) {
                // The element is fetched here instead of through ChildValue because absence has to
                // be told from blankness. Without the element the Portuguese text is used; an
                // element that is present but empty is respected and leaves the text blank.
                const QDomElement e = prod.firstChildElement(QString::fromLatin1(l.tag));
                t.*(l.destino) = e.isNull() ? padrao.*(l.destino) : e.text();
            }
            lido = true;
        }
    }
    // Without this check a file with no "prod" would return a Textos whose first group of texts is
    // entirely empty, and the windows would show blank labels instead of a reported fault.
    if (!lido) throw ErroIdioma("the language file has no \"prod\" element");
    return t;
}

// Takes both pressures as text already formatted by the caller, so decimals and separator are the
// caller's choice; the unit is part of the message in the built-in text.
QString TextoArInexistente(const Textos& t, const QString& PV, const QString& Patm) {
    // The two-argument form of arg fills both places in a single pass, with PV in %1 and Patm in
    // %2. Given "101,3" and "94,6", the built-in text reads "A pressão de vapor (101,3 kPa) atinge
    // a pressão atmosférica (94,6 kPa): esse ar não existe." A translation may put the two markers
    // in another order, but must keep their numbers.
    return t.auxmsgarinexistente.arg(PV, Patm);
}

// Adds to LerTextosIdioma the file access and the path in the fault messages. Callers need to
// handle only ErroIdioma for a file that does not open, does not parse or lacks the expected
// nodes.
Textos LerArquivoIdioma(const QString& arquivo) {
    // The QFile closes itself when it leaves scope, on the normal return as well as when an
    // exception passes through.
    QFile f(arquivo);
    // Opened without the Text flag, so the bytes reach the parser unchanged and its detection of
    // the encoding is not disturbed. This failure is thrown outside the try below, since its
    // message already names the file and would otherwise carry the path twice.
    if (!f.open(QIODevice::ReadOnly))
        throw ErroIdioma(QStringLiteral("Cannot open the language file %1: %2")
                             .arg(arquivo, f.errorString()).toStdString());
    try {
        // An empty file needs no check of its own: zero bytes hold no "det", so the call ends in
        // ErroIdioma like other unusable content.
        return LerTextosIdioma(f.readAll());
    } catch (const ErroIdioma& e) {
        // LerTextosIdioma does not know where its bytes came from, so the path is put in front
        // here and a new exception of the same type is thrown. toStdString writes UTF-8, hence the
        // matching fromUtf8 on what(), which keeps accented letters intact. Both arguments go in
        // at once, so a percent sign followed by a digit in the path is not taken for a marker.
        throw ErroIdioma(QStringLiteral("%1: %2").arg(arquivo, QString::fromUtf8(e.what())).toStdString());
    }
}

// The pointer leads into t itself and copies nothing: it is valid only as long as that Textos
// lives, and shows the new text if the member is assigned again. Do not pass a temporary and keep
// the result.
const QString* TextoDaTag(const Textos& t, std::string_view tag) {
    // The comparison is with the tag, not with the member's name: "auxgbescalagrafico" finds the
    // member auxescalagrafico, while "auxescalagrafico" finds nothing. "auxteoragua" and
    // "auxteoraguabu" return the same address.
    for (const auto& l : kLeituras)
        if (tag == l.tag) return &(t.*(l.destino));
    for (const TagComPadrao& l : TagsComPadrao())
        if (tag == l.tag) return &(t.*(l.destino));
    // Null means that neither table has the tag. A known tag with a blank text gives a valid
    // pointer to an empty QString instead, so callers must test the pointer before using it.
    return nullptr;
}

}  // namespace arvent
