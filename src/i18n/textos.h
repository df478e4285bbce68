// Interface texts that change with the language, read from the language
// files beside the executable ("Brasil.xml", "Ingles.xml", "Espanhol.xml").
#pragma once

#include <QString>
#include <stdexcept>

namespace arvent {

// One member per text, named after the tag that fills it. A few tags fill a
// member of another name (see the reading table in textos.cpp). Every text is
// empty until a file is read.
struct Textos {
    QString auxtemp, auxtbs, auxtbu, auxtptoorvalho, auxur, auxrm, auxpatm, auxpvs, auxppv;
    QString auxentalpia, auxvolesp, auxvazaototalm3h, auxmsgponto0, auxmsgponto;
    QString auxmsgdadossecado, auxmsgdados31, auxmsgdados32, auxmsgdados21, auxmsgdados22;
    QString auxmsgpressaovsat, auxmsgpest2, auxmsgumidrm1, auxmsgumidrm2, auxmsgumidrm3;
    QString auxmsgeqhigro, auxsalvartexto, auxsalvarlegenda, auxsalvarfiggraf, auxequacao;
    QString auxproduto, auxparametros, auxidentificacao, auxlegenda, auxincluir, auxexcluir;
    QString auxcoeficiente, auxmsgobs, auxmsgtemp, auxmsgteoragua, auxmsgur, auxmsgtudo;
    QString auxteoragua, auxmsgraiz, auxvoltar, msgtempminima, msgtempmaxima;
    QString msgintervalotemperatura, msgmisturaminima, msgmisturamaxima, msgintervalomistura;
    QString msgintervalopressaovapor, msgintervaloumdrelativa, msgintervalorentalpia;
    QString msgintervalorvolespecifico, auxescalagrafico, auxexibirtracos, msgerrosalvarstring;
    QString msgbtnsalvar, msgbtnsobre, msgbtnsair, msgabapontoestado, msgabaprocessos;
    QString auxgbequilibrio, msgaltitude, auxaqueceresfria, auxumidadiabur, auxumidadiabrm;
    QString auxmist2fluxostemp, auxmist2fluxos, msgbtnlimpar, msgdesenhargrafico;
    QString auxbotaoponto, auxpsicrometro, auxcalcular, auxajuda, auxtutorial, auxescala;
    QString auxgbtipografico, auxgbparametrosgrafico, auxgbpropriedadeponto;
    QString auxgbpropriedadegrafico, auxtbsprop, auxtbuprop, auxtptoorvalhoprop;
    // Tags added later: a file without them gives the Portuguese text.
    QString auxmsgsobrescrevercolunac;  // "%1": the first cell of column C to keep
};

// The language file could not be read, parsed, or lacks the nodes that hold
// the texts; the message says which.
class ErroIdioma : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Base names of the files by language number: 0 Portuguese, 1 English,
// 2 Spanish. Any other number is taken as Portuguese.
QString NomeArquivoIdioma(int flagidioma);

// Reads every text of a language file. The texts sit under root → first
// child → "det" → "prod"; every following sibling of "prod" and of "det" is
// read again the same way, so the last node visited gives the texts, and a
// missing element gives the empty text. Throws ErroIdioma, leaving nothing
// half-read, when the file cannot be read or parsed or lacks those nodes.
Textos LerArquivoIdioma(const QString& arquivo);

// Reads the same texts from XML already in memory (for files and tests alike).
Textos LerTextosIdioma(const QByteArray& xml);

}  // namespace arvent
