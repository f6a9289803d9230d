// Tabelas de códigos dos campos da NF-e e NFC-e e rótulos que o DANFE imprime.
#include "fiscal/foundation/ConversaoNFe.h"

namespace {

/// Rótulo por índice a partir de 0; vazio fora da lista.
QString Rotulo(int Indice, const QStringList& Rotulos)
{
    // Every enumeration label function in this file calls this with the value's ordinal. Each of
    // their label lists must therefore follow ordinal order.
    return EnumToStrPorIndice(Indice, Rotulos);
}

/// Rótulo de uma lista que começa no código 1; Padrao quando o código não está nela.
QString RotuloDesde1(int Codigo, const QStringList& Rotulos, const QString& Padrao)
{
    // Codes start at 1 but list positions start at 0, hence the shift. Code 1 reads position 0.
    // Code 0 or a negative code reads a position before the list, which yields empty and so
    // returns Padrao.
    const QString Texto = EnumToStrPorIndice(Codigo - 1, Rotulos);
    return Texto.isEmpty() ? Padrao : Texto;
}

/// O valor inteiro de um texto de código, 0 quando o texto não é um inteiro.
int InteiroOuZero(const QString& Texto)
{
    bool Ok = false;
    // Surrounding spaces are trimmed and the text is read in base 10. So " 07 " gives 7, while
    // "7A", an empty text or a number too large for int fails.
    const int Valor = Texto.trimmed().toInt(&Ok, 10);
    // 0 is never a listed code for RotuloDesde1, so text that is not a number falls to its default
    // label.
    return Ok ? Valor : 0;
}

} // namespace

// Pagamento e totais

ORVI_DEFINE_CONVERSORES_TABELA(TpcnIndicadorPagamento, EmOrdem, {"0", "1", "2", ""})

ORVI_TABELA(TTabelaIndice, TpcnIndicadorPagamento, TabelaTpcnIndicadorPagamentoEx,
            TTabelaIndice<TpcnIndicadorPagamento>("TpcnIndicadorPagamento", {"0", "1", "2", ""}))

QString TpcnIndicadorPagamentoToStrEx(TpcnIndicadorPagamento Valor)
{
    // The Ex pair uses an index table with the same four codes as the macro converters above, with
    // the empty code in fourth position.
    return TabelaTpcnIndicadorPagamentoEx().ParaTexto(Valor);
}

TpcnIndicadorPagamento StrToTpcnIndicadorPagamentoEx(const QString& Texto)
{
    // Unlike the StrTo converter generated by the macro, this one takes no Ok flag, so the caller
    // gets only the value.
    return TabelaTpcnIndicadorPagamentoEx().DeTexto(Texto);
}

// The codes are not in numeric order. After "19" come "90", "98" and "99" (ordinals 15 to 17), and
// then "20" to "22" (ordinals 18 to 20). The labels in TpcnFormaPagamentoToDescricao follow this
// same order, so code "20" prints "PIX - Estático".
ORVI_DEFINE_CONVERSORES_TABELA(TpcnFormaPagamento, EmOrdem,
                               {"01", "02", "03", "04", "05", "10", "11", "12", "13", "14", "15",
                                "16", "17", "18", "19", "90", "98", "99", "20", "21", "22"})

QString TpcnFormaPagamentoToDescricao(TpcnFormaPagamento Valor, const QString& xPag)
{
    // Free text is used only for fpOutro, and only when it is not empty. Otherwise fpOutro prints
    // "Outro", and every other value ignores xPag.
    if (Valor == TpcnFormaPagamento::fpOutro && !xPag.isEmpty())
        return xPag;
    static const QStringList Rotulos = {"Dinheiro",
                                        "Cheque",
                                        "Cartão de Crédito",
                                        "Cartão de Débito",
                                        "Cartão da Loja (Private Label)",
                                        "Vale Alimentação",
                                        "Vale Refeição",
                                        "Vale Presente",
                                        "Vale Combustível",
                                        "Duplicata Mercantil",
                                        "Boleto Bancário",
                                        "Deposito Bancário",
                                        "PIX - Dinâmico",
                                        "Transferência Bancária",
                                        "Programa Fidelidade",
                                        "Sem Pagamento",
                                        "Regime Especial NFF",
                                        "Outro",
                                        "PIX - Estático",
                                        "Crédito em Loja",
                                        "Falha de hardware do sistema emissor"};
    // The ordinal is the index: 21 labels for the 21 codes. For example, ordinal 15 (code "90")
    // gives "Sem Pagamento" and ordinal 17 (code "99") gives "Outro".
    return Rotulo(static_cast<int>(Valor), Rotulos);
}

// Paralelas gives each code its ordinal explicitly. "01" to "27" take 0 to 26 and "99" takes 27.
// The empty code is paired with OrdinalNenhum instead of an enumeration ordinal.
ORVI_DEFINE_CONVERSORES_TABELA(
    TpcnBandeiraCartao, Paralelas,
    {"01", "02", "03", "04", "05", "06", "07", "08", "09", "10", "11", "12", "13", "14", "15",
     "16", "17", "18", "19", "20", "21", "22", "23", "24", "25", "26", "27", "99", ""},
    {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13,           14,
     15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, OrdinalNenhum})

QString TpcnBandeiraCartaoToDescricao(TpcnBandeiraCartao Valor)
{
    static const QStringList Rotulos = {
        "Visa",       "MasterCard", "AmericanExpress", "Sorocred",    "Diners Club", "Elo",
        "Hipercard",  "Aura",       "Cabal",           "Alelo",       "BanesCard",   "CalCard",
        "Credz",      "Discover",   "GoodCard",        "GreenCard",   "Hiper",       "JcB",
        "Mais",       "MaxVan",     "Policard",        "RedeCompras", "Sodexo",      "ValeCard",
        "Verocheque", "VR",         "Ticket",          "Outros"};
    // The 28 labels cover ordinals 0 to 27, so "99" (ordinal 27) prints "Outros". An ordinal
    // outside the list gives an empty label.
    return Rotulo(static_cast<int>(Valor), Rotulos);
}

// Pares names each value, so each code stays tied to itNaoSomaTotalNFe or itSomaTotalNFe whatever
// their ordinals are.
ORVI_DEFINE_CONVERSORES_TABELA(TpcnIndicadorTotal, Pares,
                               {{"0", itNaoSomaTotalNFe}, {"1", itSomaTotalNFe}})
ORVI_DEFINE_CONVERSORES_TABELA(TIndSomaPISST, EmOrdem, {"", "0", "1"})
ORVI_DEFINE_CONVERSORES_TABELA(TIndSomaCOFINSST, EmOrdem, {"", "0", "1"})

// ICMS, IPI e ISSQN

ORVI_DEFINE_CONVERSORES_TABELA(TpcnDeterminacaoBaseIcms, EmOrdem, {"0", "1", "2", "3", ""})
ORVI_DEFINE_CONVERSORES_TABELA(TpcnDeterminacaoBaseIcmsST, Paralelas,
                               {"0", "1", "2", "3", "4", "5", "6", ""},
                               {0, 1, 2, 3, 4, 5, 6, OrdinalNenhum})
ORVI_DEFINE_CONVERSORES_TABELA(TpcnMotivoDesoneracaoICMS, Paralelas,
                               {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12", "16",
                                "90", ""},
                               {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, OrdinalNenhum})
ORVI_DEFINE_CONVERSORES_TABELA(TpcnCstIpi, EmOrdem,
                               {"00", "49", "50", "99", "01", "02", "03", "04", "05", "51", "52",
                                "53", "54", "55"})
ORVI_DEFINE_CONVERSORES_TABELA(TpcnCRT, Pares,
                               {{"", crtRegimeNormal},
                                {"1", crtSimplesNacional},
                                {"2", crtSimplesExcessoReceita},
                                {"3", crtRegimeNormal},
                                {"4", crtMEI}})
ORVI_DEFINE_CONVERSORES_TABELA(TpcnISSQNcSitTrib, EmOrdem, {"", "N", "R", "S", "I"})
ORVI_DEFINE_CONVERSORES_TABELA(TpcnindISS, EmOrdem, {"1", "2", "3", "4", "5", "6", "7"})
ORVI_DEFINE_CONVERSORES_TABELA(TpcnIndicadorProcesso, EmOrdem, {"0", "1", "2", "3", "4", "9"})

QString TpcnIndicadorProcessoToDescricao(TpcnIndicadorProcesso Valor)
{
    // The six labels follow the six codes "0" to "4" and "9" in order, so code "9" (position 5)
    // prints "OUTROS".
    static const QStringList Rotulos = {"SEFAZ",       "JUSTIÇA FEDERAL", "JUSTIÇA ESTADUAL",
                                        "SECEX / RFB", "CONFAZ",          "OUTROS"};
    return Rotulo(static_cast<int>(Valor), Rotulos);
}

// In TpcnECFModRef and TtpAto the empty code comes first, so it is tied to the first ordinal.
// TmotRedAdRem has no empty code.
ORVI_DEFINE_CONVERSORES_TABELA(TpcnECFModRef, EmOrdem, {"", "2B", "2C", "2D"})
ORVI_DEFINE_CONVERSORES_TABELA(TtpAto, EmOrdem, {"", "08", "10", "12", "14", "15"})
ORVI_DEFINE_CONVERSORES_TABELA(TmotRedAdRem, EmOrdem, {"1", "9"})

// Operação e participantes

ORVI_DEFINE_CONVERSORES_TABELA(TpcnFinalidadeNFe, EmOrdem, {"1", "2", "3", "4", "5", "6"})
ORVI_DEFINE_CONVERSORES_TABELA(TpcnDestinoOperacao, EmOrdem, {"1", "2", "3"})
ORVI_DEFINE_CONVERSORES_TABELA(TpcnConsumidorFinal, EmOrdem, {"0", "1"})
ORVI_DEFINE_CONVERSORES_TABELA(TpcnPresencaComprador, EmOrdem, {"0", "1", "2", "3", "4", "5", "9"})
ORVI_DEFINE_CONVERSORES_TABELA(TindIntermed, EmOrdem, {"", "0", "1"})
ORVI_DEFINE_CONVERSORES_TABELA(TpcnTipoViaTransp, EmOrdem,
                               {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12",
                                "13"})
ORVI_DEFINE_CONVERSORES_TABELA(TpcnTipoIntermedio, EmOrdem, {"1", "2", "3"})
ORVI_DEFINE_CONVERSORES_TABELA(TindImport, EmOrdem, {"0", "1"})
ORVI_DEFINE_CONVERSORES_TABELA(TpcnModalidadeFrete, EmOrdem, {"0", "1", "2", "3", "4", "9"})

QString TpcnModalidadeFreteToDescricao(TpcnModalidadeFrete Valor, TpcnVersaoDF Versao)
{
    // Both lists hold six labels in the order of the codes "0" to "4" and "9". Only the labels for
    // "0" and "1" differ between the older layout and version 4.00.
    static const QStringList Antes400 = {"0 - EMITENTE",  "1 - DEST/REM",  "2 - TERCEIROS",
                                         "3 - PROP/REMT", "4 - PROP/DEST", "9 - SEM FRETE"};
    static const QStringList Versao400 = {"0 - REMETENTE", "1 - DESTINATARIO", "2 - TERCEIROS",
                                          "3 - PROP/REMT", "4 - PROP/DEST",    "9 - SEM FRETE"};
    // Versions ve200, ve300 and ve310 share the older labels, and ve400 gets the newer ones. Any
    // other version leaves the switch and gets an empty label.
    switch (Versao) {
    case TpcnVersaoDF::ve200:
    case TpcnVersaoDF::ve300:
    case TpcnVersaoDF::ve310:
        return Rotulo(static_cast<int>(Valor), Antes400);
    case TpcnVersaoDF::ve400:
        return Rotulo(static_cast<int>(Valor), Versao400);
    }
    return QString();
}

ORVI_DEFINE_CONVERSORES_TABELA(TpcnIndEscala, EmOrdem, {"S", "N", ""})

// Veículos e armas

ORVI_DEFINE_CONVERSORES_TABELA(TpcnTipoOperacao, EmOrdem, {"1", "2", "3", "0"})

QString TpcnTipoOperacaoToDescricao(TpcnTipoOperacao Valor)
{
    // The labels follow the code list, where "0" is the last ordinal, so "0-OUTROS" comes last.
    static const QStringList Rotulos = {"1-VENDA CONCESSIONÁRIA", "2-FAT. DIRETO CONS. FINAL",
                                        "3-VENDA DIRETA", "0-OUTROS"};
    return Rotulo(static_cast<int>(Valor), Rotulos);
}

ORVI_DEFINE_CONVERSORES_TABELA(TpcnCondicaoVeiculo, EmOrdem, {"1", "2", "3"})

QString TpcnCondicaoVeiculoToDescricao(TpcnCondicaoVeiculo Valor)
{
    static const QStringList Rotulos = {"1-ACABADO", "2-INACABADO", "3-SEMI-ACABADO"};
    // Three labels for ordinals 0 to 2; for example, the second value prints "2-INACABADO".
    return Rotulo(static_cast<int>(Valor), Rotulos);
}

ORVI_DEFINE_CONVERSORES_TABELA(TpcnTipoArma, EmOrdem, {"0", "1"})

QString TpcnTipoArmaToDescricao(TpcnTipoArma Valor)
{
    static const QStringList Rotulos = {"0-USO PERMITIDO", "1-USO RESTRITO"};
    // Two labels; a value past the second prints an empty label.
    return Rotulo(static_cast<int>(Valor), Rotulos);
}

QString VeiculoTpRestToDescricao(int tpRest)
{
    static const QStringList Rotulos = {"0-NÃO HÁ",
                                        "1-ALIENAÇÃO FIDUCIÁRIA",
                                        "2-RESERVA DE DOMICÍLIO",
                                        "3-RESERVA DE DOMÍNIO",
                                        "4-PENHOR DE VEÍCULOS",
                                        "9-OUTRAS"};
    // Codes[i] is the code of Rotulos[i], since the codes jump from 4 to 9. So tpRest 9 finds
    // position 5, "9-OUTRAS".
    static const QList<int> Codigos = {0, 1, 2, 3, 4, 9};
    const QString Texto = EnumToStrPorTabela(tpRest, Rotulos, Codigos);
    // An unknown code gets no separator, so 5 prints "5NÃO DEFINIDO".
    return Texto.isEmpty() ? QString::number(tpRest) + QStringLiteral("NÃO DEFINIDO") : Texto;
}

QString VeiculoCorDENATRANToDescricao(const QString& cCorDENATRAN)
{
    static const QStringList Rotulos = {"01-AMARELO", "02-AZUL",    "03-BEGE",     "04-BRANCA",
                                        "05-CINZA",   "06-DOURADA", "07-GRENÁ",    "08-LARANJA",
                                        "09-MARROM",  "10-PRATA",   "11-PRETA",    "12-ROSA",
                                        "13-ROXA",    "14-VERDE",   "15-VERMELHA", "16-FANTASIA"};
    // The text goes through InteiroOuZero, so "05" and "5" both print "05-CINZA". The fallback
    // keeps the text as given, so "17" prints "17NÃO DEFINIDA" and non-numeric text is prefixed
    // the same way.
    return RotuloDesde1(InteiroOuZero(cCorDENATRAN), Rotulos,
                        cCorDENATRAN + QStringLiteral("NÃO DEFINIDA"));
}

QString VeiculoVINToDescricao(const QString& vin)
{
    // The comparison is exact and case-sensitive, so "r" or " R" does not match and gets "NÃO
    // DEFINIDA", as does empty text.
    if (vin == u"R")
        return QStringLiteral("R-REMARCADO");
    if (vin == u"N")
        return QStringLiteral("N-NORMAL");
    return QStringLiteral("NÃO DEFINIDA");
}

QString VeiculoEspVeicToDescricao(int espVeic)
{
    static const QStringList Rotulos = {"01-PASSAGEIRO", "02-CARGA",    "03-MISTO",  "04-CORRIDA",
                                        "05-TRAÇÃO",     "06-ESPECIAL", "07-COLEÇÃO"};
    // Seven labels for codes 1 to 7; 0 or 8 prints that number followed by "NÃO DEFINIDA".
    return RotuloDesde1(espVeic, Rotulos,
                        QString::number(espVeic) + QStringLiteral("NÃO DEFINIDA"));
}

QString VeiculoTpVeicToDescricao(int tpVeic)
{
    static const QStringList Rotulos = {"01-BICICLETA",
                                        "02-CICLOMOTOR",
                                        "03-MOTONETA",
                                        "04-MOTOCICLETA",
                                        "05-TRICICLO",
                                        "06-AUTOMÓVEL",
                                        "07-MICROONIBUS",
                                        "08-ONIBUS",
                                        "09-BONDE",
                                        "10-REBOQUE",
                                        "11-SEMI-REBOQUE",
                                        "12-CHARRETE",
                                        "13-CAMIONETA",
                                        "14-CAMINHÃO",
                                        "15-CARROÇA",
                                        "16-CARRO DE MÃO",
                                        "17-CAMINHÃO TRATOR",
                                        "18-TRATOR DE RODAS",
                                        "19-TRATOR DE ESTEIRAS",
                                        "20-TRATOR MISTO",
                                        "21-QUADRICICLO",
                                        "22-CHASSI/PLATAFORMA",
                                        "23-CAMINHONETE",
                                        "24-SIDE-CAR",
                                        "25-UTILITÁRIO",
                                        "26-MOTOR-CASA"};
    // 26 labels for codes 1 to 26. For example, 14 prints "14-CAMINHÃO" and 27 prints "27NÃO
    // DEFINIDO".
    return RotuloDesde1(tpVeic, Rotulos, QString::number(tpVeic) + QStringLiteral("NÃO DEFINIDO"));
}

QString VeiculoTpCombToDescricao(const QString& tpComb)
{
    static const QStringList Rotulos = {"01-ÁLCOOL",
                                        "02-GASOLINA",
                                        "03-DIESEL",
                                        "04-GASOGÊNIO",
                                        "05-GÁS METANO",
                                        "06-ELETRICO/F INTERNA",
                                        "07-ELETRICO/F EXTERNA",
                                        "08-GASOLINA/GNC",
                                        "09-ÁLCOOL/GNC",
                                        "10-DIESEL / GNC",
                                        "11-VIDE CAMPO OBSERVAÇÃO",
                                        "12-ÁLCOOL/GNV",
                                        "13-GASOLINA/GNV",
                                        "14-DIESEL/GNV",
                                        "15-GÁS NATURAL VEICULAR",
                                        "16-ÁLCOOL/GASOLINA",
                                        "17-GASOLINA/ÁLCOOL/GNV",
                                        "18-GASOLINA/ELÉTRICO"};
    // 18 labels for codes 1 to 18, so "03" prints "03-DIESEL". Empty or non-numeric text becomes 0
    // and prints itself followed by "NÃO DEFINIDO".
    return RotuloDesde1(InteiroOuZero(tpComb), Rotulos, tpComb + QStringLiteral("NÃO DEFINIDO"));
}
