// Modelo de um evento da NF-e.
#include "fiscal/foundation/TInfEvento.h"

#include "platform/util/TextoUtil.h"

namespace {

// Each row gives an event type a short name, used by DescEvento, and an optional display title,
// used by DescricaoTipoEvento.
struct TNomeEvento
{
    TpcnTpEvento Tipo;
    const char* Curto;
    const char* Titulo; // nulo: o mesmo que o curto
};

using enum TpcnTpEvento;

// The lookup is linear and the first row for a type wins. Several types share a name, for example
// teEPEC and teEPECNFe. The strings are read as UTF-8 because some hold accented characters, such
// as "Conciliação".
const TNomeEvento NomesEventos[] = {
    {teCCe, "Carta de Correcao", "CARTA DE CORREÇÃO ELETRÔNICA"},
    {teCancelamento, "Cancelamento", "CANCELAMENTO DE NF-e"},
    {teManifDestConfirmacao, "Confirmacao da Operacao", "CONFIRMAÇÃO DA OPERAÇÃO"},
    {teManifDestCiencia, "Ciencia da Operacao", "CIÊNCIA DA OPERAÇÃO"},
    {teManifDestDesconhecimento, "Desconhecimento da Operacao", "DESCONHECIMENTO DA OPERAÇÃO"},
    {teManifDestOperNaoRealizada, "Operacao nao Realizada", "OPERAÇÃO NÃO REALIZADA"},
    {teEncerramento, "Encerramento", "ENCERRAMENTO"},
    {teEPEC, "EPEC", "EPEC"},
    {teEPECNFe, "EPEC", "EPEC"},
    {teInclusaoCondutor, "Inclusao Condutor", "INCLUSAO CONDUTOR"},
    {teMultiModal, "Registro Multimodal", "REGISTRO MULTIMODAL"},
    {teRegistroPassagem, "Registro de Passagem", "REGISTRO DE PASSAGEM"},
    {teRegistroPassagemBRId, "Registro de Passagem BRId", "REGISTRO DE PASSAGEM BRId"},
    {teRegistroCTe, "CT-e Autorizado para NF-e", nullptr},
    {teRegistroPassagemNFeCancelado, "Registro de Passagem para NF-e Cancelado", nullptr},
    {teRegistroPassagemNFeRFID, "Registro de Passagem para NF-e RFID", nullptr},
    {teCTeCancelado, "CT-e Cancelado", nullptr},
    {teMDFeCancelado, "MDF-e Cancelado", nullptr},
    {teMDFeCancelado2, "MDF-e Cancelado", nullptr},
    {teVistoriaSuframa, "Vistoria SUFRAMA", nullptr},
    {tePedProrrog1, "Pedido de Prorrogacao", nullptr},
    {tePedProrrog2, "Pedido de Prorrogacao", nullptr},
    {teCanPedProrrog1, "Cancelamento de Pedido de Prorrogacao", nullptr},
    {teCanPedProrrog2, "Cancelamento de Pedido de Prorrogacao", nullptr},
    {teEventoFiscoPP1, "Evento Fisco", nullptr},
    {teEventoFiscoPP2, "Evento Fisco", nullptr},
    {teEventoFiscoCPP1, "Evento Fisco", nullptr},
    {teEventoFiscoCPP2, "Evento Fisco", nullptr},
    {teRegistroPassagemNFe, "Registro de Passagem NF-e", "REGISTRO DE PASSAGEM NF-e"},
    {teConfInternalizacao, "Confirmacao de Internalizacao da Mercadoria na SUFRAMA", nullptr},
    {teCTeAutorizado, "CT-e Autorizado", nullptr},
    {teMDFeAutorizado, "MDF-e Autorizado", nullptr},
    {teMDFeAutorizado2, "MDF-e Autorizado", nullptr},
    {teCancSubst, "Cancelamento por substituicao", nullptr},
    {teComprEntrega, "Comprovante de Entrega do CT-e", nullptr},
    {teComprEntregaNFe, "Comprovante de Entrega da NF-e", nullptr},
    {teCancComprEntregaNFe, "Cancelamento Comprovante de Entrega da NF-e", nullptr},
    {teAtorInteressadoNFe, "Ator interessado na NF-e", nullptr},
    {teInsucessoEntregaNFe, "Insucesso na Entrega da NF-e", nullptr},
    {teCancInsucessoEntregaNFe, "Cancelamento Insucesso na Entrega da NF-e", nullptr},
    {teConcFinanceira, "ECONF", nullptr},
    {teCancConcFinanceira, "Cancelamento Conciliação Financeira", nullptr},
};

// Returns null for a type that has no row, and every caller checks for that.
const TNomeEvento* NomeEvento(TpcnTpEvento Tipo)
{
    for (const TNomeEvento& Nome : NomesEventos)
        if (Nome.Tipo == Tipo)
            return &Nome;
    return nullptr;
}

} // namespace

// The default condition-of-use text for the correction letter.
const QString CondicaoUsoCCe = QStringLiteral(
    "A Carta de Correcao e disciplinada pelo paragrafo 1o-A do art. 7o do Convenio S/N, de 15 "
    "de dezembro de 1970 e pode ser utilizada para regularizacao de erro ocorrido na emissao de "
    "documento fiscal, desde que o erro nao esteja relacionado com: I - as variaveis que "
    "determinam o valor do imposto tais como: base de calculo, aliquota, diferenca de preco, "
    "quantidade, valor da operacao ou da prestacao; II - a correcao de dados cadastrais que "
    "implique mudanca do remetente ou do destinatario; III - a data de emissao ou de saida.");

void TDetEvento::SetxCondUso(const QString& Valor)
{
    // Setting an empty text stores CondicaoUsoCCe instead, so this setter never leaves the field
    // empty.
    FxCondUso = Valor.isEmpty() ? CondicaoUsoCCe : Valor;
}

void TDetEvento::SetitemPedido(std::unique_ptr<TitemPedidoCollection> Valor)
{
    // A null argument is replaced by a new empty collection, so this setter never leaves the
    // member null.
    FitemPedido = Valor ? std::move(Valor) : std::make_unique<TitemPedidoCollection>();
}

void TDetEvento::SetautXML(std::unique_ptr<EventoNFe::TautXMLCollection> Valor)
{
    FautXML = Valor ? std::move(Valor) : std::make_unique<EventoNFe::TautXMLCollection>();
}

void TDetEvento::SetdetPag(std::unique_ptr<TdetPagCollection> Valor)
{
    FdetPag = Valor ? std::move(Valor) : std::make_unique<TdetPagCollection>();
}

// Copies every plain field and fills this object's own collections with copies of the source's
// items. The collection objects themselves are kept.
void TDetEvento::Assign(const TDetEvento& Origem)
{
    // Without this guard, moving the lists out would leave null the very members that
    // Origem.itemPedido() and the others read next.
    if (&Origem == this)
        return;
    // Os campos simples de uma vez; as listas são trocadas por cópias da origem.
    auto ItemPedido = std::move(FitemPedido);
    auto AutXML = std::move(FautXML);
    auto DetPag = std::move(FdetPag);
    versao = Origem.versao;
    descEvento = Origem.descEvento;
    xCorrecao = Origem.xCorrecao;
    FxCondUso = Origem.FxCondUso;
    nProt = Origem.nProt;
    xJust = Origem.xJust;
    cOrgaoAutor = Origem.cOrgaoAutor;
    tpAutor = Origem.tpAutor;
    verAplic = Origem.verAplic;
    dhEmi = Origem.dhEmi;
    tpNF = Origem.tpNF;
    IE = Origem.IE;
    dest = Origem.dest;
    vNF = Origem.vNF;
    vICMS = Origem.vICMS;
    vST = Origem.vST;
    idPedidoCancelado = Origem.idPedidoCancelado;
    chNFeRef = Origem.chNFeRef;
    dhEntrega = Origem.dhEntrega;
    nDoc = Origem.nDoc;
    xNome = Origem.xNome;
    latGPS = Origem.latGPS;
    longGPS = Origem.longGPS;
    hashComprovante = Origem.hashComprovante;
    dhHashComprovante = Origem.dhHashComprovante;
    nProtEvento = Origem.nProtEvento;
    tpAutorizacao = Origem.tpAutorizacao;
    dhTentativaEntrega = Origem.dhTentativaEntrega;
    nTentativa = Origem.nTentativa;
    tpMotivo = Origem.tpMotivo;
    xJustMotivo = Origem.xJustMotivo;
    hashTentativaEntrega = Origem.hashTentativaEntrega;
    dhHashTentativaEntrega = Origem.dhHashTentativaEntrega;
    UF = Origem.UF;
    // The detached collections are filled from the source through its getters and then moved back
    // into place.
    ItemPedido->Assign(Origem.itemPedido());
    AutXML->Assign(Origem.autXML());
    DetPag->Assign(Origem.detPag());
    FitemPedido = std::move(ItemPedido);
    FautXML = std::move(AutXML);
    FdetPag = std::move(DetPag);
}

void TInfEvento::SetCNPJ(const QString& Valor)
{
    // Keeps digits only: "12.345.678/0001-99" is stored as "12345678000199".
    FCNPJ = SomenteDigitos(Valor);
}

int TInfEvento::cOrgao() const
{
    // An explicit code wins. Otherwise the first two characters of the key are used: a key
    // starting "35" gives 35.
    if (FcOrgao != 0)
        return FcOrgao;
    bool Ok = false;
    const int DaChave = chNFe.left(2).toInt(&Ok);
    // A key that is not numeric or is shorter than two characters gives 0. A one-character key "3"
    // parses but is rejected by the size check.
    return Ok && chNFe.size() >= 2 ? DaChave : 0;
}

QString TInfEvento::DescEvento() const
{
    const TNomeEvento* Nome = NomeEvento(tpEvento);
    // Returns an empty text for a type that has no row.
    return Nome ? QString::fromUtf8(Nome->Curto) : QString();
}

QString TInfEvento::TipoEvento() const
{
    try {
        // The converter may throw for a type it does not map; that case becomes an empty text.
        return TpcnTpEventoToStr(tpEvento);
    } catch (const std::exception&) {
        return {};
    }
}

QString TInfEvento::DescricaoTipoEvento(TpcnTpEvento TipoEvento)
{
    const TNomeEvento* Nome = NomeEvento(TipoEvento);
    if (!Nome)
        return QStringLiteral("Não Definido");
    // Uses the title when there is one, otherwise the short name. teCancelamento gives
    // "CANCELAMENTO DE NF-e" and teCTeCancelado gives "CT-e Cancelado".
    return QString::fromUtf8(Nome->Titulo ? Nome->Titulo : Nome->Curto);
}

void TInfEvento::Assign(const TInfEvento& Origem)
{
    id = Origem.id;
    tpAmb = Origem.tpAmb;
    FCNPJ = Origem.FCNPJ;
    FcOrgao = Origem.FcOrgao;
    chNFe = Origem.chNFe;
    dhEvento = Origem.dhEvento;
    tpEvento = Origem.tpEvento;
    nSeqEvento = Origem.nSeqEvento;
    versaoEvento = Origem.versaoEvento;
    // The event detail is copied deeply through its own Assign, which also guards against copying
    // onto itself.
    detEvento.Assign(Origem.detEvento);
}

// Plain field-by-field copy, including the raw XML of the response.
void TRetInfEvento::Assign(const TRetInfEvento& Origem)
{
    Id = Origem.Id;
    tpAmb = Origem.tpAmb;
    verAplic = Origem.verAplic;
    cOrgao = Origem.cOrgao;
    cStat = Origem.cStat;
    xMotivo = Origem.xMotivo;
    chNFe = Origem.chNFe;
    tpEvento = Origem.tpEvento;
    xEvento = Origem.xEvento;
    nSeqEvento = Origem.nSeqEvento;
    cOrgaoAutor = Origem.cOrgaoAutor;
    CNPJDest = Origem.CNPJDest;
    emailDest = Origem.emailDest;
    dhRegEvento = Origem.dhRegEvento;
    nProt = Origem.nProt;
    XML = Origem.XML;
}

TpcnIndicadorPagamento IndicadorPagamentoEvento(const QString& Texto)
{
    // Surrounding blanks are ignored, so " 1 " counts as "1".
    const QString Codigo = Texto.trimmed();
    if (Codigo.isEmpty())
        return TpcnIndicadorPagamento::ipNenhum;
    if (Codigo == QLatin1String("1"))
        return TpcnIndicadorPagamento::ipPrazo;
    if (Codigo == QLatin1String("2"))
        return TpcnIndicadorPagamento::ipOutras;
    // Any other non-empty code, including "0" or an unknown one, is treated as ipVista.
    return TpcnIndicadorPagamento::ipVista;
}
