// Módulo de dados das NF-e.
#include "backoffice/fiscal/TdmNFe.h"

#include "core/ObjetosGlobais.h"
#include "core/TParametros.h"
#include "core/TSistema.h"
#include "fiscal/foundation/TCertificadosConf.h"
#include "fiscal/foundation/TDFeSSL.h"
#include "fiscal/foundation/TRespTecConf.h"
#include "fiscal/foundation/TWebServicesConf.h"
#include "fiscal/services/notas/TNotasFiscais.h"
#include "platform/db/TCampo.h"
#include "platform/db/TConexao.h"
#include "platform/db/TConsulta.h"
#include "platform/util/Caminhos.h"
#include "printing/danfe_report/TDIDuNFeDANFeRL.h"
#include "pos/ConfiguracaoFiscal.h"
#include "pos/RotinasAuxiliares.h"

#include <QCoreApplication>

// Set by the constructor and cleared by the destructor. Callers such as the main window's
// certificate link test it for null before use.
TdmNFe* dmNFe = nullptr;

namespace {

// A function-local static, so the callback exists whenever the first status change happens,
// whatever the startup order. It stays empty until DefinirExibirStatus installs one.
TdmNFe::TExibirStatus& ExibirStatusInstalado()
{
    static TdmNFe::TExibirStatus Funcao;
    return Funcao;
}

/// As colunas da linha da empresa atual que o motor lê diretamente (vazias sem a linha).
struct TColunasEmpresa
{
    // Raw text as stored. SetCertificados trims and converts QRCode itself, and treats an empty
    // SSLTipo as "OPENSSL".
    QString QRCode, IdCSC, CSC, SSLTipo, TLSTipo;
};

// Reads the current company's row from CONFIG_EMPRESAS. With no open connection or no row, every
// field comes back empty, so the caller falls back to its defaults.
TColunasEmpresa LerColunasEmpresa()
{
    TColunasEmpresa C;
    if (!FConexao || !FConexao->Conectado())
        return C;
    TConsulta Q(*FConexao, QStringLiteral("SELECT NFCE_QRCODE, NFCE_IDCSC, NFCE_CSC, "
                                          "NFE_SSL_TIPO, NFE_TSL_TIPO FROM CONFIG_EMPRESAS "
                                          "WHERE EMPRESA = :EMPRESA"));
    Q.Param(QStringLiteral("EMPRESA"), EmpresaAtual());
    Q.Abrir();
    if (Q.Vazia())
        return C;
    // Reads each column as text, so a numeric column such as NFCE_QRCODE arrives as a string for
    // the caller to convert.
    auto Texto = [&Q](const char* Coluna) { return Q.Campo(QLatin1String(Coluna)).AsString(); };
    C.QRCode = Texto("NFCE_QRCODE");
    C.IdCSC = Texto("NFCE_IDCSC");
    C.CSC = Texto("NFCE_CSC");
    C.SSLTipo = Texto("NFE_SSL_TIPO");
    C.TLSTipo = Texto("NFE_TSL_TIPO");
    return C;
}

/// O valor da enumeração cujo ordinal é N; fora dela, o padrão.
template <typename E> E PorOrdinal(int N, E Ultimo, E Padrao)
{
    // Only ordinals from 0 up to Ultimo's ordinal are accepted. For example, if Ultimo's ordinal
    // is 3, then N=3 yields that value, while N=4 or N=-1 yields Padrao.
    return N >= 0 && N <= int(Ultimo) ? static_cast<E>(N) : Padrao;
}

} // namespace

// Makes this object the global dmNFe. The e-mail component starts at localhost port 25 with no SSL
// or TLS until SetEmailConfig copies the company's settings.
TdmNFe::TdmNFe(QObject* Dono) : QObject(Dono)
{
    setObjectName(QStringLiteral("dmNFe"));
    dmNFe = this;
    DIDuMail1.Host = QStringLiteral("127.0.0.1");
    DIDuMail1.Port = QStringLiteral("25");
    DIDuMail1.SetSSL = false;
    DIDuMail1.SetTLS = false;
    DIDuMail1.Attempts = 3;
    // Both engines share DIDuMail1 and get the same base setup. Only DIDuNFe1 is later
    // reconfigured per company by SetCertificados.
    ConfigurarComponente(DIDuNFe1);
    ConfigurarComponente(DIDuNFe2);

    // Sets up the roll-paper NFC-e layout. It is attached to DIDuNFe2 at the end of the
    // constructor, and the tuning is done first.
    DIDuNFeDANFCeBand1.SetTipoDANFE(TpcnTipoImpressao::tiNFCe);
    DIDuNFeDANFCeBand1.MostraSetup = true;
    DIDuNFeDANFCeBand1.UsaSeparadorPathPDF = true;
    DIDuNFeDANFCeBand1.Sistema = QStringLiteral("Orvi");
    DIDuNFeDANFCeBand1.MargemSuperior = 0.8;
    DIDuNFeDANFCeBand1.MargemInferior = 0.8;
    DIDuNFeDANFCeBand1.MargemEsquerda = 0.6;
    DIDuNFeDANFCeBand1.MargemDireita = 0.51;
    DIDuNFeDANFCeBand1.CasasDecimais.Formato = TDetFormato::tdetInteger;
    DIDuNFeDANFCeBand1.CasasDecimais.SetqCom(2);
    DIDuNFeDANFCeBand1.CasasDecimais.SetvUnCom(2);
    DIDuNFeDANFCeBand1.CasasDecimais.SetAliquota(2);
    DIDuNFeDANFCeBand1.ExibeTotalTributosItem = true;
    DIDuNFeDANFCeBand1.ImprimeQRCodeLateral = true;
    DIDuNFeDANFCeBand1.FormularioContinuo = true;
    DIDuNFeDANFCeBand1.FonteLinhaItem = QFont(QStringLiteral("Lucida Console"));
    DIDuNFeDANFCeBand1.FonteLinhaItem.setPixelSize(9);
    DIDuNFeDANFCeBand1.ExpandeLogoMarcaConfig = TExpandeLogoMarcaConfig{};
    DIDuNFeDANFCeBand1.ExpandeLogoMarcaConfig.Esticar = true;
    DIDuNFe2.SetDANFE(&DIDuNFeDANFCeBand1);
}

// Members are destroyed in reverse order of declaration, so DANFE_BandReport goes before DIDuNFe1.
// The DANFE links and the callbacks that capture this are cut first, so no engine is left pointing
// at a destroyed object.
TdmNFe::~TdmNFe()
{
    DIDuNFe1.OnStatusChange = nullptr;
    DIDuNFe2.OnStatusChange = nullptr;
    DIDuNFe1.SetDANFE(nullptr);
    DIDuNFe2.SetDANFE(nullptr);
    // Clears the global only if it still refers to this instance.
    if (dmNFe == this)
        dmNFe = nullptr;
}

// Shared setup for both engines. The status callback captures the engine by reference, which holds
// because both engines are members of this object.
void TdmNFe::ConfigurarComponente(TDIDuNFe& NFe)
{
    NFe.SetMAIL(&DIDuMail1);
    NFe.OnStatusChange = [this, &NFe] { DIDuNFe1StatusChange(NFe); };
    TConfiguracoesNFe& Conf = NFe.Configuracoes();
    // OpenSSL is the starting library. SetCertificados may later switch DIDuNFe1 to the company's
    // stored type.
    ConfigurarTipoSSL(NFe, QStringLiteral("OPENSSL"));
    Conf.Geral().SetFormatoAlerta(
        QStringLiteral("TAG:%TAGNIVEL% ID:%ID%/%TAG%(%DESCRICAO%) - %MSG%."));
    Conf.Geral().SetForcarGerarTagRejeicao938(TForcarGeracaoTag::fgtSempre);
    Conf.Arquivos().SetSepararPorCNPJ(true);
    Conf.Arquivos().SetSepararPorAno(true);
    Conf.Arquivos().SetSepararPorMes(true);
    // "MA" is only the starting UF. SetCertificados replaces it on DIDuNFe1 with the company's UF.
    Conf.WebServices().SetUF(QStringLiteral("MA"));
    Conf.WebServices().SetAguardarConsultaRet(0);
    Conf.WebServices().SetQuebradeLinha(QStringLiteral("|"));
    Conf.RespTec().SetIdCSRT(0);
}

// Must run before the NF-e screens use DIDuNFe1. It re-reads the parameters and the company row on
// every call.
void TdmNFe::SetCertificados()
{
    // Without loaded parameters, a default-constructed TParametros is used, so every setting takes
    // its default instead of reading through null.
    const TParametros Vazios;
    const TParametros& P = FParametros ? *FParametros : Vazios;
    const TColunasEmpresa Empresa = LerColunasEmpresa();
    // 1 e 2.
    FContigencia = P.NFE.FormaEmissao == QLatin1String("2");
    // The old certificate and any pending notes are dropped before reconfiguring, so nothing from
    // the previous company is kept.
    DIDuNFe1.SSL().DescarregarCertificado();
    DIDuNFe1.NotasFiscais().Clear();
    // 3.
    if (auto* Danfe = dynamic_cast<TDIDuDFeDANFeReport*>(DIDuNFe1.DANFE()))
        Danfe->SetTipoDANFE(TpcnTipoImpressao::tiRetrato);
    // 4 e 5.
    TConfiguracoesNFe& Conf = DIDuNFe1.Configuracoes();
    Conf.Geral().SetModeloDF(TpcnModeloDF::moNFe);
    // Here ve400 is both the upper bound and the default, so any out-of-range version number still
    // selects ve400.
    Conf.Geral().SetVersaoDF(PorOrdinal(P.NFE.VersaoNFe, TpcnVersaoDF::ve400, TpcnVersaoDF::ve400));
    // toInt returns 0 for empty or non-numeric text, so such text maps to ordinal 0 and not to the
    // default. Only negative values or values above veqr300 fall back to veqr000. The company
    // default stored by PreencherPadroesEmpresa is 2.
    Conf.Geral().SetVersaoQRCode(PorOrdinal(Empresa.QRCode.trimmed().toInt(),
                                            TpcnVersaoQrCode::veqr300, TpcnVersaoQrCode::veqr000));
    Conf.Certificados().SetArquivoPFX(P.NFE.CertArquivo);
    // The certificate password is handed to the engine as UTF-8 bytes.
    Conf.Certificados().SetSenha(P.NFE.CertSenha.toUtf8());
    Conf.Certificados().SetNumeroSerie(P.NFE.CertSerie);
    // 6 e 7.
    Conf.WebServices().SetUF(P.Empresa.UF);
    Conf.WebServices().SetTimeOut(18000);
    Conf.WebServices().SetAguardarConsultaRet(5000);
    Conf.WebServices().SetIntervaloTentativas(3000);
    Conf.WebServices().SetTentativas(10);
    Conf.WebServices().SetAjustaAguardaConsultaRet(true);
    Conf.WebServices().SetVisualizar(false);
    Conf.Geral().SetExibirErroSchema(false);
    Conf.Geral().SetFormatoAlerta(QStringLiteral("[ %TAGNIVEL%%TAG% ] %DESCRICAO% - %MSG%"));
    Conf.Geral().SetIdCSC(Empresa.IdCSC);
    Conf.Geral().SetCSC(Empresa.CSC);
    // 8: as pastas da NF-e no drive do programa.
    TArquivosConfNFe& Arquivos = Conf.Arquivos();
    Arquivos.PathNFe = CaminhoOrvi(QStringLiteral("NFE/GERADAS"));
    Arquivos.PathInu = CaminhoOrvi(QStringLiteral("NFE/INUTILIZADAS"));
    Arquivos.PathEvento = CaminhoOrvi(QStringLiteral("NFE/EVENTOS"));
    Arquivos.SetPathSalvar(CaminhoOrvi(QStringLiteral("NFE/SALVAR")));
    Arquivos.SetPathSchemas(PastaSchemasNFe(CaminhoOrvi(QStringLiteral("Schemas/NFe"))));
    // 9 a 12.
    Conf.WebServices().SetAmbiente(
        PorOrdinal(P.NFE.Ambiente, TpcnTipoAmbiente::taHomologacao, TpcnTipoAmbiente::taProducao));
    // The internet check can only turn contingency on, never off. A company set to normal emission
    // still issues in contingency whenever the check fails.
    if (!ChecarConexaoInternet())
        FContigencia = true;
    Conf.Geral().SetFormaEmissao(FContigencia ? TpcnTipoEmissao::teContingencia
                                              : TpcnTipoEmissao::teNormal);
    Conf.Geral().SetForcarGerarTagRejeicao938(TForcarGeracaoTag::fgtSempre);
    // 13 e 14.
    // Sem tipo gravado fica o OpenSSL, como no balcão: é ele que lê o arquivo A1 nesta
    // plataforma, e a mesma empresa assina igual na retaguarda e no caixa.
    ConfigurarTipoSSL(DIDuNFe1, Empresa.SSLTipo.trimmed().isEmpty() ? QStringLiteral("OPENSSL")
                                                                    : Empresa.SSLTipo);
    // Runs after SSL because an unknown SSL type throws first. In that case neither TLS nor the
    // e-mail settings below are touched.
    ConfigurarTLS(DIDuNFe1, Empresa.TLSTipo);
    SetEmailConfig();
}

// Without parameters, DIDuMail1 keeps its current values: the constructor's localhost defaults, or
// the last company's settings.
void TdmNFe::SetEmailConfig()
{
    if (!FParametros)
        return;
    const TEmail& Email = FParametros->Email;
    DIDuMail1.Host = Email.SMTPHost;
    DIDuMail1.Port = QString::number(Email.SMTPPorta);
    DIDuMail1.Username = Email.Usuario;
    DIDuMail1.Password = Email.Senha;
    DIDuMail1.From = Email.Usuario;
    // One company flag drives both SSL and TLS on the mail component.
    DIDuMail1.SetSSL = Email.SSLTSL;
    DIDuMail1.SetTLS = Email.SSLTSL;
    DIDuMail1.ReadingConfirmation = false;
    DIDuMail1.FromName = Email.Nome;
}

// Once the report DANFE exists, the function returns at once, so the paths below are no longer
// re-applied. With any generator other than "BANDREPORT", no DANFE is created and the paths are
// set on every call.
void TdmNFe::SetDANFEConfig()
{
    if (DANFE_BandReport)
        return;
    if (FParametros && FParametros->NFE.GeradorDANFE == QLatin1String("BANDREPORT")) {
        DANFE_BandReport = std::make_unique<TDIDuNFeDANFeRL>();
        DIDuNFe1.SetDANFE(DANFE_BandReport.get());
        DANFE_BandReport->SetPathPDF(CaminhoOrvi(QStringLiteral("NFE/PDF")));
        DANFE_BandReport->PosCanhoto = TPosRecibo::prRodape;
        DANFE_BandReport->CasasDecimais.MaskqCom = QStringLiteral("###,###,###,##0.00");
        DANFE_BandReport->CasasDecimais.MaskvUnCom = QStringLiteral("###,###,###,##0.00");
    }
    TArquivosConfNFe& Arquivos = DIDuNFe1.Configuracoes().Arquivos();
    Arquivos.PathNFe = CaminhoOrvi(QStringLiteral("NFE/GERADAS"));
    Arquivos.PathInu = CaminhoOrvi(QStringLiteral("NFE/INUTILIZADAS"));
    Arquivos.PathEvento = CaminhoOrvi(QStringLiteral("NFE/EVENTOS"));
    Arquivos.SetPathSalvar(CaminhoOrvi(QStringLiteral("NFE/SALVAR")));
    Arquivos.SetPathSchemas(PastaSchemasNFe(CaminhoOrvi(QStringLiteral("Schemas/NFe"))));
}

// Returns nullptr when the generator is not "BANDREPORT" or when no parameters are loaded, so
// callers must check.
TDANFEVinculado* TdmNFe::DANFENFe()
{
    SetDANFEConfig();
    return DANFE_BandReport.get();
}

// Any state not listed gives an empty text, which tells the status window to close.
QString TdmNFe::TextoStatus(TStatusDIDuNFe Status)
{
    switch (Status) {
    case TStatusDIDuNFe::stNFeStatusServico:
        return QStringLiteral("Verificando Status do servico...");
    case TStatusDIDuNFe::stNFeRecepcao:
        return QStringLiteral("Enviando dados da NFe...");
    case TStatusDIDuNFe::stNFeRetRecepcao:
        return QStringLiteral("Recebendo dados da NFe...");
    case TStatusDIDuNFe::stNFeConsulta:
        return QStringLiteral("Consultando NFe...");
    case TStatusDIDuNFe::stNFeCancelamento:
        return QStringLiteral("Enviando cancelamento de NFe...");
    case TStatusDIDuNFe::stNFeInutilizacao:
        return QStringLiteral("Enviando pedido de inutilização...");
    case TStatusDIDuNFe::stNFeRecibo:
        return QStringLiteral("Consultando recibo de lote...");
    case TStatusDIDuNFe::stNFeCadastro:
        return QStringLiteral("Consultando cadastro...");
    case TStatusDIDuNFe::stNFeEmail:
        return QStringLiteral("Enviando nota eletrônica por e-mail...");
    case TStatusDIDuNFe::stNFeCCe:
        return QStringLiteral("Enviando carta de correção eletrônica...");
    case TStatusDIDuNFe::stNFeEvento:
        return QStringLiteral("Enviando evento...");
    default:
        return {};
    }
}

// Shared by both engines despite its name; Sender says which engine changed.
void TdmNFe::DIDuNFe1StatusChange(TDIDuNFe& Sender)
{
    const QString Texto = TextoStatus(Sender.Status());
    // Does nothing when no status window is installed. The third argument closes the window for
    // states that have no text.
    if (const TExibirStatus& Exibir = ExibirStatusInstalado())
        Exibir(QStringLiteral("Enviando NF-e"), Texto, !Texto.isEmpty());
    // Lets the interface repaint and respond while the engine is busy in a long call.
    if (QCoreApplication::instance())
        QCoreApplication::processEvents();
}

// Replaces any earlier callback. An empty function turns the status window off.
void TdmNFe::DefinirExibirStatus(TExibirStatus Funcao)
{
    ExibirStatusInstalado() = std::move(Funcao);
}
