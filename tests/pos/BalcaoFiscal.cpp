/*
 * Builds the fiscal counter used by the POS tests on top of TAmbientePDV. The constructor points
 * ORVI_DRIVE at the temporary folder, turns the certificate on, creates the NFC-e folders and aims
 * the NFe engine at the local SEFAZ. It also sends the internet check to the loopback listener and
 * captures printer bytes: the terminal printer's into Gaveta, the NFC-e service printer's into
 * Cupom. Vender opens a sale with one item at a typed price. Nota reads the engine's first note,
 * so it only has meaning after a note was generated.
 */
#include "tests/pos/BalcaoFiscal.h"

#include "devices/impressora/TDIDuPosPrinter.h"
#include "fiscal/foundation/TCertificadosConf.h"
#include "fiscal/foundation/TWebServicesConf.h"
#include "fiscal/services/notas/NotaFiscal.h"
#include "fiscal/services/notas/TNotasFiscais.h"
#include "pos/RotinasAuxiliares.h"
#include "tests/support/TCertificadosTeste.h"

TBalcaoFiscal::TBalcaoFiscal(bool Fiscal) : A(Fiscal)
{
    // The variable stays set for the whole life of the object and is removed only in the
    // destructor.
    qputenv("ORVI_DRIVE", A.Pasta.path().toUtf8());
    A.Modulo->SetCertificado(true);
    A.Modulo->CriarPastasNFCe();
    LigarNaSefaz(A.Modulo->DIDuNFe1);
    // The internet check goes to this object's own loopback listener; a test can swap the port for
    // a closed one to force the offline path.
    EnderecoTesteInternet = {QStringLiteral("127.0.0.1"), quint16(Internet.Porta())};
    A.Venda->NFCePreparaImpressora();
    // The out flag is never touched, so each call only appends the bytes; nothing is printed for
    // real.
    A.Modulo->DIDuPosPrinter1.OnEnviarStringDevice = [this](const QByteArray& Bytes, bool&) {
        Gaveta += Bytes;
    };
    A.Servico->DIDuPosPrinter().OnEnviarStringDevice = [this](const QByteArray& Bytes, bool&) {
        Cupom += Bytes;
    };
    // A fixed cash payment of 100 with change computed from the sale value; for the 87,35 sale the
    // change is 12,65. Returning true confirms the dialog.
    A.Pagamento = [](TPagamentoPDV& P) {
        P.Recebido = P.Dinheiro = Currency(100);
        P.Troco = P.Recebido - P.ValorVenda;
        return true;
    };
}

void TBalcaoFiscal::LigarNaSefaz(TDIDuNFe& NFe)
{
    TConfiguracoesNFe& Conf = NFe.Configuracoes();
    // The CSC id is left-padded with zeros to six characters, so an id of 1 becomes "000001".
    Conf.Geral().SetIdCSC(QString::number(Sefaz.Autorizador.IdCSC).rightJustified(6, u'0'));
    Conf.Geral().SetCSC(Sefaz.Autorizador.CSC);
    Conf.WebServices().SetAmbiente(TpcnTipoAmbiente::taProducao);
    Conf.WebServices().SetArquivoCA(TCertificadosTeste::Instancia().ArquivoCA());
    // No wait before the status query, 3 attempts 1000 ms apart and a 3000 ms timeout keep a
    // failing exchange short.
    Conf.WebServices().SetAguardarConsultaRet(0);
    Conf.WebServices().SetIntervaloTentativas(1000);
    Conf.WebServices().SetTentativas(3);
    Conf.WebServices().SetTimeOut(3000);
    // The local SEFAZ service table arrives as one text and is handed over line by line.
    Conf.WebServices().SetParams(Sefaz.TabelaDeServicos().split(u'\n'));
    // With an empty file path the certificate comes only from the PFX bytes below, opened with the
    // same password set on the next lines.
    Conf.Certificados().SetArquivoPFX(QString());
    Conf.Certificados().SetDadosPFX(TCertificadosTeste::Instancia().Empresa().PFX("1234"));
    Conf.Certificados().SetSenha("1234");
}

TBalcaoFiscal::~TBalcaoFiscal()
{
    qunsetenv("ORVI_DRIVE");
}

int TBalcaoFiscal::Vender()
{
    // The typed price is given before the item code, so the item added next takes 87,35 instead of
    // its registered price.
    const int Venda = A.NovaVenda();
    A.Venda->InformarPrecoDigitado(QStringLiteral("87,35"));
    A.Item(QStringLiteral("1001"));
    return Venda;
}

NotaFiscal& TBalcaoFiscal::Nota()
{
    // Index 0 is valid only after a sale generated a note in this engine.
    return A.Modulo->DIDuNFe1.NotasFiscais().Items(0);
}
