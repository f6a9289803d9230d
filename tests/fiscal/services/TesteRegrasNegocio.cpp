// Regras de negócio locais: notas que quebram uma regra cada, com o texto exato da autoridade.
#include "tests/fiscal/nfe/NotaTeste.h"
#include "tests/fiscal/services/ComponenteTeste.h"
#include "tests/support/TPastaTemporaria.h"

#include "fiscal/foundation/DIDuDFeUtil.h"
#include "fiscal/foundation/TWebServicesConf.h"
#include "fiscal/services/componente/TDIDuNFe.h"
#include "fiscal/services/notas/NotaFiscal.h"
#include "fiscal/services/notas/TNotasFiscais.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

/// A hora das notas de teste (05/03/2024 14:07:09) mais um minuto: o relógio injetado.
const QDateTime Agora = QDateTime(QDate(2024, 3, 5), QTime(14, 8, 9));

/// O Id do infNFe montado dos campos da nota.
void AjustarChave(TNFe& N)
{
    // The Id is "NFe" plus an access key built from the UF, emitter CNPJ, series, emission date,
    // number, emission type and cNF. The emission type is its enum string read as an int. Any case
    // that changes one of these fields must call this again, or the note also fails rule 502. The
    // "502 chave" case changes cNF without calling it, which is how it provokes exactly that
    // rejection.
    N.infNFe.ID = QStringLiteral("NFe") +
                  MontarChaveAcesso(N.Ide.cUF, N.Emit.CNPJCPF, N.Ide.serie, N.Ide.dEmi, N.Ide.nNF,
                                    TpcnTipoEmissaoToStr(N.Ide.tpEmis).toInt(), N.Ide.cNF,
                                    N.Ide.modelo);
}

// One scenario in the table: a name printed on failure, the model to build, a mutation applied to
// a freshly filled note, and the rejection lines the validation must produce.
struct TCaso
{
    const char* Nome;
    bool NFCe;
    // The mutation also receives the component, so a case can change configuration (the
    // authorizing UF) instead of the note.
    std::function<void(TNFe&, TDIDuNFe&)> Quebrar;
    /// Linhas esperadas depois do cabeçalho; vazio: a nota passa.
    QStringList Linhas;
};

// Each test gets its own temporary folder and component. Nota reconfigures the component on every
// call, so the model follows the flag of the latest call.
class TesteRegrasNegocio : public ::testing::Test
{
protected:
    TPastaTemporaria Pasta;
    TDIDuNFe Componente;

    // Configures the component, adds a note to its list, fills it with the shared test data for
    // the chosen model and item count, then returns the note held in the component's list.
    NotaFiscal& Nota(bool NFCe, int Itens = 1)
    {
        ComponenteTeste::Configurar(Componente, Pasta.Caminho(),
                                    NFCe ? TpcnModeloDF::moNFCe : TpcnModeloDF::moNFe);
        NotaFiscal& Nova = Componente.NotasFiscais().Add();
        if (NFCe) {
            NotaTeste::PreencherNFCe(Nova.NFe(), Itens);
            // The NFC-e recipient is marked as a non-contributor.
            Nova.NFe().Dest.indIEDest = TpcnindIEDest::inNaoContribuinte;
        } else
            NotaTeste::PreencherNFe(Nova.NFe(), Itens);
        // A inscrição das notas de teste não tem o dígito certo.
        Nova.NFe().Emit.IE = QStringLiteral("110.042.490.114");
        // The key is rebuilt last, so the IE change and every other field above are already part
        // of the Id.
        AjustarChave(Nova.NFe());
        return Nova;
    }

    // Builds the exact expected error text: a header with the note number, then each line followed
    // by CRLF. With nNF 123 and one line "X", the result is "Erro(s) nas Regras de negócios da
    // nota: 123\r\nX\r\n". An empty list gives an empty string, which is what a passing note
    // leaves.
    static QString Texto(int nNF, const QStringList& Linhas)
    {
        if (Linhas.isEmpty())
            return {};
        return QStringLiteral("Erro(s) nas Regras de negócios da nota: ") + QString::number(nNF) +
               QStringLiteral("\r\n") + Linhas.join(QStringLiteral("\r\n")) +
               QStringLiteral("\r\n");
    }
};

// Reads the literal as UTF-8, so accented rejection texts compare equal to the QString the
// validation produces.
QString L(const char* Texto)
{
    return QString::fromUtf8(Texto);
}

} // namespace

TEST_F(TesteRegrasNegocio, CadaNotaDisparaExatamenteASuaRegra)
{
    // Every rejected case expects only its own lines; a second rule firing would change the joined
    // text and fail the comparison at the end of the loop.
    const std::vector<TCaso> Casos = {
        {"NF-e correta", false, [](TNFe&, TDIDuNFe&) {}, {}},
        {"NFC-e correta", true, [](TNFe&, TDIDuNFe&) {}, {}},
        {"701 versão", false,
         [](TNFe& N, TDIDuNFe&) {
             // Payments are emptied along with the version change, and the expected list still
             // holds 701 alone.
             N.infNFe.Versao = 3.00;
             N.pag.Clear();
         },
         {L("701-Rejeição: Versão inválida")}},
        {"502 chave", false, [](TNFe& N, TDIDuNFe&) { N.Ide.cNF = 10203041; },
         {L("502-Rejeição: Erro na Chave de Acesso - Campo Id não corresponde à concatenação dos "
            "campos correspondentes")}},
        {"226 UF autorizadora", false,
         [](TNFe&, TDIDuNFe& C) { C.Configuracoes().WebServices().SetUF(QStringLiteral("MT")); },
         {L("226-Rejeição: Código da UF do Emitente diverge da UF autorizadora")}},
        {"703 emissão no futuro", false,
         [](TNFe& N, TDIDuNFe&) { N.Ide.dEmi = Agora.addSecs(301); },
         {L("703-Rejeição: Data-Hora de Emissão posterior ao horário de recebimento")}},
        {"228 emissão 30 dias e 1 minuto antes", false,
         [](TNFe& N, TDIDuNFe&) {
             // The date limits are measured from Agora plus 300 seconds. The 703 case uses
             // Agora+301, one second past that margin. Here 05/03 14:13:09 minus 30 days is 04/02
             // 14:13:09 (2024 is a leap year), and one minute less gives 14:12:09.
             N.Ide.dEmi = Agora.addSecs(300).addDays(-30).addSecs(-60);
             // The emission date is part of the key, so the Id is rebuilt to keep 502 from also
             // firing.
             AjustarChave(N);
         },
         {L("228-Rejeição: Data de Emissão muito atrasada")}},
        {"504 saída 31 dias depois", false,
         [](TNFe& N, TDIDuNFe&) { N.Ide.dSaiEnt = Agora.addSecs(300).addDays(31); },
         {L("504-Rejeição: Data de Entrada/Saída posterior ao permitido")}},
        {"704 NFC-e seis minutos antes", true,
         [](TNFe& N, TDIDuNFe&) { N.Ide.dEmi = Agora.addSecs(-360); },
         {L("704-Rejeição: NFC-e com Data-Hora de emissão atrasada")}},
        {"704 não vale offline", true,
         [](TNFe& N, TDIDuNFe&) {
             // The same six-minute delay that gives 704 in the previous case (14:02:09 against
             // 14:08:09) is accepted here because the emission type is offline contingency.
             N.Ide.dEmi = Agora.addSecs(-360);
             N.Ide.tpEmis = TpcnTipoEmissao::teOffLine;
             N.Ide.xJust = QStringLiteral("SEM CONEXAO COM A INTERNET");
             // tpEmis is part of the key, so the Id must follow it.
             AjustarChave(N);
         },
         {}},
        {"717 NFC-e não presencial", true,
         [](TNFe& N, TDIDuNFe&) { N.Ide.indPres = TpcnPresencaComprador::pcInternet; },
         {L("717-Rejeição: NFC-e em operação não presencial")}},
        {"725 CFOP vazio", true, [](TNFe& N, TDIDuNFe&) { N.Det.GetItem(0).Prod.CFOP.clear(); },
         {L("725-Rejeição: NFC-e com CFOP inválido [nItem: 1]")}},
        {"725 CFOP de 3 dígitos", true,
         [](TNFe& N, TDIDuNFe&) { N.Det.GetItem(0).Prod.CFOP = QStringLiteral("510"); },
         {L("725-Rejeição: NFC-e com CFOP inválido [nItem: 1]")}},
        {"786 entrega a domicílio sem transportador, sem 753 nem 754", true,
         [](TNFe& N, TDIDuNFe&) {
             // Home delivery with freight by the emitter and only a street filled in. Per the case
             // name, this must yield 786 alone and not the 753 or 754 rules.
             N.Ide.indPres = TpcnPresencaComprador::pcEntregaDomicilio;
             N.Transp.modFrete = TpcnModalidadeFrete::mfContaEmitente;
             N.Dest.EnderDest.xLgr = QStringLiteral("RUA DAS PALMEIRAS");
         },
         {L("786-Rejeição: NFC-e de entrega a domicílio sem dados do Transportador")}},
        {"CFOP de importação: 743 no item e 610 desligada", true,
         [](TNFe& N, TDIDuNFe&) {
             // vNF and the payment are both set to 12. The "610 total da nota" case rejects that
             // same vNF of 12, but here the expected lines hold only 725 and 743.
             N.Det.GetItem(0).Prod.CFOP = QStringLiteral("3102");
             N.Total.ICMSTot.vNF = Currency(12);
             N.pag.GetItem(0).vPag = Currency(12);
         },
         {L("725-Rejeição: NFC-e com CFOP inválido [nItem: 1]"),
          L("743-Rejeição: NFC-e com grupo do II [nItem: 1]")}},
        {"724 sem nome do destinatário", false, [](TNFe& N, TDIDuNFe&) { N.Dest.xNome.clear(); },
         {L("724-Rejeição: NF-e sem o nome do destinatário")}},
        {"509 município do destinatário", false,
         [](TNFe& N, TDIDuNFe&) { N.Dest.EnderDest.cMun = 3550307; },
         {L("509-Rejeição: Informado código de município diferente de \"9999999\" para operação "
            "com o exterior")}},
        {"323 CNPJ do download", false,
         [](TNFe& N, TDIDuNFe&) { N.autXML.New().CNPJCPF = QStringLiteral("11222333000182"); },
         {L("323-Rejeição: CNPJ autorizado para download inválido")}},
        {"777 NCM incompleto em dois itens", false,
         [](TNFe& N, TDIDuNFe&) {
             // A second item changes the note total, so the payment is set to the new vNF; that
             // keeps 610 and 866 out of the result.
             NotaTeste::AcrescentarItem(N, 2);
             N.pag.GetItem(0).vPag = N.Total.ICMSTot.vNF;
             // Both items get a four-digit NCM, and each produces its own 777 line tagged with its
             // nItem.
             N.Det.GetItem(0).Prod.NCM = QStringLiteral("2202");
             N.Det.GetItem(1).Prod.NCM = QStringLiteral("2202");
         },
         {L("777-Rejeição: Obrigatória a informação do NCM completo [nItem: 1]"),
          L("777-Rejeição: Obrigatória a informação do NCM completo [nItem: 2]")}},
        {"772 interestadual para a mesma UF", false,
         [](TNFe& N, TDIDuNFe&) {
             N.Ide.idDest = TpcnDestinoOperacao::doInterestadual;
             // The delivery UF is set to "SP", the same UF the loop restores into the WebServices
             // configuration after every case.
             N.Entrega.UF = QStringLiteral("SP");
         },
         {L("772-Rejeição: Operação Interestadual e UF de destino igual à UF do emitente")}},
        {"564 diferença de 0,005 passa", false,
         [](TNFe& N, TDIDuNFe&) {
             // The value is a comma-decimal string. Per the case names, a gap of 0,005 from the
             // item sum passes, while 10,02 in the next case rejects with 564.
             N.Total.ICMSTot.vProd = Currency::FromString(QStringLiteral("10,005"));
         },
         {}},
        {"564 diferença de 0,02", false,
         [](TNFe& N, TDIDuNFe&) {
             N.Total.ICMSTot.vProd = Currency::FromString(QStringLiteral("10,02"));
         },
         {L("564-Rejeição: Total do Produto / Serviço difere do somatório dos itens")}},
        {"610 total com o ICMS desonerado somado passa", false,
         [](TNFe& N, TDIDuNFe&) {
             // The desonerated ICMS is set both on the item and on the total, so the totals stay
             // consistent and nothing fires.
             N.Det.GetItem(0).Imposto.ICMS.vICMSDeson = Currency(1);
             N.Total.ICMSTot.vICMSDeson = Currency(1);
         },
         {}},
        {"610 total da nota", false, [](TNFe& N, TDIDuNFe&) { N.Total.ICMSTot.vNF = Currency(12); },
         {L("610-Rejeição: Total da NF difere do somatório dos Valores compõe o valor Total da "
            "NF.")}},
        {"866 pagamento maior sem troco", false,
         [](TNFe& N, TDIDuNFe&) { N.pag.GetItem(0).vPag = Currency(15); },
         {L("866-Rejeição: Ausência de troco quando o valor dos pagamentos informados for maior "
            "que o total da nota")}},
        {"866 com o troco certo passa", false,
         [](TNFe& N, TDIDuNFe&) {
             // A payment of 15 without vTroco yields 866 in the previous case; declaring a change
             // of 5 makes the same payment pass.
             N.pag.GetItem(0).vPag = Currency(15);
             N.pag.vTroco = Currency(5);
         },
         {}},
        {"871 devolução com meio de pagamento", false,
         [](TNFe& N, TDIDuNFe&) {
             // A return note with a referenced key keeps the default payment method of the test
             // data, and that yields 871.
             N.Ide.finNFe = TpcnFinalidadeNFe::fnDevolucao;
             N.Ide.NFref.New().refNFe = QStringLiteral("35240311222333000181550010000001001102030405");
         },
         {L("871-Rejeição: O campo Meio de Pagamento deve ser preenchido com a opção Sem "
            "Pagamento")}},
    };
    for (const TCaso& Caso : Casos) {
        // The component is reused across cases, so the previous note is dropped and each case
        // validates a single fresh note.
        Componente.NotasFiscais().Clear();
        NotaFiscal& N = Nota(Caso.NFCe);
        // The mutation runs after Nota has built the key; mutations that touch key fields rebuild
        // it themselves.
        Caso.Quebrar(N.NFe(), Componente);
        // The injected clock Agora makes the date rules deterministic. The result must be true
        // exactly when the case expects no lines.
        EXPECT_EQ(N.ValidarRegrasdeNegocios(Agora), Caso.Linhas.isEmpty()) << Caso.Nome;
        // The error text is compared whole, header and CRLFs included, and it must be empty for
        // passing cases.
        EXPECT_EQ(N.ErroRegrasdeNegocios(), Texto(N.NFe().Ide.nNF, Caso.Linhas)) << Caso.Nome;
        // O mesmo componente serve ao caso seguinte.
        Componente.Configuracoes().WebServices().SetUF(QStringLiteral("SP"));
    }
}

// A failed validation followed by a correction must leave no stale error text behind.
TEST_F(TesteRegrasNegocio, NotaCorrigidaPassaDepoisDeFalhar)
{
    NotaFiscal& N = Nota(false);
    N.NFe().Dest.xNome.clear();
    // The empty recipient name breaks rule 724.
    EXPECT_FALSE(N.ValidarRegrasdeNegocios(Agora));
    N.NFe().Dest.xNome = QStringLiteral("CLIENTE TESTE SA");
    EXPECT_TRUE(N.ValidarRegrasdeNegocios(Agora));
    // Revalidating cleared the text recorded by the failed run.
    EXPECT_TRUE(N.ErroRegrasdeNegocios().isEmpty());
}

TEST_F(TesteRegrasNegocio, ListaJuntaCadaTextoUmaVez)
{
    // Erros starts non-empty on purpose. With no notes, validation succeeds and empties it, so the
    // output is replaced rather than appended to.
    QString Erros = QStringLiteral("anterior");
    EXPECT_TRUE(Componente.NotasFiscais().ValidarRegrasdeNegocios(Erros, Agora));
    EXPECT_TRUE(Erros.isEmpty());

    // Two notes carry the same 724 error and the same number 123, so their texts are identical.
    for (int I = 0; I < 2; ++I)
        Nota(false).NFe().Dest.xNome.clear();
    // A third, valid note adds no text.
    Nota(false);
    EXPECT_FALSE(Componente.NotasFiscais().ValidarRegrasdeNegocios(Erros, Agora));
    // The two identical texts appear once, followed by one extra CRLF separator.
    EXPECT_EQ(Erros, Texto(123, {L("724-Rejeição: NF-e sem o nome do destinatário")}) +
                         QStringLiteral("\r\n"));
}
