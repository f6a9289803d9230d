// As tabelas de códigos conferidas com as enumerações dos schemas oficiais da NF-e. Onde diferem,
// vale a regra das tabelas; cada caso guarda a lista explícita dos códigos que só um dos lados tem.
#include "ConferenciaTabelas.h"

#include "fiscal/foundation/ConversaoDFe.h"
#include "fiscal/foundation/ConversaoNFe.h"
#include "fiscal/foundation/ConversaoReforma.h"
#include "fiscal/foundation/ConversaoServicosNFe.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QXmlStreamReader>

#include <map>

namespace {

const QString PastaSchemas =
    QStringLiteral(ORVI_SOURCE_DIR) + QStringLiteral("/resources/xsd/PL_010b_V1.30/");
const QString Leiaute = QStringLiteral("leiauteNFe_v4.00.xsd");
const QString TiposBasicos = QStringLiteral("tiposBasico_v4.00.xsd");
const QString TiposDFe = QStringLiteral("DFeTiposBasicos_v1.00.xsd");

using TCodigos = QSet<QString>;

/// O que o schema diz dos valores de um elemento ou tipo: a lista fechada (xs:enumeration) ou,
/// quando não há lista, os padrões (xs:pattern).
struct TRestricao
{
    TCodigos Enumeracoes;
    QStringList Padroes;
    bool Achou = false;
};

/// Onde procurar: um tipo simples com nome, ou um elemento pelo nome (dentro de um elemento
/// ancestral, quando dado).
struct TAlvo
{
    QString Tipo;
    QString Elemento;
    QString Ancestral;
};

struct TNivel
{
    QString Marca;
    QString Nome;
};

bool Casa(const QList<TNivel>& Pilha, const TAlvo& Alvo)
{
    for (qsizetype I = Pilha.size() - 1; I >= 0; --I) {
        const TNivel& Nivel = Pilha[I];
        if (!Alvo.Tipo.isEmpty() && Nivel.Marca == u"simpleType" && !Nivel.Nome.isEmpty())
            return Nivel.Nome == Alvo.Tipo;
        if (!Alvo.Elemento.isEmpty() && Nivel.Marca == u"element") {
            if (Nivel.Nome != Alvo.Elemento)
                return false;
            if (Alvo.Ancestral.isEmpty())
                return true;
            for (qsizetype J = I - 1; J >= 0; --J) {
                if (Pilha[J].Marca == u"element" && Pilha[J].Nome == Alvo.Ancestral)
                    return true;
            }
            return false;
        }
    }
    return false;
}

/// Uma enumeração ou um padrão do schema, com os elementos que o envolvem.
struct TRegistro
{
    QList<TNivel> Pilha;
    bool Enumeracao;
    QString Valor;
};

/// Os registros de um arquivo, lidos uma vez por execução; false quando o arquivo não é XML bem
/// formado.
bool RegistrosDoArquivo(const QString& Arquivo, const std::vector<TRegistro>*& Registros)
{
    static std::map<QString, std::pair<bool, std::vector<TRegistro>>> Cache;
    auto Achado = Cache.find(Arquivo);
    if (Achado == Cache.end()) {
        std::vector<TRegistro> Lidos;
        QFile Schema(PastaSchemas + Arquivo);
        bool Ok = Schema.open(QIODevice::ReadOnly);
        QXmlStreamReader Leitor(&Schema);
        QList<TNivel> Pilha;
        while (Ok && !Leitor.atEnd()) {
            const auto Token = Leitor.readNext();
            if (Token == QXmlStreamReader::EndElement) {
                Pilha.removeLast();
                continue;
            }
            if (Token != QXmlStreamReader::StartElement)
                continue;
            const QString Marca = Leitor.name().toString();
            if (Marca == u"enumeration" || Marca == u"pattern")
                Lidos.push_back({Pilha, Marca == u"enumeration",
                                 Leitor.attributes().value(QLatin1StringView("value")).toString()});
            Pilha.append({Marca, Leitor.attributes().value(QLatin1StringView("name")).toString()});
        }
        Ok = Ok && !Leitor.hasError();
        Achado = Cache.emplace(Arquivo, std::make_pair(Ok, std::move(Lidos))).first;
    }
    Registros = &Achado->second.second;
    return Achado->second.first;
}

/// Junta as restrições dos alvos num arquivo; false quando o arquivo não é XML bem formado.
bool LerRestricoes(const QString& Arquivo, const QList<TAlvo>& Alvos, TRestricao& Restricao)
{
    const std::vector<TRegistro>* Registros = nullptr;
    const bool Ok = RegistrosDoArquivo(Arquivo, Registros);
    for (const TRegistro& Registro : *Registros) {
        for (const TAlvo& Alvo : Alvos) {
            if (!Casa(Registro.Pilha, Alvo))
                continue;
            Restricao.Achou = true;
            if (Registro.Enumeracao)
                Restricao.Enumeracoes.insert(Registro.Valor);
            else if (!Restricao.Padroes.contains(Registro.Valor))
                Restricao.Padroes.append(Registro.Valor);
        }
    }
    return Ok;
}

/// Todos os arquivos do pacote, em ordem de nome.
QStringList ArquivosDoPacote()
{
    return QDir(PastaSchemas).entryList({QStringLiteral("*.xsd")}, QDir::Files, QDir::Name);
}

/// As restrições dos alvos num arquivo; com Arquivo vazio, em todos os arquivos bem formados.
TRestricao Restricao(const QString& Arquivo, const QList<TAlvo>& Alvos)
{
    TRestricao Resultado;
    if (Arquivo.isEmpty()) {
        for (const QString& Nome : ArquivosDoPacote())
            LerRestricoes(Nome, Alvos, Resultado);
    } else {
        EXPECT_TRUE(LerRestricoes(Arquivo, Alvos, Resultado)) << Arquivo.toStdString();
    }
    EXPECT_TRUE(Resultado.Achou) << "nada no schema " << Arquivo.toStdString();
    return Resultado;
}

TAlvo Tipo(const char* Nome)
{
    return {QString::fromLatin1(Nome), {}, {}};
}

TAlvo Elemento(const char* Nome, const char* Ancestral = "")
{
    return {{}, QString::fromLatin1(Nome), QString::fromLatin1(Ancestral)};
}

/// Os códigos que o conversor escreve para os valores da enumeração (sem o vazio).
template <typename E> TCodigos Escritos(QString (*ToStr)(E), int Total)
{
    TCodigos Codigos;
    for (int Ordinal = 0; Ordinal < Total; ++Ordinal) {
        const QString Codigo = ToStr(static_cast<E>(Ordinal));
        if (!Codigo.isEmpty())
            Codigos.insert(Codigo);
    }
    return Codigos;
}

std::string Lista(const TCodigos& Codigos)
{
    QStringList Ordenados(Codigos.begin(), Codigos.end());
    Ordenados.sort();
    return Ordenados.join(u' ').toStdString();
}

/// Compara os nossos códigos com o schema. Com lista fechada, as diferenças nos dois sentidos têm
/// de ser exatamente as previstas; com padrões, os nossos códigos fora do padrão são os "só
/// nossos".
void Comparar(const TCodigos& Nossos, const TRestricao& Schema, const TCodigos& SoNossos,
              const TCodigos& SoDoSchema)
{
    if (!Schema.Enumeracoes.isEmpty()) {
        EXPECT_EQ(Lista(Nossos - Schema.Enumeracoes), Lista(SoNossos)) << "só na tabela";
        EXPECT_EQ(Lista(Schema.Enumeracoes - Nossos), Lista(SoDoSchema)) << "só no schema";
        return;
    }
    ASSERT_FALSE(Schema.Padroes.isEmpty());
    TCodigos ForaDoPadrao;
    for (const QString& Codigo : Nossos) {
        for (const QString& Padrao : Schema.Padroes) {
            if (!QRegularExpression(QRegularExpression::anchoredPattern(Padrao))
                     .match(Codigo)
                     .hasMatch())
                ForaDoPadrao.insert(Codigo);
        }
    }
    EXPECT_EQ(Lista(ForaDoPadrao), Lista(SoNossos)) << "fora do padrão do schema";
    EXPECT_TRUE(SoDoSchema.isEmpty());
}

#define CASO_SCHEMA(Tipo, Total, Arquivo, Alvos, SoNossos, SoDoSchema)                             \
    TCasoTabela                                                                                    \
    {                                                                                              \
#Tipo, [] {                                                                                \
            Comparar(Escritos<Tipo>(&Tipo##ToStr, Total), Restricao(Arquivo, Alvos), SoNossos,      \
                     SoDoSchema);                                                                  \
        }       \
    }

using TAlvos = QList<TAlvo>;
const TCodigos Nada;

std::vector<TCasoTabela> CasosSchemas()
{
    return {
        CASO_SCHEMA(TpcnTipoAmbiente, 2, TiposBasicos, TAlvos{Tipo("TAmb")}, Nada, Nada),
        // teSVCSP: o código 8 não é aceito pelo leiaute 4.00.
        CASO_SCHEMA(TpcnTipoEmissao, 9, Leiaute, TAlvos{Elemento("tpEmis")}, TCodigos{"8"}, Nada),
        CASO_SCHEMA(TpcnTipoImpressao, 6, Leiaute, TAlvos{Elemento("tpImp")}, Nada, Nada),
        CASO_SCHEMA(TpcnProcessoEmissao, 4, Leiaute, TAlvos{Tipo("TProcEmi")}, Nada, Nada),
        CASO_SCHEMA(TpcnTipoNFe, 2, Leiaute, TAlvos{Elemento("tpNF")}, Nada, Nada),
        CASO_SCHEMA(TpcnModeloDF, 2, TiposBasicos, TAlvos{Tipo("TMod")}, Nada, Nada),
        CASO_SCHEMA(TpcnFinalidadeNFe, 6, Leiaute, TAlvos{Tipo("TFinNFe")}, Nada, Nada),
        CASO_SCHEMA(TpcnDestinoOperacao, 3, Leiaute, TAlvos{Elemento("idDest")}, Nada, Nada),
        CASO_SCHEMA(TpcnConsumidorFinal, 2, Leiaute, TAlvos{Elemento("indFinal")}, Nada, Nada),
        CASO_SCHEMA(TpcnPresencaComprador, 7, Leiaute, TAlvos{Elemento("indPres")}, Nada, Nada),
        CASO_SCHEMA(TindIntermed, 3, Leiaute, TAlvos{Elemento("indIntermed")}, Nada, Nada),
        CASO_SCHEMA(TpcnCRT, 4, Leiaute, TAlvos{Elemento("CRT")}, Nada, Nada),
        CASO_SCHEMA(TpcnindIEDest, 3, Leiaute, TAlvos{Elemento("indIEDest")}, Nada, Nada),
        CASO_SCHEMA(TpcnECFModRef, 4, Leiaute, TAlvos{Elemento("mod", "refECF")}, Nada, Nada),
        // oeReservadoParaUsoFuturo: o 9 não está no leiaute.
        CASO_SCHEMA(TpcnOrigemMercadoria, 11, Leiaute, TAlvos{Tipo("Torig")}, TCodigos{"9"}, Nada),
        CASO_SCHEMA(TpcnCSOSNIcms, 11, Leiaute, TAlvos{Elemento("CSOSN")}, Nada, Nada),
        // 45, 80 e 81 são situações do documento de transporte; "SN" marca o Simples Nacional
        // e não vai ao XML da NF-e como CST.
        CASO_SCHEMA(TpcnCSTIcms, 33, Leiaute, TAlvos{Elemento("CST", "ICMS")},
                    (TCodigos{"45", "80", "81", "SN"}), Nada),
        CASO_SCHEMA(TpcnCstPis, 33, Leiaute, TAlvos{Elemento("CST", "PIS")}, Nada, Nada),
        CASO_SCHEMA(TpcnCstCofins, 33, Leiaute, TAlvos{Elemento("CST", "COFINS")}, Nada, Nada),
        CASO_SCHEMA(TpcnCstIpi, 14, Leiaute,
                    (TAlvos{Elemento("CST", "IPITrib"), Elemento("CST", "IPINT")}), Nada, Nada),
        CASO_SCHEMA(TpcnDeterminacaoBaseIcms, 5, Leiaute, TAlvos{Elemento("modBC")}, Nada, Nada),
        CASO_SCHEMA(TpcnDeterminacaoBaseIcmsST, 7, Leiaute, TAlvos{Elemento("modBCST")}, Nada,
                    Nada),
        // mdiDeficienteFisico: o 2 não é mais motivo de desoneração no leiaute.
        CASO_SCHEMA(TpcnMotivoDesoneracaoICMS, 14, Leiaute,
                    (TAlvos{Elemento("motDesICMS"), Elemento("motDesICMSST")}), TCodigos{"2"},
                    Nada),
        CASO_SCHEMA(TmotRedAdRem, 2, Leiaute, TAlvos{Elemento("motRedAdRem")}, Nada, Nada),
        // RTISSNenhum: o 0 fica fora do leiaute (o campo é omitido).
        CASO_SCHEMA(TpcnRegTribISSQN, 7, Leiaute, TAlvos{Elemento("cRegTrib")}, TCodigos{"0"},
                    Nada),
        CASO_SCHEMA(TpcnindISS, 7, Leiaute, TAlvos{Elemento("indISS")}, Nada, Nada),
        CASO_SCHEMA(TpcnindIncentivo, 2, Leiaute, TAlvos{Elemento("indIncentivo")}, Nada, Nada),
        CASO_SCHEMA(TIndSomaPISST, 3, Leiaute, TAlvos{Elemento("indSomaPISST")}, Nada, Nada),
        CASO_SCHEMA(TIndSomaCOFINSST, 3, Leiaute, TAlvos{Elemento("indSomaCOFINSST")}, Nada, Nada),
        CASO_SCHEMA(TpcnIndicadorTotal, 2, Leiaute, TAlvos{Elemento("indTot")}, Nada, Nada),
        CASO_SCHEMA(TpcnTipoViaTransp, 13, Leiaute, TAlvos{Elemento("tpViaTransp")}, Nada, Nada),
        CASO_SCHEMA(TpcnTipoIntermedio, 3, Leiaute, TAlvos{Elemento("tpIntermedio")}, Nada, Nada),
        CASO_SCHEMA(TindImport, 2, Leiaute, TAlvos{Elemento("indImport")}, Nada, Nada),
        CASO_SCHEMA(TpcnIndicadorProcesso, 6, Leiaute, TAlvos{Elemento("indProc")}, Nada, Nada),
        CASO_SCHEMA(TtpAto, 6, Leiaute, TAlvos{Elemento("tpAto")}, Nada, Nada),
        CASO_SCHEMA(TpcnModalidadeFrete, 6, Leiaute, TAlvos{Elemento("modFrete")}, Nada, Nada),
        CASO_SCHEMA(TpcnIndEscala, 3, Leiaute, TAlvos{Elemento("indEscala")}, Nada, Nada),
        CASO_SCHEMA(TpcnTipoOperacao, 4, Leiaute, TAlvos{Elemento("tpOp")}, Nada, Nada),
        CASO_SCHEMA(TpcnCondicaoVeiculo, 3, Leiaute, TAlvos{Elemento("condVeic")}, Nada, Nada),
        CASO_SCHEMA(TpcnTipoArma, 2, Leiaute, TAlvos{Elemento("tpArma")}, Nada, Nada),
        // ipOutras: o 2 saiu do leiaute 4.00.
        CASO_SCHEMA(TpcnIndicadorPagamento, 4, Leiaute, TAlvos{Elemento("indPag")}, TCodigos{"2"},
                    Nada),
        CASO_SCHEMA(TtpIntegra, 3, Leiaute, TAlvos{Elemento("tpIntegra")}, Nada, Nada),
        // Forma de pagamento e bandeira: o leiaute só dá o padrão de dois dígitos.
        CASO_SCHEMA(TpcnFormaPagamento, 21, Leiaute, TAlvos{Elemento("tPag")}, Nada, Nada),
        CASO_SCHEMA(TpcnBandeiraCartao, 28, Leiaute, TAlvos{Elemento("tBand")}, Nada, Nada),
        CASO_SCHEMA(TtpGuia, 8, Leiaute, TAlvos{Elemento("tpGuia")}, Nada, Nada),
        // As espécies 8 (débito) e 3 a 5 (crédito) são mais novas que a tabela.
        CASO_SCHEMA(TtpNFDebito, 8, Leiaute, TAlvos{Tipo("TTpNFDebito")}, Nada, TCodigos{"08"}),
        CASO_SCHEMA(TtpNFCredito, 3, Leiaute, TAlvos{Tipo("TTpNFCredito")}, Nada,
                    (TCodigos{"03", "04", "05"})),
        // tcgOutro: o 9 não é ente governamental no schema.
        CASO_SCHEMA(TtpEnteGov, 6, TiposDFe, TAlvos{Tipo("TEnteGov")}, TCodigos{"9"}, Nada),
        CASO_SCHEMA(TtpOperGov, 3, TiposDFe, TAlvos{Tipo("TOperCompraGov")}, Nada, Nada),
        CASO_SCHEMA(TTpCredPresIBSZFM, 6, TiposDFe, TAlvos{Tipo("TTpCredPresIBSZFM")}, Nada, Nada),
        CASO_SCHEMA(TCSTIBSCBS, 18, TiposDFe, TAlvos{Tipo("TCST")}, Nada, Nada),
        CASO_SCHEMA(TCSTIS, 2, TiposDFe, TAlvos{Tipo("TCST")}, Nada, Nada),
        CASO_SCHEMA(TcCredPres, 14, TiposDFe, TAlvos{Tipo("TcCredPres")}, Nada, Nada),
        // Campos de evento, em todos os schemas de evento. taOutros: o 9 não é autor em nenhum.
        CASO_SCHEMA(TpcnTipoAutor, 6, QString(), TAlvos{Elemento("tpAutor")}, TCodigos{"9"}, Nada),
        CASO_SCHEMA(TAutorizacao, 3, QString(), TAlvos{Elemento("tpAutorizacao")}, Nada, Nada),
        CASO_SCHEMA(TtpMotivo, 4, QString(), TAlvos{Elemento("tpMotivo")}, Nada, Nada),
    };
}

} // namespace

INSTANTIATE_TEST_SUITE_P(Schemas, TTesteTabela, testing::ValuesIn(CasosSchemas()), NomeDoCaso);

TEST(ConversaoSchemas, UFs)
{
    TCodigos Codigos;
    TCodigos Siglas;
    for (int Codigo = 0; Codigo < 100; ++Codigo) {
        const QString Sigla = CodigoUFToSiglaUF(Codigo);
        if (!Sigla.isEmpty()) {
            Codigos.insert(QString::number(Codigo));
            Siglas.insert(Sigla);
        }
    }
    Comparar(Codigos, Restricao(TiposBasicos, {Tipo("TCodUfIBGE")}), Nada, Nada);
    Comparar(Siglas, Restricao(TiposBasicos, {Tipo("TUfEmi")}), Nada, Nada);
    // "EX" (exterior) é sigla do schema, não UF da tabela.
    Comparar(Siglas, Restricao(TiposBasicos, {Tipo("TUf")}), Nada, TCodigos{"EX"});
}

TEST(ConversaoSchemas, SituacaoDoDocumentoResumido)
{
    // Sem conversor de escrita: os códigos aceitos são os que a leitura reconhece.
    TCodigos Lidos;
    for (int Codigo = 0; Codigo < 100; ++Codigo) {
        bool Ok = false;
        StrToTSituacaoDFe(Ok, QString::number(Codigo));
        if (Ok)
            Lidos.insert(QString::number(Codigo));
    }
    // snEncerrado (4) é situação do manifesto e do conhecimento, não da NF-e resumida.
    Comparar(Lidos, Restricao(QStringLiteral("resNFe_v1.01.xsd"), {Elemento("cSitNFe")}),
             TCodigos{"4"}, Nada);
}

// Os tipos de evento que os schemas de evento da NF-e enumeram, contra a tabela de leitura dos
// eventos da NF-e. O pacote traz um schema que não é XML bem formado (bytes Latin-1 num arquivo
// que se declara UTF-8); ele fica de fora e é listado.
TEST(ConversaoSchemas, EventosDaNFe)
{
    TCodigos NossaTabela;
    for (int Ordinal = 0; Ordinal < 79; ++Ordinal) {
        const auto Valor = static_cast<TpcnTpEvento>(Ordinal);
        bool Ok = false;
        if (StrToTpcnTpEventoNFe(Ok, TpcnTpEventoToStr(Valor)) == Valor && Ok &&
            Valor != TpcnTpEvento::teNaoMapeado)
            NossaTabela.insert(TpcnTpEventoToStr(Valor));
    }
    ASSERT_EQ(NossaTabela.size(), 35);

    TRestricao Schema;
    QStringList Malformados;
    for (const QString& Arquivo : ArquivosDoPacote()) {
        if (!LerRestricoes(Arquivo, {Elemento("tpEvento")}, Schema))
            Malformados.append(Arquivo);
    }
    EXPECT_EQ(Malformados, QStringList{"retEnvConfRecebto_v1.00.xsd"});
    // Eventos de outros documentos, do fisco ou do ambiente nacional que a tabela lê sem schema
    // de NF-e; e os pedidos de prorrogação do fisco, que a tabela da NF-e não lê.
    Comparar(NossaTabela, Schema,
             TCodigos{"110180", "510630", "610130", "610131", "610500", "610510", "610514",
                      "610554", "610600", "610601", "610615", "990900"},
             TCodigos{"411500", "411501", "411502", "411503"});
}

// Os nomes de schema que as tabelas dão existem no pacote (sem distinção de maiúsculas).
TEST(ConversaoSchemas, ArquivosDosSchemas)
{
    const QStringList Arquivos = ArquivosDoPacote();
    auto Existe = [&](const QString& Base) {
        for (const QString& Arquivo : Arquivos) {
            if (Arquivo.startsWith(Base + QStringLiteral("_v"), Qt::CaseInsensitive))
                return true;
        }
        return false;
    };
    TCodigos Faltam;
    for (int Ordinal = 0; Ordinal < 20; ++Ordinal) {
        const TSchemaNFe Schema = TLayOutToTSchemaNFe(static_cast<TLayOut>(Ordinal));
        if (Schema != TSchemaNFe::schErro && !Existe(TSchemaNFeToStr(Schema)))
            Faltam.insert(TSchemaNFeToStr(Schema));
    }
    // O cancelamento virou evento e a administração do CSC não está no pacote da NF-e.
    EXPECT_EQ(Lista(Faltam), Lista(TCodigos{"cancNFe", "admCscNFCe"}));

    for (int Ordinal = 0; Ordinal < 35; ++Ordinal) {
        const QString Evento = TSchemaNFeToCodigoEvento(static_cast<TSchemaNFe>(Ordinal));
        if (!Evento.isEmpty()) {
            EXPECT_TRUE(QFile::exists(PastaSchemas + Evento + QStringLiteral("_v1.00.xsd")))
                << Evento.toStdString();
        }
    }
}
