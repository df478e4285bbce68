// Interface texts that change with the language, read from the language
// files beside the executable ("Brasil.xml", "Ingles.xml", "Espanhol.xml").
#pragma once

#include <QString>
#include <stdexcept>
#include <string_view>
#include <vector>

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

    // Texts added later than the ones above: a language file without them
    // gets the Portuguese text (see TagsComPadrao).
    QString auxmsglimitetbs2 = QString::fromUtf8("Limite mínimo para temperatura de bulbo seco do ponto 2 nessas condições é de %1 .");
    QString auxerrodivisaozero = QString::fromUtf8("Erro no cálculo: divisão por zero. Verifique os valores informados.");
    QString auxerrologaritmo = QString::fromUtf8("Erro no cálculo: logaritmo de zero ou de número negativo. Verifique os valores informados.");
    QString auxerroestouro = QString::fromUtf8("Erro no cálculo: resultado grande demais (estouro numérico). Verifique os valores informados.");
    QString auxerrooperacaoinvalida = QString::fromUtf8("Erro no cálculo: operação sem resultado real (por exemplo, raiz de número negativo). Verifique os valores informados.");
    QString auxerroforadafaixa = QString::fromUtf8("Erro no cálculo: número fora da faixa que o programa consegue calcular. Verifique os valores informados.");
    QString auxerrobusca = QString::fromUtf8("Erro no cálculo: a busca não chegou a um resultado. Verifique os valores informados.");
    QString auxerroarquivoler = QString::fromUtf8("Não foi possível ler o arquivo %1.");
    QString auxerroarquivogravar = QString::fromUtf8("Não foi possível gravar o arquivo %1. Verifique se a pasta permite gravação, se há espaço no disco e se o arquivo não está aberto em outro programa.");
    QString auxerroarquivoinvalido = QString::fromUtf8("O arquivo %1 não pôde ser interpretado: está danificado ou não é do tipo esperado.");
    QString auxerroarquivoemuso = QString::fromUtf8("O arquivo %1 está aberto em outro programa. Feche-o lá e tente novamente.");
    QString auxerroarquivodono = QString::fromUtf8("O arquivo %1 pertence a %2: convertido por você, passaria a pertencer a você, e %2 poderia perder o direito de alterá-lo. Peça a %2 que o converta.");
    QString auxerroarquivogrupo = QString::fromUtf8("O arquivo %1 pertence ao grupo %2, do qual você não faz parte: convertido por você, não poderia continuar nesse grupo.");
    QString auxerrovalorconfig = QString::fromUtf8("No arquivo de configuração %1, a chave %2 tem o valor \"%3\", que não é um número inteiro.");
    QString auxerroidiomaid = QString::fromUtf8("No arquivo de configuração %1, a chave ID (idioma) tem o valor \"%2\", que não é um número: o programa usa o português.");
    QString auxerroidioma = QString::fromUtf8("Não foi possível ler o arquivo de idioma %1.");
    QString auxerrocampointeiro = QString::fromUtf8("O campo \"%1\" precisa de um número inteiro.");
    // The scale dialog's refusals, naming the fields by their labels.
    QString auxmsgescalaordem = QString::fromUtf8("O valor de \"%1\" precisa ser menor que o de \"%2\".");  // %1 the low end, %2 the high end
    QString auxmsgescalaintervalo = QString::fromUtf8("O valor de \"%1\" precisa ser maior que 0.");
    QString auxerrobancoausente = QString::fromUtf8("Arquivo do banco de dados não encontrado: %1");
    QString auxerrobancoabrir = QString::fromUtf8("Não foi possível abrir o banco de dados %1.");
    QString auxerrobancoestrutura = QString::fromUtf8("O banco de dados não tem a tabela ou a coluna %1.");
    QString auxerrobancoler = QString::fromUtf8("Não foi possível ler a tabela %1 do banco de dados.");
    QString auxerrobancoocupado = QString::fromUtf8("O banco de dados está bloqueado por outro programa. Feche esse programa e tente novamente.");
    QString auxerrobancorepetido = QString::fromUtf8("Já existe um registro com essa identificação. Corrija o nome e tente novamente.");
    QString auxerrobancosomenteleitura = QString::fromUtf8("O banco de dados está protegido contra gravação: a alteração não foi gravada.");
    QString auxmsgcadastrosomenteleitura = QString::fromUtf8("O banco de dados está protegido contra gravação: o cadastro pode ser consultado, mas não alterado.");
    QString auxerrobancorecusa = QString::fromUtf8("O banco de dados recusou a alteração (%1).");
    QString auxerrobanconaoaberto = QString::fromUtf8("O banco de dados de equações não está aberto.");
    QString auxerrofigura = QString::fromUtf8("Não foi possível gravar a figura %1.");
    QString auxmsgmanualausente = QString::fromUtf8("Manual do usuário não encontrado em: %1");
    QString auxmsgmanualabrir = QString::fromUtf8("Não foi possível abrir o manual do usuário. Verifique se há um navegador de internet configurado como aplicativo padrão para arquivos HTML.");
    QString auxmsgcoeficientelongo = QString::fromUtf8("A equação com os coeficientes passa de %1 caracteres: encurte os coeficientes.");
    QString auxmsgprodutosubstituto = QString::fromUtf8("O produto \"%1\" não está cadastrado com a equação \"%2\": a curva usa o produto \"%3\" da equação \"%4\".");
    QString auxmsgarinexistente = QString::fromUtf8("A pressão de vapor (%1 kPa) atinge a pressão atmosférica (%2 kPa): esse ar não existe.");  // %1 vapour pressure, %2 atmospheric pressure (kPa)
    QString auxmsgsobrescrevercolunac = QString::fromUtf8("A célula %1 da coluna C contém dados que não vieram de uma conversão anterior. A conversão escreve os bulbos úmidos na coluna C e apagaria esses dados. Sobrescrever a coluna C?");  // %1: the first cell of column C to keep
    // Chart style, print, clipboard and the report as text.
    QString auxestilolegivel = QString::fromUtf8("Legível");
    QString auxmsgimprimir = QString::fromUtf8("Imprimir...");
    QString auxmsgcopiarrelatorio = QString::fromUtf8("Copiar relatório");
    QString auxmsgcopiartabela = QString::fromUtf8("Copiar tabela");
    QString auxmsgsalvartexto = QString::fromUtf8("Salvar como texto...");
    QString auxmsgarquivotexto = QString::fromUtf8("Arquivo de texto");
    QString auxmsgimpressaofalhou = QString::fromUtf8("Não foi possível imprimir.");
    // Psychrometer readings: the conversions' faults and closing messages.
    QString auxerroleituralinha = QString::fromUtf8("A linha %1 (%2) não contém uma temperatura de bulbo seco e uma de bulbo úmido separadas por espaços ou uma tabulação.");  // %1 line number, %2 its text
    QString auxerroleituralonga = QString::fromUtf8("A linha %1 tem mais de %2 caracteres, mais do que qualquer leitura: %3");  // %1 line, %2 limit, %3 its start
    QString auxerroleiturainterrompida = QString::fromUtf8("A leitura do arquivo falhou depois da linha %1.");
    QString auxerroleituracalculo = QString::fromUtf8("Linha %1 (%2): %3");  // %1 line, %2 its text, %3 the calculation fault
    QString auxerronaoepasta = QString::fromUtf8("O arquivo %1 não é uma planilha (.xlsx ou .xls).");
    QString auxerrosemplanilha = QString::fromUtf8("O arquivo %1 não tem nenhuma planilha.");
    QString auxerroformulasemvalor = QString::fromUtf8("No arquivo %1, a célula %2 contém uma fórmula cujo valor não está gravado no arquivo. Abra a planilha em um programa de planilhas, salve-a lá (para que os valores fiquem gravados) e converta-a novamente.");
    QString auxerrosemleitura = QString::fromUtf8("O arquivo %1 não contém nenhuma leitura para converter (a partir da linha 2: a temperatura de bulbo seco na coluna A, a umidade relativa na coluna B).");
    QString auxerroparteexcessiva = QString::fromUtf8("O arquivo %1 foi recusado: a sua parte %2 se expande para %3, mais do que os %4 de que qualquer planilha de leituras precisa (arquivo danificado ou bomba de compactação).");
    QString auxerroleitorxls = QString::fromUtf8("Não foi possível ler o arquivo %1: o leitor de planilhas .xls (%2) está ausente ou não pôde ser iniciado. Reinstale o Arvent.");
    QString auxerrodestinoexiste = QString::fromUtf8("A planilha convertida %1 substituiria um arquivo existente: mova ou renomeie esse arquivo antes.");
    QString auxerrocodificacao = QString::fromUtf8("A primeira planilha do arquivo %1 está gravada na codificação %2, que o programa não lê (somente UTF-8, como os programas de planilhas a gravam).");
    QString auxerromatrizcortada = QString::fromUtf8("No arquivo %1, a fórmula matricial em %2 ocupa células da coluna C que a conversão escreve e células que ela não escreve; escrever a coluna C a partiria. Nada foi gravado: mova ou apague essa fórmula e converta novamente.");
    QString auxerrocompartilhadacortada = QString::fromUtf8("No arquivo %1, a fórmula compartilhada em %2 parte de uma célula da coluna C que a conversão escreve, e não pode ser passada às células dela que a conversão não escreve. Nada foi gravado: abra a planilha em um programa de planilhas, salve-a lá e converta-a novamente, ou mova essa fórmula para fora da coluna C.");
    QString auxerroplanilhaexcessiva = QString::fromUtf8("O arquivo %1 não foi convertido: a sua primeira planilha passaria de %2, mais do que o programa lê como planilha de leituras. O arquivo ficou como estava.");
    QString auxerrocelulavazia = QString::fromUtf8("A célula %1 está vazia.");
    QString auxerrocelulaformulavazia = QString::fromUtf8("A célula %1 contém uma fórmula cujo valor é um texto vazio.");
    QString auxerrocelulanaonumero = QString::fromUtf8("A célula %1 (%2) não é um número.");  // %1 cell, %2 its text
    QString auxmsgleiturasfim = QString::fromUtf8("As leituras terminam na linha %1: %2");  // %1 row, %2 the cell's fault
    QString auxmsgleituraconcluida = QString::fromUtf8("Processo realizado com sucesso! Verifique o mesmo arquivo.");
    QString auxmsgleituraconcluidanova = QString::fromUtf8("Processo realizado com sucesso! Verifique o arquivo %1.");  // %1 the new workbook
    QString auxmsgleiturasemtbu1 = QString::fromUtf8("1 leitura ficou sem bulbo úmido, pois seu estado não pode ser calculado: linha %1.");
    QString auxmsgleiturasemtbu = QString::fromUtf8("%1 leituras ficaram sem bulbo úmido, pois seu estado não pode ser calculado: linhas %2.");  // %1 count, %2 rows
    // The readings' end, skips, humidities out of range and percentages.
    QString auxerronaofinito = QString::fromUtf8("No arquivo %1, a célula %2 contém %3, um número que não é finito. Digite a leitura como um número e converta a planilha novamente.");  // %1 file, %2 cell, %3 its value
    QString auxmsgleiturasurfora1 = QString::fromUtf8("1 leitura ficou sem bulbo úmido, pois sua umidade relativa está fora de 0 a 100 %: linha %1.");
    QString auxmsgleiturasurfora = QString::fromUtf8("%1 leituras ficaram sem bulbo úmido, pois sua umidade relativa está fora de 0 a 100 %: linhas %2.");  // %1 count, %2 rows
    QString auxmsgleiturazero1 = QString::fromUtf8("1 leitura com temperatura de bulbo seco de exatamente 0 ºC foi pulada, sem bulbo úmido: linha %1.");
    QString auxmsgleiturazero = QString::fromUtf8("%1 leituras com temperatura de bulbo seco de exatamente 0 ºC foram puladas, sem bulbo úmido: linhas %2.");  // %1 count, %2 rows
    QString auxmsgleiturapercentual1 = QString::fromUtf8("1 umidade relativa da coluna B está formatada como porcentagem (a célula mostra 50 % e guarda 0,5): foi lida como a porcentagem mostrada.");
    QString auxmsgleiturapercentual = QString::fromUtf8("%1 umidades relativas da coluna B estão formatadas como porcentagem (a célula mostra 50 % e guarda 0,5): foram lidas como a porcentagem mostrada.");  // %1 count
    QString auxmsgleiturasdados1 = QString::fromUtf8("A linha %1 contém dados que não foram convertidos.");
    QString auxmsgleiturasdados = QString::fromUtf8("As linhas %1–%2 contêm dados que não foram convertidos.");  // %1 first row, %2 last row
    // The new .xlsx made from an .xls: its refusals and what it does not hold.
    QString auxerroxlscifrada = QString::fromUtf8("O arquivo %1 está criptografado (protegido por uma senha de abertura) e não pode ser lido. Remova a senha em um programa de planilhas e converta-o novamente.");  // %1 the file
    QString auxerroxlstextolongo = QString::fromUtf8("No arquivo %1, a planilha %2, célula %3, contém um texto longo demais para o leitor de .xls (mais de cerca de 16 000 caracteres). Encurte-o, ou salve a planilha como .xlsx e converta essa.");  // %1 the file, %2 the sheet's number, %3 the cell
    QString auxerroxlsestrutura = QString::fromUtf8("O arquivo %1 não é uma planilha .xls válida: está incompleto ou sua estrutura interna está danificada.");
    QString auxerroxlsregistros = QString::fromUtf8("O arquivo %1 não é uma planilha .xls válida: seu conteúdo está danificado.");
    QString auxerroxlscodificacao = QString::fromUtf8("O arquivo %1 não pode ser lido: seus textos estão em uma codificação de caracteres que o leitor de .xls não conhece. Salve-o novamente como .xlsx em um programa de planilhas.");
    QString auxmsgxlsnaocopiado = QString::fromUtf8("Não foram levados do .xls para a nova planilha (o leitor de .xls não os lê, ou a nova planilha guarda somente valores): %1.");  // %1 a list of the texts below
    QString auxxlsformulas = QString::fromUtf8("fórmulas (seus resultados foram mantidos)");
    QString auxxlscomentarios = QString::fromUtf8("comentários");
    QString auxxlsgraficos = QString::fromUtf8("gráficos");
    QString auxxlsdesenhos = QString::fromUtf8("imagens e desenhos");
    QString auxxlsnomes = QString::fromUtf8("nomes definidos");
    QString auxxlsestilos = QString::fromUtf8("estilos das células (fontes, bordas, preenchimentos)");
    QString auxxlsligacoes = QString::fromUtf8("hiperlinks");
    QString auxmsgxlsnaofinitos = QString::fromUtf8("Números não finitos, que um .xlsx não guarda, foram gravados como o erro #NUM!: %1.");  // %1 the cells
    // Reading conversions: progress (%1 the file), dropped files (%1 the file).
    QString auxmsgconvertendo = QString::fromUtf8("Convertendo as leituras de %1…");
    QString auxmsgarquivosoltar = QString::fromUtf8("O arquivo %1 não é de leituras do psicrômetro. Solte um arquivo de texto (.txt, com TBS e TBU) ou uma planilha (.xlsx ou .xls, com TBS e UR).");
    QString auxmsgsoltarum = QString::fromUtf8("Solte um arquivo de cada vez.");
    // What a file from outside (dropped, named on the command line) will
    // give, asked before anything is written: %1 the file, %2 the new workbook.
    QString auxmsgconfirmaplanilha = QString::fromUtf8("Converter as leituras de %1: os bulbos úmidos são escritos na coluna C desta planilha.");
    QString auxmsgconfirmaxls = QString::fromUtf8("Converter as leituras de %1: uma nova planilha %2 é criada ao lado do arquivo.");
    QString auxmsgconfirmatexto = QString::fromUtf8("Converter as leituras de %1: um relatório das leituras do arquivo de texto.");
    // The text report's last line when it skipped blank and "#" lines.
    QString auxnotalinhasignoradas = QString::fromUtf8("Linhas em branco ou de comentário (#) ignoradas: %1.");  // %1 their count
    QString auxbotaoconverter = QString::fromUtf8("Converter");
    QString auxbotaocancelar = QString::fromUtf8("Cancelar");
    QString auxdicaequilibrio = QString::fromUtf8("Abre a janela de equilíbrio higroscópico: curvas de equilíbrio de produtos sobre o gráfico psicrométrico.");
    // The moist-air model and the pressure entry.
    QString auxmodelo = QString::fromUtf8("Modelo:");
    QString auxpatmentrada = QString::fromUtf8("Pressão atmosférica (kPa)");
    QString auxmodelousado = QString::fromUtf8("Modelo de ar úmido:");
    // The site and model a readings conversion computed under.
    QString auxmsglocalaltitude = QString::fromUtf8("Calculado a %1 kPa (altitude de %2 m), modelo de ar úmido %3.");  // %1 kPa, %2 m, %3 the model
    // Invalid data in a field, naming it; a typed relative humidity of 0 %.
    QString auxmsgdadoscampo = QString::fromUtf8("O campo \"%1\" não contém um número válido. Digite um número, com vírgula ou ponto como separador decimal (ex.: 20,5 ou 20.5).");  // %1 the field's label
    QString auxmsgurzero = QString::fromUtf8("O modelo do próprio programa (Arvent) precisa de uma umidade relativa acima de 0 %, e o modelo ASHRAE 2017 também não calcula o ar completamente seco (ele não tem ponto de orvalho). Digite uma umidade maior que 0 %, por exemplo 0,01 %: os dois modelos calculam o ar quase seco.");
    QString auxmsglocalpressao = QString::fromUtf8("Calculado a %1 kPa, modelo de ar úmido %2.");  // %1 kPa, %2 the model
    // Captions that once stayed Portuguese in every language: the chart's
    // heading, two read-out names, the cross-hair switch, the psychrometer
    // menu, the equilibrium window's title and the workbook filters.
    QString auxtitulografico = QString::fromUtf8("Gráfico Psicrométrico");
    QString auxpatmprop = QString::fromUtf8("Pressão atmosférica (kPa)");
    QString auxpvsprop = QString::fromUtf8("Pressão vapor saturado (kPa)");
    QString auxusarcruz = QString::fromUtf8("Usar CRUZ");
    QString auxmenutbstbu = QString::fromUtf8("TBS e TBU");
    QString auxmenutbsur = QString::fromUtf8("TBS e UR");
    QString auxtituloequilibrio = QString::fromUtf8("[Equilíbrio Higroscópico]");
    QString auxfiltroplanilha = QString::fromUtf8("Planilha Excel");      // the readings workbook to open
    QString auxfiltroplanilhaxlsx = QString::fromUtf8("Planilha de Excel");  // the workbooks saved
    // The about box.
    QString auxsobretitulo = QString::fromUtf8("SOBRE O ARVENT");
    QString auxsobreprograma = QString::fromUtf8("Programa para cálculo das propriedades termodinâmicas do ar");
    QString auxsobreversao = QString::fromUtf8("Versão: %1");
    QString auxsobremaisinfo = QString::fromUtf8("Mais informações em:");
    QString auxsobremanual = QString::fromUtf8("o manual do usuário (botão %2), %1 na pasta do programa");  // %1 the manual's file, %2 the Tutorial button
    QString auxsobrecontato = QString::fromUtf8("CONTATO:");
    QString auxsobreequipe = QString::fromUtf8("Equipe do Arvent");
    QString auxsobreresolucao = QString::fromUtf8("Melhor resolução: 1280 X 768");
    // Beside the altitude where the program's rule strays from the standard
    // atmosphere: %1 the rule's pressure, %2 the atmosphere's (kPa).
    // The options of a saved picture.
    QString auxfiguraopcoes = QString::fromUtf8("Opções da figura");
    QString auxfiguralargura = QString::fromUtf8("Largura (pixels):");
    QString auxfiguraaltura = QString::fromUtf8("Altura (pixels):");
    QString auxfiguradpi = QString::fromUtf8("Resolução (DPI):");
    QString auxfiguratitulo = QString::fromUtf8("Incluir o título e a legenda do gráfico");
    QString auxnotaaltitude = QString::fromUtf8("A esta altitude a regra do programa dá %1 kPa e a atmosfera padrão %2 kPa: use o modelo ASHRAE 2017 ou digite a pressão nele.");
    // Refusals of a state entered by another pair, and of dry air.
    QString auxmsgarseco = QString::fromUtf8("O modelo próprio do programa não calcula ar seco (umidade relativa de 0 %): esse ar não tem ponto de orvalho, e as fórmulas do modelo tomam o seu logaritmo. O modelo ASHRAE 2017 o calcula.");
    QString auxmsgparsoashrae = QString::fromUtf8("A temperatura de bulbo úmido com outra propriedade que não a de bulbo seco só é resolvida no modelo ASHRAE 2017: o bulbo úmido do modelo próprio é uma busca em passos, sem inversa limpa.");
    QString auxmsgalemsaturacao = QString::fromUtf8("Esses valores ficam além da saturação: o ar saturado ali contém %1 g/kg.");
    QString auxmsgparimpossivel = QString::fromUtf8("Nenhum ar úmido tem esses dois valores: eles pedem uma razão de mistura negativa, um ponto de orvalho acima do bulbo úmido ou o ponto de orvalho do ar seco.");
    QString auxmsgrmnegativa = QString::fromUtf8("A razão de mistura não pode ser negativa.");
    // The rows of a treatment's loads in the results table.
    QString auxcargaarseco = QString::fromUtf8("Vazão mássica de ar seco (kg/h)");
    QString auxcargasensivel = QString::fromUtf8("Calor sensível (kW)");
    QString auxcargalatente = QString::fromUtf8("Calor latente (kW)");
    QString auxcargatotal = QString::fromUtf8("Calor total (kW)");
    QString auxcargaagua = QString::fromUtf8("Água (kg/h)");
    QString auxcargafcs = QString::fromUtf8("Fator de calor sensível");
    // The caption of the choice of units.
    QString auxunidades = QString::fromUtf8("Unidades:");
    // The weather analysis ("Clima" window).
    QString auxclima = QString::fromUtf8("Clima");
    QString auxclimatitulo = QString::fromUtf8("Clima: armazenagem de grãos");
    QString auxclimaarquivo = QString::fromUtf8("Arquivo de clima");
    QString auxclimaabrir = QString::fromUtf8("Abrir arquivo...");
    QString auxclimafuso = QString::fromUtf8("Fuso horário (h em relação a UTC):");
    QString auxclimaaltitude = QString::fromUtf8("Horas sem pressão no arquivo: %1, calculadas a %2 kPa.");  // %1 hours, %2 the pressure (kPa)
    QString auxclimalote = QString::fromUtf8("Lote de grãos");
    QString auxclimaumidade = QString::fromUtf8("Umidade do grão (% b.u.):");
    QString auxclimatgrao = QString::fromUtf8("Temperatura do grão (°C):");
    QString auxclimatgraomedia = QString::fromUtf8("vazio: média de 24 h do ar");
    QString auxclimaregras = QString::fromUtf8("Regras de aeração");
    QString auxclimaventilador = QString::fromUtf8("Aquecimento no ventilador (°C):");
    QString auxclimaresfriamento = QString::fromUtf8("Resfriamento mínimo (°C):");
    QString auxclimaurmax = QString::fromUtf8("Umidade relativa máxima (%):");
    QString auxclimafaixa = QString::fromUtf8("Faixa morta da UE (p.p.):");
    QString auxclimamargem = QString::fromUtf8("Margem do ponto de orvalho (°C):");
    QString auxclimavazao = QString::fromUtf8("Vazão específica (m³/min/t):");
    QString auxclimaumidadefinal = QString::fromUtf8("Umidade final (% b.u.):");
    QString auxclimavida = QString::fromUtf8("Vida de armazenagem do milho:");
    QString auxclimavidad535 = QString::fromUtf8("Multiplicador D535 revisado");
    QString auxclimavidathompson = QString::fromUtf8("Multiplicador de Thompson (1972)");
    QString auxclimaanalisar = QString::fromUtf8("Analisar");
    QString auxclimaresumo = QString::fromUtf8("Resumo mensal");
    QString auxclimamatriz = QString::fromUtf8("Horas de aeração");
    QString auxclimamatriznota = QString::fromUtf8("Horas recomendadas para aerar, por hora do dia (hora local, linhas) e mês (colunas).");
    QString auxclimagrafico = QString::fromUtf8("Horas no gráfico");
    QString auxclimaplanilha = QString::fromUtf8("Planilha...");
    QString auxclimafigura = QString::fromUtf8("Figura...");
    QString auxclimalendo = QString::fromUtf8("Lendo o arquivo de clima...");
    QString auxclimasituacao = QString::fromUtf8("%1: %2 horas lidas, %3 ignoradas.");
    QString auxclimames = QString::fromUtf8("Mês");
    QString auxclimahoras = QString::fromUtf8("Horas com dados");
    QString auxclimaresfria = QString::fromUtf8("Resfriamento (h)");
    QString auxclimaaera = QString::fromUtf8("Aeração (h)");
    QString auxclimaseca = QString::fromUtf8("Secagem (h)");
    QString auxclimareumedece = QString::fromUtf8("Reumedecimento (h)");
    QString auxclimacondensa = QString::fromUtf8("Condensação (h)");
    QString auxclimaseguidas = QString::fromUtf8("Maior sequência de aeração (h)");
    QString auxclimafrente = QString::fromUtf8("Frente de resfriamento (h)");
    QString auxclimatbsmedia = QString::fromUtf8("TBS média do ar (°C)");
    QString auxclimaurmedia = QString::fromUtf8("UR média do ar (%)");
    QString auxclimauemedia = QString::fromUtf8("UE média do ar (% b.u.)");
    QString auxclimaagua = QString::fromUtf8("Capacidade de secagem (kg/t)");
    QString auxclimavidames = QString::fromUtf8("Vida usada no mês (%)");
    QString auxclimavidatotal = QString::fromUtf8("Vida usada até o mês (%)");
    QString auxclimatotal = QString::fromUtf8("Período todo");
    QString auxclimaclasseaera = QString::fromUtf8("Aeração");
    QString auxclimaclasseresfria = QString::fromUtf8("Resfriamento");
    QString auxclimaclasseseca = QString::fromUtf8("Secagem");
    QString auxclimaclassereumedece = QString::fromUtf8("Reumedecimento");
    QString auxclimaclassecondensa = QString::fromUtf8("Condensação");
    QString auxclimaclassenenhuma = QString::fromUtf8("Nenhuma");
    QString auxclimalinhacondensa = QString::fromUtf8("Condensação (orvalho = T do grão)");
    QString auxclimalimiteresfria = QString::fromUtf8("Limite de resfriamento");
    QString auxclimalimiteur = QString::fromUtf8("UR máxima %1 %");
    QString auxclimaisolinha = QString::fromUtf8("UE = %1 % b.u.");
    QString auxclimahorascelula = QString::fromUtf8("horas por célula");
    QString auxclimaue = QString::fromUtf8("UE (% b.u.)");
    QString auxclimauemouse = QString::fromUtf8("%1 no ar, %2 após o ventilador");
    QString auxclimasemarquivo = QString::fromUtf8("Escolha um arquivo de clima.");
    QString auxclimaparametro = QString::fromUtf8("O valor de \"%1\" precisa ser um número de %2 a %3.");
    QString auxclimaformato = QString::fromUtf8("O arquivo %1 não é um arquivo de clima reconhecido: %2");
    QString auxclimasemhoras = QString::fromUtf8("O arquivo %1 não tem nenhuma hora válida.");
    QString auxclimavidanaoaplica = QString::fromUtf8("Vida de armazenagem: não calculada para este produto (só milho e soja).");
    QString auxclimaaproximada = QString::fromUtf8("Vida de armazenagem aproximada: a soja como o milho 3 pontos percentuais mais úmido (NDSU).");
    QString auxclimafiltro = QString::fromUtf8("Arquivos de clima (*.csv *.CSV *.epw *.EPW *.txt)");
    QString auxclimamedia24h = QString::fromUtf8("temperatura do grão: média de 24 h do ar");
    QString auxclimafolharesumo = QString::fromUtf8("Resumo");
    QString auxclimafolhahoras = QString::fromUtf8("Hora a hora");
    QString auxclimameses = QString::fromUtf8("jan,fev,mar,abr,mai,jun,jul,ago,set,out,nov,dez");  // the twelve months, short, comma-separated
    QString auxclimauemediaplenum = QString::fromUtf8("UE média após o ventilador (% b.u.)");
    // %1 the target (% w.b.), %2 the water to remove (kg/t), %3 hours or the water removed, %4 the hour reached.
    QString auxclimasecagem = QString::fromUtf8("Secagem com ar natural até %1 % b.u.: %2 kg/t de água a remover, removidos em %3 h (%4).");
    QString auxclimasecagemfalta = QString::fromUtf8("Secagem com ar natural até %1 % b.u.: %2 kg/t de água a remover; o período do arquivo removeu %3 kg/t.");
    QString auxclimasecagemimpossivel = QString::fromUtf8("Secagem com ar natural até %1 % b.u.: nenhuma hora do arquivo tem, após o ventilador, UE até essa umidade.");
    // the coil, the steam humidifier and the evaporative cooler
    QString auxserpentina = QString::fromUtf8("Serpentina de resfriamento e desumidificação");
    QString auxumidvapor = QString::fromUtf8("Umidificação com vapor");
    QString auxresfevaporativo = QString::fromUtf8("Resfriador evaporativo");
    QString auxtadp = QString::fromUtf8("Ponto de orvalho do aparelho (ºC)");
    QString auxfatordesvio = QString::fromUtf8("Fator de desvio");
    QString auxsemaparelho = QString::fromUtf8("Sem ponto de aparelho: a reta pelos pontos 1 e 2 não alcança a saturação.");
    QString auxcondensado = QString::fromUtf8("Condensado (kg/h)");
    QString auxtvapor = QString::fromUtf8("Temperatura do vapor (ºC)");
    QString auxefetividade = QString::fromUtf8("Efetividade");
    QString auxmsgfatordesvio = QString::fromUtf8("O fator de desvio deve ser pelo menos 0 e menor que 1.");
    QString auxmsgtadp = QString::fromUtf8("O ponto de orvalho do aparelho deve ficar abaixo de %1, o ponto de orvalho do ponto 1: acima dele a serpentina não desumidifica.");
    QString auxmsgsaidamaisumida = QString::fromUtf8("A saída de uma serpentina de resfriamento e desumidificação não pode ter mais água que a entrada.");
    QString auxmsgalvoabaixo = QString::fromUtf8("O vapor só acrescenta água: o alvo do ponto 2 não pode ficar abaixo da umidade do ponto 1.");
    QString auxmsgefetividade = QString::fromUtf8("A efetividade deve ser maior que 0 e no máximo 1.");
    // the apparatus point's label on the chart
    QString auxrotuloadp = QString::fromUtf8("POA");
    // The state point's input pair: the selector's name and its items.
    QString auxpar = QString::fromUtf8("Par de entrada");
    QString auxparpadrao = QString::fromUtf8("Bulbo seco com TBU, TPO ou UR");
    QString auxpartbsua = QString::fromUtf8("Bulbo seco e razão de mistura");
    QString auxpartbse = QString::fromUtf8("Bulbo seco e entalpia");
    QString auxpartbsve = QString::fromUtf8("Bulbo seco e volume específico");
    QString auxpartpour = QString::fromUtf8("Ponto de orvalho e UR");
    QString auxparua = QString::fromUtf8("Entalpia e razão de mistura");
    QString auxparur = QString::fromUtf8("Entalpia e UR");
    QString auxpartbuur = QString::fromUtf8("Bulbo úmido e UR (ASHRAE)");
    QString auxpartbutpo = QString::fromUtf8("Bulbo úmido e ponto de orvalho (ASHRAE)");
    QString auxpartbuua = QString::fromUtf8("Bulbo úmido e razão de mistura (ASHRAE)");
    // The equilibrium window's read-out: the moisture the air under the mouse brings the product to.
    QString auxeqleiturague = QString::fromUtf8("Umidade de equilíbrio");
    // %1 % wet basis, %2 % dry basis.
    QString auxeqleituravalor = QString::fromUtf8("%1 % b.u. (%2 % b.s.)");
    QString auxeqleituraabaixo = QString::fromUtf8("abaixo da faixa da equação");
    QString auxeqleituraacima = QString::fromUtf8("acima da faixa da equação");
    // which set of inputs the coil and the steam humidification are given
    QString auxconjunto = QString::fromUtf8("Dados");
    QString auxconjuntoadp = QString::fromUtf8("Ponto de orvalho do aparelho e fator de desvio");
    QString auxconjuntosaida = QString::fromUtf8("Estado de saída (ponto 2)");
    QString auxconjuntorm2 = QString::fromUtf8("Razão de mistura alvo (ponto 2)");
    QString auxconjuntour2 = QString::fromUtf8("Umidade relativa alvo (ponto 2)");
};

// A tag read with a fallback: its member keeps the built-in Portuguese text
// when the language file lacks the tag.
struct TagComPadrao {
    const char* tag;
    QString Textos::*destino;
};
const std::vector<TagComPadrao>& TagsComPadrao();

// The message for air whose vapour pressure reaches the atmospheric
// pressure, with the two pressures as the results show them.
QString TextoArInexistente(const Textos& t, const QString& PV, const QString& Patm);

// The language file could not be read, parsed, or lacks the nodes that hold
// the texts; the message says which.
class ErroIdioma : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Base names of the files by language number: 0 Portuguese, 1 English,
// 2 Spanish. Any other number is taken as Portuguese.
QString NomeArquivoIdioma(int flagidioma);

// The user manual of a language, by the same numbers: the Portuguese one is
// "MANUAL_USUARIO_ARVENT.html", the others add "_en" or "_es".
QString NomeArquivoManual(int flagidioma);

// Reads every text of a language file. The texts sit under root → first
// child → "det" → "prod"; every following sibling of "prod" and of "det" is
// read again the same way, so the last node visited gives the texts, and a
// missing element gives the empty text. Throws ErroIdioma, leaving nothing
// half-read, when the file cannot be read or parsed or lacks those nodes.
Textos LerArquivoIdioma(const QString& arquivo);

// Reads the same texts from XML already in memory (for files and tests alike).
Textos LerTextosIdioma(const QByteArray& xml);

// The text of `t` read from the language files' tag `tag` ("auxtbs"), or
// nothing for a tag the program does not read.
const QString* TextoDaTag(const Textos& t, std::string_view tag);

}  // namespace arvent
