// Escritor do XML da NF-e: moldura do documento, chave de acesso, infNFe, ide, documentos
// referenciados e itens.
#include "fiscal/nfe/escrita/TNFeXmlWriter.h"

#include "fiscal/foundation/ConstantesNFe.h"
#include "fiscal/foundation/ConversaoDFe.h"
#include "fiscal/foundation/ConversaoReforma.h"
#include "fiscal/foundation/DIDuDFeUtil.h"
#include "fiscal/foundation/EDIDuDFeException.h"
#include "fiscal/nfe/escrita/TGrupoXml.h"
#include "fiscal/nfe/modelo/TNFe.h"

#include "platform/util/FusoHorario.h"
#include "platform/util/TTabelaMunicipios.h"
#include "platform/util/TextoUtil.h"

using T = TDIDuTipoCampo;

namespace {

// The IBGE country code treated as domestic in AjustarMunicipioUF and passed with the CNPJ of
// referenced notes.
const int CodigoBrasil = 1058;
const QString MaximoOcorrencias =
    QStringLiteral("Número de ocorrências maior que o máximo permitido - Máximo ");

// Always two decimals, so a version of 4 is written as "4.00" in the versao attributes.
QString VersaoTexto(double Versao)
{
    return QString::number(Versao, 'f', 2);
}

/// Tabela de municípios das buscas: a embutida no programa quando não há pasta configurada.
const TTabelaMunicipios& TabelaMunicipios(const QString& Pasta)
{
    // A blank or whitespace-only folder selects the built-in table; otherwise the shared table for
    // that folder is used.
    return Pasta.trimmed().isEmpty() ? TTabelaMunicipios::Padrao()
                                     : TabelaMunicipiosCompartilhada(Pasta);
}

} // namespace

// Only a pointer to the note is kept, and GerarXml writes the key, ID, cDV and cNF back into it,
// so the note must outlive the writer.
TNFeXmlWriter::TNFeXmlWriter(TNFe& ANFe) : FNFe(&ANFe) {}

TNFeXmlWriter::~TNFeXmlWriter() = default;

std::unique_ptr<TDIDuXmlWriterOptions> TNFeXmlWriter::CriarOpcoes()
{
    // Creating the NF-e options type here is what lets Opcoes() static_cast the base options.
    return std::make_unique<TNFeXmlWriterOptions>();
}

TNFeXmlWriterOptions& TNFeXmlWriter::Opcoes()
{
    return static_cast<TNFeXmlWriterOptions&>(TDIDuXmlWriter::Opcoes());
}

QString TNFeXmlWriter::ObterNomeArquivo() const
{
    // The name comes from the digits of infNFe.ID, which GerarXml sets, so "NFe" followed by 44
    // digits gives those 44 digits plus "-nfe.xml".
    return SomenteDigitos(FNFe->infNFe.ID) + QStringLiteral("-nfe.xml");
}

void TNFeXmlWriter::AlertarOcorrencias(const QString& ID, const QString& TAG,
                                       const QString& Descricao, int Maximo)
{
    // The maximum is appended to the fixed message, e.g. 999 gives the text ending in "Máximo
    // 999".
    AdicionarAlerta(ID, TAG, Descricao, MaximoOcorrencias + QString::number(Maximo));
}

QString TNFeXmlWriter::DataHoraComFusoNota(const QDateTime& DataHora) const
{
    // Empty dates give an empty string, so optional fields receive no value instead of a date in
    // 1899.
    if (DataVazia(DataHora))
        return {};
    // O fuso é o da UF da nota (ou o texto fixo configurado), nunca o do computador: a mesma
    // nota escrita em máquinas de fusos diferentes dá o mesmo texto.
    TTimeZoneConf Configuracao = TimeZoneConf();
    // Only the local copy changes; the writer's own TimeZoneConf keeps tzSistema for other uses.
    if (Configuracao.ModoDeteccao() == TTimeZoneModoDeteccao::tzSistema)
        Configuracao.SetModoDeteccao(TTimeZoneModoDeteccao::tzPCN);
    return DataHoraComFuso(DataHora, CodigoUFToSiglaUF(FNFe->Ide.cUF), Configuracao);
}

void TNFeXmlWriter::AjustarMunicipioUF(int& cMun, QString& xMun, QString& UF, int cPais)
{
    // A country that is set and is not Brazil forces 9999999, "EXTERIOR" and "EX" even when
    // normalisation is off; cPais 0 is treated as Brazil.
    if (cPais != 0 && cPais != CodigoBrasil) {
        cMun = 9999999;
        xMun = QStringLiteral("EXTERIOR");
        UF = QStringLiteral("EX");
        return;
    }
    // The table lookups below run only when the NormatizarMunicipios option is on.
    if (!Opcoes().NormatizarMunicipios)
        return;
    const QString Pasta = Opcoes().PathArquivoMunicipios;
    // Uma falha da tabela na busca pelo nome passa adiante como veio.
    if (cMun == 0 && xMun.trimmed().toUpper() != QLatin1String("EXTERIOR")) {
        // A missing code is looked up from the name and UF, unless the name says EXTERIOR.
        cMun = TabelaMunicipios(Pasta).CodigoPorNome(xMun, UF);
    } else if (xMun.trimmed().isEmpty() && cMun != 9999999) {
        // When the name is blank and the code is not 9999999, name and UF are filled from the
        // code; an unknown code clears both, and a std::exception from the table becomes
        // EDIDuDFeException with the same message.
        try {
            const TMunicipio* M = TabelaMunicipios(Pasta).PorCodigo(cMun);
            xMun = M ? M->Nome : QString();
            UF = M ? M->UF : QString();
        } catch (const std::exception& Falha) {
            throw EDIDuDFeException(QString::fromUtf8(Falha.what()));
        }
    }
}

void TNFeXmlWriter::AnexarTodos(TDIDuXmlNode& Pai, TNosXml Nos)
{
    // Ownership of each node moves into Pai, and the list passed in is consumed.
    for (TNoXml& No : Nos)
        Pai.AppendChild(std::move(No));
}

bool TNFeXmlWriter::GerarXml()
{
    TNFe& N = *FNFe;
    // Alerts and the IBS/CBS total flag are reset so that a second call on the same writer starts
    // clean.
    ListaDeAlertas().clear();
    FpGerarGrupoIBSCBSTot = false;

    const double V = N.infNFe.Versao;
    FpUsar_tcDe4 = V >= 3.10;
    // Version 1.10 gives tcDe2 and tcDe4; 2.00 gives tcDe2 and tcDe10; 3.10 and above give tcDe4
    // and tcDe10.
    FormatoValor4ou2 = V >= 3.10 ? T::tcDe4 : T::tcDe2;
    FormatoValor10ou4 = V >= 2.00 ? T::tcDe10 : T::tcDe4;

    // Chave de acesso; o código numérico sorteado fica no modelo e um código marcado abaixo
    // de -1 (zero lido de um arquivo) continua marcado, para que a chave não mude.
    const QString Documento = N.Avulsa.CNPJ.trimmed().isEmpty() ? N.Emit.CNPJCPF : N.Avulsa.CNPJ;
    bool Ok = false;
    const int CodigoEmissao = TpcnTipoEmissaoToStr(N.Ide.tpEmis).toInt(&Ok);
    // An Avulsa CNPJ takes priority over the issuer's CNPJ/CPF as the key's document.
    FpChaveNFe = MontarChaveAcesso(N.Ide.cUF, Documento, N.Ide.serie, N.Ide.dEmi, N.Ide.nNF,
                                   CodigoEmissao, N.Ide.cNF, N.Ide.modelo);
    // The ID and cDV are written back into the note before any group is built, so infNFe's Id
    // attribute and ide's cDV use this key.
    N.infNFe.ID = QStringLiteral("NFe") + FpChaveNFe;
    N.Ide.cDV = ExtrairDigitoChave(FpChaveNFe);
    if (N.Ide.cNF >= -1)
        N.Ide.cNF = ExtrairCodigoNumericoChave(FpChaveNFe);

    // The document is cleared first so that repeated calls replace the previous tree instead of
    // adding to it.
    Document().Clear();
    TNoXml NFeNo = CriarElemento(QStringLiteral("NFe"), NamespaceNFe);
    NFeNo->AppendChild(GerarInfNFe());

    const TinfNFeSupl& Supl = N.infNFeSupl;
    if (!Supl.qrCode.isEmpty()) {
        QString QrCode = Supl.qrCode;
        // Text without "?p=" is wrapped in CDATA before it is written; text that contains it goes
        // as it is.
        if (!QrCode.contains(QLatin1String("?p=")))
            QrCode = QStringLiteral("<![CDATA[") + QrCode + QStringLiteral("]]>");
        TDIDuXmlNode* SuplNo = NFeNo->AddChild(QStringLiteral("infNFeSupl"));
        SuplNo->AppendChild(AdicionarCampo(
            T::tcStr, QStringLiteral("ZX02"), QStringLiteral("qrCode"), 60, 1000, 1, QrCode,
            QStringLiteral("Texto com o QR-Code impresso no DANFE NFC-e."), false));
        // urlChave is added only from version 4.00, and only inside the infNFeSupl that a
        // non-empty qrCode creates.
        if (V >= 4.00)
            SuplNo->AppendChild(AdicionarCampo(
                T::tcStr, QStringLiteral("ZX03"), QStringLiteral("urlChave"), 21, 85, 1,
                Supl.urlChave,
                QStringLiteral("URL de consulta por chave de acesso a ser impressa no DANFE NFC-e"),
                false));
    }

    TSignature& Assinatura = N.signature;
    // A partial signature (some values filled, others empty) is neither Assinada nor
    // SemAssinatura, so only taSempre emits it.
    const bool Assinada = !Assinatura.DigestValue().isEmpty() &&
                          !Assinatura.SignatureValue().isEmpty() &&
                          !Assinatura.X509Certificate().isEmpty();
    const bool SemAssinatura = Assinatura.DigestValue().isEmpty() &&
                               Assinatura.SignatureValue().isEmpty() &&
                               Assinatura.X509Certificate().isEmpty();
    bool GerarAssinatura = false;
    switch (Opcoes().GerarTagAssinatura) {
    case TpcnTagAssinatura::taSempre:
        GerarAssinatura = true;
        break;
    case TpcnTagAssinatura::taNunca:
        break;
    case TpcnTagAssinatura::taSomenteSeAssinada:
        GerarAssinatura = Assinada;
        break;
    case TpcnTagAssinatura::taSomenteParaNaoAssinada:
        GerarAssinatura = SemAssinatura;
        break;
    }
    if (GerarAssinatura) {
        // The URI is "#NFe" plus the ID's digits, which matches the Id attribute of infNFe.
        Assinatura.SetURI(QStringLiteral("#NFe") + SomenteDigitos(N.infNFe.ID));
        NFeNo->AppendChild(GerarSignature(Assinatura));
    }

    // With a protocol number the NFe element is wrapped in nfeProc next to protNFe; otherwise NFe
    // itself becomes the root.
    if (!N.procNFe.nProt().isEmpty()) {
        TNoXml Proc = CriarElemento(QStringLiteral("nfeProc"), NamespaceNFe);
        Proc->SetAttribute(QStringLiteral("versao"), VersaoTexto(V));
        Proc->AppendChild(std::move(NFeNo));
        Proc->AppendChild(GerarProtNFe());
        Document().SetRoot(std::move(Proc));
    } else {
        Document().SetRoot(std::move(NFeNo));
    }
    // The result is true when no alert was recorded during the whole run.
    return ListaDeAlertas().isEmpty();
}

TNoXml TNFeXmlWriter::GerarInfNFe()
{
    TNFe& N = *FNFe;
    const double V = N.infNFe.Versao;
    TNoXml Inf = CriarElemento(QStringLiteral("infNFe"));
    Inf->SetAttribute(QStringLiteral("Id"), N.infNFe.ID);
    Inf->SetAttribute(QStringLiteral("versao"), VersaoTexto(V));
    Inf->AppendChild(GerarIde());
    Inf->AppendChild(GerarEmit());
    Inf->AppendChild(GerarAvulsa());
    // The recipient is left out only for model 65 with no CNPJ/CPF, no foreign id and a UF other
    // than "EX"; model 55 always writes dest.
    const bool SemDestinatario = N.Dest.CNPJCPF.isEmpty() && N.Dest.idEstrangeiro.isEmpty() &&
                                 N.Dest.EnderDest.UF != QLatin1String("EX") && N.Ide.modelo == 65;
    if (!SemDestinatario)
        Inf->AppendChild(GerarDest());
    Inf->AppendChild(GerarRetirada());
    Inf->AppendChild(GerarEntrega());
    AnexarTodos(*Inf, GerarAutXML());
    AnexarTodos(*Inf, GerarDet());
    Inf->AppendChild(GerarTotal());
    Inf->AppendChild(GerarTransp());
    Inf->AppendChild(GerarCobr());
    // Payment groups are written from 4.00 on, or from 3.00 for models other than 55 (for example
    // an NFC-e at 3.10).
    if (V >= 4.00 || (V >= 3.00 && N.Ide.modelo != 55))
        AnexarTodos(*Inf, GerarPag());
    Inf->AppendChild(GerarInfIntermed());
    Inf->AppendChild(GerarInfAdic());
    Inf->AppendChild(GerarExporta());
    Inf->AppendChild(GerarCompra());
    Inf->AppendChild(GerarCana());
    // Technical contact information is added only from layout 4.00.
    if (V >= 4.00)
        Inf->AppendChild(GerarInfRespTec());
    Inf->AppendChild(GerarAgropecuario());
    return Inf;
}

TNoXml TNFeXmlWriter::GerarIde()
{
    TNFe& N = *FNFe;
    const TIde& Ide = N.Ide;
    const double V = N.infNFe.Versao;
    TGrupoXml G(*this, QStringLiteral("ide"));
    G.Campo(T::tcInt, "B02", "cUF", 2, 2, 1, Ide.cUF, "Código IBGE da UF");
    // An invalid UF only adds an alert; the field has already been written with the value as
    // given.
    if (!ValidarCodigoUF(Ide.cUF))
        AdicionarAlerta(QStringLiteral("B02"), QStringLiteral("cUF"),
                        QStringLiteral("Código IBGE da UF"), TCampoXml::ConteudoInvalido);
    // Um código marcado abaixo de -1 é escrito como está na chave (zeros).
    G.Campo(T::tcInt, "B03", "cNF", 8, 8, 1, ExtrairCodigoNumericoChave(FpChaveNFe),
            "Código do Documento Fiscal");
    G.Campo(T::tcStr, "B04", "natOp", 1, 60, 1, Ide.natOp, "Descrição da Natureza da Operação");
    // indPag exists only before 4.00; from 4.00 there is no payment indicator in ide.
    if (V < 4.00)
        G.Campo(T::tcStr, "B05", "indPag", 1, 1, 1, TpcnIndicadorPagamentoToStrEx(Ide.indPag),
                "Indicador da forma de pagamento");
    G.Campo(T::tcInt, "B06", "mod", 2, 2, 1, Ide.modelo, "Modelo do Documento Fiscal");
    G.Campo(T::tcInt, "B07", "serie", 1, 3, 1, Ide.serie, "Série do Documento Fiscal");
    G.Campo(T::tcInt, "B08", "nNF", 1, 9, 1, Ide.nNF, "Numero do Documento Fiscal");
    // From 3.00 the dates carry the time zone in 25 characters, and dhSaiEnt is written only for
    // model 55 with a date set.
    if (V >= 3.00) {
        G.Campo(T::tcStr, "B09", "dhEmi", 25, 25, 1, DataHoraComFusoNota(Ide.dEmi),
                "Data de emissão");
        if (Ide.modelo == 55 && !DataVazia(Ide.dSaiEnt))
            G.Campo(T::tcStr, "B10", "dhSaiEnt", 25, 25, 0, DataHoraComFusoNota(Ide.dSaiEnt),
                    "Data de saída ou entrada da mercadoria/produto");
    } else {
        // Before 3.00 date and time are separate fields, and hSaiEnt is written only when a
        // departure date exists.
        G.Campo(T::tcDat, "B09", "dEmi", 10, 10, 1, Ide.dEmi, "Data de emissão");
        G.Campo(T::tcDat, "B10", "dSaiEnt", 10, 10, 0, Ide.dSaiEnt,
                "Data de saída ou entrada da mercadoria/produto");
        if (!DataVazia(Ide.dSaiEnt))
            G.Campo(T::tcHor, "B10a", "hSaiEnt", 8, 8, 0, Ide.hSaiEnt,
                    "Hora de saída ou entrada da mercadoria/produto");
    }
    G.Campo(T::tcStr, "B11", "tpNF", 1, 1, 1, TpcnTipoNFeToStr(Ide.tpNF),
            "Tipo do Documento Fiscal");
    if (V >= 3.00)
        G.Campo(T::tcStr, "B11a", "idDest", 1, 1, 1, TpcnDestinoOperacaoToStr(Ide.idDest),
                "Destino da Operação");
    G.Campo(T::tcInt, "B12", "cMunFG", 7, 7, 1, Ide.cMunFG, "Código do Município FG");
    if (!ValidarCodigoMunicipio(Ide.cMunFG))
        AdicionarAlerta(QStringLiteral("B12"), QStringLiteral("cMunFG"),
                        QStringLiteral("Código do Município FG"), TCampoXml::ConteudoInvalido);
    // cMunFGIBS is optional and is written and checked only when it is positive.
    if (Ide.cMunFGIBS > 0) {
        const QString Descricao =
            QStringLiteral("Código do Município de consumo, fato gerador do IBS / CBS");
        G.Campo(T::tcInt, "B12a", "cMunFGIBS", 7, 7, 0, Ide.cMunFGIBS, Descricao);
        if (!ValidarCodigoMunicipio(Ide.cMunFGIBS))
            AdicionarAlerta(QStringLiteral("B12a"), QStringLiteral("cMunFGIBS"), Descricao,
                            TCampoXml::ConteudoInvalido);
    }
    // Referenced documents sit after cMunFG before 3.00 and after the contingency fields from
    // 3.00; GerarNFref is called only once, in whichever branch the version selects.
    if (V < 3.00)
        G.Anexar(GerarNFref());
    G.Campo(T::tcStr, "B21", "tpImp", 1, 1, 1, TpcnTipoImpressaoToStr(Ide.tpImp),
            "Formato de Impressão do Documento Auxiliar");
    G.Campo(T::tcStr, "B22", "tpEmis", 1, 1, 1, TpcnTipoEmissaoToStr(Ide.tpEmis),
            "Tipo de Emissão");
    G.Campo(T::tcInt, "B23", "cDV", 1, 1, 1, Ide.cDV, "Digito Verificador");
    G.Campo(T::tcStr, "B24", "tpAmb", 1, 1, 1, TpcnTipoAmbienteToStr(Ide.tpAmb),
            "Identificação do Ambiente");
    G.Campo(T::tcStr, "B25", "finNFe", 1, 1, 1, TpcnFinalidadeNFeToStr(Ide.finNFe),
            "Finalidade de emissão da NFe");
    // tpNFDebito and tpNFCredito are each written only from 4.00 and only for the matching
    // finality.
    if (V >= 4.00 && Ide.finNFe == TpcnFinalidadeNFe::fnDebito)
        G.Campo(T::tcStr, "B25a", "tpNFDebito", 2, 2, 0, TtpNFDebitoToStr(Ide.tpNFDebito),
                "Tipo de Nota de Débito");
    if (V >= 4.00 && Ide.finNFe == TpcnFinalidadeNFe::fnCredito)
        G.Campo(T::tcStr, "B25b", "tpNFCredito", 2, 2, 0, TtpNFCreditoToStr(Ide.tpNFCredito),
                "Tipo de Nota de Crédito");
    if (V >= 3.00) {
        G.Campo(T::tcStr, "B25a", "indFinal", 1, 1, 1, TpcnConsumidorFinalToStr(Ide.indFinal),
                "Indicador de Operação com Consumidor Final");
        G.Campo(T::tcStr, "B25b", "indPres", 1, 1, 1, TpcnPresencaCompradorToStr(Ide.indPres),
                "Indicador de Presença do Consumidor Final");
    }
    if (V >= 4.00)
        G.Campo(T::tcStr, "B25b", "indIntermed", 1, 1, 0, TindIntermedToStr(Ide.indIntermed),
                "Indicador de Intermediador/marketplace");
    G.Campo(T::tcStr, "B26", "procEmi", 1, 1, 1, TpcnProcessoEmissaoToStr(Ide.procEmi),
            "Processo de emissão do DF-e");
    G.Campo(T::tcStr, "B27", "verProc", 1, 20, 1, Ide.verProc, "Versão do processo de emissão");
    // The contingency group is written when either the date or the justification is present, with
    // both fields written together.
    if (!DataVazia(Ide.dhCont) || !Ide.xJust.isEmpty()) {
        if (V >= 3.00)
            G.Campo(T::tcStr, "B28", "dhCont", 25, 25, 1, DataHoraComFusoNota(Ide.dhCont),
                    "Data e Hora da entrada em contingência");
        else
            G.Campo(T::tcStr, "B28", "dhCont", 19, 19, 1,
                    DataVazia(Ide.dhCont)
                        ? QString()
                        : Ide.dhCont.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")),
                    "Data e Hora da entrada em contingência");
        G.Campo(T::tcStr, "B29", "xJust", 1, 256, 1, Ide.xJust,
                "Justificativa da entrada em contingência");
    }
    if (V >= 3.00)
        G.Anexar(GerarNFref());
    G.Anexar(GerarGCompraGov(N));
    G.Anexar(GerarGPagAntecipado(N));
    return G.Soltar();
}

TNosXml TNFeXmlWriter::GerarNFref()
{
    const TNFrefCollection& Lista = FNFe->Ide.NFref;
    TNosXml Nos;
    Nos.reserve(size_t(Lista.Count()));
    for (int I = 0; I < Lista.Count(); ++I) {
        const TNFrefCollectionItem& Item = Lista.Items(I);
        TNoXml No = CriarElemento(QStringLiteral("NFref"));
        // Each item becomes one NFref element holding a child for every reference that is filled,
        // so one item can hold several; an item with nothing filled gives an empty NFref.
        if (!Item.refNFe.isEmpty() || !Item.refNFeSig.isEmpty())
            No->AppendChild(GerarRefNFe(I));
        if (Item.RefNF.nNF > 0)
            No->AppendChild(GerarRefNF(I));
        if (Item.RefNFP.nNF > 0)
            No->AppendChild(GerarRefNFP(I));
        if (!Item.refCTe.isEmpty())
            No->AppendChild(GerarRefCTe(I));
        if (!Item.RefECF.nCOO.isEmpty())
            No->AppendChild(GerarRefECF(I));
        Nos.push_back(std::move(No));
    }
    // The alert comes after every item has been built, so more than 999 references are still all
    // written.
    if (Lista.Count() > 999)
        AlertarOcorrencias(QStringLiteral("B12a"), QStringLiteral("NFref"),
                           QStringLiteral("Quantidade de Documento Fiscal"), 999);
    return Nos;
}

TNoXml TNFeXmlWriter::GerarRefNFe(int Index)
{
    const TNFrefCollectionItem& Item = FNFe->Ide.NFref.Items(Index);
    const QString Descricao = QStringLiteral("Chave de acesso das NF-e referenciadas");
    // refNFeSig is used only when refNFe is empty, and it is written without the key check that
    // refNFe gets.
    if (Item.refNFe.isEmpty())
        return AdicionarCampo(T::tcEsp, QStringLiteral("B13"), QStringLiteral("refNFeSig"), 44, 44,
                              1, SomenteDigitos(Item.refNFeSig), Descricao);
    TNoXml No = AdicionarCampo(T::tcEsp, QStringLiteral("B13"), QStringLiteral("refNFe"), 44, 44, 1,
                               SomenteDigitos(Item.refNFe), Descricao);
    // The check runs on the original text, while the field receives only its digits.
    if (!ValidarChaveAcesso(Item.refNFe))
        AdicionarAlerta(QStringLiteral("B13"), QStringLiteral("refNFe"), Descricao,
                        TCampoXml::ConteudoInvalido);
    return No;
}

TNoXml TNFeXmlWriter::GerarRefNF(int Index)
{
    const TRefNF& Ref = FNFe->Ide.NFref.Items(Index).RefNF;
    TGrupoXml G(*this, QStringLiteral("refNF"));
    G.Campo(T::tcInt, "B15", "cUF", 2, 2, 1, Ref.cUF, "Código IBGE da UF");
    if (!ValidarCodigoUF(Ref.cUF))
        AdicionarAlerta(QStringLiteral("B15"), QStringLiteral("cUF"),
                        QStringLiteral("Código IBGE da UF"), TCampoXml::ConteudoInvalido);
    G.Campo(T::tcEsp, "B16", "AAMM", 4, 4, 1, Ref.AAMM, "Ano e Mês");
    if (!ValidarAAMM(Ref.AAMM))
        AdicionarAlerta(QStringLiteral("B16"), QStringLiteral("AAMM"), QStringLiteral("Ano e Mês"),
                        QStringLiteral("Periodo inválido"));
    // The CNPJ of a referenced model 1/1A note is written with the Brazil country code.
    G.Anexar(AdicionarCampoCNPJ(QStringLiteral("B17"), Ref.CNPJ, CodigoBrasil, true));
    G.Campo(T::tcInt, "B18", "mod", 2, 2, 1, Ref.modelo, "Modelo do Documento Fiscal");
    if (!ValidarModeloNFReferenciada(Ref.modelo, FNFe->infNFe.Versao))
        AdicionarAlerta(QStringLiteral("B18"), QStringLiteral("mod"),
                        QStringLiteral("Modelo do Documento Fiscal"),
                        QStringLiteral("Modelo de documento inválido"));
    G.Campo(T::tcInt, "B19", "serie", 1, 3, 1, Ref.serie, "Série do Documento Fiscal");
    G.Campo(T::tcInt, "B20", "nNF", 1, 9, 1, Ref.nNF, "Numero do Documento Fiscal");
    return G.Soltar();
}

TNoXml TNFeXmlWriter::GerarRefNFP(int Index)
{
    const TRefNFP& Ref = FNFe->Ide.NFref.Items(Index).RefNFP;
    TGrupoXml G(*this, QStringLiteral("refNFP"));
    G.Campo(T::tcInt, "B20b", "cUF", 2, 2, 1, Ref.cUF, "Código IBGE da UF");
    if (!ValidarCodigoUF(Ref.cUF))
        AdicionarAlerta(QStringLiteral("B20b"), QStringLiteral("cUF"),
                        QStringLiteral("Código IBGE da UF"), TCampoXml::ConteudoInvalido);
    G.Campo(T::tcEsp, "B20c", "AAMM", 4, 4, 1, Ref.AAMM, "Ano e Mês");
    if (!ValidarAAMM(Ref.AAMM))
        AdicionarAlerta(QStringLiteral("B20c"), QStringLiteral("AAMM"), QStringLiteral("Ano e Mês"),
                        QStringLiteral("Periodo inválido"));
    G.Anexar(AdicionarCampoCNPJCPF(QStringLiteral("B20d"), QStringLiteral("B20e"), Ref.CNPJCPF,
                                   true, true));
    G.Campo(T::tcStr, "B20f", "IE", 1, 14, 1, Ref.IE, "Inscrição Estadual");
    // The model text is trimmed and converted to a number, and text that is not numeric is written
    // as 0; nECF and nCOO below follow the same rule.
    G.Campo(T::tcInt, "B20f", "mod", 2, 2, 1, Ref.modelo.trimmed().toInt(),
            "Modelo do Documento Fiscal");
    G.Campo(T::tcInt, "B20g", "serie", 1, 3, 1, Ref.serie, "Série do Documento Fiscal");
    G.Campo(T::tcInt, "B20h", "nNF", 1, 9, 1, Ref.nNF, "Numero do Documento Fiscal");
    return G.Soltar();
}

TNoXml TNFeXmlWriter::GerarRefCTe(int Index)
{
    const TNFrefCollectionItem& Item = FNFe->Ide.NFref.Items(Index);
    const QString Descricao = QStringLiteral("Chave de acesso do CT-e referenciado");
    TNoXml No = AdicionarCampo(T::tcEsp, QStringLiteral("B20i"), QStringLiteral("refCTe"), 44, 44,
                               1, SomenteDigitos(Item.refCTe), Descricao);
    if (!ValidarChaveAcesso(Item.refCTe))
        AdicionarAlerta(QStringLiteral("B20i"), QStringLiteral("refCTe"), Descricao,
                        TCampoXml::ConteudoInvalido);
    return No;
}

TNoXml TNFeXmlWriter::GerarRefECF(int Index)
{
    const TRefECF& Ref = FNFe->Ide.NFref.Items(Index).RefECF;
    TGrupoXml G(*this, QStringLiteral("refECF"));
    G.Campo(T::tcStr, "B20k", "mod", 2, 2, 1, TpcnECFModRefToStr(Ref.modelo),
            "Modelo do Documento Fiscal");
    G.Campo(T::tcInt, "B20l", "nECF", 3, 3, 1, Ref.nECF.trimmed().toInt(),
            "Número de ordem seqüencial do ECF");
    G.Campo(T::tcInt, "B20m", "nCOO", 6, 6, 1, Ref.nCOO.trimmed().toInt(),
            "Número do Contador de Ordem de Operação - COO");
    return G.Soltar();
}

TNosXml TNFeXmlWriter::GerarDet()
{
    const TDetCollection& Itens = FNFe->Det;
    TNosXml Nos;
    Nos.reserve(size_t(Itens.Count()));
    for (int I = 0; I < Itens.Count(); ++I) {
        const TDetCollectionItem& Item = Itens.Items(I);
        TGrupoXml G(*this, QStringLiteral("det"));
        // nItem comes from Prod.nItem, not from the item's position in the list.
        G.No().SetAttribute(QStringLiteral("nItem"), QString::number(Item.Prod.nItem));
        G.Anexar(GerarProd(I));
        G.Anexar(GerarImposto(I));
        // The returned-tax group is added only when the return percentage is above zero.
        if (Item.pDevol > Currency())
            G.Anexar(GerarImpostoDevol(I));
        G.Campo(T::tcStr, "V01", "infAdProd", 1, 500, 0, Item.infAdProd,
                "Informações adicionais do Produto");
        G.Anexar(GerarObsItem(I));
        G.Campo(T::tcDe2, "V01", "vItem", 1, 15, 0, Monetario(Item.vItem), "Valor total do Item");
        G.Anexar(GerarDFeReferenciado(Item.DFeReferenciado));
        Nos.push_back(G.Soltar());
    }
    // As with NFref, the alert comes after all items are built, so more than 990 items are still
    // written.
    if (Itens.Count() > 990)
        AlertarOcorrencias(QStringLiteral("H02"), QStringLiteral("nItem"),
                           QStringLiteral("Numero do item"), 990);
    return Nos;
}
