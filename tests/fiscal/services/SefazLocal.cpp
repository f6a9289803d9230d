/*
 * Builds the test harness that joins a TDIDuNFe to the local SEFAZ server. The constructor points
 * every setting of the component at the temporary folder, the test certificate and a service table
 * built from the server's port, and it records status changes in Estados. NovaNota adds a filled
 * note with its XML generated for the configured model. Arquivo and Arquivos read back what the
 * component wrote anywhere under the temporary folder. Autorizador is initialized with Servidor,
 * so Servidor must stay declared before it.
 */
#include "tests/fiscal/services/SefazLocal.h"

#include "tests/fiscal/nfe/NotaTeste.h"
#include "tests/support/TCertificadosTeste.h"

#include "fiscal/foundation/TCertificadosConf.h"
#include "fiscal/foundation/TWebServicesConf.h"
#include "fiscal/nfe/modelo/TNFe.h"
#include "fiscal/services/notas/NotaFiscal.h"
#include "fiscal/services/notas/TNotasFiscais.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

// Certificates come from the shared TCertificadosTeste instance. IdCSC is zero-padded to six
// digits, so an IdCSC of 2 becomes "000002". CSC is taken from the autorizadora, so the QR Code
// hash it checks uses the same code.
TSefazLocal::TSefazLocal(TpcnModeloDF Modelo)
{
    TConfiguracoesNFe& Conf = NFe.Configuracoes();
    TCertificadosTeste& Certificados = TCertificadosTeste::Instancia();
    Conf.Geral().SetSSLLib(TSSLLib::libOpenSSL);
    Conf.Geral().SetModeloDF(Modelo);
    Conf.Geral().SetVersaoDF(TpcnVersaoDF::ve400);
    Conf.Geral().SetIdCSC(QString::number(Autorizador.IdCSC).rightJustified(6, u'0'));
    Conf.Geral().SetCSC(Autorizador.CSC);
    Conf.Geral().SetVersaoQRCode(TpcnVersaoQrCode::veqr200);
    Conf.WebServices().SetUF(QStringLiteral("SP"));
    Conf.WebServices().SetAmbiente(TpcnTipoAmbiente::taProducao);
    Conf.WebServices().SetArquivoCA(Certificados.ArquivoCA());
    // No wait before querying a receipt, three tries one second apart and a three-second timeout
    // keep failing tests short.
    Conf.WebServices().SetAguardarConsultaRet(0);
    Conf.WebServices().SetIntervaloTentativas(1000);
    Conf.WebServices().SetTentativas(3);
    Conf.WebServices().SetTimeOut(3000);
    // Each line of the generated table becomes one parameter entry, so section headers and
    // key=value lines must stay separated by newlines.
    Conf.WebServices().SetParams(TabelaDeServicos().split(u'\n'));
    // Logs, notes, inutilizações and events each go to their own subfolder of Pasta, which is
    // where Arquivo and Arquivos search later.
    Conf.Arquivos().SetPathSalvar(Pasta.Arquivo(QStringLiteral("logs")));
    Conf.Arquivos().PathNFe = Pasta.Arquivo(QStringLiteral("notas"));
    Conf.Arquivos().PathInu = Pasta.Arquivo(QStringLiteral("inutilizacoes"));
    Conf.Arquivos().PathEvento = Pasta.Arquivo(QStringLiteral("eventos"));
    Conf.Arquivos().SalvarEvento = true;
    // Schemas are read from the same Qt resource package that the autorizadora validates against.
    Conf.Arquivos().SetPathSchemas(QStringLiteral(":/xsd/PL_010b_V1.30"));
    // The company PFX is built with the same password that is then given to SetSenha, so the
    // component can open it.
    Conf.Certificados().SetDadosPFX(Certificados.Empresa().PFX("1234"));
    Conf.Certificados().SetSenha("1234");
    // Only transitions are recorded: a status equal to the last one is dropped, so A, A, B, A is
    // stored as A, B, A. The lambda captures this.
    NFe.OnStatusChange = [this] {
        if (Estados.isEmpty() || Estados.last() != NFe.Status())
            Estados.append(NFe.Status());
    };
}

// Generates the service table as INI-style text: a [section] line followed by Service_version=URL
// lines, with every local URL using the server's port.
QString TSefazLocal::TabelaDeServicos() const
{
    // These seven services appear in every section, each written with the _4.00 suffix.
    const QStringList Servicos = {
        QStringLiteral("NfeStatusServico"),  QStringLiteral("NfeAutorizacao"),
        QStringLiteral("NfeRetAutorizacao"), QStringLiteral("NfeConsultaProtocolo"),
        QStringLiteral("NfeInutilizacao"),   QStringLiteral("NfeConsultaCadastro"),
        QStringLiteral("RecepcaoEvento")};
    QString Tabela;
    const QString Porta = QString::number(Servidor.Porta());
    const auto Secao = [&](const QString& Nome, const QString& Host, bool NFCe) {
        Tabela += u'[' + Nome + QStringLiteral("]\n");
        // Os eventos vão a um caminho por seção, para os testes verem o encaminhamento.
        for (const QString& Servico : Servicos)
            Tabela += Servico + QStringLiteral("_4.00=https://") + Host + u':' + Porta +
                      QStringLiteral("/ws/") +
                      (Servico == QLatin1String("RecepcaoEvento") ? Nome + u'/' : QString()) +
                      Servico + QStringLiteral("4.asmx\n");
        // Only NFC-e sections get the CSC administration URL on the local server, plus QR Code and
        // consultation URLs that point to public SP addresses rather than to the local server.
        if (NFCe)
            Tabela += QStringLiteral("AdministrarCSCNFCe_1.00=https://") + Host + u':' + Porta +
                      QStringLiteral("/ws/CscNFCe.asmx\n"
                                     "URL-QRCode_2.00=https://www.nfce.fazenda.sp.gov.br/qrcode\n"
                                     "URL-ConsultaNFCe_2.00=https://www.nfce.fazenda.sp.gov.br/"
                                     "NFCeConsultaPublica\n");
        // A distribuição de DF-e (só o ambiente nacional a usa).
        Tabela += QStringLiteral("NFeDistribuicaoDFe_1.00=https://") + Host + u':' + Porta +
                  QStringLiteral("/ws/NFeDistribuicaoDFe.asmx\n");
    };
    for (const QString& Modelo : {QStringLiteral("NFe"), QStringLiteral("NFCe")}) {
        const bool NFCe = Modelo == QLatin1String("NFCe");
        for (const QString& Ambiente : {QStringLiteral("_P"), QStringLiteral("_H")}) {
            Secao(Modelo + QStringLiteral("_SP") + Ambiente, QStringLiteral("127.0.0.1"), NFCe);
            Secao(Modelo + QStringLiteral("_MT") + Ambiente, QStringLiteral("127.0.0.1"), NFCe);
            Secao(Modelo + QStringLiteral("_SVRS") + Ambiente, QStringLiteral("localhost"), NFCe);
            Secao(Modelo + QStringLiteral("_RS") + Ambiente, QStringLiteral("localhost"), NFCe);
            for (const QString& Nacional :
                 {QStringLiteral("_AN"), QStringLiteral("_SVC-RS"), QStringLiteral("_SVC-AN")})
                Secao(Modelo + Nacional + Ambiente, QStringLiteral("127.0.0.1"), false);
        }
    }
    return Tabela;
}

// The note is added to the component's list, and the returned reference points into that list. The
// filler is chosen from the model currently configured.
NotaFiscal& TSefazLocal::NovaNota(int Numero)
{
    NotaFiscal& Nota = NFe.NotasFiscais().Add();
    if (NFe.Configuracoes().Geral().ModeloDF() == TpcnModeloDF::moNFCe)
        NotaTeste::PreencherNFCe(Nota.NFe());
    else
        NotaTeste::PreencherNFe(Nota.NFe());
    // The number and cNF are set after filling, so they override the template. cNF is 10203040
    // plus the number, so the default 123 gives 10203163. GerarXML runs last so the XML includes
    // both values.
    Nota.NFe().Ide.nNF = Numero;
    Nota.NFe().Ide.cNF = 10203040 + Numero;
    Nota.GerarXML();
    return Nota;
}

QByteArray TSefazLocal::Arquivo(const QString& Nome) const
{
    // Searches Pasta recursively, using the name as a filter pattern. If several files match, only
    // the first one the iterator yields is read. A missing or unreadable file gives an empty
    // array.
    QDirIterator Busca(Pasta.Caminho(), {Nome}, QDir::Files, QDirIterator::Subdirectories);
    if (!Busca.hasNext())
        return {};
    QFile Leitor(Busca.next());
    return Leitor.open(QIODevice::ReadOnly) ? Leitor.readAll() : QByteArray();
}

QStringList TSefazLocal::Arquivos() const
{
    QStringList Nomes;
    // Only file names are kept, so the same name in two subfolders appears twice. Sorting makes
    // the list independent of the order in which directories are walked.
    QDirIterator Busca(Pasta.Caminho(), QDir::Files, QDirIterator::Subdirectories);
    while (Busca.hasNext())
        Nomes.append(QFileInfo(Busca.next()).fileName());
    Nomes.sort();
    return Nomes;
}
