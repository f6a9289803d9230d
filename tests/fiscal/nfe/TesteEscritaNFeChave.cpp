// Chave de acesso, valores devolvidos ao modelo, geração repetida, protocolo, leiautes antigos e
// alertas do escritor do XML da NF-e.
#include "tests/fiscal/nfe/NotaTeste.h"

#include "fiscal/foundation/DIDuDFeUtil.h"
#include "fiscal/foundation/TDIDuXmlNode.h"

#include "platform/util/TTimeZoneConf.h"

#include "tests/support/Amostras.h"
#include "tests/support/ImpressaoQt.h"
#include "tests/support/TPastaTemporaria.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <functional>

using namespace NotaTeste;

namespace {

// Checks the access key and the values the XML writer writes back into the model, and shows that
// repeated generation gives the same bytes. Also covers the time zone of dates, CSRT hashing, the
// signature group options, the nfeProc wrapper with protocol, the 3.10 and 2.00 layouts, and the
// alerts the writer raises while it still writes the XML. The helpers compute the check digit
// independently, build QR Code texts, cut the signed infNFe out of the bytes, and run external
// tools through QProcess. Tests that change the global time-zone configuration restore it before
// they return.
const QString Inf = QStringLiteral("NFe/infNFe");

/// Dígito verificador da chave pelo módulo 11 do manual: pesos 2 a 9 da direita para a
/// esquerda; resto 0 ou 1 dá 0.
int DigitoModulo11(const QString& Digitos)
{
    int Soma = 0;
    int Peso = 2;
    // Walks the digits from right to left, weighting them 2, 3, …, 9 and then starting again at 2.
    for (qsizetype I = Digitos.size() - 1; I >= 0; --I) {
        Soma += Digitos.at(I).digitValue() * Peso;
        Peso = Peso == 9 ? 2 : Peso + 1;
    }
    // Example: for "12", 2·2 + 1·3 = 7, the remainder is 7 and the digit is 11 − 7 = 4.
    const int Resto = Soma % 11;
    return Resto < 2 ? 0 : 11 - Resto;
}

/// O texto do QR Code da NFC-e na forma da versão 2 (com "?p=") ou da versão 1 (sem).
QString QrCode(const QString& Chave, bool ComP)
{
    // The "?p=" form ends with the key and "|2|1|1|" plus 40 letters; the other form carries the
    // key and the values in named query parameters.
    if (ComP)
        return QStringLiteral("https://www.nfce.fazenda.sp.gov.br/NFCeConsultaPublica/Paginas/"
                              "ConsultaQRCode.aspx?p=") +
               Chave + QStringLiteral("|2|1|1|") + QString(40, QLatin1Char('A'));
    return QStringLiteral("https://www.nfce.fazenda.sp.gov.br/NFCeConsultaPublica/Paginas/"
                          "ConsultaQRCode.aspx?chNFe=") +
           Chave + QStringLiteral("&nVersao=100&tpAmb=1&dhEmi=") + QString(50, QLatin1Char('a')) +
           QStringLiteral("&vNF=10.00&vICMS=0.00&digVal=") + QString(56, QLatin1Char('b')) +
           QStringLiteral("&cIdToken=000001&cHashQRCode=") + QString(40, QLatin1Char('C'));
}

/// O infNFe como texto, para comparar o que a assinatura cobre.
QByteArray TrechoInfNFe(const QByteArray& Xml)
{
    // The match needs "<infNFe " with a space, so only the opening tag that has attributes counts.
    // The result is empty if either tag is missing.
    const qsizetype Inicio = Xml.indexOf("<infNFe ");
    const qsizetype Fim = Xml.indexOf("</infNFe>");
    // The 9 added is the length of "</infNFe>", so the slice ends with the closing tag included.
    return Inicio < 0 || Fim < 0 ? QByteArray() : Xml.mid(Inicio, Fim + 9 - Inicio);
}

QString Executar(const QString& Programa, const QStringList& Argumentos, const QByteArray& Entrada,
                 int* Codigo)
{
    QProcess Processo;
    // Standard error is merged into the output, so whatever the tool prints on failure ends up in
    // the returned text.
    Processo.setProcessChannelMode(QProcess::MergedChannels);
    Processo.start(Programa, Argumentos);
    Processo.write(Entrada);
    // Closing the write channel sends end of input, which tools that read standard input (such as
    // the sh pipeline below) need before they can finish.
    Processo.closeWriteChannel();
    Processo.waitForFinished(60000);
    *Codigo = Processo.exitStatus() == QProcess::NormalExit ? Processo.exitCode() : -1;
    return QString::fromUtf8(Processo.readAll());
}

} // namespace

TEST(TesteEscritaNFeChave, ChaveTem44DigitosComDigitoDoModulo11EVoltaAoModelo)
{
    TNota N;
    PreencherNFCe(N.Nota);
    // cDV is cleared so the writer itself has to compute the check digit and store it back in the
    // model.
    N.Nota.Ide.cDV = 0;
    const TXmlLido X(N.Gerar());
    const QString Chave = N.Escritor.ChaveNFe();
    ASSERT_EQ(Chave.size(), 44);
    EXPECT_EQ(Chave, QStringLiteral("35240311222333000181650010000001231102030407"));
    EXPECT_EQ(Chave.right(1).toInt(), DigitoModulo11(Chave.left(43)));
    EXPECT_EQ(N.Nota.Ide.cDV, DigitoModulo11(Chave.left(43)));
    EXPECT_EQ(N.Nota.infNFe.ID, QStringLiteral("NFe") + Chave);
    EXPECT_EQ(X.Atributo(Inf, "Id"), QStringLiteral("NFe") + Chave);
    EXPECT_EQ(X.Atributo(Inf, "versao"), "4.00");
    EXPECT_EQ(X.Texto(Inf + "/ide/cDV"), Chave.right(1));
    // The file name is built from the key plus "-nfe.xml".
    EXPECT_EQ(N.Escritor.ObterNomeArquivo(), Chave + QStringLiteral("-nfe.xml"));
    EXPECT_EQ(X.Texto(Inf + "/ide/dhEmi"), "2024-03-05T14:07:09-03:00");
}

TEST(TesteEscritaNFeChave, FusoDasDatasEODaUFDaNotaNuncaODaMaquina)
{
    // Each case gives the detection mode, the note's UF code and the offset expected in all four
    // dates.
    struct TCaso
    {
        TTimeZoneModoDeteccao Modo;
        int cUF;
        QString Esperado;
    };
    const TCaso Casos[] = {
        {TTimeZoneModoDeteccao::tzSistema, 35, QStringLiteral("-03:00")},
        {TTimeZoneModoDeteccao::tzSistema, 13, QStringLiteral("-04:00")},
        {TTimeZoneModoDeteccao::tzPCN, 12, QStringLiteral("-05:00")},
        {TTimeZoneModoDeteccao::tzManual, 35, QStringLiteral("-02:00")},
    };
    // Keeps the global configuration so it can be restored after the loop; EXPECT failures do not
    // abort, so the restore is reached.
    const TTimeZoneConf Anterior = TimeZoneConf();
    for (const TCaso& Caso : Casos) {
        SCOPED_TRACE(Caso.cUF);
        TimeZoneConf().SetModoDeteccao(Caso.Modo);
        // The manual offset is always "-02:00", but only the manual case expects it; the system
        // and PCN modes take the note's UF instead: 35 gives -03:00, 13 gives -04:00, 12 gives
        // -05:00.
        TimeZoneConf().SetTimeZoneStr(QStringLiteral("-02:00"));
        TNota N;
        PreencherNFe(N.Nota);
        N.Nota.Ide.cUF = Caso.cUF;
        N.Nota.Ide.dhCont = QDateTime(QDate(2024, 3, 5), QTime(13, 0));
        N.Nota.Ide.xJust = QStringLiteral("SEM CONEXAO COM A SEFAZ AUTORIZADORA");
        // A protocol number makes the writer wrap the note in nfeProc, which is why the paths
        // start there, and it lets dhRecbto be checked with the same offset.
        N.Nota.procNFe.SetnProt(QStringLiteral("135240000000001"));
        N.Nota.procNFe.SetdhRecbto(QDateTime(QDate(2024, 3, 5), QTime(14, 8, 1)));
        const TXmlLido X(N.Gerar());
        const QString P = QStringLiteral("nfeProc/NFe/infNFe/ide/");
        EXPECT_EQ(X.Texto(P + "dhEmi"), "2024-03-05T14:07:09" + Caso.Esperado);
        EXPECT_EQ(X.Texto(P + "dhSaiEnt"), "2024-03-05T15:07:09" + Caso.Esperado);
        EXPECT_EQ(X.Texto(P + "dhCont"), "2024-03-05T13:00:00" + Caso.Esperado);
        EXPECT_EQ(X.Texto("nfeProc/protNFe/infProt/dhRecbto"),
                  "2024-03-05T14:08:01" + Caso.Esperado);
    }
    TimeZoneConf() = Anterior;
}

TEST(TesteEscritaNFeChave, CodigoNumericoSorteadoUmaVezOuMantido)
{
    // Seeding makes the drawn code repeat from run to run.
    SemearCodigoNumerico(20240305);
    struct TCaso
    {
        int cNF;
        bool Sorteia;
    };
    // cNF 0 and -1 make the writer draw a positive code and store it in the model; -2 is kept as
    // it is and the key's eight code digits come out as zeros.
    for (const TCaso& Caso : {TCaso{0, true}, TCaso{-1, true}, TCaso{-2, false}}) {
        SCOPED_TRACE(Caso.cNF);
        TNota N;
        PreencherNFCe(N.Nota);
        N.Nota.Ide.cNF = Caso.cNF;
        const QByteArray Primeira = N.Gerar();
        // The eight digits at position 35 of the key are the code, compared with cNF padded with
        // zeros to eight digits.
        const QString Codigo = N.Escritor.ChaveNFe().mid(35, 8);
        if (Caso.Sorteia) {
            EXPECT_GT(N.Nota.Ide.cNF, 0);
            EXPECT_EQ(Codigo, QStringLiteral("%1").arg(N.Nota.Ide.cNF, 8, 10, QLatin1Char('0')));
        } else {
            EXPECT_EQ(N.Nota.Ide.cNF, -2);
            EXPECT_EQ(Codigo, "00000000");
        }
        EXPECT_EQ(TXmlLido(Primeira).Texto(Inf + "/ide/cNF"), Codigo);
        // A segunda geração (a da NFC-e depois de assinada) dá os mesmos bytes e a mesma chave.
        EXPECT_EQ(N.Gerar(), Primeira);
        EXPECT_EQ(N.Escritor.ChaveNFe().mid(35, 8), Codigo);
    }
}

TEST(TesteEscritaNFeChave, SemGTINSoDepoisDoPrimeiroDeDezembroDe2018)
{
    struct TCaso
    {
        QDateTime Emissao;
        QString cEAN;
        QString Esperado;
    };
    // An empty or whitespace-only GTIN becomes "SEM GTIN" (and is written back to the model) for
    // issue dates after 2018-12-01; at 23:59:59 on that day it stays empty.
    const TCaso Casos[] = {
        {QDateTime(QDate(2018, 12, 2), QTime(0, 0)), QString(), QStringLiteral("SEM GTIN")},
        {QDateTime(QDate(2024, 3, 5), QTime(9, 0)), QStringLiteral("   "),
         QStringLiteral("SEM GTIN")},
        {QDateTime(QDate(2018, 12, 1), QTime(23, 59, 59)), QString(), QString()},
    };
    for (const TCaso& Caso : Casos) {
        SCOPED_TRACE(Caso.Emissao.toString(Qt::ISODate).toStdString());
        TNota N;
        PreencherNFCe(N.Nota);
        N.Nota.Ide.dEmi = Caso.Emissao;
        TProd& Prod = N.Nota.Det.Items(0).Prod;
        Prod.cEAN = Caso.cEAN;
        Prod.cEANTrib = Caso.cEAN;
        const TXmlLido X(N.Gerar());
        EXPECT_EQ(X.Texto(Inf + "/det/prod/cEAN"), Caso.Esperado);
        EXPECT_EQ(X.Texto(Inf + "/det/prod/cEANTrib"), Caso.Esperado);
        // When the writer does not replace the GTIN, the model keeps the original value.
        EXPECT_EQ(Prod.cEAN, Caso.Esperado.isEmpty() ? Caso.cEAN : Caso.Esperado);
        EXPECT_EQ(Prod.cEANTrib, Prod.cEAN);
    }
}

TEST(TesteEscritaNFeChave, EnquadramentoDoIPIVoltaAoModeloUmaVez)
{
    TNota N;
    PreencherNFe(N.Nota);
    TIPI& IPI = N.Nota.Det.Items(0).Imposto.IPI;
    // CST 53 with no enquadramento code makes the writer fill "999" into the model; the second
    // generation must give the same bytes with the same value.
    IPI.CST = TpcnCstIpi::ipi53;
    const QByteArray Primeira = N.Gerar();
    EXPECT_EQ(IPI.cEnq, "999");
    EXPECT_EQ(TXmlLido(Primeira).Texto(Inf + "/det/imposto/IPI/cEnq"), "999");
    EXPECT_EQ(N.Gerar(), Primeira);
    EXPECT_EQ(IPI.cEnq, "999");
}

TEST(TesteEscritaNFeChave, NFCeRegeradaComQrCodeMantemAAssinatura)
{
    for (const bool ComP : {true, false}) {
        SCOPED_TRACE(ComP);
        TNota N;
        PreencherNFCe(N.Nota, 2);
        // The note is signed and its signature copied into the model; then QR Code and
        // consultation URL are added and the note is generated again. The signed infNFe bytes must
        // stay identical.
        const QByteArray Assinado = Assinar(N.Gerar());
        CopiarAssinatura(Assinado, N.Nota);
        N.Nota.infNFeSupl.qrCode = QrCode(N.Escritor.ChaveNFe(), ComP);
        N.Nota.infNFeSupl.urlChave = QStringLiteral("www.nfce.fazenda.sp.gov.br/consulta");
        const QByteArray Final = N.Gerar();
        EXPECT_EQ(TrechoInfNFe(Final), TrechoInfNFe(Assinado));
        EXPECT_EQ(N.Nota.signature.URI(), QStringLiteral("#NFe") + N.Escritor.ChaveNFe());
        // Only the form without "?p=" is wrapped in CDATA.
        EXPECT_EQ(Final.contains("<qrCode><![CDATA[https://"), !ComP);
        const TXmlLido X(Final);
        EXPECT_EQ(X.Filhos("NFe"), QStringList({"infNFe", "infNFeSupl", "Signature"}));
        EXPECT_EQ(X.Texto("NFe/infNFeSupl/qrCode"), N.Nota.infNFeSupl.qrCode);
        EXPECT_EQ(X.Texto("NFe/infNFeSupl/urlChave"), N.Nota.infNFeSupl.urlChave);
        EXPECT_EQ(ErroSchema(Final), QString());
        // Removing the "absent tool" text lets this check pass when xmlsec1 is not installed.
        EXPECT_EQ(ErroXmlSec(Final).remove(QStringLiteral("xmlsec1 ausente")), QString());
        GravarAmostra(ComP ? QStringLiteral("nfce_qrcode_com_p.xml")
                           : QStringLiteral("nfce_qrcode_sem_p.xml"),
                      Final);
        // Gerar de novo não muda nada: a assinatura e a chave continuam as mesmas.
        EXPECT_EQ(N.Gerar(), Final);
    }
}

TEST(TesteEscritaNFeChave, GrupoDaAssinaturaConformeAOpcao)
{
    struct TCaso
    {
        TpcnTagAssinatura Opcao;
        bool Assinada;
        bool Escreve;
    };
    using A = TpcnTagAssinatura;
    // Each row gives the option, whether the model carries a signature, and whether NFe/Signature
    // must be written.
    const TCaso Casos[] = {
        {A::taSomenteSeAssinada, false, false},
        {A::taSomenteSeAssinada, true, true},
        {A::taSempre, false, true},
        {A::taNunca, true, false},
        {A::taSomenteParaNaoAssinada, false, true},
        {A::taSomenteParaNaoAssinada, true, false},
    };
    TNota Base;
    PreencherNFCe(Base.Nota);
    const QByteArray Assinado = Assinar(Base.Gerar());
    for (const TCaso& Caso : Casos) {
        // The trace shows the option times ten plus 1 when the note is signed, e.g. 11 for option
        // 1 on a signed note.
        SCOPED_TRACE(int(Caso.Opcao) * 10 + Caso.Assinada);
        TNota N;
        PreencherNFCe(N.Nota);
        if (Caso.Assinada)
            CopiarAssinatura(Assinado, N.Nota);
        N.Escritor.Opcoes().GerarTagAssinatura = Caso.Opcao;
        EXPECT_EQ(TXmlLido(N.Gerar()).Existe("NFe/Signature"), Caso.Escreve);
    }
}

TEST(TesteEscritaNFeChave, ResponsavelTecnicoComHashCSRT)
{
    const QString CSRT = QStringLiteral("G8063VRTNDMO886SFNK5LDUDEI24XJ22YIPO");
    TNota N;
    PreencherNFe(N.Nota);
    TinfRespTec& R = N.Nota.infRespTec;
    R.CNPJ = QStringLiteral("11.444.777/0001-61");
    R.xContato = QStringLiteral("SUPORTE ORVI");
    R.email = QStringLiteral("suporte@orvi.com.br");
    R.fone = QStringLiteral("1133334444");
    // The model's idCSRT 9 and hash are overridden: the check expects the writer's id, written as
    // "01", and a 28-character hash, which is the base64 length of a 20-byte SHA-1 digest.
    R.idCSRT = 9;
    R.hashCSRT = QStringLiteral("ignorado");
    N.Escritor.SetIdCSRT(1);
    N.Escritor.SetCSRT(CSRT);
    QString Erro;
    const TXmlLido X(N.GerarAssinarValidar(QStringLiteral("nfe_responsavel_tecnico_csrt"), Erro));
    EXPECT_TRUE(Erro.isEmpty()) << Erro.toStdString();
    EXPECT_EQ(X.Filhos(Inf + "/infRespTec"),
              QStringList({"CNPJ", "xContato", "email", "fone", "idCSRT", "hashCSRT"}));
    EXPECT_EQ(X.Texto(Inf + "/infRespTec/CNPJ"), "11444777000161");
    EXPECT_EQ(X.Texto(Inf + "/infRespTec/idCSRT"), "01");
    const QString Hash = X.Texto(Inf + "/infRespTec/hashCSRT");
    EXPECT_EQ(Hash.size(), 28);
    if (!QStandardPaths::findExecutable(QStringLiteral("openssl")).isEmpty()) {
        int Codigo = -1;
        // Computes base64(SHA-1(CSRT + key)) with openssl, when it is installed, as the value the
        // writer's hash must equal.
        const QString Esperado =
            Executar(QStringLiteral("sh"),
                     {QStringLiteral("-c"), QStringLiteral("openssl dgst -sha1 -binary | base64")},
                     (CSRT + N.Escritor.ChaveNFe()).toUtf8(), &Codigo);
        ASSERT_EQ(Codigo, 0) << Esperado.toStdString();
        EXPECT_EQ(Hash, Esperado.trimmed());
    }
    // Sem o código do escritor, nem idCSRT nem hashCSRT, mesmo com os do modelo preenchidos.
    N.Escritor.SetCSRT(QString());
    // With no CSRT in the writer, the last two elements vanish.
    EXPECT_EQ(TXmlLido(N.Gerar()).Filhos(Inf + "/infRespTec"),
              QStringList({"CNPJ", "xContato", "email", "fone"}));
}

TEST(TesteEscritaNFeChave, NotaComProtocoloValidaComoNfeProc)
{
    TNota N;
    PreencherNFe(N.Nota);
    const QByteArray Assinado = Assinar(N.Gerar());
    CopiarAssinatura(Assinado, N.Nota);
    TProcNFe& P = N.Nota.procNFe;
    P.SettpAmb(TpcnTipoAmbiente::taProducao);
    P.SetverAplic(QStringLiteral("SP_NFE_PL009_V4"));
    P.SetchNFe(N.Escritor.ChaveNFe());
    P.SetdhRecbto(QDateTime(QDate(2024, 3, 5), QTime(14, 8, 1)));
    P.SetnProt(QStringLiteral("135240000000001"));
    // digVal is taken from the copied signature, so the protocol matches the signed note.
    P.SetdigVal(N.Nota.signature.DigestValue());
    P.SetcStat(100);
    P.SetxMotivo(QStringLiteral("Autorizado o uso da NF-e"));
    const QByteArray Proc = N.Gerar();
    GravarAmostra(QStringLiteral("nfe_com_protocolo.xml"), Proc);
    const TXmlLido X(Proc);
    EXPECT_EQ(X.Atributo("nfeProc", "versao"), "4.00");
    EXPECT_EQ(X.Filhos("nfeProc"), QStringList({"NFe", "protNFe"}));
    EXPECT_EQ(X.Atributo("nfeProc/protNFe", "versao"), "4.00");
    EXPECT_EQ(X.Filhos("nfeProc/protNFe/infProt"),
              QStringList({"tpAmb", "verAplic", "chNFe", "dhRecbto", "nProt", "digVal", "cStat",
                           "xMotivo"}));
    EXPECT_EQ(X.Texto("nfeProc/protNFe/infProt/dhRecbto"), "2024-03-05T14:08:01-03:00");
    EXPECT_EQ(X.Texto("nfeProc/protNFe/infProt/cStat"), "100");
    // Wrapping the note in nfeProc must not alter the signed infNFe bytes; the result is validated
    // against the procNFe schema.
    EXPECT_EQ(TrechoInfNFe(Proc), TrechoInfNFe(Assinado));
    EXPECT_EQ(ErroSchema(Proc, SchemaProcNFe), QString());
    EXPECT_EQ(ErroXmlSec(Proc).remove(QStringLiteral("xmlsec1 ausente")), QString());
}

TEST(TesteEscritaNFeChave, Leiaute310ValidaPeloSchemaDaVersao)
{
    for (const bool NFCe : {false, true}) {
        SCOPED_TRACE(NFCe);
        TNota N;
        NFCe ? PreencherNFCe(N.Nota, 2) : PreencherNFe(N.Nota, 2);
        // Layout 3.10 is set together with groups that the layout lacks (infRespTec, infIntermed)
        // and with two payments of 15 and 5, to show which of them the writer drops.
        N.Nota.infNFe.Versao = 3.10;
        N.Nota.infRespTec.CNPJ = QStringLiteral("11444777000161");
        N.Nota.infIntermed.CNPJ = QStringLiteral("11444777000161");
        N.Nota.pag.Items(0).vPag = Currency(15);
        TpagCollectionItem& Outro = N.Nota.pag.New();
        Outro.tPag = TpcnFormaPagamento::fpCartaoDebito;
        Outro.vPag = Currency(5);
        N.Nota.Det.Items(0).Prod.CEST = QStringLiteral("0300200");
        QString Erro;
        const QByteArray Assinado = N.GerarAssinarValidar(NFCe ? QStringLiteral("nfce_leiaute_310")
                                                               : QStringLiteral("nfe_leiaute_310"),
                                                          Erro, SchemaNFe310);
        EXPECT_TRUE(Erro.isEmpty()) << Erro.toStdString() << "\n" << Assinado.toStdString();
        const TXmlLido X(Assinado);
        EXPECT_EQ(X.Atributo(Inf, "versao"), "3.10");
        EXPECT_EQ(X.Texto(Inf + "/ide/indPag"), "0");
        EXPECT_FALSE(X.Existe(Inf + "/infRespTec"));
        EXPECT_FALSE(X.Existe(Inf + "/infIntermed"));
        EXPECT_FALSE(X.Existe(Inf + "/total/ICMSTot/vFCP"));
        EXPECT_TRUE(X.Existe(Inf + "/total/ICMSTot/vICMSDeson"));
        EXPECT_TRUE(X.Existe(Inf + "/det/prod/CEST"));
        // In 3.10, indPag lives in ide. The NF-e gets no pag group, and the NFC-e gets one pag per
        // payment with tPag and vPag directly inside it.
        EXPECT_EQ(X.Quantos(Inf, "pag"), NFCe ? 2 : 0);
        if (NFCe) {
            EXPECT_EQ(X.Filhos(Inf + "/pag"), QStringList({"tPag", "vPag"}));
        }
    }
}

TEST(TesteEscritaNFeChave, Leiaute200UsaDatasSemFuso)
{
    TNota N;
    PreencherNFe(N.Nota);
    N.Nota.infNFe.Versao = 2.00;
    N.Nota.Ide.dSaiEnt = QDateTime(QDate(2024, 3, 6), QTime());
    // Only the time of hSaiEnt is written ("08:30:00"); its date part is not used.
    N.Nota.Ide.hSaiEnt = QDateTime(QDate(1899, 12, 30), QTime(8, 30));
    N.Nota.Ide.dhCont = QDateTime(QDate(2024, 3, 5), QTime(13, 0));
    N.Nota.Ide.xJust = QStringLiteral("FALHA NA COMUNICACAO COM A SEFAZ");
    N.Nota.Ide.NFref.New().refNFe = QStringLiteral("35240311222333000181550010000000011000000015");
    const TXmlLido X(N.Gerar());
    const QStringList Ide = X.Filhos(Inf + "/ide");
    EXPECT_EQ(Ide.mid(Ide.indexOf("nNF"), 8), QStringList({"nNF", "dEmi", "dSaiEnt", "hSaiEnt",
                                                           "tpNF", "cMunFG", "NFref", "tpImp"}));
    // Layout 2.00 uses separate date and time fields and none of the 3.10/4.00 fields.
    EXPECT_FALSE(Ide.contains("idDest") || Ide.contains("indFinal") || Ide.contains("dhEmi"));
    EXPECT_EQ(X.Texto(Inf + "/ide/dEmi"), "2024-03-05");
    EXPECT_EQ(X.Texto(Inf + "/ide/hSaiEnt"), "08:30:00");
    // Dates in 2.00 carry no time-zone offset.
    EXPECT_EQ(X.Texto(Inf + "/ide/dhCont"), "2024-03-05T13:00:00");
    EXPECT_FALSE(X.Existe(Inf + "/pag"));
    EXPECT_FALSE(X.Existe(Inf + "/dest/indIEDest"));
    // indIEDest is left out of the XML, but the model keeps its value.
    EXPECT_EQ(N.Nota.Dest.indIEDest, TpcnindIEDest::inContribuinte);
}

namespace {

/// Um defeito da nota, o alerta que ele dá e o elemento que continua escrito.
struct TDefeito
{
    // Name used for the trace and for the sample file name.
    const char* Nome;
    // Applies the defect; it also receives the writer options, so a case can switch on checks such
    // as IE validation.
    std::function<void(TNFe&, TNFeXmlWriterOptions&)> Aplicar;
    QString Alerta;
    QString Elemento;
    // Whether the official schema is expected to reject the signed note; where the alert comes
    // only from the writer's own checks, the schema still accepts it.
    bool SchemaRecusa;
};

// Builds the exact alert text for element Id/Tag. "%TAGNIVEL%" holds no number, so QString::arg
// leaves it in the text.
QString Alerta(const char* Id, const char* Tag, const char* Descricao, const QString& Msg)
{
    return QStringLiteral("TAG:%TAGNIVEL% ID:%1/%2(%3) - %4.")
        .arg(QString::fromUtf8(Id), QString::fromUtf8(Tag), QString::fromUtf8(Descricao), Msg);
}

const QString Maximo =
    QStringLiteral("Número de ocorrências maior que o máximo permitido - Máximo ");
const QString Invalido = QStringLiteral("Conteúdo inválido");

} // namespace

TEST(TesteEscritaNFeChave, DefeitosViramAlertasEOXmlContinuaEscrito)
{
    // Sixty-one characters, which the writer reports as too long while it still writes natOp.
    const QString NatOpLonga(61, QLatin1Char('A'));
    const TDefeito Defeitos[] = {
        {"nome_do_emitente_vazio", [](TNFe& N, TNFeXmlWriterOptions&) { N.Emit.xNome.clear(); },
         Alerta("C03", "xNome", "Razão social ou Nome", QStringLiteral("Nenhum valor informado")),
         Inf + "/emit/xNome", true},
        {"natureza_longa",
         [NatOpLonga](TNFe& N, TNFeXmlWriterOptions&) { N.Ide.natOp = NatOpLonga; },
         Alerta("B04", "natOp", "Descrição da Natureza da Operação",
                QStringLiteral("Tamanho maior que o máximo permitido [") + NatOpLonga + "]"),
         Inf + "/ide/natOp", true},
        {"gtin_invalido",
         [](TNFe& N, TNFeXmlWriterOptions&) {
             // Thirteen digits that pass the schema; only the writer's check-digit test flags
             // them.
             N.Det.Items(0).Prod.cEAN = QStringLiteral("7891000315508");
         },
         Alerta("I03", "cEAN", "Código de Barra do Item",
                QStringLiteral("Dígito verificador do GTIN inválido")),
         Inf + "/det/prod/cEAN", false},
        {"municipio_invalido",
         [](TNFe& N, TNFeXmlWriterOptions&) { N.Emit.EnderEmit.cMun = 3550309; },
         Alerta("C10", "cMun", "Código IBGE do município", Invalido), Inf + "/emit/enderEmit/cMun",
         false},
        {"ie_invalida",
         [](TNFe& N, TNFeXmlWriterOptions& O) {
             N.Emit.IE = QStringLiteral("110.042.490.115");
             // IE validation is off unless the options ask for it, so this case switches it on.
             O.ValidarInscricoes = true;
         },
         Alerta("C17", "IE", "Inscrição Estadual", Invalido), Inf + "/emit/IE", false},
        {"chave_referenciada_invalida",
         [](TNFe& N, TNFeXmlWriterOptions&) {
             N.Ide.NFref.New().refNFe =
                 QStringLiteral("35240311222333000181550010000000011000000011");
         },
         Alerta("B13", "refNFe", "Chave de acesso das NF-e referenciadas", Invalido),
         Inf + "/ide/NFref/refNFe", false},
        {"nove_nve",
         [](TNFe& N, TNFeXmlWriterOptions&) {
             // Nine NVE entries where the alert allows at most 8; likewise 11 autXML for 10, 1000
             // NFref for 999, and 990 extra items plus the first for 990.
             for (int I = 0; I < 9; ++I)
                 N.Det.Items(0).Prod.NVE.New().NVE = QStringLiteral("AA000%1").arg(I);
         },
         Alerta("I05a", "NVE", "Numero do item", Maximo + "8"), Inf + "/det/prod/NVE", true},
        {"onze_autxml",
         [](TNFe& N, TNFeXmlWriterOptions&) {
             for (int I = 0; I < 11; ++I)
                 N.autXML.New().CNPJCPF = QStringLiteral("11444777000161");
         },
         Alerta("G50", "autXML", "", Maximo + "10"), Inf + "/autXML", true},
        {"mil_nfref",
         [](TNFe& N, TNFeXmlWriterOptions&) {
             for (int I = 0; I < 1000; ++I)
                 N.Ide.NFref.New().refNFe =
                     QStringLiteral("35240311222333000181550010000000011000000015");
         },
         Alerta("B12a", "NFref", "Quantidade de Documento Fiscal", Maximo + "999"),
         Inf + "/ide/NFref", true},
        {"991_itens",
         [](TNFe& N, TNFeXmlWriterOptions&) {
             for (int I = 2; I <= 991; ++I)
                 AcrescentarItem(N, I);
             N.pag.Items(0).vPag = N.Total.ICMSTot.vNF;
         },
         Alerta("H02", "nItem", "Numero do item", Maximo + "990"), Inf + "/det", true},
    };
    for (const TDefeito& D : Defeitos) {
        SCOPED_TRACE(D.Nome);
        TNota N;
        PreencherNFCe(N.Nota);
        D.Aplicar(N.Nota, N.Escritor.Opcoes());
        bool Ok = true;
        // Ok starts true so that the check shows Gerar itself turned it false.
        const QByteArray Xml = N.Gerar(&Ok);
        EXPECT_FALSE(Ok);
        // Each defect must give exactly its one alert, and the element stays in the XML.
        EXPECT_EQ(N.Alertas(), QStringList{D.Alerta});
        EXPECT_TRUE(TXmlLido(Xml).Existe(D.Elemento));
        const QByteArray Assinado = Assinar(Xml);
        GravarAmostra(QStringLiteral("alerta_%1.xml").arg(QString::fromLatin1(D.Nome)), Assinado);
        const QString Erro = ErroSchema(Assinado);
        EXPECT_EQ(!Erro.isEmpty(), D.SchemaRecusa) << Erro.toStdString();
        // A mensagem do validador nomeia o elemento recusado.
        if (D.SchemaRecusa) {
            // Takes the last path segment, e.g. "NVE", and expects the validator to name it as
            // "…nfe}NVE'".
            const QString Tag = D.Elemento.section(QLatin1Char('/'), -1);
            EXPECT_TRUE(Erro.contains(QStringLiteral("nfe}") + Tag + QLatin1Char('\'')))
                << Erro.toStdString();
        }
    }
    // The same 991 items without the defect check: all 991 det groups are still written.
    TNota Muitos;
    PreencherNFCe(Muitos.Nota);
    for (int I = 2; I <= 991; ++I)
        AcrescentarItem(Muitos.Nota, I);
    const TXmlLido X(Muitos.Gerar());
    EXPECT_EQ(X.Quantos(Inf, "det"), 991);
}

TEST(TesteEscritaNFeChave, XmllintAceitaAsNotasGravadas)
{
    if (QStandardPaths::findExecutable(QStringLiteral("xmllint")).isEmpty())
        GTEST_SKIP() << "xmllint não instalado (pacote libxml2-utils)";
    TPastaTemporaria Pasta;
    QStringList Arquivos;
    for (const bool NFCe : {true, false}) {
        TNota N;
        NFCe ? PreencherNFCe(N.Nota, 3) : PreencherNFe(N.Nota, 3);
        const QString Arquivo =
            Pasta.Arquivo(NFCe ? QStringLiteral("nfce.xml") : QStringLiteral("nfe.xml"));
        QFile Gravador(Arquivo);
        ASSERT_TRUE(Gravador.open(QIODevice::WriteOnly));
        const QByteArray Assinado = Assinar(N.Gerar());
        Gravador.write(Assinado);
        Gravador.close();
        GravarAmostra(NFCe ? QStringLiteral("xmllint_nfce.xml") : QStringLiteral("xmllint_nfe.xml"),
                      Assinado);
        Arquivos.append(Arquivo);
    }
    // E algumas notas com os grupos da reforma tributária.
    const std::vector<TVariante>& Reforma = VariantesReforma();
    // Adds every third reform variant (indices 0, 3, 6, …).
    for (size_t I = 0; I < Reforma.size(); I += 3) {
        const TVariante& V = Reforma.at(I);
        TNota N;
        V.NFCe ? PreencherNFCe(N.Nota) : PreencherNFe(N.Nota);
        V.Preparar(N.Nota);
        const QString Arquivo = Pasta.Arquivo(V.Nome + QStringLiteral(".xml"));
        QFile Gravador(Arquivo);
        ASSERT_TRUE(Gravador.open(QIODevice::WriteOnly));
        Gravador.write(Assinar(N.Gerar()));
        Gravador.close();
        Arquivos.append(Arquivo);
    }
    const QString Schema = QStringLiteral(ORVI_SOURCE_DIR) +
                           QStringLiteral("/resources/xsd/PL_010b_V1.30/nfe_v4.00.xsd");
    int Codigo = -1;
    // A single xmllint run validates all files; the check expects exit code 0 and one " validates"
    // line per file.
    const QString Saida = Executar(
        QStringLiteral("xmllint"),
        QStringList({QStringLiteral("--noout"), QStringLiteral("--schema"), Schema}) + Arquivos,
        QByteArray(), &Codigo);
    EXPECT_EQ(Codigo, 0) << Saida.toStdString();
    EXPECT_EQ(Saida.count(QStringLiteral(" validates")), Arquivos.size()) << Saida.toStdString();
}
