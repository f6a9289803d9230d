/*
 * Checks an NF-e or NFC-e (TNFe) against the rejection rules listed in its messages and collects
 * every failing rule's text instead of stopping at the first one. The constructor stores the note,
 * the expected emission type, the environment, the authorizing UF code and a reference time.
 * Validar resets the list, sets the model-65 flag and the layout 4.00 flag, then runs the rule
 * groups in a fixed order. The groups are note-level checks, then either NFC-e or NF-e checks,
 * then autXML, items, rule 772, totals and payments. Every group reads those two flags, so they
 * are only meaningful after Validar has set them. The anonymous-namespace helpers supply trimming,
 * UF-code lookup, day differences and tolerance comparisons shared by all groups.
 */
#include "fiscal/services/regras/TRegrasNegocioNFe.h"

#include "fiscal/foundation/ConversaoDFe.h"
#include "fiscal/foundation/DIDuDFeUtil.h"
#include "fiscal/foundation/DIDuXmlBase.h"
#include "fiscal/nfe/modelo/TNFe.h"

#include "platform/util/TextoUtil.h"

#include <cmath>

namespace {

/// Vazio depois de tirar brancos e caracteres de controle das pontas.
bool Branco(const QString& Texto)
{
    // Used for optional text fields, so a value made only of spaces counts as not informed.
    return AparaTexto(Texto).isEmpty();
}

/// Código IBGE da sigla; 0 fora das 27.
int CodigoUF(const QString& UF)
{
    // A negative lookup result is clamped to 0. Callers compare the result with UFDoMunicipio,
    // which takes the first two digits of a municipality code.
    return qMax(SiglaUFToCodigoUF(UF), 0);
}

/// Os dois primeiros dígitos do código de município, como número.
int UFDoMunicipio(int cMun)
{
    // Works on the decimal text, so 3550308 gives 35. A one-digit code such as 5 gives 5, 0 gives
    // 0, and a negative code keeps its minus sign plus one digit.
    return QString::number(cMun).left(2).toInt();
}

/// Diferença A - B em dias, com a fração.
double Dias(const QDateTime& A, const QDateTime& B)
{
    // Positive when A is later than B. A result of 1.5 means 36 hours, since 86400000 is the
    // number of milliseconds in a day.
    return double(A.toMSecsSinceEpoch() - B.toMSecsSinceEpoch()) / 86400000.0;
}

// An invalid QDateTime, including a default-constructed one, is treated as an absent date by every
// rule that uses this.
bool Vazia(const QDateTime& Data)
{
    return !Data.isValid();
}

/// A diferença absoluta arredondada a nove casas passa da tolerância.
bool Difere(double A, double B, double Tolerancia)
{
    // Rounding the gap to nine places removes floating-point noise. For example, 1.01 - 1.00 comes
    // out slightly above 0.01, rounds to 0.01 and does not exceed a 0.01 tolerance, while a gap of
    // 0.011 does.
    return std::round(std::fabs(A - B) * 1e9) / 1e9 > Tolerancia;
}

// Converts both values to double and delegates, so Currency values get the same nine-place
// rounding.
bool Difere(Currency A, Currency B, double Tolerancia)
{
    return Difere(A.ToDouble(), B.ToDouble(), Tolerancia);
}

QString Digitos(const QString& Texto)
{
    // The size of this result is what the rules use to tell CPF-length documents from CNPJ-length
    // ones.
    return SomenteDigitos(Texto.trimmed());
}

QString Numero(qint64 Valor, int Largura)
{
    // Left-pads with zeros, so Numero(7, 3) gives "007". A value longer than Largura is not
    // truncated.
    return QString::number(Valor).rightJustified(Largura, u'0');
}

bool EhServico(const TDetCollectionItem& Det)
{
    // Decides three things later on: whether the 8-digit NCM rule applies, whether vProd enters
    // the product total, and which PIS/COFINS total (ICMS or ISSQN) the item feeds.
    return Det.Prod.NCM.trimmed() == QLatin1String("00") ||
           !Det.Imposto.ISSQN.cListServ.trimmed().isEmpty();
}

bool SemGTIN(const QString& GTIN)
{
    // The "SEM GTIN" literal is compared after trimming and is case-sensitive. Any other text
    // counts as an informed GTIN.
    return Branco(GTIN) || GTIN.trimmed() == QLatin1String("SEM GTIN");
}

} // namespace

// FReferencia is set five minutes after AAgora, which gives slack for an issuer clock that runs
// ahead. An emission at now + 4 minutes passes rule 703, and one at now + 6 minutes fails it.
TRegrasNegocioNFe::TRegrasNegocioNFe(const TNFe& ANFe, TpcnTipoEmissao AFormaEmissao,
                                     TpcnTipoAmbiente AAmbiente, int AUFCodigo,
                                     const QDateTime& AAgora)
    : FNFe(ANFe), FFormaEmissao(AFormaEmissao), FAmbiente(AAmbiente), FUFCodigo(AUFCodigo),
      FReferencia(AAgora.addSecs(300))
{
}

void TRegrasNegocioNFe::Erro(const char* Texto)
{
    // Messages accumulate in call order and duplicates are not removed.
    FErros.append(QString::fromUtf8(Texto));
}

void TRegrasNegocioNFe::ErroItem(const char* Texto, int nItem)
{
    // Expects a text that ends in "[nItem: " and closes it. For item 3 the message becomes
    // "...[nItem: 3]".
    FErros.append(QString::fromUtf8(Texto) + QString::number(nItem) + u']');
}

QStringList TRegrasNegocioNFe::Validar()
{
    // Clearing first lets the same object be validated again without mixing in results from an
    // earlier run.
    FErros.clear();
    // Both flags must be set before any rule group runs, because nearly every group branches on
    // them.
    FNFCe = FNFe.Ide.modelo == 65;
    // The 1e-9 slack lets a version stored as 3.9999999999 still count as the 4.00 layout.
    FLeiaute400 = FNFe.infNFe.Versao >= 4.00 - 1e-9;
    RegrasDaNota();
    // Exactly one of the two model-specific groups runs, chosen by model 65.
    if (FNFCe)
        RegrasNFCe();
    else
        RegrasNFe();
    RegrasAutXML();
    RegrasDosItens();
    // Rule 772 runs for both models. Its fuel-UF exemption only looks at items under the 4.00
    // layout.
    Regra772();
    RegrasDosTotais();
    RegrasDosPagamentos();
    // An empty list means no rule failed.
    return FErros;
}

// Builds the expected key prefix from the header fields and the emitter document. It compares that
// prefix with the digits of Id cut to the same length, so digits past the prefix, such as the
// final check digit, do not enter here. Rule 253 checks that digit separately.
bool TRegrasNegocioNFe::ValidarConcatChave() const
{
    const TIde& Ide = FNFe.Ide;
    // The year is cut to its last two digits. The emitter document is padded to 14 digits, so a
    // CPF gets leading zeros.
    const QString Esperada =
        Numero(Ide.cUF, 2) + Numero(Ide.dEmi.date().year(), 4).right(2) +
        Numero(Ide.dEmi.date().month(), 2) + SomenteDigitos(FNFe.Emit.CNPJCPF).rightJustified(14, u'0') +
        Numero(Ide.modelo, 2) + Numero(Ide.serie, 3) + Numero(Ide.nNF, 9) +
        TpcnTipoEmissaoToStr(Ide.tpEmis) + Numero(Ide.cNF, 8);
    return SomenteDigitos(FNFe.infNFe.ID).left(Esperada.size()) == Esperada;
}

void TRegrasNegocioNFe::RegrasDaNota()
{
    const TIde& Ide = FNFe.Ide;
    const TEmit& Emit = FNFe.Emit;
    // Versions below 3.10, allowing the same 1e-9 slack, are rejected. All later rules still run.
    if (FNFe.infNFe.Versao < 3.10 - 1e-9)
        Erro("701-Rejeição: Versão inválida");
    if (!ValidarConcatChave())
        Erro("502-Rejeição: Erro na Chave de Acesso - Campo Id não corresponde à concatenação dos "
             "campos correspondentes");
    if (!CodigoNumericoPermitido(Ide.cNF, Ide.nNF, 8))
        Erro("897-Rejeição: Código numérico em formato inválido ");
    // Compares text: the first two characters of the emitter's municipality code must equal
    // FUFCodigo written in decimal.
    if (QString::number(Emit.EnderEmit.cMun).left(2) != QString::number(FUFCodigo))
        Erro("226-Rejeição: Código da UF do Emitente diverge da UF autorizadora");
    // Compared with FReferencia, which is five minutes ahead of the given current time.
    if (Ide.dEmi > FReferencia)
        Erro("703-Rejeição: Data-Hora de Emissão posterior ao horário de recebimento");
    // Fractional days count: an emission 30 days and one hour before the reference gives about
    // 30.04 and is rejected.
    if (Dias(FReferencia, Ide.dEmi) > 30.0)
        Erro("228-Rejeição: Data de Emissão muito atrasada");
    if (!ValidarChaveAcesso(FNFe.infNFe.ID))
        Erro("253-Rejeição: Digito Verificador da chave de acesso composta inválida");
    if (!ValidarCodigoMunicipio(Ide.cMunFG))
        Erro("270-Rejeição: Código Município do Fato Gerador: dígito inválido");
    if (UFDoMunicipio(Ide.cMunFG) != CodigoUF(Emit.EnderEmit.UF))
        Erro("271-Rejeição: Código Município do Fato Gerador: difere da UF do emitente");
    // These three types are the SCAN/SVC contingency forms. They are invalid when the authorizer
    // is working in normal emission.
    const bool EmissaoContingenciaSVC = Ide.tpEmis == TpcnTipoEmissao::teSCAN ||
                                        Ide.tpEmis == TpcnTipoEmissao::teSVCAN ||
                                        Ide.tpEmis == TpcnTipoEmissao::teSVCRS;
    if (EmissaoContingenciaSVC && FFormaEmissao == TpcnTipoEmissao::teNormal)
        Erro("570-Rejeição: Tipo de Emissão 3, 6 ou 7 só é válido nas contingências SCAN/SVC");
    // When the authorizer runs SCAN, the note must declare SCAN. When it runs either SVC, the note
    // may declare either SVC type.
    if (FFormaEmissao == TpcnTipoEmissao::teSCAN && Ide.tpEmis != TpcnTipoEmissao::teSCAN)
        Erro("571-Rejeição: Tipo de Emissão informado diferente de 3 para contingência SCAN");
    if ((FFormaEmissao == TpcnTipoEmissao::teSVCAN || FFormaEmissao == TpcnTipoEmissao::teSVCRS) &&
        Ide.tpEmis != TpcnTipoEmissao::teSVCAN && Ide.tpEmis != TpcnTipoEmissao::teSVCRS)
        Erro("713-Rejeição: Tipo de Emissão diferente de 6 ou 7 para contingência da SVC acessada");
    if (FAmbiente != Ide.tpAmb)
        Erro("252-Rejeição: Ambiente informado diverge do Ambiente de recebimento (Tipo do "
             "ambiente da NF-e difere do ambiente do Web Service)");
    if ((Ide.procEmi == TpcnProcessoEmissao::peAvulsaFisco ||
         Ide.procEmi == TpcnProcessoEmissao::peAvulsaContribuinte) &&
        Ide.tpEmis != TpcnTipoEmissao::teNormal)
        Erro("370-Rejeição: Nota Fiscal Avulsa com tipo de emissão inválido");
    // Either a justification text or a valid contingency date is enough to reject a normal
    // emission.
    if (Ide.tpEmis == TpcnTipoEmissao::teNormal && (!Ide.xJust.isEmpty() || !Vazia(Ide.dhCont)))
        Erro("556-Justificativa de entrada em contingência não deve ser informada para tipo de "
             "emissão normal");
    if ((Ide.tpEmis == TpcnTipoEmissao::teContingencia || Ide.tpEmis == TpcnTipoEmissao::teFSDA ||
         Ide.tpEmis == TpcnTipoEmissao::teOffLine) &&
        Ide.xJust.isEmpty())
        Erro("557-A Justificativa de entrada em contingência deve ser informada");
    // Both contingency-date rules are skipped when dhCont is invalid, so they only apply to an
    // informed date.
    if (!Vazia(Ide.dhCont) && Ide.dhCont > FReferencia)
        Erro("558-Rejeição: Data de entrada em contingência posterior a data de recebimento");
    if (!Vazia(Ide.dhCont) && Dias(FReferencia, Ide.dhCont) > 30.0)
        Erro("569-Rejeição: Data de entrada em contingência muito atrasada");
    if (!CNPJCPFValido(Emit.CNPJCPF))
        Erro("207-Rejeição: CNPJ do emitente inválido");
    if (!ValidarCodigoMunicipio(Emit.EnderEmit.cMun))
        Erro("272-Rejeição: Código Município do Emitente: dígito inválido");
    if (UFDoMunicipio(Emit.EnderEmit.cMun) != CodigoUF(Emit.EnderEmit.UF))
        Erro("273-Rejeição: Código Município do Emitente: difere da UF do emitente");
    if (Emit.IE.isEmpty())
        Erro("229-Rejeição: IE do emitente não informada");
    // Runs even when the IE is empty, so an empty IE can produce both 229 and 209.
    if (!IEValida(Emit.IE, Emit.EnderEmit.UF))
        Erro("209-Rejeição: IE do emitente inválida ");
    // Only documents with more than 13 digits get the CNPJ check here. CPF-length destination
    // documents are checked in RegrasNFe under rule 237.
    if (Digitos(FNFe.Dest.CNPJCPF).size() > 13 && !CNPJValido(FNFe.Dest.CNPJCPF))
        Erro("208-Rejeição: CNPJ do destinatário inválido");

    // Shared by the pickup and delivery locations. Each caller passes its own rejection texts so
    // the same three checks yield location-specific messages.
    const auto Local = [this](const TLocalNFe& L, const char* R513, const char* R276,
                              const char* R277) {
        const bool Exterior = L.UF == QLatin1String("EX");
        // For a foreign location, the municipality code must be exactly 9999999.
        if (Exterior && L.cMun != 9999999)
            Erro(R513);
        // The digit check is skipped for a foreign location and when the municipality name is
        // empty.
        if (!Exterior && !L.xMun.isEmpty() && !ValidarCodigoMunicipio(L.cMun))
            Erro(R276);
        // An absent location (empty UF or non-positive code) skips this check. A foreign location
        // must have the prefix 99, which 9999999 satisfies.
        if (!L.UF.isEmpty() && L.cMun > 0 &&
            UFDoMunicipio(L.cMun) != (Exterior ? 99 : CodigoUF(L.UF)))
            Erro(R277);
    };
    Local(FNFe.Retirada,
          "513-Rejeição: Código Município do Local de Retirada deve ser 9999999 para UF retirada "
          "= \"EX\"",
          "276-Rejeição: Código Município do Local de Retirada: dígito inválido",
          "277-Rejeição: Código Município do Local de Retirada: difere da UF do Local de Retirada");
    Local(FNFe.Entrega,
          "515-Rejeição: Código Município do Local de Entrega deve ser 9999999 para UF entrega = "
          "\"EX\"",
          "278-Rejeição: Código Município do Local de Entrega: dígito inválido",
          "279-Rejeição: Código Município do Local de Entrega: difere da UF do Local de Entrega");

    const TTransporta& Transp = FNFe.Transp.Transporta;
    // More than 13 digits selects the CNPJ check and fewer than 12 selects the CPF check. A 12- or
    // 13-digit document gets neither.
    if (!Branco(Transp.CNPJCPF) && Digitos(Transp.CNPJCPF).size() > 13 &&
        !CNPJValido(Transp.CNPJCPF))
        Erro("542-Rejeição: CNPJ do Transportador inválido");
    if (!Branco(Transp.CNPJCPF) && Digitos(Transp.CNPJCPF).size() < 12 &&
        !CPFValido(Transp.CNPJCPF))
        Erro("543-Rejeição: CPF do Transportador inválido");
    // When the IE is informed with a blank UF, rule 559 fires and rule 544 also runs IEValida with
    // that blank UF.
    if (!Branco(Transp.IE) && Branco(Transp.UF))
        Erro("559-Rejeição: UF do Transportador não informada");
    if (!Branco(Transp.IE) && !IEValida(Transp.IE, Transp.UF))
        Erro("544-Rejeição: IE do Transportador inválida");
}

void TRegrasNegocioNFe::RegrasNFCe()
{
    const TIde& Ide = FNFe.Ide;
    const TTransp& Transp = FNFe.Transp;
    // Home delivery relaxes rules 717, 753 and 754, and enables rules 785, 786 and 787.
    const bool Domicilio = Ide.indPres == TpcnPresencaComprador::pcEntregaDomicilio;
    // FReferencia minus ten minutes is five minutes before the given current time, so an emission
    // six minutes old fails. Offline and other contingency types are exempt.
    if (FReferencia.addSecs(-600) > Ide.dEmi &&
        (Ide.tpEmis == TpcnTipoEmissao::teNormal || Ide.tpEmis == TpcnTipoEmissao::teSCAN ||
         Ide.tpEmis == TpcnTipoEmissao::teSVCAN || Ide.tpEmis == TpcnTipoEmissao::teSVCRS))
        Erro("704-Rejeição: NFC-e com Data-Hora de emissão atrasada");
    if (!Vazia(Ide.dSaiEnt))
        Erro("705-Rejeição: NFC-e com data de entrada/saída");
    if (Ide.tpNF == TpcnTipoNFe::tnEntrada)
        Erro("706-Rejeição: NFC-e para operação de entrada");
    if (Ide.idDest != TpcnDestinoOperacao::doInterna)
        Erro("707-NFC-e para operação interestadual ou com o exterior");
    if (Ide.tpImp != TpcnTipoImpressao::tiNFCe && Ide.tpImp != TpcnTipoImpressao::tiMsgEletronica)
        Erro("709-Rejeição: NFC-e com formato de DANFE inválido");
    // For these types rule 782 or 783 fires here, and rule 570 or 713 may also fire from
    // RegrasDaNota.
    if (Ide.tpEmis == TpcnTipoEmissao::teSCAN)
        Erro("782-Rejeição: NFC-e não é autorizada pelo SCAN");
    if (Ide.tpEmis == TpcnTipoEmissao::teSVCAN || Ide.tpEmis == TpcnTipoEmissao::teSVCRS)
        Erro("783-Rejeição: NFC-e não é autorizada pela SVC");
    if (Ide.finNFe != TpcnFinalidadeNFe::fnNormal)
        Erro("715-Rejeição: Rejeição: NFC-e com finalidade inválida");
    if (Ide.indFinal == TpcnConsumidorFinal::cfNao)
        Erro("716-Rejeição: NFC-e em operação não destinada a consumidor final");
    if (Ide.indPres != TpcnPresencaComprador::pcPresencial && !Domicilio)
        Erro("717-Rejeição: NFC-e em operação não presencial");
    // Lista das UFs que não permitem entrega a domicílio: só a entrada "XX".
    if (Domicilio && FNFe.Emit.EnderEmit.UF == QLatin1String("XX"))
        Erro("785-Rejeição: NFC-e com entrega a domicílio não permitida pela UF");
    if (Ide.NFref.Count() > 0)
        Erro("708-Rejeição: NFC-e não pode referenciar documento fiscal");
    if (!Branco(FNFe.Emit.IEST))
        Erro("718-Rejeição: NFC-e não deve informar IE de Substituto Tributário");
    // An address in either the delivery group or the destination group is enough.
    if (Domicilio && Branco(FNFe.Entrega.xLgr) && Branco(FNFe.Dest.EnderDest.xLgr))
        Erro("787-Rejeição: NFC-e de entrega a domicílio sem a identificação do destinatário");
    // Any destination indicator other than non-contributor is rejected, including one left at its
    // default.
    if (FNFe.Dest.indIEDest != TpcnindIEDest::inNaoContribuinte)
        Erro("789-Rejeição: NFC-e para destinatário contribuinte de ICMS");
    if (!Branco(FNFe.Dest.IE))
        Erro("729-Rejeição: NFC-e com informação da IE do destinatário");
    if (!Branco(FNFe.Dest.ISUF))
        Erro("730-Rejeição: NFC-e com Inscrição Suframa");
    if (Transp.modFrete != TpcnModalidadeFrete::mfSemFrete && !Domicilio)
        Erro("753-Rejeição: NFC-e com Frete");
    const TTransporta& T = Transp.Transporta;
    // Outside home delivery, any informed carrier field rejects the note. With home delivery, the
    // carrier document and name become mandatory instead.
    if (!Domicilio && (!Branco(T.CNPJCPF) || !Branco(T.xNome) || !Branco(T.IE) ||
                       !Branco(T.xEnder) || !Branco(T.xMun) || !Branco(T.UF)))
        Erro("754-Rejeição: NFC-e com dados do Transportador");
    if (Domicilio && (Branco(T.CNPJCPF) || Branco(T.xNome)))
        Erro("786-Rejeição: NFC-e de entrega a domicílio sem dados do Transportador");
    const TretTransp& Ret = Transp.retTransp;
    // Currency() serves as zero. Any positive retention amount, any CFOP text or a positive
    // municipality rejects the note.
    if (Ret.vServ > Currency() || Ret.vBCRet > Currency() || Ret.pICMSRet > Currency() ||
        Ret.vICMSRet > Currency() || !Branco(Ret.CFOP) || Ret.cMunFG > 0)
        Erro("755-Rejeição: NFC-e com dados de Retenção do ICMS no Transporte");
    if (!Branco(Transp.veicTransp.placa) || !Branco(Transp.veicTransp.UF) ||
        !Branco(Transp.veicTransp.RNTC))
        Erro("756-Rejeição: NFC-e com dados do veículo de Transporte");
    if (Transp.Reboque.Count() > 0)
        Erro("757-Rejeição: NFC-e com dados de Reboque do veículo de Transporte");
    if (!Branco(Transp.vagao))
        Erro("758-Rejeição: NFC-e com dados do Vagão de Transporte");
    if (!Branco(Transp.balsa))
        Erro("759-Rejeição: NFC-e com dados da Balsa de Transporte");
    const TFat& Fat = FNFe.Cobr.Fat;
    if (!Branco(Fat.nFat) || Fat.vOrig > Currency() || Fat.vDesc > Currency() ||
        Fat.vLiq > Currency() || FNFe.Cobr.Dup.Count() > 0)
        Erro("760-Rejeição: NFC-e com dados de cobrança (Fatura, Duplicata)");
    // For NFC-e the payment group is required under every layout. NF-e handles this per layout in
    // RegrasNFe.
    if (FNFe.pag.Count() == 0)
        Erro("769-Rejeição: NFC-e deve possuir o grupo de Formas de Pagamento");
    if (!FNFe.compra.xNEmp.trimmed().isEmpty() || !FNFe.compra.xPed.trimmed().isEmpty() ||
        !FNFe.compra.xCont.trimmed().isEmpty())
        Erro("762-Rejeição: NFC-e com dados de compras (Empenho, Pedido, Contrato)");
    if (!Branco(FNFe.cana.safra) || !Branco(FNFe.cana.ref) || FNFe.cana.fordia.Count() > 0 ||
        FNFe.cana.deduc.Count() > 0)
        Erro("763-Rejeição: NFC-e com dados de aquisição de Cana");
}

void TRegrasNegocioNFe::RegrasNFe()
{
    const TIde& Ide = FNFe.Ide;
    const TDest& Dest = FNFe.Dest;
    const TFat& Fat = FNFe.Cobr.Fat;
    const bool Saida = !Vazia(Ide.dSaiEnt);
    // The exit date must lie within 30 days on either side of FReferencia, with fractional days
    // counted.
    if (Saida && Dias(Ide.dSaiEnt, FReferencia) > 30.0)
        Erro("504-Rejeição: Data de Entrada/Saída posterior ao permitido");
    if (Saida && Dias(FReferencia, Ide.dSaiEnt) > 30.0)
        Erro("505-Rejeição: Data de Entrada/Saída anterior ao permitido");
    // The exit date may equal the emission time but may not precede it.
    if (Saida && Ide.dEmi > Ide.dSaiEnt)
        Erro("506-Rejeição: Data de Saída menor que a Data de Emissão");
    if (Ide.tpImp == TpcnTipoImpressao::tiNFCe || Ide.tpImp == TpcnTipoImpressao::tiMsgEletronica)
        Erro("710-Rejeição: NF-e com formato de DANFE inválido");
    if (Ide.tpEmis == TpcnTipoEmissao::teOffLine)
        Erro("711-Rejeição: NF-e com contingência off-line");
    const bool Complementar = Ide.finNFe == TpcnFinalidadeNFe::fnComplementar;
    // The referenced-note checks only run when exactly one reference exists. With zero or several,
    // rule 254 or 255 fires instead.
    if (Complementar && Ide.NFref.Count() == 0)
        Erro("254-Rejeição: NF-e complementar não possui NF referenciada");
    if (Complementar && Ide.NFref.Count() > 1)
        Erro("255-Rejeição: NF-e complementar possui mais de uma NF referenciada");
    if (Complementar && Ide.NFref.Count() == 1) {
        const TNFrefCollectionItem& Ref = Ide.NFref.GetItem(0);
        // Raw string comparison with the emitter document, skipped when the reference carries no
        // document.
        if ((!Ref.RefNF.CNPJ.isEmpty() && Ref.RefNF.CNPJ != FNFe.Emit.CNPJCPF) ||
            (!Ref.RefNFP.CNPJCPF.isEmpty() && Ref.RefNFP.CNPJCPF != FNFe.Emit.CNPJCPF))
            Erro("269-Rejeição: CNPJ Emitente da NF Complementar difere do CNPJ da NF "
                 "Referenciada");
        const int UFEmit = CodigoUF(FNFe.Emit.EnderEmit.UF);
        // Each reference kind is only checked when its nNF is positive. The UF must match the code
        // derived from the emitter's UF abbreviation.
        if ((Ref.RefNF.nNF > 0 && Ref.RefNF.cUF != UFEmit) ||
            (Ref.RefNFP.nNF > 0 && Ref.RefNFP.cUF != UFEmit))
            Erro("678-Rejeição: NF referenciada com UF diferente da NF-e complementar");
    }
    if (Ide.finNFe == TpcnFinalidadeNFe::fnDevolucao && Ide.NFref.Count() == 0)
        Erro("321-Rejeição: NF-e devolução não possui NF referenciada");
    if (Ide.indPres == TpcnPresencaComprador::pcEntregaDomicilio)
        Erro("794-Rejeição: NF-e com indicativo de NFC-e com entrega a domicílio");
    const QString DigitosDest = Digitos(Dest.CNPJCPF);
    // Documents of 1 to 11 digits get the CPF check. An empty document is skipped here and handled
    // by rule 721 for interstate operations.
    if (!DigitosDest.isEmpty() && DigitosDest.size() <= 11 && !CPFValido(Dest.CNPJCPF))
        Erro("237-Rejeição: CPF do destinatário inválido");
    if (Ide.idDest == TpcnDestinoOperacao::doInterestadual && Branco(Dest.CNPJCPF))
        Erro("721-Rejeição: Operação interestadual deve informar CNPJ ou CPF");
    if (Ide.idDest == TpcnDestinoOperacao::doInterna && !Branco(Dest.idEstrangeiro) &&
        Ide.indFinal != TpcnConsumidorFinal::cfConsumidorFinal)
        Erro("723-Rejeição: Operação interna com idEstrangeiro informado deve ser para consumidor "
             "final");
    if (Branco(Dest.xNome))
        Erro("724-Rejeição: NF-e sem o nome do destinatário");
    if (Branco(Dest.EnderDest.xLgr))
        Erro("726-Rejeição: NF-e sem a informação de endereço do destinatário");
    if (Dest.EnderDest.UF != QLatin1String("EX") && !ValidarCodigoMunicipio(Dest.EnderDest.cMun))
        Erro("509-Rejeição: Informado código de município diferente de \"9999999\" para operação "
             "com o exterior");
    if (Ide.idDest == TpcnDestinoOperacao::doExterior && Dest.EnderDest.UF != QLatin1String("EX"))
        Erro("727-Rejeição: Operação com Exterior e UF diferente de EX");
    if (Ide.idDest == TpcnDestinoOperacao::doInterestadual &&
        Dest.EnderDest.UF == QLatin1String("EX"))
        Erro("771-Rejeição: Operação Interestadual e UF de destino com EX");
    // Only non-presential internal operations are held to the emitter's UF.
    if (Ide.idDest == TpcnDestinoOperacao::doInterna &&
        Dest.EnderDest.UF != FNFe.Emit.EnderEmit.UF &&
        Ide.indPres != TpcnPresencaComprador::pcPresencial)
        Erro("773-Rejeição: Operação Interna e UF de destino difere da UF do emitente - não "
             "presencial");
    if (Ide.idDest == TpcnDestinoOperacao::doExterior &&
        Dest.indIEDest != TpcnindIEDest::inNaoContribuinte)
        Erro("790-Rejeição: Operação com Exterior para destinatário Contribuinte de ICMS");
    // Below layout 4.00 the payment group is forbidden, and from 4.00 on it is required.
    // Everything after the return applies to 4.00 only.
    if (!FLeiaute400 && FNFe.pag.Count() > 0)
        Erro("768-Rejeição: NF-e não deve possuir o grupo de Formas de Pagamento");
    if (FLeiaute400 && FNFe.pag.Count() == 0)
        Erro("769-Rejeição: NF-e deve possuir o grupo de Formas de Pagamento");
    if (!FLeiaute400)
        return;
    if (Ide.indPres == TpcnPresencaComprador::pcPresencialForaEstabelecimento &&
        Ide.NFref.Count() == 0)
        Erro("864-Rejeição: NF-e com indicativo de Operação presencial, fora do estabelecimento e "
             "não informada NF referenciada");
    if (Ide.idDest == TpcnDestinoOperacao::doInterestadual &&
        (!Branco(FNFe.Transp.veicTransp.placa) || !Branco(FNFe.Transp.veicTransp.UF) ||
         !Branco(FNFe.Transp.veicTransp.RNTC) || FNFe.Transp.Reboque.Count() > 0))
        Erro("868-Rejeição: Grupos Veiculo Transporte e Reboque não devem ser informados");
    // Invoice and installment checks run only for normal and complementary notes.
    if (Ide.finNFe != TpcnFinalidadeNFe::fnNormal && !Complementar)
        return;
    if (Fat.vDesc > Fat.vOrig)
        Erro("895-Rejeição: Valor do Desconto da Fatura maior que Valor Original da Fatura");
    // Exact Currency equality, with no tolerance: vLiq must equal vOrig - vDesc to the cent.
    if (Fat.vLiq != Fat.vOrig - Fat.vDesc)
        Erro("902-Rejeição: Valor Liquido da Fatura difere do Valor Original menos o Valor do "
             "Desconto");
    const QDate DataEmissao = Ide.dEmi.date();
    // Starting from the emission date means the first installment's due date is also compared
    // against emission under rule 867.
    QDate Anterior = DataEmissao;
    Currency Soma;
    for (int I = 0; I < FNFe.Cobr.Dup.Count(); ++I) {
        const TDupCollectionItem& Dup = FNFe.Cobr.Dup.GetItem(I);
        const QDate Vencimento = Dup.dVenc.date();
        if (Dup.nDup.isEmpty())
            Erro("857-Rejeição: Número da parcela inválido ou não informado");
        if (!Vencimento.isValid() || Vencimento < DataEmissao)
            Erro("894-Rejeição: Data de vencimento da parcela não informada ou menor que Data de "
                 "Emissão");
        // A missing due date triggers both 894 and 867.
        if (!Vencimento.isValid() || Vencimento < Anterior)
            Erro("867-Rejeição: Data de vencimento da parcela não informada ou menor que a Data "
                 "de vencimento da parcela anterior");
        Anterior = Vencimento;
        Soma += Dup.vDup;
    }
    if (FNFe.Cobr.Dup.Count() > 0) {
        // With a positive vLiq, only a shortfall fails. For example, vLiq 100 with installments 60
        // + 50 passes, and 60 + 30 fails. With vLiq zero, the sum is compared to vOrig - vDesc
        // instead, also only for a shortfall.
        const bool Falha = Fat.vLiq > Currency() ? Fat.vLiq > Soma : Soma < Fat.vOrig - Fat.vDesc;
        if (Falha)
            Erro("851-Rejeição: Soma do valor das parcelas difere do Valor Líquido da Fatura");
    }
}

// Each authorized downloader is checked independently, so several invalid entries yield several
// messages.
void TRegrasNegocioNFe::RegrasAutXML()
{
    for (int I = 0; I < FNFe.autXML.Count(); ++I) {
        const QString Documento = FNFe.autXML.GetItem(I).CNPJCPF;
        const qsizetype Tamanho = Digitos(Documento).size();
        // Up to 11 digits, including an empty document, goes to the CPF check. More digits goes to
        // the CNPJ check.
        if (Tamanho <= 11 && !CPFValido(Documento))
            Erro("325-Rejeição: CPF autorizado para download inválido");
        if (Tamanho > 11 && !CNPJValido(Documento))
            Erro("323-Rejeição: CNPJ autorizado para download inválido");
    }
}

void TRegrasNegocioNFe::RegrasDosItens()
{
    // Both lists are built once and shared across calls. CFOPsNFCe is matched against digits only,
    // while CFOPsSemRastro is matched against the raw CFOP text.
    static const QStringList CFOPsNFCe = {
        QStringLiteral("5101"), QStringLiteral("5102"), QStringLiteral("5103"),
        QStringLiteral("5104"), QStringLiteral("5115"), QStringLiteral("5405"),
        QStringLiteral("5656"), QStringLiteral("5667"), QStringLiteral("5933"),
        QStringLiteral("5949")};
    static const QStringList CFOPsSemRastro = {
        QStringLiteral("5922"), QStringLiteral("6922"), QStringLiteral("5118"),
        QStringLiteral("6118"), QStringLiteral("5119"), QStringLiteral("6119"),
        QStringLiteral("5120"), QStringLiteral("6120")};
    const TIde& Ide = FNFe.Ide;
    // Value and ICMS consistency rules 629, 630 and 528 apply only to notes with normal
    // finalidade.
    const bool Normal = Ide.finNFe == TpcnFinalidadeNFe::fnNormal;
    for (int I = 0; I < FNFe.Det.Count(); ++I) {
        const TDetCollectionItem& Det = FNFe.Det.GetItem(I);
        const TProd& Prod = Det.Prod;
        const TImposto& Imp = Det.Imposto;
        const TICMS& ICMS = Imp.ICMS;
        const int nItem = Prod.nItem;
        // Services, as decided by EhServico, are exempt. Goods need at least eight characters of
        // trimmed NCM.
        if (!EhServico(Det) && Prod.NCM.trimmed().size() < 8)
            ErroItem("777-Rejeição: Obrigatória a informação do NCM completo [nItem: ", nItem);
        // NFC-e-only restrictions. Each failing rule adds its own message with the item number.
        if (FNFCe) {
            using enum TpcnCSOSNIcms;
            using enum TpcnCSTIcms;
            if (ICMS.CSOSN == csosn101 || ICMS.CSOSN == csosn201 || ICMS.CSOSN == csosn202 ||
                ICMS.CSOSN == csosn203)
                ErroItem("383-Rejeição: NFC-e Item com CSOSN indevido [nItem: ", nItem);
            if (ICMS.CST == cst10 || ICMS.CST == cst30 || ICMS.CST == cst50 || ICMS.CST == cst51 ||
                ICMS.CST == cst70)
                ErroItem("766-Rejeição: NFC-e Item com CST indevido [nItem: ", nItem);
            // Comparação exata com os códigos da lista: um CFOP vazio ou de 3 dígitos não passa.
            if (!CFOPsNFCe.contains(SomenteDigitos(Prod.CFOP)))
                ErroItem("725-Rejeição: NFC-e com CFOP inválido [nItem: ", nItem);
            if (Prod.IndTot == TpcnIndicadorTotal::itNaoSomaTotalNFe)
                ErroItem("774-Rejeição: NFC-e com indicador de item não participante do total "
                         "[nItem: ",
                         nItem);
            if (!Prod.veicProd.chassi.isEmpty())
                ErroItem("736-Rejeição: NFC-e com grupo de Veículos novos [nItem: ", nItem);
            if (Prod.arma.Count() > 0)
                ErroItem("738-Rejeição: NFC-e com grupo de Armamentos [nItem: ", nItem);
            if (!Prod.nRECOPI.isEmpty())
                ErroItem("348-Rejeição: NFC-e com grupo RECOPI [nItem: ", nItem);
            // CST 51 is also in the list for rule 766, so such an item gets both 766 and 740.
            if (ICMS.CST == cst51)
                ErroItem("740-Rejeição: NFC-e com CST 51-Diferimento [nItem: ", nItem);
            if (ICMS.CST == cstPart10 || ICMS.CST == cstPart90)
                ErroItem("741-Rejeição: NFC-e com Partilha de ICMS entre UF [nItem: ", nItem);
            const Currency Zero;
            // Any informed enquadramento code or nonzero IPI value counts as the IPI group being
            // present.
            if (!Imp.IPI.cEnq.isEmpty() || Imp.IPI.vBC != Zero || Imp.IPI.qUnid != Zero ||
                Imp.IPI.vUnid != Zero || Imp.IPI.pIPI != Zero || Imp.IPI.vIPI != Zero)
                ErroItem("742-Rejeição: NFC-e com grupo do IPI [nItem: ", nItem);
            // A CFOP starting with '3' counts as import and triggers the II rule even with all II
            // values zero.
            if (Imp.II.vBc > Zero || Imp.II.vDespAdu > Zero || Imp.II.vII > Zero ||
                Imp.II.vIOF > Zero || Prod.CFOP.startsWith(u'3'))
                ErroItem("743-Rejeição: NFC-e com grupo do II [nItem: ", nItem);
            if (Imp.PISST.vBc > Zero || Imp.PISST.pPis > Zero || Imp.PISST.qBCProd > Zero ||
                Imp.PISST.vAliqProd > Zero || Imp.PISST.vPIS > Zero)
                ErroItem("746-Rejeição: NFC-e com grupo do PIS-ST [nItem: ", nItem);
            if (Imp.COFINSST.vBC > Zero || Imp.COFINSST.pCOFINS > Zero ||
                Imp.COFINSST.qBCProd > Zero || Imp.COFINSST.vAliqProd > Zero ||
                Imp.COFINSST.vCOFINS > Zero)
                ErroItem("749-Rejeição: NFC-e com grupo da COFINS-ST [nItem: ", nItem);
        }
        // For example, 3.333 × 3 = 9.999 against a vProd of 10.00 differs by 0.001 and passes,
        // while against 10.02 it differs by 0.021 and fails.
        if (Normal && Difere(Prod.vUnCom * Prod.qCom.ToDouble(), Prod.vProd.ToDouble(), 0.01))
            ErroItem("629-Rejeição: Valor do Produto difere do produto Valor Unitário de "
                     "Comercialização e Quantidade Comercial [nItem: ",
                     nItem);
        if (Normal && Difere(Prod.vUnTrib * Prod.qTrib.ToDouble(), Prod.vProd.ToDouble(), 0.01))
            ErroItem("630-Rejeição: Valor do Produto difere do produto Valor Unitário de "
                     "Tributação e Quantidade Tributável [nItem: ",
                     nItem);
        // pICMS is a percentage. With vBC 200 and pICMS 18 the expected value is 36, so a vICMS of
        // 36.01 passes and 36.02 fails.
        if ((ICMS.CST == TpcnCSTIcms::cst00 || ICMS.CST == TpcnCSTIcms::cst10 ||
             ICMS.CST == TpcnCSTIcms::cst20 || ICMS.CST == TpcnCSTIcms::cst70) &&
            Normal &&
            Difere(ICMS.pICMS.ToDouble() / 100 * ICMS.vBC.ToDouble(), ICMS.vICMS.ToDouble(),
                   0.01))
            ErroItem("528-Rejeição: Valor do ICMS difere do produto BC e Alíquota [nItem: ",
                     nItem);
        if (ICMS.motDesICMS == TpcnMotivoDesoneracaoICMS::mdiSuframa && FNFe.Dest.ISUF.isEmpty())
            ErroItem("625-Rejeição: Inscrição SUFRAMA deve ser informada na venda com isenção "
                     "para ZFM [nItem: ",
                     nItem);
        const TISSQN& ISS = Imp.ISSQN;
        // Any ISSQN value, municipality or service code makes the emitter's municipal registration
        // mandatory.
        if (FNFe.Emit.IM.isEmpty() &&
            (ISS.vBC > Currency() || ISS.vAliq > Currency() || ISS.vISSQN > Currency() ||
             ISS.cMunFG > 0 || !ISS.cListServ.isEmpty()))
            ErroItem("530-Rejeição: Operação com tributação de ISSQN sem informar a Inscrição "
                     "Municipal [nItem: ",
                     nItem);
        if (ISS.cMunFG > 0 && !ValidarCodigoMunicipio(ISS.cMunFG))
            ErroItem("287-Rejeição: Código Município do FG - ISSQN: dígito inválido [nItem: ",
                     nItem);
        // The GTIN, scale, ANP, traceability and GLP checks that follow apply only to the 4.00
        // layout.
        if (!FLeiaute400)
            continue;
        // cEAN and cEANTrib are checked symmetrically. Informing only one of them triggers rule
        // 885 or 886.
        if (!SemGTIN(Prod.cEAN)) {
            if (!GTINValido(Prod.cEAN))
                ErroItem("611-Rejeição: GTIN (cEAN) inválido [nItem: ", nItem);
            if (!PrefixoGTINValido(Prod.cEAN))
                ErroItem("882-Rejeição: GTIN (cEAN) com prefixo inválido [nItem: ", nItem);
            if (SemGTIN(Prod.cEANTrib))
                ErroItem("885-Rejeição: GTIN informado, mas não informado o GTIN da unidade "
                         "tributável [nItem: ",
                         nItem);
        }
        if (!SemGTIN(Prod.cEANTrib)) {
            if (!GTINValido(Prod.cEANTrib))
                ErroItem("612-Rejeição: GTIN da unidade tributável (cEANTrib) inválido [nItem: ",
                         nItem);
            if (!PrefixoGTINValido(Prod.cEANTrib))
                ErroItem("884-Rejeição: GTIN da unidade tributável (cEANTrib) com prefixo "
                         "inválido [nItem: ",
                         nItem);
            if (SemGTIN(Prod.cEAN))
                ErroItem("886-Rejeição: GTIN da unidade tributável informado, mas não informado "
                         "o GTIN [nItem: ",
                         nItem);
        }
        // Only a blank cEAN fails here. The "SEM GTIN" literal satisfies the rule.
        if (Branco(Prod.cEAN))
            ErroItem("889-Rejeição: Obrigatória a informação do GTIN para o produto [nItem: ",
                     nItem);
        if (Prod.indEscala == TpcnIndEscala::ieNaoRelevante && Prod.CNPJFab.isEmpty())
            ErroItem("879-Rejeição: Informado item Produzido em Escala NÃO Relevante e não "
                     "informado CNPJ do Fabricante [nItem: ",
                     nItem);
        if (!Prod.CNPJFab.isEmpty() && !CNPJValido(Prod.CNPJFab))
            ErroItem("489-Rejeição: CNPJFab informado inválido (DV ou zeros) [nItem: ", nItem);
        // The code treats this ANP code as GLP. uTrib is uppercased first, so "kg" is accepted.
        const bool GLP = Prod.comb.cProdANP == 210203001;
        if (GLP && Prod.uTrib.toUpper() != QLatin1String("KG"))
            ErroItem("854-Rejeição: Unidade Tributável (tag:uTrib) incompatível com produto "
                     "informado [nItem: ",
                     nItem);
        // Each traceability entry is checked on its own, so several bad entries repeat the same
        // message.
        for (int R = 0; R < Prod.rastro.Count(); ++R) {
            const TRastroCollectionItem& Rastro = Prod.rastro.GetItem(R);
            if (Rastro.dFab > Ide.dEmi)
                ErroItem("877-Rejeição: Data de fabricação maior que a data de processamento "
                         "[nItem: ",
                         nItem);
            if (Rastro.dVal < Rastro.dFab)
                ErroItem("870-Rejeição: Data de validade incompatível com data de fabricação "
                         "[nItem: ",
                         nItem);
        }
        // Fires once per medicine entry with an ANVISA code when the item has no traceability
        // group. Two such entries in one item yield two identical messages.
        for (int M = 0; M < Prod.med.Count(); ++M)
            if (!Prod.med.GetItem(M).cProdANVISA.isEmpty() && Prod.rastro.Count() == 0 &&
                Ide.finNFe != TpcnFinalidadeNFe::fnComplementar &&
                Ide.finNFe != TpcnFinalidadeNFe::fnAjuste &&
                Ide.finNFe != TpcnFinalidadeNFe::fnDevolucao &&
                Ide.indPres != TpcnPresencaComprador::pcInternet &&
                Ide.indPres != TpcnPresencaComprador::pcTeleatendimento &&
                !CFOPsSemRastro.contains(Prod.CFOP) && Ide.tpNF == TpcnTipoNFe::tnSaida)
                ErroItem("873-Rejeição: Operação com medicamentos e não informado os campos de "
                         "rastreabilidade [nItem: ",
                         nItem);
        // Non-GLP items must leave all three percentages at zero.
        if (!GLP && (Prod.comb.pGLP > Currency() || Prod.comb.pGNn > Currency() ||
                     Prod.comb.pGNi > Currency()))
            ErroItem("461-Rejeição: Informado campos de percentual de GLP e/ou GLGNn e/ou GLGNi "
                     "para produto diferente de GLP [nItem: ",
                     nItem);
        // Exact Currency equality: 60 + 30 + 10 passes, and 60 + 30 + 9.99 fails.
        if (GLP && Prod.comb.pGLP + Prod.comb.pGNn + Prod.comb.pGNi != Currency(100))
            ErroItem("855-Rejeição: Somatório percentuais de GLP derivado do petróleo, GLGNn e "
                     "GLGNi diferente de 100 [nItem: ",
                     nItem);
    }
}

void TRegrasNegocioNFe::Regra772()
{
    // Under the 4.00 layout, any item whose UFcons is informed and differs from the emitter's UF
    // exempts the whole note from rule 772. Below 4.00 the exemption never applies.
    const QString UFEmit = FNFe.Emit.EnderEmit.UF;
    bool CombustivelDeOutraUF = false;
    if (FLeiaute400)
        for (int I = 0; I < FNFe.Det.Count(); ++I) {
            const QString UFcons = FNFe.Det.GetItem(I).Prod.comb.UFcons;
            CombustivelDeOutraUF = CombustivelDeOutraUF || (!UFcons.isEmpty() && UFcons != UFEmit);
        }
    // All four conditions must hold. A destination document equal to the emitter's, or a delivery
    // UF different from the emitter's, including a blank one, avoids the rejection.
    if (!CombustivelDeOutraUF && FNFe.Ide.idDest == TpcnDestinoOperacao::doInterestadual &&
        FNFe.Dest.EnderDest.UF == UFEmit && FNFe.Dest.CNPJCPF != FNFe.Emit.CNPJCPF &&
        FNFe.Entrega.UF == UFEmit)
        Erro("772-Rejeição: Operação Interestadual e UF de destino igual à UF do emitente");
}

void TRegrasNegocioNFe::RegrasDosTotais()
{
    const TICMSTot& Tot = FNFe.Total.ICMSTot;
    // The accumulators start default-constructed, the same value the rules use as zero, so a note
    // without items compares every total against zero.
    Currency vBC, vICMS, vICMSDeson, vBCST, vST, vProd, vFrete, vSeg, vDesc, vII, vIPI, vPIS,
        vCOFINS, vOutro, vPISServ, vCOFINSServ, vFCP, vFCPST, vFCPSTRet, vIPIDevol, vTotTrib,
        vICMSMonoReten, vPISST, vCOFINSST;
    bool FaturamentoDireto = false;
    bool Importacao = false;
    for (int I = 0; I < FNFe.Det.Count(); ++I) {
        const TDetCollectionItem& Det = FNFe.Det.GetItem(I);
        const TProd& Prod = Det.Prod;
        const TImposto& Imp = Det.Imposto;
        // Only items flagged to count toward the total feed the ICMS bases and values, FCP,
        // monofásico, vProd and the PIS-ST/COFINS-ST amounts. The remaining sums take every item.
        const bool Soma = Prod.IndTot == TpcnIndicadorTotal::itSomaTotalNFe;
        const bool Servico = EhServico(Det);
        if (Soma) {
            vBC += Imp.ICMS.vBC;
            vICMS += Imp.ICMS.vICMS;
            vBCST += Imp.ICMS.vBCST;
            vST += Imp.ICMS.vICMSST;
            vFCP += Imp.ICMS.vFCP;
            vFCPST += Imp.ICMS.vFCPST;
            vFCPSTRet += Imp.ICMS.vFCPSTRet;
            vICMSMonoReten += Imp.ICMS.vICMSMonoReten;
            // Service value is left out of vProd unless the note's finalidade is adjustment.
            if (!Servico || FNFe.Ide.finNFe == TpcnFinalidadeNFe::fnAjuste)
                vProd += Prod.vProd;
            if (Imp.PISST.indSomaPISST == TIndSomaPISST::ispPISSTCompoe)
                vPISST += Imp.PISST.vPIS;
            if (Imp.COFINSST.indSomaCOFINSST == TIndSomaCOFINSST::iscCOFINSSTCompoe)
                vCOFINSST += Imp.COFINSST.vCOFINS;
        }
        vICMSDeson += Imp.ICMS.vICMSDeson;
        vFrete += Prod.vFrete;
        vSeg += Prod.vSeg;
        vDesc += Prod.vDesc;
        vOutro += Prod.vOutro;
        vII += Imp.II.vII;
        vIPI += Imp.IPI.vIPI;
        vIPIDevol += Det.vIPIDevol;
        vTotTrib += Imp.vTotTrib;
        // PIS and COFINS of services are compared with the ISSQN totals. Those of goods are
        // compared with the ICMS totals.
        if (Servico) {
            vPISServ += Imp.PIS.vPIS;
            vCOFINSServ += Imp.COFINS.vCOFINS;
        } else {
            vPIS += Imp.PIS.vPIS;
            vCOFINS += Imp.COFINS.vCOFINS;
        }
        // One faturamento-direto item is enough to drop the ST, FCP-ST, monofásico and
        // IPI-devolvido terms from the expected note total.
        FaturamentoDireto =
            FaturamentoDireto || Prod.veicProd.tpOP == TpcnTipoOperacao::toFaturamentoDireto;
        // One import CFOP anywhere on the note disables rule 610.
        Importacao = Importacao || Prod.CFOP.startsWith(u'3');
    }

    // Most totals need exact equality. Only vProd (564) and vNF (610) allow a 0.009 tolerance.
    if (Tot.vBC != vBC)
        Erro("531-Rejeição: Total da BC ICMS difere do somatório dos itens");
    if (Tot.vICMS != vICMS)
        Erro("532-Rejeição: Total do ICMS difere do somatório dos itens");
    if (Tot.vICMSDeson != vICMSDeson)
        Erro("795-Rejeição: Total do ICMS desonerado difere do somatório dos itens");
    if (Tot.vBCST != vBCST)
        Erro("533-Rejeição: Total da BC ICMS-ST difere do somatório dos itens");
    if (Tot.vST != vST)
        Erro("534-Rejeição: Total do ICMS-ST difere do somatório dos itens");
    if (Difere(vProd, Tot.vProd, 0.009))
        Erro("564-Rejeição: Total do Produto / Serviço difere do somatório dos itens");
    if (Tot.vFrete != vFrete)
        Erro("535-Rejeição: Total do Frete difere do somatório dos itens");
    if (Tot.vSeg != vSeg)
        Erro("536-Rejeição: Total do Seguro difere do somatório dos itens");
    if (Tot.vDesc != vDesc)
        Erro("537-Rejeição: Total do Desconto difere do somatório dos itens");
    if (Tot.vII != vII)
        Erro("601-Rejeição: Total do II difere do somatório dos itens");
    if (Tot.vIPI != vIPI)
        Erro("538-Rejeição: Total do IPI difere do somatório dos itens");
    if (Tot.vPIS != vPIS)
        Erro("602-Rejeição: Total do PIS difere do somatório dos itens sujeitos ao ICMS");
    if (Tot.vCOFINS != vCOFINS)
        Erro("603-Rejeição: Total da COFINS difere do somatório dos itens sujeitos ao ICMS");
    if (Tot.vOutro != vOutro)
        Erro("604-Rejeição: Total do vOutro difere do somatório dos itens");
    if (FNFe.Total.ISSQNtot.vPIS != vPISServ)
        Erro("608-Rejeição: Total do PIS difere do somatório dos itens sujeitos ao ISSQN");
    if (FNFe.Total.ISSQNtot.vCOFINS != vCOFINSServ)
        Erro("609-Rejeição: Total da COFINS difere do somatório dos itens sujeitos ao ISSQN");
    if (Tot.vFCP != vFCP)
        Erro("861-Rejeição: Total do FCP difere do somatório dos itens");
    // These three totals are not checked for NFC-e.
    if (!FNFCe && Tot.vFCPST != vFCPST)
        Erro("862-Rejeição: Total do FCP ST difere do somatório dos itens");
    if (!FNFCe && Tot.vFCPSTRet != vFCPSTRet)
        Erro("859-Rejeição: Total do FCP retido anteriormente por Substituição Tributária difere "
             "do somatório dos itens");
    if (!FNFCe && Tot.vIPIDevol != vIPIDevol)
        Erro("863-Rejeição: Total do IPI devolvido difere do somatório dos itens");

    // For example, vProd 100, freight 10 and discount 5 with no desoneration give 105. Without
    // faturamento direto, an ICMS-ST of 8 raises this to 113.
    Currency V = vProd + vFrete + vSeg + vOutro + vII + vIPI + FNFe.Total.ISSQNtot.vServ + vPISST +
                 vCOFINSST - (vDesc + vICMSDeson);
    if (!FaturamentoDireto)
        V += vST + vFCPST + vICMSMonoReten + vIPIDevol;
    // The total is accepted if it matches either V or V plus the desonerated ICMS within 0.009.
    // With vProd 100 and vICMSDeson 7, both 93 and 100 pass.
    if (!Importacao && Tot.vNF != V && Difere(V, Tot.vNF, 0.009) &&
        Difere(V + vICMSDeson, Tot.vNF, 0.009))
        Erro("610-Rejeição: Total da NF difere do somatório dos Valores compõe o valor Total da "
             "NF.");
    // Exact equality on the approximate-tax total, summed over every item regardless of IndTot.
    if (Tot.vTotTrib != vTotTrib)
        Erro("685-Rejeição: Total do Valor Aproximado dos Tributos difere do somatório dos itens");
}

void TRegrasNegocioNFe::RegrasDosPagamentos()
{
    Currency vPag;
    bool SemPagamento = false;
    // Sums every payment and records whether any entry uses the no-payment type.
    for (int I = 0; I < FNFe.pag.Count(); ++I) {
        vPag += FNFe.pag.GetItem(I).vPag;
        SemPagamento =
            SemPagamento || FNFe.pag.GetItem(I).tPag == TpcnFormaPagamento::fpSemPagamento;
    }
    const Currency vNF = FNFe.Total.ICMSTot.vNF;
    const Currency vTroco = FNFe.pag.vTroco;
    // Before layout 4.00, an NFC-e's payments must equal the note total exactly. The rest of the
    // method applies to 4.00 only.
    if (FNFCe && !FLeiaute400 && vPag != vNF)
        Erro("767-Rejeição: NFC-e com somatório dos pagamentos diferente do total da Nota Fiscal");
    if (!FLeiaute400)
        return;
    const TpcnFinalidadeNFe Finalidade = FNFe.Ide.finNFe;
    if (Finalidade == TpcnFinalidadeNFe::fnNormal ||
        Finalidade == TpcnFinalidadeNFe::fnComplementar) {
        // Only NFC-e is barred from the no-payment type and from paying less than the total.
        if (FNFCe && SemPagamento)
            Erro("899-Rejeição: Informado incorretamente o campo meio de pagamento");
        if (FNFCe && vNF > vPag)
            Erro("865-Rejeição: Total dos pagamentos menor que o total da nota");
        // For example, with vNF 50 and payments of 60, a change of 10 passes, a change of 5 fails
        // rule 869, and no change fails rule 866.
        if (vTroco == Currency() && vPag > vNF)
            Erro("866-Rejeição: Ausência de troco quando o valor dos pagamentos informados for "
                 "maior que o total da nota");
        if (vTroco > Currency() && vNF != vPag - vTroco)
            Erro("869-Rejeição: Valor do troco incorreto");
    }
    // For a return note, each entry with a payment type other than no-payment adds its own
    // message.
    if (Finalidade == TpcnFinalidadeNFe::fnDevolucao)
        for (int I = 0; I < FNFe.pag.Count(); ++I)
            if (FNFe.pag.GetItem(I).tPag != TpcnFormaPagamento::fpSemPagamento)
                Erro("871-Rejeição: O campo Meio de Pagamento deve ser preenchido com a opção Sem "
                     "Pagamento");
}
